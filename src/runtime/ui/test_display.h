// A headless display for tests: the test acts as the user from its own thread while the
// procedure runs on another.
//
//   TestDisplay ui;
//   auto run = ui.start([] { BrwCNV(); });
//   auto w = ui.waitWindow("Convenios de Facturacion");
//   w.press("?Insert:3");
//   auto form = ui.waitWindow("Registro Convenios de Facturacion");
//   form.type("?CNV:CONVENIO", "C001");
//   form.press("?OK");
//   w.press("?Close");
//   run.join();
//
// Every action waits until the program has settled on the window's thread: the innermost open
// window of that thread has handled all its input and waits for more, or a message box waits
// for an answer, or the thread has no window left. Waiting longer than the timeout with nothing
// moving on the screen (no window opened or closed, no text or progress value changed) throws
// TestDisplayError with what is on the screen, so a test fails instead of hanging; a long run
// that keeps showing its progress keeps the wait going.
#pragma once
#include <chrono>
#include <condition_variable>
#include <exception>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "runtime/ui/display.h"

namespace qt1cv {

class TestDisplayError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class TestDisplay;

class WindowDriver {
 public:
  WindowDriver(TestDisplay& ui, WindowRef model) : ui_(&ui), model_(std::move(model)) {}
  const WindowRef& model() const { return model_; }

  // ----- what is shown -----
  WindowState state() const { return model_->snapshot(); }
  std::string caption() const;
  bool isOpen() const;
  bool has(const std::string& control) const;
  std::string text(const std::string& control) const;
  bool hidden(const std::string& control) const;
  bool disabled(const std::string& control) const;
  bool required(const std::string& control) const;
  std::string prompt(const std::string& entry) const;
  int value(const std::string& control) const;
  std::string focus() const;  // name of the control with the focus
  std::string status(int zone) const;
  std::vector<std::string> headers(const std::string& list) const;
  std::vector<std::vector<std::string>> rows(const std::string& list) const;
  std::vector<std::string> column(const std::string& list, int column) const;  // 1-based
  int selectedRow(const std::string& list) const;
  std::vector<std::string> popup(const std::string& list) const;
  std::vector<std::string> menuItems(const std::string& menuText) const;

  // ----- acting as the user -----
  void type(const std::string& entry, const std::string& text);  // focus, type, leave the field
  void edit(const std::string& entry, const std::string& text);  // type without leaving
  void focusOn(const std::string& control);
  void press(const std::string& control);  // button, check box, radio, menu item
  void key(int keyCode, const std::string& control = {});  // default: the control with the focus
  void menu(const std::string& menuText, const std::string& itemText);
  void chooseRow(const std::string& list, int row);  // 1-based row of the page shown
  void doubleClick(const std::string& list, int row);
  void choosePopup(const std::string& list, const std::string& itemText);
  void selectTab(const std::string& sheet, int tab);  // 1-based
  void selectTab(const std::string& sheet, const std::string& tabText);
  void scroll(const std::string& list, ScrollRequest request, const std::string& text = {});
  void mouse(const std::string& control, MouseAction action, int x = 0, int y = 0, int row = 0, int column = 0,
             ListZone zone = ListZone::None);
  void setPageSize(const std::string& list, int rows);
  // Queues the inputs all at once, as keys typed ahead wait in the window's queue while the
  // program is busy, then waits until the program has settled.
  void typeAhead(std::vector<Input> inputs, const std::string& what);
  // The id of a control, for inputs built by the caller.
  int controlId(const std::string& control) const { return idOf(control); }
  void close();  // the close box
  void waitClosed();

 private:
  const ControlState& find(const WindowState& s, const std::string& control) const;
  int idOf(const std::string& control) const;
  void send(Input input, const std::string& what);
  TestDisplay* ui_;
  WindowRef model_;
};

class MessageDriver {
 public:
  struct Box;
  MessageDriver(TestDisplay& ui, std::shared_ptr<Box> box) : ui_(&ui), box_(std::move(box)) {}
  const MessageRequest& request() const;
  std::string text() const { return request().text; }
  std::vector<std::string> lines() const { return request().lines(); }
  std::string caption() const { return request().caption; }
  Icon icon() const { return request().icon; }
  std::vector<int> buttons() const { return request().buttonList(); }
  int defaultButton() const { return request().defaultButton; }
  // Answers with one of the offered buttons and waits until the program has gone on.
  void answer(int button);

 private:
  TestDisplay* ui_;
  std::shared_ptr<Box> box_;
};

class TestDisplay : public Display {
 public:
  explicit TestDisplay(std::chrono::milliseconds timeout = std::chrono::seconds(10));
  ~TestDisplay() override;
  TestDisplay(const TestDisplay&) = delete;
  TestDisplay& operator=(const TestDisplay&) = delete;

  // A procedure run on a thread of its own, as the host runs one.
  class Run {
   public:
    Run(TestDisplay& ui, std::function<void()> procedure);
    ~Run();  // a run still going is wound up: message boxes answered, windows closed
    Run(Run&&) = default;
    // Waits for the procedure to return; throws when it did not in time, or threw.
    void join();
    bool finished() const;

