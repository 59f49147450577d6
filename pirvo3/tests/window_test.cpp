// The Qt windows on the offscreen platform: placement from the design, and
// input reaching the forms through the widgets.
#include <cmath>
#include <fstream>
#include <iostream>
#include <sstream>

#include <QApplication>
#include <QElapsedTimer>
#include <QWindow>
#include <QBarSeries>
#include <QChart>
#include <QChartView>
#include <QValueAxis>
#include <QClipboard>
#include <QFile>
#include <QHeaderView>
#include <QImage>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QTableWidget>

#include <gtest/gtest.h>

#include "chart_view.h"
#include "colors.h"
#include "first_frame.h"
#include "form_view.h"
#include "frmlearn.h"
#include "gif_reader.h"
#include "gif_writer.h"
#include "harness.h"
#include "keyboard_layer.h"
#include "window_host.h"

namespace pirvo3 {
namespace {

// The desktop of the typing field: the menu's layout switch reaches the
// key layer as it does in the program; links are printed.
struct LayerDesktop : Desktop {
  LayerDesktop(KeyboardLayer& k, ScriptOutput& p) : keys(k), printer(p) {}
  bool openUrl(const std::string& url) override { return printer.openUrl(url); }
  void activateKeyboardLayout(std::uint32_t layout) override { keys.activate(layout); }
  KeyboardLayer& keys;
  ScriptOutput& printer;
};

class Pirvo3Window : public ::testing::Test {
 protected:
  Pirvo3Window() {
    testing::writeLesson(dir / "1.txt", testing::testLesson());
    testing::writeLesson(dir / "2.txt", testing::testLesson());
    windows.attach(app);
    app.start();
  }

  FormView& view(Form* form) {
    FormView* v = form ? windows.view(*form) : nullptr;
    if (!v) throw std::runtime_error("no window");
    return *v;
  }
  template <typename W>
  W* widget(Form* form, const std::string& name, int index = -1) {
    return dynamic_cast<W*>(view(form).widgetFor(form->control(name, index)));
  }
  void key(QWidget* target, int qtKey, const QString& text, quint32 scanCode = 0,
           Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QKeyEvent press(QEvent::KeyPress, qtKey, modifiers, scanCode, 0, 0, text);
    QApplication::sendEvent(target, &press);
  }
  void typeInto(QWidget* target, const QString& text) {
    for (QChar c : text) key(target, 0, QString(c));
  }

