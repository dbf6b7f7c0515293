#ifndef YULE_PLATFORM_SDL_QUIT_SIGNALS_H_
#define YULE_PLATFORM_SDL_QUIT_SIGNALS_H_

#include <csignal>

namespace yule {

// Catches SIGINT and SIGTERM while alive, so that Ctrl-C in the terminal or a
// kill ends the show through its closing text. A second signal of the same
// kind ends the process at once, as a stuck program should.
class QuitSignals {
 public:
  QuitSignals();
  QuitSignals(const QuitSignals&) = delete;
  QuitSignals& operator=(const QuitSignals&) = delete;
  ~QuitSignals();

  bool raised() const;

 private:
  struct sigaction previous_int_ {};
  struct sigaction previous_term_ {};
};

}  // namespace yule

#endif  // YULE_PLATFORM_SDL_QUIT_SIGNALS_H_
