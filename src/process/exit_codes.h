#ifndef YULE_PROCESS_EXIT_CODES_H_
#define YULE_PROCESS_EXIT_CODES_H_

namespace yule {

// The programs' own exit codes; any other code yule or yule-render returns
// is the show's. The numbers from 64 on are the BSD sysexits ones.
inline constexpr int kExitFailed = 1;        // yule-render: the render failed
inline constexpr int kExitUsage = 64;        // a refused command line
inline constexpr int kExitDataErr = 65;      // input that cannot be converted
inline constexpr int kExitNoInput = 66;      // an input that cannot be opened
inline constexpr int kExitUnavailable = 69;  // a part this build lacks
inline constexpr int kExitSoftware = 70;     // a fault of the program itself
inline constexpr int kExitOsErr = 71;        // memory ran out (yule-convert)
inline constexpr int kExitCantCreat = 73;    // an output that cannot be written
inline constexpr int kExitIoErr = 74;  // an output that cannot be finished
// Stopped by signal N: 128 + N, as a shell reports a process it killed.
inline constexpr int kExitSignalBase = 128;

}  // namespace yule

#endif  // YULE_PROCESS_EXIT_CODES_H_
