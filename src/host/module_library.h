// The module library as the host sees it: the table of exported names and functions that its
// one C entry, qt1cv_exports, returns.
#pragma once
#include <stdexcept>
#include <string>
#include <vector>

#include "module/frame/exports.h"

namespace qt1cv {
class ErrorClass;
class INIClass;
}  // namespace qt1cv

namespace qt1cv::host {

// The library cannot be loaded or lacks what the host needs.
class ModuleError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

constexpr const char* kInitEntry = "QT1CV:INIT@F10ERRORCLASS8INICLASS";
constexpr const char* kKillEntry = "QT1CV:KILL@F";
constexpr const char* kFrameProcedure = "QT1CV:FRAME@F";
constexpr const char* kAgreementBrowse = "QT1CV:BRWCNV@F";

using InitFunction = void (*)(ErrorClass*, INIClass*);
using ProcedureFunction = void (*)();

class ModuleLibrary {
 public:
  // Loads the library file (a relative path is taken from the current folder, never searched for).
  static ModuleLibrary load(const std::string& path);
  // A table linked into the program.
  static ModuleLibrary fromTable(Qt1cvExportsFunction exports);

  ModuleLibrary(ModuleLibrary&& other) noexcept;
  ModuleLibrary& operator=(ModuleLibrary&&) = delete;
  ~ModuleLibrary();  // unloads a loaded library

  const std::string& path() const { return path_; }
  // Exported names in table order.
  std::vector<std::string> names() const;
  // The function exported under exactly this name, or nullptr.
  void* find(const std::string& exportedName) const;

  InitFunction init() const;  // throws ModuleError when missing
  ProcedureFunction kill() const;
  // The exported name that `requested` means: the name itself or without its '@' suffix, in any case;
  // for an empty request the default (the frame, else the agreement browse, else the first
  // procedure). Throws ModuleError for a name the library does not export or its start-up and
  // shutdown entries.
  std::string resolveProcedure(const std::string& requested) const;
  ProcedureFunction procedure(const std::string& exportedName) const;

 private:
  ModuleLibrary(void* handle, std::string path, Qt1cvExportsFunction exports);
  void* handle_ = nullptr;
  std::string path_;
  const ExportEntry* table_ = nullptr;
  std::size_t count_ = 0;
};

// $QT1CV_LIBRARY, else ../lib/libqt1cv.so beside the running program.
std::string defaultLibraryPath();

}  // namespace qt1cv::host
