// The choice of letters for the practice of the weakest keys, opened from
// the menu's "Трудные клавиши": Russian or English letters, or close.
#pragma once

#include "form.h"

namespace pirvo3 {

class Frmprac : public Form {
 public:
  explicit Frmprac(App& app);

  void click(Control& control) override;
  // Esc closes the dialog.
  void formKey(FormKey key) override;

  static std::vector<Control> design();
};

}  // namespace pirvo3
