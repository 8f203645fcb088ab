/*
 * Loads the demo records in one transaction. Each section hands the loader a file, a key and a
 * fill; the loader opens the file on first use, fills its shared buffer, looks the key up and
 * inserts on a miss. The counts gather in the loader and are returned after the commit. A failure
 * throws, which skips the remaining sections and the commit.
 */
#include "platform/datamodule/demo_data.h"

#include <stdexcept>

#include "platform/datamodule/demo/loader.h"
#include "platform/datamodule/files.h"
#include "runtime/data/database.h"

namespace qt1cv {

namespace demo {

std::string twoDigits(int n) { return (n < 10 ? "0" : "") + std::to_string(n); }

Loader::~Loader() {
  for (FileManager* f : opened_) f->close();
}

void Loader::use(FileManager& file) {
  for (FileManager* f : opened_)
    if (f == &file) return;
  if (file.open() != Level::Benign) throw std::runtime_error("cannot open " + file.prefix() + ": " + errorStatus().text);
  // Listed only after a successful open, and once per file, so the destructor closes exactly what
  // was opened here.
  opened_.push_back(&file);
}

void Loader::insert(FileManager& file) {
  if (file.tryInsert() != Level::Benign) {
    const ErrorStatus& e = errorStatus();
    throw std::runtime_error("the demo data cannot be added to " + file.prefix() + ": " + e.text +
                             (e.fileError.empty() ? "" : " (" + e.fileError + ")"));
  }
  ++result_.added;
}

void Loader::add(FileManager& file, const Key& key, const std::function<void()>& fill) {
  use(file);
  // Clearing first keeps values of the previous record out of this one. The fill comes before the
  // lookup because the key is read from the buffer.
  file.buffer().clear();
  fill();
  if (file.tryFetch(key) == Level::Benign) {  // a miss leaves the buffer as filled
    ++result_.present;
    return;
  }
  insert(file);
}

void Loader::addSole(FileManager& file, const std::function<void()>& fill) {
  use(file);
  // Any record counts as present here, whatever it holds.
  if (file.records() > 0) {
    ++result_.present;
    return;
  }
  file.buffer().clear();
  fill();
  insert(file);
}

void addCodeRows(Loader& load, FileManager& file, const Key& key, Field& code, Field& description,
                 const std::vector<CodeRow>& rows) {
  for (const CodeRow& r : rows)
    load.add(file, key, [&] {
      code = r.code;
      description = r.description;
    });
}

}  // namespace demo

DemoLoad loadDemoData() {
  Transaction transaction;
  DemoLoad result;
  {
    demo::Loader load;
    demo::addStructure(load);
    demo::addEmployeeCodes(load);
    demo::addCatalogues(load);
    demo::addEmployees(load);
    demo::addAgreements(load);
    demo::addAgreementTables(load);
    demo::addAssignments(load);
    demo::addSettings(load);
    // The counts are copied out before the loader goes; its files are closed at the end of this
    // block, ahead of the commit.
    result = load.result();
  }
  transaction.commit();
  return result;
}

// A file that a section starts to fill has to be added to this list by hand.
std::vector<FileManager*> demoFiles() {
  AccessFiles& a = Access;
  return {&a.TRC,  &a.DTR,  &a.DTX,  &a.DTS,  &a.DTUP, &a.ARE,  &a.DPT,  &a.CCO, &a.TNM,  &a.CNM,
          &a.NOM,  &a.TVA,  &a.REL,  &a.RSI,  &a.CTB,  &a.MTR,  &a.HOR,  &a.TUR, &a.SEC,  &a.SCI,
          &a.TCOT, &a.BCU,  &a.AGR,  &a.AGD,  &a.OFI,  &a.ART,  &a.LIP,  &a.RLP, &a.SAI,  &a.MTD,
          &a.EMP,  &a.HSL,  &a.OSA,  &a.PLT,  &a.PRO,  &a.CNV,  &a.CNVT, &a.CPV, &a.CPT,  &a.CPTV,
          &a.CVRV, &a.CNVR, &a.CCOV, &a.CNVA, &a.CNVS, &a.CNVO, &a.CNVZ, &a.EMPV, &a.EMPZ, &a.VSV,
          &a.VSY,  &a.CPC,  &a.AGC,  &a.CAD};
}

}  // namespace qt1cv