   private:
    struct State;
    TestDisplay* ui_;
    std::shared_ptr<State> state_;
    std::thread thread_;
  };
  Run start(std::function<void()> procedure);

  // Waits for an open window with this caption that waits for input (the newest one). Fails at
  // once when every procedure started here has returned and no window is left open.
  WindowDriver waitWindow(const std::string& caption);
  // Waits for `count` such windows; returns them in the order they opened.
  std::vector<WindowDriver> waitWindows(const std::string& caption, int count);
  // Waits for the oldest message box that has no answer yet.
  MessageDriver waitMessage();

  bool messagePending() const;
  std::vector<std::string> openWindows() const;    // captions, in the order they opened
  std::vector<std::string> windowsOpened() const;  // every caption ever opened, in order
  std::vector<MessageRequest> messagesShown() const;
  // What the date picker answers (default: the day it was given, as if cancelled).
  void setDatePicker(std::function<long(long)> picker);
  // Every time the date picker opened: the day it was given and the day it answered.
  struct DatePick {
    long shown = 0;
    long chosen = 0;
  };
  std::vector<DatePick> datesPicked() const;
  // What the print dialog answers (default: as offered, as if the user pressed Print), and every
  // time it opened, what it offered.
  void setPrintDialog(std::function<PrintChoice(const PrintRequest&)> dialog);
  std::vector<PrintRequest> printsOffered() const;
  // Every help request (the "Ayuda" button): the window's help keyword.
  std::vector<std::string> helpShown() const;

  // Each change of a control's text as the program showed it, not only the net change of a step
  // (off by default: it costs a copy of the window at every change).
  struct TextChange {
    int window = 0;   // WindowState::id
    int control = 0;  // ControlState::id
    std::string before, after;
    std::string caption;  // the window's, when the text changed
    std::string name;     // the control's
    bool secret = false;  // a masked entry: its texts are never shown
  };
  void recordTextChanges(bool on);
  // The changes recorded since the last call, which forgets them.
  std::vector<TextChange> takeTextChanges();
  // What the program last put on the clipboard, and every text it put there, in order.
  std::string clipboard() const;
  std::vector<std::string> clipboardHistory() const;
  // Every change of the cursor, in order: true the wait cursor, false the normal one.
  std::vector<bool> cursorChanges() const;
  std::chrono::milliseconds timeout() const { return timeout_; }

  // Display
  void windowOpened(const WindowRef& window) override;
  void windowChanged(const WindowRef& window) override;
  void windowClosed(const WindowRef& window) override;
  void windowIdle(const WindowRef& window) override;
  int messageBox(const MessageRequest& request) override;
  long pickDate(long day, const WindowRef& owner) override;
  void showHelp(const std::string& keyword, const WindowRef& owner) override;
  PrintChoice choosePrinter(const PrintRequest& request) override;
  void setClipboard(const std::string& text) override;
  void setWaitCursor(bool busy) override;

 private:
  friend class WindowDriver;
  friend class MessageDriver;
  template <typename Pred>
  void waitFor(std::unique_lock<std::mutex>& lock, Pred pred, const std::string& what);
  std::string describe() const;     // with mutex_ held
  bool settled(int thread) const;   // with mutex_ held
  // Every run started here has returned and nothing is left on the screen (mutex_ held): what a
  // test waits for can no longer come.
  bool nothingLeft() const;
  void windUp(const std::function<bool()>& done);

  std::chrono::milliseconds timeout_;
  mutable std::mutex mutex_;
  std::condition_variable changed_;
  std::vector<WindowRef> open_;
  std::vector<std::string> history_;
  std::vector<std::shared_ptr<MessageDriver::Box>> boxes_;
  std::vector<MessageRequest> shown_;
  std::function<long(long)> datePicker_;
  std::vector<std::string> clipboard_;
  std::vector<bool> cursor_;
  bool windingUp_ = false;
  void noteTexts(const WindowState& state);      // mutex_ held
  void rememberTexts(const WindowState& state);  // mutex_ held
  // Notes what the window shows now; true when a text or a progress value moved (mutex_ held).
  bool moved(const WindowState& state);
  void noteProgress() { lastProgress_ = std::chrono::steady_clock::now(); }  // mutex_ held
  std::map<int, std::vector<std::pair<std::string, int>>> shownValues_;  // by window, by control
  std::chrono::steady_clock::time_point lastProgress_{};
  bool started_ = false;
  std::vector<DatePick> datesPicked_;
  std::function<PrintChoice(const PrintRequest&)> printDialog_;
  std::vector<PrintRequest> printsOffered_;
  std::vector<std::string> helpShown_;
  bool recordTexts_ = false;
  std::map<int, std::map<int, std::string>> lastTexts_;  // by window, by control
  std::vector<TextChange> textChanges_;
  int runsGoing_ = 0;
  Display* previous_;
};

}  // namespace qt1cv
