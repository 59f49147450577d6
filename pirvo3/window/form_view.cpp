#include "form_view.h"

#include <iostream>
#include <map>

#include <QCloseEvent>
#include <QFile>
#include <QFontDatabase>
#include <QImageReader>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLinearGradient>
#include <QPainter>
#include <QPushButton>
#include <QScreen>

#include "chart_view.h"
#include "gif_reader.h"
#include "keyboard_layer.h"
#include "table_view.h"

namespace pirvo3 {

namespace {

// A run of eight blanks or more in a wrapped caption becomes a line break;
// shorter runs stay as they are.
QString breakAtBlankRuns(const QString& caption) {
  constexpr qsizetype kRun = 8;
  QString shown;
  shown.reserve(caption.size());
  qsizetype blanks = 0;
  auto flush = [&] {
    if (blanks >= kRun) {
      shown += QLatin1Char('\n');
    } else {
      shown += QString(blanks, QLatin1Char(' '));
    }
    blanks = 0;
  };
  for (const QChar ch : caption) {
    if (ch == QLatin1Char(' ')) {
      ++blanks;
      continue;
    }
    flush();
    shown += ch;
  }
  flush();
  return shown;
}

QColor color(Rgb rgb) { return QColor((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF); }

QString qs(const std::string& s) { return QString::fromStdString(s); }

// The faces of the design through metric-compatible fonts found on Linux
// desktops, best first.
QStringList candidatesFor(FontFace face) {
  switch (face) {
    case FontFace::MsSansSerif:
    case FontFace::Arial:
      break;
    case FontFace::TimesNewRoman:
      return {QStringLiteral("Liberation Serif"), QStringLiteral("Times New Roman"),
              QStringLiteral("DejaVu Serif")};
    case FontFace::CourierNew:
      return {QStringLiteral("Liberation Mono"), QStringLiteral("Courier New"),
              QStringLiteral("DejaVu Sans Mono")};
  }
  return {QStringLiteral("Liberation Sans"), QStringLiteral("Arial"), QStringLiteral("DejaVu Sans")};
}

// The families a face is drawn with: the first candidate the system has,
// looked up once per face. One family is what the list would have matched,
// and leaves the fonts for missing characters to be sorted out only when
// one is missing; with several families Qt sorts every installed font for
// each size and style of the face as the font is first used.
const QStringList& familiesFor(FontFace face) {
  static std::map<FontFace, QStringList> resolved;
  auto it = resolved.find(face);
  if (it != resolved.end()) return it->second;
  const QStringList candidates = candidatesFor(face);
  const QStringList installed = QFontDatabase::families();
  QStringList families = candidates;
  for (const QString& family : candidates) {
    if (installed.contains(family, Qt::CaseInsensitive)) {
      families = {family};
      break;
    }
  }
  return resolved.emplace(face, families).first->second;
}

QFont fontFor(const Font& f) {
  QFont font;
  font.setFamilies(familiesFor(f.face));
  font.setPixelSize(f.pixels);
  font.setBold(f.bold);
  font.setItalic(f.italic);
  font.setUnderline(f.underline);
  return font;
}

// Gives the widget two colours of its palette, unless it has them already.
void setColours(QWidget& w, QPalette::ColorRole backRole, const QColor& back,
                QPalette::ColorRole foreRole, const QColor& fore) {
  const QPalette& now = w.palette();
  if (now.color(backRole) == back && now.color(foreRole) == fore) return;
  QPalette pal = now;
  pal.setColor(backRole, back);
  pal.setColor(foreRole, fore);
  w.setPalette(pal);
}

QRect place(const Control& c) { return {px(c.left), px(c.top), px(c.width), px(c.height)}; }

// Whether the view's form is still there to take input.
bool live(const FormView* view) { return view && view->form(); }

class LabelWidget : public QLabel {
 public:
  LabelWidget(FormView* view, Control& control) : QLabel(view), view_(view), control_(control) {
    setTextFormat(Qt::PlainText);
    setMouseTracking(true);
    setMargin(0);
    setIndent(0);
  }

 protected:
  void mouseMoveEvent(QMouseEvent* event) override {
    if (live(view_)) view_->app().mouseMove(*view_->form(), control_);
    QLabel::mouseMoveEvent(event);
  }
  void mouseReleaseEvent(QMouseEvent* event) override {
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) &&
        live(view_)) {
      view_->app().click(*view_->form(), control_);
    }
  }
  // A link that Tab has reached: Enter or the space bar follows it; the
  // other keys are the form's.
  void keyPressEvent(QKeyEvent* event) override {
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if ((enter || event->key() == Qt::Key_Space) &&
        (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
      if (!event->isAutoRepeat() && live(view_)) {
        view_->app().keyPress(*view_->form(), control_, enter ? kKeyEnter : U' ');
      }
      event->accept();
      return;
    }
    QLabel::keyPressEvent(event);
  }
  void paintEvent(QPaintEvent* event) override {
    QLabel::paintEvent(event);
    if (!hasFocus()) return;
    // A dotted frame in the caption's colour, as clear on the menu's white
    // links as the style's faint one is not.
    QPainter p(this);
    p.setPen(QPen(palette().color(QPalette::WindowText), 1, Qt::DotLine));
    p.drawRect(rect().adjusted(1, 1, -2, -2));
  }

 private:
  FormView* view_;
  Control& control_;
};

class ShapeWidget : public QWidget {
 public:
  ShapeWidget(FormView* view, const Control& control)
      : QWidget(view), view_(view), control_(control) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    if (!live(view_)) return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing, control_.shape == ShapeKind::RoundedRectangle);
    const int w = control_.borderWidth;
    const QRectF r = QRectF(rect()).adjusted(w / 2.0, w / 2.0, -w / 2.0, -w / 2.0);
    const qreal radius = std::min<qreal>(std::min(r.width(), r.height()) / 8.0, 16.0);
    auto outline = [&](QPainter& painter) {
      if (control_.shape == ShapeKind::RoundedRectangle) {
        painter.drawRoundedRect(r, radius, radius);
      } else {
        painter.drawRect(r);
      }
    };
    p.setPen(Qt::NoPen);
    if (control_.opaque) {
      p.setBrush(color(control_.back));
      outline(p);
    }
    if (control_.fill == FillStyle::Solid) {
      p.setBrush(color(control_.fillColor));
      outline(p);
    } else if (control_.fill == FillStyle::DiagonalCross) {
      p.setBrush(QBrush(color(control_.fillColor), Qt::DiagCrossPattern));
      outline(p);
    }
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(color(control_.fore), w));
    outline(p);
  }

 private:
  FormView* view_;
  const Control& control_;
};

