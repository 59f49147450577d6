#include "app.h"

#include <algorithm>

#include "frm1.h"
#include "frmpause.h"
#include "frmprac.h"
#include "frmstat.h"
#include "frmtext.h"
#include "frmtre.h"
#include "frmza.h"
#include "lesson_file.h"
#include "lessons.h"
#include "own_text.h"
#include "practice.h"

namespace pirvo3 {

App::App(TimerService& timers, MessageSink& messages, Desktop& desktop, FormHost& host,
         AppConfig config)
    : timers_(timers), messages_(messages), desktop_(desktop), host_(host),
      config_(std::move(config)) {}

App::~App() = default;

void App::dispatch(const std::function<void()>& fn) {
  struct Depth {
    App& app;
    explicit Depth(App& a) : app(a) { ++app.depth_; }
    ~Depth() {
      if (--app.depth_ == 0) {
        app.settle();
      } else {
        app.host_.refresh();
      }
    }
  } depth(*this);
  fn();
}

void App::settle() {
  closed_.clear();
  if (ended_) return;
  host_.refresh();
  if (started_ && stacking_.empty()) {
    ended_ = true;
    host_.ended();
  }
}

void App::start() {
  if (started_) return;
  started_ = true;
  dispatch([&] { show(frmtre_); });
  if (config_.history) {
    marksTimer_ = timers_.createTimer(1000, [this] { dispatch([this] { loadMarks(); }); });
    marksTimer_->setEnabled(true);
  }
}

void App::loadMarks() {
  if (marksTimer_) marksTimer_->setEnabled(false);
  if (!config_.history) return;
  std::vector<LessonMark> read;
  // Marks are a help, not a record: a history that cannot be read shows
  // none, and the runs' own recording tells of the fault.
  if (!config_.history->marks(targetMilli(), read).ok) return;
  // Runs recorded before the read are in it already.
  marks_ = std::move(read);
  // Only whether a run has an error is wanted here: no span of runs.
  PracticeFigures figures;
  if (config_.history->practiceFigures(practiceFile(KeyLayout::Russian), 0, figures).ok) {
    practiceReady_ = practiceReady_ || figures.anyError;
  }
  showMarks();
}

void App::showMarks() {
  if (frmtre_) {
    frmtre_->showMarks(marks_);
    frmtre_->enablePractice(practiceReady_);
  }
  if (frmtext_) frmtext_->showMarks(marks_);
}

void App::quit() {
  if (ended_) return;
  ended_ = true;
  host_.ended();
}

void App::shutDown() {
  if (ended_) return;
  shuttingDown_ = true;
  dispatch([&] {
    if (frm1_) close(*frm1_);
    while (!stacking_.empty()) close(*stacking_.back());
  });
  quit();
}

template <typename F>
void App::show(std::unique_ptr<F>& slot) {
  if (slot) {
    activate(*slot);
    slot->shownAtMs = timers_.nowMs();
    host_.formRaised(*slot);
    return;
  }
  slot = std::make_unique<F>(*this);
  slot->shownAtMs = timers_.nowMs();
  stacking_.push_back(slot.get());
  host_.formOpened(*slot);
  slot->load();
}

Frm1& App::showFrm1() {
  show(frm1_);
  return *frm1_;
}

void App::showFrmpause() { show(frmpause_); }
void App::showFrmza() { show(frmza_); }

void App::showFrmstat(int lesson) {
  const bool wasOpen = frmstat_ != nullptr;
  show(frmstat_);
  if (lesson >= 0) {
    frmstat_->showLesson(lesson);
  } else if (wasOpen) {
    frmstat_->showChosenLesson();
  }
}

void App::showFrmtext() { show(frmtext_); }
void App::showFrmprac() { show(frmprac_); }

void App::openPractice(KeyLayout layout) {
  HistoryStore* store = config_.history;
  if (!store) {
    message(kAppTitle, "История занятий не ведётся: трудным клавишам не из чего взяться.",
            MessageIcon::Information);
    return;
  }
  PracticeFigures figures;
  const StoreResult result = store->practiceFigures(practiceFile(layout), kPracticeRuns, figures);
  if (!result.ok) {
    message(kAppTitle, readFailureText(result), MessageIcon::Warning);
    return;
  }
  practiceReady_ = practiceReady_ || figures.anyError;
  if (!figures.anyError) {
    message(kAppTitle,
            "В истории пока нет ни одной ошибки: трудные клавиши появятся, когда они будут.",
            MessageIcon::Information);
    return;
  }
  // The words and the shares to beat: the task lines of the layout's lessons.
  std::vector<std::string> lines;
  for (const Lesson& lesson : lessons()) {
    if (lesson.latin != (layout == KeyLayout::EnglishUs)) continue;
    const LessonLines read = readLessonLines(config_.dataDir / lesson.file, kLessonLines);
    for (std::size_t i = 1; i + 1 < read.lines.size(); ++i) lines.push_back(read.lines[i]);
  }
  const PracticeLesson lesson = makePractice(figures.recent, lines, layout,
                                             practiceSeed(figures.recent, timers_.localSeconds()));
  if (!lesson.ok) {
    message(kAppTitle, lesson.problem, MessageIcon::Information);
    return;
  }
  StoredText text;
  text.name = kPracticeCaption + std::string(":");
  for (std::size_t i = 0; i < lesson.weakKeys.size(); ++i) {
    text.name += (i ? ", " : " ") + lesson.weakKeys[i].key;
  }
  text.file = practiceFile(layout);
  text.layout = layout;
  text.tasks = lesson.tasks;
  if (!lesson.skipped.empty()) {
    std::string keys;
    for (const WeakKey& k : lesson.skipped) keys += (keys.empty() ? "«" : ", «") + k.key + "»";
    message(kAppTitle,
            "Ни в одном слове уроков нет " + keys +
                ": урок составлен из следующих по трудности букв.",
            MessageIcon::Information);
  }
  openOwnText(text);
}

bool App::addOwnTextFile(const std::filesystem::path& file, const std::string& name) {
  std::string bytes;
  const DataFile status = readDataFile(file, bytes);
  if (status != DataFile::Ok) {
    message(kAppTitle,
            status == DataFile::Missing
                ? "Не удаётся открыть файл «" + file.string() + "»."
                : dataFileProblem(file.string(), status),
            MessageIcon::Warning);
    return false;
  }
  return addOwnText(decodeTextBytes(bytes), name.empty() ? textNameOfFile(file) : name);
}

bool App::addOwnText(const std::string& utf8, const std::string& name) {
  const OwnText text = prepareOwnText(utf8);
  if (!text.ok) {
    message(kAppTitle, text.problem + " Текст не добавлен.", MessageIcon::Warning);
    return false;
  }
  if (config_.textsDir.empty()) {
    message(kAppTitle, "Своим текстам негде храниться. Текст не добавлен.", MessageIcon::Warning);
    return false;
  }
  TextFolder folder(config_.textsDir);
  std::string why;
  std::string file;
  if (!folder.add(name, text, why, &file)) {
    message(kAppTitle, "Текст не сохранён: " + why + ".", MessageIcon::Warning);
    return false;
  }
  if (const std::string dropped = droppedMessage(text); !dropped.empty()) {
    message(kAppTitle, dropped, MessageIcon::Information);
  }
  StoredText stored;
  if (!readStoredText(config_.textsDir / file, stored)) {
    message(kAppTitle, "Сохранённый текст не читается: " + (config_.textsDir / file).string(),
            MessageIcon::Warning);
    return false;
  }
  if (frmtext_) close(*frmtext_);
  openOwnText(stored);
  return true;
}

void App::openOwnText(const StoredText& text) {
  // A text starts afresh at its first task: a lesson under way on the
  // typing screen ends (and is recorded) as closing the screen ends it.
  if (frm1_) close(*frm1_);
  Frm1& screen = showFrm1();
  screen.useOwnText(text);
  const bool latin = text.layout == KeyLayout::EnglishUs;
  desktop_.activateKeyboardLayout(latin ? kLayoutEnglishUs : kLayoutRussian);
}

void App::recordRun(const RunRecord& run) {
  if (!config_.history) return;
  const StoreResult result = config_.history->add(run);
  if (!result.ok) {
    message(kAppTitle, recordFailureText(result), MessageIcon::Warning);
  } else if (!result.setAside.empty()) {
    message(kAppTitle, setAsideText(result), MessageIcon::Warning);
  }
  if (frmstat_) frmstat_->reload();
  if (result.ok) {
    markRun(marks_, run, targetMilli());
    practiceReady_ = practiceReady_ || run.errors > 0;
    showMarks();
  }
}

void App::activate(Form& form) {
  auto it = std::find(stacking_.begin(), stacking_.end(), &form);
  if (it == stacking_.end()) return;
  stacking_.erase(it);
  stacking_.push_back(&form);
}

void App::close(Form& form) {
  auto it = std::find(stacking_.begin(), stacking_.end(), &form);
  if (it == stacking_.end()) return;
  stacking_.erase(it);
  form.unload();
  host_.formClosed(form);
  const bool typingScreen = &form == frm1_.get();
  const int statisticsOf = typingScreen && frm1_->statisticsWanted() ? frm1_->lesson() : -2;
  if (&form == frmtre_.get()) closed_.push_back(std::move(frmtre_));
  if (&form == frm1_.get()) closed_.push_back(std::move(frm1_));
  if (&form == frmpause_.get()) closed_.push_back(std::move(frmpause_));
  if (&form == frmza_.get()) closed_.push_back(std::move(frmza_));
  if (&form == frmstat_.get()) closed_.push_back(std::move(frmstat_));
  if (&form == frmtext_.get()) closed_.push_back(std::move(frmtext_));
  if (&form == frmprac_.get()) closed_.push_back(std::move(frmprac_));
  // The dialogs act on the typing screen's state; left open without it
  // their buttons would have nothing to act on.
  if (typingScreen) {
    if (frmpause_) close(*frmpause_);
    if (frmza_) close(*frmza_);
    // The summary's "Статистика" button: the statistics of the lesson just
    // recorded, once the screen is gone.
    if (statisticsOf != -2 && !shuttingDown_) showFrmstat(statisticsOf);
  }
}

void App::giveFocus(Form& form, Control& control) {
  if (!control.focusable()) return;
  activate(form);
  form.setFocus(&control);
  host_.focusMoved(form, control);
}

void App::message(const std::string& title, const std::string& text, MessageIcon icon) {
  if (shuttingDown_) return;
  host_.refresh();
  messages_.show(title, text, icon);
}

bool App::ask(const std::string& title, const std::string& text, MessageIcon icon,
              const std::string& otherButton) {
  if (shuttingDown_) return false;
  host_.refresh();
  return messages_.ask(title, text, icon, otherButton);
}

Form* App::form(std::string_view name) const {
  for (Form* f : openForms()) {
    if (f->name() == name) return f;
  }
  return nullptr;
}

std::vector<Form*> App::openForms() const {
  std::vector<Form*> out;
  if (frmtre_) out.push_back(frmtre_.get());
  if (frm1_) out.push_back(frm1_.get());
  if (frmpause_) out.push_back(frmpause_.get());
  if (frmza_) out.push_back(frmza_.get());
  if (frmstat_) out.push_back(frmstat_.get());
  if (frmtext_) out.push_back(frmtext_.get());
  if (frmprac_) out.push_back(frmprac_.get());
  return out;
}

Form* App::activeForm() const { return stacking_.empty() ? nullptr : stacking_.back(); }

namespace {
bool isOpen(const std::vector<Form*>& stacking, const Form& form) {
  return std::find(stacking.begin(), stacking.end(), &form) != stacking.end();
}
}  // namespace

void App::mouseMove(Form& form, Control& control) {
  if (ended_) return;
  dispatch([&] {
    if (isOpen(stacking_, form) && control.visible && control.enabled) form.mouseMove(control);
  });
}

void App::click(Form& form, Control& control) {
  if (ended_) return;
  dispatch([&] {
    if (!isOpen(stacking_, form) || !control.visible || !control.enabled) return;
    activate(form);
    if (control.focusable() && control.clickFocus) form.setFocus(&control);
    form.click(control);
  });
}

void App::keyPress(Form& form, Control& control, char32_t key) {
  if (ended_) return;
  dispatch([&] {
    if (!isOpen(stacking_, form) || !control.focusable()) return;
    if (key == kKeyTab) {
      form.focusNext();
      if (form.focus()) host_.focusMoved(form, *form.focus());
      return;
    }
    if (control.kind == ControlKind::TextBox) {
      form.keyPress(control, key);
    } else if (control.kind == ControlKind::CommandButton && (key == kKeyEnter || key == U' ')) {
      // A dialog that has just opened ignores keys: they belong to the word
      // the user was typing. (A clock running backwards, past midnight,
      // counts as long enough.)
      const std::int64_t shownFor = timers_.nowMs() - form.shownAtMs;
      if (form.fixedDialog && shownFor >= 0 && shownFor < kDialogKeyDelayMs) return;
      form.click(control);
    } else if (control.kind == ControlKind::Label && (key == kKeyEnter || key == U' ')) {
      form.click(control);  // a link that Tab has reached
    }
  });
}

void App::formKey(Form& form, FormKey key) {
  if (ended_) return;
  dispatch([&] {
    if (isOpen(stacking_, form)) form.formKey(key);
  });
}

void App::typeFormKey(FormKey key) {
  if (Form* form = activeForm()) formKey(*form, key);
}

void App::paste(Form& form, Control& control, const std::string& text) {
  if (ended_) return;
  dispatch([&] {
    if (isOpen(stacking_, form) && control.kind == ControlKind::TextBox && control.focusable()) {
      form.change(control, text);
    }
  });
}

void App::closeBox(Form& form) {
  if (ended_) return;
  dispatch([&] { close(form); });
}

WindowSize App::resize(Form& form, const WindowSize& size) {
  WindowSize out = size;
  dispatch([&] { out = form.resize(size); });
  return out;
}

void App::typeKey(char32_t key) {
  Form* form = activeForm();
  if (!form) return;
  if (form->focus()) {
    keyPress(*form, *form->focus(), key);
  } else if (key == kKeyTab) {
    // A form whose own keys come first (the menu): Tab reaches its links.
    dispatch([&] {
      form->focusNext();
      if (form->focus()) host_.focusMoved(*form, *form->focus());
    });
  }
}

void App::pasteText(const std::string& text) {
  Form* form = activeForm();
  if (form && form->focus()) paste(*form, *form->focus(), text);
}

}  // namespace pirvo3
