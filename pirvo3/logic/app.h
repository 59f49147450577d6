// The program: its four forms, which of them are open, where the keyboard
// focus is, and the way events reach them.
//
// Every input (from the window layer or from a script) enters through one of
// the event operations below. A form closed during an event is destroyed
// only when the outermost event is over, so a handler may close its own
// form and go on; message boxes may nest events (timer ticks) inside one.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "form.h"
#include "history.h"
#include "learners.h"
#include "key_positions.h"
#include "services.h"

namespace pirvo3 {

class Frmtre;
class Frm1;
class Frmpause;
class Frmza;
class Frmstat;
class Frmtext;
class Frmlearn;
class Frmprac;
struct StoredText;

// Keys that reach a control as characters.
inline constexpr char32_t kKeyBackspace = 0x08;
inline constexpr char32_t kKeyTab = 0x09;
inline constexpr char32_t kKeyEnter = 0x0D;
inline constexpr char32_t kKeyEscape = 0x1B;

// A key typed into a dialog's text box: Backspace takes the last character
// away, a printable one is added, any other key is left alone.
void editTextBox(Control& box, char32_t key);

// A dialog's buttons take the Enter and space keys only once the dialog
// has been on screen this long: keys of a word being typed when it opened
// must not press its focused button.
inline constexpr std::int64_t kDialogKeyDelayMs = 500;

// The title of the program's message boxes.
inline constexpr const char* kAppTitle = "PIRVO3";

// What the program shows: the window layer creates a window per open form;
// the script driver prints the changes.
class FormHost {
 public:
  virtual ~FormHost() = default;
  virtual void formOpened(Form& form) = 0;  // loaded and shown, now active
  virtual void formClosed(Form& form) = 0;  // unloaded; its data lives until the event ends
  virtual void formRaised(Form& form) = 0;  // an open form brought to the front
  virtual void focusMoved(Form& form, Control& control) = 0;
  virtual void refresh() = 0;               // state changed: redraw
  virtual void ended() = 0;                 // the program ends
};

struct AppConfig {
  std::string decimalSeparator = ".";
  // Absolute path of the data folder, the program's current folder.
  std::filesystem::path dataDir;
  // Where the runs of the typing screen are recorded; none: no history.
  HistoryStore* history = nullptr;
  // The folder of the default learner's own texts (the others' lie beside
  // it, see learnerTextsDir); empty: the menu offers none.
  std::filesystem::path textsDir = {};
  // The list of learners; empty: one learner, kept in memory only.
  std::filesystem::path learnersFile = {};
  // The name of the first learner, when there is no list yet.
  std::string accountName = "Ученик";
};

class App {
 public:
  App(TimerService& timers, MessageSink& messages, Desktop& desktop, FormHost& host,
      AppConfig config);
  ~App();
  App(const App&) = delete;
  App& operator=(const App&) = delete;

  // Loads and shows the menu.
  void start();
  // Ends the program with its forms still open (end of a scripted run).
  void quit();
  // Ends the program as closing its windows one by one would (SIGTERM and
  // the like): the typing screen first, which records the run so far, then
  // every other form. Nobody is there to answer a message box any more, so
  // from here on none is shown.
  void shutDown();
  bool ended() const { return ended_; }

  // --- Input events -------------------------------------------------------
  void mouseMove(Form& form, Control& control);
  void click(Form& form, Control& control);
  // A key reaching a control that has the focus: a text box takes it as
  // KeyPress and Change, a command button is pressed by Enter or the space
  // bar, Tab moves the focus.
  void keyPress(Form& form, Control& control, char32_t key);
  // The whole text arrives at once in a text box.
  void paste(Form& form, Control& control, const std::string& text);
  void closeBox(Form& form);
  WindowSize resize(Form& form, const WindowSize& size);
  // A keystroke into the control that has the focus in the active form.
  void typeKey(char32_t key);
  // Pasted text into the control that has the focus in the active form.
  void pasteText(const std::string& text);
  // A key that types no character (arrows, F1...) reaching the form.
  void formKey(Form& form, FormKey key);
  // The same, to the active form.
  void typeFormKey(FormKey key);

  // --- Forms --------------------------------------------------------------
  // The open form of that name, or null.
  Form* form(std::string_view name) const;
  // Open forms in the program's order: frmtre, frm1, frmpause, frmza,
  // frmstat, frmtext, frmprac, frmlearn.
  std::vector<Form*> openForms() const;
  // The form that receives typing: the one last opened, raised or clicked.
  Form* activeForm() const;

  Frmtre* frmtre() const { return frmtre_.get(); }
  Frm1* frm1() const { return frm1_.get(); }
  Frmpause* frmpause() const { return frmpause_.get(); }
  Frmza* frmza() const { return frmza_.get(); }
  Frmstat* frmstat() const { return frmstat_.get(); }
  Frmtext* frmtext() const { return frmtext_.get(); }
  Frmlearn* frmlearn() const { return frmlearn_.get(); }
  Frmprac* frmprac() const { return frmprac_.get(); }

