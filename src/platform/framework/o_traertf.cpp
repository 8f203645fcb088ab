// O_TRAERTF: the procedure information window that Alt+F11 opens over any window.
#include "platform/framework/windows.h"
#include "runtime/ui/window.h"
#include "runtime/core/journal.h"

namespace qt1cv {

void O_TRAERTF(const std::string& underscoredName, const std::string& application, const std::string& module,
               const std::string& procedure) {
  if (journal::on())
    journal::call("O_TRAERTF", {journal::text(underscoredName), journal::text(application), journal::text(module),
                                journal::text(procedure)});
  // The entries are bound to variables that can be written, so the constant arguments are copied;
  // the copies live until the window is closed.
  std::string shownProcedure = procedure, shownModule = module, shownApplication = application,
              helpTopic = underscoredName;
  Window w("Informacion del Procedimiento");
  // Read-only entries, so that the user can copy what they show.
  auto line = [&w](const std::string& name, const std::string& prompt, std::string& value) {
    // The prompt is tied to its entry by name: "?Modulo:Prompt" belongs to "?Modulo". `value` is
    // taken by reference because the binding must refer to the variable of the function, not to
    // one that ends with this call.
    w.addPrompt(name + ":Prompt", prompt, name);
    w.addEntry(name, Binding(value), "").readOnly();
  };
  line("?Procedimiento", "Procedimiento :", shownProcedure);
  line("?Modulo", "Modulo :", shownModule);
  line("?Aplicacion", "Aplicacion :", shownApplication);
  line("?TemaAyuda", "Tema de Ayuda :", helpTopic);
  w.addButton("?Close", "&Cerrar").isDefault();

  w.open();
  // The body is empty because the condition does the work: accept() handles each event, and only
  // closing the window or its button ends the loop.
  while (w.accept() && !w.is(EventKind::CloseWindow) && !w.is(EventKind::Accepted, "?Close")) {
  }
  w.close();
}

}  // namespace qt1cv
