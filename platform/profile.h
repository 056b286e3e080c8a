// The application's profile functions: named values in sections of the profile INI file. Nothing
// is cached: every read reads the file, every write reads it, changes it and saves it through a
// temporary file and a rename. Numbers are written and read in the C locale.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "platform/file_io.h"
#include "platform/profile_ini.h"

namespace tvl {

class Profile {
 public:
  Profile() = default;
  // A profile on the file `path`; with an empty path every read gives its default and every
  // write fails.
  explicit Profile(std::string path);

  const std::string& GetPath() const { return path_; }
  void SetPath(std::string path) { path_ = std::move(path); }

  // The stored text, or `def` when the key is missing or its value is empty.
  std::string GetProfileString(std::string_view section, std::string_view key,
                               std::string_view def = {}) const;
  // The stored number, or `def` when the key is missing, empty or not a decimal number in the
  // range of a signed or unsigned 32-bit value (an unsigned one is returned as the same bits).
  int GetProfileInt(std::string_view section, std::string_view key, int def) const;
  // Bytes stored as letters (see EncodeProfileBinary). False, `out` empty, when the key is
  // missing, empty or holds a letter outside 'A'..'P'.
  bool GetProfileBinary(std::string_view section, std::string_view key, Bytes& out) const;

  // Writes return false (the file unchanged) when the file cannot be read or saved, or when
  // ProfileIni::Set refuses the names or the value; `LastError()` then says why.
  bool WriteProfileString(std::string_view section, std::string_view key, std::string_view value);
  bool WriteProfileInt(std::string_view section, std::string_view key, int value);
  bool WriteProfileBinary(std::string_view section, std::string_view key, ByteSpan bytes);
  // Removes a key. True also when there was nothing to remove.
  bool DeleteProfileKey(std::string_view section, std::string_view key);

  // Reads the file into `out`; a missing file reads as an empty one. False when the file
  // exists but cannot be read.
  bool Load(ProfileIni& out, std::string* error = nullptr) const;
  // Several changes in one save: `edit` changes the file's content and returns false to cancel.
  // The file is saved only when its bytes changed; a missing folder of the file is created.
  bool Update(const std::function<bool(ProfileIni&)>& edit);

  const std::string& LastError() const { return lastError_; }

 private:
  std::string path_;
  std::string lastError_;
};

// The process's profile, on the file the application names at start-up (ProfilePath() in
// platform/app_paths.h). Until then its path is empty.
Profile& AppProfile();

// A byte block as letters, two per byte, low half first: 'A' + (b & 15), then 'A' + (b >> 4).
// The bytes 12 AB (hexadecimal) become "CBLK".
std::string EncodeProfileBinary(ByteSpan bytes);
// The reverse: (letters / 2) bytes; a trailing odd letter is ignored. False, `out` empty, when a
// letter is outside 'A'..'P'.
bool DecodeProfileBinary(std::string_view letters, Bytes& out);

// Decimal numbers in the C locale, whatever the user's locale.
std::string FormatProfileInt(int value);
// A decimal number: optional sign, then digits, nothing else; the range of int32 or uint32
// (returned as the same bits). False when the text is anything else.
bool ParseProfileInt(std::string_view text, int& out);

}  // namespace tvl
