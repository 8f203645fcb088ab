/*
 * Connects the runtime's procedure threads with the Qt widgets, which may be touched only on the
 * GUI thread. QtDisplay is called from either side: it queues work to its Gui object and, for
 * dialogs, blocks the calling thread on a future until the answer comes. Gui keeps the open
 * windows in opening order, places them in or over the frame, and sees to dialogs and to closing.
 * The mutex guards the gui_ pointer and the set of windows waiting for a refresh; the rest of
 * Gui's state belongs to the GUI thread. runWithQtDisplay ties it together: it starts the
 * procedure on its own thread, runs the event loop until the procedure ends, and then winds up
 * what is still open.
 */
#include "display/qt/qt_display.h"

#include <QApplication>
#include <QClipboard>
#include <QCursor>
#include <QEventLoop>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPrintDialog>
#include <QPrinter>
#include <QScreen>
#include <QStatusBar>
#include <QThread>
#include <QTimer>
#include <algorithm>
#include <atomic>
#include <future>
#include <vector>

#include "display/qt/dialogs.h"
#include "display/qt/menus.h"
#include "display/qt/qt_text.h"
#include "display/qt/window_view.h"
#include "runtime/data/error.h"
#include "runtime/ui/stop_dialog.h"
#include "runtime/ui/threads.h"

namespace qt1cv {

using qtui::WindowView;

namespace {

// An answer that reaches the waiting thread exactly once, whatever happens to the dialog.
template <typename T>
class Answer {
 public:
  explicit Answer(std::function<void(T)> give) : give_(std::move(give)) {}
  void operator()(T value) {
    if (given_) return;
    // The flag is set before the call, so an answer that arrives again from within give_ is
    // ignored too. Behind give_ stands a promise, and setting a promise twice throws.
    given_ = true;
    give_(value);
  }

 private:
  std::function<void(T)> give_;
  bool given_ = false;
};

template <typename T>
T waitFor(std::future<T>& answer, T otherwise) {
  try {
    return answer.get();
  } catch (const std::future_error&) {  // the display went away before showing the dialog
    return otherwise;
  }
}

// With 8 inputs posted and 7 processed, an input is still on its way and the window does not count
// as waiting. This keeps closeIdleWindows, which runs again every few milliseconds during windUp,
// from piling up Close inputs on a window that has not handled the last one.
bool waitsForInput(const WindowRef& model) {
  auto p = model->progress();
  return p.open && p.idle && p.processed == p.posted;
}

// The number returned is the input's place in the window's sequence; Gui::refresh compares it with
// the processed count to tell whether the Close has been handled.
std::uint64_t postClose(const WindowRef& model) {
  Input close;
  close.kind = Input::Kind::Close;
  return model->post(close);
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// The GUI thread's half: the views of the open windows, the dialogs, the frame.
// ---------------------------------------------------------------------------------------------

class QtDisplay::Gui : public QObject, public qtui::Desk {
 public:
  Gui() {
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
      WindowView* view = qtui::viewOf(now);
      // Focus that moves to something outside the window views, or to a widget that is no text
      // field, leaves lastField_ as it was, so the clipboard items still know the field that was
      // used last.
      if (!view) return;
      if (qtui::isTextField(now)) lastField_ = now;
      view->focusMoved(now);
    });
  }

  ~Gui() override {
    // Set before the dialogs are answered, so that no new one is put up. The windows then go
    // newest first, which removes a window before the one it opened over, and they are deleted at
    // once instead of being left to a later turn of the event loop.
    windingUp_ = true;
    answerDialogs();
    for (auto it = windows_.rbegin(); it != windows_.rend(); ++it) release(*it, true);
    windows_.clear();
  }

