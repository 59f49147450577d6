#pragma once
// The about box: description, portrait, the program's name, version and
// licence, and its two links. Esc or Enter closes it.
#include <memory>

#include "logic/about_box.h"
#include "ui/form_window.h"

namespace vorm::ui {

class AboutWindow final : public FormWindow {
 public:
  AboutWindow(QWidget* owner, UrlOpener& opener);

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  AboutBox about_;
};

}  // namespace vorm::ui
