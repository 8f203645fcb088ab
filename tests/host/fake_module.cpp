#include "host/fake_module.h"

#include <chrono>
#include <mutex>
#include <thread>

#include "platform/datamodule/files.h"
#include "runtime/core/date.h"
#include "runtime/core/ini.h"
#include "runtime/core/levels.h"
#include "runtime/data/error.h"
#include "runtime/ui/display.h"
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

// The date and time the run gives the module: "CLOCK 29/2/2024 13:45:07".
void clock() {
  long day = today(), time = clockTime() - 1;
  record("CLOCK " + std::to_string(dayOf(day)) + "/" + std::to_string(monthOf(day)) + "/" + std::to_string(yearOf(day)) +
         " " + std::to_string(time / 360000) + ":" + std::to_string(time / 6000 % 60) + ":" +
         std::to_string(time / 100 % 60));
}

// A procedure whose rights check refuses every user.
void refused() {
  record("REFUSED");
  ProcedureRightsCheck("Qt1cv:Nadie");
}

// A long run of twelve steps of 60 ms, each shown in the greeting; the input given meanwhile is
// dropped, and "?Parar" among it stops the run after the step in progress.
void longRun(Window& w, std::string& greeting) {
  const int stop = w.id("?Parar");
  for (int step = 1; step <= 12; ++step) {
    std::this_thread::sleep_for(std::chrono::milliseconds(60));
    greeting = "paso " + std::to_string(step);
    w.refresh();
    for (const Input& in : w.takeWaitingInput())
      if (in.kind == Input::Kind::Press && in.control == stop) {
        greeting = "detenido en el paso " + std::to_string(step);
        return;
      }
  }
}

// A name typed, a greeting made from it, a question before the greeting is cleared, a button
// that stays hidden, a count shown step by step, a date from the date picker, a list with
// grouped and aligned columns, a sheet of two tabs, a long run that shows its progress and one
// that shows nothing, and the standard help button.
void testWindow() {
  record("WINDOW");
  std::string name, greeting;
  long day = makeDate(2, 1, 2024);
  Window w("Ventana de Prueba");
  w.setHelp("Qt1cv:TestWin");
  w.setIcon("PRUEBA.ICO");
  w.addPrompt("?Nombre:Prompt", "Nombre :", "?Nombre");
  w.addEntry("?Nombre", Binding(name, 20), "@s20").status("Nombre del cliente");
  w.addString("?Saludo", Binding(greeting), "@s40");
  w.addEntry("?Fecha", Binding(day), "@d6");
  w.addList("?Lista", {{"Codigo", "", "@s4", 4}, {"Del", "Vigencia", "@d6", 10, Align::Left, Align::Center}, {"Valor", "", "@n10.2", 10, Align::Right}});
  w.addButton("?Saludar", "&Saludar");
  w.addButton("?Borrar", "&Borrar");
  w.addButton("?Contar", "&Contar");
  w.addButton("?Calendario", "C");
  w.addButton("?Oculto", "Oculto").hide();
  w.addSheet("?Hojas");
  w.addTab("?Tab:1", "Uno", "?Hojas");
  w.addTab("?Tab:2", "Dos", "?Hojas");
  w.addButton("?Trabajar", "&Trabajar");
  w.addButton("?Parar", "&Parar");
  w.addButton("?Dormir", "&Dormir");
  w.addButton("?Help", "Ayuda");
  w.addButton("?Close", "&Salir");
  w.open();
  while (w.accept()) {
    if (w.is(EventKind::Accepted, "?Saludar")) greeting = "Hola " + name;
    if (w.is(EventKind::Accepted, "?Borrar") &&
        message("Borrar el saludo ?", "Confirmar", Icon::Question, MessageButton::Yes + MessageButton::No,
                MessageButton::No) == MessageButton::Yes)
      greeting.clear();
    if (w.is(EventKind::Accepted, "?Contar"))
      for (const char* n : {"uno", "dos", "tres"}) {
        greeting = n;
        w.refresh();
      }
    if (w.is(EventKind::Accepted, "?Calendario")) day = display()->pickDate(day, w.model());
    if (w.is(EventKind::Accepted, "?Trabajar")) longRun(w, greeting);
    if (w.is(EventKind::Accepted, "?Dormir")) std::this_thread::sleep_for(std::chrono::milliseconds(700));
    if (w.is(EventKind::Accepted, "?Help")) showHelp(w.model()->snapshot(), w.model());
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
    {"QT1CV:CLOCK@F", reinterpret_cast<void*>(&clock)},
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
