// Each employee form saves a demo assignment or rotation record as it stands: every code the
// demo data gives it passes the form's checks, and the save leaves the record as it was.
#include <gtest/gtest.h>

#include "module/employees/employee_forms.h"
#include "platform/datamodule/demo_data.h"
#include "platform/datamodule/files.h"
#include "platform/datamodule/general_parameters.h"
#include "platform/datamodule/globals.h"
#include "runtime/ui/globals.h"
#include "support/module/module_fixture.h"

namespace qt1cv {
namespace {

class DemoFormsTest : public ModuleTest {
 protected:
  void SetUp() override {
    ModuleTest::SetUp();
    loadDemoData();
    GLO.CIAUSR = "01";
  }
};

// The caller's buffers as the demo's browses leave them: agreement, employee, assignment, rotation.
void positionDemoRecords() {
  loadGeneralParameters();
  for (FileManager* f : {&Access.CNV, &Access.EMP, &Access.EMPV, &Access.EMPZ}) f->open();
  CNV.clear();
  CNV.CONVENIO = "C001";
  Access.CNV.tryFetch(CNV.CNVLLAVE);
  EMP.clear();
  EMP.EMPLEADO = "1010";
  Access.EMP.tryFetch(EMP.EMPLLAVE);
  EMPV.clear();
  EMPV.EMPLEADO = "1010";
  EMPV.CONVENIO = "C001";
  Access.EMPV.tryFetch(EMPV.EMPVLAVE);
  EMPZ.clear();
  Access.EMPZ.setFrom(EMPZ.EMPZLLAVE);
  Access.EMPZ.next();
}

TEST_P(DemoFormsTest, EveryFormSavesADemoRecordUnchanged) {
  struct Case {
    void (*form)();
    const char* caption;
    FileManager& file;
  };
  const Case cases[] = {
      {FrmEmpv, "Cambiando Empleados por Convenios", Access.EMPV},
      {FrmEmpvCNV, "Registro de Empleados por Convenio", Access.EMPV},
      {FrmEMPZ, "Registro de Rotación por Convenio", Access.EMPZ},
  };
  for (const auto& c : cases) {
    std::vector<unsigned char> before, after;
    auto run = runRequest(ChangeRecord, [&] {
      positionDemoRecords();
      before = c.file.buffer().image();
    }, [&] {
      c.form();
      c.file.reget(c.file.position());
      after = c.file.buffer().image();
    });
    ui.waitWindow(c.caption).press("?OK");
    run.join();
    EXPECT_EQ(response, RequestCompleted) << c.caption;
    EXPECT_TRUE(ui.messagesShown().empty()) << c.caption;
    EXPECT_EQ(ui.openWindows(), std::vector<std::string>{}) << c.caption;
    EXPECT_EQ(after, before) << c.caption;
  }
}

QT1CV_INSTANTIATE_DB_SUITE(DemoFormsTest);

}  // namespace
}  // namespace qt1cv