  // A window already known is only refreshed, so a repeated call does not make a second view.
  // Otherwise there are three cases: the frame stands alone, a window of another thread than the
  // frame's goes into the frame's area, and one of the frame's own thread, or without a frame,
  // opens over the newest window of its thread.
  void open(const WindowRef& model) {
    if (Entry* known = find(model->id())) {
      if (known->view) known->view->refresh();
      return;
    }
    WindowState s = model->snapshot();
    if (!s.open) return;  // closed again before it could be shown
    auto* view = new WindowView(model, *this);
    // The refresh comes first, so that the size hint used below is taken from a view that has its
    // state.
    view->refresh();
    Entry entry{model, view, nullptr, s.thread};
    if (s.kind == WindowKind::Frame) {
      frame_ = view;
      frameThread_ = s.thread;
      showOnItsOwn(*view, s, nullptr, QSize(1024, 720));
    } else if (frame_ && s.thread != frameThread_) {
      entry.sub = showInFrame(*view, s);
    } else {
      // outerOf must be asked before the new entry is added to windows_, or it would return the
      // new window itself.
      showOnItsOwn(*view, s, outerOf(s.thread), view->sizeHint());
    }
    windows_.push_back(entry);
    view->takeFocus();
  }

  void refresh(const WindowRef& model) {
    Entry* e = find(model->id());
    if (!e || !e->view) return;
    e->view->refresh();
    auto progress = model->progress();
    // If the Close had number 12 and the window has processed 12 inputs but is still open, it has
    // refused. The whole closing of the frame is then given up, and close() will not go on to ask
    // the frame.
    if (closingFrame_ && e->closeSeq && progress.open && progress.processed >= e->closeSeq)
      closingFrame_ = false;  // it handled the Close and stayed open
  }

  void close(const WindowRef& model) {
    auto it = std::find_if(windows_.begin(), windows_.end(), [&](const Entry& e) { return e.model == model; });
    if (it == windows_.end()) return;
    // The entry is copied and removed before its widget is released, so lookups made while the
    // widget closes no longer find it.
    Entry entry = *it;
    windows_.erase(it);
    if (entry.view == frame_) {
      frame_ = nullptr;
      // Subwindows are children of the frame's area and would be deleted with it, so they are
      // taken out before the frame is released.
      for (Entry& e : windows_) moveOutOfFrame(e);
    }
    release(entry);
    // This is the second half of frameCloseRequested. With a frame and two windows, the count
    // falls from 3 to 1 as the two close, and only then is the frame asked. Since frame_ is still
    // set, the one entry left is the frame.
    if (closingFrame_ && frame_ && windows_.size() == 1) askToClose(windows_.front());
  }

  // Returns without waiting; the answer goes through give once the user has chosen or the dialog
  // has gone. While winding up no box is shown and the answer is given at once.
  void showMessage(const MessageRequest& request, std::function<void(int)> give) {
    auto answer = std::make_shared<Answer<int>>(std::move(give));
    if (windingUp_) return (*answer)(qtui::answerWithoutUser(request));
    QPointer<WindowView> owner = ownerOf(request.owner);
    QMessageBox* box = qtui::makeMessageBox(request, owner ? owner->window() : frame_.data());
    box->setObjectName("message");
    connect(box, &QDialog::finished, this, [box, request, answer] { (*answer)(qtui::chosenButton(*box, request)); });
    showDialog(box, owner, [answer, request] { (*answer)(qtui::answerWithoutUser(request)); });
  }

  int messageNow(const MessageRequest& request) {
    if (windingUp_) return qtui::answerWithoutUser(request);
    QMessageBox* box = qtui::makeMessageBox(request, frame_);
    // The GUI thread cannot wait on a future, because it would be blocking the loop that has to
    // show the box. exec runs a loop of its own instead. The box is read before it is deleted.
    box->exec();
    int chosen = qtui::chosenButton(*box, request);
    delete box;
    return chosen;
  }

  void showDatePicker(long day, const WindowRef& ownerModel, std::function<void(long)> give) {
    auto answer = std::make_shared<Answer<long>>(std::move(give));
    if (windingUp_) return (*answer)(day);
    QPointer<WindowView> owner = ownerOf(ownerModel);
    auto* picker = new qtui::DatePicker(day, owner ? owner->window() : frame_.data());
    picker->setObjectName("datePicker");
    connect(picker, &QDialog::finished, this, [picker, answer] { (*answer)(picker->answer()); });
    showDialog(picker, owner, [answer, day] { (*answer)(day); });
  }

