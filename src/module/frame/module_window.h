// What every module window adds to its window manager: a toolbar, a resizer, and the module's
// translator and error manager. A procedure keeps one beside its window manager.
#pragma once
#include "runtime/ui/resizer.h"
#include "runtime/ui/toolbar.h"
#include "runtime/ui/window_manager.h"

namespace qt1cv {

struct ModuleWindow {
  // The resizer keeps the opening size as the minimum when `minimumSize`, and as the maximum
  // when `maximumSize`.
  ModuleWindow(WindowManager& manager, bool minimumSize, bool maximumSize = false);
  ToolbarClass toolbar;
  WindowResizeClass resizer;
};

// The same for a window that keeps the size it opens with: the toolbar, translator and error
// manager, no resizer.
struct FixedModuleWindow {
  explicit FixedModuleWindow(WindowManager& manager);
  ToolbarClass toolbar;
};

}  // namespace qt1cv
