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
  // Enables the practice of the weakest keys (once the history holds a
  // run with an error).
  void enablePractice(bool enabled);

  // Index of the lesson caption last lit under the mouse.
  int highlightedLesson() const { return highlighted_; }

  static std::vector<Control> design();

 private:
  // Lesson caption i, the own texts', the practice or the learner's entry.
  Control& entry(int i);
  // The entry after or before `i` in the order Up and Down go, which is
  // the order on screen; a disabled entry is passed over.
  int nextEntry(int i, int step);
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

// The menu's entry of the practice of the weakest keys, between the
// Russian and the Latin lessons; Up and Down reach it after "Четвёртый урок".
inline constexpr int kPracticeEntry = 8;
inline constexpr const char* kPracticeCaption = "Трудные клавиши";
inline constexpr const char* kPracticeDescription =
    "Урок из слов, в которых много букв с вашими частыми ошибками (по последним попыткам). "
    "Русские или английские буквы — на выбор";
inline constexpr const char* kPracticeDisabledTip =
    "Появится, когда в истории будет хоть одна ошибка";

// The menu's entry of the learner, under the practice and the picture's
// line that parts the two groups of lessons: it opens the list of learners.
inline constexpr int kLearnerEntry = 9;
inline constexpr const char* kLearnerCaption = "Ученик: ";
inline constexpr const char* kLearnerDescription =
    "У каждого ученика своя история, свои тексты и свои пройденные уроки. Здесь выбор, "
    "новый ученик, переименование, удаление и цель по скорости";

// The menu's background picture, relative to the data folder.
inline constexpr const char* kMenuPicture = "pidata/startfon.gif";

// The address of a local file, as a desktop opens it.
std::string fileUrl(const std::string& absolutePath);

}  // namespace pirvo3
