// INI files: entries in sections, read and written as text lines "name=value" under "[section]".
// The file is read when an entry is asked for and written back at once when one is set.
#pragma once
#include <mutex>
#include <string>

namespace qt1cv {

class INIClass {
 public:
  INIClass() = default;
  explicit INIClass(std::string fileName) : file_(std::move(fileName)) {}
  void Init(const std::string& fileName);
  void Kill() {}
  const std::string& fileName() const { return file_; }

  // The entry's value, or `defaultValue` when the file, section or entry is missing.
  std::string Fetch(const std::string& section, const std::string& entry, const std::string& defaultValue = {}) const;
  // Sets the entry (creating section and file as needed); false when the file cannot be written,
  // and when a line break in the section, entry or value (or '=' in the entry, ']' in the
  // section) would make the file say something else: nothing is written then.
  bool Update(const std::string& section, const std::string& entry, const std::string& value);

 private:
  mutable std::mutex mutex_;
  std::string file_;
};

}  // namespace qt1cv
