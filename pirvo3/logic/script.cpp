/*
 * Runs a script against the program and prints what it shows. ScriptRunner::run starts the App and
 * hands each line that is neither blank nor a # line to execute. execute splits off the command
 * word, resolves FORM.CONTROL references (first against the fixed designs from designOf, then
 * against the open forms) and calls into the App or the VirtualClock. ScriptOutput stands in as
 * window host, message sink and desktop: it prints open, closed, msgbox, url and exit lines and
 * passes window events on to an inner host when one is given. dumpForm writes a form's state as
 * sorted text lines, and status_ keeps the worst status met, with 2 stopping the run.
 */
#include "script.h"

#include <algorithm>
#include <cstdio>
#include <istream>
#include <ostream>
#include <sstream>

#include "frm1.h"
#include "frmpause.h"
#include "frmstat.h"
#include "frmprac.h"
#include "frmtext.h"
#include "frmlearn.h"
#include "frmtre.h"
#include "frmza.h"
#include "speed.h"
#include "text.h"

namespace pirvo3 {

namespace {

// Turns each line break, whether "\r\n", a lone "\r" or "\n", into a backslash followed by n, so a
// caption or message stays on one printed line; "a\r\nb" comes out as a, backslash, n, b.
std::string escapeBreaks(const std::string& text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r') {
      // The \n of a CRLF pair is skipped so the pair yields one escape, not two.
      if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
      out += "\\n";
    } else if (text[i] == '\n') {
      out += "\\n";
    } else {
      out.push_back(text[i]);
    }
  }
  return out;
}

// Formats the low 24 bits as "#RRGGBB"; buf holds the '#', six digits and the terminating NUL, and
// 0x12FF8000 prints as "#FF8000".
std::string hex(Rgb color) {
  char buf[8];
  std::snprintf(buf, sizeof buf, "#%06X", static_cast<unsigned>(color & 0xFFFFFF));
  return buf;
}

// The designs of the program's forms, to tell an unknown control from one
// on a form that is not open.
const std::vector<Control>* designOf(const std::string& form) {
  // Function-local statics: each design is built once, on the first call, and the pointers
  // returned stay valid for the rest of the program.
  static const std::vector<Control> frmtre = Frmtre::design();
  static const std::vector<Control> frm1 = Frm1::design();
  static const std::vector<Control> frmpause = Frmpause::design();
  static const std::vector<Control> frmza = Frmza::design();
  static const std::vector<Control> frmstat = Frmstat::design();
  static const std::vector<Control> frmtext = Frmtext::design();
  static const std::vector<Control> frmprac = Frmprac::design();
  static const std::vector<Control> frmlearn = Frmlearn::design();
  if (form == "frmtext") return &frmtext;
  if (form == "frmprac") return &frmprac;
  if (form == "frmlearn") return &frmlearn;
  if (form == "frmstat") return &frmstat;
  if (form == "frmtre") return &frmtre;
  if (form == "frm1") return &frm1;
  if (form == "frmpause") return &frmpause;
  if (form == "frmza") return &frmza;
  // nullptr marks a name that is no form of the program at all, as opposed to one that is merely
  // closed.
  return nullptr;
}

// Strips only spaces and tabs; a string of blanks alone gives "".
std::string trim(const std::string& s) {
  const auto begin = s.find_first_not_of(" \t");
  if (begin == std::string::npos) return {};
  const auto end = s.find_last_not_of(" \t");
  return s.substr(begin, end - begin + 1);
}

}  // namespace

ScriptOutput::ScriptOutput(std::ostream& out, FormHost* inner) : out_(out), inner_(inner) {}

void ScriptOutput::formOpened(Form& form) {
  // Printed before forwarding, so the line comes out even with no inner host.
  out_ << "open " << form.name() << '\n';
  if (inner_) inner_->formOpened(form);
}

void ScriptOutput::formClosed(Form& form) {
  out_ << "closed " << form.name() << '\n';
  if (inner_) inner_->formClosed(form);
}

void ScriptOutput::formRaised(Form& form) {
  if (inner_) inner_->formRaised(form);
}

void ScriptOutput::focusMoved(Form& form, Control& control) {
  if (inner_) inner_->focusMoved(form, control);
}

void ScriptOutput::refresh() {
  if (inner_) inner_->refresh();
}

