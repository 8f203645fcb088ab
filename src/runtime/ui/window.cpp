#include "runtime/ui/window.h"

#include <algorithm>
#include <atomic>
#include <mutex>
#include <stdexcept>

#include "runtime/core/journal.h"
#include "runtime/core/text.h"
#include "runtime/ui/display.h"
#include "runtime/ui/message_box.h"
#include "runtime/ui/threads.h"

namespace qt1cv {

namespace {

std::atomic<int> nextWindowId{1};
thread_local std::vector<Window*> openWindows;  // innermost last

// Every open window of the process with the thread it runs on.
std::mutex everyOpenMutex;
std::vector<std::pair<WindowRef, int>>& everyOpen() {
  static std::vector<std::pair<WindowRef, int>> windows;
  return windows;
}

bool isEditable(ControlKind k) { return k == ControlKind::Entry || k == ControlKind::TextBox; }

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

int takeSlot(std::vector<int>& slots, int key) {
  if (slots.empty()) slots.assign(Window::AlertSlots, 0);
  for (std::size_t i = 0; i < slots.size(); ++i)
    if (slots[i] == key) return static_cast<int>(i) + 1;
  for (std::size_t i = 0; i < slots.size(); ++i)
    if (slots[i] == 0) {
      slots[i] = key;
      return static_cast<int>(i) + 1;
    }
  return 0;
}

bool inSlots(const std::vector<int>& slots, int key) {
  return key != 0 && std::find(slots.begin(), slots.end(), key) != slots.end();
}

}  // namespace

// ----- WindowState / WindowModel -----

const ControlState* WindowState::find(const std::string& name) const {
  for (const auto& c : controls)
    if (c.name == name) return &c;
  return nullptr;
}

const ControlState* WindowState::find(int id) const {
  if (id < 1 || id > static_cast<int>(controls.size())) return nullptr;
  return &controls[static_cast<std::size_t>(id) - 1];
}

WindowModel::WindowModel() : id_(nextWindowId++) { state_.id = id_; }

WindowState WindowModel::snapshot() const {
  std::lock_guard lock(mutex_);
  return state_;
}

std::uint64_t WindowModel::post(Input input) {
  std::lock_guard lock(mutex_);
  if (!state_.open) return 0;
  std::uint64_t seq = ++progress_.posted;
  queue_.push_back({std::move(input), seq});
  progress_.idle = false;
  wake_.notify_all();
  return seq;
}

std::uint64_t WindowModel::postAll(std::vector<Input> inputs) {
  std::lock_guard lock(mutex_);
  if (!state_.open || inputs.empty()) return 0;
  for (Input& input : inputs) queue_.push_back({std::move(input), ++progress_.posted});
  progress_.idle = false;
  wake_.notify_all();
  return progress_.posted;
}

WindowModel::Progress WindowModel::progress() const {
  std::lock_guard lock(mutex_);
  return progress_;
}

// ----- Window: state access -----

template <typename F>
auto Window::withState(F&& f) const {
  std::lock_guard lock(model_->mutex_);
  return f(model_->state_);
}

template <typename F>
auto Window::changeState(F&& f) {
  std::lock_guard lock(model_->mutex_);
  model_->changed_ = true;
  return f(model_->state_);
}

ControlState& Window::stateOf(int id) { return model_->state_.controls.at(static_cast<std::size_t>(id) - 1); }

int Window::require(const std::string& name) const {
  int i = id(name);
  if (i == 0) throw std::out_of_range("window \"" + caption() + "\" has no control " + name);
  return i;
}

Window::Window(std::string caption, WindowKind kind) : model_(std::make_shared<WindowModel>()) {
  model_->state_.caption = std::move(caption);
  model_->state_.kind = kind;
}

Window::~Window() { close(); }

Window* Window::current() { return openWindows.empty() ? nullptr : openWindows.back(); }

std::vector<WindowRef> Window::openOnOtherThreads() {
  std::lock_guard lock(everyOpenMutex);
  std::vector<WindowRef> out;
  for (const auto& [model, thread] : everyOpen())
    if (thread != threadNumber()) out.push_back(model);
  return out;
}

void Window::askOtherThreadsToClose() {
  for (const WindowRef& model : openOnOtherThreads()) {
    Input close;
    close.kind = Input::Kind::Close;
    model->post(close);
  }
}

// ----- building -----

Control Window::add(ControlKind kind, const std::string& name, const std::string& text) {
  if (!name.empty() && ids_.count(name)) throw std::logic_error("control " + name + " defined twice");
  int id = nextId_++;
  if (!name.empty()) ids_[name] = id;
  changeState([&](WindowState& s) {
    ControlState c;
    c.id = id;
    c.name = name;
    c.kind = kind;
    c.text = text;
    s.controls.push_back(std::move(c));
    // A prompt defined before the control it labels.
    if (!name.empty() && kind != ControlKind::Prompt)
      for (auto& p : s.controls)
        if (p.kind == ControlKind::Prompt && p.forControl == 0 && extra_[p.id].link == name) p.forControl = id;
    return 0;
  });
  return Control(*this, id);
}

Control Window::addEntry(const std::string& name, Binding value, const std::string& picture) {
  return add(ControlKind::Entry, name).picture(picture).bind(std::move(value));
}

Control Window::addTextBox(const std::string& name, Binding value) {
  return add(ControlKind::TextBox, name).bind(std::move(value));
}

Control Window::addPrompt(const std::string& name, const std::string& text, const std::string& forEntry) {
  Control c = add(ControlKind::Prompt, name, text);
  extra(c.id()).link = forEntry;
  int target = id(forEntry);
  if (target) changeState([&](WindowState&) { return stateOf(c.id()).forControl = target; });
  return c;
}

Control Window::addString(const std::string& name, Binding value, const std::string& picture) {
  return add(ControlKind::String, name).picture(picture).bind(std::move(value));
}

Control Window::addButton(const std::string& name, const std::string& text) {
  return add(ControlKind::Button, name, text);
}

Control Window::addCheck(const std::string& name, const std::string& text, Binding value) {
  return add(ControlKind::Check, name, text).bind(std::move(value));
}

Control Window::addOption(const std::string& name, const std::string& text, Binding value) {
  return add(ControlKind::Option, name, text).bind(std::move(value));
}

Control Window::addRadio(const std::string& name, const std::string& text, const std::string& option,
                         const std::string& value) {
  Control c = add(ControlKind::Radio, name, text).in(option);
  extra(c.id()).link = value;
  return c;
}

Control Window::addList(const std::string& name, std::vector<ColumnState> columns) {
  Control c = add(ControlKind::List, name);
  setColumns(name, std::move(columns));
  return c;
}

Control Window::addSheet(const std::string& name) { return add(ControlKind::Sheet, name).value(1); }

Control Window::addTab(const std::string& name, const std::string& text, const std::string& sheet) {
  return add(ControlKind::Tab, name, text).in(sheet);
}

Control Window::addGroup(const std::string& name, const std::string& text) {
  return add(ControlKind::Group, name, text);
}

Control Window::addProgress(const std::string& name, int low, int high) {
  Control c = add(ControlKind::Progress, name);
  changeState([&](WindowState&) {
    auto& s = stateOf(c.id());
    s.rangeLow = low;
    s.rangeHigh = high;
    s.value = low;
    return 0;
  });
  return c;
}

Control Window::addImage(const std::string& name, const std::string& file) {
  return add(ControlKind::Image, name, file);
}

Control Window::addRegion(const std::string& name) { return add(ControlKind::Region, name); }

Control Window::addMenu(const std::string& name, const std::string& text, const std::string& parentMenu) {
  Control c = add(ControlKind::Menu, name, text);
  if (!parentMenu.empty()) c.in(parentMenu);
  return c;
}

Control Window::addItem(const std::string& name, const std::string& text, const std::string& menu) {
  return add(ControlKind::Item, name, text).in(menu);
}

Control Window::addSeparator(const std::string& menu) { return add(ControlKind::Separator, {}).in(menu); }

void Window::setStatusZones(const std::vector<int>& widths) {
  changeState([&](WindowState& s) {
    s.status.clear();
    for (int w : widths) s.status.push_back({w, {}});
    return 0;
  });
}

void Window::setHelp(const std::string& help) {
  changeState([&](WindowState& s) { return s.help = help, 0; });
}

void Window::setMaximised(bool maximised) {
  changeState([&](WindowState& s) { return s.maximised = maximised, 0; });
}

bool Window::maximised() const {
  return withState([](const WindowState& s) { return s.maximised; });
}

void Window::setIcon(const std::string& icon) {
  changeState([&](WindowState& s) { return s.icon = icon, 0; });
}

// ----- controls -----

bool Window::has(const std::string& name) const { return ids_.count(name) > 0; }

int Window::id(const std::string& name) const {
  auto it = ids_.find(name);
  return it == ids_.end() ? 0 : it->second;
}

std::string Window::name(int id) const {
  return withState([&](const WindowState& s) {
    const ControlState* c = s.find(id);
    return c ? c->name : std::string();
  });
}

Control Window::control(const std::string& name) { return Control(*this, require(name)); }

std::vector<std::string> Window::names() const {
  return withState([](const WindowState& s) {
    std::vector<std::string> out;
    for (const auto& c : s.controls)
      if (!c.name.empty()) out.push_back(c.name);
    return out;
  });
}

void Window::hide(const std::string& name) {
  int i = require(name);
  changeState([&](WindowState&) { return stateOf(i).hidden = true; });
}

void Window::unhide(const std::string& name) {
  int i = require(name);
  if (extra(i).ruleHidden) return;
  changeState([&](WindowState&) { return stateOf(i).hidden = false; });
}

void Window::disable(const std::string& name) {
  int i = require(name);
  changeState([&](WindowState&) { return stateOf(i).disabled = true; });
}

void Window::enable(const std::string& name) {
  int i = require(name);
  if (extra(i).ruleDisabled) return;
  changeState([&](WindowState&) { return stateOf(i).disabled = false; });
}

void Window::ruleHide(const std::string& name) {
  hide(name);
  extra(require(name)).ruleHidden = true;
}

void Window::showAgain(const std::string& name) {
  extra(require(name)).ruleHidden = false;
  unhide(name);
}

void Window::ruleDisable(const std::string& name) {
  disable(name);
  extra(require(name)).ruleDisabled = true;
}

bool Window::hidden(const std::string& name) const {
  int i = require(name);
  return withState([&](const WindowState& s) { return s.find(i)->hidden; });
}

bool Window::disabled(const std::string& name) const {
  int i = require(name);
  return withState([&](const WindowState& s) { return s.find(i)->disabled; });
}

void Window::setRequired(const std::string& name, bool required) {
  int i = require(name);
  changeState([&](WindowState&) { return stateOf(i).required = required; });
}

bool Window::required(const std::string& name) const {
  int i = require(name);
  return withState([&](const WindowState& s) { return s.find(i)->required; });
}

void Window::setReadOnly(const std::string& name, bool readOnly) {
  int i = require(name);
  changeState([&](WindowState&) { return stateOf(i).readOnly = readOnly; });
}

void Window::setText(const std::string& name, const std::string& text) {
  int i = require(name);
  Extra& x = extra(i);
  x.editPending = false;
  if (!x.binding.empty() && x.binding.assign(text, x.picture ? &*x.picture : nullptr)) {
    display(name);
    return;
  }
  changeState([&](WindowState&) { return stateOf(i).text = text, 0; });
}

std::string Window::text(const std::string& name) const {
  int i = require(name);
  return withState([&](const WindowState& s) { return s.find(i)->text; });
}

void Window::setPrompt(const std::string& entry, const std::string& text) {
  int target = require(entry);
  changeState([&](WindowState& s) {
    for (auto& c : s.controls)
      if (c.kind == ControlKind::Prompt && c.forControl == target) c.text = text;
    return 0;
  });
}

std::string Window::prompt(const std::string& entry) const {
  int target = require(entry);
  return withState([&](const WindowState& s) {
    for (const auto& c : s.controls)
      if (c.kind == ControlKind::Prompt && c.forControl == target) return c.text;
    return std::string();
  });
}

void Window::setValue(const std::string& name, int value) {
  int i = require(name);
  changeState([&](WindowState&) { return stateOf(i).value = value; });
}

int Window::value(const std::string& name) const {
  int i = require(name);
  return withState([&](const WindowState& s) { return s.find(i)->value; });
}

void Window::setCaption(const std::string& caption) {
  changeState([&](WindowState& s) { return s.caption = caption, 0; });
}

std::string Window::caption() const {
  return withState([](const WindowState& s) { return s.caption; });
}

void Window::setStatus(int zone, const std::string& text) {
  changeState([&](WindowState& s) {
    if (zone < 0) return 0;
    if (static_cast<std::size_t>(zone) >= s.status.size()) s.status.resize(static_cast<std::size_t>(zone) + 1);
    s.status[static_cast<std::size_t>(zone)].text = text;
    return 0;
  });
}

std::string Window::status(int zone) const {
  return withState([&](const WindowState& s) {
    return zone >= 0 && static_cast<std::size_t>(zone) < s.status.size() ? s.status[static_cast<std::size_t>(zone)].text
                                                                         : std::string();
  });
}

void Window::setPicture(const std::string& name, const std::string& picture) {
  int i = require(name);
  extra(i).picture = picture.empty() ? std::nullopt : std::optional<Picture>(Picture::parse(picture));
  changeState([&](WindowState&) { return stateOf(i).picture = picture, 0; });
  display(name);
}

void Window::setFile(const std::string& name, const std::string& file) {
  int i = require(name);
  changeState([&](WindowState&) { return stateOf(i).file = file, 0; });
}

void Window::bind(const std::string& name, Binding value) {
  int i = require(name);
  extra(i).binding = std::move(value);
  extra(i).shown.reset();
  display(name);
}

Binding Window::binding(const std::string& name) const {
  auto it = extra_.find(require(name));
  return it == extra_.end() ? Binding() : it->second.binding;
}

void Window::displayControl(int id) {
  Extra& x = extra_[id];
  if (x.binding.empty() || x.editPending) return;
  std::string shown = x.binding.format(x.picture ? &*x.picture : nullptr);  // outside the lock
  x.shown = shown;
  std::lock_guard lock(model_->mutex_);
  ControlState& c = stateOf(id);
  int value = c.value;
  std::string text = c.text;
  switch (c.kind) {
    case ControlKind::Check: value = !isBlank(shown) && trim(shown) != "0"; break;
    case ControlKind::Option: {
      value = 0;
      int n = 0;
      for (const auto& r : model_->state_.controls)
        if (r.kind == ControlKind::Radio && r.parent == id) {
          ++n;
          if (sameText(trim(extra_[r.id].link), trim(shown))) value = n;
        }
      break;
    }
    case ControlKind::Progress: value = std::atoi(shown.c_str()); break;
    default: text = shown;
  }
  if (value == c.value && text == c.text) return;
  c.value = value;
  c.text = std::move(text);
  model_->changed_ = true;
}

void Window::display() {
  for (int i = 1; i < nextId_; ++i) displayControl(i);
}

void Window::display(const std::string& name) { displayControl(require(name)); }

bool Window::updateControl(int id) {
  Extra& x = extra_[id];
  std::string contents;
  ControlKind kind;
  bool readOnly;
  {
    std::lock_guard lock(model_->mutex_);
    const ControlState& c = stateOf(id);
    contents = c.text;
    kind = c.kind;
    readOnly = c.readOnly;
  }
  // A read-only control shows its value; what is typed into it never reaches the value.
  if (!isEditable(kind) || x.binding.empty() || readOnly) return true;
  const bool edited = !x.shown || contents != *x.shown;
  x.editPending = false;
  if (!edited) return true;
  const Picture* picture = x.picture ? &*x.picture : nullptr;
  if (std::string why = x.binding.refusal(contents, picture); !why.empty()) {
    // The value stays as it was; the entry keeps what was typed and the focus, to be mended.
    x.editPending = true;
    changeState([&](WindowState& s) { return s.focus = id; });
    message(why, "Revise", Icon::Exclamation);
    return false;
  }
  return x.binding.assign(contents, picture);
}

bool Window::update() {
  bool taken = true;
  for (int i = 1; i < nextId_ && taken; ++i) taken = updateControl(i);
  return taken;
}

bool Window::update(const std::string& name) { return updateControl(require(name)); }

void Window::select(const std::string& name) {
  int i = require(name);
  changeState([&](WindowState& s) { return s.focus = i; });
}

int Window::focus() const {
  return withState([](const WindowState& s) { return s.focus; });
}

// ----- lists -----

void Window::setColumns(const std::string& list, std::vector<ColumnState> columns) {
  int i = require(list);
  changeState([&](WindowState&) { return stateOf(i).list.columns = std::move(columns), 0; });
}

std::vector<ColumnState> Window::columns(const std::string& list) const { return listState(list).columns; }

void Window::setPage(const std::string& list, std::vector<std::vector<std::string>> rows, int selected, bool moreAbove,
                     bool moreBelow) {
  int i = require(list);
  changeState([&](WindowState&) {
    ListState& l = stateOf(i).list;
    l.rows = std::move(rows);
    l.selected = selected;
    l.moreAbove = moreAbove;
    l.moreBelow = moreBelow;
    return 0;
  });
}

int Window::selectedRow(const std::string& list) const { return listState(list).selected; }

void Window::setSelectedRow(const std::string& list, int row) {
  int i = require(list);
  changeState([&](WindowState&) { return stateOf(i).list.selected = row; });
}

int Window::pageSize(const std::string& list) const { return listState(list).pageSize; }

void Window::setPageSize(const std::string& list, int rows) {
  int i = require(list);
  changeState([&](WindowState&) { return stateOf(i).list.pageSize = std::max(1, rows); });
}

void Window::setPopup(const std::string& list, std::vector<PopupItem> items) {
  int i = require(list);
  changeState([&](WindowState&) { return stateOf(i).list.popup = std::move(items), 0; });
}

std::vector<PopupItem> Window::popup(const std::string& list) const { return listState(list).popup; }

ListState Window::listState(const std::string& list) const {
  int i = require(list);
  return withState([&](const WindowState& s) { return s.find(i)->list; });
}

// ----- alerts -----

int Window::alert(int key) { return takeSlot(alerts_, key); }

int Window::alert(const std::string& control, int key) { return takeSlot(extra(require(control)).alerts, key); }

void Window::unalert(int key) { std::replace(alerts_.begin(), alerts_.end(), key, 0); }

bool Window::alerted(int key) const { return inSlots(alerts_, key); }

bool Window::alerted(const std::string& control, int key) const {
  auto it = extra_.find(require(control));
  return it != extra_.end() && inSlots(it->second.alerts, key);
}

int Window::alertSlot(int slot) const {
  if (slot < 1 || slot > static_cast<int>(alerts_.size())) return 0;
  return alerts_[static_cast<std::size_t>(slot) - 1];
}

// ----- life and events -----

void Window::open() {
  if (open_) return;
  Display* d = qt1cv::display();
  if (!d) throw std::logic_error("no display is installed to show window \"" + caption() + "\"");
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
    model_->queue_.push_front({opened, 0});
    model_->progress_.open = true;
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
    std::lock_guard lock(model_->mutex_);
    model_->state_.open = false;
    model_->state_.active = false;
    model_->queue_.clear();
    model_->progress_.open = false;
    model_->progress_.idle = false;
    model_->changed_ = false;
    model_->wake_.notify_all();
  }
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
    std::lock_guard lock(model_->mutex_);
    changed = model_->changed_;
    model_->changed_ = false;
  }
  Display* d = qt1cv::display();
  if (!d || !open_) return;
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
    if (nextEvent(ev)) {
      event_ = std::move(ev);
      return true;
    }
  }
  return false;
}

