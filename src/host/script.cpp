/*
 * Reads a script of one step per line and plays it against a TestDisplay, writing a transcript of
 * the steps and of what changed on the screen after them. parseScript splits a line into words,
 * finds its action in one table and checks its arguments, so a badly written line is refused
 * before any step runs. ScriptPlayer::play finds the action again, runs it on an Impl and has the
 * Impl report the changes. The Impl holds what the steps share: the current window, which a wait
 * step must set before steps that use a window, and how much of the display's history has been
 * told. An exception during play ends it with a FAILED entry; only a ScriptFault marks the script
 * itself as wrong.
 */
#include "host/script.h"

#include <algorithm>
#include <cctype>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>
#include <map>
#include <optional>
#include <set>

#include "host/screen_text.h"
#include "runtime/core/picture.h"
#include "runtime/data/database.h"
#include "runtime/core/text.h"
#include "runtime/ui/keys.h"
#include "runtime/ui/threads.h"

namespace qt1cv::host {

namespace {

// ----- reading -----

std::vector<std::string> splitWords(const std::string& line) {
  // Blanks separate words, and a quoted text is one word even when empty, so type ?X "" gives
  // three words. A quote opens a text only at the start of a word: ab"c d" splits into ab"c and
  // d".
  std::vector<std::string> words;
  std::size_t i = 0;
  while (i < line.size()) {
    if (std::isspace(static_cast<unsigned char>(line[i]))) {
      ++i;
      continue;
    }
    std::string word;
    if (line[i] == '"') {
      ++i;
      bool closed = false;
      while (i < line.size()) {
        char c = line[i++];
        if (c == '"') {
          closed = true;
          break;
        }
        // A backslash escapes only a quote or another backslash; before anything else it stays in
        // the text, so "C:\dir" keeps it. The escaped character is appended below without passing
        // the closing test above.
        if (c == '\\' && i < line.size() && (line[i] == '"' || line[i] == '\\')) c = line[i++];
        word += c;
      }
      if (!closed) throw std::invalid_argument("a quoted text has no closing '\"'");
      // Refuses "a"b, which would otherwise silently become two words.
      if (i < line.size() && !std::isspace(static_cast<unsigned char>(line[i])))
        throw std::invalid_argument("a blank must follow a quoted text");
    } else {
      while (i < line.size() && !std::isspace(static_cast<unsigned char>(line[i]))) word += line[i++];
    }
    words.push_back(word);
  }
  return words;
}

// std::stoi stops at the first character that is not part of a number, so comparing `used` with
// the length refuses "12x". Text without digits or out of int's range throws and leaves `used` at
// 0. The empty text needs its own test, since there 0 equals the length. A sign is accepted: "-3"
// gives -3.
int toNumber(const std::string& s, const char* what) {
  std::size_t used = 0;
  int n = 0;
  try {
    n = std::stoi(s, &used);
  } catch (const std::exception&) {
    used = 0;
  }
  if (used != s.size() || s.empty()) throw std::invalid_argument(std::string(what) + " must be a number, not \"" + s + "\"");
  return n;
}

// Rows, columns, tabs and status zones are counted from 1 in a script, so 0 and negative numbers
// are refused here.
int positive(const std::string& s, const char* what) {
  int n = toNumber(s, what);
  if (n < 1) throw std::invalid_argument(std::string(what) + " counts from 1");
  return n;
}

// Only digits count, so "-1" and the empty text are not numbers here and callers take them as
// names or texts. A run of digits too long for an int passes this test and is refused later by
// toNumber.
bool isNumber(const std::string& s) {
  return !s.empty() && std::all_of(s.begin(), s.end(), [](unsigned char c) { return std::isdigit(c); });
}

// The position just after a quoted text, comment or dollar-quoted text that starts at `i`;
// `i` itself when none starts there.
std::size_t skipQuoted(const std::string& sql, std::size_t i) {
  // Gives the position after the closing mark, or the end of the statement when the mark is
  // missing, so an unclosed text or comment swallows all that follows it.
  auto closing = [&](const std::string& end, std::size_t from) {
    auto at = sql.find(end, from);
    return at == std::string::npos ? sql.size() : at + end.size();
  };
  char c = sql[i];
  if (c == '\'' || c == '"') {
    // A doubled quote inside stands for itself and simply restarts the text.
    return closing(std::string(1, c), i + 1);
  }
  if (sql.compare(i, 2, "--") == 0) return closing("\n", i + 2);
  if (sql.compare(i, 2, "/*") == 0) return closing("*/", i + 2);
  // `tag` includes both dollar signs, as in $body$, and the text runs to the next copy of the same
  // tag. $$ has an empty name and is accepted. $1$ is not a tag because the name starts with a
  // digit, so the '$' counts as plain text.
  if (c == '$') {
    auto end = sql.find('$', i + 1);
    if (end == std::string::npos) return i;
    std::string tag = sql.substr(i, end - i + 1);
    bool name = std::all_of(tag.begin() + 1, tag.end() - 1, [](unsigned char t) { return std::isalnum(t) || t == '_'; });
    if (name && !(tag.size() > 2 && std::isdigit(static_cast<unsigned char>(tag[1])))) return closing(tag, end + 1);
  }
  return i;
}

// A line holds one statement: a ';' may only end it, with nothing but blanks and comments after.
void checkOneStatement(const ScriptStep& s) {
  // The argument exists because parseScript checks the number of arguments before it calls a
  // check.
  const std::string& sql = s.args[0];
  bool ended = false;
  for (std::size_t i = 0; i < sql.size();) {
    bool comment = sql.compare(i, 2, "--") == 0 || sql.compare(i, 2, "/*") == 0;
    std::size_t next = skipQuoted(sql, i);
    unsigned char c = static_cast<unsigned char>(sql[i]);
    // Tells whether something other than blanks, comments and further ';' stands here. "select 1;
    // -- done" passes, "select 1; select 2" throws at the second "select", and in "select ';'" the
    // semicolon is skipped as part of the quoted text.
    bool more = next != i ? !comment : !std::isspace(c) && c != ';';
    if (ended && more)
      throw std::invalid_argument("a sql line runs one statement; put the statement after ';' on a sql line of its own");
    if (c == ';' && next == i) ended = true;
    // Jumps over a whole quoted piece, or moves one character on; without the second case a plain
    // character would stop the scan in place.
    i = next != i ? next : i + 1;
  }
}

const std::map<std::string, int>& buttonNames() {
  static const std::map<std::string, int> names = {
      {"ok", MessageButton::Ok},         {"yes", MessageButton::Yes},       {"no", MessageButton::No},
      {"abort", MessageButton::Abort},   {"retry", MessageButton::Retry},   {"ignore", MessageButton::Ignore},
      {"cancel", MessageButton::Cancel}};
  return names;
}

std::string lower(std::string s) {
  // The lambda takes an unsigned char because std::tolower is undefined for negative values, which
  // letters beyond ASCII would give where char is signed.
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return s;
}

int buttonOf(const std::string& name) {
  auto it = buttonNames().find(lower(name));
  if (it == buttonNames().end())
    throw std::invalid_argument("\"" + name + "\" is not a message button (Ok, Yes, No, Abort, Retry, Ignore, Cancel)");
  return it->second;
}

ScrollRequest scrollOf(const std::string& name) {
  static const std::map<std::string, ScrollRequest> names = {
      {"top", ScrollRequest::Top},         {"bottom", ScrollRequest::Bottom},      {"up", ScrollRequest::RowUp},
      {"down", ScrollRequest::RowDown},    {"page-up", ScrollRequest::PageUp},     {"page-down", ScrollRequest::PageDown}};
  auto it = names.find(lower(name));
  if (it == names.end())
    throw std::invalid_argument("\"" + name + "\" is not a scroll (top, bottom, up, down, page-up, page-down)");
  return it->second;
}

// ----- playing -----

// An expectation that does not hold.
class Mismatch : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A step that cannot be made as written on the window it meets (a tab the sheet does not have,
// typing into a button): the script is wrong, not the program.
class ScriptFault : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

std::string q(const std::string& s) { return "\"" + s + "\""; }

}  // namespace

int parseKeyName(const std::string& name) {
  // A name of digits alone is the key code itself, so "13" gives 13 and "5" gives 5. With a
  // modifier the digit is a character key instead: "Ctrl+5" gives CtrlBase + 53.
  if (isNumber(name)) return toNumber(name, "a key code");
  static const std::map<std::string, int> keys = {
      {"tab", KeyCode::Tab},       {"enter", KeyCode::Enter},       {"esc", KeyCode::Esc},
      {"escape", KeyCode::Esc},    {"pageup", KeyCode::PageUp},     {"pagedown", KeyCode::PageDown},
      {"end", KeyCode::End},       {"home", KeyCode::Home},         {"up", KeyCode::Up},
      {"down", KeyCode::Down},     {"left", 0x25},                  {"right", 0x27},
      {"insert", KeyCode::Insert}, {"delete", KeyCode::Delete},     {"space", 0x20},
      {"mouseleft", KeyCode::MouseLeft}, {"mouseright", KeyCode::MouseRight}, {"doubleclick", KeyCode::MouseLeft2}};
  static const std::map<std::string, int> modifiers = {
      {"shift", KeyCode::ShiftBase}, {"ctrl", KeyCode::CtrlBase}, {"alt", KeyCode::AltBase}};
  int code = 0;
  std::string rest = name;
  // Takes modifiers off the front one by one and adds their bases, so "Ctrl+Shift+a" ends as
  // CtrlBase + ShiftBase + 65. A '+' at the very end is not taken as a separator, so "Ctrl+" is
  // left whole and refused at the bottom as no key.
  for (auto plus = rest.find('+'); plus != std::string::npos && plus + 1 < rest.size(); plus = rest.find('+')) {
    auto m = modifiers.find(lower(rest.substr(0, plus)));
    if (m == modifiers.end()) throw std::invalid_argument("\"" + rest.substr(0, plus) + "\" is not Shift, Ctrl or Alt");
    code += m->second;
    rest = rest.substr(plus + 1);
  }
  std::string key = lower(rest);
  if (auto k = keys.find(key); k != keys.end()) return code + k->second;
  // "F12" gives F1 + 11. "F" alone is too short for this branch and counts as the letter, while
  // "F13" falls through to the error.
  if (key.size() >= 2 && key[0] == 'f' && isNumber(key.substr(1))) {
    int n = toNumber(key.substr(1), "a function key");
    if (n >= 1 && n <= 12) return code + KeyCode::F1 + n - 1;
  }
  if (rest.size() == 1 && std::isalnum(static_cast<unsigned char>(rest[0])))
    return code + std::toupper(static_cast<unsigned char>(rest[0]));
  throw std::invalid_argument("\"" + name + "\" is not a key (Enter, Esc, Tab, F1-F12, Alt+F12, a letter, ...)");
}

// The days the script chose for the date pickers still to open (0: cancel); an unplanned picker
// is cancelled.
struct PlannedDates {
  // Both methods take this lock, so the display may ask for a day on another thread than the one
  // that plays the script.
  std::mutex mutex;
  std::deque<long> days;
  // Each call uses up one planned day. Returning the day the picker shows stands for cancelling,
  // which is the answer both for a planned 0 and for an empty queue.
  long next(long shown) {
    std::lock_guard lock(mutex);
    if (days.empty()) return shown;
    long day = days.front();
    days.pop_front();
    return day ? day : shown;
  }
  // Days are handed out in the order they were planned, so a pick-date or cancel-date step has to
  // come before the step that opens its picker.
  void plan(long day) {
    std::lock_guard lock(mutex);
    days.push_back(day);
  }
};

// The same picture reads the day of a pick-date step and writes days in the transcript, so both
// use one format. It is parsed once, on first use.
const Picture& dayPicture() {
  static const Picture picture = Picture::parse("@d6");
  return picture;
}

// Lives for one call of play: the constructor turns on the recording of text changes and installs
// the date picker, and the destructor undoes both, also when the play fails.
struct ScriptPlayer::Impl {
  TestDisplay& ui;
  std::ostream& out;
  // Set by a wait step and kept after its window closes, which is why window() tests isOpen each
  // time.
  std::optional<WindowDriver> current;
  // The state each window had when it was last reported as current. Because it is kept by id,
  // going back to a window waited for earlier prints only what changed since then.
  std::map<int, WindowState> lastSeen;  // by window id
  // This and the three counts below say how many entries of the display's lists are already in the
  // transcript. The report loops start there, so no entry is printed twice.
  std::size_t windowsReported = 0;      // entries of the display's history reported
  std::size_t messagesReported = 0;
  std::size_t datesReported = 0;
  std::size_t helpReported = 0;
  // The captions open at the last report, against which the next one finds the windows that
  // closed.
  std::vector<std::string> openBefore;
  // Shared with the picker function given to the display, which holds its own reference; a copy of
  // that function can therefore outlive this object without losing the queue.
  std::shared_ptr<PlannedDates> dates = std::make_shared<PlannedDates>();

