// Windows are models. A procedure builds its window from named controls (`?CNV:CONVENIO`,
// `?Insert:3`, `?Browse:1`, ...), opens it and runs its accept loop on its own thread; a display
// renders the model and feeds the user's input back into the window's queue.
//
// Two halves:
//  - WindowModel: the state a display sees (WindowState, copied out by snapshot()) and the input
//    queue (post()). Both are guarded by the model's mutex, so any thread may use them.
//  - Window: the procedure's side (building, properties, bindings, alerts, the accept loop).
//    Only the window's own thread uses it.
//
// Control names are written as the procedures spell them, question mark included.
#pragma once
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>
#include <variant>
#include <vector>

#include "runtime/core/picture.h"
#include "runtime/ui/binding.h"
#include "runtime/ui/keys.h"

namespace qt1cv {

// ---------------------------------------------------------------------------------------------
// What a display sees
// ---------------------------------------------------------------------------------------------

enum class ControlKind {
  Entry,      // one-line entry field
  TextBox,    // multi-line text
  Prompt,     // label of an entry (forControl)
  String,     // display string
  Button,
  Check,      // check box: value 0/1
  Option,     // option group: value = chosen radio (1-based), its radios are its children
  Radio,
  List,       // list box or drop-down list (ListState)
  Sheet,      // value = current tab (1-based), its tabs are its children
  Tab,
  Group,      // group box
  Progress,   // value between rangeLow and rangeHigh
  Image,      // text = image file
  Region,     // a button laid over another control, reporting mouse events (sort headers)
  Menu,       // menu of the menu bar (parent 0) or submenu (parent a menu)
  Item,       // menu item
  Page,       // a report page: file = the page's PDF, text = its text, value = zoom in percent
  Separator   // menu separator
};

enum class Align { Left, Right, Center };

struct Rect {
  int x = 0, y = 0, width = 0, height = 0;
  bool empty() const { return width == 0 && height == 0; }
};

struct ColumnState {
  std::string header;
  std::string group;    // header of the column group ("Vigencia"), blank when none
  std::string picture;  // "@s20", "@d6.", "@n10.2"
  int width = 0;        // characters; 0 keeps the column hidden
  Align align = Align::Left;
  std::optional<Align> headerAlign = std::nullopt;  // the header's own alignment; none: the column's
};

// Where on a list the last mouse button went down.
enum class ListZone { None, Header, Rows, Outside };

struct PopupItem {
  std::string text;  // "&Insertar"
  int control = 0;   // the button that the item presses
};

struct ListState {
  std::vector<ColumnState> columns;
  std::vector<std::vector<std::string>> rows;  // the page shown, formatted, one string per column
  int selected = 0;                            // highlighted row of the page, 1-based; 0 none
  int pageSize = 10;                           // rows the display shows; the display may change it
  bool moreAbove = false;                      // rows exist (or may exist) before the page
  bool moreBelow = false;                      // rows exist after the page
  bool drop = false;                           // a drop-down list
  std::vector<PopupItem> popup;                // right-click menu; empty: none
  int headerHeight = 1;
  int mouseDownRow = 0;  // 0: the header
  int mouseDownColumn = 0;
  ListZone mouseDownZone = ListZone::None;
};

struct ControlState {
  int id = 0;
  std::string name;  // "?Insert:3"
  ControlKind kind = ControlKind::Button;
  int parent = 0;  // tab, group, option or menu that holds it; 0 the window
  std::string text;  // caption of buttons, prompts, tabs, items; contents of entries and strings
  bool hidden = false;
  bool disabled = false;
  bool required = false;
  bool readOnly = false;
  bool secret = false;     // an entry the displays show masked (a password)
  bool isDefault = false;  // the button that Enter presses
  std::string picture;
  std::string status;  // status-bar text while the control has the focus
  std::string tip;
  int value = 0;  // check, option, sheet, progress
  int rangeLow = 0, rangeHigh = 100;
  int forControl = 0;  // prompts: the entry they label
  Rect at;             // position when the window gives one; empty: the display places it
  ListState list;      // lists only
  std::string file;    // report pages only
};

struct StatusZone {
  int width = 0;  // 0: the rest of the bar
  std::string text;
};

enum class WindowKind { Window, Frame };

struct WindowState {
  int id = 0;  // unique in the process
  WindowKind kind = WindowKind::Window;
  std::string caption;
  std::string help;
  std::string icon;  // the window's icon file ("LIQUIDAR.ICO"); blank: the display's own
  std::vector<ControlState> controls;  // window order
  std::vector<StatusZone> status;      // status bar; empty: none
  int focus = 0;
  bool open = false;
  bool active = false;  // the innermost open window of its thread: it takes input now
  int thread = 0;       // number of the procedure thread that runs it
  Rect at;
  bool maximised = false;  // shown filling the screen (or the frame) when it opens

