#include "platform/datamodule/files.h"

#include <stdexcept>
#include <string>

#include "platform/datamodule/budget_keys.h"
#include "runtime/data/database.h"

namespace qt1cv {

thread_local AccessFiles Access;
thread_local RelateFiles Relate;

std::vector<FileManager*> AccessFiles::all() {
  return {&CNV, &CNVZ, &PTOM, &CAD, &CPC, &RRU, &CNVR, &CNVT, &CNVA, &CNVS, &CNVO, &ART, &RLP, &LIP,
          &SAI, &MTD, &OFI, &CPT, &CPTV, &CVRV, &CCOV, &CPV, &EMP, &EMPV, &EMPZ, &TRC, &DTR, &DTX, &DTS,
          &DTUP, &HSL, &OSA, &TNM, &NOM, &CNM, &CTB, &REL, &RSI, &SEC, &SCI, &TUR, &HOR, &ARE, &DPT,
          &CCO, &MTR, &TVA, &TCOT, &AGC, &AGR, &AGD, &BCU, &PRO, &PLT, &VSV, &VSY,
          &ACEC, &CFTP, &IPF, &WDUM, &QTC, &FCT, &FCTI, &TRF, &IPFR, &EPR, &CUGH, &MVM};
}

namespace {

using OnDelete = RelationManager::OnDelete;

// One relation: the parent's fields match the leading components of the child's key.
struct Link {
  RelationManager RelateFiles::*parent;
  RelationManager RelateFiles::*child;
  std::vector<std::string> parentFields;
  std::string childKey;
  OnDelete onDelete;
  bool restrictKeyChange = false;
};

// An agreement's children keep it from being deleted; a concept's variables go with it. The
// links with OnDelete::None only open the related file (a structure code opens its relation and
// agreement; an article its prices and balances; a price list its lines).
const std::vector<Link>& links() {
  using R = RelateFiles;
  static const std::vector<Link> table = {
      {&R::CNV, &R::CPV, {"CONVENIO"}, "CPVLLAVE", OnDelete::Restrict},
      {&R::CNV, &R::CPTV, {"CONVENIO"}, "CPTVLLAVE", OnDelete::Restrict},
      {&R::CNV, &R::CVRV, {"CONVENIO"}, "CVRVLLAVE1", OnDelete::Restrict},
      {&R::CNV, &R::CCOV, {"CONVENIO"}, "CCOVLLAVE1", OnDelete::Restrict},
      {&R::CNV, &R::CNVR, {"CONVENIO"}, "CNVRLLAVE", OnDelete::Restrict},
      {&R::CNV, &R::CNVA, {"CONVENIO"}, "CNVALLAVE", OnDelete::Restrict},
      {&R::CNV, &R::CNVO, {"CONVENIO"}, "CNVOLLAVE", OnDelete::Restrict},
      {&R::CNV, &R::CNVS, {"CONVENIO"}, "CNVSLLAVE", OnDelete::Restrict},
      {&R::CNV, &R::CNVZ, {"CONVENIO"}, "CNVZLLAVE", OnDelete::Restrict},
      {&R::CNV, &R::EMPV, {"CONVENIO"}, "EMPVLLAVE1", OnDelete::Restrict},
      {&R::CPTV, &R::CVRV, {"CONVENIO", "CONCEPTO"}, "CVRVLLAVE1", OnDelete::Cascade},
      // A relation's structure codes also keep its agreement and level from changing.
      {&R::CNVR, &R::CCOV, {"CONVENIO", "INDICETRC"}, "CCOVLLAVE1", OnDelete::Restrict, true},
      // An assignment's rotation records also keep its employee and agreement from changing.
      {&R::EMPV, &R::EMPZ, {"EMPLEADO", "CONVENIO"}, "EMPZLLAVE", OnDelete::Restrict, true},
      {&R::CCOV, &R::CNVR, {"CONVENIO", "INDICETRC"}, "CNVRLLAVE", OnDelete::None},
      {&R::CCOV, &R::CNV, {"CONVENIO"}, "CNVLLAVE", OnDelete::None},
      {&R::ART, &R::RLP, {"ARTICULO"}, "RLPLLAVE1", OnDelete::None},
      {&R::ART, &R::SAI, {"COMPANIA", "BODEGA", "ARTICULO"}, "SAILLAVE1", OnDelete::None},
      {&R::LIP, &R::RLP, {"CNSLIP"}, "RLPLLAVE2", OnDelete::None},
  };
  return table;
}

int indexOf(int index, const std::string& what) {
  if (index < 0) throw std::logic_error("relation names unknown " + what);
  return index;
}

}  // namespace

RelateFiles::RelateFiles() {
  for (const Link& link : links()) {
    RelationManager& parent = this->*link.parent;
    RelationManager& child = this->*link.child;
    const FileLayout& parentLayout = parent.file().buffer().layout();
    const FileLayout& childLayout = child.file().buffer().layout();
    std::vector<int> fields;
    for (const auto& name : link.parentFields)
      fields.push_back(indexOf(parentLayout.fieldIndex(name), parentLayout.prefix + "." + name));
    int key = indexOf(childLayout.keyIndex(link.childKey), childLayout.prefix + "." + link.childKey);
    if (fields.size() > childLayout.keys[static_cast<std::size_t>(key)].fields.size())
      throw std::logic_error("relation to " + childLayout.prefix + " has more fields than its key");
    parent.addRelation({&child, std::move(fields), key, link.onDelete, link.restrictKeyChange});
  }
}

void registerDataFiles() {
  for (FileManager* f : Access.all()) Database::registerLayout(f->buffer().layout());
  Database::registerLayout(ptomcnsLayout());
}

}  // namespace qt1cv