  // The print dialog over the application's printer, offered as the report asks.
  void showPrintDialog(const PrintRequest& request, std::function<void(PrintChoice)> give) {
    auto answer = std::make_shared<Answer<PrintChoice>>(std::move(give));
    if (windingUp_) return (*answer)(PrintChoice{});
    QPointer<WindowView> owner = ownerOf(request.owner);
    // One printer serves every print dialog and printerSetup, so what the user sets in one is
    // offered again in the next.
    if (!printer_) printer_ = std::make_unique<QPrinter>();
    QPrinter* printer = printer_.get();
    if (!request.printer.empty()) printer->setPrinterName(qtui::qs(request.printer));
    // Set even when the request names no file, so that a file name from an earlier report does not
    // stay on the shared printer. The printer name, in contrast, is changed only when the request
    // gives one.
    printer->setOutputFileName(qtui::qs(request.outputFile));
    printer->setCopyCount(std::max(1, request.copies));
    printer->setDocName(qtui::qs(request.title));
    auto* dialog = new QPrintDialog(printer, owner ? owner->window() : frame_.data());
    dialog->setObjectName("printDialog");
    dialog->setWindowTitle(QStringLiteral("Imprimir"));
    connect(dialog, &QDialog::finished, this, [printer, answer](int result) {
      // Cancelling gives a default PrintChoice. On acceptance the values are read back from the
      // printer, because the user may have changed them in the dialog.
      if (result != QDialog::Accepted) return (*answer)(PrintChoice{});
      (*answer)(PrintChoice{true, printer->printerName().toStdString(), printer->outputFileName().toStdString(),
                            printer->copyCount()});
    });
    showDialog(dialog, owner, [answer] { (*answer)(PrintChoice{}); });
  }

  long pickDateNow(long day) {
    if (windingUp_) return day;
    qtui::DatePicker picker(day, frame_);
    picker.exec();
    return picker.answer();
  }

  void startWindingUp() {
    // The order matters: a thread freed by an answer may ask for its next dialog at once, and must
    // then find windingUp_ set.
    windingUp_ = true;
    answerDialogs();
  }
  void stopWindingUp() { windingUp_ = false; }

  // Close for every window that waits for input, innermost first.
  void closeIdleWindows() {
    for (auto it = windows_.rbegin(); it != windows_.rend(); ++it)
      if (waitsForInput(it->model)) postClose(it->model);
  }

  QWidget* window(const std::string& caption) const {
    // Searched from the newest, so that of several windows with the same caption the last opened
    // is returned.
    for (auto it = windows_.rbegin(); it != windows_.rend(); ++it)
      if (it->view && it->view->state().caption == caption) return it->view;
    return nullptr;
  }
  QWidget* frame() const { return frame_; }
  int count() const { return static_cast<int>(windows_.size()); }

  // Desk
  QMdiArea* mdiArea() const override { return frame_ ? frame_->mdiArea() : nullptr; }

  void printerSetup(QWidget* parent) override {
    if (!printer_) printer_ = std::make_unique<QPrinter>();
    auto* dialog = new QPrintDialog(printer_.get(), parent);
    dialog->setObjectName("printerSetup");
    dialog->setWindowTitle(QString::fromUtf8("Configurar Impresora"));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->open();
  }

  // Closing the frame closes its windows first; the frame itself is asked once they are gone.
  // A window that stays open (its procedure would not close) keeps the frame open too.
  void frameCloseRequested() override {
    // The flag carries the request across later events: close() asks the frame when only the frame
    // is left, and refresh() clears the flag when a window stays open. If the frame is already
    // alone, it is asked right here.
    closingFrame_ = true;
    bool others = false;
    for (auto it = windows_.rbegin(); it != windows_.rend(); ++it)
      if (it->view != frame_) {
        askToClose(*it);
        others = true;
      }
    if (!others)
      for (Entry& e : windows_)
        if (e.view == frame_) askToClose(e);
  }

