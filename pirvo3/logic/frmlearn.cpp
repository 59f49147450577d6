#include "frmlearn.h"

#include <algorithm>

#include "app.h"
#include "colors.h"
#include "learners.h"
#include "speed.h"

namespace pirvo3 {

using namespace colors;

namespace {

constexpr int kRowTop = 480;
constexpr int kRowHeight = 285;
constexpr Font kText{FontFace::MsSansSerif, 11, true, false, false};

}  // namespace

std::vector<Control> Frmlearn::design() {
  std::vector<Control> c;
  c.push_back(label("Label1", 240, 120, 6540, 285, "Ученики (вверх, вниз и Enter — выбрать)",
                    {FontFace::Arial, 13, true, false, false}, kDarkBlue, kLightBlue));
  for (int i = 0; i < kLearnerRows; ++i) {
    Control row = label("Label2", 240, kRowTop + i * kRowHeight, 6540, kRowHeight, "", kText,
                        kDarkBlue, kLightBlue);
    row.index = i;
    row.back = kWhite;  // shows when the row is lit
    row.handCursor = true;
    row.wordWrap = false;
    c.push_back(row);
  }
  c.push_back(label("Label3", 240, 2280, 6540, 255, "Имя (Enter — добавить ученика и выбрать его):",
                    kText, kBlack, kLightBlue));
  c.push_back(label("Label4", 240, 2940, 6540, 255,
                    "Цель: реальная скорость, знаков в секунду (Enter — задать):", kText, kBlack,
                    kLightBlue));
  for (int i = 0; i < 2; ++i) {
    Control field = placed("Text" + std::to_string(i + 1), ControlKind::TextBox, 240,
                           2520 + i * 660, i == 0 ? 6540 : 1200, 330);
    field.opaque = true;
    field.tabIndex = i;
    c.push_back(field);
  }
  const struct {
    const char* caption;
    int width;
  } buttons[] = {{"Выбрать", 900},  {"Добавить", 960},    {"Переименовать", 1380},
                 {"Удалить", 900},  {"Задать цель", 1200}, {"Закрыть", 900}};
  int left = 240;
  for (int i = 0; i < 6; ++i) {
    c.push_back(button("Command" + std::to_string(i + 1), left, 3720, buttons[i].width, 375,
                       buttons[i].caption, 2 + i));
    left += buttons[i].width + 60;
  }
  return c;
}

Frmlearn::Frmlearn(App& app) : Form(app, "frmlearn") {
  caption = "Ученики";
  back = kLightBlue;
  width = 7020;
  height = 4380;
  fixedDialog = true;
  setControls(design());
  // Up, Down and Enter choose from the list until Tab reaches a field.
  setFocus(nullptr);
}

void Frmlearn::load() {
  litId_ = app_.learner().id;
  showList();
  light(litIndex());
}

int Frmlearn::litIndex() const {
  const auto& list = app_.learners().learners;
  for (std::size_t i = 0; i < list.size(); ++i) {
    if (list[i].id == litId_) return static_cast<int>(i);
  }
  return list.empty() ? -1 : 0;
}

void Frmlearn::light(int index) {
  const auto& list = app_.learners().learners;
  if (index < 0 || index >= static_cast<int>(list.size())) return;
  const Learner& l = list[static_cast<std::size_t>(index)];
  litId_ = l.id;
  if (index < first_) first_ = index;
  if (index >= first_ + kLearnerRows) first_ = index - kLearnerRows + 1;
  control("Text2").caption = formatSpeed(l.targetMilli, app_.config().decimalSeparator);
  showList();
}

void Frmlearn::showList() {
  const auto& list = app_.learners().learners;
  const int lit = litIndex();
  if (lit >= 0) litId_ = list[static_cast<std::size_t>(lit)].id;
  first_ = std::clamp(first_, 0, std::max(0, static_cast<int>(list.size()) - kLearnerRows));
  for (int row = 0; row < kLearnerRows; ++row) {
    Control& c = control("Label2", row);
    const int i = first_ + row;
    const bool shown = i < static_cast<int>(list.size());
    c.caption.clear();
    if (shown) {
      const Learner& l = list[static_cast<std::size_t>(i)];
      c.caption = l.name + " — цель " +
                  formatSpeed(l.targetMilli, app_.config().decimalSeparator) + " зн./с";
      if (l.id == app_.learner().id) c.caption += " (сейчас)";
    }
    c.opaque = shown && i == lit;
    c.fore = c.opaque ? kBlue : kDarkBlue;
  }
}

void Frmlearn::formKey(FormKey key) {
  const int count = static_cast<int>(app_.learners().learners.size());
  switch (key) {
    case FormKey::Down:
      setFocus(nullptr);
      if (count > 0) light((litIndex() + 1) % count);
      break;
    case FormKey::Up:
      setFocus(nullptr);
      if (count > 0) light((litIndex() + count - 1) % count);
      break;
    case FormKey::Enter:
      chooseLit();
      break;
    case FormKey::Escape:
      app_.close(*this);
      break;
    case FormKey::F1:
    case FormKey::F2:
      break;
  }
}

void Frmlearn::click(Control& c) {
  if (c.name == "Label2") {
    const int i = first_ + c.index;
    if (i < static_cast<int>(app_.learners().learners.size())) {
      light(i);
      chooseLit();
    }
  } else if (c.name == "Command1") {
    chooseLit();
  } else if (c.name == "Command2") {
    addLearner();
  } else if (c.name == "Command3") {
    renameLit();
  } else if (c.name == "Command4") {
    removeLit();
  } else if (c.name == "Command5") {
    setTarget();
  } else if (c.name == "Command6") {
    app_.close(*this);
  }
}

void Frmlearn::keyPress(Control& c, char32_t key) {
  if (c.kind != ControlKind::TextBox) return;
  if (key == kKeyEnter) {
    if (c.name == "Text1") {
      addLearner();
    } else {
      setTarget();
    }
  } else if (key == kKeyEscape) {
    app_.close(*this);
  } else {
    editTextBox(c, key);
  }
}

void Frmlearn::change(Control& c, const std::string& text) {
  if (c.kind == ControlKind::TextBox) c.caption = text;
}

void Frmlearn::chooseLit() {
  if (litIndex() < 0) return;
  const std::int64_t id = litId_;
  app_.close(*this);
  app_.chooseLearner(id);
}

void Frmlearn::addLearner() {
  const std::int64_t id = app_.addLearner(control("Text1").caption);
  if (id == 0) return;
  app_.close(*this);
  app_.chooseLearner(id);
}

void Frmlearn::renameLit() {
  if (litIndex() < 0) return;
  if (app_.renameLearner(litId_, control("Text1").caption)) control("Text1").caption.clear();
  showList();
}

void Frmlearn::removeLit() {
  const int index = litIndex();
  if (index < 0) return;
  const Learner l = app_.learners().learners[static_cast<std::size_t>(index)];
  if (app_.learners().learners.size() == 1) {
    app_.removeLearner(l.id);  // says why not
    return;
  }
  if (!app_.ask(kAppTitle,
                "Удалить ученика «" + l.name +
                    "» из списка? Его история и тексты останутся в файлах программы, но "
                    "показаны больше не будут.",
                MessageIcon::Warning, "Удалить")) {
    return;
  }
  if (app_.removeLearner(l.id)) {
    const int count = static_cast<int>(app_.learners().learners.size());
    light(std::min(index, count - 1));
  }
  showList();
}

void Frmlearn::setTarget() {
  if (litIndex() < 0) return;
  const std::int64_t milli = parseTargetSpeed(control("Text2").caption);
  if (milli < 0) {
    app_.message(kAppTitle,
                 "Цель — реальная скорость от 0,5 до 20 знаков в секунду, с одним знаком после "
                 "запятой, например 2,5.",
                 MessageIcon::Information);
    return;
  }
  app_.setLearnerTarget(litId_, milli);
  showList();
}

}  // namespace pirvo3
