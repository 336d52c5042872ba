/*
 * Creates a uniquely named directory on construction and deletes it with its contents on
 * destruction.
 */
#pragma once
// A fresh folder per test, removed afterwards.

#include <filesystem>
#include <string>

namespace TestSupport {

class TempDir {
 public:
  TempDir() {
    // mkdtemp writes the chosen name over the Xs in place, so it needs a mutable string.
    std::string tmpl = (std::filesystem::temp_directory_path() / "tiltcrush-test-XXXXXX").string();
    path_ = ::mkdtemp(tmpl.data()) ? tmpl : std::string();
  }
  ~TempDir() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::string& Path() const { return path_; }
  std::string File(const std::string& name) const { return path_ + "/" + name; }

 private:
  std::string path_;
};

}  // namespace TestSupport
