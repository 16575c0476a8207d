// The temporary directory and whole-file helpers every test and benchmark uses.
#pragma once

#include <string>
#include <vector>

namespace support {

// A fresh directory under the system's temporary directory (TMPDIR), removed with its contents
// when the object goes. A test that took rights away from it gets them back first.
class TempDir {
 public:
  explicit TempDir(const std::string& prefix = "trevolo-test");
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::string& Path() const { return path_; }
  std::string operator/(const std::string& name) const { return path_ + "/" + name; }
  // Writes the file in the directory and returns its path; reads one back.
  std::string File(const std::string& name, const std::string& text) const;
  std::string Read(const std::string& name) const;

 private:
  std::string path_;
};

// The whole file, as bytes; "" when it cannot be read.
std::string ReadFile(const std::string& path);
// Replaces the file's contents.
void WriteFile(const std::string& path, const std::string& text);
std::vector<std::string> Lines(const std::string& text);

}  // namespace support