  QWidget* lastField() const override { return lastField_; }

  void showFrameStatus(const QString& text) override {
    if (!frame_) return;
    // Only direct children are searched, so the frame's own bar is found and not one belonging to
    // a window inside it.
    auto* bar = frame_->findChild<QStatusBar*>(QString(), Qt::FindDirectChildrenOnly);
    if (!bar) return;
    if (text.isEmpty()) bar->clearMessage();
    else bar->showMessage(text);
  }

 private:
  // The widgets are held by QPointer because Qt may delete them with their parents; a null view
  // means that the widget is gone while the model is still listed. sub stays null for a window
  // outside the frame's area.
  struct Entry {
    WindowRef model;
    QPointer<WindowView> view;
    QPointer<QMdiSubWindow> sub;
    int thread = 0;
    std::uint64_t closeSeq = 0;  // the Close that closing the frame posted
  };

  // The pointer leads into windows_ and holds only until an entry is added or removed.
  Entry* find(int id) {
    for (Entry& e : windows_)
      if (e.model->id() == id) return &e;
    return nullptr;
  }

  WindowView* ownerOf(const WindowRef& model) {
    Entry* e = model ? find(model->id()) : nullptr;
    return e ? e->view.data() : nullptr;
  }

  // The window that the new one of `thread` opens over: the thread's newest, or the frame when
  // the thread is the frame's.
  WindowView* outerOf(int thread) {
    for (auto it = windows_.rbegin(); it != windows_.rend(); ++it)
      if (it->thread == thread) return it->view;
    return nullptr;
  }

  static QSize sizeFor(const WindowState& s, QSize wanted) {
    if (!s.at.empty()) return qtui::dialogRect(s.at).size();
    // A window without a place of its own gets its wanted size, but at least 320 by 160: a wanted
    // 200 by 300 becomes 320 by 300.
    return wanted.expandedTo(QSize(320, 160));
  }

  void showOnItsOwn(WindowView& view, const WindowState& s, QWidget* over, QSize wanted) {
    if (over) view.setParent(over, Qt::Window);  // stays above the window it opened over
    view.resize(sizeFor(s, wanted));
    QRect area = over ? over->window()->frameGeometry() : QApplication::primaryScreen()->availableGeometry();
    // Centres the view on the window it opened over, or else on the free part of the primary
    // screen. With an area of 1920 by 1080 at the origin and a view of 400 by 300, the centres are
    // (959, 539) and (199, 149), which puts the view at (760, 390).
    view.move(area.center() - view.rect().center());
    if (s.maximised) view.showMaximized();
    else view.show();
    view.raise();
    view.activateWindow();
  }

  QMdiSubWindow* showInFrame(WindowView& view, const WindowState& s) {
    QMdiSubWindow* sub = frame_->mdiArea()->addSubWindow(&view);
    // addSubWindow creates a subwindow that deletes itself on closing. That is switched off
    // because release() decides when it is deleted.
    sub->setAttribute(Qt::WA_DeleteOnClose, false);
    sub->setObjectName(qtui::qs(s.caption));
    view.resize(sizeFor(s, view.sizeHint()));
    sub->adjustSize();
    if (s.maximised) sub->showMaximized();
    else sub->show();
    frame_->mdiArea()->setActiveSubWindow(sub);
    return sub;
  }

  // The frame went away before a window inside it: the window goes on as a window of its own.
  void moveOutOfFrame(Entry& e) {
    if (!e.sub || !e.view) return;
    // The size is kept from before the change of parent. The view must be taken out of the
    // subwindow before the subwindow is deleted, or it would be deleted along with it. Afterwards
    // sub is null, and release() treats the view as a window of its own.
    QSize size = e.view->size();
    e.sub->setWidget(nullptr);
    e.view->setParent(nullptr, Qt::Window);
    e.view->resize(size);
    e.view->show();
    delete e.sub;
    e.sub = nullptr;
  }

