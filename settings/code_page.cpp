/*
 * Reads the legacy code page from the profile and makes it the process's own.
 */
#include "settings/code_page.h"

#include "platform/text.h"
#include "settings/settings_store.h"

namespace tvl {

int ReadLegacyCodePageSetting(const Profile& profile) {
  const int value = profile.GetProfileInt(kSettingsSection, "CodePage", kDefaultLegacyCodePage);
  // Any other value, e.g. 949 or 0, falls back to 936.
  return value == 950 ? 950 : kDefaultLegacyCodePage;
}

int ApplyLegacyCodePageSetting(const Profile& profile) {
  const int codePage = ReadLegacyCodePageSetting(profile);
  SetLegacyCodePage(codePage);
  return codePage;
}

}  // namespace tvl
