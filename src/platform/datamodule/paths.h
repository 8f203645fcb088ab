// Where the data module keeps the user's local files: the embedded database, the run log and the
// reports' text output.
#pragma once
#include <string>

namespace qt1cv {

// The user's data folder for QT1CV ($QT1CV_DATA_DIR, else $XDG_DATA_HOME/qt1cv, else
// ~/.local/share/qt1cv), created readable by the user only when missing.
std::string userDataFolder();
// The user's configuration folder ($XDG_CONFIG_HOME/qt1cv, else ~/.config/qt1cv), created when missing.
std::string userConfigFolder();
// The embedded database's default file.
std::string defaultDatabaseFile();
// The run log's text file (RRU).
std::string runLogFileName();

}  // namespace qt1cv
