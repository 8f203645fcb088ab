// A window's life on its thread: opening and closing it (the nesting of windows, the process's
// list of open ones, what the display and the journal hear), and its input queue and accept
// loop, which turn what the user did into events.
#include "runtime/ui/window.h"

#include <algorithm>
#include <mutex>
#include <stdexcept>

#include "runtime/core/journal.h"
#include "runtime/ui/display.h"
#include "runtime/ui/threads.h"
#include "runtime/ui/window_internals.h"

namespace qt1cv {

namespace {

// A nest for each thread, so current() needs no lock. The pointers are plain ones: a window has to
// leave through close() before it is destroyed.
thread_local std::vector<Window*> openWindows;  // innermost last

// Every open window of the process with the thread it runs on.
std::mutex everyOpenMutex;
// Built on first use. Callers lock everyOpenMutex first and keep it for as long as they use the
// reference.
std::vector<std::pair<WindowRef, int>>& everyOpen() {
  static std::vector<std::pair<WindowRef, int>> windows;
  return windows;
}

EventKind scrollEvent(ScrollRequest r) {
  switch (r) {
    case ScrollRequest::Top: return EventKind::ScrollTop;
    case ScrollRequest::Bottom: return EventKind::ScrollBottom;
    case ScrollRequest::PageUp: return EventKind::PageUp;
    case ScrollRequest::PageDown: return EventKind::PageDown;
    case ScrollRequest::RowUp: return EventKind::ScrollUp;
    case ScrollRequest::RowDown: return EventKind::ScrollDown;
    case ScrollRequest::Locate: return EventKind::Locate;
  }
  return EventKind::None;
}

EventKind mouseEvent(MouseAction a) {
  switch (a) {
    case MouseAction::Down: return EventKind::MouseDown;
    case MouseAction::Up: return EventKind::MouseUp;
    case MouseAction::In: return EventKind::MouseIn;
    case MouseAction::Out: return EventKind::MouseOut;
    case MouseAction::Move: return EventKind::MouseMove;
  }
  return EventKind::None;
}

}  // namespace

using window_internals::inSlots;
using window_internals::isEditable;

// ----- the input queue -----

std::uint64_t WindowModel::post(Input input) {
  std::lock_guard lock(mutex_);
  // A closed window drops the input and answers 0, the number that queue entries made by the
  // program also carry.
  if (!state_.open) return 0;
  std::uint64_t seq = ++progress_.posted;
  queue_.push_back({std::move(input), seq});
  // Cleared under the same lock as the push, so a poster that reads progress() next cannot mistake
  // an earlier idle for the answer to its own input.
  progress_.idle = false;
  wake_.notify_all();
  return seq;
}

std::uint64_t WindowModel::postAll(std::vector<Input> inputs) {
  std::lock_guard lock(mutex_);
  if (!state_.open || inputs.empty()) return 0;
  // One lock covers the whole batch, so no other input gets in between and the window's thread
  // cannot start on half of it. With posted at 4, three inputs get 5, 6 and 7, and 7 is returned.
  for (Input& input : inputs) queue_.push_back({std::move(input), ++progress_.posted});
  progress_.idle = false;
  wake_.notify_all();
  return progress_.posted;
}

WindowModel::Progress WindowModel::progress() const {
  std::lock_guard lock(mutex_);
  return progress_;
}

// ----- open windows -----

Window* Window::current() { return openWindows.empty() ? nullptr : openWindows.back(); }

std::vector<WindowRef> Window::openOnOtherThreads() {
  std::lock_guard lock(everyOpenMutex);
  std::vector<WindowRef> out;
  for (const auto& [model, thread] : everyOpen())
    if (thread != threadNumber()) out.push_back(model);
  return out;
}

// This only queues a request. Each window ends when its own loop takes the Close input and its
// procedure acts on the CloseWindow event; one that closed in the meantime ignores the post.
void Window::askOtherThreadsToClose() {
  for (const WindowRef& model : openOnOtherThreads()) {
    Input close;
    close.kind = Input::Kind::Close;
    model->post(close);
  }
}

// ----- life and events -----

void Window::open() {
  if (open_) return;
  Display* d = qt1cv::display();
  // Checked before anything is changed, so the throw leaves the window closed and out of both
  // lists.
  if (!d) throw std::logic_error("no display is installed to show window \"" + caption() + "\"");
  // Has to be read before the push below, or the window would find itself as its own outer one.
  Window* outer = current();
  open_ = true;
  closing_ = false;
  openWindows.push_back(this);
  {
    std::lock_guard lock(everyOpenMutex);
    everyOpen().emplace_back(model_, threadNumber());
  }
  display();
  changeState([&](WindowState& s) {
    s.open = true;
    s.active = true;
    s.thread = threadNumber();
    return 0;
  });
  {
    std::lock_guard lock(model_->mutex_);
    Event opened;
    opened.kind = EventKind::OpenWindow;
    // Put in front, so OpenWindow comes before any input posted since the state became open. The 0
    // keeps it out of the count of the user's inputs.
    model_->queue_.push_front({opened, 0});
    model_->progress_.open = true;
    // Loses no notice: while announced_ is false, publish() reports the window as opened whatever
    // this mark says.
    model_->changed_ = false;
  }
  // The display hears of the window when it first shows itself (publish), once the procedure
  // has applied its rules: nothing paints before them, and a window ended before never shows.
  if (outer) {
    outer->changeState([](WindowState& s) { return s.active = false; });
    outer->publish();
  }
}

void Window::close() {
  if (!open_) return;
  open_ = false;
  {
    // Closing the state and emptying the queue under one lock leaves no gap in which an input
    // could slip in. The wake-up lets a waiting nextEvent() see that the window is closed and
    // return false.
    std::lock_guard lock(model_->mutex_);
    model_->state_.open = false;
    model_->state_.active = false;
    model_->queue_.clear();
    model_->progress_.open = false;
    model_->progress_.idle = false;
    model_->changed_ = false;
    model_->wake_.notify_all();
  }
  // Searches for the window instead of popping the last entry, so closing one that is not
  // innermost leaves the others in order.
  openWindows.erase(std::remove(openWindows.begin(), openWindows.end(), this), openWindows.end());
  {
    std::lock_guard lock(everyOpenMutex);
    auto& all = everyOpen();
    all.erase(std::remove_if(all.begin(), all.end(), [&](const auto& w) { return w.first == model_; }), all.end());
  }
  // The window below takes input again before anyone hears that this one closed.
  Window* outer = current();
  if (outer) outer->changeState([](WindowState& s) { return s.active = true; });
  Display* d = qt1cv::display();
  // A window that the display never heard of closes silently, so windowClosed always follows a
  // windowOpened. Resetting announced_ below makes a later open() announce it again.
  if (d && announced_) {
    journalWindow("WINDOW:CLOSE");
    d->windowClosed(model_);
  }
  announced_ = false;
  if (outer) outer->publish();
}

// The journal's line of a window shown to the user or closed: its caption and its thread.
void Window::journalWindow(const char* what) const {
  if (journal::on()) journal::call(what, {journal::text(caption())}, "thread " + journal::number(threadNumber()));
}

void Window::publish(bool opened) {
  bool changed;
  {
    // Reads and clears the mark in one step, so a change made later sets it again for the next
    // call. The lock ends before the display is called, which may then lock the model itself.
    std::lock_guard lock(model_->mutex_);
    changed = model_->changed_;
    model_->changed_ = false;
  }
  Display* d = qt1cv::display();
  if (!d || !open_) return;
  // With opened set, the display is told of the opening again, but the journal gets its line only
  // the first time.
  if (opened || !announced_) {
    if (!announced_) journalWindow("WINDOW:OPEN");
    announced_ = true;
    d->windowOpened(model_);
  } else if (changed) {
    d->windowChanged(model_);
  }
}

bool Window::accept() {
  while (open_) {
    Event ev;
    // False means an input that gave no event, such as typing or a click on a disabled control.
    // The loop then waits on, and event_ keeps its old value until a real event comes.
    if (nextEvent(ev)) {
      event_ = std::move(ev);
      return true;
    }
  }
  return false;
}

bool Window::nextEvent(Event& out) {
  // Shows what the handling of the previous event left behind before the thread goes to sleep.
  display();
  publish();
  WindowModel& m = *model_;
  WindowModel::Queued item;
  {
    std::unique_lock lock(m.mutex_);
    while (m.queue_.empty()) {
      // Announced once for each quiet spell: everything up to taken_ has been dealt with. The lock
      // is released for the display's call, so an input may arrive meanwhile; the continue tests
      // the queue again before waiting.
      if (!m.progress_.idle) {
        m.progress_.idle = true;
        m.progress_.processed = m.taken_;
        ++m.progress_.idleCount;
        lock.unlock();
        if (Display* d = qt1cv::display()) d->windowIdle(model_);
        lock.lock();
        continue;
      }
      if (timer_ > 0) {
        // An input that arrives just as the time runs out goes first, hence the second look at the
        // queue. A wake-up without input waits again for the same deadline.
        if (m.wake_.wait_until(lock, nextTimer_) == std::cv_status::timeout && m.queue_.empty()) {
          // Counted from now and not from the missed deadline, so ticks do not pile up after slow
          // work.
          nextTimer_ = std::chrono::steady_clock::now() + std::chrono::milliseconds(timer_ * 10);
          m.progress_.idle = false;
          out = Event{};
          out.kind = EventKind::Timer;
          return true;
        }
      } else {
        m.wake_.wait(lock);
      }
      if (!m.state_.open) return false;
    }
    m.progress_.idle = false;
    item = std::move(m.queue_.front());
    m.queue_.pop_front();
    // Program events carry 0 and leave taken_ alone: after input 5 and a posted event it is still
    // 5.
    if (item.seq) m.taken_ = item.seq;
  }
  if (auto* ev = std::get_if<Event>(&item.item)) {
    out = std::move(*ev);
    return true;
  }
  // Runs after the lock has ended, because translate() locks the model itself.
  return translate(std::get<Input>(item.item), out);
}

bool Window::acceptsUser(int id) const {
  return withState([&](const WindowState& s) {
    // Climbs from the control through its parents, so a disabled group also stops an enabled
    // button inside it. An unknown id skips the loop and fails at the return below.
    for (const ControlState* c = s.find(id); c; c = s.find(c->parent))
      if (c->hidden || c->disabled) return false;
    return s.find(id) != nullptr;
  });
}

Event Window::keyEvent(const Input& in, bool window, EventKind kind) const {
  Event e;
  e.kind = kind;
  e.key = in.key;
  e.focus = in.control;
  // Field 0 marks the key as the window's own, which sends it to the manager's window handler;
  // focus still tells where the user was.
  e.field = window ? 0 : in.control;
  e.row = in.row;
  e.column = in.column;
  e.zone = in.zone;
  e.x = in.x;
  e.y = in.y;
  return e;
}

bool Window::translateKey(const Input& in, ControlKind kind, Event& out) {
  auto it = extra_.find(in.control);
  // The control's own alert keys come before the window's: a key listed in both is reported with
  // the control as its field.
  bool onControl = in.control != 0 && it != extra_.end() && inSlots(it->second.alerts, in.key);
  if (onControl || alerted(in.key)) {
    out = keyEvent(in, !onControl, EventKind::PreAlertKey);
    std::lock_guard lock(model_->mutex_);
    // AlertKey goes to the front, so it directly follows its PreAlertKey even when more input is
    // already waiting.
    model_->queue_.push_front({keyEvent(in, !onControl, EventKind::AlertKey), 0});
    return true;
  }
  out = Event{};
  if (in.key == KeyCode::Esc) {
    out.kind = EventKind::CloseWindow;
    return true;
  }
  if (in.key != KeyCode::Enter) return false;
  // Enter presses the button that has the focus, otherwise the default one. If several are marked
  // as default, the last in the list wins; a hidden or disabled target gives no event.
  int target = kind == ControlKind::Button ? in.control : 0;
  if (!target)
    withState([&](const WindowState& s) {
      for (const auto& c : s.controls)
        if (c.kind == ControlKind::Button && c.isDefault) target = c.id;
      return 0;
    });
  if (!target || !acceptsUser(target)) return false;
  out.field = target;
  out.kind = EventKind::Accepted;
  return true;
}

// True means that out holds an event for the procedure; false means that the input was refused or
// only changed the state.
bool Window::translate(const Input& in, Event& out) {
  out = Event{};
  out.field = in.control;
  if (in.kind == Input::Kind::Close) {
    out.kind = EventKind::CloseWindow;
    out.field = 0;
    return true;
  }
  // Group stands in for a kind that is not a button, so Enter without a control looks for the
  // default button.
  if (in.kind == Input::Kind::Key && in.control == 0) return translateKey(in, ControlKind::Group, out);
  ControlKind kind;
  int parent;
  {
    // Kind and parent are copied because the pointer c may be used only under the lock.
    std::lock_guard lock(model_->mutex_);
    const ControlState* c = model_->state_.find(in.control);
    if (!c) return false;
    kind = c->kind;
    parent = c->parent;
  }
  // Keys are let through, so Esc and alert keys work even when the control with the focus is
  // disabled.
  if (in.kind != Input::Kind::Key && !acceptsUser(in.control)) return false;
  Extra& x = extra_[in.control];
  switch (in.kind) {
    case Input::Kind::Press:
      // A press on a tab is turned into a choice on its parent, numbered among the sibling tabs
      // from 1: pressing the third gives row 3, and the event names the parent.
      if (kind == ControlKind::Tab) {
        Input tab = in;
        tab.kind = Input::Kind::ChooseTab;
        tab.control = parent;
        int n = 0;
        withState([&](const WindowState& s) {
          for (const auto& t : s.controls)
            if (t.kind == ControlKind::Tab && t.parent == parent) {
              ++n;
              if (t.id == in.control) tab.row = n;
            }
          return 0;
        });
        return translate(tab, out);
      }
      if (kind == ControlKind::Check) {
        int v = value(name(in.control)) ? 0 : 1;
        changeState([&](WindowState&) { return stateOf(in.control).value = v; });
        x.binding.assign(v ? "1" : "0", nullptr);
      }
      if (kind == ControlKind::Radio) {
        int n = 0, chosen = 0;
        withState([&](const WindowState& s) {
          for (const auto& r : s.controls)
            if (r.kind == ControlKind::Radio && r.parent == parent) {
              ++n;
              if (r.id == in.control) chosen = n;
            }
          return 0;
        });
        // The group holds the button's place, 2 for the second, while its binding gets the
        // button's own link. The event names the group, not the button.
        changeState([&](WindowState&) { return stateOf(parent).value = chosen; });
        extra_[parent].binding.assign(x.link, nullptr);
        out.field = parent;
      }
      out.kind = EventKind::Accepted;
      return true;
    // Typing raises no event; the text is stored and marked as pending.
    case Input::Kind::Edit:
      changeState([&](WindowState&) { return stateOf(in.control).text = in.text, 0; });
      x.editPending = true;
      return false;
    case Input::Kind::Accept:
      changeState([&](WindowState& s) {
        stateOf(in.control).text = in.text;
        return s.focus = in.control;
      });
      // Runs after the new text is stored, since that is what it has to judge. A refusal ends here
      // without an Accepted event.
      if (!updateControl(in.control)) return false;
      out.kind = EventKind::Accepted;
      return true;
    case Input::Kind::Focus:
      changeState([&](WindowState& s) { return s.focus = in.control; });
      out.kind = EventKind::Selected;
      // The focus moves for every kind, but only entries, text boxes and lists tell the procedure.
      return isEditable(kind) || kind == ControlKind::List;
    case Input::Kind::Key: return translateKey(in, kind, out);
    case Input::Kind::ChooseRow:
      changeState([&](WindowState& s) {
        stateOf(in.control).list.selected = in.row;
        return s.focus = in.control;
      });
      out.kind = EventKind::NewSelection;
      out.row = in.row;
      return true;
    case Input::Kind::ChooseTab:
      changeState([&](WindowState&) { return stateOf(in.control).value = in.row; });
      out.kind = EventKind::NewSelection;
      out.row = in.row;
      return true;
    case Input::Kind::Scroll:
      out.kind = scrollEvent(in.scroll);
      out.text = in.text;
      return true;
    case Input::Kind::Mouse:
      if (kind == ControlKind::List && in.mouse == MouseAction::Down)
        changeState([&](WindowState&) {
          ListState& l = stateOf(in.control).list;
          l.mouseDownRow = in.row;
          l.mouseDownColumn = in.column;
          l.mouseDownZone = in.zone;
          return 0;
        });
      out = keyEvent(in, false, mouseEvent(in.mouse));
      return true;
    case Input::Kind::SetPageSize:
      // A page has at least one row: a size of 0 or less is stored as 1.
      changeState([&](WindowState&) { return stateOf(in.control).list.pageSize = std::max(1, in.row); });
      out.kind = EventKind::Sized;
      return true;
    case Input::Kind::Close: break;
  }
  return false;
}

bool Window::is(EventKind kind, const std::string& name) const {
  // An empty name asks about the window itself, which is field 0.
  return event_.kind == kind && event_.field == (name.empty() ? 0 : id(name));
}

void Window::post(EventKind kind, const std::string& name) {
  Event e;
  e.kind = kind;
  e.field = name.empty() ? 0 : id(name);
  post(std::move(e));
}

void Window::post(Event event) {
  std::lock_guard lock(model_->mutex_);
  // Goes behind the input already waiting, and its 0 keeps it out of the posted and processed
  // numbers.
  model_->queue_.push_back({std::move(event), 0});
  model_->progress_.idle = false;
  model_->wake_.notify_all();
}

void Window::setTimer(int hundredths) {
  // Zero or a negative value switches the timer off. 150 hundredths make a wait of 1500 ms.
  timer_ = std::max(0, hundredths);
  nextTimer_ = std::chrono::steady_clock::now() + std::chrono::milliseconds(timer_ * 10);
}

void Window::refresh() {
  display();
  publish();
}

void Window::yield() {
  display();
  {
    std::lock_guard lock(model_->mutex_);
    ++model_->progress_.yields;
    // Marked as changed even if nothing is, so a window already shown is reported to the display
    // at each yield.
    model_->changed_ = true;
  }
  publish();
}

std::size_t Window::pending() const {
  std::lock_guard lock(model_->mutex_);
  return model_->queue_.size();
}

// Takes the user's inputs in order and leaves the program's events queued. From input 5, an event
// and input 6 it returns 5 and 6, keeps the event and sets taken_ to 6, so the next idle counts
// both as processed.
std::vector<Input> Window::takeWaitingInput() {
  std::vector<Input> taken;
  std::lock_guard lock(model_->mutex_);
  std::deque<WindowModel::Queued> kept;
  for (WindowModel::Queued& q : model_->queue_) {
    if (auto* in = std::get_if<Input>(&q.item)) {
      taken.push_back(std::move(*in));
      if (q.seq) model_->taken_ = q.seq;
    } else {
      kept.push_back(std::move(q));
    }
  }
  model_->queue_.swap(kept);
  return taken;
}

}  // namespace qt1cv
