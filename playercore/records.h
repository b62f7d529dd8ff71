// The player and league records that every program works on.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "playercore/league_sizes.h"

inline constexpr int kLineBytes = 200;
inline constexpr int kNameBytes = 20;
// The longest name the roster file reads back: a longer one runs into the next column.
inline constexpr std::size_t kRosterNameBytes = 16;
inline constexpr int kAptitudes = 6;
inline constexpr int kAbilities = 7;
inline constexpr int kRatings = 6;

/// A text field: a NUL-terminated Shift-JIS string in a fixed byte buffer.
template <std::size_t N>
using TextField = std::array<char, N>;

/// The text a field holds, up to its terminating NUL.
template <std::size_t N>
std::string_view textOf(const TextField<N>& field) {
  return {field.data(), ::strnlen(field.data(), N)};
}

/// Puts text into a field, cut to the N - 1 bytes it holds, the rest NUL.
template <std::size_t N>
void storeText(TextField<N>& field, std::string_view text) {
  field.fill('\0');
  std::memcpy(field.data(), text.data(), std::min(text.size(), N - 1));
}

/// A fielder as his roster line shows him.
struct FielderLine {
  TextField<2> mark{};
  TextField<kNameBytes> name{};
  TextField<2> bats{};
  TextField<2> hitterType{};
  std::array<TextField<2>, kAptitudes> aptitudes{};
  std::array<TextField<2>, kAbilities> abilities{};
  int32_t modifier1 = 0;
  int32_t modifier2 = 0;
  int32_t tenfoldShown = 0;

  bool operator==(const FielderLine&) const = default;
};

/// A pitcher as his roster line shows him.
struct PitcherLine {
  TextField<2> mark{};
  TextField<kNameBytes> name{};
  TextField<3> delivery{};
  TextField<3> grade{};
  int32_t doubledShown = 0;
  std::array<TextField<2>, kRatings> ratings{};
  int32_t shiftedShown = 0;
  int32_t carriedNumber = 0;

  bool operator==(const PitcherLine&) const = default;
};

/// One squad: its players and the free text around them in the roster file.
struct TeamBlock {
  std::array<FielderLine, kFieldersPerBlock> fielders{};
  std::array<PitcherLine, kPitchersPerBlock> pitchers{};
  std::array<TextField<kLineBytes>, kHeaderLines> headerLines{};
  TextField<kLineBytes> separatorLine{};

  bool operator==(const TeamBlock&) const = default;
};

/// The whole roster file in memory: first squads of clubs 0-5, then their second squads.
struct League {
  std::array<TeamBlock, kBlocks> blocks{};

  bool operator==(const League&) const = default;
};

/// A fielder as numbers, the form the growth engine works on.
struct FielderRecord {
  TextField<kNameBytes> name{};
  int32_t bats = 0;
  int32_t hitterType = 0;
  int32_t hiddenRating = 0;
  std::array<int32_t, kAbilities> abilities{};
  int32_t tenfoldRating = 0;
  std::array<int32_t, kAptitudes> aptitudes{};
  int32_t modifier1 = 0;
  int32_t modifier2 = 0;
  double potential = 0.0;
  int32_t age = 0;
  int32_t growthYears = 0;
  int32_t abilityPoints = 0;

  bool operator==(const FielderRecord&) const = default;
};

/// A pitcher as numbers, the form the growth engine works on.
struct PitcherRecord {
  TextField<kNameBytes> name{};
  int32_t delivery = 0;
  int32_t grade = 0;
  int32_t doubledRating = 0;
  std::array<int32_t, kRatings> ratings{};
  int32_t shiftedRating = 0;
  double potential = 0.0;
  int32_t age = 0;
  int32_t growthYears = 0;
  int32_t abilityPoints = 0;

  bool operator==(const PitcherRecord&) const = default;
};

/// A league with every rostered player as numbers, in league order: what a run that reads or
/// makes the whole roster holds. Large, so a run keeps one, never a copy on the stack.
struct LeagueRecords {
  League league;
  std::array<FielderRecord, kLeagueFielders> fielders{};
  std::array<PitcherRecord, kLeaguePitchers> pitchers{};
};

/// How "S" reads: as 5 for growing, as 6 for showing.
enum class Scale { Growth, Display };

/// How a top rating is written: always "A", or "S" by chance after a season.
enum class Variant { Plain, Season };

/// Where a league-wide player number lives in the League.
struct PlayerPlace {
  int block;
  int slot;
};

/// Block and slot of league-wide fielder number f (0-191).
constexpr PlayerPlace fielderPlace(int f) { return {f / kFieldersPerBlock, f % kFieldersPerBlock}; }

/// Block and slot of league-wide pitcher number p (0-143).
constexpr PlayerPlace pitcherPlace(int p) { return {p / kPitchersPerBlock, p % kPitchersPerBlock}; }

/// The first-squad block of club c; its second squad is kClubs blocks further on.
constexpr int firstSquadBlock(int club) { return club; }
constexpr int secondSquadBlock(int club) { return club + kClubs; }
/// The club (0-5) whose squad a block is.
constexpr int clubOfBlock(int block) { return block % kClubs; }

/// Peak age of a growth curve: where yearly growth and decline chances meet, plus 18.
inline double peakAge(int growthYears, double potential) {
  return growthYears * (potential + 1) / (potential + 2) + 18;
}
