// The rows that show a league's players: roster slots, prospects and retirement candidates,
// with their ratings as the roster shows them and their growth data from the registry.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "prospects.h"
#include "records.h"
#include "registry.h"

/// What a player does in his squad, by his slot; prospects stand on no squad.
enum class Role { Regular, Bench, Starter, MiddleReliever, Closer, Prospect };

/// One player as the views show him. Texts are CP932.
struct PlayerRow {
  int club = -1;   // 0-5; -1 for a prospect
  int squad = 0;   // 1 (first) or 2 (second); 0 for a prospect
  int slot = 0;    // 1-based among the squad's fielders or pitchers; for a prospect his place in the list, 1 = newest
  bool isPitcher = false;
  Role role = Role::Prospect;
  std::string name;
  std::string ratings;  // the codes and numbers of his roster line, as it shows them
  FielderLine fielder{};
  PitcherLine pitcher{};
  int abilityPoints = 0;  // counted with "S" as "A", as the growth engine counts
  bool registered = false;
  int age = 0;
  double potential = 0.0;
  int growthYears = 0;
  double peakAge = 0.0;
};

/// Looks players up by name the way the season run does: the last entry with the name wins.
class RegistryIndex {
 public:
  explicit RegistryIndex(std::vector<RegistryEntry> entries);
  const RegistryEntry* find(std::string_view name) const;

 private:
  std::vector<RegistryEntry> entries_;
};

/// The role of a squad's fielder or pitcher slot (0-based).
Role roleOfSlot(bool isPitcher, int slot);

/// The label of a role: レギュラー, 控え, 先発, 中継ぎ, 抑え, or 野手 / 投手 for a prospect.
std::string roleLabel(Role role, bool isPitcher);

/// The club's name: the bracketed name of its first squad's third header line, else the first
/// word of its first header line.
std::string clubName(const League& league, int club);

/// Every rostered player in league order: club by club, first squad then second, fielders then
/// pitchers, each in slot order.
std::vector<PlayerRow> rosterRows(const League& league, const RegistryIndex& registry);

/// The prospects who stand on no squad, newest first.
std::vector<PlayerRow> prospectRows(const std::vector<Prospect>& prospects, const League& league,
                                    const RegistryIndex& registry);

/// Rostered players past their peak age whose ability points are below the average of the
/// players of their kind in their squad, oldest first (fewer points first among equals).
std::vector<PlayerRow> retireCandidates(const std::vector<PlayerRow>& roster);