class LineWidget : public QWidget {
 public:
  LineWidget(FormView* view, const Control& control)
      : QWidget(view), view_(view), control_(control) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    if (!live(view_)) return;
    QPainter p(this);
    p.setPen(QPen(color(control_.fore), control_.borderWidth));
    p.drawLine(0, 0, px(control_.width), px(control_.height));
  }

 private:
  FormView* view_;
  const Control& control_;
};

class ButtonWidget : public QPushButton {
 public:
  ButtonWidget(FormView* view, Control& control) : QPushButton(view), view_(view), control_(control) {
    setFocusPolicy(control.clickFocus ? Qt::StrongFocus : Qt::TabFocus);
    connect(this, &QPushButton::clicked, this, [this] {
      if (live(view_)) view_->app().click(*view_->form(), control_);
    });
  }

 protected:
  // A focused command button is pressed by Enter as well as by the space
  // bar, as the key goes down. Both go through the application, which
  // ignores them while a dialog has only just opened; a key held down
  // since before (its repeats) never presses a button.
  void keyPressEvent(QKeyEvent* event) override {
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (enter || event->key() == Qt::Key_Space) {
      if (!event->isAutoRepeat() && live(view_)) {
        view_->app().keyPress(*view_->form(), control_, enter ? kKeyEnter : U' ');
      }
      event->accept();
      return;
    }
    QPushButton::keyPressEvent(event);
  }
  void keyReleaseEvent(QKeyEvent* event) override {
    if (event->key() == Qt::Key_Space) {
      event->accept();
      return;
    }
    QPushButton::keyReleaseEvent(event);
  }

 private:
  FormView* view_;
  Control& control_;
};

