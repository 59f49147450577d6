#include "frmprac.h"

#include "app.h"
#include "colors.h"

namespace pirvo3 {

using namespace colors;

std::vector<Control> Frmprac::design() {
  std::vector<Control> c;
  c.push_back(label("Label1", 240, 120, 4860, 600,
                    "Урок из слов с буквами, в которых у вас больше всего ошибок. "
                    "Для каких букв его составить?",
                    {FontFace::Arial, 11, true, false, false}, kDarkBlue, kLightBlue));
  const struct {
    const char* caption;
    int left;
    int width;
  } buttons[] = {{"Русские буквы", 240, 1680}, {"Английские буквы", 2010, 1800},
                 {"Закрыть", 3900, 1200}};
  for (int i = 0; i < 3; ++i) {
    c.push_back(button("Command" + std::to_string(i + 1), buttons[i].left, 840,
                       buttons[i].width, 375, buttons[i].caption, i));
  }
  return c;
}

Frmprac::Frmprac(App& app) : Form(app, "frmprac") {
  caption = "Трудные клавиши";
  back = kLightBlue;
  width = 5340;
  height = 1395;
  // Opened with Enter: a key held down must not press a button.
  fixedDialog = true;
  setControls(design());
}

void Frmprac::click(Control& c) {
  if (c.name == "Command1" || c.name == "Command2") {
    const KeyLayout layout = c.name == "Command1" ? KeyLayout::Russian : KeyLayout::EnglishUs;
    app_.close(*this);
    app_.openPractice(layout);
  } else if (c.name == "Command3") {
    app_.close(*this);
  }
}

void Frmprac::formKey(FormKey key) {
  if (key == FormKey::Escape) app_.close(*this);
}

}  // namespace pirvo3
