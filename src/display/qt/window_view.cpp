/*
 * Turns snapshots of a window model into widgets, and the user's actions into inputs posted back
 * to that model. refresh() drives the display side: it rebuilds the window when the structure of
 * controls or status zones changed, and otherwise updates the widgets in place against state_, the
 * snapshot shown last. post() drives the other side and remembers the sequence number of the
 * latest input. Comparing that number with the model's progress tells whether a snapshot already
 * reflects what the user did, and so whether its focus may override the user's.
 */
#include "display/qt/window_view.h"

#include <QApplication>
#include <QCloseEvent>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QStatusBar>
#include <QStyle>
#include <algorithm>
#include <utility>

#include "display/qt/key_codes.h"
#include "display/qt/layout.h"
#include "display/qt/menus.h"
#include "display/qt/qt_text.h"

namespace qt1cv::qtui {

// The cast comes before the isWindow() test, so a view that is itself a top-level window is still
// found. The climb ends there: a widget in a dialog does not count as part of the view that owns
// the dialog.
WindowView* viewOf(QWidget* widget) {
  for (QWidget* w = widget; w; w = w->parentWidget()) {
    if (auto* view = dynamic_cast<WindowView*>(w)) return view;
    if (w->isWindow()) break;
  }
  return nullptr;
}

WindowView::WindowView(WindowRef model, Desk& desk, QWidget* parent)
    : QMainWindow(parent), model_(std::move(model)), desk_(desk) {
  menus_ = std::make_unique<MenuBinder>(
      *menuBar(), [this](int item) { menuItemChosen(item); }, [this] { return desk_.mdiArea(); });
  setAttribute(Qt::WA_DeleteOnClose, false);
  showIcon(model_->snapshot());
}

// The icon the window names, bundled with the display; a name without a bundled file, or none,
// gets the display's own icon (rather than the toolkit's logo on every window).
void WindowView::showIcon(const WindowState& s) {
  if (!s.icon.empty()) {
    QIcon named(":/qt1cv/icons/" + qs(s.icon));
    if (!named.availableSizes().isEmpty()) {
      setWindowIcon(named);
      return;
    }
  }
  // An empty QIcon makes the window fall back to the application's icon, so the style's icon is
  // needed only when the application has none.
  if (QApplication::windowIcon().isNull())
    setWindowIcon(style()->standardIcon(s.kind == WindowKind::Frame ? QStyle::SP_ComputerIcon
                                                                    : QStyle::SP_FileDialogDetailedView));
  else
    setWindowIcon(QIcon());
}

// The widgets go first: their last events (the focus leaving an entry) still find their views.
WindowView::~WindowView() { delete takeCentralWidget(); }

bool WindowView::settled() const { return model_->progress().processed >= lastPosted_; }

void WindowView::post(Input input) {
  bool movesFocus = input.kind == Input::Kind::Focus || input.kind == Input::Kind::Accept ||
                    input.kind == Input::Kind::ChooseRow;
  // Read before the input is moved away.
  int control = input.control;
  std::uint64_t seq = model_->post(std::move(input));
  // Without a sequence number there is nothing to wait for; lastPosted_ and the expected focus
  // stay as they were.
  if (!seq) return;
  lastPosted_ = seq;
  if (movesFocus) focusExpected_ = control;
}

void WindowView::refresh() {
  bool settle = settled();  // before the snapshot, so that it holds what the handled input did
  WindowState s = model_->snapshot();
  if (settle) shownUpTo_ = lastPosted_;
  bool fresh = !built_ || !sameStructure(s);
  if (fresh) build(s);
  if (fresh || s.caption != state_.caption) setWindowTitle(qs(s.caption));
  if (built_ && s.icon != state_.icon) showIcon(s);
  menus_->apply(s);
  for (auto& [id, view] : controls_)
    if (const ControlState* c = s.find(id)) view->apply(*c, settle);
  bool focusSettled = settle;
  // Example: the user leaves entry 3 for entry 5 while the Accept of 3 is pending. If the model,
  // once done, still has the focus on 3, the move to 5 is posted now, and focusSettled turns false
  // so that this older snapshot does not pull the user back to 3. If the program chose 8 instead,
  // the waiting move is dropped and the focus goes to 8.
  if (settle && focusWaiting_) {
    int waiting = std::exchange(focusWaiting_, 0);
    if (s.focus == focusExpected_) {  // the program left the focus alone: the user's move counts
      reportFocus(waiting);
      focusSettled = false;
    }
  }
  bool wasInteractive = interactive_;
  showInteractive(s);
  // Must follow showInteractive, because showFocus does nothing in a window that takes no input. A
  // window that has just become interactive needs its focus set again even when the model's is
  // unchanged, since disabled widgets lose it.
  if (focusSettled && (s.focus != focusExpected_ || (interactive_ && !wasInteractive))) showFocus(s);
  state_ = std::move(s);
  showStatus(state_);
}

bool WindowView::sameStructure(const WindowState& s) const {
  if (s.controls.size() != state_.controls.size() || s.status.size() != state_.status.size()) return false;
  for (std::size_t i = 0; i < s.controls.size(); ++i)
    if (s.controls[i].kind != state_.controls[i].kind || s.controls[i].parent != state_.controls[i].parent)
      return false;
  return true;
}

void WindowView::build(const WindowState& s) {
  state_ = WindowState{};  // every control is shown afresh
  // isFrame() reads the kind from state_ before refresh() stores the new snapshot there.
  state_.kind = s.kind;
  if (s.kind == WindowKind::Frame) {
    // A rebuild keeps the existing area, since the open child windows live in it.
    if (!mdi_) {
      mdi_ = new QMdiArea;
      mdi_->setObjectName("mdi");
      mdi_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
      mdi_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
      setCentralWidget(mdi_);
    }
  } else {
    buildBody(s);
  }
  menus_->build(s);
  menuBar()->setVisible(!menus_->empty());
  buildStatusBar(s);
  focusExpected_ = -1;
  built_ = true;
}

void WindowView::buildBody(const WindowState& s) {
  delete takeCentralWidget();  // before the views, as in the destructor
  controls_.clear();
  auto* body = new QWidget;
  body->setObjectName("body");
  ViewMap views;
  // A control may have no view, so lookups in controls_ must allow for a miss.
  for (const ControlState& c : s.controls)
    if (auto view = makeControlView(*this, c)) {
      views[c.id] = view.get();
      controls_[c.id] = std::move(view);
    }
  layoutControls(body, 0, s, views);
  for (auto it = controls_.begin(); it != controls_.end();) {
    // Layout gives a parent to the widgets it places; one still without a parent was not placed.
    if (it->second->widget()->parentWidget()) {
      ++it;
      continue;
    }
    delete it->second->widget();  // held by nothing the window shows
    it = controls_.erase(it);
  }
  setCentralWidget(body);
}

void WindowView::buildStatusBar(const WindowState& s) {
  // The labels belong to the old bar, which setStatusBar replaces, so the pointers are dropped
  // first.
  zones_.clear();
  if (s.status.empty()) {
    // Looked up by hand because statusBar() would create a bar where there is none.
    if (auto* bar = findChild<QStatusBar*>(QString(), Qt::FindDirectChildrenOnly)) bar->hide();
    return;
  }
  auto* bar = new QStatusBar;
  for (std::size_t i = 0; i < s.status.size(); ++i) {
    auto* zone = new QLabel;
    zone->setObjectName(QString("status%1").arg(i));
    zone->setTextFormat(Qt::PlainText);
    int width = s.status[i].width;
    if (width > 0) zone->setFixedWidth(dialogUnitsX(width));
    // A zone without a width stretches over the space the fixed ones leave.
    bar->addWidget(zone, width > 0 ? 0 : 1);
    zones_.push_back(zone);
  }
  setStatusBar(bar);
}

void WindowView::showStatus(const WindowState& s) {
  for (std::size_t i = 0; i < zones_.size() && i < s.status.size(); ++i) {
    QString text = i == 0 && !focusMessage_.isEmpty() ? focusMessage_ : qs(s.status[i].text);
    if (zones_[i]->text() != text) zones_[i]->setText(text);
  }
}

void WindowView::showInteractive(const WindowState& s) {
  interactive_ = s.active && blocked_ == 0;
  menuBar()->setEnabled(interactive_);
  // The frame's central widget stays enabled: disabling the MDI area would disable every window
  // inside it.
  if (!isFrame() && centralWidget()) centralWidget()->setEnabled(interactive_);
}

bool WindowView::mayTakeFocus() const {
  // A window inside the frame takes the focus only while it is the frame's active window: a
  // procedure working on another thread must not pull the user away from where he types.
  auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget());
  return !sub || !sub->mdiArea() || sub->mdiArea()->activeSubWindow() == sub;
}