  void release(Entry& e, bool now = false) {
    if (!e.view) return;
    // Permission to close comes before close() is called on the outer widget. For a window in the
    // frame that is the subwindow, which takes the view with it when it is deleted.
    e.view->allowClose();
    QWidget* outer = e.sub ? static_cast<QWidget*>(e.sub.data()) : e.view.data();
    outer->close();
    if (now) delete outer;
    else outer->deleteLater();
  }

  void askToClose(Entry& e) { e.closeSeq = postClose(e.model); }

  // Shows a dialog of a window: the window takes no input while it is open, but the other
  // windows (of other threads) go on working. A dialog without a window blocks them all.
  void showDialog(QDialog* dialog, QPointer<WindowView> owner, std::function<void()> unanswered) {
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowModality(owner ? Qt::NonModal : Qt::ApplicationModal);
    if (owner) owner->setBlocked(true);
    // Shared by the two handlers below, so that this dialog unblocks its owner only once. finished
    // comes first and destroyed follows when the closed dialog is deleted. In between, the thread
    // may have opened another dialog on the same owner, and a second unblocking would free the
    // window beneath it.
    auto blocked = std::make_shared<bool>(owner != nullptr);
    // Held as a plain object: the dialog may go with its owner while the owner's destructor runs,
    // when the owner is no longer a WindowView, only a widget.
    QPointer<QObject> ownerObject = owner.data();
    auto unblock = [ownerObject, blocked] {
      auto* view = dynamic_cast<WindowView*>(ownerObject.data());
      if (view && *blocked) view->setBlocked(false);
      *blocked = false;
    };
    connect(dialog, &QDialog::finished, this, unblock);
    // Gone without an answer (its window went away): the waiting thread gets one all the same.
    connect(dialog, &QObject::destroyed, this, [unanswered, unblock] {
      unblock();
      unanswered();  // no-op once answered
    });
    // Dialogs delete themselves on closing and leave null pointers behind; these are cleared out
    // here, so the list does not grow with every dialog shown.
    dialogs_.erase(std::remove(dialogs_.begin(), dialogs_.end(), nullptr), dialogs_.end());
    dialogs_.push_back(dialog);
    dialog->show();
    dialog->raise();
    dialog->activateWindow();
  }

  void answerDialogs() {
    for (auto& dialog : dialogs_)
      if (dialog) dialog->done(QDialog::Rejected);
    dialogs_.clear();
  }

