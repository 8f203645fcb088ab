// Dynamic call of a library procedure by name. A library of procedures (the module itself, a
// closing policy) exports one C entry, qt1cv_exports, that returns its table of exported names and
// functions: ELF symbol names cannot carry the '@' of names such as "CIRCV@F".
#pragma once
#include <cstddef>
#include <memory>
#include <stdexcept>
#include <string>

namespace qt1cv {

struct ExportEntry {
  const char* name;
  void* function;
};

// The library cannot be loaded or exports no table.
class LibraryError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A loaded library of procedures; unloaded when destroyed.
class ProcedureLibrary {
 public:
  // Loads the file at `path` exactly (never searched for on the library path), resolving every
  // symbol now and keeping its symbols to itself.
  static std::unique_ptr<ProcedureLibrary> load(const std::string& path);
  ~ProcedureLibrary();
  ProcedureLibrary(const ProcedureLibrary&) = delete;
  ProcedureLibrary& operator=(const ProcedureLibrary&) = delete;

  // The function exported under exactly `name`, or nullptr.
  void* find(const std::string& name) const;

 private:
  ProcedureLibrary(void* handle, const ExportEntry* table, std::size_t count)
      : handle_(handle), table_(table), count_(count) {}
  void* handle_;
  const ExportEntry* table_;
  std::size_t count_;
};

}  // namespace qt1cv

extern "C" {
using Qt1cvExportsFunction = const qt1cv::ExportEntry* (*)(std::size_t* count);
}

// A library with one procedure without parameters (a closing policy) declares its table with
//   QT1CV_LIBRARY_PROCEDURE("CIRCV@F", circv);
#define QT1CV_LIBRARY_PROCEDURE(exportedName, function)                                             \
  extern "C" __attribute__((visibility("default"))) const ::qt1cv::ExportEntry* qt1cv_exports( \
      std::size_t* count) {                                                                     \
    static const ::qt1cv::ExportEntry table[] = {{exportedName, reinterpret_cast<void*>(&function)}}; \
    *count = 1;                                                                                 \
    return table;                                                                               \
  }
