// scripts/make-icon run afresh writes exactly the committed files: the art is reproducible and
// the committed copies are not stale.
#include <gtest/gtest.h>

#include <unistd.h>
#include <cstdlib>
#include <filesystem>

#include "art_files.h"
#include "temp_dir.h"

namespace {

namespace fs = std::filesystem;

TEST(MakeIcon, ReproducesTheCommittedFilesByteForByte) {
  support::TempDir temp("make-icon");
  fs::path dir = temp.Path();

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
}

}  // namespace
