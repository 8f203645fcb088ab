// An agreement duplication in a process of its own, so that a test can kill it at any moment:
//   duplication_child sqlite|postgres LOCATION PATTERN FIRST LAST
// copies every period and every concept (with its variables) of PATTERN onto the agreements from
// FIRST to LAST; no window, no display.
#include <cstring>
#include <iostream>

#include "module/agreements/agreement_copy.h"
#include "platform/datamodule/files.h"
#include "runtime/data/database.h"

int main(int argc, char** argv) {
  using namespace qt1cv;
  if (argc != 6) {
    std::cerr << "usage: duplication_child sqlite|postgres LOCATION PATTERN FIRST LAST\n";
    return 2;
  }
  bool postgres = std::strcmp(argv[1], "postgres") == 0;
  Database::configure({postgres ? DatabaseConfig::Kind::PostgreSQL : DatabaseConfig::Kind::SQLite, argv[2]});
  for (RelationManager* file : {&Relate.CNV, &Relate.CPV, &Relate.CPTV, &Relate.CVRV, &Relate.RRU}) file->open();
  AgreementCopy copy;
  copy.pattern = argv[3];
  copy.first = argv[4];
  copy.last = argv[5];
  copy.lowPeriod = "0";
  copy.highPeriod = "99999999";
  copy.lowConcept = "0";
  copy.highConcept = "9999";
  AgreementCopyResult r = DuplicarConvenios(copy);
  std::cout << r.agreements << " agreements, " << r.rowsAdded << " rows\n";
  return r.failed.empty() ? 0 : 1;
}