void ScriptOutput::ended() {
  // Flushed at once so the exit line reaches the stream as soon as the program ends, not only when
  // run() flushes.
  out_ << "exit\n";
  out_.flush();
  if (inner_) inner_->ended();
}

// The icon is not printed; title and text are set apart by " | ".
void ScriptOutput::show(const std::string& title, const std::string& text, MessageIcon) {
  out_ << "msgbox " << escapeBreaks(title) << " | " << escapeBreaks(text) << '\n';
}

bool ScriptOutput::ask(const std::string& title, const std::string& text, MessageIcon icon,
                       const std::string& otherButton) {
  show(title, text, icon);
  // Only a pending answer equal to this box's other button picks it, and it is then used up, so
  // one `answer` covers one box. A box offering a different button returns false, the OK answer,
  // and leaves the pending answer for a later box.
  if (answer_.empty() || answer_ != otherButton) return false;
  answer_.clear();
  return true;
}

bool ScriptOutput::openUrl(const std::string& url) {
  // Only printed; success is reported without anything being opened.
  out_ << "url " << url << '\n';
  return true;
}

// Keyboard layouts are not switched in a scripted run.
void ScriptOutput::activateKeyboardLayout(std::uint32_t) {}

// Sorting by name, then index, makes the dump independent of the order in which the form holds its
// controls, so the output of two runs can be compared line by line.
std::string dumpForm(const Form& form) {
  std::vector<const Control*> order;
  for (const auto& c : form.controls()) order.push_back(&c);
  std::sort(order.begin(), order.end(), [](const Control* a, const Control* b) {
    return a->name != b->name ? a->name < b->name : a->index < b->index;
  });
  std::ostringstream out;
  out << form.name() << " caption=" << escapeBreaks(form.caption) << '\n';
  for (const Control* c : order) {
    out << form.name() << '.' << c->id() << " visible=" << (c->visible ? 1 : 0)
        << " enabled=" << (c->enabled ? 1 : 0) << " bg=" << hex(c->shownBack())
        << " fg=" << hex(c->fore) << " caption=" << escapeBreaks(c->caption) << '\n';
    // Joins the cells with " | ", each escaped; {"a", "b"} gives "a | b".
    auto joined = [](const std::vector<std::string>& cells) {
      std::string line;
      for (std::size_t i = 0; i < cells.size(); ++i) line += (i ? " | " : "") + escapeBreaks(cells[i]);
      return line;
    };
    const std::string prefix = form.name() + '.' + c->id();
    for (std::size_t row = 0; row < c->cells.size(); ++row) {
      out << prefix << " row " << row << ": " << joined(c->cells[row]) << '\n';
    }
    // A chart is dumped only when it has categories; each series value is in thousandths and is
    // formatted by formatSpeed with "." as the decimal sign.
    if (c->kind == ControlKind::Chart && !c->categories.empty()) {
      out << prefix << " categories: " << joined(c->categories) << '\n';
      for (const ChartSeries& s : c->series) {
        std::vector<std::string> values;
        for (std::int64_t v : s.milli) values.push_back(formatSpeed(v, "."));
        out << prefix << " series " << s.name << (s.bars ? " (bars)" : "") << ": "
            << joined(values) << '\n';
      }
    }
  }
  return out.str();
}

// Works on UTF-32 so that each letter, however many UTF-8 bytes it takes, becomes one key.
std::u32string unescapeKeys(const std::string& text) {
  const std::u32string in = toUtf32(text);
  std::u32string out;
  for (std::size_t i = 0; i < in.size(); ++i) {
    // A backslash at the very end has nothing to escape and is kept as typed.
    if (in[i] != U'\\' || i + 1 == in.size()) {
      out.push_back(in[i]);
      continue;
    }
    switch (in[i + 1]) {
      case U'n': out.push_back(kKeyEnter); break;
      case U'e': out.push_back(kKeyEscape); break;
      case U'b': out.push_back(kKeyBackspace); break;
      case U't': out.push_back(kKeyTab); break;
      case U'\\': out.push_back(U'\\'); break;
      // Unknown escape: the backslash is kept and `continue` skips the ++i below, so the next
      // character is read on its own; backslash-x gives a backslash and x.
      default:
        out.push_back(U'\\');
        continue;
    }
    // Steps over the escape's second character.
    ++i;
  }
  return out;
}

ScriptRunner::ScriptRunner(App& app, VirtualClock& clock, std::ostream& out, std::ostream& err,
                           ShotFunction shot)
    : app_(app), clock_(clock), out_(out), err_(err), shot_(std::move(shot)) {}