// The typing field. Keys are taken before the line edit sees them and go
// to the form as KeyPress; what the line edit still changes by itself (a
// paste, a drop) goes as one change of the whole text.
class TypingField : public QLineEdit {
 public:
  TypingField(FormView* view, Control& control) : QLineEdit(view), view_(view), control_(control) {
    setFrame(true);
    connect(this, &QLineEdit::textEdited, this, [this](const QString& text) {
      if (live(view_)) view_->app().paste(*view_->form(), control_, text.toStdString());
    });
  }

 protected:
  void keyPressEvent(QKeyEvent* event) override {
    if (event->matches(QKeySequence::Paste)) {
      QLineEdit::keyPressEvent(event);
      return;
    }
    if (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) {
      event->ignore();
      return;
    }
    const QString text = view_->keys() ? view_->keys()->textFor(*event) : event->text();
    for (char32_t c : text.toUcs4()) {
      if (!live(view_)) break;
      view_->app().keyPress(*view_->form(), control_, c);
    }
    event->accept();
  }

  void inputMethodEvent(QInputMethodEvent* event) override {
    for (char32_t c : event->commitString().toUcs4()) {
      if (!live(view_)) break;
      view_->app().keyPress(*view_->form(), control_, c);
    }
    event->accept();
  }

 private:
  FormView* view_;
  Control& control_;
};

}  // namespace

FormView::FormView(App& app, Form& form, const KeyboardLayer* keys, QWidget* owner)
    : QWidget(owner), app_(app), form_(&form), keys_(keys) {
  setObjectName(qs(form.name()));
  setAttribute(Qt::WA_QuitOnClose, false);
  if (form.fixedDialog) {
    // With an owner the window manager keeps the dialog above it and
    // treats it as the owner's (transient for it).
    setWindowFlags((owner ? Qt::Dialog : Qt::Window) | Qt::CustomizeWindowHint |
                   Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                   Qt::MSWindowsFixedSizeDialogHint);
    setFixedSize(px(form.width), px(form.height));
  } else {
    resize(px(form.width), px(form.height));
    if (form.maxWidth > 0) setMaximumSize(px(form.maxWidth), px(form.maxHeight));
  }
  build();
  sync();
}

void FormView::build() {
  QWidget* previousTab = nullptr;
  std::vector<Control*> tabOrder;
  // Drawn controls first, in design order, then the windowed ones above them.
  for (int pass = 0; pass < 2; ++pass) {
    for (Control& c : form_->controls()) {
      const bool windowed = c.kind == ControlKind::CommandButton || c.kind == ControlKind::TextBox;
      if (windowed != (pass == 1)) continue;
      QWidget* w = nullptr;
      switch (c.kind) {
        case ControlKind::Label:
          w = new LabelWidget(this, c);
          break;
        case ControlKind::Shape:
          w = new ShapeWidget(this, c);
          break;
        case ControlKind::Line: {
          w = new LineWidget(this, c);
          const int pen = std::max(1, c.borderWidth);
          w->setGeometry(px(c.left), px(c.top), px(c.width) + pen, px(c.height) + pen);
          break;
        }
        case ControlKind::CommandButton:
          w = new ButtonWidget(this, c);
          break;
        case ControlKind::TextBox:
          w = new TypingField(this, c);
          break;
        case ControlKind::Chart:
          w = makeChart(this, fontFor(c.font), app_.config().decimalSeparator);
          break;
        case ControlKind::Table:
          w = new TableView(this, fontFor(c.font));
          break;
        case ControlKind::Timer:
          continue;
      }
      w->setObjectName(qs(c.id()));
      if (c.kind != ControlKind::Line) w->setGeometry(place(c));
      w->setFont(fontFor(c.font));
      if (!c.toolTip.empty()) w->setToolTip(qs(c.toolTip));
      if (c.handCursor) w->setCursor(Qt::PointingHandCursor);
      if (c.tabIndex < 0) {
        w->setFocusPolicy(Qt::NoFocus);
      } else {
        // A link label takes the focus from Tab (and a click if asked).
        if (c.kind == ControlKind::Label) w->setFocusPolicy(c.clickFocus ? Qt::StrongFocus : Qt::TabFocus);
        tabOrder.push_back(&c);
      }
      items_.push_back({&c, w});
    }
  }
  std::stable_sort(tabOrder.begin(), tabOrder.end(),
                   [](const Control* a, const Control* b) { return a->tabIndex < b->tabIndex; });
  for (const Control* c : tabOrder) {
    QWidget* w = widgetFor(*c);
    if (previousTab) setTabOrder(previousTab, w);
    previousTab = w;
  }
}