  // --- For the forms ------------------------------------------------------
  // Loads and shows the form, or brings it to the front when it is open.
  Frm1& showFrm1();
  void showFrmpause();
  void showFrmza();
  // The statistics window, showing the lesson (-1: the one it chooses).
  void showFrmstat(int lesson = -1);
  // The dialog of own texts.
  void showFrmtext();
  // The list of learners.
  void showFrmlearn();
  // Makes an own text of `utf8`, stores it under `name` and opens it on
  // the typing screen. A text that cannot be typed, or one that lost
  // characters on the way, is told in a message; false when nothing was
  // stored.
  bool addOwnText(const std::string& utf8, const std::string& name);
  // The same for a text file (UTF-8 or Windows-1251), named after the
  // file when `name` is empty.
  bool addOwnTextFile(const std::filesystem::path& file, const std::string& name);
  // Opens the stored text on a fresh typing screen.
  void openOwnText(const StoredText& text);
  // The choice of letters for the practice of the weakest keys.
  void showFrmprac();
  // Makes a practice lesson of the layout's weakest keys from the history
  // and opens it on the typing screen as an own text is opened. Without a
  // run with an error, or with too little history for the layout, a
  // message says so and nothing opens.
  void openPractice(KeyLayout layout);
  // Whether the history holds a run with an error, as far as is known: read
  // with the marks, then kept up to date with every run recorded.
  bool practiceReady() const { return practiceReady_; }
  // Unloads a form. The typing screen takes its two dialogs with it.
  void close(Form& form);
  // Activates the form and gives the control the focus (if it can take it).
  void giveFocus(Form& form, Control& control);
  void message(const std::string& title, const std::string& text, MessageIcon icon);
  // A message box with a second button; true when it was chosen.
  bool ask(const std::string& title, const std::string& text, MessageIcon icon,
           const std::string& otherButton);

  // The lessons and own texts passed, as far as they are known: read
  // from the history a second after the start (never at the start
  // itself), then kept up to date with every run recorded.
  const std::vector<LessonMark>& marks() const { return marks_; }
  // The real speed a run must reach to pass: the learner's target.
  std::int64_t targetMilli() const { return learners_.current().targetMilli; }

  // --- Learners -----------------------------------------------------------
  // Read when the program starts (a damaged or unreadable list is told in
  // a message, and never written over); every change is written at once.
  const LearnerList& learners() const { return learners_; }
  const Learner& learner() const { return learners_.current(); }
  // The folder of the chosen learner's own texts; empty when none.
  std::filesystem::path textsDir() const;
  // Makes the learner the chosen one: what is open of the one before (the
  // typing screen, which records its run as theirs, the statistics and
  // the own texts) closes, and the menu shows the new one's marks.
  void chooseLearner(std::int64_t id);
  // Adds a learner; their number, or 0 when the name cannot be taken (a
  // message says why). A list that cannot be written costs a message; the
  // change holds until the program ends.
  std::int64_t addLearner(const std::string& name);
  // Chooses the learner of that name, adding one when there is none.
  void chooseLearnerNamed(const std::string& name);
  bool renameLearner(std::int64_t id, const std::string& name);
  // Removes a learner from the list (their runs and texts stay in the
  // files, their number is never given again); never the last one.
  bool removeLearner(std::int64_t id);
  bool setLearnerTarget(std::int64_t id, std::int64_t targetMilli);

  // The history of runs, or null when none is kept.
  HistoryStore* history() const { return config_.history; }
  // Writes a finished or abandoned run to the history. A run that cannot
  // be written is reported in one message; the lesson is not affected.
  void recordRun(const RunRecord& run);

  TimerService& timers() { return timers_; }
  MessageSink& messages() { return messages_; }
  Desktop& desktop() { return desktop_; }
  const AppConfig& config() const { return config_; }

  // Runs fn as one event (see the file comment). Timer ticks use it.
  void dispatch(const std::function<void()>& fn);

 private:
  template <typename F>
  void show(std::unique_ptr<F>& slot);
  void activate(Form& form);
  void settle();

  TimerService& timers_;
  MessageSink& messages_;
  Desktop& desktop_;
  FormHost& host_;
  AppConfig config_;

  std::unique_ptr<Frmtre> frmtre_;
  std::unique_ptr<Frm1> frm1_;
  std::unique_ptr<Frmpause> frmpause_;
  std::unique_ptr<Frmza> frmza_;
  std::unique_ptr<Frmstat> frmstat_;
  std::unique_ptr<Frmtext> frmtext_;
  std::unique_ptr<Frmlearn> frmlearn_;
  std::unique_ptr<Frmprac> frmprac_;
  void loadMarks();
  void showMarks();
  // Reads the list of learners; `news` tells of a damaged or unreadable one.
  void loadLearners(std::string& news);
  // Makes the list the program's and writes it (a message when it cannot).
  void storeLearners(const LearnerList& list);
  // Closes what belongs to the chosen learner, before another is chosen.
  void leaveLearner();
  // Takes up the chosen learner: their history and marks.
  void enterLearner();
  void showLearner();

  LearnerList learners_;
  // The list file could not be read: it is left as it is, and changes
  // live only until the program ends.
  bool learnersKept_ = false;

  std::vector<LessonMark> marks_;
  bool practiceReady_ = false;
  std::unique_ptr<FormTimer> marksTimer_;
  std::vector<Form*> stacking_;  // open forms, back to front
  std::vector<std::unique_ptr<Form>> closed_;
  int depth_ = 0;
  bool started_ = false;
  bool ended_ = false;
  bool shuttingDown_ = false;
};

}  // namespace pirvo3
