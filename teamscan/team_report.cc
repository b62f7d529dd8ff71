#include "team_report.h"

#include "fielder_growth.h"
#include "fileio.h"
#include "files.h"
#include "league_check.h"
#include "pitcher_growth.h"
#include "rating_codes.h"
#include "registry.h"
#include "roster.h"
#include "text.h"

namespace {

/// Sums of one squad's role groups: points, ages and potentials.
struct SquadSums {
  int fielderPoints = 0;
  int pitcherPoints = 0;
  // Regulars, bench, starters, middle relievers, closers.
  std::array<int, 5> points{};
  std::array<int, 5> ages{};
  std::array<double, 5> potentials{};
};

constexpr std::array<double, 5> kGroupSizes = {9, 7, 6, 4, 2};

template <typename Record>
void addToGroup(SquadSums& sums, int group, const Record& r) {
  sums.points[group] += r.abilityPoints;
  sums.ages[group] += r.age;
  sums.potentials[group] += r.potential;
}

SquadSums squadSums(const TeamScan& scan, int block) {
  SquadSums sums;
  for (int slot = 0; slot < kFieldersPerBlock; ++slot) {
    const FielderRecord& r = scan.fielders[block * kFieldersPerBlock + slot];
    sums.fielderPoints += r.abilityPoints;
    addToGroup(sums, slot <= 8 ? 0 : 1, r);
  }
  for (int slot = 0; slot < kPitchersPerBlock; ++slot) {
    const PitcherRecord& r = scan.pitchers[block * kPitchersPerBlock + slot];
    sums.pitcherPoints += r.abilityPoints;
    addToGroup(sums, slot <= 5 ? 2 : slot <= 9 ? 3 : 4, r);
  }
  return sums;
}

// Each number is its sum times the reciprocal of the group's fixed size, whether or not every
// player was found in the registry.
double average(double sum, double count) { return sum * (1.0 / count); }

std::string groupLine(const std::string& format, const std::array<double, 5>& sums) {
  return formatText(format.c_str(), average(sums[0], kGroupSizes[0]), average(sums[1], kGroupSizes[1]),
                    average(sums[2], kGroupSizes[2]), average(sums[3], kGroupSizes[3]),
                    average(sums[4], kGroupSizes[4]));
}

template <typename Int>
std::array<double, 5> asDoubles(const std::array<Int, 5>& values) {
  std::array<double, 5> out{};
  for (int i = 0; i < 5; ++i) out[i] = static_cast<double>(values[i]);
  return out;
}

// A player's points and registry data, without growth; an unregistered player keeps zeros.
template <typename Record>
void lookUpInRegistry(const std::string& file, Record& record, int points) {
  updateRegistryEntry(file, record.name.data(), [&](RegistryEntry& entry) {
    record.abilityPoints = points;
    record.potential = entry.potential;
    record.age = entry.age;
    record.growthYears = entry.growthYears;
  });
}

}  // namespace

void lookUpFielderInRegistry(const std::string& file, FielderRecord& record) {
  lookUpInRegistry(file, record, fielderAbilityPoints(record));
}

void lookUpPitcherInRegistry(const std::string& file, PitcherRecord& record) {
  lookUpInRegistry(file, record, pitcherAbilityPoints(record));
}

void checkScanInputs(TeamScan& scan) {
  scan.unregistered = checkRosterAndRegistry(scan.league, RepeatedSlots::Warn);
}

void lookUpLeague(TeamScan& scan) {
  static const std::string kLoaded = cp932("チームデータ読み込み完了\n");
  static const std::string kFieldersDone = cp932("\n野手成長完了\n");
  consoleWrite(kLoaded);
  for (int f = 0; f < kLeagueFielders; ++f) {
    auto [block, slot] = fielderPlace(f);
    if (slot == kFieldersPerBlock - 1) consoleWrite(".");
    parseFielder(scan.league.blocks[block].fielders[slot], scan.fielders[f], Scale::Growth);
    lookUpFielderInRegistry(kRegistryFile, scan.fielders[f]);
  }
  consoleWrite(kFieldersDone);
  for (int p = 0; p < kLeaguePitchers; ++p) {
    auto [block, slot] = pitcherPlace(p);
    if (slot == kPitchersPerBlock - 1) consoleWrite(".");
    parsePitcher(scan.league.blocks[block].pitchers[slot], scan.pitchers[p], Scale::Growth);
    lookUpPitcherInRegistry(kRegistryFile, scan.pitchers[p]);
  }
  warnUnregistered(scan.unregistered, "counted as zero in the report");
}

std::string clubResultLines(const TeamScan& scan, int club) {
  static const std::string kSquads = cp932(
      "能力ポイント：１軍野手　%3.1f １軍投手　%3.1f ２軍野手　%3.1f ２軍投手　%3.1f\n");
  static const std::array<std::string, 6> kGroups = {
      cp932("能力ポイント：１軍レギュラー野手　%3.1f １軍控え野手　%3.1f　１軍先発　%3.1f １軍中継ぎ　%3.1f １軍抑え　%3.1f\n"),
      cp932("能力ポイント：２軍レギュラー野手　%3.1f ２軍控え野手　%3.1f　２軍先発　%3.1f ２軍中継ぎ　%3.1f ２軍抑え　%3.1f\n"),
      cp932("年齢：１軍レギュラー野手　%3.1f １軍控え野手　%3.1f　１軍先発　%3.1f １軍中継ぎ　%3.1f １軍抑え　%3.1f\n"),
      cp932("年齢：２軍レギュラー野手　%3.1f ２軍控え野手　%3.1f　２軍先発　%3.1f ２軍中継ぎ　%3.1f ２軍抑え　%3.1f\n"),
      cp932("素質：１軍レギュラー野手　%3.2f １軍控え野手　%3.2f　１軍先発　%3.2f １軍中継ぎ　%3.2f １軍抑え　%3.2f\n"),
      cp932("素質：２軍レギュラー野手　%3.2f ２軍控え野手　%3.2f　２軍先発　%3.2f ２軍中継ぎ　%3.2f ２軍抑え　%3.2f\n"),
  };
  const SquadSums first = squadSums(scan, firstSquadBlock(club));
  const SquadSums second = squadSums(scan, secondSquadBlock(club));
  std::string lines = formatText(kSquads.c_str(), average(first.fielderPoints, kFieldersPerBlock),
                                 average(first.pitcherPoints, kPitchersPerBlock),
                                 average(second.fielderPoints, kFieldersPerBlock),
                                 average(second.pitcherPoints, kPitchersPerBlock));
  lines += groupLine(kGroups[0], asDoubles(first.points));
  lines += groupLine(kGroups[1], asDoubles(second.points));
  lines += groupLine(kGroups[2], asDoubles(first.ages));
  lines += groupLine(kGroups[3], asDoubles(second.ages));
  lines += groupLine(kGroups[4], first.potentials);
  lines += groupLine(kGroups[5], second.potentials);
  return lines;
}

void writeTeamReport(const TeamScan& scan) {
  for (int club = 0; club < kClubs; ++club) {
    appendToFile(kReportFile, scan.league.blocks[firstSquadBlock(club)].headerLines[2].data());
    appendToFile(kReportFile, clubResultLines(scan, club));
  }
}