  const ControlState* find(const std::string& name) const;
  const ControlState* find(int id) const;
};

// ---------------------------------------------------------------------------------------------
// What a display sends
// ---------------------------------------------------------------------------------------------

enum class ScrollRequest { Top, Bottom, PageUp, PageDown, RowUp, RowDown, Locate };
enum class MouseAction { Down, Up, In, Out, Move };

struct Input {
  enum class Kind {
    Press,        // button, menu item, check box (toggles), radio (chooses)
    Edit,         // the user changed an entry's contents (not yet accepted)
    Accept,       // the user left an entry with `text` in it
    Focus,        // the focus moved to `control`
    Key,          // `key` pressed while `control` had the focus
    ChooseRow,    // `row` (1-based, of the page) highlighted in list `control`
    ChooseTab,    // tab `row` (1-based) chosen on sheet `control`
    Scroll,       // list `control` asks to move: `scroll` (`text` for Locate)
    Mouse,        // `mouse` on `control` at x,y (lists: row/column/zone)
    Close,        // the window's close box
    SetPageSize,  // list `control` now shows `row` rows
  };
  Kind kind = Kind::Press;
  int control = 0;
  std::string text;
  int key = 0;
  int row = 0;
  int column = 0;
  ListZone zone = ListZone::None;
  ScrollRequest scroll = ScrollRequest::Top;
  MouseAction mouse = MouseAction::Down;
  int x = 0, y = 0;
};

// What the accept loop hands the window's code.
enum class EventKind {
  None,
  OpenWindow,
  CloseWindow,
  Accepted,
  Selected,
  NewSelection,
  PreAlertKey,
  AlertKey,
  Timer,
  MouseDown,
  MouseUp,
  MouseIn,
  MouseOut,
  MouseMove,
  ScrollUp,
  ScrollDown,
  PageUp,
  PageDown,
  ScrollTop,
  ScrollBottom,
  Locate,
  Sized,      // a list's page size changed (field: the list)
  Completed,  // posted by forms
  User        // free for a window's own use
};

struct Event {
  EventKind kind = EventKind::None;
  int field = 0;  // control id; 0 for window events
  int key = 0;    // alert keys
  int focus = 0;  // control that had the focus
  std::string text;
  int row = 0;
  int column = 0;
  ListZone zone = ListZone::None;
  int x = 0, y = 0;
};

// ---------------------------------------------------------------------------------------------
// The shared half
// ---------------------------------------------------------------------------------------------

class Window;

class WindowModel {
 public:
  WindowModel();
  WindowModel(const WindowModel&) = delete;
  WindowModel& operator=(const WindowModel&) = delete;

  int id() const { return id_; }
  // A consistent copy of the window as it is now.
  WindowState snapshot() const;
  // Queues the user's input for the window's thread; returns its sequence number (0 when the
  // window is closed and the input was dropped).
  std::uint64_t post(Input input);
  // Queues several inputs in one step, as keys typed ahead wait together: the window's thread
  // finds all of them queued once it takes the first. Returns the last one's sequence number.
  std::uint64_t postAll(std::vector<Input> inputs);

  // Where the window's accept loop stands: idle means it waits for input with an empty queue.
  struct Progress {
    bool open = false;
    bool idle = false;
    std::uint64_t posted = 0;     // last input sequence number given out
    std::uint64_t processed = 0;  // inputs up to here have been handled
    std::uint64_t idleCount = 0;  // times the loop came to rest
    std::uint64_t yields = 0;     // times a long run let the window breathe
  };
  Progress progress() const;

 private:
  friend class Window;
  using Item = std::variant<Input, Event>;
  struct Queued {
    Item item;
    std::uint64_t seq = 0;  // inputs only
  };

