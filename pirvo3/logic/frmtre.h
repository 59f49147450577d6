// The lesson menu, the program's start-up form.
#pragma once

#include "form.h"
#include "history.h"

namespace pirvo3 {

class Frmtre : public Form {
 public:
  explicit Frmtre(App& app);

  void load() override;
  void mouseMove(Control& control) override;
  void click(Control& control) override;
  // Up and Down move the light over the lesson captions, Enter opens the
  // lit lesson, F1 the help page, Esc closes the menu.
  void formKey(FormKey key) override;

  // Ticks the lessons passed, with their best real speed.
  void showMarks(const std::vector<LessonMark>& marks);
  // Names the chosen learner.
  void showLearner(const std::string& name);

  // Index of the lesson caption last lit under the mouse.
  int highlightedLesson() const { return highlighted_; }

  static std::vector<Control> design();

 private:
  // Lesson caption i, the own texts' or the learner's entry.
  Control& entry(int i);
  void light(int index);
  void chooseLesson(int index);
  void openHelp();

  int highlighted_ = 0;
};

// The menu's entry of own texts, lit after the seven lessons.
inline constexpr int kOwnTextEntry = 7;
inline constexpr const char* kOwnTextCaption = "Свой текст…";
inline constexpr const char* kOwnTextDescription =
    "Свой текст из файла или вставленный: набирается как урок. Здесь же переименование "
    "и удаление своих текстов";

// The menu's entry of the learner, lit after the own texts: it opens the
// list of learners.
inline constexpr int kLearnerEntry = 8;
inline constexpr const char* kLearnerCaption = "Ученик: ";
inline constexpr const char* kLearnerDescription =
    "У каждого ученика своя история, свои тексты и свои пройденные уроки. Здесь выбор, "
    "новый ученик, переименование, удаление и цель по скорости";

// The menu's background picture, relative to the data folder.
inline constexpr const char* kMenuPicture = "pidata/startfon.gif";

// The address of a local file, as a desktop opens it.
std::string fileUrl(const std::string& absolutePath);

}  // namespace pirvo3
