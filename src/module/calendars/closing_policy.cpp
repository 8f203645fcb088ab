/*
 * Turns a policy code into a library file on disk and runs the procedure that library exports.
 * policyFile checks the code, then the folder, then the file, and fills in the path only when all
 * three pass; otherwise the error says which check stopped it. PolicyLibraries::call takes that
 * result and keeps the loaded libraries until the object is destroyed. Callers must test found()
 * first, because call loads whatever path it is given.
 */
#include "module/calendars/closing_policy.h"

#include <dlfcn.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <filesystem>
#include <map>

#include "runtime/core/procedure_library.h"
#include "runtime/core/text.h"
#include "runtime/data/error.h"

namespace qt1cv {

namespace {

// The code becomes part of a file name, so '/' and '.' must not get through: "../X" fails at its
// first character.
bool validCode(const std::string& code) {
  if (code.empty() || code.size() > 9) return false;
  for (unsigned char c : code)
    if (!std::isalnum(c) && c != '_') return false;
  return true;
}

std::string withSeparator(std::string folder) {
  if (!folder.empty() && folder.back() != '/') folder += '/';
  return folder;
}

// Why `st` (of `path`, "la carpeta" or "el archivo") cannot be trusted with code to run: it
// belongs to an account other than root or the running user, or others than its owner may write
// to it. Blank when it can.
std::string untrusted(const std::string& what, const std::string& path, const struct stat& st) {
  if (st.st_uid != 0 && st.st_uid != geteuid())
    return what + " " + path + " pertenece a otro usuario: solo se aceptan de root o del usuario que corre QT1CV";
  // Mode 0755 passes, while 0775 is refused for its group write bit.
  if (st.st_mode & (S_IWGRP | S_IWOTH))
    return what + " " + path + " admite escritura de otros usuarios: el administrador debe quitar ese permiso";
  return {};
}

// The folder itself, resolved; blank when it may not hold policies: it and every folder above
// it must be trusted, or another account could put its own library in.
std::string trustedFolder(const std::string& folder, std::string& error) {
  if (folder.empty() || folder.front() != '/') {
    error = "la carpeta de politicas no es una ruta absoluta";
    return {};
  }
  char resolved[PATH_MAX];
  struct stat st {};
  if (!realpath(folder.c_str(), resolved) || stat(resolved, &st) != 0 || !S_ISDIR(st.st_mode)) {
    error = "la carpeta de politicas no existe";
    return {};
  }
  // Starts from the resolved path, so the real parents are walked rather than those of a link:
  // /opt/a checks /opt/a, /opt and /. The root is its own parent, so without the break the loop
  // would not end.
  for (std::filesystem::path p = resolved;; p = p.parent_path()) {
    if (stat(p.c_str(), &st) != 0) {
      error = "no se puede revisar la carpeta " + p.string();
      return {};
    }
    if (error = untrusted("la carpeta", p.string(), st); !error.empty()) return {};
    if (p == p.root_path()) break;
  }
  return resolved;
}

}  // namespace

std::string defaultPolicyFolder() {
  if (const char* own = std::getenv("QT1CV_POLICY_DIR"); own && *own) return withSeparator(own);
  Dl_info info{};
  // Asks the loader which library holds this very function, so the folder follows the module and
  // not the working directory.
  if (dladdr(reinterpret_cast<void*>(&defaultPolicyFolder), &info) == 0 || !info.dli_fname) return {};
  std::filesystem::path library = std::filesystem::absolute(info.dli_fname);
  return (library.parent_path() / "qt1cv" / "policies").string() + "/";
}

std::string policyProcedure(const std::string& code) { return upper(clip(code)) + "@F"; }

PolicyFile policyFile(const std::string& folder, const std::string& code) {
  PolicyFile f;
  std::string c = clip(code);
  // Set before any check, so that a refused policy still has a name to show in messages.
  f.name = clip(folder) + upper(c) + ".so";
  if (!validCode(c)) {
    f.error = "el codigo de la politica no es un nombre valido";
    return f;
  }
  std::string dir = trustedFolder(clip(folder), f.error);
  if (dir.empty()) return f;
  std::string candidate = dir + "/" + upper(c) + ".so";
  char resolved[PATH_MAX];
  struct stat st {};
  if (!realpath(candidate.c_str(), resolved) || stat(resolved, &st) != 0) {
    f.error = "no existe";
    return f;
  }
  // The path is compared after links are resolved: a link to another file of the same folder
  // passes, one leading elsewhere does not.
  if (!S_ISREG(st.st_mode) || std::filesystem::path(resolved).parent_path() != std::filesystem::path(dir)) {
    f.error = "no es un archivo de la carpeta de politicas";
    return f;
  }
  if (f.error = untrusted("el archivo", resolved, st); !f.error.empty()) return f;
  f.path = resolved;
  return f;
}

struct PolicyLibraries::Loaded {
  // Keyed by resolved path, so two codes linked to one file share a single library.
  std::map<std::string, std::unique_ptr<ProcedureLibrary>> byPath;
};

PolicyLibraries::PolicyLibraries() : loaded_(std::make_unique<Loaded>()) {}
// Defined here because unique_ptr needs the complete Loaded to destroy it.
PolicyLibraries::~PolicyLibraries() = default;

std::string PolicyLibraries::call(const PolicyFile& file, const std::string& code) {
  try {
    auto& library = loaded_->byPath[file.path];
    // If load throws, the entry stays null and the next call for this path tries again.
    if (!library) library = ProcedureLibrary::load(file.path);
    auto procedure = reinterpret_cast<void (*)()>(library->find(policyProcedure(code)));
    if (!procedure) return "la libreria no exporta " + policyProcedure(code);
    procedure();
    return {};
  } catch (const ProcedureAbort&) {
    // Must leave as an exception: the handlers below would turn it into an ordinary failure text
    // and the run would go on.
    throw;
  } catch (const std::exception& e) {
    return e.what();
  } catch (...) {
    return "la politica termino con un error";
  }
}

}  // namespace qt1cv
