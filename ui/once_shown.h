#pragma once

#include <functional>

class QWidget;

namespace kanbelogen {

/// Runs action from the event loop once window, shown already, is on the screen where the window
/// system put it: a box that action shows then sits over the window, not where the window was
/// before the window system placed it. REQUIRES: window has been shown.
void RunOnceShown(QWidget& window, std::function<void()> action);

}  // namespace kanbelogen