void WindowView::showFocus(const WindowState& s) {
  if (!interactive_ || !mayTakeFocus()) return;
  // Set before the focus moves, so that reportFocus finds the control already expected and posts
  // nothing back.
  focusExpected_ = s.focus;
  auto it = controls_.find(s.focus);
  QWidget* target = it != controls_.end() ? it->second->focusTarget() : nullptr;
  if (target && target->isVisibleTo(this) && target->isEnabled()) {
    target->setFocus(Qt::OtherFocusReason);
  } else if (centralWidget() && !centralWidget()->isAncestorOf(QApplication::focusWidget())) {
    // Reached when the model's control cannot take the focus; a focus already inside the body is
    // left alone.
    firstFocusable()->setFocus(Qt::TabFocusReason);
  }
}

QWidget* WindowView::firstFocusable() const {
  for (const auto& [id, view] : controls_) {
    QWidget* w = view->focusTarget();
    if ((w->focusPolicy() & Qt::TabFocus) && w->isVisibleTo(this) && w->isEnabled()) return w;
  }
  return centralWidget();
}

void WindowView::takeFocus() {
  WindowState s = model_->snapshot();
  showFocus(s);
}

void WindowView::setBlocked(bool blocked) {
  // Counted, because dialogs can overlap: with two open, closing one leaves the count at 1 and the
  // window still blocked.
  blocked_ = std::max(0, blocked_ + (blocked ? 1 : -1));
  bool was = interactive_;
  showInteractive(state_);
  if (interactive_ && !was) showFocus(state_);
}

