/*
 * Builds and changes the state of a window that its own thread and a display share. Each control
 * is one entry in the model's list, and its id is its position there plus one, so names resolve to
 * ids and ids to entries. What a display may read lives in the model behind its mutex; bindings,
 * parsed pictures and rule flags stay on the window's side without a lock. Values travel out
 * through displayControl, which formats a binding into the control, and back through
 * updateControl, which checks the typed text and assigns it. Parents must be added before the
 * controls placed in them.
 */
#include "runtime/ui/window.h"

#include <algorithm>
#include <atomic>
#include <mutex>
#include <stdexcept>

#include "runtime/core/text.h"
#include "runtime/ui/message_box.h"
#include "runtime/ui/window_internals.h"

namespace qt1cv {

using window_internals::inSlots;
using window_internals::isEditable;

namespace {

// Atomic because procedures on different threads build windows at the same time, and each window
// needs its own number.
std::atomic<int> nextWindowId{1};

// Returns the 1-based slot that holds the key, taking a free one if needed, or 0 when all are
// taken. The slots are created on the first call, so an empty vector means that no alert was ever
// set.
int takeSlot(std::vector<int>& slots, int key) {
  if (slots.empty()) slots.assign(Window::AlertSlots, 0);
  // The whole vector is searched for the key before a free slot is taken. With keys 10, 20, 30 in
  // slots 1 to 3 and 20 released, asking for 30 must give 3; a single pass would stop at the gap
  // and store 30 a second time in slot 2.
  for (std::size_t i = 0; i < slots.size(); ++i)
    if (slots[i] == key) return static_cast<int>(i) + 1;
  for (std::size_t i = 0; i < slots.size(); ++i)
    if (slots[i] == 0) {
      slots[i] = key;
      return static_cast<int>(i) + 1;
    }
  return 0;
}

}  // namespace

// ----- WindowState / WindowModel -----

const ControlState* WindowState::find(const std::string& name) const {
  for (const auto& c : controls)
    if (c.name == name) return &c;
  return nullptr;
}

// Relies on ids being dense and in list order: id 1 is at index 0. Ids outside the list, 0
// included, give nullptr. The pointer goes into the vector, so it is good only until a control is
// added.
const ControlState* WindowState::find(int id) const {
  if (id < 1 || id > static_cast<int>(controls.size())) return nullptr;
  return &controls[static_cast<std::size_t>(id) - 1];
}

WindowModel::WindowModel() : id_(nextWindowId++) { state_.id = id_; }

// Copies under the lock, so the caller can read the result at leisure while the window's thread
// goes on changing the original.
WindowState WindowModel::snapshot() const {
  std::lock_guard lock(mutex_);
  return state_;
}

// ----- Window: state access -----

ControlState& Window::stateOf(int id) { return model_->state_.controls.at(static_cast<std::size_t>(id) - 1); }

// Turns a name into an id that is sure to exist, or throws. Callers therefore use the result of
// find(id) without a null check; that holds as long as controls are only ever appended.
int Window::require(const std::string& name) const {
  int i = id(name);
  if (i == 0) throw std::out_of_range("window \"" + caption() + "\" has no control " + name);
  return i;
}

// The model is written without its lock here because no other thread can have a reference to it
// yet.
Window::Window(std::string caption, WindowKind kind) : model_(std::make_shared<WindowModel>()) {
  model_->state_.caption = std::move(caption);
  model_->state_.kind = kind;
}

Window::~Window() { close(); }

// ----- building -----

Control Window::add(ControlKind kind, const std::string& name, const std::string& text) {
  // The duplicate check comes before the id is taken, so a refused control leaves no gap in the
  // numbering. Unnamed controls may repeat, but can be reached only by id.
  if (!name.empty() && ids_.count(name)) throw std::logic_error("control " + name + " defined twice");
  int id = nextId_++;
  if (!name.empty()) ids_[name] = id;
  // The entry is appended in the same call that took the id, which keeps the rule that id equals
  // index plus one. Reordering or erasing entries would make every stored id, parent and
  // forControl point at the wrong control.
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

// The picture is set before the binding, so the first display of the value is already formatted
// with it.
Control Window::addEntry(const std::string& name, Binding value, const std::string& picture) {
  return add(ControlKind::Entry, name).picture(picture).bind(std::move(value));
}

Control Window::addTextBox(const std::string& name, Binding value) {
  return add(ControlKind::TextBox, name).bind(std::move(value));
}

// Works in either order of definition. If the entry exists, it is linked here; if not, the
// remembered name lets add() make the link when a control of that name arrives. A blank name never
// matches, since unnamed controls are not registered.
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

// The option must exist already, or in() throws. The link holds the value that stands for this
// radio; displayControl compares it with the option's bound value. Adding a radio does not
// recompute the option, so its choice shows after the option is next displayed.
Control Window::addRadio(const std::string& name, const std::string& text, const std::string& option,
                         const std::string& value) {
  Control c = add(ControlKind::Radio, name, text).in(option);
  extra(c.id()).link = value;
  return c;
}

// The columns are set by name, so a list needs a name.
Control Window::addList(const std::string& name, std::vector<ColumnState> columns) {
  Control c = add(ControlKind::List, name);
  setColumns(name, std::move(columns));
  return c;
}

// Starts on tab 1, as tabs count from 1.
Control Window::addSheet(const std::string& name) { return add(ControlKind::Sheet, name).value(1); }

Control Window::addTab(const std::string& name, const std::string& text, const std::string& sheet) {
  return add(ControlKind::Tab, name, text).in(sheet);
}

Control Window::addGroup(const std::string& name, const std::string& text) {
  return add(ControlKind::Group, name, text);
}

// Starts at the low end of the range, so the bar is empty until a value arrives.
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

// A blank parent leaves the menu at parent 0, the menu bar; in() would throw for a blank name.
Control Window::addMenu(const std::string& name, const std::string& text, const std::string& parentMenu) {
  Control c = add(ControlKind::Menu, name, text);
  if (!parentMenu.empty()) c.in(parentMenu);
  return c;
}

Control Window::addItem(const std::string& name, const std::string& text, const std::string& menu) {
  return add(ControlKind::Item, name, text).in(menu);
}

Control Window::addSeparator(const std::string& menu) { return add(ControlKind::Separator, {}).in(menu); }

// Replaces the zones and blanks their texts, so texts have to be set again afterwards.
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

// Leaves out unnamed controls such as separators, so positions in the result are not control ids.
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

// Does nothing while a rule hides the control; showAgain is the way past that.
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

// hide() goes first and throws for an unknown name before any flag is touched. The flag then makes
// later unhide() calls ineffective.
void Window::ruleHide(const std::string& name) {
  hide(name);
  extra(require(name)).ruleHidden = true;
}

// The flag has to be cleared first, because unhide() returns early while it is set.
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

// For a bound control the text goes into the value and comes back formatted by display(), so what
// is shown may differ from what was passed. Only when there is no binding, or it does not take the
// text, is the text stored as given.
void Window::setText(const std::string& name, const std::string& text) {
  int i = require(name);
  Extra& x = extra(i);
  // Drops a refused edit; otherwise displayControl would skip the control and leave the old typed
  // text on view.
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

// Changes every prompt linked to the entry, while prompt() reads the first one in window order. An
// entry without a prompt is left as it is.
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

// Sets only the shown state, not the binding. For a bound check, option or progress control the
// next display computes the value from the binding again.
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

// A negative zone is ignored. A zone past the end extends the bar: with 2 zones, setting zone 4
// makes 5, the new ones with width 0 and blank text except the one set.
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

// Keeps two forms: the parsed picture on the window's side for formatting and checking, and its
// text in the state for the display. A blank picture removes the parsed one, and the value is
// shown again at once.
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

// Forgets what the old binding showed, so its text is not taken for the new value's. If a refused
// edit is pending, nothing is displayed and the typed text still counts as edited at the next
// update.
void Window::bind(const std::string& name, Binding value) {
  int i = require(name);
  extra(i).binding = std::move(value);
  extra(i).shown.reset();
  display(name);
}

Binding Window::binding(const std::string& name) const {
  // Looks the entry up with find because operator[] would insert one, which a const method cannot
  // do.
  auto it = extra_.find(require(name));
  return it == extra_.end() ? Binding() : it->second.binding;
}

// Moves a bound value into the control's state. An entry with a refused edit is skipped, so a
// refresh does not wipe out what the user still has to correct.
void Window::displayControl(int id) {
  Extra& x = extra_[id];
  if (x.binding.empty() || x.editPending) return;
  std::string shown = x.binding.format(x.picture ? &*x.picture : nullptr);  // outside the lock
  // Recorded even if nothing visible changes, because updateControl compares against it to tell
  // whether the user edited the text.
  x.shown = shown;
  std::lock_guard lock(model_->mutex_);
  ControlState& c = stateOf(id);
  int value = c.value;
  std::string text = c.text;
  switch (c.kind) {
    // Check, option and progress controls turn the bound text into a number and keep their
    // caption. For a check, blank and "0" give 0, and "1" gives 1.
    case ControlKind::Check: value = !isBlank(shown) && trim(shown) != "0"; break;
    case ControlKind::Option: {
      // The value is the position among this option's own radios, in window order. With links A,
      // B, C and a bound value of B, n is 2 at the match, so the value is 2. It stays 0 when no
      // radio matches.
      value = 0;
      int n = 0;
      for (const auto& r : model_->state_.controls)
        if (r.kind == ControlKind::Radio && r.parent == id) {
          ++n;
          // The lookup may insert into extra_ while x is still a reference into it; unordered_map
          // keeps references valid when it grows.
          if (sameText(trim(extra_[r.id].link), trim(shown))) value = n;
        }
      break;
    }
    case ControlKind::Progress: value = std::atoi(shown.c_str()); break;
    default: text = shown;
  }
  // Without a difference the model is not marked as changed, so displaying everything again costs
  // the display nothing for controls that stayed the same.
  if (value == c.value && text == c.text) return;
  c.value = value;
  c.text = std::move(text);
  model_->changed_ = true;
}

void Window::display() {
  for (int i = 1; i < nextId_; ++i) displayControl(i);
}

void Window::display(const std::string& name) { displayControl(require(name)); }

// Returns true when there is nothing to take as well as when the value was taken; false means that
// the text was not accepted.
bool Window::updateControl(int id) {
  Extra& x = extra_[id];
  std::string contents;
  ControlKind kind;
  bool readOnly;
  {
    // The lock covers only the copying. The binding is checked and assigned, and the message
    // shown, after this block has released it.
    std::lock_guard lock(model_->mutex_);
    const ControlState& c = stateOf(id);
    contents = c.text;
    kind = c.kind;
    readOnly = c.readOnly;
  }
  // A read-only control shows its value; what is typed into it never reaches the value.
  if (!isEditable(kind) || x.binding.empty() || readOnly) return true;
  // Compares with the formatted text, not the value. If 1234.567 is shown as "1234.57" and left
  // alone, nothing is assigned and the value keeps its third decimal. Text with no record of an
  // earlier display counts as edited.
  const bool edited = !x.shown || contents != *x.shown;
  // Cleared before the check, so typing the shown text back also ends a refused edit.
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

// Goes in id order and stops at the first refusal. Controls before it have already been written to
// their values; those after it keep their typed text untaken.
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

// Replaces the rows, the highlight and both scroll flags in one state change, so a snapshot cannot
// pair new rows with the old selection.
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
  // At least one row, so paging code never divides by or steps through a page of zero.
  changeState([&](WindowState&) { return stateOf(i).list.pageSize = std::max(1, rows); });
}

void Window::setPopup(const std::string& list, std::vector<PopupItem> items) {
  int i = require(list);
  changeState([&](WindowState&) { return stateOf(i).list.popup = std::move(items), 0; });
}

std::vector<PopupItem> Window::popup(const std::string& list) const { return listState(list).popup; }

// Returns a copy of the whole list, rows included. Changing it does not touch the window; the
// setters do that.
ListState Window::listState(const std::string& list) const {
  int i = require(list);
  return withState([&](const WindowState& s) { return s.find(i)->list; });
}

// ----- alerts -----

int Window::alert(int key) { return takeSlot(alerts_, key); }

int Window::alert(const std::string& control, int key) { return takeSlot(extra(require(control)).alerts, key); }

// Frees the slot by writing 0 and does not shift the others, so slot numbers already handed out
// stay valid. Alerts set on a single control are not affected.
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

// ----- Control -----

Control& Control::in(const std::string& parent) {
  int p = window_->require(parent);
  window_->changeState([&](WindowState&) { return window_->stateOf(id_).parent = p; });
  return *this;
}

// Goes by id, so it also works for unnamed controls, and displays at once to give the control its
// first contents.
Control& Control::bind(Binding value) {
  window_->extra(id_).binding = std::move(value);
  window_->displayControl(id_);
  return *this;
}

// Goes through the control's name, so an unnamed control makes it throw.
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

// Sets no rule flag, so a later unhide() can show the control again.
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

// Drops the slot number; Window::alert with the control's name returns it.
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
