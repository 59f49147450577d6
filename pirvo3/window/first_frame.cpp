#include "first_frame.h"

#include <QEvent>
#include <QTimer>
#include <QWidget>

namespace pirvo3 {

namespace {

class FirstFrameWatch : public QObject {
 public:
  FirstFrameWatch(QWidget& window, std::function<void()> work)
      : QObject(&window), work_(std::move(work)) {
    window.installEventFilter(this);
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Paint && work_) {
      watched->removeEventFilter(this);
      // Queued behind the paint: the frame is flushed to the screen first.
      QTimer::singleShot(0, watched, std::move(work_));
      work_ = nullptr;
      deleteLater();
    }
    return false;
  }

 private:
  std::function<void()> work_;
};

}  // namespace

void afterFirstFrame(QWidget& window, std::function<void()> work) {
  new FirstFrameWatch(window, std::move(work));
}

}  // namespace pirvo3
