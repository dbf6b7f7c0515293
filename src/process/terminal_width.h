#ifndef YULE_PROCESS_TERMINAL_WIDTH_H_
#define YULE_PROCESS_TERMINAL_WIDTH_H_

namespace yule {

// The width in columns of the terminal on `fd`; where the terminal does not
// say (or `fd` is none), `columns`, the COLUMNS variable, when it is a
// whole number from 1 to 9999; else 0.
int TerminalColumns(int fd, const char* columns);

}  // namespace yule

#endif  // YULE_PROCESS_TERMINAL_WIDTH_H_
