// Private output files: a folder only the user can enter, files created new (never through a
// link, never over a file someone else planted), readable by the user only.
#pragma once
#include <filesystem>
#include <string>
#include <string_view>

namespace qt1cv {

// A new folder (mode 0700) made by mkdtemp under $TMPDIR, else /tmp: "<tmp>/<prefix>XXXXXX".
// Empty, with the reason in `error`, when it cannot be made.
std::filesystem::path makePrivateFolder(const std::string& prefix, std::string& error);

// Creates `file` new (O_EXCL|O_NOFOLLOW, mode 0600) with `bytes` in it; false when it exists,
// is a link, or cannot be written (the reason in `error`; a half-written file is removed).
bool writeNewFile(const std::filesystem::path& file, std::string_view bytes, std::string& error);

// Puts `bytes` in `file`, replacing what it held: written to a new file beside it, then renamed
// over it. A link or a folder at `file` is refused.
bool replaceFile(const std::filesystem::path& file, std::string_view bytes, std::string& error);

// The whole contents of a file; false with the reason in `error`.
bool readWholeFile(const std::filesystem::path& file, std::string& bytes, std::string& error);

}  // namespace qt1cv
