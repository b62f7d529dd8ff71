/*
 * Averages a club's ability points, ages and potentials over its two squads and describes the
 * results. squadSums adds up one block of players, clubMeasures divides the sums and lays them out
 * in one array, and the label, decimals and direction functions each interpret an index into it.
 * They all rely on the same order, so a change to it must be made in each.
 */
#include "playercore/club_measures.h"

#include "base/text.h"
#include "playercore/squad_roles.h"

namespace {

/// One squad's sums: points by kind, and points, ages and potentials by role.
struct SquadSums {
  int fielderPoints = 0;
  int pitcherPoints = 0;
  std::array<int, kSquadRoles> points{};
  std::array<int, kSquadRoles> ages{};
  std::array<double, kSquadRoles> potentials{};
};

template <typename Record>
void addToRole(SquadSums& sums, Role role, const Record& r) {
  // The role's number is the array index, so it must lie between 0 and kSquadRoles - 1.
  const int i = static_cast<int>(role);
  sums.points[i] += r.abilityPoints;
  sums.ages[i] += r.age;
  sums.potentials[i] += r.potential;
}

SquadSums squadSums(const std::array<FielderRecord, kLeagueFielders>& fielders,
                    const std::array<PitcherRecord, kLeaguePitchers>& pitchers, int block) {
  SquadSums sums;
  for (int slot = 0; slot < kFieldersPerBlock; ++slot) {
    // The league array holds block after block, so a squad's fielders are consecutive.
    const FielderRecord& r = fielders[block * kFieldersPerBlock + slot];
    sums.fielderPoints += r.abilityPoints;
    addToRole(sums, roleOfSlot(false, slot), r);
  }
  for (int slot = 0; slot < kPitchersPerBlock; ++slot) {
    const PitcherRecord& r = pitchers[block * kPitchersPerBlock + slot];
    sums.pitcherPoints += r.abilityPoints;
    addToRole(sums, roleOfSlot(true, slot), r);
  }
  return sums;
}

// The sum times the reciprocal of the group's size: the team report has always been computed so,
// and its figures must not move in their last digit.
double average(double sum, int count) { return sum * (1.0 / count); }

constexpr const char* kMeasureNames[] = {"能力ポイント", "年齢", "素質"};
constexpr const char* kSquadNames[] = {"１軍", "２軍"};
constexpr const char* kRoleNames[] = {"レギュラー野手", "控え野手", "先発", "中継ぎ", "抑え"};

}  // namespace

std::array<double, kClubMeasures> clubMeasures(const std::array<FielderRecord, kLeagueFielders>& fielders,
                                               const std::array<PitcherRecord, kLeaguePitchers>& pitchers, int club) {
  const SquadSums squads[2] = {squadSums(fielders, pitchers, firstSquadBlock(club)),
                               squadSums(fielders, pitchers, secondSquadBlock(club))};
  std::array<double, kClubMeasures> out{};
  int n = 0;
  for (const SquadSums& s : squads) {
    out[n++] = average(s.fielderPoints, kFieldersPerBlock);
    out[n++] = average(s.pitcherPoints, kPitchersPerBlock);
  }
  // A value lands at 4 + (measure * 2 + squad) * kSquadRoles + role: with the five roles named
  // above, the second squad's ages start at 4 + 3 * 5 = 19.
  for (int measure = 0; measure < 3; ++measure) {
    for (const SquadSums& s : squads) {
      for (int role = 0; role < kSquadRoles; ++role) {
        const double sum = measure == 0 ? s.points[role] : measure == 1 ? s.ages[role] : s.potentials[role];
        out[n++] = average(sum, roleSlots(static_cast<Role>(role)));
      }
    }
  }
  return out;
}

std::string clubMeasureLabel(int measure) {
  // Built once, on the first call, in the order in which clubMeasures fills its array. The index
  // is not checked, so `measure` must lie between 0 and kClubMeasures - 1.
  static const std::array<std::string, kClubMeasures> kLabels = [] {
    std::array<std::string, kClubMeasures> labels;
    int n = 0;
    for (const char* squad : kSquadNames) {
      for (const char* kind : {"野手", "投手"}) labels[n++] = cp932(std::string(kMeasureNames[0]) + "：" + squad + kind);
    }
    for (const char* name : kMeasureNames) {
      for (const char* squad : kSquadNames) {
        for (const char* role : kRoleNames) labels[n++] = cp932(std::string(name) + "：" + squad + role);
      }
    }
    return labels;
  }();
  return kLabels[measure];
}

// The potentials come last, from 4 + 4 * 5 = 24 with five roles, and alone get two decimals.
int clubMeasureDecimals(int measure) { return measure >= 4 + 4 * kSquadRoles ? 2 : 1; }

bool clubMeasureHigherIsBetter(int measure) {
  // The ages follow the two squads' kind averages and the points by role.
  const int firstAge = 4 + 2 * kSquadRoles;
  // With five roles the ages take 14 to 23, the one range where lower counts as better.
  return measure < firstAge || measure >= firstAge + 2 * kSquadRoles;
}

double squadStrength(long fielderPoints, long pitcherPoints) {
  // The sums become doubles first so that the divisions keep their fractions: averages of 50.5 and
  // 40 give 90.5.
  return static_cast<double>(fielderPoints) / kFieldersPerBlock + static_cast<double>(pitcherPoints) / kPitchersPerBlock;
}
