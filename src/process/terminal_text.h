#ifndef YULE_PROCESS_TERMINAL_TEXT_H_
#define YULE_PROCESS_TERMINAL_TEXT_H_

#include <ostream>
#include <string>
#include <string_view>

namespace yule {

// `text` made safe to print on a terminal: every byte that a terminal could
// take as a command (C0 controls, DEL, the C1 controls U+0080 to U+009F)
// and every byte that is not part of valid UTF-8 becomes \xNN (two lower-case
// hex digits), and a backslash becomes \\, so that nothing else can be read
// as an escape. Valid UTF-8 text is kept as it is. Messages are built from
// names as they are and go through this once, as they are printed.
std::string EscapeForTerminal(std::string_view text);

// Writes "PROGRAM: LINE\n" with LINE escaped.
void PrintLine(std::ostream& stream, std::string_view program,
               std::string_view line);

// Writes `text` (the program's own, unescaped) to `out` and flushes it. On a
// failed write, says so on `err` as PROGRAM and returns false.
bool WriteAndFlush(std::ostream& out, std::string_view text,
                   std::string_view program, std::ostream& err);

}  // namespace yule

#endif  // YULE_PROCESS_TERMINAL_TEXT_H_
