// A window model shown as a Qt main window: its controls in the body (or, for the application
// frame, the MDI area that holds the windows of the procedures it starts), its menus and its
// status bar. The view takes a snapshot of the model whenever the display tells it to refresh,
// and posts the user's actions to the model. It never changes the model itself.
#pragma once
#include <QMainWindow>
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "display/qt/controls.h"
#include "runtime/ui/window.h"

class QLabel;
class QMdiArea;

namespace qt1cv::qtui {

class MenuBinder;

// What the display as a whole offers its windows.
class Desk {
 public:
  virtual ~Desk() = default;
  virtual QMdiArea* mdiArea() const = 0;  // the frame's, nullptr while there is no frame
  virtual void printerSetup(QWidget* parent) = 0;
  virtual void frameCloseRequested() = 0;
  // The message of the focused control of a window without a status bar of its own.
  virtual void showFrameStatus(const QString& text) = 0;
  // The text field that had the focus last, in any window (nullptr when none).
  virtual QWidget* lastField() const = 0;
};

class WindowView : public QMainWindow, public InputSink {
 public:
  WindowView(WindowRef model, Desk& desk, QWidget* parent = nullptr);
  ~WindowView() override;

  const WindowRef& model() const { return model_; }
  const WindowState& state() const { return state_; }  // as shown last
  bool isFrame() const { return state_.kind == WindowKind::Frame; }
  QMdiArea* mdiArea() const { return mdi_; }

  // Shows the model as it is now.
  void refresh();
  // Puts the focus where the model has it (after the window was placed and activated).
  void takeFocus();
  // While a dialog of this window waits for the user, the window takes no input.
  void setBlocked(bool blocked);
  // The model closed: the close event goes through from now on.
  void allowClose() { closable_ = true; }
  void focusMoved(QWidget* now);
  // True when the model has handled every input this view posted.
  bool settled() const;
  void post(Input input) override;

 protected:
  void closeEvent(QCloseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  bool sameStructure(const WindowState& s) const;
  void showIcon(const WindowState& s);
  void build(const WindowState& s);
  void buildBody(const WindowState& s);
  void buildStatusBar(const WindowState& s);
  void showStatus(const WindowState& s);
  void showInteractive(const WindowState& s);
  void showFocus(const WindowState& s);
  void reportFocus(int control);
  bool mayTakeFocus() const;
  QWidget* firstFocusable() const;
  void menuItemChosen(int item);

  WindowRef model_;
  Desk& desk_;
  WindowState state_;
  std::map<int, std::unique_ptr<ControlView>> controls_;
  std::unique_ptr<MenuBinder> menus_;
  std::vector<QLabel*> zones_;
  QMdiArea* mdi_ = nullptr;
  std::uint64_t lastPosted_ = 0;
  std::uint64_t shownUpTo_ = 0;  // the model had handled inputs up to here when last shown
  int blocked_ = 0;
  // The focus as the view's own inputs leave it in the model (the control last focused,
  // accepted or chosen); when the model has another once it has handled them, the program moved
  // the focus, and the view follows. -1 before the window was first shown.
  int focusExpected_ = -1;
  // A focus move of the user that waits until the model has handled the inputs before it:
  // leaving an entry accepts it, and the program may send the focus elsewhere meanwhile.
  int focusWaiting_ = 0;
  QString focusMessage_;   // status text of the focused control
  bool built_ = false;
  bool interactive_ = false;
  bool closable_ = false;
};

// The window view that shows `widget` (the nearest one around it), or nullptr.
WindowView* viewOf(QWidget* widget);

}  // namespace qt1cv::qtui
