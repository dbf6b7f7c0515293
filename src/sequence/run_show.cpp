#include "sequence/run_show.h"

#include "platform/halt.h"
#include "sequence/show.h"

namespace yule {

int RunShow(Platform& platform) {
  try {
    Show show(platform);
    show.Run();
  } catch (const ProgramHalt& halt) {
    platform.SetTimerVector(platform.BiosTimerHandler());
    platform.RestoreTextMode();
    if (!halt.message.empty()) platform.console().WriteError(halt.message);
    platform.PresentTextScreen();
    return halt.code;
  } catch (...) {
    platform.SetTimerVector(platform.BiosTimerHandler());
    platform.RestoreTextMode();
    throw;
  }
}

}  // namespace yule