QWidget* FormView::widgetFor(const Control& control) const {
  for (const Item& item : items_) {
    if (item.control == &control) return item.widget;
  }
  return nullptr;
}

void FormView::detach() {
  form_ = nullptr;
  items_.clear();
}

void FormView::focusControl(const Control& control) {
  if (QWidget* w = widgetFor(control)) {
    activateWindow();
    w->setFocus(Qt::OtherFocusReason);
  }
}

void FormView::sync() {
  if (!form_) return;
  const QString title = qs(form_->caption);
  if (windowTitle() != title) setWindowTitle(title);
  loadPicture();
  for (const Item& item : items_) syncItem(item);
  update();
}

void FormView::syncItem(const Item& item) {
  const Control& c = *item.control;
  QWidget* w = item.widget;
  const QString caption = qs(c.caption);
  if (auto* label = dynamic_cast<QLabel*>(w)) {
    // Runs of blanks in a wrapped caption stand for line breaks: they fill
    // the rest of a line so that the next piece starts on a new one, which
    // Qt's line breaking would not do with blanks.
    const QString shown = c.wordWrap ? breakAtBlankRuns(caption) : caption;
    if (label->text() != shown) label->setText(shown);
    Qt::Alignment align = Qt::AlignTop;
    align |= c.align == Alignment::Center ? Qt::AlignHCenter : Qt::AlignLeft;
    if (label->alignment() != align) label->setAlignment(align);
    // Only what changed is set: a new palette goes down to the children
    // and posts events, at every refresh of every label.
    if (label->wordWrap() != c.wordWrap) label->setWordWrap(c.wordWrap);
    const int frame = c.border ? (QFrame::Box | QFrame::Plain) : QFrame::NoFrame;
    if (label->frameStyle() != frame) label->setFrameStyle(frame);
    setColours(*label, QPalette::Window, color(c.back), QPalette::WindowText, color(c.fore));
    if (label->autoFillBackground() != c.opaque) label->setAutoFillBackground(c.opaque);
    if (c.autoSize) label->adjustSize();
  } else if (auto* button = dynamic_cast<QPushButton*>(w)) {
    if (button->text() != caption) button->setText(caption);
    setColours(*button, QPalette::Button, color(c.back), QPalette::ButtonText, color(c.fore));
  } else if (auto* edit = dynamic_cast<QLineEdit*>(w)) {
    if (edit->text() != caption) edit->setText(caption);
  } else if (c.kind == ControlKind::Chart) {
    static_cast<ChartView*>(w)->show(c.categories, c.series, c.axisTitles);
  } else if (auto* table = dynamic_cast<TableView*>(w)) {
    table->show(c.cells);
  }
  if (const QString tip = qs(c.toolTip); w->toolTip() != tip) w->setToolTip(tip);
  if (w->isEnabled() != c.enabled) w->setEnabled(c.enabled);
  if (w->isVisibleTo(this) != c.visible) w->setVisible(c.visible);
  w->update();
}

void FormView::loadPicture() {
  if (form_->picture == picturePath_) return;
  picturePath_ = form_->picture;
  picture_ = QImage();
  if (picturePath_.empty()) return;
  // The plain GIF the program ships is read here; anything else, and a
  // file that cannot be read, goes to Qt's reader, whose error is shown.
  QFile file(qs(picturePath_));
  if (file.open(QIODevice::ReadOnly)) {
    const QImage plain = readPlainGif(file.readAll());
    if (!plain.isNull()) {
      picture_ = plain;
      return;
    }
  }
  QImageReader reader(qs(picturePath_));
  const QImage image = reader.read();
  if (image.isNull()) {
    std::cerr << "pirvo3: cannot show the background picture " << picturePath_ << ": "
              << reader.errorString().toStdString() << "; the form shows without it\n";
    return;
  }
  picture_ = image;
}

