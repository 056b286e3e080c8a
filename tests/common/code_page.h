// Sets the legacy code page for one test and puts the previous one back afterwards.
#pragma once

#include "platform/text.h"

namespace tvltest {

class ScopedCodePage {
 public:
  explicit ScopedCodePage(int codePage) { tvl::SetLegacyCodePage(codePage); }
  ~ScopedCodePage() { tvl::SetLegacyCodePage(saved_); }
  ScopedCodePage(const ScopedCodePage&) = delete;
  ScopedCodePage& operator=(const ScopedCodePage&) = delete;

 private:
  int saved_ = tvl::LegacyCodePage();
};

}  // namespace tvltest
