// On the demo data a new user reaches the employees of an agreement from the application frame:
// a concept's agreement lookup, the agreement's complementary data, "Empleados por Convenio".
#include <gtest/gtest.h>

#include "platform/datamodule/demo_data.h"
#include "support/module/module_fixture.h"

namespace qt1cv {

void frame();

namespace {

using Lines = std::vector<std::string>;

class DemoEmployeesTest : public ModuleTest {};

TEST_P(DemoEmployeesTest, TheFrameLeadsToTheEmployeesOfADemoAgreement) {
  loadDemoData();
  // The frame runs through ui.start because it does not return until "S&alir" is chosen; the test
  // goes on meanwhile and drives each window as it appears.
  auto run = ui.start([] { frame(); });
  auto app = ui.waitWindow("Application");
  app.menu("Facturacion", "Conceptos");
  auto concepts = ui.waitWindow("Conceptos por Convenios");
  concepts.press("?Insert:3");
  auto form = ui.waitWindow("Registro de Conceptos por Convenios");
  form.press("?CallLookup:4");
  auto agreements = ui.waitWindow("Convenios de Facturacion");
  // Rows count from 1, so this picks the first agreement, C001, which the hub must then show.
  agreements.chooseRow("?Browse:1", 1);
  agreements.press("?Button7");
  auto hub = ui.waitWindow("Datos Complementarios del Convenio");
  EXPECT_EQ(hub.text("?CNV:CONVENIO"), "C001");
  hub.press("?Button3");
  auto employees = ui.waitWindow("Empleados por Convenio");
  EXPECT_EQ(employees.column("?Browse:1", 1), (Lines{"1010", "1020"}));
  EXPECT_EQ(employees.column("?Browse:1", 2), (Lines{"Maria Fernanda Rojas Diaz", "Jose Luis Martinez Gil"}));
  employees.press("?Close");
  // The windows are closed from the innermost outwards, and each is waited for again because it
  // must be back in front before its button is pressed.
  ui.waitWindow("Datos Complementarios del Convenio").press("?Close");
  ui.waitWindow("Convenios de Facturacion").press("?Close");
  // The form was opened by Insert merely to reach the lookup, so it is left with ?Cancel and not
  // ?OK.
  ui.waitWindow("Registro de Conceptos por Convenios").press("?Cancel");
  ui.waitWindow("Conceptos por Convenios").press("?Close");
  app.menu("&Archivo", "S&alir");
  run.join();
}

QT1CV_INSTANTIATE_DB_SUITE(DemoEmployeesTest);

}  // namespace
}  // namespace qt1cv
