// The menus of a window model (Menu, Item and Separator controls) as a Qt menu bar, and the
// standard items that the display carries out itself, recognised by their text: the clipboard
// ("Cor&tar", "&Copiar", "&Pegar"), the window arrangement of the frame ("&Mosaico",
// "&Cascada", "&Organizar Iconos") and the printer setup ("&Configurar Impresora..."). The menu
// "&Ventana" also lists the open windows of the frame. Every other item is pressed in the model.
#pragma once
#include <QString>
#include <functional>
#include <map>
#include <vector>

#include "runtime/ui/window.h"

class QAction;
class QWidget;
class QMenu;
class QMenuBar;
class QMdiArea;

namespace qt1cv::qtui {

enum class StandardItem { None, Cut, Copy, Paste, Tile, Cascade, ArrangeIcons, PrinterSetup };

StandardItem standardItemOf(const std::string& text);
// The menu that lists the open windows.
bool isWindowMenu(const std::string& text);

// Cut, copy and paste on the field that has the focus, or else on `lastField` (while a menu is
// open the menu has the focus).
void clipboardAction(StandardItem item, QWidget* lastField);
// True for the widgets that the clipboard items act on.
bool isTextField(const QWidget* widget);
// Minimised windows of the area in a row along its bottom edge.
void arrangeIcons(QMdiArea& area);
// The open windows of `area` at the end of `menu` (after a separator), the active one checked;
// `added` holds what an earlier call added, which is removed first.
void listWindows(QMenu& menu, QMdiArea* area, std::vector<QAction*>& added);

class MenuBinder {
 public:
  using Chosen = std::function<void(int item)>;
  using WindowArea = std::function<QMdiArea*()>;
  MenuBinder(QMenuBar& bar, Chosen chosen, WindowArea area);

  // Builds the menus anew (the window's controls changed).
  void build(const WindowState& state);
  // Texts, hidden and disabled items, status texts.
  void apply(const WindowState& state);
  bool empty() const { return actions_.empty(); }

 private:
  QMenuBar& bar_;
  Chosen chosen_;
  WindowArea area_;
  std::map<int, QAction*> actions_;  // menu and item controls
  std::vector<QAction*> windowList_;
};

}  // namespace qt1cv::qtui
