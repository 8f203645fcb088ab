#include "module/frame/module_window.h"

#include "module/frame/module.h"

namespace qt1cv {

ModuleWindow::ModuleWindow(WindowManager& manager, bool minimumSize, bool maximumSize) {
  resizer.Init(WindowResizeClass::Strategy::Resize, minimumSize, maximumSize);
  manager.setToolbar(toolbar);
  manager.setTranslator(moduleTranslator());
  manager.setResizer(resizer);
  manager.setErrors(moduleErrors());
}

}  // namespace qt1cv
