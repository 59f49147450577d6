// The list of learners, opened from the menu's "Ученик: …": Up and Down
// light a learner, Enter makes them the one who types. Tab reaches the
// name field (Enter there adds a learner and chooses them), the target
// field (Enter there gives the lit learner that target speed) and the
// buttons: choose, add, rename, remove (after asking), target, close.
#pragma once

#include <cstdint>

#include "form.h"

namespace pirvo3 {

// Rows of the list shown at once.
inline constexpr int kLearnerRows = 6;

class Frmlearn : public Form {
 public:
  explicit Frmlearn(App& app);

  void load() override;
  void click(Control& control) override;
  void keyPress(Control& control, char32_t key) override;
  void change(Control& control, const std::string& text) override;
  void formKey(FormKey key) override;

  // Shows the application's list anew, keeping the lit learner lit.
  void showList();
  // The number of the lit learner, 0 for none.
  std::int64_t litLearner() const { return litId_; }

  static std::vector<Control> design();

 private:
  void light(int index);
  int litIndex() const;
  void chooseLit();
  void addLearner();
  void renameLit();
  void removeLit();
  void setTarget();

  std::int64_t litId_ = 0;
  int first_ = 0;  // the learner in the list's first row
};

}  // namespace pirvo3
