#include "frmstat.h"

#include <algorithm>

#include "app.h"
#include "colors.h"
#include "frmtre.h"
#include "lessons.h"
#include "practice.h"
#include "speed.h"

namespace pirvo3 {

using namespace colors;

namespace {

// The keyboard stands 480 twips lower than on the typing screen.
constexpr int kKeyboardShift = 4140 - kKeyboardPanelTop;
constexpr int kSideLeft = 7905;
constexpr int kSideWidth = 2325;

constexpr Font kSmall{FontFace::MsSansSerif, 11, false, false, false};
constexpr Font kSmallBold{FontFace::MsSansSerif, 11, true, false, false};

constexpr const char* kLegend[] = {"без ошибок", "ошибки изредка", "много ошибок",
                                   "не встречалась"};

Rgb mix(Rgb a, Rgb b, double t) {
  auto channel = [&](int shift) {
    const double x = ((a >> shift) & 0xFF) * (1 - t) + ((b >> shift) & 0xFF) * t;
    return static_cast<Rgb>(x + 0.5) << shift;
  };
  return channel(16) | channel(8) | channel(0);
}

// "1 раз", "2 раза", "5 раз".
std::string counted(int n, const char* one, const char* few, const char* many) {
  const int tens = n % 100;
  const int units = n % 10;
  const char* word = many;
  if (tens < 11 || tens > 14) {
    if (units == 1) word = one;
    if (units >= 2 && units <= 4) word = few;
  }
  return std::to_string(n) + " " + word;
}

std::string shownChar(const std::string& c) { return c == " " ? "пробел" : "«" + c + "»"; }

// What the practice of the layout's weakest keys has done: the keys
// weakest before the first practice, their share of wrong keystrokes in
// the latest runs before it and in the latest runs since.
std::string practiceLine(const PracticeFigures& f, KeyLayout layout) {
  const char* letters = layout == KeyLayout::Russian ? "русских" : "английских";
  if (f.firstPractice == 0) {
    return std::string("Трудные клавиши ") + letters +
           " букв ещё не тренировали (меню, «Трудные клавиши»).";
  }
  std::vector<WeakKey> keys = rankWeakKeys(f.before, layout);
  if (keys.size() > kPracticeWeakKeys) keys.resize(kPracticeWeakKeys);
  if (keys.empty()) return {};
  auto share = [](const std::map<std::string, KeyTally>& tallies, const std::string& key) {
    const auto it = tallies.find(key);
    if (it == tallies.end() || it->second.presses == 0) return std::string("—");
    const KeyTally& t = it->second;
    return std::to_string((t.errors * 200 + t.presses) / (2 * t.presses)) + " %";
  };
  std::string line = "Трудные клавиши, доля ошибок до тренировок → после них:";
  for (std::size_t i = 0; i < keys.size(); ++i) {
    line += (i ? ", " : " ") + shownChar(keys[i].key) + " " + share(f.before, keys[i].key) +
            " → " + share(f.since, keys[i].key);
  }
  return line + " (попыток после: " + std::to_string(f.runsSince) + ")";
}

}  // namespace

Rgb keyTint(int presses, int errors) {
  if (presses <= 0) return kWhite;
  if (errors <= 0) return kTintClean;
  // A fifth of the keystrokes wrong, or more, is as red as it gets.
  const double share = static_cast<double>(errors) / presses;
  return mix(kTintFew, kTintMany, std::min(1.0, share / 0.2));
}

std::vector<Control> Frmstat::design() {
  std::vector<Control> c;

  Control strip = shape("Shape2", 0, 0, 10350, 510);
  strip.shape = ShapeKind::Square;
  strip.fill = FillStyle::Solid;
  strip.fillColor = kPanelBlue;
  strip.fore = kPanelBlue;
  c.push_back(strip);
  Control heading = label("Label1", 0, 75, 10350, 390, "",
                          {FontFace::Arial, 20, true, false, false}, kWhite, kPanelBlue);
  heading.align = Alignment::Center;
  c.push_back(heading);

  c.push_back(label("Label2", 120, 585, 0, 0, "Русские уроки:", kSmallBold, kDarkBlue, kWhite));
  c.push_back(label("Label3", 3900, 585, 0, 0, "Английские уроки:", kSmallBold, kDarkBlue, kWhite));
  for (const Lesson& lesson : lessons()) {
    const int left = lesson.latin ? 5700 + 450 * (lesson.index - 4) : 1650 + 450 * lesson.index;
    const int number = lesson.latin ? lesson.index - 3 : lesson.index + 1;
    Control chooser = label("Label4", left, 540, 390, 300, std::to_string(number),
                            {FontFace::Arial, 15, true, false, false}, kBlue, kWhite);
    chooser.index = lesson.index;
    chooser.border = true;
    chooser.align = Alignment::Center;
    chooser.wordWrap = false;
    chooser.handCursor = true;
    chooser.toolTip = std::string(lesson.caption) + (lesson.latin ? ", английские буквы"
                                                                   : ", русские буквы");
    c.push_back(chooser);
  }

  Control chart = placed("Chart1", ControlKind::Chart, 120, 900, 10110, 3150);
  chart.visible = false;
  chart.axisTitles = {"Попытки по порядку", "Скорость, симв/сек", "Ошибки"};
  c.push_back(chart);

  Control empty = label("Label5", 600, 1650, 9150, 1650, "",
                        {FontFace::Arial, 17, true, false, false}, kDarkGrey, kWhite);
  empty.align = Alignment::Center;
  c.push_back(empty);

  Control panel = shape("Shape1", kKeyboardPanelLeft, kKeyboardPanelTop + kKeyboardShift,
                        kKeyboardPanelWidth, kKeyboardPanelHeight);
  panel.fill = FillStyle::Solid;
  panel.fillColor = kKeyboardGrey;
  panel.fore = kGrey;
  c.push_back(panel);
  c.push_back(label("Label6", 1440, 3690 + kKeyboardShift, 0, 0, "Ошибки по клавишам",
                    {FontFace::Arial, 16, true, false, false}, kWhite, kKeyboardGrey));
  for (int i = 0; i < kKeyCount; ++i) c.push_back(screenKeyLabel("Label7", i, kKeyboardShift));

  c.push_back(label("Label8", kSideLeft, 4140, kSideWidth, 930, "", kSmall, kDarkGrey, kWhite));
  c.push_back(label("Label9", kSideLeft, 5100, 0, 0, "Цвет клавиши:", kSmallBold, kDarkBlue,
                    kWhite));
  const Rgb swatches[] = {kTintClean, kTintFew, kTintMany, kWhite};
  for (int i = 0; i < 4; ++i) {
    Control swatch = label("Label10", kSideLeft, 5370 + 270 * i, 210, 210, "", kSmall, kBlack,
                           kWhite);
    swatch.index = i;
    swatch.opaque = true;
    swatch.back = swatches[i];
    swatch.border = true;
    c.push_back(swatch);
    Control text = label("Label11", kSideLeft + 300, 5355 + 270 * i, kSideWidth - 300, 255,
                         kLegend[i], kSmall, kDarkGrey, kWhite);
    text.index = i;
    c.push_back(text);
  }
  c.push_back(label("Label12", kSideLeft, 6480, 0, 0, "Чаще всего нажимали:", kSmallBold,
                    kDarkBlue, kWhite));
  c.push_back(label("Label13", kSideLeft, 6735, kSideWidth, 690, "", kSmall, kDarkGrey, kWhite));

  Control table = placed("Table1", ControlKind::Table, 120, 7500, 10110, 2130);
  table.visible = false;
  table.font = kSmall;
  c.push_back(table);

  // Under the table: whether the practised keys' error shares fell.
  Control practice = label("Label14", 120, 9720, 10110, 255, "", kSmall, kDarkBlue, kWhite);
  practice.visible = false;
  practice.wordWrap = false;
  c.push_back(practice);
  return c;
}

Frmstat::Frmstat(App& app) : Form(app, "frmstat") {
  caption = "Статистика";
  back = kWhite;
  width = 10350;
  height = 10050;
  maxWidth = width;
  maxHeight = height;
  setControls(design());
}

void Frmstat::load() {
  // The history stays open while the window is: every choice of a lesson
  // reads it again.
  if (HistoryStore* store = app_.history()) store->hold();
  showChosenLesson();
}

void Frmstat::unload() {
  if (HistoryStore* store = app_.history()) store->release();
}

void Frmstat::showChosenLesson() {
  int chosen = -1;
  if (const Frmtre* menu = app_.frmtre()) {
    const Control* lit = menu->find("Label1", menu->highlightedLesson());
    if (lit && lit->opaque) chosen = menu->highlightedLesson();
  }
  showLesson(chosen);  // none lit: the lesson of the latest run
}

void Frmstat::click(Control& c) {
  if (c.name == "Label4") showLesson(c.index);
}

void Frmstat::formKey(FormKey key) {
  switch (key) {
    case FormKey::Down:
      showLesson((lesson_ + 1) % kLessonCount);
      break;
    case FormKey::Up:
      showLesson((lesson_ + kLessonCount - 1) % kLessonCount);
      break;
    case FormKey::Escape:
      app_.close(*this);
      break;
    case FormKey::Enter:
    case FormKey::F1:
    case FormKey::F2:
      break;
  }
}

void Frmstat::reload() { showLesson(lesson_); }

void Frmstat::showEmpty(const std::string& text) {
  Control& message = control("Label5");
  message.caption = text;
  message.visible = true;
  Control& chart = control("Chart1");
  chart.visible = false;
  chart.categories.clear();
  chart.series.clear();
  Control& table = control("Table1");
  table.visible = false;
  table.cells.clear();
  control("Label8").caption = "Попыток: 0";
  control("Label12").visible = false;
  control("Label13").visible = false;
  control("Label13").caption.clear();
  control("Label14").visible = false;
  control("Label14").caption.clear();
}

void Frmstat::showLesson(int index) {
  // The figures first: asked for no lesson, the history tells which one
  // its latest run was of.
  HistoryStore* store = app_.history();
  LessonStatistics stats;
  StoreResult result;
  if (store) {
    result = store->lessonStatistics(std::min(index, kLessonCount - 1), kChartRuns,
                                     kListedMistakes, stats);
  }
  lesson_ = std::clamp(index >= 0 ? index : stats.lesson, 0, kLessonCount - 1);
  const Lesson& lesson = lessons()[static_cast<std::size_t>(lesson_)];
  control("Label1").caption =
      std::string(lesson.caption) + (lesson.latin ? " (английские буквы)" : " (русские буквы)");
  for (int i = 0; i < kLessonCount; ++i) {
    Control& chooser = control("Label4", i);
    chooser.opaque = i == lesson_;
    chooser.back = i == lesson_ ? kPanelBlue : kWhite;
    chooser.fore = i == lesson_ ? kWhite : kBlue;
  }
  const KeyLayout layout = lesson.latin ? KeyLayout::EnglishUs : KeyLayout::Russian;
  for (int i = 0; i < kKeyCount; ++i) {
    Control& key = control("Label7", i);
    const char* keyCaption = screenKeyCaption(layout, i);
    key.visible = keyCaption != nullptr;
    key.caption = keyCaption ? keyCaption : "";
    key.back = kWhite;
    key.toolTip.clear();
  }

  if (!store) {
    showEmpty("История занятий не ведётся.");
    return;
  }
  if (!result.ok) {
    showEmpty(readFailureText(result));
    return;
  }
  const std::vector<RunRecord>& runs = stats.latest;
  if (runs.empty()) {
    std::string text = result.setAside.empty() ? "" : setAsideText(result) + "\n";
    text += !stats.any
                ? "Истории пока нет: ещё ни один урок не набран. Пройдите урок, и здесь "
                  "появятся ваша скорость, ошибки и трудные клавиши."
                : "Этот урок ещё не набирали. Пройдите его или выберите другой урок вверху.";
    showEmpty(text);
    return;
  }

  control("Label5").visible = false;
  control("Label12").visible = true;
  control("Label13").visible = true;
  const std::string& separator = app_.config().decimalSeparator;
  const int recorded = std::max(stats.recorded, static_cast<int>(runs.size()));
  const int firstNumber = recorded - static_cast<int>(runs.size()) + 1;

  Control& chart = control("Chart1");
  chart.visible = true;
  chart.categories.clear();
  chart.series = {{"Скорость реальная", kChartReal, false, {}},
                  {"Скорость номинальная", kChartNominal, false, {}},
                  {"Ошибки", kChartErrors, true, {}}};
  const RunRecord* best = &runs.front();
  for (std::size_t i = 0; i < runs.size(); ++i) {
    const RunRecord& run = runs[i];
    chart.categories.push_back(std::to_string(firstNumber + static_cast<int>(i)));
    chart.series[0].milli.push_back(run.realMilli);
    chart.series[1].milli.push_back(run.nominalMilli);
    chart.series[2].milli.push_back(std::int64_t{run.errors} * 1000);
    if (run.realMilli > best->realMilli) best = &run;
  }

  for (const auto& [expected, tally] : stats.keys) {
    const int keyIndex = screenKeyOf(layout, expected);
    if (keyIndex < 0) continue;
    Control& key = control("Label7", keyIndex);
    if (!key.visible) continue;
    key.back = keyTint(tally.presses, tally.errors);
    key.toolTip = shownChar(expected) + ": " +
                  counted(tally.errors, "ошибка", "ошибки", "ошибок") + " на " +
                  counted(tally.presses, "нажатие", "нажатия", "нажатий");
  }

  auto speed = [&](const std::string& shown, std::int64_t milli) {
    return shown.empty() ? formatSpeed(milli, separator) : shown;
  };
  control("Label8").caption =
      "Попыток: " + std::to_string(recorded) + "\nПоследняя: " + shownDateTime(runs.back().finished) +
      "\nЛучшая реальная скорость: " + speed(best->realShown, best->realMilli);

  std::string list;
  for (const Mistake& m : stats.mistakes) {
    if (!list.empty()) list += "\n";
    list += shownChar(m.typed) + " вместо " + shownChar(m.expected) + ": " +
            counted(m.count, "раз", "раза", "раз");
  }
  control("Label13").caption = list.empty() ? "Ошибок не было. Так держать!" : list;

  Control& table = control("Table1");
  table.visible = true;
  table.cells = {{"№", "Дата и время", "Что", "Заданий", "Секунд", "Ошибок",
                  "Скорость\nноминальная", "Скорость\nреальная"}};
  for (std::size_t shown = 0; shown < runs.size() && shown < kTableRuns; ++shown) {
    const std::size_t i = runs.size() - 1 - shown;
    const RunRecord& run = runs[i];
    std::string what = run.test ? "проверка" : "урок";
    if (!run.complete) what += run.test ? " (прервана)" : " (прерван)";
    table.cells.push_back({std::to_string(firstNumber + static_cast<int>(i)),
                           shownDateTime(run.finished), what, std::to_string(run.tasks),
                           std::to_string(run.seconds), std::to_string(run.errors),
                           speed(run.nominalShown, run.nominalMilli),
                           speed(run.realShown, run.realMilli)});
  }

  // A line that cannot be read is left out: the figures above stand.
  Control& practice = control("Label14");
  PracticeFigures figures;
  practice.caption.clear();
  if (store->practiceFigures(practiceFile(layout), kPracticeRuns, figures).ok) {
    practice.caption = practiceLine(figures, layout);
  }
  practice.visible = !practice.caption.empty();
}

}  // namespace pirvo3
