// scripts/make-icon run afresh writes exactly the committed files: the art is reproducible and
// the committed copies are not stale.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <unistd.h>

#include "art_files.h"

namespace {

namespace fs = std::filesystem;

TEST(MakeIcon, ReproducesTheCommittedFilesByteForByte) {
  std::string pattern = (fs::temp_directory_path() / "make-icon-XXXXXX").string();
  ASSERT_NE(mkdtemp(pattern.data()), nullptr);
  fs::path dir = pattern;

  std::string command = "'" MAKE_ICON "' '" + dir.string() + "'";
  int status = std::system(command.c_str());
  EXPECT_EQ(status, 0) << command;
  if (status == 0) {
    for (const char* name : {"icon.ico", "icon-16.png", "icon-24.png", "icon-32.png", "icon-48.png",
                             "icon-256.png", "icon.svg"}) {
      SCOPED_TRACE(name);
      Bytes made = ReadFileBytes((dir / name).string());
      Bytes committed = ReadFileBytes(std::string(ART_DIR) + "/" + name);
      EXPECT_EQ(made.size(), committed.size());
      EXPECT_TRUE(made == committed) << "run scripts/make-icon and commit art/";
    }
  }
  fs::remove_all(dir);
}

}  // namespace