// Tells a name that is no form ("unknown form") from a form that exists but is not open now;
// `form` is set only on success.
bool ScriptRunner::openForm(const std::string& name, Form*& form, std::string& error) const {
  if (!designOf(name)) {
    error = "unknown form '" + name + "'";
    return false;
  }
  form = app_.form(name);
  if (!form) {
    error = "form " + name + " is not open";
    return false;
  }
  return true;
}

// Parses "FORM.CONTROL" or "FORM.CONTROL(N)": "frm1.Label(2)" gives form frm1, name Label, index
// 2, and a name without parentheses gives index -1. The control must appear in the form's design
// before the open form is searched, so a misspelt control is reported as unknown even while its
// form is closed.
bool ScriptRunner::resolve(const std::string& ref, Target& target, std::string& error) const {
  const auto dot = ref.find('.');
  if (dot == std::string::npos) {
    error = "unknown control '" + ref + "' (expected FORM.CONTROL)";
    return false;
  }
  const std::string formName = ref.substr(0, dot);
  std::string name = ref.substr(dot + 1);
  int index = -1;
  const auto paren = name.find('(');
  if (paren != std::string::npos) {
    const std::string digits = name.substr(paren + 1, name.size() - paren - 2);
    // A closing ')' as last character and at most three digits: this keeps stoi in range and makes
    // the substr above take exactly the digits.
    const bool wellFormed = name.back() == ')' && !digits.empty() && digits.size() < 4 &&
                            std::all_of(digits.begin(), digits.end(),
                                        [](char ch) { return ch >= '0' && ch <= '9'; });
    if (!wellFormed) {
      error = "unknown control '" + ref + "'";
      return false;
    }
    index = std::stoi(digits);
    name.resize(paren);
  }
  const std::vector<Control>* design = designOf(formName);
  const bool known = design && std::any_of(design->begin(), design->end(), [&](const Control& c) {
                       return c.name == name && c.index == index;
                     });
  if (!known) {
    error = "unknown control '" + ref + "'";
    return false;
  }
  if (!openForm(formName, target.form, error)) return false;
  // find is asked with the same name and index that matched the design.
  target.control = target.form->find(name, index);
  return target.control != nullptr;
}

