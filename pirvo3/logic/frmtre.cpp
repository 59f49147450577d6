#include "frmtre.h"

#include <algorithm>
#include <filesystem>
#include <iterator>

#include "app.h"
#include "colors.h"
#include "frm1.h"
#include "lesson_file.h"
#include "lessons.h"
#include "speed.h"

namespace pirvo3 {

using namespace colors;

namespace {

constexpr int kLessonTops[kLessonCount] = {780, 1080, 1380, 1680, 3000, 3300, 3600};
constexpr const char* kHelpFile = "Help.htm";

}  // namespace

std::vector<Control> Frmtre::design() {
  std::vector<Control> c;

  Control panel = shape("Shape2", 2250, 1125, 3060, 1560);
  panel.fill = FillStyle::Solid;
  panel.fillColor = kWhite;
  panel.fore = kBlue;
  panel.backdrop = kMenuBlue;
  c.push_back(panel);

  c.push_back(label("Label9", 2070, 210, 0, 0, "Ferrix",
                    {FontFace::Arial, 13, true, true, false}, kWhite, kMenuBlue));
  c.push_back(label("Label5", 3150, 210, 0, 0, "Pirvo 3",
                    {FontFace::Arial, 29, true, true, false}, kWhite, kMenuBlue));
  c.push_back(label("Label2", 0, 120, 0, 0, "Выберите урок ",
                    {FontFace::Arial, 15, true, true, false}, kHeadingBlue, kMenuBlue));

  for (int i = 0; i < 2; ++i) {
    Control mark = label("Label4", 0, i == 0 ? 900 : 3000, 405, i == 0 ? 945 : 900, "",
                         {FontFace::Arial, 16, true, false, false}, kWhite, kMenuBlue);
    mark.index = i;
    mark.align = Alignment::Center;
    mark.wordWrap = false;
    c.push_back(mark);
  }

  for (const Lesson& lesson : lessons()) {
    Control caption = label("Label1", 340, kLessonTops[lesson.index], 1460, 285, lesson.caption,
                            {FontFace::MsSansSerif, 11, true, false, false}, kWhite, kMenuBlue);
    caption.index = lesson.index;
    caption.back = kWhite;  // shows when the caption is lit
    caption.handCursor = true;
    caption.wordWrap = false;
    c.push_back(caption);
  }

  // Lessons passed: a tick and the best real speed beside the caption,
  // empty until one is.
  for (const Lesson& lesson : lessons()) {
    Control mark = label("Label13", 1800, kLessonTops[lesson.index], 450, 285, "",
                         {FontFace::MsSansSerif, 11, true, false, false}, kPassGreen, kMenuBlue);
    mark.index = lesson.index;
    mark.wordWrap = false;
    mark.toolTip = "Урок пройден; лучшая реальная скорость";
    c.push_back(mark);
  }

  // The own texts, under the seven lessons: lit and chosen as a lesson is.
  Control own = label("Label12", 340, 3960, 1460, 285, kOwnTextCaption,
                      {FontFace::MsSansSerif, 11, true, false, false}, kWhite, kMenuBlue);
  own.back = kWhite;
  own.handCursor = true;
  own.wordWrap = false;
  c.push_back(own);

  // The practice of the weakest keys, between the two groups of lessons,
  // clear of the picture's line that parts them (at 2520 twips); enabled
  // once the history holds an error.
  Control practice = label("Label14", 340, 2130, 1560, 285, kPracticeCaption,
                           {FontFace::MsSansSerif, 11, true, false, false}, kWhite, kMenuBlue);
  practice.back = kWhite;
  practice.handCursor = true;
  practice.wordWrap = false;
  practice.enabled = false;
  practice.toolTip = kPracticeDisabledTip;
  // Tab reaches it after the links (once enabled); Enter or the space bar
  // opens it as a click does.
  practice.tabIndex = 3;
  practice.clickFocus = false;
  c.push_back(practice);

  Control title = label("Label3", 2400, 1140, 2760, 255, "Описание",
                        {FontFace::Arial, 13, true, false, false}, kGrey, kWhite);
  title.align = Alignment::Center;
  c.push_back(title);
  c.push_back(label("Label7", 2355, 1440, 2835, 1170, "",
                    {FontFace::Arial, 11, true, false, false}, kGrey, kWhite));
  c.push_back(label("Label8", 2295, 2985, 3090, 690,
                    "Pirvo 3, версия 3.0. Ferrix. Автор курса и программы: Ferrix, 2024 год.",
                    {FontFace::MsSansSerif, 11, false, false, false}, kLightGrey, kMenuBlue));

  const struct {
    const char* name;
    int left;
    const char* caption;
    const char* tip;
    int tabIndex;
  } links[] = {{"Label10", 2850, "Справка", "Рекомендации к программе (F1)", 0},
               {"Label6", 4080, "Выход", "Выйти из программы (Esc)", 1}};
  for (const auto& l : links) {
    Control link = label(l.name, l.left, 3720, 1215, 255, l.caption,
                         {FontFace::MsSansSerif, 11, true, false, false}, kBlue, kMenuBlue);
    link.opaque = true;
    link.back = kWhite;  // the window colour
    link.align = Alignment::Center;
    link.toolTip = l.tip;
    link.handCursor = true;
    // Tab reaches the links; Enter or the space bar follows the focused one.
    link.tabIndex = l.tabIndex;
    link.clickFocus = false;
    c.push_back(link);
  }
  // The statistics window, under the two links and as wide as both.
  Control statistics = c.back();
  statistics.name = "Label11";
  statistics.left = 2850;
  statistics.top = 4020;
  statistics.width = 2445;
  statistics.caption = "Статистика";
  statistics.toolTip = "Скорость и ошибки в пройденных уроках (F2)";
  statistics.tabIndex = 2;
  c.push_back(statistics);
  // The learner, in the gap between the two groups, under the picture's
  // line that parts them and clear of the "LAT" mark: lit after the
  // practice entry, and the last Tab stop, after the practice entry.
  Control learner = label("Label15", 340, 2580, 1860, 285, kLearnerCaption,
                          {FontFace::MsSansSerif, 11, true, false, false}, kWhite, kMenuBlue);
  learner.back = kWhite;
  learner.handCursor = true;
  learner.wordWrap = false;
  learner.toolTip = "Выбрать ученика, добавить нового";
  learner.tabIndex = 4;
  learner.clickFocus = false;
  c.push_back(learner);
  return c;
}

Frmtre::Frmtre(App& app) : Form(app, "frmtre") {
  caption = "Таприкон";
  back = kMenuBlue;
  width = 5655;
  height = 4410;
  // The limits of the original window (5775 x 4860 twips) less its frame:
  // 8 pixels of side borders and 30 of title bar.
  maxWidth = 5775 - 120;
  maxHeight = 4860 - 450;
  setControls(design());
  // The lessons are chosen with Up, Down and Enter on the form itself; a
  // link has the focus only once Tab has given it.
  setFocus(nullptr);
}

void Frmtre::load() {
  highlighted_ = 1;
  showLearner(app_.learner().name);
  control("Label4", 0).caption = "R\nU\nS";
  control("Label4", 1).caption = "L\nA\nT";
  // The menu works without its picture, but the user should know that a
  // file of the program is missing. A picture that is not a regular file
  // of sensible size is never handed to the window layer, which would read
  // it at the next redraw (the message box's among them): reading it could
  // wait or allocate without end.
  const DataFile status = checkDataFile(app_.config().dataDir / kMenuPicture);
  if (status == DataFile::Ok) {
    picture = kMenuPicture;
  } else if (status == DataFile::Missing) {
    app_.message(kAppTitle,
                 std::string("Не найден файл фоновой картинки «") + kMenuPicture +
                     "» в папке программы. Меню будет показано без картинки.",
                 MessageIcon::Warning);
  } else {
    app_.message(kAppTitle,
                 "Фоновая картинка: " + dataFileProblem(kMenuPicture, status) +
                     " Меню будет показано без картинки.",
                 MessageIcon::Warning);
  }
}

void Frmtre::showMarks(const std::vector<LessonMark>& marks) {
  for (const Lesson& lesson : lessons()) {
    const LessonMark* mark = findMark(marks, lesson.file);
    // Tenths are enough beside the caption, and from 10 characters a
    // second on whole ones, so that the figure fits the narrow space
    // before the description; the summary has the rest.
    const std::int64_t step = mark && mark->bestRealMilli >= 10000 ? 1000 : 100;
    control("Label13", lesson.index).caption =
        mark ? "✓ " + formatSpeed(mark->bestRealMilli / step * step, app_.config().decimalSeparator)
             : std::string();
  }
}

void Frmtre::showLearner(const std::string& name) {
  control("Label15").caption = kLearnerCaption + name;
}

void Frmtre::enablePractice(bool enabled) {
  Control& practice = control("Label14");
  practice.enabled = enabled;
  practice.toolTip = enabled ? "" : kPracticeDisabledTip;
}

void Frmtre::mouseMove(Control& c) {
  if (c.name == "Label14") {
    if (highlighted_ != kPracticeEntry) light(kPracticeEntry);
    return;
  }
  if (c.name == "Label12") {
    if (highlighted_ != kOwnTextEntry) light(kOwnTextEntry);
    return;
  }
  if (c.name == "Label15") {
    if (highlighted_ != kLearnerEntry) light(kLearnerEntry);
    return;
  }
  if (c.name != "Label1") return;
  if (c.index == highlighted_) return;
  light(c.index);
}

Control& Frmtre::entry(int i) {
  if (i == kPracticeEntry) return control("Label14");
  if (i == kLearnerEntry) return control("Label15");
  return i == kOwnTextEntry ? control("Label12") : control("Label1", i);
}

int Frmtre::nextEntry(int i, int step) {
  static constexpr int kOrder[] = {0, 1, 2, 3, kPracticeEntry, kLearnerEntry, 4, 5, 6, kOwnTextEntry};
  constexpr int kEntries = static_cast<int>(std::size(kOrder));
  int at = static_cast<int>(std::find(std::begin(kOrder), std::end(kOrder), i) - std::begin(kOrder));
  do {
    at = (at + step + kEntries) % kEntries;
  } while (!entry(kOrder[at]).enabled);
  return kOrder[at];
}

void Frmtre::light(int i) {
  Control& previous = entry(highlighted_);
  previous.opaque = false;
  previous.fore = kWhite;
  Control& c = entry(i);
  c.opaque = true;
  c.fore = kBlue;
  control("Label7").caption = i == kOwnTextEntry    ? kOwnTextDescription
                              : i == kPracticeEntry ? kPracticeDescription
                              : i == kLearnerEntry  ? kLearnerDescription
                                                    : lessons()[static_cast<std::size_t>(i)].description;
  highlighted_ = i;
}

void Frmtre::formKey(FormKey key) {
  // Until the mouse or a key has lit a caption, none is lit although the
  // highlighted lesson is 1: the first Down lights the first lesson, the
  // first Up the last one.
  const bool lit = entry(highlighted_).opaque;
  switch (key) {
    case FormKey::Down:
      // Back from the links to the lessons: Enter opens the lit one again.
      setFocus(nullptr);
      light(lit ? nextEntry(highlighted_, 1) : 0);
      break;
    case FormKey::Up:
      setFocus(nullptr);
      light(lit ? nextEntry(highlighted_, -1) : kLessonCount - 1);
      break;
    case FormKey::Enter:
      if (lit && highlighted_ == kLearnerEntry) {
        app_.showFrmlearn();
      } else if (lit && highlighted_ == kOwnTextEntry) {
        app_.showFrmtext();
      } else if (lit && highlighted_ == kPracticeEntry) {
        if (entry(kPracticeEntry).enabled) app_.showFrmprac();
      } else if (lit) {
        chooseLesson(highlighted_);
      }
      break;
    case FormKey::F1:
      openHelp();
      break;
    case FormKey::F2:
      app_.showFrmstat();
      break;
    case FormKey::Escape:
      app_.close(*this);
      break;
  }
}

void Frmtre::click(Control& c) {
  if (c.name == "Label1") {
    chooseLesson(c.index);
  } else if (c.name == "Label10") {
    openHelp();
  } else if (c.name == "Label6") {
    app_.close(*this);
  } else if (c.name == "Label11") {
    app_.showFrmstat();
  } else if (c.name == "Label12") {
    app_.showFrmtext();
  } else if (c.name == "Label14") {
    app_.showFrmprac();
  } else if (c.name == "Label15") {
    app_.showFrmlearn();
  }
}

void Frmtre::chooseLesson(int index) {
  const Lesson& lesson = lessons()[static_cast<std::size_t>(index)];
  Frm1& frm1 = app_.showFrm1();
  frm1.setLessonFile(lesson.file);
  // Every lesson writes its first task, the Russian ones too: on a typing
  // screen that is already open the line left from another lesson may be
  // in the other alphabet and could not be typed.
  frm1.setTargetLine(lesson.firstTask);
  frm1.caption = lesson.caption;
  if (lesson.latin) {
    frm1.useLatinKeys();
  } else {
    frm1.useRussianKeys();
  }
  app_.desktop().activateKeyboardLayout(lesson.layout);
}

void Frmtre::openHelp() {
  const std::filesystem::path help = app_.config().dataDir / kHelpFile;
  const DataFile status = checkDataFile(help);
  if (status == DataFile::Missing) {
    app_.message(kAppTitle, "Не найден файл справки " + help.string() + ".",
                 MessageIcon::Warning);
    return;
  }
  if (status != DataFile::Ok) {
    app_.message(kAppTitle, "Справка: " + dataFileProblem(help.string(), status),
                 MessageIcon::Warning);
    return;
  }
  if (!app_.desktop().openUrl(fileUrl(help.string()))) {
    app_.message(kAppTitle,
                 "Не удалось открыть справку " + help.string() +
                     ": не найдена программа для просмотра страниц.",
                 MessageIcon::Warning);
  }
}

std::string fileUrl(const std::string& absolutePath) {
  static const char* kHex = "0123456789ABCDEF";
  std::string url = "file://";
  for (char ch : absolutePath) {
    const auto b = static_cast<unsigned char>(ch);
    const bool plain = (b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z') || (b >= '0' && b <= '9') ||
                       b == '/' || b == '-' || b == '_' || b == '.' || b == '~';
    if (plain) {
      url.push_back(ch);
    } else {
      url.push_back('%');
      url.push_back(kHex[b >> 4]);
      url.push_back(kHex[b & 15]);
    }
  }
  return url;
}

}  // namespace pirvo3
