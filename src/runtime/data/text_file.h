// A local text file of fixed-width lines (the run log and the reports' text output): every
// record is one line of one text field; adding cuts a longer text and pads a shorter one.
#pragma once
#include <cstdio>
#include <string>

namespace qt1cv {

class TextFile {
 public:
  TextFile(std::string path, std::size_t lineWidth) : path_(std::move(path)), width_(lineWidth) {}
  ~TextFile() { close(); }
  TextFile(const TextFile&) = delete;
  TextFile& operator=(const TextFile&) = delete;

  const std::string& name() const { return path_; }
  void setName(std::string path);  // closes the file first
  std::size_t lineWidth() const { return width_; }

  // Creates the file empty, readable and writable by the user only, in place of whatever was
  // at its path (a symbolic link is replaced, not followed).
  bool create();
  // Opens for adding (creating it private when missing); false when the file cannot be opened,
  // and when its path is a symbolic link.
  bool open();
  void close();
  bool isOpen() const { return file_ != nullptr; }
  bool remove();
  bool exists() const;
  // Appends one line (cut to the width, padded with blanks, ended by a line break).
  bool add(const std::string& text);
  // Bytes in the file now (-1 when it does not exist).
  long size() const;

 private:
  std::string path_;
  std::size_t width_;
  std::FILE* file_ = nullptr;
};

}  // namespace qt1cv