int ScriptRunner::execute(const std::string& line, std::string& error) {
  // The command is the text before the first space; with no space the whole line is the command.
  const auto space = line.find(' ');
  const std::string command = line.substr(0, space);
  // rest keeps its spaces for type and paste, where blanks are keys; arg is trimmed for every
  // other command.
  const std::string rest = space == std::string::npos ? std::string() : line.substr(space + 1);
  const std::string arg = trim(rest);

  if (command == "hover" || command == "click") {
    Target t;
    if (!resolve(arg, t, error)) return 2;
    if (command == "hover") {
      app_.mouseMove(*t.form, *t.control);
    } else {
      app_.click(*t.form, *t.control);
    }
  } else if (command == "type") {
    for (char32_t key : unescapeKeys(rest)) {
      // Typing stops once a key has ended the program, so the rest of the text is not sent to an
      // App that has quit.
      if (app_.ended()) break;
      app_.typeKey(key);
    }
  } else if (command == "key") {
    static const std::pair<const char*, FormKey> kKeys[] = {
        {"up", FormKey::Up},         {"down", FormKey::Down}, {"enter", FormKey::Enter},
        {"esc", FormKey::Escape},    {"f1", FormKey::F1},     {"f2", FormKey::F2}};
    const auto* found = std::find_if(std::begin(kKeys), std::end(kKeys),
                                     [&](const auto& k) { return arg == k.first; });
    if (found == std::end(kKeys)) {
      error = "key needs one of up, down, enter, esc, f1, f2, not '" + arg + "'";
      return 2;
    }
    app_.typeFormKey(found->second);
  } else if (command == "paste") {
    app_.pasteText(toUtf8(unescapeKeys(rest)));
  } else if (command == "wait") {
    // At most eleven digits, so stoll cannot overflow; no sign or unit is accepted.
    const bool digits = !arg.empty() && arg.size() < 12 &&
                        std::all_of(arg.begin(), arg.end(),
                                    [](char ch) { return ch >= '0' && ch <= '9'; });
    if (!digits) {
      error = "wait needs a number of milliseconds, not '" + arg + "'";
      return 2;
    }
    // Only the virtual clock moves, by that many milliseconds; nothing waits in real time.
    clock_.advance(std::stoll(arg));
  } else if (command == "close") {
    Form* form = nullptr;
    if (!openForm(arg, form, error)) return 2;
    app_.closeBox(*form);
  } else if (command == "dump") {
    if (!arg.empty()) {
      Form* form = nullptr;
      if (!openForm(arg, form, error)) return 2;
      out_ << dumpForm(*form);
      // Asked for by name, the typing screen also shows its task lines.
      if (auto* frm1 = dynamic_cast<Frm1*>(form)) {
        const std::vector<std::string> lines = frm1->taskLines();
        out_ << "frm1 tasks=" << frm1->taskTotal() << '\n';
        for (std::size_t i = 0; i < lines.size(); ++i) {
          out_ << "task " << i + 1 << ": " << lines[i] << '\n';
        }
      }
    } else {
      for (Form* form : app_.openForms()) out_ << dumpForm(*form);
    }
  } else if (command == "open-text") {
    if (arg.empty()) {
      error = "open-text needs a file";
      return 2;
    }
    const auto gap = arg.find(' ');
    std::filesystem::path file = arg.substr(0, gap);
    // A relative path starts from the start folder when one was set, else it is used as given;
    // whatever follows the first space is passed as the name.
    if (file.is_relative() && !startDir_.empty()) file = startDir_ / file;
    app_.addOwnTextFile(file, gap == std::string::npos ? std::string() : trim(arg.substr(gap + 1)));
  } else if (command == "learner") {
    if (trim(arg).empty()) {
      error = "learner needs a name";
      return 2;
    }
    app_.dispatch([&] { app_.chooseLearnerNamed(trim(arg)); });
  } else if (command == "practice") {
    // Only these two codes are accepted, mapped to the Russian and the US English layout.
    if (arg != "ru" && arg != "en") {
      error = "practice needs ru or en, not '" + arg + "'";
      return 2;
    }
    app_.openPractice(arg == "ru" ? KeyLayout::Russian : KeyLayout::EnglishUs);
  } else if (command == "answer") {
    // The boxes of a scripted run are answered by its printer.
    auto* answers = dynamic_cast<ScriptOutput*>(&app_.messages());
    // Answering needs this printer to be the App's message sink; with any other sink there is
    // nothing to answer.
    if (arg.empty() || !answers) {
      error = arg.empty() ? "answer needs the caption of a button" : "no message boxes to answer";
      return 2;
    }
    answers->answerNext(arg);
  } else if (command == "shot") {
    const auto gap = arg.find(' ');
    if (gap == std::string::npos) {
      error = "shot needs a form and a file";
      return 2;
    }
    Form* form = nullptr;
    if (!openForm(arg.substr(0, gap), form, error)) return 2;
    const std::string path = trim(arg.substr(gap + 1));
    std::string why = "no window layer";
    // why keeps "no window layer" when no shot function was given; a picture that cannot be
    // written returns 1, which is recorded but does not stop the run.
    if (!shot_ || !shot_(*form, path, why)) {
      error = "cannot write " + path + ": " + why;
      return 1;
    }
  } else {
    error = "unknown command '" + command + "'";
    return 2;
  }
  return 0;
}

int ScriptRunner::run(std::istream& script) {
  app_.start();
  std::string line;
  int number = 0;
  // The loop stops as soon as the program has ended, even with lines left in the script.
  while (!app_.ended() && std::getline(script, line)) {
    ++number;
    // Drops the CR of CRLF line endings so it reaches neither type nor an argument.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const std::string bare = trim(line);
    if (bare.empty() || bare.front() == '#') continue;
    std::string error;
    // Leading blanks are removed but trailing ones kept, since type and paste send them; bare
    // being non-empty guarantees that find_first_not_of finds a character.
    const int status = execute(line.substr(line.find_first_not_of(" \t")), error);
    if (status != 0) {
      err_ << "line " << number << ": " << error << '\n';
      // Keeps the worst status met, so a later 1 cannot lower a 2; a 2 also ends the loop.
      status_ = std::max(status_, status);
      if (status == 2) break;
    }
  }
  // quit is called however the loop ended, so the App is shut down after errors too.
  app_.quit();
  out_.flush();
  return status_;
}

}  // namespace pirvo3