void WindowView::focusMoved(QWidget* now) {
  int id = controlOfWidget(now);
  if (!id) return;
  const ControlState* c = state_.find(id);
  focusMessage_ = c ? qs(c->status) : QString();
  if (zones_.empty()) desk_.showFrameStatus(focusMessage_);
  showStatus(state_);
  // Compares with what was shown, not with settled(): the model may have handled input 12 while
  // the view still shows the state after 11. A later move replaces a waiting one, so only the last
  // is reported.
  if (lastPosted_ == shownUpTo_) reportFocus(id);
  else focusWaiting_ = id;  // reported once the view has seen what the program made of the rest
}

void WindowView::reportFocus(int control) {
  if (control == focusExpected_) return;
  Input in;
  in.kind = Input::Kind::Focus;
  in.control = control;
  post(in);
}

void WindowView::closeEvent(QCloseEvent* event) {
  if (closable_) {
    QMainWindow::closeEvent(event);
    return;
  }
  event->ignore();  // the window's procedure decides
  if (isFrame()) {
    desk_.frameCloseRequested();
    return;
  }
  Input in;
  in.kind = Input::Kind::Close;
  post(in);
}

void WindowView::keyPressEvent(QKeyEvent* event) {
  if (!isCommandKey(event->key(), event->modifiers())) {
    QMainWindow::keyPressEvent(event);
    return;
  }
  QWidget* focus = QApplication::focusWidget();
  int control = focus && isAncestorOf(focus) ? controlOfWidget(focus) : 0;
  Input in;
  in.kind = Input::Kind::Key;
  in.key = keyCodeOf(event->key(), event->modifiers());
  // With the focus outside this window's controls, the key goes to the control the model has
  // focused.
  in.control = control ? control : state_.focus;
  post(in);
  // An accepted key does not travel on to the parent widgets, which for an MDI child lead to the
  // frame's view, where it would be posted again.
  event->accept();
}

void WindowView::menuItemChosen(int item) {
  const ControlState* c = state_.find(item);
  if (!c) return;
  StandardItem standard = standardItemOf(c->text);
  QMdiArea* area = desk_.mdiArea();
  switch (standard) {
    // Only items that are not standard ones reach the program, as a Press; the others are carried
    // out by the display itself.
    case StandardItem::None: {
      Input in;
      in.kind = Input::Kind::Press;
      in.control = item;
      post(in);
      return;
    }
    case StandardItem::Cut:
    case StandardItem::Copy:
    case StandardItem::Paste: clipboardAction(standard, desk_.lastField()); return;
    case StandardItem::Tile:
      if (area) area->tileSubWindows();
      return;
    case StandardItem::Cascade:
      if (area) area->cascadeSubWindows();
      return;
    case StandardItem::ArrangeIcons:
      if (area) arrangeIcons(*area);
      return;
    case StandardItem::PrinterSetup: desk_.printerSetup(this); return;
  }
}

}  // namespace qt1cv::qtui