  Impl(TestDisplay& display, std::ostream& transcript) : ui(display), out(transcript) {
    ui.recordTextChanges(true);
    ui.setDatePicker([dates = dates](long shown) { return dates->next(shown); });
  }
  ~Impl() {
    ui.setDatePicker({});
    ui.recordTextChanges(false);
  }

  // The window of the last `wait`, still open.
  WindowDriver& window() {
    // Both failures are a Mismatch and not a ScriptFault, so play does not blame the script for a
    // window that is missing or has closed.
    if (!current) throw Mismatch("no window is current: wait for one first");
    if (!current->isOpen()) throw Mismatch("the window " + q(current->caption()) + " has closed: wait for another window first");
    return *current;
  }

  // What changed on the screen since the last report: windows opened and closed, message boxes
  // shown, and the current window (whole the first time, its changes afterwards).
  void report() {
    auto history = ui.windowsOpened();
    for (; windowsReported < history.size(); ++windowsReported) out << "   opened " << q(history[windowsReported]) << "\n";
    std::vector<TestDisplay::TextChange> step = ui.takeTextChanges();
    // Stays empty when no window is current or the current one has closed. Every text change of
    // the step is then told with the caption of its window.
    std::optional<WindowState> now;
    if (current && current->isOpen()) now = current->state();
    // The texts that changed in the other windows, those closed during the step included.
    for (const auto& t : step)
      if (!now || t.window != now->id) out << describeTextChange(t, nullptr, "   ");
    reportClosedAndMessages();
    if (now) reportCurrent(*now, step);
  }

