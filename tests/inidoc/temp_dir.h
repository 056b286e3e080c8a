// A folder of its own for each test, removed afterwards, with helpers to write and read files.
#pragma once

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace tvltest {

struct TempDir {
  std::filesystem::path path;
  TempDir() {
    // mkdtemp replaces the six X characters in place, so the template has to be a writable array
    // and not a string literal.
    char templ[] = "/tmp/tvlinidocXXXXXX";
    path = ::mkdtemp(templ);
  }
  ~TempDir() {
    std::error_code ec;
    // Owner permissions are added back first so that remove_all can still delete a folder a test
    // made read-only. The error_code overloads keep the destructor from throwing.
    std::filesystem::permissions(path, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, ec);
    std::filesystem::remove_all(path, ec);
  }
  std::string Write(const std::string& name, const std::string& bytes) const {
    const auto p = path / name;
    // The temporary stream is flushed and closed at the end of this statement, so the file is
    // complete before its path is returned.
    std::ofstream(p, std::ios::binary) << bytes;
    return p.string();
  }
  std::string File(const std::string& name) const { return (path / name).string(); }
};

inline std::string ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace tvltest
