// The forms as widgets: keys from the window system, layout and fonts.
#include <QApplication>
#include <QElapsedTimer>
#include <QWindow>
#include <QFontInfo>
#include <QKeyEvent>
#include <QFontMetricsF>
#include <QInputMethodEvent>
#include <QInputMethodQueryEvent>
#include <QLabel>
#include <QTest>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "logic/phrase_bank.h"
#include "logic/text.h"
#include "logic/virtual_clock.h"
#include "ui/qt_support.h"
#include "ui/vorm_app.h"

namespace vorm::ui {
namespace {

struct Recorded : MessageSink, UrlOpener {
  std::vector<std::string> titles;
  std::vector<std::string> texts;
  std::vector<std::string> urls;
  void show(std::string_view title, std::string_view text, MessageIcon) override {
    titles.emplace_back(title);
    texts.emplace_back(text);
  }
  void openUrl(std::string_view url) override { urls.emplace_back(url); }
};

struct VormForms : ::testing::Test {
  VirtualClock clock;
  Recorded recorded;
  VormApp app{clock, recorded, recorded, {}};

  void SetUp() override { app.start(); }
  Form1Window* form1() { return app.form1(); }
  QLabel* label(FormWindow* form, const std::string& name) {
    return qobject_cast<QLabel*>(form->controlWidget(name));
  }
};

TEST_F(VormForms, KeysFromTheWindowSystemReachTheDrill) {
  Form1Window* form = app.form1();
  QTest::keyClick(form, Qt::Key_Shift);  // no character: no key for the drill
  EXPECT_TRUE(app.drill().display().setToggleEnabled);
  // Cyrillic arrives as text from the input method, with no Latin key code.
  for (QChar c : QStringLiteral("Шк")) {
    QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
    QApplication::sendEvent(form, &press);
  }
  EXPECT_EQ(toUtf8(app.drill().commandBuffer()), "Шк");
  QTest::keyClick(form, Qt::Key_Tab);  // a typing attempt, not a focus move
  QTest::keyClick(form, Qt::Key_Backspace);
  EXPECT_EQ(app.drill().errorTally(), 2);
  EXPECT_EQ(toUtf8(app.drill().commandBuffer()), "Шк");
  QTest::keyClick(form, Qt::Key_Delete);
  EXPECT_EQ(app.drill().errorTally(), 2);
  QTest::keyClick(form, Qt::Key_Enter);  // the keypad Enter enters too
  EXPECT_EQ(recorded.titles, std::vector<std::string>{"Совет от Кварцелия"});
  EXPECT_EQ(app.drill().errorTally(), 3);
  QTest::keyClick(form, Qt::Key_Escape);
  EXPECT_TRUE(app.ended());
}

TEST_F(VormForms, TheBufferLineShowsControlCharactersAsABox) {
  QTest::keyClick(app.form1(), Qt::Key_Tab);
  EXPECT_EQ(label(app.form1(), "Label6")->text(), QStringLiteral("\u25A1"));
}

TEST_F(VormForms, EveryPhraseFitsAndBothLayersLineUp) {
  QLabel* lower = label(app.form1(), "Label2");
  QLabel* upper = label(app.form1(), "Label3");
  ASSERT_EQ(lower->geometry(), upper->geometry());
  ASSERT_EQ(lower->font(), upper->font());
  ASSERT_EQ(lower->alignment(), upper->alignment());
  EXPECT_TRUE(QFontInfo(lower->font()).fixedPitch()) << QFontInfo(lower->font()).family().toStdString();
  // Blanks stand in for typed characters, so every character must have the
  // advance of a blank: a glyph from a fallback font would shift the layers.
  const QFontMetricsF metrics(lower->font());
  const qreal blank = metrics.horizontalAdvance(QLatin1Char(' '));
  for (int i = 0; i < kPhraseCount; ++i) {
    const QString phrase = QString::fromUtf8(phraseBank()[i].data(),
                                             static_cast<qsizetype>(phraseBank()[i].size()));
    const qreal width = metrics.horizontalAdvance(phrase);
    EXPECT_NEAR(width, blank * static_cast<qreal>(phrase.size()), 0.01) << "entry " << i;
    EXPECT_LE(width, lower->width()) << "entry " << i;
  }
}

TEST_F(VormForms, ControlsLieInsideTheirForms) {
  Form1Window* form1 = app.form1();
  app.showAbout();
  ASSERT_NE(app.about(), nullptr);
  EXPECT_EQ(form1->size(), QSize(512, 199));  // 183 and the status line
  EXPECT_EQ(app.about()->size(), QSize(512, 183));
  for (FormWindow* form : app.openForms()) {
    for (const std::string& name : form->controlNames()) {
      QWidget* w = form->controlWidget(name);
      if (w == nullptr) continue;  // timers
      EXPECT_TRUE(form->rect().contains(w->geometry())) << form->formName() << "." << name;
      if (auto* l = qobject_cast<QLabel*>(w); l != nullptr && !l->wordWrap()) {
        EXPECT_LE(l->fontMetrics().horizontalAdvance(l->text()), l->contentsRect().width())
            << form->formName() << "." << name << " cuts its caption";
      }
    }
  }
}

TEST_F(VormForms, AboutBoxLinksHaveHandPointersAndTooltips) {
  app.showAbout();
  AboutWindow* about = app.about();
  ASSERT_NE(about, nullptr);
  for (const char* name : {"Label1", "Label3"}) {
    EXPECT_EQ(about->controlWidget(name)->cursor().shape(), Qt::PointingHandCursor) << name;
    EXPECT_FALSE(about->controlWidget(name)->toolTip().isEmpty()) << name;
  }
  EXPECT_EQ(label(about, "Label3")->text(), QStringLiteral("MIT"));
  QTest::mouseClick(about->controlWidget("Label1"), Qt::LeftButton);
  EXPECT_EQ(recorded.urls, std::vector<std::string>{"man:vorm(1)"});
}

TEST_F(VormForms, AboutBoxShowsNoInventedAddress) {
  app.showAbout();
  AboutWindow* about = app.about();
  ASSERT_NE(about, nullptr);
  for (const std::string& name : about->controlNames()) {
    const QLabel* l = label(about, name);
    if (!l) continue;
    EXPECT_FALSE(l->text().contains(QStringLiteral("example"))) << name;
    EXPECT_FALSE(l->text().contains(QLatin1Char('@'))) << name;
  }
  // Each link follows its lead-in on the same line, whole, inside the box.
  for (auto [lead, link] : {std::pair{"Label5", "Label3"}, {"Label4", "Label1"}}) {
    const QRect leadRect = about->controlWidget(lead)->geometry();
    const QRect linkRect = about->controlWidget(link)->geometry();
    EXPECT_GT(linkRect.left(), leadRect.right()) << link;
    EXPECT_LE(linkRect.right(), about->width()) << link;
  }
}

// Everything the mouse reaches, reached with the keyboard only: F2 the set
// toggle and F1 "Помощь" on Form1, which takes every other key as typing;
// in the about box Tab to the links, the space bar or Enter opens the
// focused one, and Esc or Enter closes the box.
TEST_F(VormForms, TheKeyboardAloneReachesEveryLinkAndLabel) {
  QTest::keyClick(form1(), Qt::Key_F2);
  EXPECT_EQ(label(form1(), "Label9")->text(), QStringLiteral("Расширенный"));
  QTest::keyClick(form1(), Qt::Key_F2);
  EXPECT_EQ(label(form1(), "Label9")->text(), QStringLiteral("Стандарт"));

  QTest::keyClick(form1(), Qt::Key_F1);
  AboutWindow* about = app.about();
  ASSERT_NE(about, nullptr);
  QApplication::setActiveWindow(about);
  // The box itself has the focus when it opens, so that Enter closes it.
  EXPECT_EQ(QApplication::focusWidget(), about);
  QTest::keyClick(about, Qt::Key_Tab);
  EXPECT_EQ(about->focusWidget(), about->controlWidget("Label3"));
  QTest::keyClick(about->focusWidget(), Qt::Key_Space);
  QTest::keyClick(about->focusWidget(), Qt::Key_Tab);
  EXPECT_EQ(about->focusWidget(), about->controlWidget("Label1"));
  QTest::keyClick(about->focusWidget(), Qt::Key_Return);
  EXPECT_EQ(recorded.urls,
            (std::vector<std::string>{"https://opensource.org/license/mit", "man:vorm(1)"}));
  EXPECT_NE(app.about(), nullptr);
  QTest::keyClick(about, Qt::Key_Escape);
  EXPECT_EQ(app.about(), nullptr);

  QTest::keyClick(form1(), Qt::Key_F1);
  ASSERT_NE(app.about(), nullptr);
  QTest::keyClick(app.about(), Qt::Key_Enter, Qt::KeypadModifier);
  EXPECT_EQ(app.about(), nullptr);

  // Neither F-key was a typing attempt: the drill has not begun, and Esc
  // of the about box did not end it.
  EXPECT_FALSE(app.ended());
  EXPECT_TRUE(recorded.titles.empty());
  EXPECT_TRUE(label(form1(), "Label6")->text().isEmpty());
  // After the first key the set is fixed, F2 included.
  QTest::keyClick(form1(), Qt::Key_F2);
  QKeyEvent typed(QEvent::KeyPress, 0, Qt::NoModifier, QStringLiteral("Ш"));
  QApplication::sendEvent(form1(), &typed);
  QTest::keyClick(form1(), Qt::Key_F2);
  EXPECT_EQ(label(form1(), "Label9")->text(), QStringLiteral("Расширенный"));
}

TEST_F(VormForms, ClosingForm1TakesTheAboutBoxAlong) {
  app.showAbout();
  app.form1()->close();
  EXPECT_EQ(app.about(), nullptr);
  EXPECT_TRUE(app.ended());
  EXPECT_TRUE(app.openForms().empty());
}

TEST_F(VormForms, TextCommittedByAnInputMethodArrivesAsTypedKeys) {
  Form1Window* form = app.form1();
  // The window asks for input-method text, or dead keys and compose
  // sequences never reach it.
  QInputMethodQueryEvent query(Qt::ImEnabled);
  QApplication::sendEvent(form, &query);
  EXPECT_TRUE(query.value(Qt::ImEnabled).toBool());
  EXPECT_TRUE(form->testAttribute(Qt::WA_InputMethodEnabled));

  auto commit = [&](const QString& text) {
    QInputMethodEvent event;
    event.setCommitString(text);
    QApplication::sendEvent(form, &event);
  };
  // A preedit without a commit types nothing; a commit of several
  // characters types each, with the usual refusal of a wrong one.
  QInputMethodEvent preedit(QStringLiteral("Ш"), {});
  QApplication::sendEvent(form, &preedit);
  EXPECT_EQ(toUtf8(app.drill().commandBuffer()), "");
  commit(QStringLiteral("Шкx"));
  EXPECT_EQ(toUtf8(app.drill().commandBuffer()), "Шк");
  EXPECT_EQ(app.drill().errorTally(), 1);
  commit(QStringLiteral("ола"));
  QTest::keyClick(form, Qt::Key_Return);
  EXPECT_EQ(app.drill().phraseIndex(), kStandardSet.start + 1);
}

TEST_F(VormForms, ADesktopWithoutTheAlphabetIsToldWhenAKeyIsRefused) {
  // The first phrase "Школа" starts with a Cyrillic letter. The keyboard
  // is read when the user is stuck, not at start.
  std::set<Alphabet> keyboard{Alphabet::Latin};
  int asked = 0;
  app.setKeyboardProbe([&] {
    ++asked;
    return std::optional<std::set<Alphabet>>(keyboard);
  });
  QApplication::processEvents();
  EXPECT_EQ(asked, 0);
  EXPECT_TRUE(recorded.texts.empty());
  QTest::keyClick(form1(), Qt::Key_S);
  QApplication::processEvents();
  EXPECT_EQ(asked, 1);
  ASSERT_EQ(recorded.texts.size(), 1u);
  EXPECT_EQ(recorded.titles[0], "Совет от Кварцелия");
  EXPECT_NE(recorded.texts[0].find("«Ш» русская"), std::string::npos) << recorded.texts[0];
  // Refused keys go on as before, with no second word.
  QTest::keyClick(form1(), Qt::Key_S);
  QApplication::processEvents();
  EXPECT_EQ(app.drill().errorTally(), 2);
  EXPECT_EQ(recorded.texts.size(), 1u);
}

TEST_F(VormForms, AKeyboardThatGainsItsGroupsAfterStartIsNoCauseForAdvice) {
  // Xwayland's map has one group when the program starts and both once the
  // compositor's map has arrived: the second is the desktop's.
  std::set<Alphabet> keyboard{Alphabet::Latin};
  app.setKeyboardProbe([&] { return std::optional<std::set<Alphabet>>(keyboard); });
  QApplication::processEvents();
  keyboard.insert(Alphabet::Cyrillic);
  QTest::keyClick(form1(), Qt::Key_S);  // the wrong layout: refused, not stuck
  QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
  QApplication::sendEvent(form1(), &enter);  // an early Enter
  QApplication::processEvents();
  EXPECT_EQ(recorded.titles, std::vector<std::string>{"Совет от Кварцелия"});
  EXPECT_EQ(recorded.texts[0].rfind("Тру - тру", 0), 0u);  // the drill's own advice only
  // Right keys never ask the keyboard.
  int asked = 0;
  app.setKeyboardProbe([&] {
    ++asked;
    return std::optional<std::set<Alphabet>>(keyboard);
  });
  for (QChar c : QStringLiteral("Школа")) {
    QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
    QApplication::sendEvent(form1(), &press);
  }
  QApplication::processEvents();
  EXPECT_EQ(app.drill().typedCount(), 5);
  EXPECT_EQ(asked, 0);
}

// Work held back until a window's first frame: not before the frame, not
// inside its paint, once only, and never for a window already gone.
struct FirstFrameCanvas : QWidget {
  const int* runs = nullptr;
  int paints = 0;
  int runsAtFirstPaint = -1;
  void paintEvent(QPaintEvent*) override {
    if (paints++ == 0) runsAtFirstPaint = *runs;
  }
};

template <typename Done>
bool processUntil(Done done) {
  QElapsedTimer clock;
  clock.start();
  while (!done() && clock.elapsed() < 5000) QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
  return done();
}

TEST(VormFirstFrame, WorkRunsOnceAfterTheFirstPaint) {
  int runs = 0;
  FirstFrameCanvas window;
  window.runs = &runs;
  window.resize(40, 30);
  afterFirstFrame(window, [&] { ++runs; });
  QCoreApplication::processEvents();
  EXPECT_EQ(runs, 0) << "before the window is shown";
  window.show();
  ASSERT_TRUE(processUntil([&] { return runs > 0; }));
  EXPECT_EQ(window.runsAtFirstPaint, 0) << "the work ran before the first paint";
  window.repaint();
  QCoreApplication::processEvents();
  EXPECT_EQ(runs, 1) << "later frames run nothing";
}

TEST(VormFirstFrame, NothingRunsForAWindowDeletedFirst) {
  int runs = 0;
  auto* never = new QWidget;
  afterFirstFrame(*never, [&] { ++runs; });
  delete never;
  auto* painted = new QWidget;
  painted->resize(40, 30);
  painted->show();
  ASSERT_TRUE(processUntil([&] { return painted->windowHandle() && painted->windowHandle()->isExposed(); }));
  afterFirstFrame(*painted, [&] { ++runs; });
  painted->repaint();
  delete painted;  // painted, its work still queued
  QCoreApplication::processEvents();
  EXPECT_EQ(runs, 0);
}

}  // namespace
}  // namespace vorm::ui
