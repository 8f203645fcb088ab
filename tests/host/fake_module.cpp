#include "host/fake_module.h"

#include <mutex>

#include "platform/datamodule/files.h"
#include "runtime/core/ini.h"
#include "runtime/core/levels.h"
#include "runtime/data/error.h"
#include "runtime/ui/globals.h"
#include "runtime/ui/message_box.h"
#include "runtime/ui/security.h"
#include "runtime/ui/window.h"

namespace qt1cv::test {

namespace {

std::mutex callsMutex;
std::vector<std::string> calls;

void record(const std::string& call) {
  std::lock_guard lock(callsMutex);
  calls.push_back(call);
}

void fakeInit(ErrorClass* errors, INIClass* ini) { record(errors && ini ? "INIT host" : "INIT null"); }
void fakeKill() { record("KILL"); }
void quiet() { record("QUIET"); }
void withArgs(const char*) { record("WITHARGS"); }

// Records what its caller handed it: the request, the agreement in the CNV buffer and its four
// parameters; completes.
void quote(const char* flag, unsigned char option, const char* agreement, unsigned char debug) {
  record("QUOTE request " + std::to_string(GlobalRequest) + " CNV " + CNV.CONVENIO.clip() + " args " + flag + " " +
         std::to_string(option) + " " + agreement + " " + std::to_string(debug));
  GlobalResponse = RequestCompleted;
}

// A select that chooses the agreement after the one in the buffer.
void pick() {
  record("PICK request " + std::to_string(GlobalRequest) + " CNV " + CNV.CONVENIO.clip());
  if (GlobalRequest != SelectRecord) return;
  Access.CNV.open();
  Access.CNV.setFrom(CNV.CNVLLAVE);
  Access.CNV.next();
  GlobalResponse = Access.CNV.next() == Level::Benign ? RequestCompleted : RequestCancelled;
  Access.CNV.close();
}

// A procedure whose rights check refuses every user.
void refused() {
  record("REFUSED");
  ProcedureRightsCheck("Qt1cv:Nadie");
}

// A name typed, a greeting made from it, a question before the greeting is cleared, a button
// that stays hidden.
void testWindow() {
  record("WINDOW");
  std::string name, greeting;
  Window w("Ventana de Prueba");
  w.addPrompt("?Nombre:Prompt", "Nombre :", "?Nombre");
  w.addEntry("?Nombre", Binding(name, 20), "@s20");
  w.addString("?Saludo", Binding(greeting), "@s40");
  w.addButton("?Saludar", "&Saludar");
  w.addButton("?Borrar", "&Borrar");
  w.addButton("?Oculto", "Oculto").hide();
  w.addButton("?Close", "&Salir");
  w.open();
  while (w.accept()) {
    if (w.is(EventKind::Accepted, "?Saludar")) greeting = "Hola " + name;
    if (w.is(EventKind::Accepted, "?Borrar") &&
        message("Borrar el saludo ?", "Confirmar", Icon::Question, MessageButton::Yes + MessageButton::No,
                MessageButton::No) == MessageButton::Yes)
      greeting.clear();
    if (w.is(EventKind::Accepted, "?Close") || w.is(EventKind::CloseWindow)) w.close();
  }
}

const ExportEntry table[] = {
    {"QT1CV:INIT@F10ERRORCLASS8INICLASS", reinterpret_cast<void*>(&fakeInit)},
    {"QT1CV:KILL@F", reinterpret_cast<void*>(&fakeKill)},
    {"QT1CV:QUIET@F", reinterpret_cast<void*>(&quiet)},
    {"QT1CV:TESTWIN@F", reinterpret_cast<void*>(&testWindow)},
    {"QT1CV:WITHARGS@Fsb", reinterpret_cast<void*>(&withArgs)},
    {"O_COTIZAR@FsbUcsbUc", reinterpret_cast<void*>(&quote)},
    {"QT1CV:PICK@F", reinterpret_cast<void*>(&pick)},
    {"QT1CV:REFUSED@F", reinterpret_cast<void*>(&refused)},
};

}  // namespace

std::vector<std::string> fakeCalls() {
  std::lock_guard lock(callsMutex);
  return calls;
}

void clearFakeCalls() {
  std::lock_guard lock(callsMutex);
  calls.clear();
}

const ExportEntry* fakeExports(std::size_t* count) {
  *count = sizeof table / sizeof table[0];
  return table;
}

}  // namespace qt1cv::test
