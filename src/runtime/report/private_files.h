// The reports' output files: made in a private folder of the process (mode 0700, made with
// mkdtemp), each file created new (O_EXCL, O_NOFOLLOW, mode 0600), so that no other user reads a
// report or slips a link in where one is written. Names are short and belong to one thread.
//
// The folder is "qt1cv-<process id>-XXXXXX" under $TMPDIR (else /tmp). It goes when the program
// ends, with what it holds, unless one of its files was handed to another program to open; the
// folders that the user's ended runs left behind go after a day.
#pragma once
#include <chrono>
#include <filesystem>
#include <string>
#include <string_view>

namespace qt1cv {

// The process's private folder for report files, made on first use; making it first removes the
// abandoned folders of the same user (below), and the program's end removes it.
const std::filesystem::path& privateReportFolder();
// Keeps the process's folder after the program ends when `path` lies in it: the file was handed
// to a program that may read it later.
void keepPrivateReportFolderFor(const std::string& path);
// Removes the folders "qt1cv-<pid>-*" under `base` that belong to the calling user, whose process
// no longer runs and that have not changed for `age`.
void removeAbandonedReportFolders(const std::filesystem::path& base, std::chrono::seconds age);
// The same, under the temporary folder for folders left for more than a day: what a program does
// when it starts.
void removeAbandonedReportFolders();
// A base name (no extension) in that folder that no other report of the process uses: it names
// the calling thread and a number of its own.
std::filesystem::path newReportBase();

// Creates `path` new and writes `bytes` into it: an entry already there is removed first (a link
// is removed, never followed). False, with `error` saying why, when it could not be written.
bool writePrivateFile(const std::filesystem::path& path, std::string_view bytes, std::string& error);

// A file created new as above and kept open for writing.
class PrivateFile {
 public:
  PrivateFile() = default;
  ~PrivateFile();
  PrivateFile(const PrivateFile&) = delete;
  PrivateFile& operator=(const PrivateFile&) = delete;
  bool create(const std::filesystem::path& path, std::string& error);
  bool write(std::string_view bytes);
  // False when a write or the close failed.
  bool close();
  bool isOpen() const { return fd_ >= 0; }

 private:
  int fd_ = -1;
  bool failed_ = false;
};

}  // namespace qt1cv