void FormView::paintEvent(QPaintEvent*) {
  QPainter p(this);
  const Rgb back = form_ ? form_->back : 0xFFFFFF;
  p.fillRect(rect(), color(back));
  if (!picture_.isNull()) p.drawImage(0, 0, picture_);
  if (form_ && form_->paintedPicture) {
    // The typing screen's own background: white paper with a faint blue
    // shade at the bottom and fine ruling behind the text area.
    QLinearGradient shade(0, 0, 0, height());
    shade.setColorAt(0.0, QColor(255, 255, 255));
    shade.setColorAt(0.45, QColor(250, 252, 255));
    shade.setColorAt(1.0, QColor(226, 236, 252));
    p.fillRect(rect(), shade);
    p.setPen(QColor(236, 242, 252));
    for (int y = 56; y < 230; y += 8) p.drawLine(165, y, width() - 10, y);
  }
}

void FormView::keyPressEvent(QKeyEvent* event) {
  static const std::pair<int, FormKey> kKeys[] = {
      {Qt::Key_Up, FormKey::Up},         {Qt::Key_Down, FormKey::Down},
      {Qt::Key_Return, FormKey::Enter},  {Qt::Key_Enter, FormKey::Enter},
      {Qt::Key_Escape, FormKey::Escape}, {Qt::Key_F1, FormKey::F1},
      {Qt::Key_F2, FormKey::F2}};
  // Up and Down repeat while held, as in a list; the others act once.
  const bool repeats = event->key() == Qt::Key_Up || event->key() == Qt::Key_Down;
  const bool plain = (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
  if (form_ && plain && (repeats || !event->isAutoRepeat())) {
    for (const auto& [qtKey, key] : kKeys) {
      if (event->key() != qtKey) continue;
      // The arrows take the focus back from a link to the form, whose
      // Enter then acts again (the menu's lit lesson).
      if (repeats && focusWidget() && focusWidget() != this &&
          dynamic_cast<QLabel*>(focusWidget())) {
        setFocus(Qt::OtherFocusReason);
      }
      app_.formKey(*form_, key);
      event->accept();
      return;
    }
  }
  QWidget::keyPressEvent(event);
}

void FormView::centreOver(const QWidget& owner) {
  // The owner's frame shows how thick the window manager's frames are;
  // this window gets one of the same size.
  const QRect ownerFrame = owner.frameGeometry();
  const QRect ownerClient = owner.geometry();
  const QMargins margins(ownerClient.left() - ownerFrame.left(), ownerClient.top() - ownerFrame.top(),
                         ownerFrame.right() - ownerClient.right(),
                         ownerFrame.bottom() - ownerClient.bottom());
  QRect outer(QPoint(0, 0), size().grownBy(margins));
  outer.moveCenter(ownerFrame.center());
  if (const QScreen* screen = owner.screen()) {
    const QRect area = screen->availableGeometry();
    outer.moveRight(std::min(outer.right(), area.right()));
    outer.moveBottom(std::min(outer.bottom(), area.bottom()));
    outer.moveLeft(std::max(outer.left(), area.left()));
    outer.moveTop(std::max(outer.top(), area.top()));
  }
  move(outer.topLeft());  // a window's position is that of its frame
}

void FormView::closeEvent(QCloseEvent* event) {
  if (form_) {
    event->ignore();
    app_.closeBox(*form_);
    return;
  }
  event->accept();
}

void FormView::applySizeRule() {
  if (!form_ || resizing_ || form_->fixedDialog) return;
  const WindowSize now{isMaximized(), width() * kTwipsPerPixel, height() * kTwipsPerPixel};
  const WindowSize wanted = app_.resize(*form_, now);
  if (wanted == now) return;
  resizing_ = true;
  if (!wanted.maximized && isMaximized()) showNormal();
  resize(px(wanted.width), px(wanted.height));
  resizing_ = false;
}

void FormView::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  applySizeRule();
}

void FormView::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  if (event->type() == QEvent::WindowStateChange) applySizeRule();
}

}  // namespace pirvo3
