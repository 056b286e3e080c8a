/*
 * Keeps settings in an INI-style file that is read whole for each query and rewritten atomically
 * for each change, so nothing is cached between calls. Every writer goes through Update, which
 * loads, applies an edit, and writes only when the text changed. Binary values are stored as two
 * letters per byte, and integers as decimal text that also accepts unsigned 32-bit values.
 */
#include "platform/profile.h"

#include <sys/stat.h>

#include <cerrno>
#include <charconv>
#include <cstring>
#include <filesystem>

#include "platform/open_file.h"

namespace tvl {

Profile::Profile(std::string path) : path_(std::move(path)) {}

bool Profile::Load(ProfileIni& out, std::string* error) const {
  out = ProfileIni();
  if (path_.empty()) {
    if (error) *error = "no profile file";
    return false;
  }
  struct stat st {};
  // A missing file or folder is an empty profile, loaded without error; any other stat failure
  // falls through to the read, which reports it.
  if (::stat(path_.c_str(), &st) != 0 && (errno == ENOENT || errno == ENOTDIR)) return true;
  OfferWholeCopy(path_);
  Bytes bytes;
  if (!ReadWholeFile(path_, bytes, error)) return false;
  out = ProfileIni(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
  return true;
}

bool Profile::Update(const std::function<bool(ProfileIni&)>& edit) {
  lastError_.clear();
  ProfileIni ini;
  // A file that exists but cannot be read is never replaced by one made from nothing.
  if (!Load(ini, &lastError_)) return false;
  const std::string before = ini.Text();
  if (!edit(ini)) {
    lastError_ = "cannot store the value in " + path_;
    return false;
  }
  const std::string after = ini.Text();
  // An edit that leaves the text as it was writes nothing and creates no folder.
  if (after == before) return true;
  const std::filesystem::path folder = std::filesystem::path(path_).parent_path();
  std::error_code ec;
  if (!folder.empty() && !std::filesystem::exists(folder, ec)) {
    // The error from this step is not checked; only the write's result is returned.
    std::filesystem::create_directories(folder, ec);
  }
  return WriteFileAtomic(path_, AsBytes(after), &lastError_);
}

std::string Profile::GetProfileString(std::string_view section, std::string_view key,
                                      std::string_view def) const {
  ProfileIni ini;
  // A profile that cannot be read reads as empty: Load resets ini first, so every key then gives
  // def.
  Load(ini);
  const auto value = ini.Get(section, key);
  // A key that is present but empty also gives def.
  if (!value || value->empty()) return std::string(def);
  return *value;
}

int Profile::GetProfileInt(std::string_view section, std::string_view key, int def) const {
  int value;
  return ParseProfileInt(GetProfileString(section, key), value) ? value : def;
}

bool Profile::GetProfileBinary(std::string_view section, std::string_view key, Bytes& out) const {
  out.clear();
  const std::string letters = GetProfileString(section, key);
  return !letters.empty() && DecodeProfileBinary(letters, out);
}

bool Profile::WriteProfileString(std::string_view section, std::string_view key,
                                 std::string_view value) {
  return Update([&](ProfileIni& ini) { return ini.Set(section, key, value); });
}

bool Profile::WriteProfileInt(std::string_view section, std::string_view key, int value) {
  return WriteProfileString(section, key, FormatProfileInt(value));
}

bool Profile::WriteProfileBinary(std::string_view section, std::string_view key, ByteSpan bytes) {
  return WriteProfileString(section, key, EncodeProfileBinary(bytes));
}

bool Profile::DeleteProfileKey(std::string_view section, std::string_view key) {
  return Update([&](ProfileIni& ini) {
    ini.Remove(section, key);
    return true;
  });
}

Profile& AppProfile() {
  static Profile profile;
  return profile;
}

std::string EncodeProfileBinary(ByteSpan bytes) {
  std::string out;
  out.reserve(bytes.size() * 2);
  for (const std::uint8_t b : bytes) {
    // Low nibble first, each as a letter from A to P: byte 0x3C becomes "MD" (A+12, then A+3).
    out += static_cast<char>('A' + (b & 0x0F));
    out += static_cast<char>('A' + (b >> 4));
  }
  return out;
}

bool DecodeProfileBinary(std::string_view letters, Bytes& out) {
  out.clear();
  // An odd trailing letter is ignored. A letter below 'A' wraps to a large unsigned value, so any
  // letter outside A to P exceeds 15 and fails the whole decode.
  const std::size_t count = letters.size() / 2;
  out.reserve(count);
  for (std::size_t i = 0; i < count; ++i) {
    const unsigned low = static_cast<unsigned char>(letters[2 * i]) - 'A';
    const unsigned high = static_cast<unsigned char>(letters[2 * i + 1]) - 'A';
    if (low > 15 || high > 15) {
      out.clear();
      return false;
    }
    out.push_back(static_cast<std::uint8_t>(high << 4 | low));
  }
  return true;
}

std::string FormatProfileInt(int value) {
  // 16 bytes hold any 32-bit int, which takes at most 11 characters with its sign.
  char buf[16];
  const auto r = std::to_chars(buf, buf + sizeof buf, value);
  return std::string(buf, r.ptr);
}

bool ParseProfileInt(std::string_view text, int& out) {
  bool negative = false;
  if (!text.empty() && (text.front() == '-' || text.front() == '+')) {
    negative = text.front() == '-';
    text.remove_prefix(1);
  }
  if (text.empty()) return false;
  std::uint64_t magnitude = 0;
  for (const char c : text) {
    if (c < '0' || c > '9') return false;
    magnitude = magnitude * 10 + static_cast<unsigned>(c - '0');
    // The check runs after each digit, so magnitude stays below about ten times 2^32 and cannot
    // wrap in 64 bits.
    if (magnitude > 0xFFFFFFFFu) return false;
  }
  if (negative) {
    // The range reaches down to -2147483648: that text gives magnitude 0x80000000, which is
    // negated in 64 bits before narrowing.
    if (magnitude > 0x80000000u) return false;
    out = static_cast<int>(-static_cast<std::int64_t>(magnitude));
  } else {
    // An unsigned value above the signed range stands for the same bits.
    out = static_cast<int>(static_cast<std::uint32_t>(magnitude));
  }
  return true;
}

}  // namespace tvl
