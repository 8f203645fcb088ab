/*
 * Keeps one table of exported procedures, filled by registrars while the library's static objects
 * are built, then searched by callExported or handed whole to the host through qt1cv_exports.
 */
#include "module/frame/exports.h"

#include <cstring>
#include <vector>

#include "runtime/core/levels.h"
#include "runtime/ui/globals.h"

namespace qt1cv {

namespace {
std::vector<ExportEntry>& table() {
  // Built on first use, so registrars in other files can run before this file's own statics.
  static std::vector<ExportEntry> entries;
  return entries;
}
}  // namespace

bool callExported(const char* name) {
  for (const ExportEntry& e : table())
    if (std::strcmp(e.name, name) == 0) {
      reinterpret_cast<void (*)()>(e.function)();
      return true;
    }
  GlobalResponse = RequestCancelled;
  return false;
}

ExportRegistrar::ExportRegistrar(const char* name, void* function) { table().push_back({name, function}); }

}  // namespace qt1cv

extern "C" __attribute__((visibility("default"))) const qt1cv::ExportEntry* qt1cv_exports(std::size_t* count) {
  *count = qt1cv::table().size();
  return qt1cv::table().data();
}
