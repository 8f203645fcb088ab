// The window model, its accept loop, message boxes and the test display, driven as a user.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "runtime/ui/message_box.h"
#include "runtime/ui/test_display.h"
#include "runtime/ui/threads.h"

namespace qt1cv {
namespace {

// A small window: an entry bound to a local, a check box, a button that asks a question.
struct AskingWindow {
  // Bound to ?Name and written, like the two counters below, on the procedure's thread; the test
  // reads them only after run.join().
  std::string name;
  int answers = 0;
  int lastAnswer = 0;

  // Handles events until one closes the window. message() is called inside the loop, so the loop
  // handles nothing more until the box is answered; the answer then goes to status zone 1, where
  // the test sees it while the procedure still runs.
  void run() {
    Window w("Pregunta");
    w.addPrompt("?Name:Prompt", "Nombre :", "?Name");
    w.addEntry("?Name", Binding(name, 10), "@s10");
    w.addButton("?Ask", "&Preguntar");
    w.addButton("?Close", "Salir");
    w.setStatusZones({20, 0});
    w.open();
    while (w.accept()) {
      if (w.is(EventKind::Accepted, "?Ask")) {
        // The bar splits the text into lines, so the name "Juan Perez" gives "Seguro ?" and " Juan
        // Perez", the second keeping its blank. The button values are added into one number, and
        // the last argument is the default button, No.
        lastAnswer = message("Seguro ?| " + name, "Atencion", Icon::Question,
                             MessageButton::Yes + MessageButton::No, MessageButton::No);
        ++answers;
        w.setStatus(1, lastAnswer == MessageButton::Yes ? "si" : "no");
      }
      if (w.is(EventKind::Accepted, "?Close") || w.is(EventKind::CloseWindow)) w.close();
    }
  }
};

TEST(WindowTest, TypingPressingAndAnsweringAMessageBox) {
  TestDisplay ui;
  AskingWindow proc;
  auto run = ui.start([&] { proc.run(); });
  auto w = ui.waitWindow("Pregunta");
  EXPECT_EQ(w.prompt("?Name"), "Nombre :");
  w.type("?Name", "Juan Perez Gomez");
  EXPECT_EQ(w.text("?Name"), "Juan Perez");  // cut to the picture
  w.press("?Ask");
  auto box = ui.waitMessage();
  EXPECT_EQ(box.lines(), (std::vector<std::string>{"Seguro ?", " Juan Perez"}));
  EXPECT_EQ(box.caption(), "Atencion");
  EXPECT_EQ(box.icon(), Icon::Question);
  EXPECT_EQ(box.buttons(), (std::vector<int>{MessageButton::Yes, MessageButton::No}));
  EXPECT_EQ(box.defaultButton(), MessageButton::No);
  box.answer(MessageButton::Yes);
  EXPECT_EQ(w.status(1), "si");
  w.press("?Close");
  run.join();
  EXPECT_EQ(proc.name, "Juan Perez");
  EXPECT_EQ(proc.answers, 1);
}

// The disabled button refuses the press by throwing in the test's thread, and the window stays
// open. The later press on ?A is the one that counts, so pressed ends at 1.
TEST(WindowTest, HiddenOrDisabledControlsCannotBePressed) {
  TestDisplay ui;
  int pressed = 0;
  auto run = ui.start([&] {
    Window w("Botones");
    w.addButton("?A", "A");
    w.addButton("?B", "B").disable();
    w.open();
    while (w.accept()) {
      if (w.is(EventKind::Accepted, "?A")) ++pressed;
      if (w.is(EventKind::CloseWindow)) w.close();
    }
  });
  auto w = ui.waitWindow("Botones");
  EXPECT_THROW(w.press("?B"), TestDisplayError);
  w.press("?A");
  // The user's close reaches the loop as a CloseWindow event; the loop itself has to call close(),
  // or run.join() would not return.
  w.close();
  run.join();
  EXPECT_EQ(pressed, 1);
}

TEST(WindowTest, WhatIsTypedIntoAReadOnlyEntryNeverReachesItsValue) {
  TestDisplay ui;
  std::string shown = "fijo", editable;
  auto run = ui.start([&] {
    Window w("Solo lectura");
    w.addEntry("?Shown", Binding(shown, 21), "@s20").readOnly();
    w.addEntry("?Editable", Binding(editable, 21), "@s20");
    w.open();
    while (w.accept())
      if (w.is(EventKind::CloseWindow)) w.close();
  });
  auto w = ui.waitWindow("Solo lectura");
  // Typing here does not throw, unlike pressing a disabled button; the text is just not stored,
  // and "fijo" remains.
  w.type("?Shown", "cambiado");
  w.type("?Editable", "escrito");
  w.close();
  run.join();
  EXPECT_EQ(shown, "fijo");
  EXPECT_EQ(editable, "escrito");
}

// A rule outranks the program: unhide() and enable() change nothing after ruleHide() and
// ruleDisable(). All four calls come before the first accept().
TEST(WindowTest, RulesKeepWhatTheyTookAway) {
  TestDisplay ui;
  auto run = ui.start([] {
    Window w("Reglas");
    w.addButton("?Hidden", "H");
    w.addButton("?Off", "D");
    w.open();
    w.ruleHide("?Hidden");
    w.ruleDisable("?Off");
    w.unhide("?Hidden");
    w.enable("?Off");
    while (w.accept())
      if (w.is(EventKind::CloseWindow)) w.close();
  });
  auto w = ui.waitWindow("Reglas");
  EXPECT_TRUE(w.hidden("?Hidden"));
  EXPECT_TRUE(w.disabled("?Off"));
  w.close();
  run.join();
}

// Each press of an alerted key gives two events, PreAlertKey and then AlertKey. A key alerted for
// the whole window carries field 0, one alerted for a control carries that control's number.
TEST(WindowTest, AlertedKeysArriveAsPreAlertAndAlertEvents) {
  TestDisplay ui;
  std::vector<std::pair<EventKind, int>> seen;
  auto run = ui.start([&] {
    Window w("Teclas");
    w.addEntry("?E", Binding::computed([] { return std::string("x"); }), "@s5");
    w.open();
    w.alert(KeyCode::AltF12);
    w.alert("?E", KeyCode::FieldHistory);
    while (w.accept()) {
      const Event& e = w.event();
      if (e.kind == EventKind::PreAlertKey || e.kind == EventKind::AlertKey) seen.push_back({e.kind, e.field});
      if (w.is(EventKind::CloseWindow)) w.close();
    }
  });
  auto w = ui.waitWindow("Teclas");
  w.key(KeyCode::AltF12);
  w.key(KeyCode::FieldHistory, "?E");
  w.key(KeyCode::AltF11);  // not alerted: nothing
  w.key(KeyCode::Esc);     // closes
  run.join();
  // ?E is the only control of the window and has number 1.
  int e = 1;
  EXPECT_EQ(seen, (std::vector<std::pair<EventKind, int>>{
                      {EventKind::PreAlertKey, 0}, {EventKind::AlertKey, 0}, {EventKind::PreAlertKey, e}, {EventKind::AlertKey, e}}));
}

TEST(WindowTest, NestedWindowsOnOneThreadAndAWindowOnAnotherThread) {
  TestDisplay ui;
  auto inner = [] {
    Window w("Interior");
    w.addButton("?Close", "Salir");
    w.open();
    while (w.accept())
      if (w.is(EventKind::Accepted, "?Close")) w.close();
  };
  auto run = ui.start([&] {
    Window w("Exterior");
    w.addButton("?Open", "Abrir");
    w.addButton("?Thread", "Hilo");
    w.open();
    while (w.accept()) {
      // An ordinary call: the outer loop stands still and the outer window is inactive until
      // inner() returns.
      if (w.is(EventKind::Accepted, "?Open")) inner();
      // Runs on a thread of its own, so the outer loop goes on and its window stays active.
      if (w.is(EventKind::Accepted, "?Thread")) startProcedure(inner, 25000);
      if (w.is(EventKind::CloseWindow)) w.close();
    }
  });
  auto outer = ui.waitWindow("Exterior");
  outer.press("?Open");
  auto in = ui.waitWindow("Interior");
  EXPECT_FALSE(outer.state().active);
  EXPECT_EQ(in.state().thread, outer.state().thread);
  in.press("?Close");
  EXPECT_TRUE(outer.state().active);
  outer.press("?Thread");
  // The first "Interior" is closed by now, so the caption finds the one on the new thread.
  auto other = ui.waitWindow("Interior");
  EXPECT_NE(other.state().thread, outer.state().thread);
  EXPECT_TRUE(outer.state().active);
  other.press("?Close");
  outer.close();
  run.join();
  // run.join() covers only the outer procedure's thread; this waits up to five seconds for the one
  // startProcedure() began.
  EXPECT_TRUE(waitForProcedures(std::chrono::seconds(5)));
}

// Recording may begin while a window is already open (a script started after its procedure):
// the window's first change is still told from what it showed then, step by step.
TEST(WindowTest, EveryChangeOfATextIsRecordedAlsoForAWindowOpenedBeforeTheRecording) {
  TestDisplay ui;
  auto run = ui.start([] {
    std::string shown;
    Window w("Cuenta");
    w.addString("?Shown", Binding(shown), "@s10");
    w.addButton("?Count", "Contar");
    w.open();
    while (w.accept()) {
      if (w.is(EventKind::Accepted, "?Count"))
        for (const char* n : {"uno", "dos"}) {
          shown = n;
          // Both values are set while one event is handled. The refresh after each shows "uno"
          // before "dos" replaces it, so two steps are recorded instead of one from "" to "dos".
          w.refresh();
        }
      if (w.is(EventKind::CloseWindow)) w.close();
    }
  });
  auto w = ui.waitWindow("Cuenta");
  ui.recordTextChanges(true);
  w.press("?Count");
  std::vector<std::pair<std::string, std::string>> told;
  for (const auto& c : ui.takeTextChanges()) told.emplace_back(c.before, c.after);
  EXPECT_EQ(told, (std::vector<std::pair<std::string, std::string>>{{"", "uno"}, {"uno", "dos"}}));
  w.close();
  run.join();
}


// alert() returns the slot that holds the key, counted from 1, or 0 when none is free. No display
// is needed, as the window is never opened.
TEST(WindowTest, AlertSlotsFillInOrderAndFreeAgain) {
  Window w("Ranuras");
  EXPECT_EQ(w.alert(KeyCode::AltF12), 1);
  EXPECT_EQ(w.alert(KeyCode::AltF11), 2);
  EXPECT_EQ(w.alert(KeyCode::AltF12), 1);  // already alerted
  w.unalert(KeyCode::AltF12);
  EXPECT_FALSE(w.alerted(KeyCode::AltF12));
  // Slot 1 was freed by unalert() and is the lowest free one; AltF11 keeps slot 2.
  EXPECT_EQ(w.alert(KeyCode::MouseLeft2), 1);
  EXPECT_EQ(w.alertSlot(2), KeyCode::AltF11);
  // Codes 5003 to 5255 are all different and fill slots 3 to 255; a repeated code would return its
  // old slot and take no new one.
  for (int i = 3; i <= Window::AlertSlots; ++i) EXPECT_NE(w.alert(5000 + i), 0);
  EXPECT_EQ(w.alert(KeyCode::FieldHistory), 0);  // all 255 taken
}

TEST(WindowTest, MouseEventsOnARegionAndEventsPostedToAControl) {
  TestDisplay ui;
  std::vector<std::pair<EventKind, std::string>> seen;
  auto run = ui.start([&] {
    Window w("Raton");
    w.addList("?List", {{"A", "", "@s5", 5, Align::Left}});
    w.addRegion("?Region");
    w.addButton("?Post", "Enviar");
    w.open();
    while (w.accept()) {
      const Event& e = w.event();
      // The press itself is not recorded; it posts a User event to the list, which a later
      // accept() delivers with the list as its field.
      if (e.kind == EventKind::Accepted && w.name(e.field) == "?Post") w.post(EventKind::User, "?List");
      else if (e.field) seen.push_back({e.kind, w.name(e.field)});
      if (w.is(EventKind::CloseWindow)) w.close();
    }
  });
  auto w = ui.waitWindow("Raton");
  w.mouse("?List", MouseAction::Down, 4, 1, 0, 2, ListZone::Header);
  EXPECT_EQ(w.state().find("?List")->list.mouseDownZone, ListZone::Header);
  EXPECT_EQ(w.state().find("?List")->list.mouseDownColumn, 2);
  for (auto a : {MouseAction::In, MouseAction::Move, MouseAction::Out, MouseAction::Up}) w.mouse("?Region", a);
  w.press("?Post");
  w.close();
  run.join();
  using P = std::pair<EventKind, std::string>;
  EXPECT_EQ(seen, (std::vector<P>{{EventKind::MouseDown, "?List"},
                                  {EventKind::MouseIn, "?Region"},
                                  {EventKind::MouseMove, "?Region"},
                                  {EventKind::MouseOut, "?Region"},
                                  {EventKind::MouseUp, "?Region"},
                                  {EventKind::User, "?List"}}));
}

// What a long run is given meanwhile: taken out unhandled, in order, and counted as handled, while
// the events the code posted itself still arrive.
TEST(WindowTest, InputGivenWhileTheCodeIsBusyIsTakenUnhandled) {
  TestDisplay ui;
  std::vector<Input::Kind> taken;
  std::vector<std::string> seen;
  std::string name;
  auto run = ui.start([&] {
    Window w("Ocupada");
    w.addEntry("?Name", Binding(name, 10), "@s10");
    w.addButton("?Busy", "Ocupar");
    w.open();
    while (w.accept()) {
      if (w.is(EventKind::Accepted, "?Busy")) {
        // This event, the typed text and the close make the three that pending() waits for.
        w.post(EventKind::User, "?Name");
        while (w.pending() < 3) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        // Takes only what the user gave, the Accept and the Close. The window therefore stays open
        // and "Juan" never reaches name, while the posted User event stays queued for a later
        // accept().
        for (const Input& in : w.takeWaitingInput()) taken.push_back(in.kind);
      } else if (w.event().field) {
        seen.push_back(w.name(w.event().field));
      }
      if (w.is(EventKind::CloseWindow)) w.close();
    }
  });
  auto w = ui.waitWindow("Ocupada");
  Input busy, typed, closed;
  busy.kind = Input::Kind::Press;
  busy.control = w.state().find("?Busy")->id;
  typed.kind = Input::Kind::Accept;
  typed.control = w.state().find("?Name")->id;
  typed.text = "Juan";
  closed.kind = Input::Kind::Close;
  for (const Input& in : {busy, typed, closed}) w.model()->post(in);
  w = ui.waitWindow("Ocupada");  // every input handled or taken
  // The earlier close was taken unhandled, so a second one is needed to end the loop.
  w.close();
  run.join();
  EXPECT_EQ(taken, (std::vector<Input::Kind>{Input::Kind::Accept, Input::Kind::Close}));
  EXPECT_EQ(seen, (std::vector<std::string>{"?Name"}));
  EXPECT_EQ(name, "");
}

}  // namespace
}  // namespace qt1cv
