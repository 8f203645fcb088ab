#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "runtime/core/ini.h"

namespace qt1cv {
namespace {

TEST(IniFile, EntriesInSectionsAreReadWrittenAndReplaced) {
  auto path = std::filesystem::temp_directory_path() / ("qt1cv-ini-" + std::to_string(::getpid()) + ".ini");
  std::filesystem::remove(path);
  INIClass ini(path.string());
  EXPECT_EQ(ini.Fetch("Preview", "Maximize", "0"), "0");
  ASSERT_TRUE(ini.Update("Preview", "Maximize", "1"));
  ASSERT_TRUE(ini.Update("Query", "Lines", "20"));
  ASSERT_TRUE(ini.Update("Preview", "Zoom", "75"));
  ASSERT_TRUE(ini.Update("preview", "MAXIMIZE", "2"));
  EXPECT_EQ(ini.Fetch("PREVIEW", "maximize"), "2");
  EXPECT_EQ(ini.Fetch("Preview", "Zoom"), "75");
  EXPECT_EQ(ini.Fetch("Query", "Lines"), "20");
  std::ifstream in(path);
  std::string all((std::istreambuf_iterator<char>(in)), {});
  EXPECT_EQ(all, "[Preview]\nMaximize=2\nZoom=75\n[Query]\nLines=20\n");
  std::filesystem::remove(path);
}

}  // namespace
}  // namespace qt1cv
