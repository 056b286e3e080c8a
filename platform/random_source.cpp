/*
 * Keeps the process-wide random source behind Random(), a linear congruential generator until
 * another is installed.
 */
#include "platform/random_source.h"

#include <ctime>

namespace tvl {
namespace {
LcgRandom g_default;
IRandomSource* g_source = &g_default;
}  // namespace

int LcgRandom::Next() {
  // The state wraps modulo 2^32 and bits 16 to 30 form the result: from state 1, the first call
  // gives 41.
  state_ = state_ * 214013u + 2531011u;
  return static_cast<int>((state_ >> 16) & 0x7FFF);
}

int FixedRandom::Next() {
  if (values.empty()) return 0;
  const int v = values.front();
  values.pop_front();
  return v;
}

IRandomSource& Random() { return *g_source; }
void SetRandomSource(IRandomSource* source) { g_source = source ? source : &g_default; }
std::uint32_t TimeSeed() { return static_cast<std::uint32_t>(std::time(nullptr)); }

}  // namespace tvl
