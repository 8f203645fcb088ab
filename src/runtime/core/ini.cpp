/*
 * Looks up and changes entries by scanning the text file line by line, with nothing kept in memory
 * between calls. Both operations carry the current section along as they scan and compare section
 * and entry names trimmed and upper-cased. An update edits the list of lines and then rewrites the
 * whole file, under the same mutex that lookups take, so calls on one object do not interleave.
 */
#include "runtime/core/ini.h"

#include <fstream>
#include <sstream>
#include <vector>

#include "runtime/core/text.h"

namespace qt1cv {

namespace {

// A file that cannot be opened gives no lines, so a lookup falls back to its default and an update
// starts from nothing.
std::vector<std::string> readLines(const std::string& file) {
  std::vector<std::string> lines;
  std::ifstream in(file);
  for (std::string line; std::getline(in, line);) {
    // In a CRLF file the '\r' would otherwise become part of the value.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

bool isSection(const std::string& line, std::string* name) {
  std::string t = trim(line);
  if (t.size() < 2 || t.front() != '[' || t.back() != ']') return false;
  if (name) *name = upper(trim(t.substr(1, t.size() - 2)));
  return true;
}

// The entry name of a line "name=value" (upper-cased), or blank.
std::string entryOf(const std::string& line, std::string* value) {
  auto eq = line.find('=');
  if (eq == std::string::npos) return {};
  if (value) *value = line.substr(eq + 1);
  return upper(trim(line.substr(0, eq)));
}

}  // namespace

void INIClass::Init(const std::string& fileName) {
  std::lock_guard lock(mutex_);
  file_ = fileName;
}

std::string INIClass::Fetch(const std::string& section, const std::string& entry, const std::string& defaultValue) const {
  std::lock_guard lock(mutex_);
  std::string current, wantedSection = upper(trim(section)), wantedEntry = upper(trim(entry));
  for (const auto& line : readLines(file_)) {
    if (isSection(line, &current)) continue;
    std::string value;
    if (current == wantedSection && entryOf(line, &value) == wantedEntry) return value;
  }
  return defaultValue;
}

namespace {

bool breaksALine(const std::string& s) { return s.find_first_of("\r\n") != std::string::npos; }

}  // namespace

bool INIClass::Update(const std::string& section, const std::string& entry, const std::string& value) {
  if (breaksALine(section) || breaksALine(entry) || breaksALine(value) || entry.find('=') != std::string::npos ||
      section.find(']') != std::string::npos)
    return false;
  std::lock_guard lock(mutex_);
  auto lines = readLines(file_);
  std::string current, wantedSection = upper(trim(section)), wantedEntry = upper(trim(entry));
  // Where a new entry goes: the end of the file, unless another header closes the wanted section
  // earlier.
  std::size_t sectionEnd = lines.size();
  bool inSection = false, found = false;
  for (std::size_t i = 0; i < lines.size() && !found; ++i) {
    if (isSection(lines[i], &current)) {
      if (inSection) {
        sectionEnd = i;
        break;
      }
      inSection = current == wantedSection;
      continue;
    }
    if (inSection && entryOf(lines[i], nullptr) == wantedEntry) {
      // The name keeps its spelling and spacing up to the '='; only the value is replaced.
      lines[i] = lines[i].substr(0, lines[i].find('=') + 1) + value;
      found = true;
    }
  }
  if (!found) {
    // inSection is still true when the wanted section was met, whether a header or the end of the
    // file closed it.
    if (!inSection) {
      lines.push_back("[" + section + "]");
      sectionEnd = lines.size();
    }
    lines.insert(lines.begin() + static_cast<long>(sectionEnd), entry + "=" + value);
  }
  std::ofstream out(file_, std::ios::trunc);
  for (const auto& l : lines) out << l << "\n";
  return static_cast<bool>(out);
}

}  // namespace qt1cv
