#include "module/frame/module.h"

#include <atomic>

#include "module/calendars/closing_policy.h"
#include "module/frame/exports.h"
#include "platform/datamodule/files.h"
#include "platform/datamodule/general_parameters.h"
#include "platform/datamodule/globals.h"
#include "platform/datamodule/paths.h"
#include "platform/siblings/siblings.h"
#include "runtime/ui/security.h"
#include "runtime/core/journal.h"

namespace qt1cv {

namespace {

// Built when the library loads and destroyed when it unloads.
struct ModuleGlobals {
  TranslatorClass translator;
  FuzzyClass fuzzy;
  ErrorClass errors;
  INIClass ini;
  std::atomic<ErrorClass*> errorRef{nullptr};
  std::atomic<INIClass*> iniRef{nullptr};
  std::atomic<bool> initialised{false};
  std::atomic<bool> shutDown{false};

  ModuleGlobals() {
    ini.Init(userConfigFolder() + "/QT1CV.INI");
    journal::nameObject(&errors, "module");
    journal::nameObject(&ini, "module");
    iniRef = &ini;
    if (!errorRef.load()) errorRef = &errors;
    setDefaultErrorManager(errorRef.load());
    translator.Init();
    fuzzy.Init();
    fuzzy.SetOption(FuzzyClass::IgnoreCase, 1);
    fuzzy.SetOption(FuzzyClass::WordOnly, 0);
    setModuleName("QT1CV");
  }

  ~ModuleGlobals() { unload(); }

  // The library unloads: its objects are shut down and the references cleared.
  void unload() {
    if (unloaded.exchange(true)) return;
    fuzzy.Kill();
    translator.Kill();
    ini.Kill();
    if (&defaultErrorManager() == errorRef.load()) setDefaultErrorManager(nullptr);
    iniRef = nullptr;
    errorRef = nullptr;
  }
  std::atomic<bool> unloaded{false};
};

ModuleGlobals& globals() {
  static ModuleGlobals g;
  return g;
}

// The objects exist from the moment the library is loaded.
[[maybe_unused]] const ModuleGlobals& loaded = globals();

}  // namespace

// GLO:PATHDLL: the closing policies' folder, set here only (never from shared data); a folder
// name too long for it leaves it blank, so that no policy loads.
static void setPolicyFolder() {
  std::string folder = defaultPolicyFolder();
  GLO.PATHDLL = folder.size() <= GLO.PATHDLL.capacity() ? folder : std::string();
}

ErrorClass& moduleErrors() { return *globals().errorRef.load(); }
INIClass& moduleIni() { return *globals().iniRef.load(); }
TranslatorClass& moduleTranslator() { return globals().translator; }
FuzzyClass& moduleFuzzy() { return globals().fuzzy; }

void QT1CV_INIT(ErrorClass* errors, INIClass* ini) {
  ModuleGlobals& g = globals();
  if (g.initialised.exchange(true)) return;
  if (errors) g.errorRef = errors;
  if (ini) g.iniRef = ini;
  ErrorClass* current = g.errorRef.load();
  for (FileManager* file : Access.all()) file->setErrors(current);
  setDefaultErrorManager(current);
  loadGeneralParameters();
  loadGeneralParametersOnEveryThread();
  setPolicyFolder();
  for (const auto& sibling : siblingModules()) siblingInit(sibling, errors, ini);
}

void unloadModule() { globals().unload(); }

void QT1CV_KILL() {
  ModuleGlobals& g = globals();
  if (g.shutDown.exchange(true)) return;
  for (const auto& sibling : siblingModules()) siblingKill(sibling);
}

QT1CV_EXPORT("QT1CV:INIT@F10ERRORCLASS8INICLASS", QT1CV_INIT);
QT1CV_EXPORT("QT1CV:KILL@F", QT1CV_KILL);

}  // namespace qt1cv
