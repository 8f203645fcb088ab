// The module's exported procedures. ELF symbols cannot carry '@', so the library exports one C
// entry, qt1cv_exports, that returns the table of exported names and functions; the host looks a
// procedure up by its exported name ("QT1CV:BRWCNV@F"). The suffix after '@' names the parameter
// types: "F" takes nothing (void()), "F10ERRORCLASS8INICLASS" takes (ErrorClass*, INIClass*),
// "Fsb..." takes one const char* per "sb" (STRING), "Uc" one unsigned char (BYTE): O_COTIZAR@FsbUcsbUc
// is void(const char*, unsigned char, const char*, unsigned char). The host calls these too.
#pragma once
#include <cstddef>

#include "runtime/core/procedure_library.h"

namespace qt1cv {

// Adds an entry to the table when the library loads (one per exported procedure file).
class ExportRegistrar {
 public:
  ExportRegistrar(const char* name, void* function);
};

// Calls the exported procedure without parameters named `name` ("QT1CV:SLCCPTVCNV@F"); false,
// with GlobalResponse cancelled, when the module exports none by that name.
bool callExported(const char* name);

}  // namespace qt1cv

#define QT1CV_EXPORT_CAT2(a, b) a##b
#define QT1CV_EXPORT_CAT(a, b) QT1CV_EXPORT_CAT2(a, b)
// QT1CV_EXPORT("QT1CV:BRWCNV@F", BrwCNV);
#define QT1CV_EXPORT(exportedName, function)                                       \
  static const ::qt1cv::ExportRegistrar QT1CV_EXPORT_CAT(qt1cvExport, __LINE__)( \
      exportedName, reinterpret_cast<void*>(&function))

extern "C" {
// The table of exported names and functions, and its length.
const qt1cv::ExportEntry* qt1cv_exports(std::size_t* count);
}
