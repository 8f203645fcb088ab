// Places the control widgets of a window. Controls that the window positions keep their place
// (dialog units, relative to the control that holds them); the others are laid out in rows:
// a prompt and its entry (with its small "..." or "C" buttons beside it) on one row, lists, text
// boxes, sheets, groups and option boxes across the width, and the other buttons in a row at
// the bottom, or stacked when the window holds nothing but texts and buttons.
#pragma once
#include <map>

#include "display/qt/controls.h"

class QWidget;

namespace qt1cv::qtui {

using ViewMap = std::map<int, ControlView*>;

// Puts the widgets of the controls held by `parent` (0: the window itself) into `container`,
// and so on down through groups, option boxes, sheets and their tabs.
void layoutControls(QWidget* container, int parent, const WindowState& state, const ViewMap& views);

}  // namespace qt1cv::qtui
