// A file that one process at a time uses among the processes of a user that share its folder (a
// log each run rewrites): the first process takes the name it asks for ("RRU.TXT"), a process
// that runs beside it the first numbered name nobody holds ("RRU-2.TXT", then "RRU-3.TXT", ...).
// A claim is a lock on a companion file ("RRU.TXT.lock", never removed), held while the claim
// lives; the system drops it when the process ends, however it ends.
#pragma once
#include <optional>
#include <string>

namespace qt1cv {

class FileClaim {
 public:
  // The first name of the sequence no process holds, now held by this claim; nullopt when none of
  // the first `tries` names can be claimed (a folder that cannot be written).
  static std::optional<FileClaim> take(const std::string& path, int tries = 100);
  // The name of try `n` (1 is the path itself).
  static std::string numberedName(const std::string& path, int n);

  FileClaim(FileClaim&& other) noexcept;
  FileClaim& operator=(FileClaim&& other) noexcept;
  FileClaim(const FileClaim&) = delete;
  FileClaim& operator=(const FileClaim&) = delete;
  ~FileClaim();

  const std::string& name() const { return name_; }

 private:
  FileClaim(std::string name, int lockFd) : name_(std::move(name)), lockFd_(lockFd) {}
  void release();
  std::string name_;
  int lockFd_ = -1;
};

}  // namespace qt1cv
