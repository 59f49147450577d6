#include "app.h"

#include <algorithm>

#include "frm1.h"
#include "frmlearn.h"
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
#include "text.h"

namespace pirvo3 {

void editTextBox(Control& box, char32_t key) {
  if (key == kKeyBackspace) {
    std::u32string text = toUtf32(box.caption);
    if (!text.empty()) text.pop_back();
    box.caption = toUtf8(text);
  } else if (key >= 0x20 && key != 0x7F) {
    box.caption += toUtf8(key);
  }
}

App::App(TimerService& timers, MessageSink& messages, Desktop& desktop, FormHost& host,
         AppConfig config)
    : timers_(timers), messages_(messages), desktop_(desktop), host_(host),
      config_(std::move(config)), learners_(defaultLearners(config_.accountName)) {}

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
  dispatch([&] {
    std::string news;
    loadLearners(news);
    show(frmtre_);
    if (!news.empty()) message(kAppTitle, news, MessageIcon::Warning);
  });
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
void App::showFrmlearn() { show(frmlearn_); }

void App::loadLearners(std::string& news) {
  if (config_.learnersFile.empty()) {
    learners_ = defaultLearners(config_.accountName);
  } else {
    const LearnersLoad load = pirvo3::loadLearners(config_.learnersFile, config_.accountName);
    learners_ = load.list;
    const std::string file = config_.learnersFile.string();
    if (load.status == LearnersFile::Unreadable) {
      // Nothing is written over a file that may yet be read another time.
      learnersKept_ = true;
      news = "Список учеников не читается (" + file + ": " + load.detail +
             "). Файл оставлен как есть; до конца работы программы ученики не сохраняются.";
    } else if (load.status == LearnersFile::Damaged) {
      const std::string aside = copyAsideLearners(config_.learnersFile, timers_.localSeconds());
      if (aside.empty()) {
        learnersKept_ = true;
        news = "Список учеников повреждён (" + file +
               "), а копию его сделать не удалось. Файл оставлен как есть; до конца работы "
               "программы ученики не сохраняются.";
      } else {
        news = "Список учеников повреждён (" + file + "). " +
               (load.read == 0 ? "Ни одного ученика прочитать не удалось; занимается «" +
                                     learners_.current().name + "»."
                               : "Прочитано учеников: " + std::to_string(load.read) + ".") +
               " Прежний файл сохранён как «" + aside + "».";
      }
    }
  }
  if (config_.history) config_.history->setLearner(learners_.current().id);
}

std::filesystem::path App::textsDir() const {
  return learnerTextsDir(config_.textsDir, learner().id);
}

void App::storeLearners(const LearnerList& list) {
  // The change holds for this run even when it cannot be remembered.
  learners_ = list;
  showLearner();
  if (!config_.learnersFile.empty() && !learnersKept_) {
    std::string why;
    if (!saveLearners(config_.learnersFile, list, why)) {
      message(kAppTitle,
              "Список учеников не сохранён: " + why +
                  ". Изменение действует до конца работы программы.",
              MessageIcon::Warning);
    }
  }
}

void App::showLearner() {
  if (frmtre_) frmtre_->showLearner(learner().name);
  if (frmlearn_) frmlearn_->showList();
}

void App::leaveLearner() {
  // What is open belongs to the learner before: the run on the typing
  // screen is recorded as theirs.
  if (frm1_) close(*frm1_);
  if (frmstat_) close(*frmstat_);
  if (frmtext_) close(*frmtext_);
  if (frmprac_) close(*frmprac_);
}

void App::enterLearner() {
  if (config_.history) config_.history->setLearner(learner().id);
  // The new learner's marks and whether their history holds an error, read
  // at once (this also stands for the first reading, a second after the
  // start, if it is still to come).
  marks_.clear();
  practiceReady_ = false;
  loadMarks();
  showMarks();
}

void App::chooseLearner(std::int64_t id) {
  if (!learners_.find(id) || id == learner().id) return;
  leaveLearner();
  LearnerList list = learners_;
  list.chosen = id;
  storeLearners(list);
  enterLearner();
}

std::int64_t App::addLearner(const std::string& text) {
  const std::string name = learnerName(text);
  if (name.empty()) {
    message(kAppTitle,
            text.empty() ? "Введите имя ученика." : "Имя ученика — одна строка до 40 знаков.",
            MessageIcon::Information);
    return 0;
  }
  if (learners_.findNamed(name)) {
    message(kAppTitle, "Ученик «" + name + "» уже есть.", MessageIcon::Information);
    return 0;
  }
  LearnerList list = learners_;
  const std::int64_t id = list.nextId();
  list.learners.push_back({id, name, kDefaultTargetMilli});
  list.lastId = id;
  storeLearners(list);
  return id;
}

void App::chooseLearnerNamed(const std::string& text) {
  const Learner* known = learners_.findNamed(learnerName(text));
  const std::int64_t id = known ? known->id : addLearner(text);
  if (id != 0) chooseLearner(id);
}

bool App::renameLearner(std::int64_t id, const std::string& text) {
  const std::string name = learnerName(text);
  const Learner* other = learners_.findNamed(name);
  if (name.empty() || (other && other->id != id)) {
    message(kAppTitle,
            name.empty() ? "Введите в поле «Имя» новое имя ученика."
                         : "Ученик «" + name + "» уже есть.",
            MessageIcon::Information);
    return false;
  }
  LearnerList list = learners_;
  for (Learner& l : list.learners) {
    if (l.id == id) l.name = name;
  }
  storeLearners(list);
  return true;
}

bool App::removeLearner(std::int64_t id) {
  if (!learners_.find(id)) return false;
  if (learners_.learners.size() == 1) {
    message(kAppTitle, "Единственного ученика удалить нельзя.", MessageIcon::Information);
    return false;
  }
  LearnerList list = learners_;
  std::erase_if(list.learners, [id](const Learner& l) { return l.id == id; });
  // Removing the chosen learner chooses the first one left.
  const bool wasChosen = id == learner().id;
  if (wasChosen) {
    leaveLearner();
    list.chosen = list.learners.front().id;
  }
  storeLearners(list);
  if (wasChosen) enterLearner();
  return true;
}

bool App::setLearnerTarget(std::int64_t id, std::int64_t targetMilli) {
  LearnerList list = learners_;
  for (Learner& l : list.learners) {
    if (l.id == id) l.targetMilli = targetMilli;
  }
  storeLearners(list);
  // Passing is judged again with the new target.
  if (id == learner().id) enterLearner();
  return true;
}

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
  TextFolder folder(textsDir());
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
  if (!readStoredText(textsDir() / file, stored)) {
    message(kAppTitle, "Сохранённый текст не читается: " + (textsDir() / file).string(),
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
  if (&form == frmlearn_.get()) closed_.push_back(std::move(frmlearn_));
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
  if (frmlearn_) out.push_back(frmlearn_.get());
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
