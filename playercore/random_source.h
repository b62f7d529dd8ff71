// The one random source that every draw of a run comes from.
#pragma once

#include <cstddef>
#include <cstdint>
#include <random>
#include <vector>

/// A stream of non-negative integers up to 2^31 - 1.
class RandomSource {
 public:
  virtual ~RandomSource() = default;
  virtual int32_t next() = 0;
};

/// The engine every run draws from, seeded with one number: the same seed gives the same draws,
/// whether a program seeds it from the clock or a season from its recorded seed.
class SeededRandom : public RandomSource {
 public:
  explicit SeededRandom(uint32_t seed) : engine_(seed) {}
  int32_t next() override { return static_cast<int32_t>(engine_() & 0x7fffffffu); }

 private:
  std::mt19937 engine_;
};

/// A seed for SeededRandom from a high-resolution clock, so two seeds drawn in one second differ.
uint32_t seedFromClock();

/// Makes every later draw of the calling thread come from `source`; nullptr goes back to the
/// clock-seeded default.
void installRandomSource(RandomSource* source);

/// Seeds the default source from a high-resolution clock, so two runs in one second differ.
void seedRandomSourceFromClock();

/// One raw value of the installed source.
int32_t nextRandom();

/// random(n): one value reduced modulo n, so 0 to n - 1; random(0) is 0 and draws nothing.
int drawRandom(int n);

/// A scripted sequence for tests: hands out the given values in order and records how many were
/// used, so a test can assert the exact number and order of draws.
class ScriptedRandom : public RandomSource {
 public:
  explicit ScriptedRandom(std::vector<int32_t> values);
  int32_t next() override;  // aborts the test run (throws std::logic_error) when the script is exhausted
  std::size_t used() const { return next_; }
  bool exhausted() const { return next_ == values_.size(); }

 private:
  std::vector<int32_t> values_;
  std::size_t next_ = 0;
};

/// Installs a source for the lifetime of a scope and restores the previous one afterwards.
class ScopedRandomSource {
 public:
  explicit ScopedRandomSource(RandomSource& source);
  ~ScopedRandomSource();
  ScopedRandomSource(const ScopedRandomSource&) = delete;
  ScopedRandomSource& operator=(const ScopedRandomSource&) = delete;

 private:
  RandomSource* previous_;
};
