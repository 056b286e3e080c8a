// The legacy code page as a setting of the profile INI file: "CodePage" in [TVLSETING], 936
// (GBK, the default: the simplified-Chinese games' files) or 950 (Big5: the traditional-Chinese
// games' files). Read once at start-up; every legacy decode and encode then uses it.
#pragma once

#include "platform/profile.h"

namespace tvl {

inline constexpr int kDefaultLegacyCodePage = 936;

// The setting's value: 950 when the profile says 950, else 936 (a missing, empty or other value).
int ReadLegacyCodePageSetting(const Profile& profile);

// Reads the setting and makes it the process's legacy code page; returns it.
int ApplyLegacyCodePageSetting(const Profile& profile);

}  // namespace tvl