  void reportClosedAndMessages() {
    auto open = ui.openWindows();
    // A multiset, because several windows can share a caption. With "A" and "A" open before and a
    // single "A" now, the first finds its match and removes it, and the second is reported as
    // closed.
    std::multiset<std::string> now(open.begin(), open.end());
    for (const auto& caption : openBefore) {
      auto it = now.find(caption);
      if (it == now.end()) out << "   closed " << q(caption) << "\n";
      else now.erase(it);
    }
    openBefore = open;
    auto messages = ui.messagesShown();
    for (; messagesReported < messages.size(); ++messagesReported)
      out << "   message " << describeMessage(messages[messagesReported]) << "\n";
    reportDatesAndHelp();
  }

  // The current window: whole the first time, then each text as it changed during the step and
  // what else changed.
  void reportCurrent(const WindowState& s, const std::vector<TestDisplay::TextChange>& step) {
    auto seen = lastSeen.find(s.id);
    // On first sight the recorded text changes of this window are not listed, since the whole
    // description already shows the texts as they now stand.
    if (seen == lastSeen.end()) {
      out << describeWindow(s, "   ");
    } else {
      // Holds the last text told for each control. When a text goes from "" to "a" to "ab" in one
      // step, both changes are printed and "ab" is kept here, so describeChanges does not tell it
      // again.
      std::map<int, std::string> told;
      for (const auto& t : step)
        if (t.window == s.id) {
          out << describeTextChange(t, &s, "   ");
          told[t.control] = t.after;
        }
      out << describeChanges(seen->second, s, "   ", told);
    }
    // Must come after the comparison above, which still needs the previous state.
    lastSeen[s.id] = s;
  }

  void reportDatesAndHelp() {
    auto picks = ui.datesPicked();
    for (; datesReported < picks.size(); ++datesReported) {
      // A chosen day equal to the shown one is what PlannedDates::next returns to cancel, so it is
      // written as cancelled, even if the script planned that very day.
      const auto& p = picks[datesReported];
      out << "   date picker " << dayPicture().formatDate(p.shown) << " -> "
          << (p.chosen == p.shown ? "cancelled" : dayPicture().formatDate(p.chosen)) << "\n";
    }
    auto help = ui.helpShown();
    for (; helpReported < help.size(); ++helpReported) out << "   help " << q(help[helpReported]) << "\n";
  }

