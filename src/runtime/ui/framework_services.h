// What the windows need of the application framework (rights, control and field rules,
// procedure information, security definition, audit log, date picker), as one interface.
// The platform implements it over its KRF: globals; the runtime never sees those globals.
// Implementations are called from every procedure thread and must guard themselves.
#pragma once
#include <string>
#include <vector>

namespace qt1cv {

// The four rights flags that a rights check leaves.
struct RightsFlags {
  bool add = false;       // KRF:A_ADI
  bool change = false;    // KRF:A_MOD
  bool remove = false;    // KRF:A_BOR
  bool viewOnly = false;  // KRF:A_VERONLY
  int sum() const { return int(add) + int(change) + int(remove) + int(viewOnly); }
};

struct RightsAnswer {
  bool granted = false;
  RightsFlags flags;
};

// One entry of a window's field-rule list: the control under rules and its file tag.
struct FieldRuleEntry {
  std::string control;  // "?CNV:CONVENIO"
  std::string fileTag;  // "CNV"
  bool operator==(const FieldRuleEntry&) const = default;
};

class FrameworkServices {
 public:
  virtual ~FrameworkServices() = default;

  // KRF:PROCESO = name (the running procedure, set before each rights check).
  virtual void setCurrentProcedure(const std::string& name) = 0;
  // O_VERIFI(KRF:USUARIO, KRF:APLICACION, procedure): granted or not, and the flags it left.
  virtual RightsAnswer verifyRights(const std::string& procedure) = 0;
  // LEERSPR(KRF:APLICACION, procedure): character 1 is '1' when control rules exist.
  virtual std::string controlRuleSwitch(const std::string& procedure) = 0;
  // LEERSCC(KRF:APLICACION, procedure, control, KRF:GRUPO): mode and letter.
  virtual std::string controlRule(const std::string& procedure, const std::string& control) = 0;
  // O_TRAERTF(name with ':' made '_', KRF:APLICACION, module, name): procedure information.
  virtual void procedureInfo(const std::string& underscoredName, const std::string& module,
                             const std::string& procedure) = 0;
  // KRF045(control names, field rules): the security-definition window.
  virtual void defineSecurity(const std::vector<std::string>& controlNames,
                              const std::vector<FieldRuleEntry>& fieldRules) = 0;
  // KRF:CNFOPCION: the version text.
  virtual std::string versionText() = 0;
  // KRF:GRUPO: the user's security group.
  virtual std::string userGroup() = 0;
  // LEERSFL(file tag, 0): 21 characters (audit key, field-rule switches).
  virtual std::string fileSettings(const std::string& fileTag) = 0;
  // LEERSFC(file tag, control, group): 25 characters (prompt text and five flags).
  virtual std::string fieldRule(const std::string& fileTag, const std::string& control, const std::string& group) = 0;
  // MAKELOG(key, file tag, image of 1500 bytes, action, KRF:USUARIO, date, time), on the calling
  // thread's connection (inside its transaction); false, with ErrorStatus set, when it failed.
  virtual bool makeLog(const std::string& key, const std::string& fileTag, const std::vector<unsigned char>& image,
                       int action, long date, long time) = 0;
  // O_CALENDAR(date): the date picker.
  virtual long pickDate(long date) = 0;
};

// The process's framework (installed by the platform or a test). Throws std::logic_error when
// none is installed.
FrameworkServices& framework();
void setFramework(FrameworkServices* services);

}  // namespace qt1cv
