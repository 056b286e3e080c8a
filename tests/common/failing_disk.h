// Disk calls of the save layer that fail on purpose: one call of one kind, the n-th that touches
// a file whose path holds a given text. Tests install it with tvl::ScopedDiskCalls.
#pragma once

#include <unistd.h>

#include <cerrno>
#include <functional>
#include <string>
#include <string_view>

#include "platform/file_io.h"

namespace tvltest {

class FailingDisk : public tvl::IDiskCalls {
 public:
  enum class Call { Write, Fsync, Close, Rename };

  FailingDisk(Call call, std::string match, int nth)
      : call_(call), match_(std::move(match)), nth_(nth) {}

  // Runs at the chosen call instead of failing it; the call then goes through.
  std::function<void()> instead;
  // Whether the chosen call came.
  bool hit = false;

  ssize_t Write(int fd, const void* data, std::size_t size) override {
    if (!Chosen(Call::Write, PathOf(fd))) return IDiskCalls::Write(fd, data, size);
    if (instead) {
      instead();
      return IDiskCalls::Write(fd, data, size);
    }
    // Half of it reaches the file, as when the disk fills up.
    if (size > 1) (void)IDiskCalls::Write(fd, data, size / 2);
    errno = ENOSPC;
    return -1;
  }
  int Fsync(int fd) override { return Pass(Call::Fsync, PathOf(fd), [&] { return IDiskCalls::Fsync(fd); }); }
  int Close(int fd) override {
    if (!Chosen(Call::Close, PathOf(fd))) return IDiskCalls::Close(fd);
    if (instead) {
      instead();
      return IDiskCalls::Close(fd);
    }
    IDiskCalls::Close(fd);  // a failing close still lets the descriptor go
    errno = EIO;
    return -1;
  }
  int RenameAt(int fromDir, const char* from, int toDir, const char* to) override {
    return Pass(Call::Rename, std::string(from) + " " + to,
                [&] { return IDiskCalls::RenameAt(fromDir, from, toDir, to); });
  }

 private:
  static std::string PathOf(int fd) {
    char buf[4096];
    const std::string link = "/proc/self/fd/" + std::to_string(fd);
    const ssize_t n = ::readlink(link.c_str(), buf, sizeof buf);
    return n > 0 ? std::string(buf, static_cast<std::size_t>(n)) : std::string();
  }
  bool Chosen(Call call, std::string_view what) {
    if (call != call_ || what.find(match_) == std::string_view::npos || ++seen_ != nth_)
      return false;
    hit = true;
    return true;
  }
  template <typename F>
  int Pass(Call call, std::string_view what, F real) {
    if (!Chosen(call, what)) return real();
    if (instead) {
      instead();
      return real();
    }
    errno = EIO;
    return -1;
  }

  Call call_;
  std::string match_;
  int nth_;
  int seen_ = 0;
};

}  // namespace tvltest
