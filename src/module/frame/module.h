// The module's global objects and its start-up and shutdown entries.
#pragma once
#include "runtime/core/fuzzy.h"
#include "runtime/core/ini.h"
#include "runtime/data/error.h"
#include "runtime/ui/translator.h"

namespace qt1cv {

// Through the module's references: the host's objects after QT1CV:INIT redirected them, else the
// module's own.
ErrorClass& moduleErrors();
INIClass& moduleIni();
TranslatorClass& moduleTranslator();
FuzzyClass& moduleFuzzy();

// QT1CV:INIT: acts the first time only. A non-null argument replaces the module's own object;
// the error manager is bound to the calling thread's file managers and becomes the one that
// every thread's file managers report through; the general parameters (VSY) are loaded into the
// calling thread's buffer and into every procedure thread's when it starts; the siblings start
// with the arguments as given.
void QT1CV_INIT(ErrorClass* errors, INIClass* ini);
// QT1CV:KILL: acts the first time only; shuts the siblings down in the same order.
void QT1CV_KILL();
// What unloading the library does first (also run when it unloads): the fuzzy matcher, the
// translator and the INI manager are shut down and the error and INI references cleared.
void unloadModule();

}  // namespace qt1cv
