#include "playercore/random_source.h"

#include <chrono>
#include <random>
#include <stdexcept>

namespace {

// The default source is a SeededRandom too, so that a program seeded from the clock draws what a
// season seeded with the same number draws.
SeededRandom& defaultSource() {
  static SeededRandom source(5489u);
  return source;
}

// Per thread, so work spread over threads (the page's projections) can each install a source of
// its own without one thread drawing from another's.
thread_local RandomSource* installed = nullptr;

RandomSource& current() { return installed ? *installed : defaultSource(); }

}  // namespace

void installRandomSource(RandomSource* source) { installed = source; }

uint32_t seedFromClock() {
  auto ticks = std::chrono::high_resolution_clock::now().time_since_epoch().count();
  // Mix the nanosecond count so that runs started close together still get distant seeds.
  std::seed_seq seq{static_cast<uint32_t>(ticks), static_cast<uint32_t>(static_cast<uint64_t>(ticks) >> 32)};
  std::mt19937 mixer(seq);
  return static_cast<uint32_t>(mixer());
}

void seedRandomSourceFromClock() { defaultSource() = SeededRandom(seedFromClock()); }

int32_t nextRandom() { return current().next(); }

int drawRandom(int n) {
  if (n <= 0) return 0;
  return static_cast<int>(nextRandom() % n);
}

ScriptedRandom::ScriptedRandom(std::vector<int32_t> values) : values_(std::move(values)) {}

int32_t ScriptedRandom::next() {
  if (next_ >= values_.size()) {
    throw std::logic_error("scripted random sequence exhausted after " + std::to_string(next_) + " draws");
  }
  return values_[next_++];
}

ScopedRandomSource::ScopedRandomSource(RandomSource& source) : previous_(installed) { installed = &source; }

ScopedRandomSource::~ScopedRandomSource() { installed = previous_; }