  std::string screen() {
    std::string text = "On screen:\n";
    auto open = ui.openWindows();
    text += "   open windows:";
    if (open.empty()) text += " none";
    for (const auto& c : open) text += " " + q(c);
    text += "\n";
    // waitMessage is called only while a box is pending, so describing the screen does not wait
    // for a box that may never come.
    if (ui.messagePending()) text += "   message waiting: " + describeMessage(ui.waitMessage().request()) + "\n";
    if (current && current->isOpen()) text += describeWindow(current->state(), "   ");
    return text;
  }
};

namespace {

using Impl = ScriptPlayer::Impl;
using StepCheck = void (*)(const ScriptStep&);
using StepRun = void (*)(Impl&, const ScriptStep&);

std::string shown(const std::string& s) { return q(clip(s)); }

void expectText(const std::string& what, const std::string& actual, const std::string& expected) {
  if (!sameText(actual, expected)) throw Mismatch(what + " shows " + shown(actual) + ", not " + shown(expected));
}

// A yes-or-no property of a control: `yes` and `no` name its two states.
void expectState(Impl& p, const std::string& control, bool (WindowDriver::*state)(const std::string&) const,
                 bool wanted, const char* yes, const char* no) {
  // `state` points to a driver method that answers true for the state named `yes`. expect-shown
  // therefore passes `hidden` with wanted == false, and on a hidden control the message reads "is
  // hidden, not shown".
  bool actual = (p.window().*state)(control);
  if (actual != wanted) throw Mismatch(control + " is " + (actual ? yes : no) + ", not " + (wanted ? yes : no));
}

// One row of the table of script actions. The argument counts leave out the action word, and
// `usage` is the text shown when a line has too few or too many. `run` may index arguments up to
// minArgs without testing, because parseScript has enforced the count.
struct Action {
  const char* name;
  int minArgs;
  int maxArgs;  // -1: any number
  const char* usage;
  StepRun run;
  // Called while the script is read, with no window at hand, so it can judge only how the
  // arguments are written. Null where the number of arguments is all that can be tested that
  // early.
  StepCheck check = nullptr;
};

// Only the exception matters; the number is read again when the step runs. It fits actions whose
// second argument is the row.
void checkRow(const ScriptStep& s) { positive(s.args[1], "a row"); }

long dayFrom(const std::string& text) {
  auto day = dayPicture().parseDate(text);
  // Day 0 is refused because a planned 0 means cancel in PlannedDates.
  if (!day || *day == 0) throw std::invalid_argument("\"" + text + "\" is not a date dd/mm/yyyy");
  return *day;
}

// Runs a statement on a connection of its own, as another user working at the same time would,
// and shows the rows it returns.
std::string runOnSecondConnection(const std::string& statement) {
  // Filled by the thread below and read only after join, so they need no lock.
  std::string shown, failure;
  // An exception leaving a thread's function would end the whole program, so it is caught there,
  // carried out as text and thrown again as a Mismatch after join.
  std::thread other([&] {
    try {
      auto st = Database::connection().prepare(statement);
      int rows = 0;
      while (st->step()) {
        ++rows;
        std::string line = "   |";
        for (int i = 0; i < st->columnCount(); ++i) line += " " + valueToText(st->column(i)) + " |";
        shown += line + "\n";
      }
      // The number of rows is known only once all are read, so the heading is put in front of the
      // collected lines at the end.
      shown = "   sql: " + std::to_string(rows) + " row" + (rows == 1 ? "" : "s") + "\n" + shown;
    } catch (const std::exception& e) {
      failure = e.what();
    }
    // Has to run on this thread, whose connection it closes. Standing after the try block, it runs
    // on success and failure alike, and the statement has been destroyed by then.
    Database::closeThreadConnection();
  });
  other.join();
  if (!failure.empty()) throw Mismatch("the database refused the statement: " + failure);
  return shown;
}

// ----- steps the window must allow -----

// "a button", "an entry".
std::string withArticle(ControlKind kind) {
  std::string name = controlKindName(kind);
  return (std::string("aeio").find(name[0]) != std::string::npos ? "an " : "a ") + name;
}

// type and edit go into an entry; anything else is a fault of the script (typing into a button
// would press it).
void requireEntry(Impl& p, const std::string& control) {
  // A control the window does not have passes this test; the driver call that follows has to deal
  // with it.
  WindowState s = p.window().state();
  const ControlState* c = s.find(control);
  if (c && c->kind != ControlKind::Entry && c->kind != ControlKind::TextBox)
    throw ScriptFault(control + " is " + withArticle(c->kind) +
                      ", not an entry: type and edit write into entries (a button is pressed with press)");
}

void chooseTab(Impl& p, const std::string& sheet, int tab) {
  WindowState s = p.window().state();
  if (const ControlState* c = s.find(sheet)) {
    // Counts the Tab controls whose parent is this sheet, so tabs of another sheet in the same
    // window do not count. With two tabs, asking for tab 3 is a ScriptFault. A sheet that is not
    // found goes straight on to selectTab.
    int tabs = 0;
    for (const auto& t : s.controls) tabs += t.kind == ControlKind::Tab && t.parent == c->id;
    if (tab > tabs)
      throw ScriptFault(sheet + " has " + std::to_string(tabs) + " tab" + (tabs == 1 ? "" : "s") + "; there is no tab " +
                        std::to_string(tab));
  }
  p.window().selectTab(sheet, tab);
}

// ----- the sort header -----

// A header's text without its sort mark: "Oficio[-2]" is "Oficio".
std::string withoutSortMark(std::string header) {
  header = clip(header);
  // Only the last bracketed part is cut, so "A[1][2]" becomes "A[1]". A header that ends in ']'
  // without any '[' stays whole.
  if (!header.empty() && header.back() == ']') {
    auto open = header.rfind('[');
    if (open != std::string::npos) header = clip(header.substr(0, open));
  }
  return header;
}

// The list's column (1-based, of all its columns) that COLUMN names: the n-th column shown, or
// the column whose header reads COLUMN.
int headerColumn(Impl& p, const std::string& list, const std::string& column) {
  WindowState s = p.window().state();
  const ControlState* c = s.find(list);
  // A missing control is a Mismatch, while a control that is no list, or a column that is not
  // there, is a ScriptFault and marks the script as wrong.
  if (!c) throw Mismatch("window " + q(s.caption) + " has no control " + list);
  if (c->kind != ControlKind::List) throw ScriptFault(list + " is " + withArticle(c->kind) + ", not a list");
  // Holds the real numbers of the columns with a width above 0. With widths 40, 0 and 60 it
  // becomes {1, 3}, so COLUMN 2 means the list's column 3.
  std::vector<int> shown;
  for (std::size_t i = 0; i < c->list.columns.size(); ++i)
    if (c->list.columns[i].width > 0) shown.push_back(static_cast<int>(i) + 1);
  // Digits are taken as a position, so a column headed "2024" can be reached only by its place in
  // the list.
  if (isNumber(column)) {
    int n = positive(column, "a column");
    if (n > static_cast<int>(shown.size()))
      throw ScriptFault(list + " shows " + std::to_string(shown.size()) + " columns; there is no column " + column);
    return shown[static_cast<std::size_t>(n) - 1];
  }
  // When several shown columns have the same header, the leftmost one is taken.
  for (int i : shown)
    if (sameText(withoutSortMark(c->list.columns[static_cast<std::size_t>(i) - 1].header), column)) return i;
  throw ScriptFault(list + " has no column headed " + q(column));
}

// An empty modifier means a plain left click. checkHeaderStep calls this too, so a misspelt
// modifier is refused while the script is read.
int clickKey(const std::string& modifier) {
  std::string m = lower(modifier);
  if (m.empty()) return KeyCode::MouseLeft;
  if (m == "ctrl") return KeyCode::CtrlMouseLeft;
  if (m == "shift") return KeyCode::ShiftMouseLeft;
  throw std::invalid_argument("\"" + modifier + "\" is not ctrl or shift");
}

// The button pressed on a header cell, held while the pointer moves to `to` (a column, or 0
// outside every cell) and released there.
void pressHeader(Impl& p, const ScriptStep& s, int column, int to, const std::string& modifier) {
  WindowDriver& w = p.window();
  const std::string& list = s.args[0];
  ListZone zone = to > 0 ? ListZone::Header : ListZone::Outside;
  // The order is that of a real click: button down, the key event with its modifier, the move if
  // there is one, then button up. A plain click has to == column and sends no move; a drag to
  // "outside" has to == 0 and is released in the Outside zone.
  w.mouse(list, MouseAction::Down, 0, 0, 0, column, ListZone::Header);
  w.key(clickKey(modifier), list);
  if (to != column) w.mouse(list, MouseAction::Move, 0, 0, 0, to, zone);
  w.mouse(list, MouseAction::Up, 0, 0, 0, to, zone);
}

// The columns (from 1, or header texts) and the modifier of a header step; `at` is where the
// modifier may stand.
void checkHeaderStep(const ScriptStep& s, std::size_t at) {
  // Arguments 1 to at - 1 are columns: one for click-header (at = 2), two for drag-header (at =
  // 3). Only numbers can be tested here; header texts and the word outside wait until the step
  // runs.
  for (std::size_t i = 1; i < at; ++i)
    if (isNumber(s.args[i])) positive(s.args[i], "a column");
  if (s.args.size() > at) clickKey(s.args[at]);
}

// ----- type-ahead -----

// One input of a type-ahead step: its action word and arguments.
using AheadWords = std::vector<std::string>;

// Like Action, but `inputs` only builds the inputs and sends nothing. Its words come without the
// action word, and the argument counts leave it out too.
struct AheadAction {
  const char* name;
  std::size_t minArgs, maxArgs;
  const char* usage;
  std::vector<Input> (*inputs)(Impl&, const AheadWords&);
};

Input inputOf(Input::Kind kind, int control) {
  Input in;
  in.kind = kind;
  in.control = control;
  return in;
}

const std::vector<AheadAction>& aheadActions() {
  static const std::vector<AheadAction> table = {
      {"press", 1, 1, "press CONTROL",
       [](Impl& p, const AheadWords& a) {
         return std::vector<Input>{inputOf(Input::Kind::Press, p.window().controlId(a[0]))};
       }},
      {"type", 2, 2, "type CONTROL TEXT",
       [](Impl& p, const AheadWords& a) {
         requireEntry(p, a[0]);
         int id = p.window().controlId(a[0]);
         Input accept = inputOf(Input::Kind::Accept, id);
         accept.text = a[1];
         // Typing is two inputs in this order, focus on the entry and then acceptance of the text,
         // whereas edit queues a single one.
         return std::vector<Input>{inputOf(Input::Kind::Focus, id), accept};
       }},
      {"edit", 2, 2, "edit CONTROL TEXT",
       [](Impl& p, const AheadWords& a) {
         requireEntry(p, a[0]);
         Input edit = inputOf(Input::Kind::Edit, p.window().controlId(a[0]));
         edit.text = a[1];
         return std::vector<Input>{edit};
       }},
      {"key", 1, 2, "key KEY [CONTROL]",
       [](Impl& p, const AheadWords& a) {
         WindowDriver& w = p.window();
         // Without a CONTROL the key goes to the control that has the focus while the queue is
         // being built. In "press ?A ; key Enter" that is the focus before the press is handled,
         // not after it.
         Input key = inputOf(Input::Kind::Key, a.size() > 1 ? w.controlId(a[1]) : w.state().focus);
         key.key = parseKeyName(a[0]);
         return std::vector<Input>{key};
       }},
      {"close", 0, 0, "close", [](Impl&, const AheadWords&) { return std::vector<Input>{inputOf(Input::Kind::Close, 0)}; }},
  };
  return table;
}

// The inputs of a type-ahead step, separated by ';' words.
std::vector<AheadWords> aheadGroups(const std::vector<std::string>& args) {
  // Starting with one group makes a step without ';' a single input. A leading, trailing or
  // doubled ';' leaves an empty group, which aheadActionOf refuses.
  std::vector<AheadWords> groups(1);
  for (const auto& word : args) {
    if (word == ";") groups.emplace_back();
    else groups.back().push_back(word);
  }
  return groups;
}

const AheadAction& aheadActionOf(const AheadWords& words) {
  for (const auto& a : aheadActions())
    if (!words.empty() && words[0] == a.name) {
      std::size_t n = words.size() - 1;
      if (n < a.minArgs || n > a.maxArgs) throw std::invalid_argument(std::string("in type-ahead, write ") + a.usage);
      return a;
    }
  throw std::invalid_argument(std::string("type-ahead queues press, type, edit, key and close inputs separated by ';'") +
                              (words.empty() ? ", and none is empty" : ", not \"" + words[0] + "\""));
}

void checkTypeAhead(const ScriptStep& s) {
  for (const auto& words : aheadGroups(s.args)) {
    // Must come first: it throws for an empty group and for a wrong number of arguments, so
    // words[0] and, for key, words[1] exist below.
    aheadActionOf(words);
    if (words[0] == "key") parseKeyName(words[1]);
  }
}

void typeAhead(Impl& p, const ScriptStep& s) {
  // All inputs are gathered before the single call that queues them. If a later group fails, for
  // example by typing into a button, nothing of the step has been sent.
  std::vector<Input> inputs;
  for (const auto& words : aheadGroups(s.args)) {
    AheadWords args(words.begin() + 1, words.end());
    for (Input& in : aheadActionOf(words).inputs(p, args)) inputs.push_back(std::move(in));
  }
  p.window().typeAhead(std::move(inputs), "typing ahead");
}

// parseScript and play both find an action here through actionOf, so a new action needs only a row
// in this table. Arguments that can be judged without a window should get a check as well, or a
// mistake in them shows only when the step runs.
const std::vector<Action>& actions() {
  static const std::vector<Action> table = {
      {"wait", 1, 1, "wait CAPTION", [](Impl& p, const ScriptStep& s) { p.current = p.ui.waitWindow(s.args[0]); }},
      {"wait-closed", 0, 0, "wait-closed", [](Impl& p, const ScriptStep&) { p.window().waitClosed(); }},
      {"type", 2, 2, "type CONTROL TEXT",
       [](Impl& p, const ScriptStep& s) {
         requireEntry(p, s.args[0]);
         p.window().type(s.args[0], s.args[1]);
       }},
      {"edit", 2, 2, "edit CONTROL TEXT",
       [](Impl& p, const ScriptStep& s) {
         requireEntry(p, s.args[0]);
         p.window().edit(s.args[0], s.args[1]);
       }},
      {"type-ahead", 1, -1, "type-ahead ACTION ARGUMENTS [; ACTION ARGUMENTS]...", typeAhead, checkTypeAhead},
      {"click-header", 2, 3, "click-header LIST COLUMN [ctrl|shift]",
       [](Impl& p, const ScriptStep& s) {
         int column = headerColumn(p, s.args[0], s.args[1]);
         pressHeader(p, s, column, column, s.args.size() > 2 ? s.args[2] : "");
       },
       [](const ScriptStep& s) { checkHeaderStep(s, 2); }},
      {"drag-header", 3, 4, "drag-header LIST COLUMN COLUMN|outside [ctrl|shift]",
       [](Impl& p, const ScriptStep& s) {
         int column = headerColumn(p, s.args[0], s.args[1]);
         // Both columns are found before the button goes down, so a wrong second column fails
         // without leaving a press half done on the list.
         int to = lower(s.args[2]) == "outside" ? 0 : headerColumn(p, s.args[0], s.args[2]);
         pressHeader(p, s, column, to, s.args.size() > 3 ? s.args[3] : "");
       },
       [](const ScriptStep& s) { checkHeaderStep(s, 3); }},
      {"press", 1, 1, "press CONTROL", [](Impl& p, const ScriptStep& s) { p.window().press(s.args[0]); }},
      {"key", 1, 2, "key KEY [CONTROL]",
       [](Impl& p, const ScriptStep& s) { p.window().key(parseKeyName(s.args[0]), s.args.size() > 1 ? s.args[1] : ""); },
       [](const ScriptStep& s) { parseKeyName(s.args[0]); }},
      {"menu", 2, 2, "menu MENU ITEM", [](Impl& p, const ScriptStep& s) { p.window().menu(s.args[0], s.args[1]); }},
      {"choose", 2, 2, "choose LIST ROW",
       [](Impl& p, const ScriptStep& s) { p.window().chooseRow(s.args[0], positive(s.args[1], "a row")); }, checkRow},
      {"double-click", 2, 2, "double-click LIST ROW",
       [](Impl& p, const ScriptStep& s) { p.window().doubleClick(s.args[0], positive(s.args[1], "a row")); }, checkRow},
      {"popup", 2, 2, "popup LIST ITEM", [](Impl& p, const ScriptStep& s) { p.window().choosePopup(s.args[0], s.args[1]); }},
      {"tab", 2, 2, "tab SHEET NUMBER-OR-TEXT",
       [](Impl& p, const ScriptStep& s) {
         // Digits choose a tab by its place, counted from 1; anything else is taken as the text of
         // the tab.
         if (isNumber(s.args[1])) chooseTab(p, s.args[0], positive(s.args[1], "a tab"));
         else p.window().selectTab(s.args[0], s.args[1]);
       },
       [](const ScriptStep& s) {
         if (isNumber(s.args[1])) positive(s.args[1], "a tab");
       }},
      {"scroll", 2, 2, "scroll LIST top|bottom|up|down|page-up|page-down",
       [](Impl& p, const ScriptStep& s) { p.window().scroll(s.args[0], scrollOf(s.args[1])); },
       [](const ScriptStep& s) { scrollOf(s.args[1]); }},
      {"locate", 2, 2, "locate LIST TEXT",
       [](Impl& p, const ScriptStep& s) { p.window().scroll(s.args[0], ScrollRequest::Locate, s.args[1]); }},
      {"close", 0, 0, "close", [](Impl& p, const ScriptStep&) { p.window().close(); }},
      {"answer", 1, 1, "answer Ok|Yes|No|Abort|Retry|Ignore|Cancel",
       [](Impl& p, const ScriptStep& s) { p.ui.waitMessage().answer(buttonOf(s.args[0])); },
       [](const ScriptStep& s) { buttonOf(s.args[0]); }},
      {"expect", 2, 2, "expect CONTROL TEXT",
       [](Impl& p, const ScriptStep& s) { expectText(s.args[0], p.window().text(s.args[0]), s.args[1]); }},
      {"expect-hidden", 1, 1, "expect-hidden CONTROL",
       [](Impl& p, const ScriptStep& s) { expectState(p, s.args[0], &WindowDriver::hidden, true, "hidden", "shown"); }},
      {"expect-shown", 1, 1, "expect-shown CONTROL",
       [](Impl& p, const ScriptStep& s) { expectState(p, s.args[0], &WindowDriver::hidden, false, "hidden", "shown"); }},
      {"expect-disabled", 1, 1, "expect-disabled CONTROL",
       [](Impl& p, const ScriptStep& s) {
         expectState(p, s.args[0], &WindowDriver::disabled, true, "disabled", "enabled");
       }},
      {"expect-enabled", 1, 1, "expect-enabled CONTROL",
       [](Impl& p, const ScriptStep& s) {
         expectState(p, s.args[0], &WindowDriver::disabled, false, "disabled", "enabled");
       }},
      {"expect-value", 2, 2, "expect-value CONTROL NUMBER",
       [](Impl& p, const ScriptStep& s) {
         int actual = p.window().value(s.args[0]), wanted = toNumber(s.args[1], "a value");
         if (actual != wanted)
           throw Mismatch(s.args[0] + " has the value " + std::to_string(actual) + ", not " + s.args[1]);
       },
       [](const ScriptStep& s) { toNumber(s.args[1], "a value"); }},
      {"expect-focus", 1, 1, "expect-focus CONTROL",
       [](Impl& p, const ScriptStep& s) {
         std::string focus = p.window().focus();
         if (focus != s.args[0]) throw Mismatch("the focus is on " + (focus.empty() ? "no control" : focus) + ", not " + s.args[0]);
       }},
      {"expect-status", 2, 2, "expect-status ZONE TEXT",
       [](Impl& p, const ScriptStep& s) {
         // A script counts status zones from 1 and the driver from 0, so ZONE 1 asks for
         // status(0).
         expectText("status zone " + s.args[0], p.window().status(positive(s.args[0], "a zone") - 1), s.args[1]);
       },
       [](const ScriptStep& s) { positive(s.args[0], "a zone"); }},
      {"expect-rows", 2, 2, "expect-rows LIST COUNT",
       [](Impl& p, const ScriptStep& s) {
         auto rows = p.window().rows(s.args[0]).size();
         if (rows != static_cast<std::size_t>(toNumber(s.args[1], "a count")))
           throw Mismatch(s.args[0] + " shows " + std::to_string(rows) + " rows, not " + s.args[1]);
       },
       [](const ScriptStep& s) { toNumber(s.args[1], "a count"); }},
      {"expect-row", 3, -1, "expect-row LIST ROW CELL...",
       [](Impl& p, const ScriptStep& s) {
         auto rows = p.window().rows(s.args[0]);
         auto n = static_cast<std::size_t>(positive(s.args[1], "a row"));
         if (n > rows.size()) throw Mismatch(s.args[0] + " shows " + std::to_string(rows.size()) + " rows; there is no row " + s.args[1]);
         const auto& row = rows[n - 1];
         // Cells start at argument 2, so argument i is column i - 1. A column the row does not
         // have reads as empty and matches an expected "". Columns beyond the given cells are not
         // compared.
         for (std::size_t i = 2; i < s.args.size(); ++i) {
           std::string cell = i - 2 < row.size() ? row[i - 2] : std::string();
           expectText(s.args[0] + " row " + s.args[1] + " column " + std::to_string(i - 1), cell, s.args[i]);
         }
       },
       checkRow},
      {"pick-date", 1, 1, "pick-date DD/MM/YYYY",
       [](Impl& p, const ScriptStep& s) { p.dates->plan(dayFrom(s.args[0])); },
       [](const ScriptStep& s) { dayFrom(s.args[0]); }},
      {"cancel-date", 0, 0, "cancel-date", [](Impl& p, const ScriptStep&) { p.dates->plan(0); }},
      {"sql", 1, 1, "sql STATEMENT", [](Impl& p, const ScriptStep& s) { p.out << runOnSecondConnection(s.args[0]); },
       checkOneStatement},
      {"expect-message", 1, 1, "expect-message TEXT",
       [](Impl& p, const ScriptStep& s) {
         // Only reads the box; answering it takes an answer step. The text must match exactly,
         // while expect compares through sameText.
         MessageDriver m = p.ui.waitMessage();
         if (m.text() != s.args[0]) throw Mismatch("the message box says " + q(m.text()) + ", not " + q(s.args[0]));
       }},
  };
  return table;
}

const Action& actionOf(const std::string& name) {
  // Action names are matched exactly, so "Wait" is unknown, unlike the names of keys, buttons and
  // scrolls, which may be in either case.
  for (const auto& a : actions())
    if (name == a.name) return a;
  throw std::invalid_argument("unknown action \"" + name + "\"");
}

}  // namespace

namespace {

// Reads one line of at most kMaxScriptLine characters; false at the end of the input.
bool readLine(std::istream& in, std::string& line, std::size_t& total, int number, const std::string& name) {
  line.clear();
  int c = in.get();
  // The input has ended only if there is no character at all. A last line without a line end is
  // still returned, and an empty line gives true with an empty text.
  if (c == std::char_traits<char>::eof()) return false;
  for (; c != std::char_traits<char>::eof() && c != '\n'; c = in.get()) {
    // Tested before the character is added, so a line of exactly kMaxScriptLine characters passes
    // and a longer one is refused without being read to its end.
    if (line.size() == kMaxScriptLine)
      throw ScriptError(name + ":" + std::to_string(number) + ": the line is longer than " +
                        std::to_string(kMaxScriptLine) + " characters");
    line += static_cast<char>(c);
  }
  // The extra 1 stands for the line end, so empty lines count towards the size limit too.
  total += line.size() + 1;
  if (total > kMaxScriptSize)
    throw ScriptError(name + ": the script is larger than " + std::to_string(kMaxScriptSize / 1024) + " KiB");
  return true;
}

// Blanks, tabs, form feeds and the carriage return of a Windows line end.
std::string withoutSpace(const std::string& line) {
  auto space = [](unsigned char c) { return std::isspace(c) != 0; };
  auto b = std::find_if_not(line.begin(), line.end(), space);
  auto e = std::find_if_not(line.rbegin(), line.rend(), space).base();
  // In a line of blanks only, the forward search stops at the end and the backward one at the
  // beginning, so b is not before e and the result is empty.
  return b < e ? std::string(b, e) : std::string();
}

}  // namespace

std::vector<ScriptStep> parseScript(std::istream& in, const std::string& name) {
  std::vector<ScriptStep> steps;
  std::string line;
  std::size_t total = 0;
  // Blank and comment lines are counted as well, so the numbers in messages and in the transcript
  // are those of the script as an editor shows it.
  for (int number = 1; readLine(in, line, total, number, name); ++number) {
    std::string text = withoutSpace(line);
    if (text.empty() || text[0] == '#') continue;
    try {
      // The text is trimmed and not empty, so there is at least one word and words[0] exists.
      auto words = splitWords(text);
      ScriptStep step{number, text, words[0], {words.begin() + 1, words.end()}};
      const Action& a = actionOf(step.action);
      int n = static_cast<int>(step.args.size());
      if (n < a.minArgs || (a.maxArgs >= 0 && n > a.maxArgs)) throw std::invalid_argument(std::string("write ") + a.usage);
      // Runs only after the count has been tested, since the checks index their arguments
      // directly.
      if (a.check) a.check(step);
      steps.push_back(std::move(step));
    } catch (const std::invalid_argument& e) {
      // The reading helpers throw plain std::invalid_argument without knowing where they are; the
      // script's name and line are added here.
      throw ScriptError(name + ":" + std::to_string(number) + ": " + e.what());
    }
  }
  // A read error looks to readLine like the end of the input. Without this test a script that
  // broke off halfway would be played as if it were complete.
  if (in.bad()) throw ScriptError("cannot read the script " + name);
  return steps;
}

ScriptPlayer::ScriptPlayer(TestDisplay& ui, std::ostream& transcript) : ui_(ui), out_(transcript) {}

bool ScriptPlayer::play(const std::vector<ScriptStep>& steps, TestDisplay::Run& run) {
  Impl p(ui_, out_);
  // The step being run, so that the catch block can name its line; null again once the last step
  // is done.
  const ScriptStep* step = nullptr;
  try {
    // Writes what is already on the screen, so the first step's report holds only what came after
    // it.
    p.report();
    for (const auto& s : steps) {
      step = &s;
      // Written before the step runs, so the transcript also shows the step that failed.
      out_ << s.line << "> " << s.text << "\n";
      actionOf(s.action).run(p, s);
      p.report();
    }
    step = nullptr;
    failedLine_ = 0;
    // The script passes only if the procedure returns after the last step and those it started on
    // other threads end within the display's timeout. The report after that picks up the windows
    // closed on the way out.
    run.join();
    if (!waitForProcedures(ui_.timeout()))
      throw Mismatch("procedures started on threads of their own are still running");
    p.report();
    out_ << "passed: " << steps.size() << " steps, the procedure returned\n";
    return true;
  } catch (const std::exception& e) {
    // True only for a ScriptFault; a Mismatch or any other exception counts as a failure of the
    // play and not of the script's wording.
    scriptFault_ = dynamic_cast<const ScriptFault*>(&e) != nullptr;
    failure_ = step ? "line " + std::to_string(step->line) + " (" + step->text + "): " + e.what()
                    : std::string("after the last step: ") + e.what();
    failedLine_ = step ? step->line : 0;
    // Tells what the failing step still changed, before the failure itself and the full picture of
    // the screen are written.
    p.report();
    out_ << "FAILED " << failure_ << "\n" << p.screen();
    return false;
  }
}

}  // namespace qt1cv::host