  mutable std::mutex mutex_;
  std::condition_variable wake_;
  WindowState state_;
  std::deque<Queued> queue_;
  Progress progress_;
  std::uint64_t taken_ = 0;
  bool changed_ = false;
  int id_;
};

using WindowRef = std::shared_ptr<WindowModel>;

// ---------------------------------------------------------------------------------------------
// The procedure's half
// ---------------------------------------------------------------------------------------------

class Control;

class Window {
 public:
  explicit Window(std::string caption, WindowKind kind = WindowKind::Window);
  ~Window();  // closes the window if it is still open
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  const WindowRef& model() const { return model_; }
  // The innermost open window of the calling thread, or nullptr.
  static Window* current();
  // The windows open on every thread but the calling one (the frame closes them on leaving).
  static std::vector<WindowRef> openOnOtherThreads();
  // Asks each of them to close, as its close box does.
  static void askOtherThreadsToClose();

  // ----- building -----
  Control add(ControlKind kind, const std::string& name, const std::string& text = {});
  Control addEntry(const std::string& name, Binding value, const std::string& picture);
  Control addTextBox(const std::string& name, Binding value);
  Control addPrompt(const std::string& name, const std::string& text, const std::string& forEntry);
  Control addString(const std::string& name, Binding value, const std::string& picture);
  Control addButton(const std::string& name, const std::string& text);
  Control addCheck(const std::string& name, const std::string& text, Binding value);
  Control addOption(const std::string& name, const std::string& text, Binding value);
  Control addRadio(const std::string& name, const std::string& text, const std::string& option,
                   const std::string& value);
  Control addList(const std::string& name, std::vector<ColumnState> columns);
  Control addSheet(const std::string& name);
  Control addTab(const std::string& name, const std::string& text, const std::string& sheet);
  Control addGroup(const std::string& name, const std::string& text);
  Control addProgress(const std::string& name, int low, int high);
  Control addImage(const std::string& name, const std::string& file);
  Control addRegion(const std::string& name);
  Control addMenu(const std::string& name, const std::string& text, const std::string& parentMenu = {});
  Control addItem(const std::string& name, const std::string& text, const std::string& menu);
  Control addSeparator(const std::string& menu);
  void setStatusZones(const std::vector<int>& widths);
  void setHelp(const std::string& help);
  // Shown maximised when it opens (set before opening it).
  void setMaximised(bool maximised);
  bool maximised() const;
  void setIcon(const std::string& icon);

  // ----- controls -----
  bool has(const std::string& name) const;
  int id(const std::string& name) const;  // 0 when the window has no such control
  std::string name(int id) const;         // blank for 0 or an unknown id
  Control control(const std::string& name);  // throws std::out_of_range for an unknown name
  std::vector<std::string> names() const;    // window order

  // Hiding and disabling. A control that a rule hid or disabled (ruleHide, ruleDisable) stays so:
  // later calls may hide or disable more but do not show or enable it again.
  void hide(const std::string& name);
  void unhide(const std::string& name);
  void disable(const std::string& name);
  void enable(const std::string& name);
  void ruleHide(const std::string& name);
  void ruleDisable(const std::string& name);
  // Shows the control even when a rule hid it: a layout routine that always shows it undoes the
  // rule until the rules are applied again.
  void showAgain(const std::string& name);
  bool hidden(const std::string& name) const;
  bool disabled(const std::string& name) const;
  void setRequired(const std::string& name, bool required);
  bool required(const std::string& name) const;
  void setReadOnly(const std::string& name, bool readOnly);

  void setText(const std::string& name, const std::string& text);  // caption or contents
  std::string text(const std::string& name) const;
  void setPrompt(const std::string& entry, const std::string& text);  // text of the entry's prompt
  std::string prompt(const std::string& entry) const;
  void setValue(const std::string& name, int value);  // check, option, sheet, progress
  int value(const std::string& name) const;
  void setCaption(const std::string& caption);
  std::string caption() const;
  void setStatus(int zone, const std::string& text);  // zone 0 is the first
  std::string status(int zone) const;
  void setPicture(const std::string& name, const std::string& picture);
  void setFile(const std::string& name, const std::string& file);  // report pages

  void bind(const std::string& name, Binding value);
  Binding binding(const std::string& name) const;
  // Shows the bound values again (DISPLAY); one control or all of them.
  void display();
  void display(const std::string& name);
  // Takes what the user typed into the bound values (UPDATE); one control or all of them. False
  // when an entry refused what was typed (it was told, and has the focus): the pass stops there.
  bool update();
  bool update(const std::string& name);
  void select(const std::string& name);  // puts the focus on the control
  int focus() const;

