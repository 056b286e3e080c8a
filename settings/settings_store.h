// The settings store beneath the UI's persistence: every value the UI saves through the
// registry wrapper (settings/registry.h), and the type pane's "TypeBar" layout value, goes to the
// profile INI file. A value is filed under the section that the first component of the current
// key path names, keyed by its name alone; every key path of the UI begins with "TVLSETING\", so
// its values share the one section [TVLSETING]. The program only ever uses this profile form:
// nothing goes to a registry.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/file_io.h"
#include "platform/profile.h"

namespace tvl {

// The root of every key path of the UI's settings, and the section it names.
inline constexpr std::string_view kSettingsRootPath = "TVLSETING\\";
inline constexpr std::string_view kSettingsSection = "TVLSETING";

class CTVLPWorkspace {
 public:
  // Registers the workspace as the process's one workspace (Current()); the application object
  // holds it for the life of the process. Values go through `profile`.
  explicit CTVLPWorkspace(Profile& profile = AppProfile());
  ~CTVLPWorkspace();
  CTVLPWorkspace(const CTVLPWorkspace&) = delete;
  CTVLPWorkspace& operator=(const CTVLPWorkspace&) = delete;

  // The process's workspace, or nullptr when none exists.
  static CTVLPWorkspace* Current();

  // The section of a key path: the text before its first backslash, the whole path when it has
  // none, "" for an empty path.
  static std::string SectionOfPath(std::string_view path);

  // Profile access with an explicit key path. The writes report whether the file was saved.
  bool ProfileWriteString(std::string_view path, std::string_view name, std::string_view text);
  bool ProfileWriteInt(std::string_view path, std::string_view name, int value);
  // `out` = the stored text, "" when missing; true when not empty.
  bool ProfileReadString(std::string_view path, std::string_view name, std::string& out) const;
  // `out` = the stored number, -1 when missing or not a number; true when not -1.
  bool ProfileReadInt(std::string_view path, std::string_view name, int& out) const;

  // The current key path, as the registry wrapper's Open and CreateKey set it: one trailing
  // backslash removed.
  void SetStorePath(std::string_view path);
  const std::string& GetStorePath() const { return m_strCurPath; }

  // Store operations on the section of the current key path.
  // Writes `dwordValue` (as the same bits) when `kind` is 1, else `intValue`.
  bool StoreWriteInt(std::string_view name, int intValue, std::uint32_t dwordValue, int kind);
  // When found, sets *intTarget if `toInt`, else *dwordTarget (null targets are skipped); when
  // not found (missing, not a number, or -1) neither changes. True when found.
  bool StoreReadInt(std::string_view name, int* intTarget, std::uint32_t* dwordTarget,
                    bool toInt) const;
  bool StoreWriteString(std::string_view name, std::string_view text);
  // True when the text is not empty; `out` is "" otherwise.
  bool StoreReadString(std::string_view name, std::string& out) const;
  // Two entries: the byte count as an integer under "<name>Len", then the bytes as letters
  // under the name.
  bool StoreWriteBinary(std::string_view name, ByteSpan bytes);
  // True, with the decoded bytes in `out`, when the count entry is above 0 and the letters are
  // present and valid; otherwise false and `out` empty.
  bool StoreReadBinary(std::string_view name, Bytes& out) const;

  // For the type pane: `text` is "<key>:<value>"; writes the value under the key in
  // [TVLSETING]. A text without ':' or with an empty key writes nothing.
  bool WriteKeyValueString(std::string_view text);
  // "TypeBar:" followed by the "TypeBar" value of [TVLSETING], or just "TypeBar:" when none.
  std::string ReadTypeBarString() const;

  bool IsRegistryMode() const { return m_bRegistryMode; }
  bool IsProfileMode() const { return m_bProfileMode; }
  // Drops the records of the store-file form, which this program never uses: no effect.
  void DiscardStore() {}

  Profile& GetProfile() const { return profile_; }

 private:
  Profile& profile_;
  std::string m_strCurPath;
  bool m_bRegistryMode = false;
  bool m_bProfileMode = true;
};

}  // namespace tvl
