// The framework library as the windows see it.
#include "platform/datamodule/globals.h"
#include "platform/framework/krf.h"
#include "platform/framework/windows.h"
#include "runtime/ui/display.h"
#include "runtime/ui/window.h"
#include "runtime/core/journal.h"

namespace qt1cv::krf {

namespace {

// Forwards the windows' framework calls to the library functions and fills in user, application
// and group from the shared KRF globals, so a window passes just what it knows itself. Those
// globals are read at call time: a change of user or group takes effect at the next call.
class KrfServices : public FrameworkServices {
 public:
  void setCurrentProcedure(const std::string& name) override { KRF.PROCESO = name; }

  RightsAnswer verifyRights(const std::string& procedure) override {
    // The flags are taken from the check itself, never read back from the shared globals, so a
    // check on another thread cannot change what this window is allowed.
    if (journal::on())
      journal::call("O_VERIFI", {journal::text(KRF.USUARIO.clip()), journal::text(KRF.APLICACION.clip()),
                                 journal::text(procedure)},
                    "KRF:PROCESO=" + journal::text(KRF.PROCESO.clip()));
    auto flags = rightsOf(KRF.USUARIO.clip(), KRF.APLICACION.clip(), procedure);
    // With no rights found the answer is the default one and the four KRF flags below keep the
    // values of the previous check, so callers must go by the returned answer.
    if (!flags) return {};
    KRF.A_ADI = flags->add;
    KRF.A_MOD = flags->change;
    KRF.A_BOR = flags->remove;
    KRF.A_VERONLY = flags->viewOnly;
    return {true, *flags};
  }

  std::string controlRuleSwitch(const std::string& procedure) override {
    return LEERSPR(KRF.APLICACION.clip(), procedure);
  }

  std::string controlRule(const std::string& procedure, const std::string& control) override {
    return LEERSCC(KRF.APLICACION.clip(), procedure, control, KRF.GRUPO.clip());
  }

  void procedureInfo(const std::string& underscoredName, const std::string& module,
                     const std::string& procedure) override {
    O_TRAERTF(underscoredName, KRF.APLICACION.clip(), module, procedure);
  }

  void defineSecurity(const std::vector<std::string>& controlNames,
                      const std::vector<FieldRuleEntry>& fieldRules) override {
    KRF045(controlNames, fieldRules);
  }

  std::string versionText() override { return KRF.CNFOPCION.clip(); }
  std::string userGroup() override { return KRF.GRUPO.clip(); }
  std::string fileSettings(const std::string& fileTag) override { return LEERSFL(fileTag, 0); }

  std::string fieldRule(const std::string& fileTag, const std::string& control, const std::string& group) override {
    // The group comes from the caller here, while controlRule takes it from KRF.GRUPO.
    return LEERSFC(fileTag, control, group);
  }

  bool makeLog(const std::string& key, const std::string& fileTag, const std::vector<unsigned char>& image, int action,
               long date, long time) override {
    // Built from the byte range, the string keeps zero bytes inside the image. A level other than
    // Benign is reported as false.
    return MAKELOG(key, fileTag, std::string(image.begin(), image.end()), action, KRF.USUARIO.clip(), date, time) == Level::Benign;
  }

  long pickDate(long date) override { return O_CALENDAR(date); }
};

}  // namespace

void installFrameworkServices() {
  // A function-local static outlives the call, so the pointer given to setFramework stays good
  // until program exit; calling again installs the same object.
  static KrfServices services;
  setFramework(&services);
}

}  // namespace qt1cv::krf
