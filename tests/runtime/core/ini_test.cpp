/*
 * Writes entries to a temporary INI file through INIClass, then checks them both with Fetch and by
 * comparing the whole file text. The raw comparison shows what Fetch cannot: the order of lines,
 * the spelling kept and that no entry is doubled.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "runtime/core/ini.h"

namespace qt1cv {
namespace {

TEST(IniFile, EntriesInSectionsAreReadWrittenAndReplaced) {
  // The process id keeps test runs at the same time from sharing a file.
  auto path = std::filesystem::temp_directory_path() / ("qt1cv-ini-" + std::to_string(::getpid()) + ".ini");
  std::filesystem::remove(path);
  INIClass ini(path.string());
  // The file does not exist yet, so the given default comes back.
  EXPECT_EQ(ini.Fetch("Preview", "Maximize", "0"), "0");
  ASSERT_TRUE(ini.Update("Preview", "Maximize", "1"));
  ASSERT_TRUE(ini.Update("Query", "Lines", "20"));
  ASSERT_TRUE(ini.Update("Preview", "Zoom", "75"));
  // Names match without regard to case, and the spelling first written stays in the file.
  ASSERT_TRUE(ini.Update("preview", "MAXIMIZE", "2"));
  EXPECT_EQ(ini.Fetch("PREVIEW", "maximize"), "2");
  EXPECT_EQ(ini.Fetch("Preview", "Zoom"), "75");
  EXPECT_EQ(ini.Fetch("Query", "Lines"), "20");
  std::ifstream in(path);
  std::string all((std::istreambuf_iterator<char>(in)), {});
  EXPECT_EQ(all, "[Preview]\nMaximize=2\nZoom=75\n[Query]\nLines=20\n");
  std::filesystem::remove(path);
}

// A value with a line break would start a section of its own: it is refused and the file stays.
TEST(IniFile, WhatWouldStartALineOfItsOwnIsRefusedAndTheFileStays) {
  auto path = std::filesystem::temp_directory_path() / ("qt1cv-ini-break-" + std::to_string(::getpid()) + ".ini");
  std::filesystem::remove(path);
  INIClass ini(path.string());
  ASSERT_TRUE(ini.Update("Preview", "Zoom", "75"));
  // Besides line breaks, an '=' in the entry or a ']' in the section is refused, since either
  // would end the name early when read back.
  struct Case {
    const char *section, *entry, *value;
  } cases[] = {{"Preview", "Zoom", "80\n[Security]\nAdmin=1"}, {"Preview", "Zoom", "80\r"},
               {"Preview\n[X]", "Zoom", "80"}, {"Preview", "Zo\nom", "80"}, {"Preview", "Zoom=1", "80"},
               {"Pre]view", "Zoom", "80"}};
  for (const auto& c : cases) EXPECT_FALSE(ini.Update(c.section, c.entry, c.value)) << c.value;
  EXPECT_EQ(ini.Fetch("Security", "Admin", "0"), "0");
  std::ifstream in(path);
  std::string all((std::istreambuf_iterator<char>(in)), {});
  EXPECT_EQ(all, "[Preview]\nZoom=75\n");
  std::filesystem::remove(path);
}

}  // namespace
}  // namespace qt1cv
