/*
 * Gives access to a module's exported procedures through a table of names and function pointers,
 * taken from a shared library or built into the program. Lookups scan that table, and the
 * accessors cast the untyped pointer they find to the signature the caller needs. An object made
 * by load owns the library handle, so the pointers it hands out are usable only while the library
 * stays loaded.
 */
#include "host/module_library.h"

#include <dlfcn.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "runtime/core/text.h"
#include "runtime/ui/threads.h"

namespace qt1cv::host {

namespace {

namespace fs = std::filesystem;

// True for "X@F" but not for "X@Fsb", which declares a parameter.
bool takesNoParameters(const std::string& name) {
  auto at = name.rfind('@');
  return at != std::string::npos && name.substr(at + 1) == "F";
}

bool isEntry(const std::string& name) { return name == kInitEntry || name == kKillEntry; }

}  // namespace

ModuleLibrary::ModuleLibrary(void* handle, std::string path, Qt1cvExportsFunction exports)
    : handle_(handle), path_(std::move(path)) {
  table_ = exports(&count_);
  // With no table the count is forced to 0, so the lookup loops never touch the null pointer.
  if (!table_) count_ = 0;
}

ModuleLibrary ModuleLibrary::load(const std::string& path) {
  // With a slash in the name, dlopen loads that file and searches no library path.
  std::error_code ec;
  fs::path file = fs::absolute(path, ec);
  if (ec || !fs::exists(file, ec)) throw ModuleError("the module library " + path + " does not exist");
  // Clears any older error, so the text reported below belongs to this dlopen.
  dlerror();
  // RTLD_NOW makes an unresolved function fail here rather than in the middle of a call;
  // RTLD_LOCAL keeps the module's symbols out of libraries loaded later.
  void* handle = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!handle) throw ModuleError("cannot load the module library " + file.string() + ": " + dlerror());
  auto exports = reinterpret_cast<Qt1cvExportsFunction>(dlsym(handle, "qt1cv_exports"));
  if (!exports) {
    // No object owns the handle yet, so it has to be closed by hand.
    dlclose(handle);
    throw ModuleError(file.string() + " is not a QT1CV module library: it has no entry qt1cv_exports");
  }
  return ModuleLibrary(handle, file.string(), exports);
}

ModuleLibrary ModuleLibrary::fromTable(Qt1cvExportsFunction exports) { return ModuleLibrary(nullptr, "(built in)", exports); }

ModuleLibrary::ModuleLibrary(ModuleLibrary&& other) noexcept
    : handle_(other.handle_), path_(std::move(other.path_)), table_(other.table_), count_(other.count_) {
  // The source gives up the handle so that it is closed once; its count of 0 makes later lookups
  // there find nothing.
  other.handle_ = nullptr;
  other.table_ = nullptr;
  other.count_ = 0;
}

ModuleLibrary::~ModuleLibrary() {
  // A procedure thread still running in the library keeps it loaded.
  if (handle_ && runningProcedures() == 0) dlclose(handle_);
}

std::vector<std::string> ModuleLibrary::names() const {
  std::vector<std::string> out;
  for (std::size_t i = 0; i < count_; ++i) out.emplace_back(table_[i].name);
  return out;
}

// Needs the exact exported name, including case and the part after "@"; null when there is none.
void* ModuleLibrary::find(const std::string& exportedName) const {
  for (std::size_t i = 0; i < count_; ++i)
    if (exportedName == table_[i].name) return table_[i].function;
  return nullptr;
}

InitFunction ModuleLibrary::init() const {
  void* f = find(kInitEntry);
  if (!f) throw ModuleError("the module library " + path_ + " exports no " + kInitEntry);
  return reinterpret_cast<InitFunction>(f);
}

ProcedureFunction ModuleLibrary::kill() const {
  void* f = find(kKillEntry);
  if (!f) throw ModuleError("the module library " + path_ + " exports no " + kKillEntry);
  return reinterpret_cast<ProcedureFunction>(f);
}

// An empty request takes a preferred procedure, or else the first export that needs no parameters.
// Otherwise case is ignored and the part from "@" on may be left out, so "qt1cv:slccnv" finds
// "QT1CV:SLCCNV@F". When several exports match, the last in the table wins.
std::string ModuleLibrary::resolveProcedure(const std::string& requested) const {
  std::vector<std::string> all = names();
  if (requested.empty()) {
    for (const char* preferred : {kFrameProcedure, kAgreementBrowse})
      if (find(preferred)) return preferred;
    for (const auto& name : all)
      if (takesNoParameters(name) && !isEntry(name)) return name;
    throw ModuleError("the module library " + path_ + " exports no procedure to run");
  }
  std::string wanted = upper(requested);
  std::string found;
  for (const auto& name : all)
    if (upper(name) == wanted || upper(name.substr(0, name.rfind('@'))) == wanted) found = name;
  if (found.empty())
    throw ModuleError("the module exports no procedure " + requested + " (qt1cv --list shows the exported names)");
  // Tested after the match, so asking for an entry gets this message instead of "no procedure".
  if (isEntry(found)) throw ModuleError(found + " is the module's start-up or shutdown entry, not a procedure");
  return found;
}

ProcedureFunction ModuleLibrary::procedure(const std::string& exportedName) const {
  void* f = find(exportedName);
  if (!f) throw ModuleError("the module exports no procedure " + exportedName);
  return reinterpret_cast<ProcedureFunction>(f);
}

// A non-empty QT1CV_LIBRARY comes first. Otherwise a program at /opt/x/bin/qt1cv looks for
// /opt/x/lib/libqt1cv.so. If its own path cannot be read, the bare name remains, which load
// resolves against the current folder.
std::string defaultLibraryPath() {
  if (const char* env = std::getenv("QT1CV_LIBRARY"); env && *env) return env;
  std::error_code ec;
  fs::path self = fs::read_symlink("/proc/self/exe", ec);
  if (ec) return "libqt1cv.so";
  return (self.parent_path().parent_path() / "lib" / "libqt1cv.so").string();
}

}  // namespace qt1cv::host
