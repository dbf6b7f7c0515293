#ifndef YULE_SEQUENCE_RUN_SHOW_H_
#define YULE_SEQUENCE_RUN_SHOW_H_

#include "platform/platform.h"

namespace yule {

// Plays the whole show on the machine and returns the program's exit code.
// Whatever ends it, the timer vector is restored and the text mode is back
// before a run-time error line is printed; the host then gets the text
// screen as the program leaves it. TimeLimitReached passes through.
int RunShow(Platform& platform);

}  // namespace yule

#endif  // YULE_SEQUENCE_RUN_SHOW_H_
