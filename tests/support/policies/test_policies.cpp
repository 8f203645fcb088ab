// Closing policies the tests load, one library per POLICY_* definition. Each notes what it did
// in a configuration variable (a row of VSV written in the closing's transaction), so a test can
// tell a closing that kept the policy's writes from one that undid them.
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <stdexcept>
#include <thread>

#include "platform/calc/calc.h"
#include "platform/datamodule/files.h"
#include "platform/datamodule/globals.h"
#include "runtime/core/procedure_library.h"
#include "runtime/core/text.h"
#include "module/frame/run_log.h"

namespace {

using namespace qt1cv;

// The policies that write a mark of their own.
#if defined(POLICY_CLOSE) || defined(POLICY_FAILS) || defined(POLICY_THROWS) || defined(POLICY_SLOW)
#define POLICY_WRITES_MARK 1
#endif

#if defined(POLICY_WRITES_MARK) || defined(POLICY_REMOVES)
std::string periodKey() {
  return "CRR:" + clip(GLO.CONVENIO.get()) + ":" + clip(GLO.ANO.get()) + clip(GLO.MES.get()) + clip(GLO.PRD.get());
}
#endif

#if defined(POLICY_WRITES_MARK)
// The policy's own write: a configuration variable named after the period.
void writeMark() { LEERVSV(periodKey(), 0, "cierre de prueba", "Alfanumerica", ""); }
#endif

#if defined(POLICY_RECORD)
// 1 when every file the closing opens for its policies is open on this thread, else 0.
int filesOpen() {
  for (FileManager* f : {&Access.ACEC, &Access.CAD, &Access.CFTP, &Access.CNVT, &Access.IPF, &Access.RLP, &Access.RRU,
                         &Access.VSV, &Access.WDUM, &Access.PLT, &Access.CNV, &Access.CPV, &Access.QTC, &Access.FCT,
                         &Access.FCTI, &Access.TRF, &Access.CVRV, &Access.CPT, &Access.PRO, &Access.IPFR, &Access.EPR,
                         &Access.CCOV, &Access.CPTV, &Access.CUGH, &Access.MVM})
    if (!f->isOpen()) return 0;
  return 1;
}
#endif

void policy() {
#if defined(POLICY_CLOSE)
  writeMark();
  addRunLogLine("cerrado " + periodKey());
  GLO.TREG = 1;
#elif defined(POLICY_NOTHING)
#elif defined(POLICY_RECORD)
  if (const char* file = std::getenv("QT1CV_TEST_POLICY_LOG")) {
    std::ofstream out(file, std::ios::app);
    out << clip(GLO.CONVENIO.get()) << '|' << clip(GLO.ANO.get()) << '|' << clip(GLO.MES.get()) << '|'
        << clip(GLO.PRD.get()) << '|' << GLO.TREG.get() << '|' << CNV.CONVENIO.clip() << '|' << CPV.PERIODO.clip()
        << '|' << GLO.F_CIERRE.get() << '|' << runLogSize() << '|' << filesOpen() << '\n';
  }
  GLO.TREG = 1;
#elif defined(POLICY_FAILS)
  writeMark();
  addRunLogLine("la politica no pudo cerrar " + periodKey());
  GLO.TREG = -1;
#elif defined(POLICY_THROWS)
  writeMark();
  throw std::runtime_error("fallo de la politica de prueba");
#elif defined(POLICY_REMOVES)
  // Removes the period it was given (in the CPV buffer): the closing finds it gone at marking.
  addRunLogLine("borrado " + periodKey());
  Access.CPV.remove();
  GLO.TREG = 1;
#elif defined(POLICY_SLOW)
  writeMark();
  std::this_thread::sleep_for(std::chrono::milliseconds(3));
  GLO.TREG = 1;
#endif
}

}  // namespace

#if defined(POLICY_MARKER)
// Planted outside the policy folder: loading it at all leaves the marker file.
__attribute__((constructor)) static void planted() {
  if (const char* file = std::getenv("QT1CV_TEST_MARKER")) std::ofstream(file) << "loaded\n";
}
#endif

QT1CV_LIBRARY_PROCEDURE(POLICY_EXPORT, policy)
