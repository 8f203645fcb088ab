// Qt1cv:frame, "Application": the module's application frame. Each "Facturacion" item starts its
// window on a thread of its own (the same item twice gives two independent windows); the other
// menus are the display's standard actions. "S&alir" and the close box close the windows the frame
// started and end only when their procedures have, so the module is never shut down under a
// running window.
#include <chrono>

#include "module/calendars/calendars.h"
#include "module/concepts/concepts.h"
#include "module/frame/exports.h"
#include "module/frame/module_window.h"
#include "runtime/ui/threads.h"
#include "runtime/ui/window_manager.h"

namespace qt1cv {

namespace {

constexpr std::size_t kStartedStack = 25000;

struct Started {
  const char* item;
  void (*procedure)();
};
const Started kBillingItems[] = {{"?SlcCPV_CNV", SlcCPV_CNV}, {"?BrwCPV", BrwCPV}, {"?BrwCPTV", BrwCPTV}, {"?BrwCCOV", BrwCCOV}};

class Frame : public WindowManager {
 public:
  using WindowManager::WindowManager;

 protected:
  Level TakeAccepted() override {
    for (const Started& s : kBillingItems)
      if (accepted(s.item)) startProcedure(s.procedure, kStartedStack);
    if (accepted("?Exit")) return leave();
    return WindowManager::TakeAccepted();
  }
  // The close box leaves as "S&alir" does.
  Level TakeCloseEvent() override {
    if (!startedWindowsClosed()) return Level::Benign;
    return WindowManager::TakeCloseEvent();
  }

 private:
  Level leave() {
    if (startedWindowsClosed()) SetResponse(RequestCancelled);
    return Level::Benign;
  }
  // The frame ends once every window it started has closed; a window the user keeps open (a form
  // that asks first) keeps the frame open.
  static bool startedWindowsClosed() {
    for (int round = 0; round < 20 && runningProcedures() > 0; ++round) {
      Window::askOtherThreadsToClose();
      if (waitForProcedures(std::chrono::milliseconds(250))) break;
    }
    return runningProcedures() == 0;
  }
};

void menus(Window& w) {
  w.addMenu("?Archivo", "&Archivo");
  w.addItem("?PrintSetup", "&Configurar Impresora...", "?Archivo").status("Configuración de la Impresora");
  w.addSeparator("?Archivo");
  w.addItem("?Exit", "S&alir", "?Archivo").status("Finalizar la Aplicación");
  w.addMenu("?Facturacion", "Facturacion");
  w.addItem("?SlcCPV_CNV", "Calendarios de Facturacion por Convenio", "?Facturacion");
  w.addItem("?BrwCPV", "Calendario de Facturacion", "?Facturacion");
  w.addItem("?BrwCPTV", "Conceptos", "?Facturacion");
  w.addItem("?BrwCCOV", "Centro de Costos", "?Facturacion");
  w.addMenu("?Editar", "&Editar");
  w.addItem("?Cut", "Cor&tar", "?Editar").status("Eliminar el Item dejándolo en el Portapapeles");
  w.addItem("?Copy", "&Copiar", "?Editar").status("Copiar el Item al Portapapeles");
  w.addItem("?Paste", "&Pegar", "?Editar").status("Pegar el contenido del Portapapeles");
  w.addMenu("?Ventana", "&Ventana").status("Crear y Organizar Ventanas");
  w.addItem("?Tile", "&Mosaico", "?Ventana").status("Hacer visibles todas las ventanas");
  w.addItem("?Cascade", "&Cascada", "?Ventana").status("Mostrar todas las ventanas abiertas");
  w.addItem("?Arrange", "&Organizar Iconos", "?Ventana").status("Alinear todos los Iconos de Ventana");
  w.addMenu("?Ayuda", "&Ayuda").status("Ayuda de Windows");
  w.addItem("?HelpIndex", "&Contenido", "?Ayuda").status("Ver el contenido del archivo de Ayudas");
  w.addItem("?HelpSearch", "&Buscar ayuda sobre...", "?Ayuda").status("Buscar ayuda sobre un tópico particular");
  w.addItem("?HelpOnHelp", "&Como usar la Ayuda", "?Ayuda").status("Como usar la Ayuda de Windows");
}

}  // namespace

void frame() {
  Window w("Application", WindowKind::Frame);
  w.setStatusZones({-1});
  menus(w);
  Frame m(w, "Qt1cv:frame");
  m.setFrame();
  FixedModuleWindow furniture(m);
  runProcedure(m);
}

QT1CV_EXPORT("QT1CV:FRAME@F", frame);

}  // namespace qt1cv
