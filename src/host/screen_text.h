// What a window or message box shows, as transcript lines.
#pragma once
#include <string>

#include "runtime/ui/display.h"

namespace qt1cv::host {

// The window's caption and its controls, one a line, each line starting with `indent`:
//   window "Convenios de Facturacion"
//      ?Insert:3 button "&Insertar" [disabled]
std::string describeWindow(const WindowState& window, const std::string& indent);
// The controls whose text, state or rows differ between two states of one window.
std::string describeChanges(const WindowState& before, const WindowState& after, const std::string& indent);
// "Caption": "text" [Yes No]
std::string describeMessage(const MessageRequest& message);

}  // namespace qt1cv::host
