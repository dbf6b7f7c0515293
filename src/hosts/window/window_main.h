#ifndef YULE_HOSTS_WINDOW_WINDOW_MAIN_H_
#define YULE_HOSTS_WINDOW_WINDOW_MAIN_H_

#include <ostream>
#include <string>
#include <vector>

namespace yule {

// yule [--data DIR] [--no-wait] (see --help): the show in a window. `args`
// without the program name; the show's text goes to `out`, what the program
// says to `err`. Catches the stop signals once the command line is taken.
// Returns the exit code: the show's own, 1 when no window opens, 64 for a
// bad command line, 128 + N when a signal N cut a file's reading short.
int WindowMain(const std::vector<std::string>& args, std::ostream& out,
               std::ostream& err);

}  // namespace yule

#endif  // YULE_HOSTS_WINDOW_WINDOW_MAIN_H_
