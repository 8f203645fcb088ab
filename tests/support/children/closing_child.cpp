// A closing run in a process of its own, so that a test can kill it at any moment:
//   closing_child sqlite|postgres LOCATION AGREEMENT
// queues every calendar period of AGREEMENT and closes them with the policy folder of
// $QT1CV_POLICY_DIR; no window, no display (every message takes its default answer).
#include <cstring>
#include <iostream>

#include "module/calendars/closing_policy.h"
#include "module/calendars/closing_run.h"
#include "platform/datamodule/files.h"
#include "platform/datamodule/globals.h"
#include "runtime/data/database.h"

int main(int argc, char** argv) {
  using namespace qt1cv;
  if (argc != 4) {
    std::cerr << "usage: closing_child sqlite|postgres LOCATION AGREEMENT\n";
    return 2;
  }
  bool postgres = std::strcmp(argv[1], "postgres") == 0;
  Database::configure({postgres ? DatabaseConfig::Kind::PostgreSQL : DatabaseConfig::Kind::SQLite, argv[2]});
  for (RelationManager* file : {&Relate.CPV, &Relate.CNV, &Relate.VSV, &Relate.PLT, &Relate.RRU}) file->open();
  GLO.PATHDLL = defaultPolicyFolder();
  {
    auto q = GLO.QCNV.lock();
    CPV.clear();
    CPV.CONVENIO = argv[3];
    Access.CPV.setFrom(CPV.CPVLLAVE);
    while (Access.CPV.next() == Level::Benign && CPV.CONVENIO.clip() == argv[3]) {
      q->buffer = QCNVEntry{};
      q->buffer.CONVENIO = CPV.CONVENIO.str();
      q->buffer.ANO = CPV.ANO.str();
      q->buffer.MES = CPV.MES.str();
      q->buffer.PRD = CPV.PERIODO.str();
      q->add();
    }
  }
  ClosingSettings settings;
  closePeriods(settings);
  std::cout << "done\n";
  return 0;
}