  // ----- lists -----
  void setColumns(const std::string& list, std::vector<ColumnState> columns);
  std::vector<ColumnState> columns(const std::string& list) const;
  void setPage(const std::string& list, std::vector<std::vector<std::string>> rows, int selected, bool moreAbove,
               bool moreBelow);
  int selectedRow(const std::string& list) const;
  void setSelectedRow(const std::string& list, int row);
  int pageSize(const std::string& list) const;
  void setPageSize(const std::string& list, int rows);
  void setPopup(const std::string& list, std::vector<PopupItem> items);
  std::vector<PopupItem> popup(const std::string& list) const;
  ListState listState(const std::string& list) const;

  // ----- alerts -----
  // Alert slots of the window (255): alert() takes the first free slot and returns its number
  // (1-based), or 0 when all are taken. Control alerts belong to the control.
  static constexpr int AlertSlots = 255;
  int alert(int key);
  int alert(const std::string& control, int key);
  void unalert(int key);
  bool alerted(int key) const;
  bool alerted(const std::string& control, int key) const;
  int alertSlot(int slot) const;  // the key in a slot, 0 when free

  // ----- life and events -----
  // Opens the window; its first event is OpenWindow. The display shows it when the window first
  // waits for input or refreshes (so after the procedure's Init).
  void open();
  void close();  // hides it; accept() returns false from now on
  bool isOpen() const { return open_; }
  // Waits for the next event (ACCEPT); false when the window has closed.
  bool accept();
  const Event& event() const { return event_; }
  // True when the current event is `kind` on control `name` (blank name: a window event).
  bool is(EventKind kind, const std::string& name = {}) const;
  // Queues an event for this window (POST); any thread.
  void post(EventKind kind, const std::string& name = {});
  void post(Event event);
  // Timer events every `hundredths` (0 stops them).
  void setTimer(int hundredths);
  // Shows the bound values again and lets the display take what changed now.
  void refresh();
  // The event pump of long runs: like refresh, counted in the model's progress; never blocks.
  void yield();
  // Number of inputs waiting.
  std::size_t pending() const;
  // Takes the user's input that waits in the queue out of it, unhandled, and returns it in the
  // order it came (what a long run was given meanwhile); events the code posted stay queued.
  std::vector<Input> takeWaitingInput();

 private:
  friend class Control;
  struct Extra {
    Binding binding;
    std::optional<Picture> picture;
    std::vector<int> alerts;
    std::string link;  // radios: the value their option takes; prompts: the name of the entry they label
    bool editPending = false;
    // What the binding last showed: an entry that still shows it was not edited, and taking it
    // writes nothing back (the value keeps what its picture does not show).
    std::optional<std::string> shown;
    bool ruleHidden = false;
    bool ruleDisabled = false;
  };

  template <typename F>
  auto withState(F&& f) const;
  template <typename F>
  auto changeState(F&& f);
  ControlState& stateOf(int id);
  int require(const std::string& name) const;
  Extra& extra(int id) { return extra_[id]; }
  void displayControl(int id);
  bool updateControl(int id);
  void publish(bool opened = false);
  void journalWindow(const char* what) const;
  bool translate(const Input& in, Event& out);
  bool translateKey(const Input& in, ControlKind kind, Event& out);
  bool nextEvent(Event& out);
  bool acceptsUser(int id) const;
  Event keyEvent(const Input& in, bool window, EventKind kind) const;

  WindowRef model_;
  std::unordered_map<std::string, int> ids_;
  std::unordered_map<int, Extra> extra_;
  std::vector<int> alerts_;
  Event event_;
  bool open_ = false;
  bool announced_ = false;  // the display was told it opened
  bool closing_ = false;
  int nextId_ = 1;
  int timer_ = 0;
  std::chrono::steady_clock::time_point nextTimer_;
};

// A handle on one control of a window, for building and setting it (procedure thread only).
class Control {
 public:
  Control(Window& window, int id) : window_(&window), id_(id) {}
  int id() const { return id_; }
  std::string name() const { return window_->name(id_); }

  Control& in(const std::string& parent);
  Control& bind(Binding value);
  Control& picture(const std::string& picture);
  Control& status(const std::string& text);
  Control& tip(const std::string& text);
  Control& at(int x, int y, int width, int height);
  Control& hide();
  Control& disable();
  Control& required(bool on = true);
  Control& readOnly(bool on = true);
  Control& secret();
  Control& isDefault();
  Control& alert(int key);
  Control& value(int v);
  Control& drop();

 private:
  Window* window_;
  int id_;
};

}  // namespace qt1cv
