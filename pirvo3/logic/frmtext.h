// The dialog of own texts, opened from the menu's "Свой текст…": the
// texts kept so far (Up and Down light one, Enter opens it), and a new
// text from a file or pasted, with its name; rename and remove.
#pragma once

#include <vector>

#include "form.h"
#include "history.h"
#include "own_text.h"

namespace pirvo3 {

// Rows of the list shown at once.
inline constexpr int kTextRows = 6;

class Frmtext : public Form {
 public:
  explicit Frmtext(App& app);

  void load() override;
  void click(Control& control) override;
  void keyPress(Control& control, char32_t key) override;
  void change(Control& control, const std::string& text) override;
  void formKey(FormKey key) override;

  // Ticks the texts passed (the application's marks).
  void showMarks(const std::vector<LessonMark>&) { showList(); }

  const std::vector<StoredText>& texts() const { return texts_; }
  // The lit text, -1 for none.
  int litText() const { return lit_; }

  static std::vector<Control> design();

 private:
  void reload();
  void showList();
  void light(int index);
  void openLit();
  void addText();
  void renameLit();
  void removeLit();

  std::vector<StoredText> texts_;
  int lit_ = -1;
  int first_ = 0;  // the text in the list's first row
};

}  // namespace pirvo3
