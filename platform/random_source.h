// The C library's rand()/srand() as an injectable source: the program seeds it from the clock,
// tests install one that returns fixed numbers.
#pragma once

#include <cstdint>
#include <deque>

namespace tvl {

class IRandomSource {
 public:
  virtual ~IRandomSource() = default;
  virtual void Seed(std::uint32_t seed) = 0;
  virtual int Next() = 0;  // 0 to 32767
};

// A linear congruential generator with the classic 15-bit output of rand().
class LcgRandom : public IRandomSource {
 public:
  void Seed(std::uint32_t seed) override { state_ = seed; }
  int Next() override;

 private:
  std::uint32_t state_ = 1;
};

// Returns the scripted numbers in order, then 0.
class FixedRandom : public IRandomSource {
 public:
  void Seed(std::uint32_t) override {}
  int Next() override;
  std::deque<int> values;
};

IRandomSource& Random();
// Installs a source (nullptr restores the default). The caller keeps ownership.
void SetRandomSource(IRandomSource* source);
// Seconds since the epoch, for seeding as srand(time(NULL)) does.
std::uint32_t TimeSeed();

}  // namespace tvl