bool Window::nextEvent(Event& out) {
  display();
  publish();
  WindowModel& m = *model_;
  WindowModel::Queued item;
  {
    std::unique_lock lock(m.mutex_);
    while (m.queue_.empty()) {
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
        if (m.wake_.wait_until(lock, nextTimer_) == std::cv_status::timeout && m.queue_.empty()) {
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
    if (item.seq) m.taken_ = item.seq;
  }
  if (auto* ev = std::get_if<Event>(&item.item)) {
    out = std::move(*ev);
    return true;
  }
  return translate(std::get<Input>(item.item), out);
}

bool Window::acceptsUser(int id) const {
  return withState([&](const WindowState& s) {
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
  bool onControl = in.control != 0 && it != extra_.end() && inSlots(it->second.alerts, in.key);
  if (onControl || alerted(in.key)) {
    out = keyEvent(in, !onControl, EventKind::PreAlertKey);
    std::lock_guard lock(model_->mutex_);
    model_->queue_.push_front({keyEvent(in, !onControl, EventKind::AlertKey), 0});
    return true;
  }
  out = Event{};
  if (in.key == KeyCode::Esc) {
    out.kind = EventKind::CloseWindow;
    return true;
  }
  if (in.key != KeyCode::Enter) return false;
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

bool Window::translate(const Input& in, Event& out) {
  out = Event{};
  out.field = in.control;
  if (in.kind == Input::Kind::Close) {
    out.kind = EventKind::CloseWindow;
    out.field = 0;
    return true;
  }
  if (in.kind == Input::Kind::Key && in.control == 0) return translateKey(in, ControlKind::Group, out);
  ControlKind kind;
  int parent;
  {
    std::lock_guard lock(model_->mutex_);
    const ControlState* c = model_->state_.find(in.control);
    if (!c) return false;
    kind = c->kind;
    parent = c->parent;
  }
  if (in.kind != Input::Kind::Key && !acceptsUser(in.control)) return false;
  Extra& x = extra_[in.control];
  switch (in.kind) {
    case Input::Kind::Press:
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
        changeState([&](WindowState&) { return stateOf(parent).value = chosen; });
        extra_[parent].binding.assign(x.link, nullptr);
        out.field = parent;
      }
      out.kind = EventKind::Accepted;
      return true;
    case Input::Kind::Edit:
      changeState([&](WindowState&) { return stateOf(in.control).text = in.text, 0; });
      x.editPending = true;
      return false;
    case Input::Kind::Accept:
      changeState([&](WindowState& s) {
        stateOf(in.control).text = in.text;
        return s.focus = in.control;
      });
      if (!updateControl(in.control)) return false;
      out.kind = EventKind::Accepted;
      return true;
    case Input::Kind::Focus:
      changeState([&](WindowState& s) { return s.focus = in.control; });
      out.kind = EventKind::Selected;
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
      changeState([&](WindowState&) { return stateOf(in.control).list.pageSize = std::max(1, in.row); });
      out.kind = EventKind::Sized;
      return true;
    case Input::Kind::Close: break;
  }
  return false;
}

bool Window::is(EventKind kind, const std::string& name) const {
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
  model_->queue_.push_back({std::move(event), 0});
  model_->progress_.idle = false;
  model_->wake_.notify_all();
}

void Window::setTimer(int hundredths) {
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
    model_->changed_ = true;
  }
  publish();
}

std::size_t Window::pending() const {
  std::lock_guard lock(model_->mutex_);
  return model_->queue_.size();
}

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

// ----- Control -----

Control& Control::in(const std::string& parent) {
  int p = window_->require(parent);
  window_->changeState([&](WindowState&) { return window_->stateOf(id_).parent = p; });
  return *this;
}

Control& Control::bind(Binding value) {
  window_->extra(id_).binding = std::move(value);
  window_->displayControl(id_);
  return *this;
}

Control& Control::picture(const std::string& p) {
  window_->setPicture(name(), p);
  return *this;
}

Control& Control::status(const std::string& text) {
  window_->changeState([&](WindowState&) { return window_->stateOf(id_).status = text, 0; });
  return *this;
}

Control& Control::tip(const std::string& text) {
  window_->changeState([&](WindowState&) { return window_->stateOf(id_).tip = text, 0; });
  return *this;
}

Control& Control::at(int x, int y, int width, int height) {
  window_->changeState([&](WindowState&) { return window_->stateOf(id_).at = Rect{x, y, width, height}, 0; });
  return *this;
}

Control& Control::hide() {
  window_->changeState([&](WindowState&) { return window_->stateOf(id_).hidden = true; });
  return *this;
}

Control& Control::disable() {
  window_->changeState([&](WindowState&) { return window_->stateOf(id_).disabled = true; });
  return *this;
}

Control& Control::required(bool on) {
  window_->changeState([&](WindowState&) { return window_->stateOf(id_).required = on; });
  return *this;
}

Control& Control::readOnly(bool on) {
  window_->changeState([&](WindowState&) { return window_->stateOf(id_).readOnly = on; });
  return *this;
}

Control& Control::secret() {
  window_->changeState([&](WindowState&) { return window_->stateOf(id_).secret = true; });
  return *this;
}

Control& Control::isDefault() {
  window_->changeState([&](WindowState&) { return window_->stateOf(id_).isDefault = true; });
  return *this;
}

Control& Control::alert(int key) {
  takeSlot(window_->extra(id_).alerts, key);
  return *this;
}

Control& Control::value(int v) {
  window_->changeState([&](WindowState&) { return window_->stateOf(id_).value = v; });
  return *this;
}

Control& Control::drop() {
  window_->changeState([&](WindowState&) { return window_->stateOf(id_).list.drop = true; });
  return *this;
}

}  // namespace qt1cv
