// Work that the first frame of a window need not wait for.
#pragma once

#include <functional>

class QWidget;

namespace pirvo3 {

// Runs `work` once, after `window` has drawn its first frame: the first
// paint of the window queues it, so it runs when the frame has gone out.
// Nothing runs if the window is deleted before it is painted.
void afterFirstFrame(QWidget& window, std::function<void()> work);

}  // namespace pirvo3
