#include "ui/qt_support.h"

#include <QApplication>
#include <QEvent>
#include <QTimer>
#include <QStyleFactory>

namespace vorm::ui {

QFont fixedFont() {
  QFont f(QStringLiteral("Liberation Mono"));
  f.setStyleHint(QFont::TypeWriter);
  f.setFixedPitch(true);
  f.setPointSizeF(9.75);
  return f;
}

QFont formFont() {
  QFont f(QStringLiteral("Liberation Sans"));
  f.setStyleHint(QFont::SansSerif);
  f.setPointSizeF(8.0);
  return f;
}

QPalette formPalette() {
  QPalette pal;
  pal.setColor(QPalette::Window, qcolor(kButtonFace));
  pal.setColor(QPalette::WindowText, qcolor(kButtonText));
  pal.setColor(QPalette::Disabled, QPalette::WindowText, qcolor(kGrayText));
  return pal;
}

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

void applyLook() {
  if (QStyle* fusion = QStyleFactory::create(QStringLiteral("Fusion"))) QApplication::setStyle(fusion);
}

}  // namespace vorm::ui
