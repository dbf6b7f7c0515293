#ifndef YULE_TESTS_APPS_X11_CLOSE_H_
#define YULE_TESTS_APPS_X11_CLOSE_H_

#include <string>

namespace yule::testing {

// Asks the window to close as a window manager's close button does (a
// WM_DELETE_WINDOW message), on the display of $DISPLAY. False when that
// cannot be sent.
bool RequestWindowClose(const std::string& window_id);

}  // namespace yule::testing

#endif  // YULE_TESTS_APPS_X11_CLOSE_H_
