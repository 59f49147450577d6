#include "window_host.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include <iostream>

#include <QApplication>
#include <QDateTime>
#include <QDesktopServices>
#include <QElapsedTimer>
#include <QWindow>
#include <QMessageBox>
#include <QPixmapCache>
#include <QPointer>
#include <QPushButton>
#include <QTime>
#include <QTimer>
#include <QUrl>

#include "form_view.h"
#include "frm1.h"
#include "frmtre.h"
#include "keyboard_layer.h"

namespace pirvo3 {

WindowHost::WindowHost(const KeyboardLayer* keys, std::function<void()> onEnded,
                       bool interactive)
    : keys_(keys), onEnded_(std::move(onEnded)), interactive_(interactive) {
  // The style keeps pictures of drawn controls keyed by their palettes, and
  // every window of the program brings new palettes: by default the cache
  // grows to 10 MB over a few hundred lessons. The program's windows are
  // small and drawn in a moment without it.
  QPixmapCache::setCacheLimit(kPixmapCacheKb);
}

WindowHost::~WindowHost() {
  // A dialog's window is a child of its owner's and goes with it.
  std::vector<QPointer<FormView>> windows;
  for (auto& [form, view] : views_) windows.emplace_back(view);
  for (auto& view : windows) {
    if (view && !view->parentWidget()) delete view.data();
  }
  for (auto& view : windows) delete view.data();
}

FormView* WindowHost::view(const Form& form) const {
  auto it = views_.find(&form);
  return it == views_.end() ? nullptr : it->second;
}

FormView* WindowHost::activeView() const {
  if (!app_) return nullptr;
  Form* form = app_->activeForm();
  return form ? view(*form) : nullptr;
}

FormView* WindowHost::ownerForMessages() const {
  FormView* active = activeView();
  if (active && active->isVisible()) return active;
  // The active form may be closing; then the front-most window still shown.
  if (app_) {
    const std::vector<Form*> forms = app_->openForms();
    for (auto it = forms.rbegin(); it != forms.rend(); ++it) {
      FormView* v = view(**it);
      if (v && v->isVisible()) return v;
    }
  }
  return nullptr;
}

FormView* WindowHost::ownerFor(const Form& form) const {
  // The break and the test question belong to the typing screen that
  // opens them; the menu's dialogs (own texts, learners, practice) to the
  // menu, so that they open over it rather than wherever the desktop
  // puts a new window.
  if (!app_ || !form.fixedDialog) return nullptr;
  const bool typingDialog = form.name() == "frmpause" || form.name() == "frmza";
  Form* ownerForm = typingDialog ? static_cast<Form*>(app_->frm1())
                                 : static_cast<Form*>(app_->frmtre());
  if (!ownerForm) return nullptr;
  FormView* owner = view(*ownerForm);
  return owner && owner->isVisible() ? owner : nullptr;
}

void WindowHost::formOpened(Form& form) {
  FormView* owner = ownerFor(form);
  // The fields of the own-text dialog and of the learners' list take
  // paths and names as the desktop types them, not by key position on a
  // lesson's layout.
  const bool desktopKeys = form.name() == "frmtext" || form.name() == "frmlearn";
  auto* v = new FormView(*app_, form, desktopKeys ? nullptr : keys_, owner);
  views_[&form] = v;
  if (owner) v->centreOver(*owner);
  v->show();
  if (!interactive_) return;
  v->raise();
  v->activateWindow();
  if (Control* focus = form.focus()) {
    v->focusControl(*focus);
  } else {
    // The form's own keys come first (the menu): no link takes the focus
    // by itself when the window is activated.
    v->setFocus(Qt::ActiveWindowFocusReason);
  }
}

void WindowHost::formClosed(Form& form) {
  auto it = views_.find(&form);
  if (it == views_.end()) return;
  FormView* v = it->second;
  views_.erase(it);
  v->detach();
  v->hide();
  v->deleteLater();
#if defined(__GLIBC__)
  // Once the window is gone, what it took goes back to the system: without
  // this the heap keeps the freed pieces of every closed window, and the
  // program grows with every lesson.
  if (interactive_) QTimer::singleShot(kTrimDelayMs, [] { malloc_trim(0); });
#endif
}

void WindowHost::formRaised(Form& form) {
  if (!interactive_) return;
  if (FormView* v = view(form)) {
    v->showNormal();
    v->raise();
    v->activateWindow();
  }
}

void WindowHost::focusMoved(Form& form, Control& control) {
  if (!interactive_) return;
  if (FormView* v = view(form)) {
    v->raise();
    v->focusControl(control);
  }
}

void WindowHost::refresh() {
  for (auto& [form, view] : views_) view->sync();
  // A scripted run has no event loop: what the widgets post (updates,
  // the deletion of a closed form's window) is handed out here, or it
  // would pile up, one typing screen of widgets per lesson, and every post
  // would walk the growing queue. Its input never comes from a widget, so
  // no closed window is on the stack here.
  if (!interactive_) {
    QCoreApplication::sendPostedEvents();
    // Deletions are handed out only when asked for by name outside a loop.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
}

void WindowHost::ended() {
  if (onEnded_) onEnded_();
}

bool WindowHost::shot(Form& form, const std::string& path, std::string& error) {
  FormView* v = view(form);
  if (!v) {
    error = "the form has no window";
    return false;
  }
  v->sync();
  QApplication::sendPostedEvents();
  const QPixmap picture = v->grab();
  if (!picture.save(QString::fromStdString(path), "PNG")) {
    error = "the picture could not be saved";
    return false;
  }
  return true;
}

namespace {

class QtFormTimer : public FormTimer {
 public:
  QtFormTimer(int intervalMs, std::function<void()> onTick) : onTick_(std::move(onTick)) {
    timer_ = new QTimer;
    timer_->setInterval(intervalMs);
    QObject::connect(timer_, &QTimer::timeout, [this] { onTick_(); });
  }
  ~QtFormTimer() override {
    // The owner may go away inside this very timer's tick.
    timer_->stop();
    timer_->disconnect();
    timer_->deleteLater();
  }
  void setEnabled(bool enabled) override {
    if (enabled && !timer_->isActive() && timer_->interval() > 0) timer_->start();
    if (!enabled) timer_->stop();
  }
  bool enabled() const override { return timer_->isActive(); }

 private:
  QTimer* timer_;
  std::function<void()> onTick_;
};

}  // namespace

std::unique_ptr<FormTimer> QtTimerService::createTimer(int intervalMs,
                                                       std::function<void()> onTick) {
  return std::make_unique<QtFormTimer>(intervalMs, std::move(onTick));
}

std::int64_t QtTimerService::nowMs() const { return QTime::currentTime().msecsSinceStartOfDay(); }

std::int64_t QtTimerService::localSeconds() const {
  const QDateTime now = QDateTime::currentDateTime();
  return now.toSecsSinceEpoch() + now.offsetFromUtc();
}

void QtMessages::show(const std::string& title, const std::string& text, MessageIcon icon) {
  box(title, text, icon, {});
}

bool QtMessages::ask(const std::string& title, const std::string& text, MessageIcon icon,
                     const std::string& otherButton) {
  return box(title, text, icon, otherButton);
}

bool QtMessages::box(const std::string& title, const std::string& text, MessageIcon icon,
                     const std::string& otherButton) {
  if (silenced_) return false;
  QMessageBox::Icon qicon = QMessageBox::NoIcon;
  switch (icon) {
    case MessageIcon::None: break;
    case MessageIcon::Information: qicon = QMessageBox::Information; break;
    case MessageIcon::Warning: qicon = QMessageBox::Warning; break;
    case MessageIcon::Critical: qicon = QMessageBox::Critical; break;
  }
  // Owned by the window the user is working in, so that the box opens
  // centred over it. A window shown a moment ago (the menu at start) may
  // not be on screen yet, and its place not known: wait for it briefly.
  QWidget* owner = windows_.ownerForMessages();
  if (owner && owner->windowHandle() && QGuiApplication::platformName() != QLatin1String("offscreen")) {
    QElapsedTimer waited;
    waited.start();
    while (!owner->windowHandle()->isExposed() && waited.elapsed() < 1000) {
      QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents, 20);
    }
  }
  QMessageBox box(qicon, QString::fromStdString(title), QString::fromStdString(text),
                  QMessageBox::Ok, owner);
  box.setObjectName(QStringLiteral("msgbox"));
  // OK stays the default and the answer to Esc; the other button only
  // answers when chosen.
  QPushButton* other = nullptr;
  if (!otherButton.empty()) {
    other = box.addButton(QString::fromStdString(otherButton), QMessageBox::ActionRole);
    box.setDefaultButton(QMessageBox::Ok);
    box.setEscapeButton(QMessageBox::Ok);
  }
  box.exec();
  return other && box.clickedButton() == static_cast<QAbstractButton*>(other);
}

bool QtDesktop::openUrl(const std::string& url) {
  return QDesktopServices::openUrl(QUrl(QString::fromStdString(url)));
}

void QtDesktop::activateKeyboardLayout(std::uint32_t layout) { keys_.activate(layout); }

}  // namespace pirvo3
