/*
 * Turns the menu controls of a window model into Qt menus and carries out the items that the
 * display handles itself. MenuBinder builds menus and actions from a WindowState, keeps them by
 * control id and later only adjusts them; a chosen item goes back to the caller as its id. The
 * free functions recognise standard items by their text, act on text fields and MDI windows, and
 * fill the window list just before its menu opens.
 */
#include "display/qt/menus.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>

#include "display/qt/qt_text.h"

namespace qt1cv::qtui {

namespace {

// Trims before dropping the dots, so that spaces after them do not hide them, and again for spaces
// in front: "Abrir ... " becomes "Abrir".
QString plainItemText(const std::string& text) {
  QString plain = withoutAccelerator(qs(text)).trimmed();
  while (plain.endsWith('.')) plain.chop(1);
  return plain.trimmed();
}

// False means that the widget is null or not an Edit, so the caller can try the next type; an item
// other than the clipboard three returns true and does nothing.
template <typename Edit>
bool clipboardOn(QWidget* widget, StandardItem item) {
  auto* edit = qobject_cast<Edit*>(widget);
  if (!edit) return false;
  if (item == StandardItem::Cut) edit->cut();
  if (item == StandardItem::Copy) edit->copy();
  if (item == StandardItem::Paste) edit->paste();
  return true;
}

}  // namespace

StandardItem standardItemOf(const std::string& text) {
  static const std::pair<const char*, StandardItem> known[] = {
      {"Cortar", StandardItem::Cut},
      {"Copiar", StandardItem::Copy},
      {"Pegar", StandardItem::Paste},
      {"Mosaico", StandardItem::Tile},
      {"Cascada", StandardItem::Cascade},
      {"Organizar Iconos", StandardItem::ArrangeIcons},
      {"Configurar Impresora", StandardItem::PrinterSetup},
  };
  QString plain = plainItemText(text);
  for (const auto& [name, item] : known)
    if (plain.compare(QString::fromUtf8(name), Qt::CaseInsensitive) == 0) return item;
  return StandardItem::None;
}

bool isWindowMenu(const std::string& text) { return plainItemText(text).compare("Ventana", Qt::CaseInsensitive) == 0; }

bool isTextField(const QWidget* widget) {
  return qobject_cast<const QLineEdit*>(widget) || qobject_cast<const QPlainTextEdit*>(widget);
}

void clipboardAction(StandardItem item, QWidget* lastField) {
  QWidget* field = isTextField(QApplication::focusWidget()) ? QApplication::focusWidget() : lastField;
  if (!clipboardOn<QLineEdit>(field, item)) clipboardOn<QPlainTextEdit>(field, item);
}

void arrangeIcons(QMdiArea& area) {
  int x = 0;
  for (QMdiSubWindow* sub : area.subWindowList()) {
    if (!sub->isMinimized()) continue;
    sub->move(x, area.viewport()->height() - sub->height());
    x += sub->width();
  }
}

void listWindows(QMenu& menu, QMdiArea* area, std::vector<QAction*>& added) {
  for (QAction* action : added) {
    menu.removeAction(action);
    // Destroyed only from the event loop, so an action that is still delivering its signal is not
    // deleted under it.
    action->deleteLater();
  }
  added.clear();
  if (!area || area->subWindowList().isEmpty()) return;
  added.push_back(menu.addSeparator());
  int n = 0;
  for (QMdiSubWindow* sub : area->subWindowList()) {
    // Windows one to nine get a digit as mnemonic ("&3 "); from the tenth on the number is plain
    // ("10 "), since a mnemonic is a single character.
    QString text = (++n < 10 ? QString("&%1 ").arg(n) : QString("%1 ").arg(n)) + sub->windowTitle();
    QAction* action = menu.addAction(text);
    action->setCheckable(true);
    action->setChecked(sub == area->activeSubWindow());
    QObject::connect(action, &QAction::triggered, area, [area, sub] { area->setActiveSubWindow(sub); });
    added.push_back(action);
  }
}

MenuBinder::MenuBinder(QMenuBar& bar, Chosen chosen, WindowArea area)
    : bar_(bar), chosen_(std::move(chosen)), area_(std::move(area)) {}

void MenuBinder::build(const WindowState& state) {
  bar_.clear();
  // Direct children only: submenus belong to their parent menu and go with it, as do the actions
  // inside.
  for (QMenu* menu : bar_.findChildren<QMenu*>(QString(), Qt::FindDirectChildrenOnly)) menu->deleteLater();
  actions_.clear();
  windowList_.clear();
  std::map<int, QMenu*> menus;
  for (const ControlState& c : state.controls) {
    if (c.kind != ControlKind::Menu && c.kind != ControlKind::Item && c.kind != ControlKind::Separator) continue;
    // A parent must come before its children in controls: a menu whose parent is not yet known
    // lands on the bar itself.
    auto owner = menus.find(c.parent);
    if (c.kind == ControlKind::Menu) {
      QMenu* menu = owner != menus.end() ? owner->second->addMenu(qs(c.text)) : bar_.addMenu(qs(c.text));
      menu->setObjectName(qs(c.name));
      menus[c.id] = menu;
      actions_[c.id] = menu->menuAction();
      if (isWindowMenu(c.text))
        QObject::connect(menu, &QMenu::aboutToShow, menu, [this, menu] { listWindows(*menu, area_(), windowList_); });
      continue;
    }
    if (owner == menus.end()) continue;  // an item outside any menu is not shown
    if (c.kind == ControlKind::Separator) {
      owner->second->addSeparator();
      continue;
    }
    QAction* action = owner->second->addAction(qs(c.text));
    action->setObjectName(qs(c.name));
    // Copied for the lambda, because c refers into state, which may be gone when the item is
    // triggered.
    int id = c.id;
    QObject::connect(action, &QAction::triggered, &bar_, [this, id] { chosen_(id); });
    actions_[c.id] = action;
  }
  apply(state);
}

void MenuBinder::apply(const WindowState& state) {
  for (auto& [id, action] : actions_) {
    const ControlState* c = state.find(id);
    if (!c) continue;
    if (action->text() != qs(c->text)) action->setText(qs(c->text));
    action->setVisible(!c->hidden);
    action->setEnabled(!c->disabled);
    action->setStatusTip(qs(c->status));
  }
}

}  // namespace qt1cv::qtui
