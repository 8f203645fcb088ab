/*
 * Gives a window manager the toolbar held by the window object plus the module's shared translator
 * and error manager; the resizable variant also attaches a resizer, initialised with its size
 * limits before it is handed over.
 */
#include "module/frame/module_window.h"

#include "module/frame/module.h"

namespace qt1cv {

namespace {

void useModuleServices(WindowManager& manager, ToolbarClass& toolbar) {
  manager.setToolbar(toolbar);
  manager.setTranslator(moduleTranslator());
  manager.setErrors(moduleErrors());
}

}  // namespace

ModuleWindow::ModuleWindow(WindowManager& manager, bool minimumSize, bool maximumSize) {
  resizer.Init(WindowResizeClass::Strategy::Resize, minimumSize, maximumSize);
  useModuleServices(manager, toolbar);
  manager.setResizer(resizer);
}

FixedModuleWindow::FixedModuleWindow(WindowManager& manager) { useModuleServices(manager, toolbar); }

}  // namespace qt1cv