  std::filesystem::path dir = testing::freshDir("window");
  VirtualClock clock;
  std::ostringstream out;
  ScriptOutput printer{out};
  KeyboardLayer keys;
  LayerDesktop desktop{keys, printer};
  WindowHost windows{&keys, {}, false};
  App app{clock, printer, desktop, windows, AppConfig{".", dir}};
};

TEST_F(Pirvo3Window, FormsAndControlsArePlacedFromTwips) {
  EXPECT_EQ(view(app.frmtre()).size(), QSize(377, 294));
  EXPECT_EQ(view(app.frmtre()).maximumSize(), QSize(377, 294));
  EXPECT_EQ(view(app.frmtre()).windowTitle(), QString("Таприкон"));
  app.click(*app.frmtre(), app.frmtre()->control("Label1", 1));
  EXPECT_EQ(view(app.frm1()).size(), QSize(537, 507));
  EXPECT_EQ(widget<QLabel>(app.frm1(), "Label20", kSpaceBar)->geometry(), QRect(133, 414, 261, 31));
  EXPECT_EQ(widget<QLabel>(app.frm1(), "Label20", 48)->geometry(), QRect(28, 276, 19, 31));
  EXPECT_EQ(widget<QPushButton>(app.frm1(), "Command2")->geometry(), QRect(280, 465, 100, 23));
  EXPECT_EQ(widget<QLabel>(app.frm1(), "Label2")->font().family(), QString("Liberation Sans"));
  EXPECT_EQ(widget<QLabel>(app.frm1(), "Label20", 0)->font().family(), QString("Liberation Serif"));
  EXPECT_EQ(widget<QLabel>(app.frm1(), "Label20", 0)->font().pixelSize(), 19);
  EXPECT_FALSE(widget<QLabel>(app.frm1(), "Label21")->isVisibleTo(&view(app.frm1())));
  app.click(*app.frm1(), app.frm1()->control("Command2"));
  EXPECT_EQ(view(app.frmpause()).minimumSize(), QSize(434, 459));
  EXPECT_EQ(view(app.frmpause()).maximumSize(), QSize(434, 459));
}

// A scripted run has no event loop: the windows of closed forms must go
// when the event that closed them is over, a dialog's with its owner's.
TEST_F(Pirvo3Window, AScriptedRunDeletesTheWindowsOfClosedForms) {
  for (int lesson = 0; lesson < 3; ++lesson) {
    app.click(*app.frmtre(), app.frmtre()->control("Label1", 1));
    QPointer<FormView> screen = &view(app.frm1());
    app.click(*app.frm1(), app.frm1()->control("Command2"));
    QPointer<FormView> pause = &view(app.frmpause());
    ASSERT_EQ(pause->parentWidget(), screen.data());
    app.closeBox(*app.frm1());
    EXPECT_TRUE(screen.isNull()) << lesson;
    EXPECT_TRUE(pause.isNull()) << lesson;
  }
  EXPECT_EQ(QApplication::topLevelWidgets().size(), 1);  // the menu's
}

TEST_F(Pirvo3Window, KeysGoThroughTheFilterAndPastesArriveWhole) {
  app.click(*app.frmtre(), app.frmtre()->control("Label1", 1));
  auto* field = widget<QLineEdit>(app.frm1(), "Text1");
  ASSERT_NE(field, nullptr);
  typeInto(field, "ЛЛ");
  key(field, Qt::Key_Backspace, "\b");
  key(field, Qt::Key_Return, "\r");
  EXPECT_EQ(app.frm1()->typedPart(), "лл");
  EXPECT_EQ(field->text(), "");
  EXPECT_EQ(app.frm1()->keystrokeCount(), 2);

  QApplication::clipboard()->setText("ол");
  key(field, Qt::Key_V, "\x16", 0, Qt::ControlModifier);
  EXPECT_EQ(app.frm1()->keystrokeCount(), 3);
  EXPECT_EQ(app.frm1()->errorCount(), 1);
  EXPECT_EQ(field->text(), "");
  EXPECT_TRUE(widget<QLabel>(app.frm1(), "Label21")->isVisibleTo(&view(app.frm1())));
}

TEST_F(Pirvo3Window, TheTypingFieldTypesByKeyPositionWhateverTheDesktopLayout) {
  testing::writeLesson(dir / "1e.txt", testing::testLesson());
  // Lesson 0 starts with "ллол", lesson 4 with "jkkj". The desktop's own
  // text for the key does not matter where the key has a position; it is
  // taken as typed only for a key without one.
  const struct {
    const char* what;
    int lesson;
    QString desktopText;
    quint32 scanCode;
    Qt::KeyboardModifiers modifiers;
    bool accepted;
  } rows[] = {
      {"Russian lesson, English desktop", 0, "k", 45, Qt::NoModifier, true},
      {"Russian lesson, Russian desktop", 0, "л", 45, Qt::NoModifier, true},
      {"Russian lesson, Dvorak desktop", 0, "t", 45, Qt::NoModifier, true},
      {"Russian lesson, shifted key", 0, "K", 45, Qt::ShiftModifier, true},
      {"Russian lesson, wrong key", 0, "j", 44, Qt::NoModifier, false},
      {"Latin lesson, Russian desktop", 4, "о", 44, Qt::NoModifier, true},
      {"Latin lesson, English desktop", 4, "j", 44, Qt::NoModifier, true},
      {"Latin lesson, the key of Й", 4, "й", 24, Qt::NoModifier, false},
      {"no scan code: the text as typed", 0, "л", 0, Qt::NoModifier, true},
      {"a key without a position: the text as typed", 4, "j", 200, Qt::NoModifier, true},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.what);
    app.click(*app.frmtre(), app.frmtre()->control("Label1", row.lesson));
    auto* field = widget<QLineEdit>(app.frm1(), "Text1");
    key(field, 0, row.desktopText, row.scanCode, row.modifiers);
    EXPECT_EQ(app.frm1()->keystrokeCount(), 1);
    EXPECT_EQ(app.frm1()->errorCount(), row.accepted ? 0 : 1);
    app.closeBox(*app.frm1());
  }
}

TEST_F(Pirvo3Window, InputMethodTextArrivesAsTyped) {
  app.click(*app.frmtre(), app.frmtre()->control("Label1", 0));
  auto* field = widget<QLineEdit>(app.frm1(), "Text1");
  QInputMethodEvent commit;
  commit.setCommitString("лл");
  QApplication::sendEvent(field, &commit);
  EXPECT_EQ(app.frm1()->typedPart(), "лл");
  EXPECT_EQ(app.frm1()->errorCount(), 0);
}

TEST_F(Pirvo3Window, KeyPositionTables) {
  const struct {
    KeyLayout layout;
    std::uint32_t keycode;
    bool shift;
    char32_t expected;
  } cases[] = {
      {KeyLayout::Russian, 38, false, U'ф'}, {KeyLayout::Russian, 49, true, U'Ё'},
      {KeyLayout::Russian, 61, false, U'.'}, {KeyLayout::Russian, 61, true, U','},
      {KeyLayout::Russian, 35, false, U'ъ'}, {KeyLayout::Russian, 65, false, U' '},
      {KeyLayout::EnglishUs, 24, false, U'q'}, {KeyLayout::EnglishUs, 47, false, U';'},
      {KeyLayout::EnglishUs, 21, true, U'+'}, {KeyLayout::EnglishUs, 9, false, 0},  // Esc
  };
  for (const auto& c : cases) {
    EXPECT_EQ(charAtKeycode(c.layout, c.keycode, c.shift), c.expected) << c.keycode;
  }
}

TEST_F(Pirvo3Window, MouseOverACaptionLightsItAndAClickOpensTheLesson) {
  auto* caption = widget<QLabel>(app.frmtre(), "Label1", 4);
  QMouseEvent move(QEvent::MouseMove, QPointF(5, 5), QPointF(5, 5), Qt::NoButton, Qt::NoButton,
                   Qt::NoModifier);
  QApplication::sendEvent(caption, &move);
  EXPECT_TRUE(caption->autoFillBackground());
  EXPECT_EQ(caption->palette().color(QPalette::WindowText), QColor(0, 0, 255));
  EXPECT_EQ(caption->palette().color(QPalette::Window), QColor(255, 255, 255));

  QMouseEvent press(QEvent::MouseButtonPress, QPointF(5, 5), QPointF(5, 5), Qt::LeftButton,
                    Qt::LeftButton, Qt::NoModifier);
  QMouseEvent release(QEvent::MouseButtonRelease, QPointF(5, 5), QPointF(5, 5), Qt::LeftButton,
                      Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(caption, &press);
  QApplication::sendEvent(caption, &release);
  ASSERT_NE(app.frm1(), nullptr);
  EXPECT_EQ(widget<QLabel>(app.frm1(), "Label20", 13)->text(), QString("q"));
  EXPECT_EQ(view(app.frm1()).windowTitle(), QString("Первый урок"));
}

TEST_F(Pirvo3Window, TheCloseBoxAndTheSizeRuleGoThroughTheForm) {
  app.click(*app.frmtre(), app.frmtre()->control("Label1", 0));
  FormView& typing = view(app.frm1());
  typing.showMaximized();
  EXPECT_FALSE(typing.isMaximized());
  typing.close();
  EXPECT_EQ(app.frm1(), nullptr);
  EXPECT_EQ(windows.view(*app.frmtre())->isVisible(), true);
}

TEST_F(Pirvo3Window, AMissingBackgroundPictureIsReportedAndTheMenuStillShows) {
  // The test folder has no picture: a message says so, and the window
  // layer is not even asked to read it.
  std::ostringstream err;
  auto* old = std::cerr.rdbuf(err.rdbuf());
  WindowHost otherWindows(nullptr, {}, false);
  out.str("");
  App again(clock, printer, printer, otherWindows, AppConfig{".", dir});
  otherWindows.attach(again);
  again.start();
  std::cerr.rdbuf(old);
  EXPECT_NE(out.str().find("msgbox PIRVO3 | Не найден файл фоновой картинки «pidata/startfon.gif»"),
            std::string::npos)
      << out.str();
  EXPECT_EQ(err.str(), "");
  FormView* v = otherWindows.view(*again.frmtre());
  ASSERT_NE(v, nullptr);
  const QImage picture = v->grab().toImage();
  EXPECT_EQ(picture.size(), QSize(377, 294));
  EXPECT_EQ(picture.pixelColor(200, 5), QColor(0x12, 0x3C, 0x96));  // the form's own blue
}

TEST_F(Pirvo3Window, DialogsBelongToTheTypingScreenAndIgnoreEarlyKeys) {
  app.click(*app.frmtre(), app.frmtre()->control("Label1", 1));
  app.click(*app.frm1(), app.frm1()->control("Command2"));  // Пауза
  FormView& pause = view(app.frmpause());
  // Owned by the typing screen: a dialog window, transient for it.
  EXPECT_EQ(pause.parentWidget(), &view(app.frm1()));
  EXPECT_TRUE(pause.windowFlags().testFlag(Qt::Dialog));
  auto* resume = widget<QPushButton>(app.frmpause(), "Command1");
  ASSERT_NE(resume, nullptr);
  // The space bar on the focused "Продолжить урок": ignored at once, a held
  // key's repeats never count, a fresh press half a second later does.
  key(resume, Qt::Key_Space, " ");
  clock.advance(kDialogKeyDelayMs);
  QKeyEvent repeat(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, " ", true);
  QApplication::sendEvent(resume, &repeat);
  ASSERT_NE(app.frmpause(), nullptr);
  key(resume, Qt::Key_Space, " ");
  EXPECT_EQ(app.frmpause(), nullptr);
  EXPECT_TRUE(app.frm1()->clockRunning());
}

TEST_F(Pirvo3Window, TheMenuTakesItsKeys) {
  FormView& menu = view(app.frmtre());
  key(&menu, Qt::Key_Down, QString());
  key(&menu, Qt::Key_Down, QString());
  key(&menu, Qt::Key_Enter, QString(), 0, Qt::KeypadModifier);
  ASSERT_NE(app.frm1(), nullptr);
  EXPECT_EQ(app.frm1()->caption, "Второй урок");
}

TEST_F(Pirvo3Window, TheStatisticsWindowDrawsItsChartTableAndKeys) {
  MemoryHistoryStore history;
  WindowHost otherWindows(nullptr, {}, false);
  App withHistory(clock, printer, printer, otherWindows, AppConfig{",", dir, &history});
  otherWindows.attach(withHistory);
  withHistory.start();
  for (int run = 0; run < 3; ++run) {
    withHistory.click(*withHistory.frmtre(), withHistory.frmtre()->control("Label1", 0));
    withHistory.typeKey(U'л');
    withHistory.typeKey(U'ж');  // for л
    clock.advance(1000);
    withHistory.click(*withHistory.frm1(), withHistory.frm1()->control("Command1"));
  }
  withHistory.click(*withHistory.frmtre(), withHistory.frmtre()->control("Label11"));
  Frmstat* stat = withHistory.frmstat();
  ASSERT_NE(stat, nullptr);
  FormView* v = otherWindows.view(*stat);
  ASSERT_NE(v, nullptr);
  EXPECT_EQ(v->size(), QSize(690, 670));  // the practice line under the table
  EXPECT_EQ(v->windowTitle(), QString("Статистика"));

  // The chart comes from the plugin, loaded by now and not before.
  EXPECT_TRUE(chartPluginLoaded());
  QWidget* chartWidget = v->widgetFor(stat->control("Chart1"));
  ASSERT_NE(chartWidget, nullptr);
  auto* chartView = chartWidget->findChild<QChartView*>();
  ASSERT_NE(chartView, nullptr);
  EXPECT_TRUE(chartView->isVisibleTo(v));
  ASSERT_EQ(chartView->chart()->series().size(), 3);
  int bars = 0;
  for (QAbstractSeries* series : chartView->chart()->series()) {
    if (auto* barSeries = dynamic_cast<QBarSeries*>(series)) bars += static_cast<int>(barSeries->barSets().size());
  }
  EXPECT_EQ(bars, 1);
  // One error a run: the errors' axis ticks fall on whole numbers, and the
  // numbers are written with the program's decimal separator.
  EXPECT_EQ(chartView->chart()->locale().decimalPoint(), QString(","));
  EXPECT_TRUE(chartView->chart()->localizeNumbers());
  const auto axes = chartView->chart()->axes(Qt::Vertical);
  ASSERT_EQ(axes.size(), 2);
  auto* errorsAxis = dynamic_cast<QValueAxis*>(axes[1]);
  ASSERT_NE(errorsAxis, nullptr);
  EXPECT_EQ(errorsAxis->min(), 0);
  EXPECT_GE(errorsAxis->max(), 1);
  const double step = errorsAxis->max() / (errorsAxis->tickCount() - 1);
  EXPECT_EQ(step, std::floor(step)) << errorsAxis->max() << " over " << errorsAxis->tickCount();

  auto* table = dynamic_cast<QTableWidget*>(v->widgetFor(stat->control("Table1")));
  ASSERT_NE(table, nullptr);
  EXPECT_EQ(table->rowCount(), 3);
  EXPECT_EQ(table->columnCount(), 8);
  EXPECT_EQ(table->item(0, 0)->text(), QString("3"));
  EXPECT_EQ(table->horizontalHeaderItem(5)->text(), QString("Ошибок"));

  // The mistyped key shows its tint on screen.
  auto* key = dynamic_cast<QLabel*>(v->widgetFor(stat->control("Label7", 32)));  // л
  ASSERT_NE(key, nullptr);
  const QImage picture = v->grab().toImage();
  const QPoint centre = key->geometry().center() + QPoint(0, 10);
  EXPECT_EQ(picture.pixelColor(centre).rgb() & 0xFFFFFF, colors::kTintMany);
  EXPECT_EQ(key->toolTip(), QString("«л»: 3 ошибки на 6 нажатий"));
}

// Every form walked with the keyboard alone, as a user without a mouse
// would: Tab between the links and buttons, Enter or the space bar on the
// focused one, the arrows, F1, F2 and Esc on the forms themselves.
TEST(Pirvo3Keyboard, EveryFormIsReachedWithTheKeyboardOnly) {
  const auto dir = testing::freshDir("keyboard");
  testing::writeLesson(dir / "1.txt", testing::testLesson());
  std::ofstream(dir / "Help.htm") << "<html></html>";
  VirtualClock clock;
  std::ostringstream out;
  ScriptOutput printer{out};
  KeyboardLayer keys;
  LayerDesktop desktop{keys, printer};
  MemoryHistoryStore history;
  WindowHost windows{&keys, {}, true};
  AppConfig config{".", dir};
  config.history = &history;
  App app{clock, printer, desktop, windows, config};
  windows.attach(app);
  app.start();

  // Keys go where the window system would send them: to the focused
  // widget of the active window, on to its parents while unhandled.
  auto activate = [&](Form* form) {
    ASSERT_NE(form, nullptr);
    QApplication::setActiveWindow(windows.view(*form));
  };
  auto press = [&](int qtKey, const QString& text = QString(), quint32 scanCode = 0) {
    QWidget* target = QApplication::focusWidget();
    if (!target) target = QApplication::activeWindow();
    ASSERT_NE(target, nullptr);
    QKeyEvent event(QEvent::KeyPress, qtKey, Qt::NoModifier, scanCode, 0, 0, text);
    QApplication::sendEvent(target, &event);
  };
  auto focused = [&](Form* form) -> std::string {
    FormView* v = windows.view(*form);
    for (const Control& c : form->controls()) {
      if (v->widgetFor(c) == QApplication::focusWidget()) return c.id();
    }
    return QApplication::focusWidget() == v ? "form" : "elsewhere";
  };

  // The menu: the form has the keys at first, Tab reaches its links.
  activate(app.frmtre());
  EXPECT_EQ(focused(app.frmtre()), "form");
  for (const char* link : {"Label10", "Label6", "Label11"}) {
    press(Qt::Key_Tab);
    EXPECT_EQ(focused(app.frmtre()), link);
  }
  press(Qt::Key_Return);
  activate(app.frmstat());
  press(Qt::Key_Escape);
  EXPECT_EQ(app.frmstat(), nullptr);
  activate(app.frmtre());
  press(Qt::Key_F2);
  activate(app.frmstat());
  press(Qt::Key_Escape);
  EXPECT_EQ(app.frmstat(), nullptr);
  // The learner's entry, the last Tab stop: the list of learners, where
  // Tab reaches the name and Enter adds the learner and chooses them.
  activate(app.frmtre());
  press(Qt::Key_Tab);
  EXPECT_EQ(focused(app.frmtre()), "Label15");
  press(Qt::Key_Return);
  activate(app.frmlearn());
  EXPECT_EQ(focused(app.frmlearn()), "form");
  press(Qt::Key_Tab);
  EXPECT_EQ(focused(app.frmlearn()), "Text1");
  for (const QString& letter : {QString("М"), QString("а"), QString("ш"), QString("а")}) {
    press(0, letter);
  }
  press(Qt::Key_Return, "\r");
  EXPECT_EQ(app.frmlearn(), nullptr);
  EXPECT_EQ(app.learner().name, "Маша");
  EXPECT_EQ(app.frmtre()->control("Label15").caption, "Ученик: Маша");

  activate(app.frmtre());
  out.str("");
  press(Qt::Key_Tab);
  press(Qt::Key_Space);  // "Справка"
  press(Qt::Key_F1);
  EXPECT_EQ(out.str(), "url " + fileUrl((dir / "Help.htm").string()) + "\n" +
                           "url " + fileUrl((dir / "Help.htm").string()) + "\n");
  // The arrows take the focus back from a link to the lessons.
  press(Qt::Key_Down);
  EXPECT_EQ(focused(app.frmtre()), "form");
  press(Qt::Key_Return);
  ASSERT_NE(app.frm1(), nullptr);

  // The typing screen: the field, then "Пауза" and "Выход".
  activate(app.frm1());
  EXPECT_EQ(focused(app.frm1()), "Text1");
  press(Qt::Key_K, "k", 45);
  EXPECT_EQ(app.frm1()->typedPart(), "л");
  press(Qt::Key_Tab);
  EXPECT_EQ(focused(app.frm1()), "Command2");
  press(Qt::Key_Space);
  ASSERT_NE(app.frmpause(), nullptr);

  // The break: its buttons take keys once it has been open a moment.
  activate(app.frmpause());
  EXPECT_EQ(focused(app.frmpause()), "Command1");
  clock.advance(kDialogKeyDelayMs);
  press(Qt::Key_Tab);
  EXPECT_EQ(focused(app.frmpause()), "Command2");
  press(Qt::Key_Tab);
  press(Qt::Key_Return);  // "Продолжить урок"
  EXPECT_EQ(app.frmpause(), nullptr);
  EXPECT_TRUE(app.frm1()->clockRunning());

  // The test question, declined from the keyboard.
  app.dispatch([&] { app.showFrmza(); });
  activate(app.frmza());
  EXPECT_EQ(focused(app.frmza()), "Command1");
  clock.advance(kDialogKeyDelayMs);
  press(Qt::Key_Tab);
  EXPECT_EQ(focused(app.frmza()), "Command2");
  out.str("");
  press(Qt::Key_Space);
  EXPECT_EQ(app.frm1(), nullptr);
  EXPECT_NE(out.str().find("msgbox PIRVO3 | Пройдено заданий 0 из 85"), std::string::npos)
      << out.str();

  // And out of the program.
  activate(app.frmtre());
  press(Qt::Key_Escape);
  EXPECT_TRUE(app.ended());
}

TEST(Pirvo3Gif, EncodedPicturesDecodeToTheSameColours) {
  const struct {
    int width;
    int height;
    int colours;
  } cases[] = {{1, 1, 2}, {7, 3, 4}, {300, 200, 256}, {64, 64, 17}};
  std::uint32_t seed = 12345;
  for (const auto& c : cases) {
    std::vector<std::uint32_t> palette;
    for (int i = 0; i < c.colours; ++i) palette.push_back(static_cast<std::uint32_t>(i * 0x010305 + 7) & 0xFFFFFF);
    std::vector<std::uint8_t> indices;
    for (int i = 0; i < c.width * c.height; ++i) {
      seed = seed * 1103515245u + 12345u;
      // Runs and noise, so that the string table both grows and restarts.
      const int run = (i / 5) % c.colours;
      indices.push_back(static_cast<std::uint8_t>((seed >> 16) % 3 == 0 ? (seed >> 8) % c.colours : run));
    }
    const auto bytes = encodeGif(c.width, c.height, indices, palette);
    const QImage image = QImage::fromData(bytes.data(), static_cast<int>(bytes.size()), "GIF");
    ASSERT_FALSE(image.isNull()) << c.width << "x" << c.height;
    ASSERT_EQ(image.size(), QSize(c.width, c.height));
    for (int y = 0; y < c.height; ++y) {
      for (int x = 0; x < c.width; ++x) {
        const std::uint32_t want = palette[indices[static_cast<std::size_t>(y * c.width + x)]];
        ASSERT_EQ(image.pixel(x, y) & 0xFFFFFF, want) << x << "," << y;
      }
    }
  }
  EXPECT_TRUE(encodeGif(2, 2, {0, 1, 0}, {0, 1}).empty());  // too few pixels
}

TEST(Pirvo3Gif, TheMenuBackgroundIsBuilt) {
  const QImage image(QString::fromUtf8(PIRVO3_BUILT_DATA_DIR "/pidata/startfon.gif"));
  ASSERT_FALSE(image.isNull());
  EXPECT_EQ(image.size(), QSize(377, 294));
  const QColor centre = image.pixelColor(90, 150);
  EXPECT_GT(centre.blue(), centre.red() + 60);  // a blue picture
}

// A picture of runs and noise, so that the string table both grows and
// restarts, as GIF bytes.
QByteArray patternGif(int width, int height, int colours) {
  std::vector<std::uint32_t> palette;
  for (int i = 0; i < colours; ++i) palette.push_back(static_cast<std::uint32_t>(i * 0x010305 + 7) & 0xFFFFFF);
  std::vector<std::uint8_t> indices;
  std::uint32_t seed = 12345;
  for (int i = 0; i < width * height; ++i) {
    seed = seed * 1103515245u + 12345u;
    const int run = (i / 5) % colours;
    indices.push_back(static_cast<std::uint8_t>((seed >> 16) % 3 == 0 ? (seed >> 8) % colours : run));
  }
  const auto bytes = encodeGif(width, height, indices, palette);
  return QByteArray(reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(bytes.size()));
}

// Where the writer puts the image's flags: after the header, the global
// table of `entries` colours and the rest of the image descriptor.
qsizetype imageFlagsAt(int entries) { return 13 + 3 * entries + 9; }

// The same rows, marked as stored in four passes.
QByteArray withInterlace(QByteArray gif, int entries) {
  gif[imageFlagsAt(entries)] = static_cast<char>(gif[imageFlagsAt(entries)] | 0x40);
  return gif;
}

TEST(Pirvo3Gif, PlainReaderDrawsWhatQtsReaderDraws) {
  QFile built(QString::fromUtf8(PIRVO3_BUILT_DATA_DIR "/pidata/startfon.gif"));
  ASSERT_TRUE(built.open(QIODevice::ReadOnly));
  const struct {
    const char* name;
    QByteArray gif;
  } cases[] = {
      {"1x1", patternGif(1, 1, 2)},
      {"7x3, 4 colours", patternGif(7, 3, 4)},
      {"300x200, 256 colours", patternGif(300, 200, 256)},
      {"64x64, 17 colours", patternGif(64, 64, 17)},
      {"the menu's background", built.readAll()},
  };
  for (const auto& c : cases) {
    const QImage mine = readPlainGif(c.gif);
    const QImage qt = QImage::fromData(c.gif, "GIF");
    ASSERT_FALSE(qt.isNull()) << c.name;
    ASSERT_FALSE(mine.isNull()) << c.name;
    EXPECT_EQ(mine.format(), QImage::Format_Indexed8) << c.name;
    EXPECT_TRUE(mine.convertToFormat(QImage::Format_RGB32) == qt.convertToFormat(QImage::Format_RGB32))
        << c.name;
  }
}

TEST(Pirvo3Gif, PlainReaderLeavesOtherAndDamagedFilesToQt) {
  const QByteArray gif = patternGif(64, 64, 17);
  QByteArray transparent = gif;  // a graphic control naming colour 3 transparent
  transparent.insert(13 + 3 * 32, QByteArray("\x21\xF9\x04\x01\x00\x00\x03\x00", 8));
  QByteArray moved = gif;  // the image starts at x 1
  moved[imageFlagsAt(32) - 8] = 1;
  const struct {
    const char* name;
    QByteArray data;
  } others[] = {
      {"empty", {}},
      {"a PNG", QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16)},
      {"a header only", gif.left(13)},
      {"a transparent colour", transparent},
      {"an image not at the corner", moved},
      {"interlaced rows", withInterlace(gif, 32)},
  };
  for (const auto& o : others) EXPECT_TRUE(readPlainGif(o.data).isNull()) << o.name;
  EXPECT_FALSE(QImage::fromData(transparent, "GIF").isNull()) << "Qt's reader takes it";

  // Cut anywhere before the trailer: never a picture, never a read past
  // the end.
  for (qsizetype size = 0; size < gif.size() - 1; ++size) {
    ASSERT_TRUE(readPlainGif(gif.left(size)).isNull()) << size;
  }
  // Any one byte spoilt: a picture of the right size or none.
  const QByteArray small = patternGif(7, 3, 4);
  for (qsizetype at = 0; at < small.size(); ++at) {
    for (int flip : {0x01, 0x80, 0xFF}) {
      QByteArray spoilt = small;
      spoilt[at] = static_cast<char>(spoilt[at] ^ flip);
      const QImage image = readPlainGif(spoilt);
      if (!image.isNull()) {
        EXPECT_EQ(image.size(), QSize(7, 3)) << at;
      }
    }
  }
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

TEST(Pirvo3FirstFrame, WorkRunsOnceAfterTheFirstPaint) {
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

TEST(Pirvo3FirstFrame, NothingRunsForAWindowDeletedFirst) {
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
}  // namespace pirvo3

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  pirvo3::setChartPluginDir(PIRVO3_CHART_DIR);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
