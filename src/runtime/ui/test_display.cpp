/*
 * Stands in for the screen so that a test can drive windows and message boxes from its own thread.
 * The program runs on a Run's thread and reports its windows, boxes and other requests here, where
 * they are kept under mutex_, and changed_ wakes the waiting test. A WindowDriver posts an input
 * and then waits until the program's thread has settled, so the test's next statement sees the
 * result; a MessageDriver does the same with an answer. A wait that sees no progress for the
 * timeout throws, with a description of what is open.
 */
#include "runtime/ui/test_display.h"

#include <algorithm>
#include <atomic>
#include <iostream>
#include <sstream>
#include <utility>

#include "runtime/ui/stop_dialog.h"
#include "runtime/ui/threads.h"

namespace qt1cv {

// Shared between the program's thread, blocked in messageBox, and the test's MessageDriver.
// `request` and `thread` are set before the box is published; `answer` and `taken` change under
// the display's mutex_.
struct MessageDriver::Box {
  MessageRequest request;
  int thread = 0;      // the thread that waits for the answer
  // 0 means not answered yet, so a button's code must not be 0.
  int answer = 0;
  bool taken = false;  // the program has its answer
};

namespace {

// Lets tests name menus, items and tabs without their access key marks: "&Cargar" and "Cargar"
// compare equal.
std::string withoutAmpersand(const std::string& s) {
  std::string out;
  for (char c : s)
    if (c != '&') out += c;
  return out;
}

std::string quoted(const std::string& s) { return "\"" + s + "\""; }

}  // namespace

// ----- TestDisplay -----

TestDisplay::TestDisplay(std::chrono::milliseconds timeout) : timeout_(timeout), previous_(qt1cv::display()) {
  // previous_ was read before this line replaces the display. The destructor puts it back, so
  // nested displays must end in the reverse order of their creation.
  setDisplay(this);
  installStopDialog();
}

TestDisplay::~TestDisplay() {
  // Comes first, while this object is still the display: the program's threads go on reporting to
  // it as their windows close.
  windUp([this] {
    // windUp calls the predicate without holding mutex_, so it takes the lock itself.
    std::lock_guard lock(mutex_);
    return open_.empty() && boxes_.empty();
  });
  removeStopDialog();
  setDisplay(previous_);
}

// The wait ends in failure only once the timeout has passed since it began and since the screen
// last moved.
template <typename Pred>
void TestDisplay::waitFor(std::unique_lock<std::mutex>& lock, Pred pred, const std::string& what) {
  const auto began = std::chrono::steady_clock::now();
  // The predicate runs with mutex_ held, and before the deadline is looked at, so a condition met
  // at the last moment still succeeds.
  while (!pred()) {
    // Worked out anew on each pass, because progress moves it. With a timeout of 1000 ms, a wait
    // begun at 0 whose screen last moved at 700 fails at 1700.
    auto deadline = std::max(began, lastProgress_) + timeout_;
    if (std::chrono::steady_clock::now() >= deadline)
      throw TestDisplayError("timed out after " + std::to_string(timeout_.count()) + " ms without progress " + what +
                             "\n" + describe());
    // Releases mutex_ while sleeping, which lets the program's threads report. A wake-up without
    // cause only leads to another look at the predicate.
    changed_.wait_until(lock, deadline);
  }
}

// Reads open_ and boxes_ without locking: the caller holds mutex_, which cannot be locked twice by
// one thread.
std::string TestDisplay::describe() const {
  std::ostringstream out;
  out << "open windows:";
  if (open_.empty()) out << " none";
  for (const auto& w : open_) {
    auto p = w->progress();
    WindowState s = w->snapshot();
    out << "\n  " << quoted(s.caption) << " (thread " << s.thread << (s.active ? ", active" : ", below another window")
        << (p.idle ? ", waiting for input" : ", busy") << ")";
  }
  out << "\nmessage boxes waiting:";
  if (boxes_.empty()) out << " none";
  for (const auto& b : boxes_)
    if (!b->answer) out << "\n  " << quoted(b->request.caption) << ": " << quoted(b->request.text);
  return out.str();
}

// Tells whether a program thread has come to rest, in a message box, in its active window or with
// no window open. The caller holds mutex_.
bool TestDisplay::settled(int thread) const {
  // Boxes are looked at first: a thread blocked in one is still in the middle of its window's
  // event, so the window's own progress would not show it at rest.
  for (const auto& b : boxes_)
    if (!b->answer && b->thread == thread) return true;
  bool windowOfThread = false;
  for (const auto& w : open_) {
    WindowState s = w->snapshot();
    if (s.thread != thread || !s.open) continue;
    windowOfThread = true;
    if (!s.active) continue;
    auto p = w->progress();
    // Being idle is not enough, since a window may not have noticed a new input yet. With 4 inputs
    // posted and 3 processed the thread is not settled.
    return p.idle && p.processed == p.posted;
  }
  // A thread whose windows are open but none active is between a nested window's close and
  // its caller's return to its own window.
  return !windowOfThread;
}

// Ends what is open without the test's help. The caller must not hold mutex_, which is locked here
// and may be locked by `done` too.
void TestDisplay::windUp(const std::function<bool()>& done) {
  {
    std::lock_guard lock(mutex_);
    // Releases the threads blocked in messageBox, which then choose an answer themselves.
    windingUp_ = true;
    changed_.notify_all();
  }
  // After five seconds it returns whether or not `done` holds, so a caller that depends on the
  // outcome has to ask again, as Run's destructor does.
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (!done() && std::chrono::steady_clock::now() < deadline) {
    std::vector<WindowRef> windows;
    {
      std::lock_guard lock(mutex_);
      // Works on a copy, so mutex_ is free while the closes are posted and threads can open and
      // close windows.
      windows = open_;
    }
    // Goes from the newest window to the oldest, because a nested window has to end before its
    // caller can handle a close. Each round posts again, which also reaches windows opened in the
    // meantime.
    for (auto it = windows.rbegin(); it != windows.rend(); ++it) {
      Input close;
      close.kind = Input::Kind::Close;
      (*it)->post(close);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  std::lock_guard lock(mutex_);
  // From here on a message box waits for a real answer again.
  windingUp_ = false;
}

TestDisplay::Run TestDisplay::start(std::function<void()> procedure) { return Run(*this, std::move(procedure)); }

WindowDriver TestDisplay::waitWindow(const std::string& caption) {
  // Several open windows may bear the caption; the last one is the most recently opened.
  return waitWindows(caption, 1).back();
}

std::vector<WindowDriver> TestDisplay::waitWindows(const std::string& caption, int count) {
  std::unique_lock lock(mutex_);
  std::vector<WindowRef> found;
  waitFor(
      lock,
      [&] {
        found.clear();
        for (const auto& w : open_) {
          auto p = w->progress();
          // A window counts only once it has worked through its input and waits for more, so a
          // driver never starts on one still being set up.
          if (p.open && p.idle && p.processed == p.posted && w->snapshot().caption == caption) found.push_back(w);
        }
        // More than `count` windows may match, and then all are returned, in the order they were
        // opened.
        if (static_cast<int>(found.size()) >= count) return true;
        // Fails at once instead of sitting out the timeout when nothing is running that could
        // still open the window.
        if (nothingLeft())
          throw TestDisplayError("the procedure returned without opening " + quoted(caption) + "\n" + describe());
        return false;
      },
      "waiting for " + std::to_string(count) + " window(s) " + quoted(caption) + " waiting for input");
  std::vector<WindowDriver> out;
  for (auto& w : found) out.emplace_back(*this, w);
  return out;
}

MessageDriver TestDisplay::waitMessage() {
  std::unique_lock lock(mutex_);
  std::shared_ptr<MessageDriver::Box> box;
  waitFor(
      lock,
      [&] {
        // Picks the oldest unanswered box. An answered one stays in boxes_ until its thread wakes
        // up and removes it, so it has to be passed over.
        for (const auto& b : boxes_)
          if (!b->answer) return (box = b), true;
        return false;
      },
      "waiting for a message box");
  return MessageDriver(*this, box);
}

bool TestDisplay::nothingLeft() const {
  bool boxWaiting = std::any_of(boxes_.begin(), boxes_.end(), [](const auto& b) { return !b->answer; });
  // started_ keeps a wait made before any procedure was started from failing early. The caller
  // holds mutex_.
  return started_ && runsGoing_ == 0 && open_.empty() && !boxWaiting && runningProcedures() == 0;
}

bool TestDisplay::messagePending() const {
  std::lock_guard lock(mutex_);
  return std::any_of(boxes_.begin(), boxes_.end(), [](const auto& b) { return !b->answer; });
}

std::vector<std::string> TestDisplay::openWindows() const {
  std::lock_guard lock(mutex_);
  std::vector<std::string> out;
  for (const auto& w : open_) out.push_back(w->snapshot().caption);
  return out;
}

std::vector<std::string> TestDisplay::windowsOpened() const {
  std::lock_guard lock(mutex_);
  // Holds the caption each window had when it opened, including windows closed since.
  return history_;
}

std::vector<MessageRequest> TestDisplay::messagesShown() const {
  std::lock_guard lock(mutex_);
  return shown_;
}

void TestDisplay::setDatePicker(std::function<long(long)> picker) {
  std::lock_guard lock(mutex_);
  datePicker_ = std::move(picker);
}

std::vector<TestDisplay::DatePick> TestDisplay::datesPicked() const {
  std::lock_guard lock(mutex_);
  return datesPicked_;
}

std::vector<std::string> TestDisplay::helpShown() const {
  std::lock_guard lock(mutex_);
  return helpShown_;
}

// Recording starts from what the open windows show now, so that a window opened before it
// reports its first change like any other.
void TestDisplay::recordTextChanges(bool on) {
  std::lock_guard lock(mutex_);
  recordTexts_ = on;
  // Only the texts to compare with are dropped; changes already recorded stay until
  // takeTextChanges collects them.
  lastTexts_.clear();
  if (on)
    for (const auto& w : open_) rememberTexts(w->snapshot());
}

std::vector<TestDisplay::TextChange> TestDisplay::takeTextChanges() {
  std::lock_guard lock(mutex_);
  // Leaves the record empty, so each change is handed out once.
  return std::exchange(textChanges_, {});
}

void TestDisplay::rememberTexts(const WindowState& state) {
  auto& last = lastTexts_[state.id];
  for (const auto& c : state.controls) last[c.id] = c.text;
}

void TestDisplay::noteTexts(const WindowState& state) {
  if (!recordTexts_) return;
  // A window not seen before only has its texts remembered; there is nothing yet to compare them
  // with.
  if (!lastTexts_.count(state.id)) return rememberTexts(state);
  auto& last = lastTexts_[state.id];
  for (const auto& c : state.controls) {
    auto it = last.find(c.id);
    // A control that appeared after the window's last report counts as a change from the empty
    // text.
    if (it == last.end() || it->second != c.text)
      textChanges_.push_back(
          {state.id, c.id, it == last.end() ? std::string() : it->second, c.text, state.caption, c.name, c.secret});
    last[c.id] = c.text;
  }
}

// Compares the text and value of each control with the last report and stores the new ones. Other
// differences, such as the focus or a list's rows, do not count. The caller holds mutex_.
bool TestDisplay::moved(const WindowState& state) {
  std::vector<std::pair<std::string, int>> shown;
  shown.reserve(state.controls.size());
  for (const auto& c : state.controls) shown.emplace_back(c.text, c.value);
  auto& last = shownValues_[state.id];
  bool changed = last != shown;
  last = std::move(shown);
  return changed;
}

// The window joins the open ones and, when texts are recorded, shows its first texts in one step:
// recording that starts meanwhile finds it in either place.
void TestDisplay::windowOpened(const WindowRef& window) {
  WindowState state = window->snapshot();
  std::lock_guard lock(mutex_);
  if (recordTexts_) rememberTexts(state);
  // The result is dropped because opening is progress in any case; the call stores the values that
  // later reports are compared with.
  moved(state);
  noteProgress();
  open_.push_back(window);
  history_.push_back(state.caption);
  changed_.notify_all();
}

void TestDisplay::windowChanged(const WindowRef& window) {
  WindowState state = window->snapshot();
  std::lock_guard lock(mutex_);
  noteTexts(state);
  // A report that alters no text or value still wakes the waiters, but does not extend their time.
  // A program that keeps redrawing the same screen therefore runs into the timeout.
  if (moved(state)) noteProgress();
  changed_.notify_all();
}

void TestDisplay::windowClosed(const WindowRef& window) {
  std::lock_guard lock(mutex_);
  open_.erase(std::remove(open_.begin(), open_.end(), window), open_.end());
  shownValues_.erase(window->id());
  noteProgress();
  changed_.notify_all();
}

// Becoming idle is not counted as progress; it only makes the waiters look at settled() again.
void TestDisplay::windowIdle(const WindowRef&) {
  std::lock_guard lock(mutex_);
  changed_.notify_all();
}

// Runs on the program's thread and blocks it until a MessageDriver answers or the display winds
// up.
int TestDisplay::messageBox(const MessageRequest& request) {
  auto box = std::make_shared<MessageDriver::Box>();
  box->request = request;
  // Ties the box to its thread, so that settled() sees this thread at rest while the box waits.
  box->thread = threadNumber();
  std::unique_lock lock(mutex_);
  boxes_.push_back(box);
  shown_.push_back(request);
  changed_.notify_all();
  // There is no time limit here; the timeout applies on the test's side, in waitFor.
  changed_.wait(lock, [&] { return box->answer != 0 || windingUp_; });
  // Reached without an answer only when winding up. Cancel is preferred where offered, otherwise
  // the default button is used: the stop dialog, with Abort and Ignore, gets Ignore.
  if (!box->answer) {
    auto offered = request.buttonList();
    bool cancel = std::find(offered.begin(), offered.end(), MessageButton::Cancel) != offered.end();
    box->answer = cancel ? MessageButton::Cancel : request.defaultButton;
  }
  boxes_.erase(std::remove(boxes_.begin(), boxes_.end(), box), boxes_.end());
  // Lets answer() return only after this thread has left its wait. For a thread without an open
  // window settled() holds at once, so it could not show that by itself.
  box->taken = true;
  changed_.notify_all();
  return box->answer;
}

long TestDisplay::pickDate(long day, const WindowRef&) {
  std::function<long(long)> picker;
  {
    std::lock_guard lock(mutex_);
    // Copied out and called without mutex_, so the picker may itself use the display. Without a
    // picker the day comes back unchanged.
    picker = datePicker_;
  }
  long chosen = picker ? picker(day) : day;
  std::lock_guard lock(mutex_);
  datesPicked_.push_back({day, chosen});
  changed_.notify_all();
  return chosen;
}

void TestDisplay::setPrintDialog(std::function<PrintChoice(const PrintRequest&)> dialog) {
  std::lock_guard lock(mutex_);
  printDialog_ = std::move(dialog);
}

std::vector<PrintRequest> TestDisplay::printsOffered() const {
  std::lock_guard lock(mutex_);
  return printsOffered_;
}

PrintChoice TestDisplay::choosePrinter(const PrintRequest& request) {
  std::function<PrintChoice(const PrintRequest&)> dialog;
  {
    std::lock_guard lock(mutex_);
    dialog = printDialog_;
    // Recorded before the dialog runs, so the request is listed even if the dialog throws. The
    // dialog is called without mutex_, like the date picker.
    printsOffered_.push_back(request);
  }
  PrintChoice choice = dialog ? dialog(request) : Display::choosePrinter(request);
  changed_.notify_all();
  return choice;
}

void TestDisplay::showHelp(const std::string& keyword, const WindowRef&) {
  std::lock_guard lock(mutex_);
  helpShown_.push_back(keyword);
  changed_.notify_all();
}

void TestDisplay::setClipboard(const std::string& text) {
  std::lock_guard lock(mutex_);
  // Every text is kept in order; clipboard() gives the last one and clipboardHistory() all of
  // them.
  clipboard_.push_back(text);
}

void TestDisplay::setWaitCursor(bool busy) {
  std::lock_guard lock(mutex_);
  cursor_.push_back(busy);
}

std::vector<bool> TestDisplay::cursorChanges() const {
  std::lock_guard lock(mutex_);
  return cursor_;
}

std::string TestDisplay::clipboard() const {
  std::lock_guard lock(mutex_);
  return clipboard_.empty() ? std::string() : clipboard_.back();
}

std::vector<std::string> TestDisplay::clipboardHistory() const {
  std::lock_guard lock(mutex_);
  return clipboard_;
}

// ----- Run -----

struct TestDisplay::Run::State {
  // Guards `finished` and `failure`. The thread holds its own reference to the state, which
  // therefore outlives a Run that had to detach its thread.
  std::mutex mutex;
  std::condition_variable done;
  bool finished = false;
  std::string failure;
};

TestDisplay::Run::Run(TestDisplay& ui, std::function<void()> procedure) : ui_(&ui), state_(std::make_shared<State>()) {
  {
    std::lock_guard lock(ui.mutex_);
    // Counted before the thread exists: otherwise a waitWindow made right after start could find
    // nothing running and give up in nothingLeft().
    ui.started_ = true;
    ++ui.runsGoing_;
  }
  thread_ = std::thread([state = state_, procedure = std::move(procedure), display = &ui] {
    std::string failure;
    // An exception that left a std::thread's function would terminate the process, so its text is
    // kept for join() to throw on the test's thread.
    try {
      runThreadStartSteps();
      procedure();
    } catch (const std::exception& e) {
      failure = e.what();
    } catch (...) {
      failure = "unknown exception";
    }
    {
      std::lock_guard lock(state->mutex);
      state->finished = true;
      state->failure = failure;
      state->done.notify_all();
    }
    // The state's lock has been released by now, so the two mutexes are not held together. The
    // wake-up lets waitWindows notice that nothing is left to open its window.
    std::lock_guard lock(display->mutex_);
    --display->runsGoing_;
    display->changed_.notify_all();
  });
}

bool TestDisplay::Run::finished() const {
  std::lock_guard lock(state_->mutex);
  return state_->finished;
}

void TestDisplay::Run::join() {
  {
    std::unique_lock lock(state_->mutex);
    // Allows timeout_ from the call of join, however much the screen moves meanwhile, unlike
    // waitFor.
    if (!state_->done.wait_for(lock, ui_->timeout_, [&] { return state_->finished; })) {
      // Given up before the display's mutex is taken, to keep to the rule that the two are not
      // held at once.
      lock.unlock();
      std::lock_guard uiLock(ui_->mutex_);
      throw TestDisplayError("timed out after " + std::to_string(ui_->timeout_.count()) +
                             " ms waiting for the procedure to return\n" + ui_->describe());
    }
  }
  // A second join skips this, since the thread is gone, but reports a failure again.
  if (thread_.joinable()) thread_.join();
  if (!state_->failure.empty()) throw TestDisplayError("the procedure threw: " + state_->failure);
}

TestDisplay::Run::~Run() {
  // After a successful join there is nothing to do. Destroying a std::thread that is still
  // joinable would terminate the process, so the paths below end in join or detach.
  if (!thread_.joinable()) return;
  if (!finished()) ui_->windUp([this] { return finished(); });
  // Asked again because windUp may have run out of time. Joining a thread that has not finished
  // could block the test for good.
  if (finished()) {
    thread_.join();
  } else {
    std::cerr << "TestDisplay: a procedure did not end; its thread is left behind\n";
    thread_.detach();
  }
}

// ----- WindowDriver -----

const ControlState& WindowDriver::find(const WindowState& s, const std::string& control) const {
  // The result refers into `s`. A caller that needs it beyond one expression keeps the state in a
  // variable first, as press() does.
  if (const ControlState* c = s.find(control)) return *c;
  throw TestDisplayError("window " + quoted(s.caption) + " has no control " + control);
}

int WindowDriver::idOf(const std::string& control) const { return find(state(), control).id; }

std::string WindowDriver::caption() const { return state().caption; }
bool WindowDriver::isOpen() const { return model_->progress().open; }
bool WindowDriver::has(const std::string& control) const { return state().find(control) != nullptr; }
std::string WindowDriver::text(const std::string& control) const { return find(state(), control).text; }
bool WindowDriver::hidden(const std::string& control) const { return find(state(), control).hidden; }
bool WindowDriver::disabled(const std::string& control) const { return find(state(), control).disabled; }
bool WindowDriver::required(const std::string& control) const { return find(state(), control).required; }
int WindowDriver::value(const std::string& control) const { return find(state(), control).value; }

std::string WindowDriver::prompt(const std::string& entry) const {
  WindowState s = state();
  // The prompt is found by the control it belongs to, not by its name or place in the window.
  int target = find(s, entry).id;
  for (const auto& c : s.controls)
    if (c.kind == ControlKind::Prompt && c.forControl == target) return c.text;
  throw TestDisplayError("entry " + entry + " has no prompt");
}

std::string WindowDriver::focus() const {
  WindowState s = state();
  // The state holds the focus as a control id; with no such control the answer is blank.
  const ControlState* c = s.find(s.focus);
  return c ? c->name : std::string();
}

std::string WindowDriver::status(int zone) const {
  WindowState s = state();
  // Zones count from 0, unlike rows and columns; one outside the bar gives a blank text.
  return zone >= 0 && static_cast<std::size_t>(zone) < s.status.size() ? s.status[static_cast<std::size_t>(zone)].text
                                                                       : std::string();
}

std::vector<std::string> WindowDriver::headers(const std::string& list) const {
  std::vector<std::string> out;
  WindowState s = state();
  for (const auto& c : find(s, list).list.columns) out.push_back(c.header);
  return out;
}

std::vector<std::vector<std::string>> WindowDriver::rows(const std::string& list) const {
  return find(state(), list).list.rows;
}

std::vector<std::string> WindowDriver::column(const std::string& list, int column) const {
  std::vector<std::string> out;
  // Columns count from 1. A row too short for the column gives a blank, so the result has one
  // element per row and its positions match rows().
  for (const auto& r : rows(list))
    out.push_back(column >= 1 && static_cast<std::size_t>(column) <= r.size() ? r[static_cast<std::size_t>(column) - 1]
                                                                              : std::string());
  return out;
}

int WindowDriver::selectedRow(const std::string& list) const { return find(state(), list).list.selected; }

std::vector<std::string> WindowDriver::popup(const std::string& list) const {
  std::vector<std::string> out;
  WindowState s = state();
  for (const auto& i : find(s, list).list.popup) out.push_back(i.text);
  return out;
}

std::vector<std::string> WindowDriver::menuItems(const std::string& menuText) const {
  WindowState s = state();
  std::vector<std::string> out;
  for (const auto& m : s.controls)
    if (m.kind == ControlKind::Menu && withoutAmpersand(m.text) == withoutAmpersand(menuText))
      for (const auto& i : s.controls)
        if (i.parent == m.id && i.kind == ControlKind::Item) out.push_back(i.text);
  return out;
}

void WindowDriver::send(Input input, const std::string& what) {
  // Caption and thread are read before the input is posted, since the input may close this window.
  std::string doing = what + " in window " + quoted(caption());
  int thread = state().thread;
  std::unique_lock lock(ui_->mutex_);
  // post returns 0 when the window no longer takes input; without this check the wait could
  // succeed for an input that was never handled.
  if (model_->post(std::move(input)) == 0) throw TestDisplayError(doing + ": the window is closed");
  // Waits for the thread rather than this window: the input may have opened another window or a
  // message box, and the thread then comes to rest there.
  ui_->waitFor(lock, [&] { return ui_->settled(thread); }, doing);
}

void WindowDriver::type(const std::string& entry, const std::string& text) {
  // The focus moves in a step of its own, and the program handles what follows from that before
  // the text is accepted.
  focusOn(entry);
  Input in;
  in.kind = Input::Kind::Accept;
  in.control = idOf(entry);
  in.text = text;
  send(in, "typing " + quoted(text) + " into " + entry);
}

// Sends the text as an edit in progress: unlike type(), it neither moves the focus nor accepts the
// entry.
void WindowDriver::edit(const std::string& entry, const std::string& text) {
  Input in;
  in.kind = Input::Kind::Edit;
  in.control = idOf(entry);
  in.text = text;
  send(in, "editing " + entry);
}

void WindowDriver::focusOn(const std::string& control) {
  Input in;
  in.kind = Input::Kind::Focus;
  in.control = idOf(control);
  send(in, "moving the focus to " + control);
}

void WindowDriver::press(const std::string& control) {
  WindowState s = state();
  const ControlState& c = find(s, control);
  // Checked here so that a test cannot press what a user could not reach.
  if (c.hidden || c.disabled)
    throw TestDisplayError("cannot press " + control + " in window " + quoted(s.caption) + ": it is " +
                           (c.hidden ? "hidden" : "disabled"));
  Input in;
  in.kind = Input::Kind::Press;
  in.control = c.id;
  send(in, "pressing " + control);
}

void WindowDriver::key(int keyCode, const std::string& control) {
  Input in;
  in.kind = Input::Kind::Key;
  in.key = keyCode;
  // Without a control named, the key goes to the one that has the focus.
  in.control = control.empty() ? state().focus : idOf(control);
  send(in, "pressing key " + std::to_string(keyCode));
}

void WindowDriver::menu(const std::string& menuText, const std::string& itemText) {
  WindowState s = state();
  for (const auto& m : s.controls) {
    if (m.kind != ControlKind::Menu || withoutAmpersand(m.text) != withoutAmpersand(menuText)) continue;
    for (const auto& i : s.controls)
      if (i.parent == m.id && i.kind == ControlKind::Item && withoutAmpersand(i.text) == withoutAmpersand(itemText)) {
        if (i.hidden || i.disabled) throw TestDisplayError("menu item " + quoted(itemText) + " is not available");
        Input in;
        in.kind = Input::Kind::Press;
        in.control = i.id;
        send(in, "choosing menu " + quoted(menuText) + " > " + quoted(itemText));
        return;
      }
  }
  throw TestDisplayError("window " + quoted(s.caption) + " has no menu item " + quoted(menuText) + " > " +
                         quoted(itemText));
}

void WindowDriver::chooseRow(const std::string& list, int row) {
  WindowState s = state();
  const ControlState& c = find(s, list);
  // Rows count from 1 among those the list shows now, not among all rows of its file.
  if (row < 1 || static_cast<std::size_t>(row) > c.list.rows.size())
    throw TestDisplayError(list + " shows " + std::to_string(c.list.rows.size()) + " rows; there is no row " +
                           std::to_string(row));
  Input in;
  in.kind = Input::Kind::ChooseRow;
  in.control = c.id;
  in.row = row;
  send(in, "choosing row " + std::to_string(row) + " of " + list);
}

void WindowDriver::doubleClick(const std::string& list, int row) {
  chooseRow(list, row);
  // Choosing the row may already have closed the window, and a key sent then would throw.
  if (!isOpen()) return;
  key(KeyCode::MouseLeft2, list);
}

void WindowDriver::choosePopup(const std::string& list, const std::string& itemText) {
  WindowState s = state();
  for (const auto& i : find(s, list).list.popup)
    if (withoutAmpersand(i.text) == withoutAmpersand(itemText)) {
      Input in;
      in.kind = Input::Kind::Press;
      // A popup item stands for a control of the window; choosing the item presses that control.
      in.control = i.control;
      send(in, "choosing " + quoted(itemText) + " from the popup menu of " + list);
      return;
    }
  throw TestDisplayError(list + " has no popup item " + quoted(itemText));
}

void WindowDriver::selectTab(const std::string& sheet, int tab) {
  Input in;
  in.kind = Input::Kind::ChooseTab;
  in.control = idOf(sheet);
  // The input's `row` carries the tab's number, counted from 1.
  in.row = tab;
  send(in, "choosing tab " + std::to_string(tab) + " of " + sheet);
}

void WindowDriver::selectTab(const std::string& sheet, const std::string& tabText) {
  WindowState s = state();
  int sheetId = find(s, sheet).id, n = 0;
  for (const auto& c : s.controls)
    if (c.kind == ControlKind::Tab && c.parent == sheetId) {
      ++n;
      if (withoutAmpersand(c.text) == withoutAmpersand(tabText)) return selectTab(sheet, n);
    }
  throw TestDisplayError(sheet + " has no tab " + quoted(tabText));
}

void WindowDriver::scroll(const std::string& list, ScrollRequest request, const std::string& text) {
  Input in;
  in.kind = Input::Kind::Scroll;
  in.control = idOf(list);
  in.scroll = request;
  in.text = text;
  send(in, "scrolling " + list);
}

void WindowDriver::mouse(const std::string& control, MouseAction action, int x, int y, int row, int column,
                         ListZone zone) {
  Input in;
  in.kind = Input::Kind::Mouse;
  in.control = idOf(control);
  in.mouse = action;
  in.x = x;
  in.y = y;
  in.row = row;
  in.column = column;
  in.zone = zone;
  send(in, "using the mouse on " + control);
}

void WindowDriver::setPageSize(const std::string& list, int rows) {
  Input in;
  in.kind = Input::Kind::SetPageSize;
  in.control = idOf(list);
  // Here `row` carries the number of rows the list is to show.
  in.row = rows;
  send(in, "resizing " + list);
}

void WindowDriver::typeAhead(std::vector<Input> inputs, const std::string& what) {
  std::string doing = what + " in window " + quoted(caption());
  int thread = state().thread;
  std::unique_lock lock(ui_->mutex_);
  // Posts all inputs together and waits once, so the later ones are already queued while the
  // program handles the first. Separate calls would let it settle after each.
  if (model_->postAll(std::move(inputs)) == 0) throw TestDisplayError(doing + ": the window is closed");
  ui_->waitFor(lock, [&] { return ui_->settled(thread); }, doing);
}

void WindowDriver::close() {
  Input in;
  in.kind = Input::Kind::Close;
  send(in, "closing the window");
}

void WindowDriver::waitClosed() {
  std::unique_lock lock(ui_->mutex_);
  // Posts nothing and looks only at this window: its thread may still be busy when the wait ends.
  ui_->waitFor(lock, [&] { return !model_->progress().open; }, "waiting for window " + quoted(model_->snapshot().caption) + " to close");
}

// ----- MessageDriver -----

const MessageRequest& MessageDriver::request() const { return box_->request; }

void MessageDriver::answer(int button) {
  auto offered = buttons();
  if (std::find(offered.begin(), offered.end(), button) == offered.end())
    throw TestDisplayError("the message box " + quoted(text()) + " does not offer button " + std::to_string(button));
  std::unique_lock lock(ui_->mutex_);
  // Looked at under the lock, since another driver or the winding up may have answered in the
  // meantime.
  if (box_->answer) throw TestDisplayError("the message box " + quoted(text()) + " was answered already");
  box_->answer = button;
  ui_->changed_.notify_all();
  // Besides taking the answer, the thread has to reach its next resting place, so the test can go
  // straight on to the following window or box.
  ui_->waitFor(lock, [&] { return box_->taken && ui_->settled(box_->thread); },
               "waiting for the program to go on after the answer");
}

}  // namespace qt1cv
