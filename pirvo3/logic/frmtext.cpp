#include "frmtext.h"

#include <algorithm>
#include <cstdlib>

#include "app.h"
#include "colors.h"
#include "speed.h"

namespace pirvo3 {

using namespace colors;

namespace {

constexpr int kRowTop = 480;
constexpr int kRowHeight = 285;
constexpr Font kText{FontFace::MsSansSerif, 11, true, false, false};

std::string rowCaption(const StoredText& text, const LessonMark* mark,
                       const std::string& separator) {
  std::string caption = text.name + " (" +
                        (text.layout == KeyLayout::Russian ? "русская" : "английская") +
                        " раскладка, заданий: " + std::to_string(text.tasks.size()) + ")";
  if (mark) caption += "  ✓ " + formatSpeed(mark->bestRealMilli, separator);
  return caption;
}

}  // namespace

std::vector<Control> Frmtext::design() {
  std::vector<Control> c;
  c.push_back(label("Label1", 240, 120, 5820, 285, "Свои тексты (вверх, вниз и Enter — открыть)",
                    {FontFace::Arial, 13, true, false, false}, kDarkBlue, kLightBlue));
  for (int i = 0; i < kTextRows; ++i) {
    Control row = label("Label2", 240, kRowTop + i * kRowHeight, 5820, kRowHeight, "", kText,
                        kDarkBlue, kLightBlue);
    row.index = i;
    row.back = kWhite;  // shows when the row is lit
    row.handCursor = true;
    row.wordWrap = false;
    c.push_back(row);
  }
  const struct {
    const char* name;
    int top;
    const char* caption;
  } titles[] = {{"Label3", 2280, "Файл с текстом (UTF-8 или Windows-1251):"},
                {"Label4", 2940, "или вставьте текст:"},
                {"Label5", 3600, "Название:"}};
  for (const auto& t : titles) {
    c.push_back(label(t.name, 240, t.top, 5820, 255, t.caption, kText, kBlack, kLightBlue));
  }
  for (int i = 0; i < 3; ++i) {
    Control field = placed("Text" + std::to_string(i + 1), ControlKind::TextBox, 240,
                           2520 + i * 660, 5820, 330);
    field.opaque = true;
    field.tabIndex = i;
    c.push_back(field);
  }
  const struct {
    const char* caption;
    int width;
  } buttons[] = {{"Открыть", 960}, {"Добавить", 1080}, {"Переименовать", 1500},
                 {"Удалить", 1020}, {"Закрыть", 1020}};
  int left = 240;
  for (int i = 0; i < 5; ++i) {
    c.push_back(button("Command" + std::to_string(i + 1), left, 4320, buttons[i].width, 375,
                       buttons[i].caption, 3 + i));
    left += buttons[i].width + 60;
  }
  return c;
}

Frmtext::Frmtext(App& app) : Form(app, "frmtext") {
  caption = "Свой текст";
  back = kLightBlue;
  width = 6300;
  height = 4860;
  fixedDialog = true;
  setControls(design());
  // Up, Down and Enter choose from the list until Tab reaches a field.
  setFocus(nullptr);
}

void Frmtext::load() { reload(); }

void Frmtext::reload() {
  texts_ = app_.textsDir().empty() ? std::vector<StoredText>{}
                                          : TextFolder(app_.textsDir()).list();
  lit_ = texts_.empty() ? -1 : std::clamp(lit_, 0, static_cast<int>(texts_.size()) - 1);
  first_ = std::clamp(first_, 0, std::max(0, static_cast<int>(texts_.size()) - kTextRows));
  light(lit_);
}

void Frmtext::light(int index) {
  lit_ = index;
  if (lit_ >= 0) {
    if (lit_ < first_) first_ = lit_;
    if (lit_ >= first_ + kTextRows) first_ = lit_ - kTextRows + 1;
  }
  showList();
}

void Frmtext::showList() {
  for (int row = 0; row < kTextRows; ++row) {
    Control& c = control("Label2", row);
    const int i = first_ + row;
    const bool shown = i < static_cast<int>(texts_.size());
    if (shown) {
      const StoredText& text = texts_[static_cast<std::size_t>(i)];
      c.caption = rowCaption(text, findMark(app_.marks(), text.file),
                             app_.config().decimalSeparator);
    } else {
      c.caption.clear();
    }
    if (texts_.empty() && row == 0) c.caption = "Своих текстов пока нет.";
    c.opaque = shown && i == lit_;
    c.fore = c.opaque ? kBlue : kDarkBlue;
  }
}

void Frmtext::formKey(FormKey key) {
  const int count = static_cast<int>(texts_.size());
  switch (key) {
    case FormKey::Down:
      setFocus(nullptr);
      if (count > 0) light((lit_ + 1) % count);
      break;
    case FormKey::Up:
      setFocus(nullptr);
      if (count > 0) light((lit_ + count - 1) % count);
      break;
    case FormKey::Enter:
      openLit();
      break;
    case FormKey::Escape:
      app_.close(*this);
      break;
    case FormKey::F1:
    case FormKey::F2:
      break;
  }
}

void Frmtext::click(Control& c) {
  if (c.name == "Label2") {
    const int i = first_ + c.index;
    if (i < static_cast<int>(texts_.size())) {
      light(i);
      openLit();
    }
  } else if (c.name == "Command1") {
    openLit();
  } else if (c.name == "Command2") {
    addText();
  } else if (c.name == "Command3") {
    renameLit();
  } else if (c.name == "Command4") {
    removeLit();
  } else if (c.name == "Command5") {
    app_.close(*this);
  }
}

void Frmtext::keyPress(Control& c, char32_t key) {
  if (c.kind != ControlKind::TextBox) return;
  if (key == kKeyEnter) {
    addText();
  } else if (key == kKeyEscape) {
    app_.close(*this);
  } else {
    editTextBox(c, key);
  }
}

void Frmtext::change(Control& c, const std::string& text) {
  if (c.kind == ControlKind::TextBox) c.caption = text;
}

void Frmtext::openLit() {
  if (lit_ < 0) return;
  const StoredText text = texts_[static_cast<std::size_t>(lit_)];
  app_.close(*this);
  app_.openOwnText(text);
}

void Frmtext::addText() {
  const std::string path = control("Text1").caption;
  const std::string pasted = control("Text2").caption;
  const std::string name = control("Text3").caption;
  const std::string& newName = name;
  if (!path.empty()) {
    std::filesystem::path file = path;
    if (path.rfind("~/", 0) == 0) {
      if (const char* home = std::getenv("HOME")) file = std::filesystem::path(home) / path.substr(2);
    }
    app_.addOwnTextFile(file, newName);
  } else if (!pasted.empty()) {
    app_.addOwnText(pasted, newName.empty() ? "Вставленный текст" : newName);
  } else {
    app_.message(kAppTitle, "Укажите файл с текстом или вставьте текст.", MessageIcon::Information);
  }
}

void Frmtext::renameLit() {
  if (lit_ < 0) return;
  std::string why;
  TextFolder folder(app_.textsDir());
  if (!folder.rename(texts_[static_cast<std::size_t>(lit_)].file, control("Text3").caption, why)) {
    app_.message(kAppTitle, "Текст не переименован: " + why + ".", MessageIcon::Warning);
  }
  reload();
}

void Frmtext::removeLit() {
  if (lit_ < 0) return;
  const StoredText& text = texts_[static_cast<std::size_t>(lit_)];
  if (!app_.ask(kAppTitle, "Удалить свой текст «" + text.name + "»?", MessageIcon::Warning,
                "Удалить")) {
    return;
  }
  std::string why;
  if (!TextFolder(app_.textsDir()).remove(text.file, why)) {
    app_.message(kAppTitle, "Текст не удалён: " + why + ".", MessageIcon::Warning);
  }
  control("Text3").caption.clear();
  reload();
}

}  // namespace pirvo3
