// The closing policies: libraries of one procedure each, found only in the policy folder that the
// module sets into GLO:PATHDLL at start-up (beside the module library, or the user's own
// $QT1CV_POLICY_DIR). The file of a policy is the folder, the policy code in upper case and ".so";
// its procedure is the code in upper case followed by "@F". A code is a name, never a path.
#pragma once
#include <memory>
#include <string>

namespace qt1cv {

// <folder of libqt1cv.so>/qt1cv/policies/, or $QT1CV_POLICY_DIR (with its trailing '/').
std::string defaultPolicyFolder();

struct PolicyFile {
  std::string name;   // folder & CODE & ".so", as the messages show it
  std::string path;   // the checked file to load; blank when refused
  std::string error;  // why it was refused
  bool found() const { return !path.empty(); }
};

// The policy file of `code` in `folder`: refused when the code is not 1 to 9 letters, digits or
// '_', when the folder is not absolute or missing, when it or any folder above it belongs to an
// account other than root or the running user or is writable by others than its owner, or when
// the file is not a regular file of that folder (a link out of it included) trusted the same way.
// The error then names the folder or file that is not trusted.
PolicyFile policyFile(const std::string& folder, const std::string& code);

// "CODE@F".
std::string policyProcedure(const std::string& code);

// The policy libraries one closing run has loaded: each is loaded once per run and unloaded when
// the run ends, so a library replaced between runs is taken up by the next one.
class PolicyLibraries {
 public:
  PolicyLibraries();
  ~PolicyLibraries();
  // Loads the file (once) and calls its procedure on this thread. Blank when it ran; otherwise
  // why not (cannot load, no such procedure, or what it threw).
  std::string call(const PolicyFile& file, const std::string& code);

 private:
  struct Loaded;
  std::unique_ptr<Loaded> loaded_;
};

}  // namespace qt1cv