  std::vector<Entry> windows_;  // in the order they opened
  std::vector<QPointer<QDialog>> dialogs_;
  QPointer<WindowView> frame_;
  QPointer<QWidget> lastField_;
  int frameThread_ = 0;
  std::unique_ptr<QPrinter> printer_;
  bool closingFrame_ = false;
  bool windingUp_ = false;
};

// ---------------------------------------------------------------------------------------------
// QtDisplay
// ---------------------------------------------------------------------------------------------

QtDisplay::QtDisplay() : gui_(std::make_unique<Gui>()), previous_(display()) {
  // The Gui already exists when the display is installed, so a call that comes at once finds it.
  // Its thread is the one that constructs the QtDisplay, and onGuiThread compares with that
  // thread; the object must therefore be made on the GUI thread.
  setDisplay(this);
  installStopDialog();
}

QtDisplay::~QtDisplay() {
  // If another display has been installed since, it is left in place together with its stop
  // dialog.
  if (display() == this) {
    removeStopDialog();
    setDisplay(previous_);
  }
  detach();
}

void QtDisplay::detach() {
  std::unique_ptr<Gui> gui;
  {
    std::lock_guard lock(mutex_);
    // The pointer is taken out under the lock, but the Gui is destroyed after the lock has ended,
    // since its destructor answers dialogs and closes windows. From here on toGui returns false,
    // and the dialog calls fall back to their default answers.
    gui = std::move(gui_);
  }
}

// The test of gui_ and the queuing happen under one lock, so detach cannot remove the Gui in
// between. The work is queued even when the caller is on the GUI thread, which keeps opening,
// refreshing and closing in the order in which they were asked for.
bool QtDisplay::toGui(std::function<void()> work) {
  std::lock_guard lock(mutex_);
  if (!gui_) return false;
  QMetaObject::invokeMethod(gui_.get(), std::move(work), Qt::QueuedConnection);
  return true;
}

bool QtDisplay::onGuiThread() {
  std::lock_guard lock(mutex_);
  return gui_ && QThread::currentThread() == gui_->thread();
}

void QtDisplay::windowOpened(const WindowRef& window) {
  toGui([this, window] { gui_->open(window); });
}

void QtDisplay::windowChanged(const WindowRef& window) { scheduleRefresh(window); }
void QtDisplay::windowIdle(const WindowRef& window) { scheduleRefresh(window); }

void QtDisplay::windowClosed(const WindowRef& window) {
  toGui([this, window] { gui_->close(window); });
}

// Changes come in bursts (every input, every yield of a long run): the GUI shows each window
// once for all the changes that came before it got to it.
void QtDisplay::scheduleRefresh(const WindowRef& window) {
  bool first;
  {
    std::lock_guard lock(mutex_);
    // Only the change that finds the map empty queues a task. Fifty changes to two windows before
    // the GUI gets to them thus cost one task and two refreshes.
    first = pending_.empty();
    pending_[window->id()] = window;
  }
  if (first) toGui([this] { refreshPending(); });
}

void QtDisplay::refreshPending() {
  std::map<int, WindowRef> due;
  {
    std::lock_guard lock(mutex_);
    // Emptying the map under the lock lets the next change queue a new task, and the refreshes
    // then run without holding up the threads that report changes. A window closed in the meantime
    // is no longer found by Gui::refresh and is skipped.
    due.swap(pending_);
  }
  for (auto& [id, window] : due) gui_->refresh(window);
}

// Blocks the calling thread until the box is answered. On the GUI thread it takes the direct way
// through messageNow, since waiting there would stop the loop that shows the box.
int QtDisplay::messageBox(const MessageRequest& request) {
  if (onGuiThread()) return gui_->messageNow(request);
  auto answer = std::make_shared<std::promise<int>>();
  std::future<int> chosen = answer->get_future();
  if (!toGui([this, request, answer] { gui_->showMessage(request, [answer](int b) { answer->set_value(b); }); }))
    return qtui::answerWithoutUser(request);
  return waitFor(chosen, qtui::answerWithoutUser(request));
}

long QtDisplay::pickDate(long day, const WindowRef& owner) {
  if (onGuiThread()) return gui_->pickDateNow(day);
  auto answer = std::make_shared<std::promise<long>>();
  std::future<long> chosen = answer->get_future();
  if (!toGui([this, day, owner, answer] { gui_->showDatePicker(day, owner, [answer](long d) { answer->set_value(d); }); }))
    return day;
  return waitFor(chosen, day);
}

PrintChoice QtDisplay::choosePrinter(const PrintRequest& request) {
  if (onGuiThread()) return {};  // the preview asks from its procedure thread only
  auto answer = std::make_shared<std::promise<PrintChoice>>();
  std::future<PrintChoice> chosen = answer->get_future();
  if (!toGui([this, request, answer] {
        gui_->showPrintDialog(request, [answer](PrintChoice c) { answer->set_value(c); });
      }))
    return {};
  return waitFor(chosen, PrintChoice{});
}

void QtDisplay::setClipboard(const std::string& text) {
  // The text is copied into the task, because the task may run after the caller has gone on.
  auto put = [text] { QGuiApplication::clipboard()->setText(qtui::qs(text)); };
  if (onGuiThread()) put();
  else toGui(put);
}

void QtDisplay::setWaitCursor(bool busy) {
  auto set = [busy] {
    // Qt keeps override cursors on a stack, so each call with true needs its own call with false
    // before the normal cursor returns.
    if (busy) QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
    else QGuiApplication::restoreOverrideCursor();
  };
  if (onGuiThread()) set();
  else toGui(set);
}

// These read gui_ without the lock and hand out widgets, so they are for use on the GUI thread.
QWidget* QtDisplay::window(const std::string& caption) const { return gui_ ? gui_->window(caption) : nullptr; }
QWidget* QtDisplay::frame() const { return gui_ ? gui_->frame() : nullptr; }
int QtDisplay::openWindows() const { return gui_ ? gui_->count() : 0; }

// Ends the remaining windows by posting Close to those that wait for input, again and again until
// done() holds or the time is up. One pass is not enough: an outer window may become idle only
// after the one over it has closed.
bool QtDisplay::windUp(const std::function<bool()>& done, std::chrono::milliseconds timeout) {
  if (!gui_) return done();
  gui_->startWindingUp();
  auto deadline = std::chrono::steady_clock::now() + timeout;
  while (!done() && std::chrono::steady_clock::now() < deadline) {
    gui_->closeIdleWindows();
    QEventLoop pause;
    QTimer::singleShot(20, &pause, &QEventLoop::quit);
    // A short event loop instead of a sleep, because the queued closings and refreshes from the
    // procedure threads run on this thread and would otherwise stand still.
    pause.exec();
  }
  gui_->stopWindingUp();
  return done();
}

// ---------------------------------------------------------------------------------------------
// runWithQtDisplay
// ---------------------------------------------------------------------------------------------

namespace {

// Shared by the GUI thread and the procedure's thread, and held by shared_ptr because that thread
// may still be running when runWithQtDisplay returns.
struct Outcome {
  std::atomic<bool> finished{false};
  std::atomic<int> code{0};
  QEventLoop* loop = nullptr;  // GUI thread only
};

// Catches everything, so that the caller always gets to mark the outcome as finished and end the
// event loop. An abort leaves the code at 0; any other exception makes it 1 and is reported from
// the procedure's thread while the GUI loop is still running.
void runProcedure(const std::function<void()>& procedure, Outcome& outcome) {
  try {
    procedure();
  } catch (const ProcedureAbort&) {
    // ended by the user from the stop dialog
  } catch (const std::exception& e) {
    outcome.code = 1;
    defaultErrorManager().notify(procedureFailureMessage(&e));
  } catch (...) {
    outcome.code = 1;
    defaultErrorManager().notify(procedureFailureMessage(nullptr));
  }
}

}  // namespace

int runWithQtDisplay(int& argc, char** argv, std::function<void()> procedure) {
  std::unique_ptr<QApplication> app;
  if (!QApplication::instance()) app = std::make_unique<QApplication>(argc, argv);
  // The application may have existed before this call, so its setting is remembered and put back
  // at the end.
  const bool quitOnLast = QApplication::quitOnLastWindowClosed();
  QApplication::setQuitOnLastWindowClosed(false);  // the procedure decides when the program ends

  // Created with new because it may have to outlive this function: it is deleted only when no
  // procedure is running any more.
  auto* display = new QtDisplay;
  auto outcome = std::make_shared<Outcome>();
  startProcedure(
      [procedure = std::move(procedure), outcome] {
        runProcedure(procedure, *outcome);
        // finished is set before the quit is queued, and the GUI thread sets loop before it tests
        // finished. If the procedure ends before the test, the loop is not entered and the late
        // quit finds loop null; if it ends after the test, the queued quit is delivered inside
        // exec. Either way the end is not missed.
        outcome->finished = true;
        if (QCoreApplication* core = QCoreApplication::instance())
          QMetaObject::invokeMethod(core, [outcome] { if (outcome->loop) outcome->loop->quit(); },
                                    Qt::QueuedConnection);
      },
      0);
  {
    QEventLoop loop;
    outcome->loop = &loop;
    if (!outcome->finished) loop.exec();
    outcome->loop = nullptr;
  }
  // The main procedure has ended, but others it started may still have windows open. They get five
  // seconds to finish, and the widgets go before the application object does.
  bool clean = display->windUp([] { return runningProcedures() == 0; }, std::chrono::seconds(5));
  if (clean) delete display;
  else display->detach();  // a thread would not end: the display stays, answering without widgets
  QApplication::setQuitOnLastWindowClosed(quitOnLast);
  return outcome->code;
}

}  // namespace qt1cv
