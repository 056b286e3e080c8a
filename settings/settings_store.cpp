/*
 * Stores settings values through the Profile given at construction, filing each value under the
 * section named by the first backslash-separated component of a key path, keyed by its name.
 * Profile* methods take the key path explicitly, while Store* methods use the path last set by
 * SetStorePath. A binary value becomes a length entry and an encoded-letters entry, saved together
 * in one Update. The constructor registers the workspace in a file-level pointer that Current()
 * returns, and the destructor clears it.
 */
#include "settings/settings_store.h"

namespace tvl {
namespace {

// Overwritten by each constructor, so Current() returns the most recently built workspace that
// still exists.
CTVLPWorkspace* g_workspace = nullptr;

constexpr std::string_view kTypeBarName = "TypeBar";

}  // namespace

CTVLPWorkspace::CTVLPWorkspace(Profile& profile) : profile_(profile) { g_workspace = this; }

CTVLPWorkspace::~CTVLPWorkspace() {
  // Clears the pointer only if this workspace is still the registered one, so destroying an older
  // workspace leaves a newer one reachable.
  if (g_workspace == this) g_workspace = nullptr;
}

CTVLPWorkspace* CTVLPWorkspace::Current() { return g_workspace; }

std::string CTVLPWorkspace::SectionOfPath(std::string_view path) {
  // "TVLSETING\Layout" gives "TVLSETING" (find returns 9). With no backslash, find returns npos
  // and substr keeps the whole path.
  return std::string(path.substr(0, path.find('\\')));
}

bool CTVLPWorkspace::ProfileWriteString(std::string_view path, std::string_view name,
                                        std::string_view text) {
  return profile_.WriteProfileString(SectionOfPath(path), name, text);
}

bool CTVLPWorkspace::ProfileWriteInt(std::string_view path, std::string_view name, int value) {
  return profile_.WriteProfileInt(SectionOfPath(path), name, value);
}

bool CTVLPWorkspace::ProfileReadString(std::string_view path, std::string_view name,
                                       std::string& out) const {
  out = profile_.GetProfileString(SectionOfPath(path), name);
  return !out.empty();
}

bool CTVLPWorkspace::ProfileReadInt(std::string_view path, std::string_view name,
                                    int& out) const {
  // -1 is the default for a missing entry, so a stored -1 cannot be told apart from a missing one.
  out = profile_.GetProfileInt(SectionOfPath(path), name, -1);
  return out != -1;
}

void CTVLPWorkspace::SetStorePath(std::string_view path) {
  // Removes only one backslash: "A\\" becomes "A\".
  if (path.ends_with('\\')) path.remove_suffix(1);
  m_strCurPath = path;
}

bool CTVLPWorkspace::StoreWriteInt(std::string_view name, int intValue, std::uint32_t dwordValue,
                                   int kind) {
  // Keeps the bits: dwordValue 3000000000 is written as -1294967296, and StoreReadInt with toInt
  // false casts it back to 3000000000.
  const int value = kind == 1 ? static_cast<int>(dwordValue) : intValue;
  return ProfileWriteInt(m_strCurPath, name, value);
}

bool CTVLPWorkspace::StoreReadInt(std::string_view name, int* intTarget,
                                  std::uint32_t* dwordTarget, bool toInt) const {
  // Uninitialized here, but read only after ProfileReadInt has assigned it and reported success.
  int value;
  if (!ProfileReadInt(m_strCurPath, name, value)) return false;
  if (toInt) {
    if (intTarget) *intTarget = value;
  } else if (dwordTarget) {
    *dwordTarget = static_cast<std::uint32_t>(value);
  }
  return true;
}

bool CTVLPWorkspace::StoreWriteString(std::string_view name, std::string_view text) {
  return ProfileWriteString(m_strCurPath, name, text);
}

bool CTVLPWorkspace::StoreReadString(std::string_view name, std::string& out) const {
  return ProfileReadString(m_strCurPath, name, out);
}

bool CTVLPWorkspace::StoreWriteBinary(std::string_view name, ByteSpan bytes) {
  const std::string section = SectionOfPath(m_strCurPath);
  const std::string countName = std::string(name) + "Len";
  const std::string letters = EncodeProfileBinary(bytes);
  // Both entries in one save, so the count never describes other letters than its own.
  return profile_.Update([&](ProfileIni& ini) {
    // The count is the number of raw bytes, not the length of the letters: 3 bytes store 3 under
    // "<name>Len".
    return ini.Set(section, countName, FormatProfileInt(static_cast<int>(bytes.size()))) &&
           ini.Set(section, name, letters);
  });
}

bool CTVLPWorkspace::StoreReadBinary(std::string_view name, Bytes& out) const {
  out.clear();
  const std::string section = SectionOfPath(m_strCurPath);
  if (profile_.GetProfileInt(section, std::string(name) + "Len", 0) <= 0) return false;
  return profile_.GetProfileBinary(section, name, out) && !out.empty();
}

bool CTVLPWorkspace::WriteKeyValueString(std::string_view text) {
  const std::size_t colon = text.find(':');
  // The text is split at the first colon: "a:b:c" stores "b:c" under key "a".
  if (colon == std::string_view::npos || colon == 0) return false;
  // Always [TVLSETING]: the current key path may name another section at this moment (the
  // menu show delay is read under "Control Panel\Desktop").
  return profile_.WriteProfileString(kSettingsSection, text.substr(0, colon),
                                     text.substr(colon + 1));
}

std::string CTVLPWorkspace::ReadTypeBarString() const {
  return std::string(kTypeBarName) + ":" +
         profile_.GetProfileString(kSettingsSection, kTypeBarName);
}

}  // namespace tvl
