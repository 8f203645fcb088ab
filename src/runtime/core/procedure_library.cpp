/*
 * Loads a shared library, asks its qt1cv_exports function once for the table, and answers lookups
 * by scanning it in order, so what find returns is usable only while the ProcedureLibrary lives.
 */
#include "runtime/core/procedure_library.h"

#include <dlfcn.h>

#include <cstring>

namespace qt1cv {

std::unique_ptr<ProcedureLibrary> ProcedureLibrary::load(const std::string& path) {
  // dlopen searches the library path for a name without a slash: "x.so" is refused, "./x.so"
  // passes.
  if (path.find('/') == std::string::npos) throw LibraryError("not a path: " + path);
  void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!handle) {
    const char* why = dlerror();
    throw LibraryError(why ? why : ("cannot load " + path));
  }
  auto exports = reinterpret_cast<Qt1cvExportsFunction>(dlsym(handle, "qt1cv_exports"));
  if (!exports) {
    dlclose(handle);
    throw LibraryError(path + " exports no procedure table");
  }
  std::size_t count = 0;
  const ExportEntry* table = exports(&count);
  // A null table gets count 0, so find never reads it.
  return std::unique_ptr<ProcedureLibrary>(new ProcedureLibrary(handle, table, table ? count : 0));
}

ProcedureLibrary::~ProcedureLibrary() { dlclose(handle_); }

void* ProcedureLibrary::find(const std::string& name) const {
  for (std::size_t i = 0; i < count_; ++i)
    if (table_[i].name && name == table_[i].name) return table_[i].function;
  return nullptr;
}

}  // namespace qt1cv
