/*
 * Builds the team report in one pass through a shared TeamScan: the inputs are checked, each
 * roster line is parsed into its record and completed from the registry, and averages per club are
 * formatted and appended to the report. The lookup has to finish before the writing, because
 * clubMeasures reads the fielder and pitcher records it fills. Players are not grown, and registry
 * entries are only read.
 */
#include "teamscan/team_report.h"

#include "base/files.h"
#include "base/text.h"
#include "growthcore/fielder_growth.h"
#include "growthcore/pitcher_growth.h"
#include "journal/fileio.h"
#include "leaguerecords/league_check.h"
#include "playercore/club_measures.h"
#include "playercore/league_walk.h"
#include "playercore/rating_codes.h"
#include "playercore/registry.h"
#include "playercore/roster.h"
#include "playercore/squad_roles.h"

namespace {

// A player's points and registry data, without growth; an unregistered player keeps zeros.
template <typename Record>
void lookUpInRegistry(RegistryBook& registry, Record& record, int points) {
  // All four fields are set inside the callback, so a player without an entry gets no points
  // either, although they were already computed. The callback leaves the entry unchanged, so ages
  // and potentials go back as they were read.
  registry.update(record.name.data(), [&](RegistryEntry& entry) {
    record.abilityPoints = points;
    record.potential = entry.potential;
    record.age = entry.age;
    record.growthYears = entry.growthYears;
  });
}

}  // namespace

void lookUpFielderInRegistry(RegistryBook& registry, FielderRecord& record) {
  lookUpInRegistry(registry, record, fielderAbilityPoints(record));
}

void lookUpPitcherInRegistry(RegistryBook& registry, PitcherRecord& record) {
  lookUpInRegistry(registry, record, pitcherAbilityPoints(record));
}

void checkScanInputs(TeamScan& scan) {
  // The count is kept for the warning that lookUpLeague gives after its walk.
  scan.unregistered = checkRosterAndRegistry(scan.league, RepeatedSlots::Warn);
}

void lookUpLeague(TeamScan& scan) {
  RegistryBook registry(kRegistryFile);
  walkLeague(
      scan.league,
      [&](int f, FielderLine& line) {
        // Parsing comes first: the lookup needs the name and the ability values it puts in the
        // record.
        parseFielder(line, scan.fielders[f], Scale::Growth);
        lookUpFielderInRegistry(registry, scan.fielders[f]);
      },
      [&](int p, PitcherLine& line) {
        parsePitcher(line, scan.pitchers[p], Scale::Growth);
        lookUpPitcherInRegistry(registry, scan.pitchers[p]);
      });
  // Written once, after both fielders and pitchers have been looked up.
  registry.write();
  warnUnregistered(scan.unregistered, "counted as zero in the report");
}

std::string clubResultLines(const TeamScan& scan, int club) {
  // Static, so the conversion to CP932 happens once and not per club. The formats must keep four
  // numbers here and five in each group line, matching the arguments passed below.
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
  const std::array<double, kClubMeasures> m = clubMeasures(scan.fielders, scan.pitchers, club);
  std::string lines = formatText(kSquads.c_str(), m[0], m[1], m[2], m[3]);
  // The role lines follow the measures' order: points, ages, potentials, each squad in turn.
  for (int line = 0; line < 6; ++line) {
    const double* v = &m[4 + line * kSquadRoles];
    lines += formatText(kGroups[line].c_str(), v[0], v[1], v[2], v[3], v[4]);
  }
  return lines;
}

void writeTeamReport(const TeamScan& scan) {
  for (int club = 0; club < kClubs; ++club) {
    appendToFile(kReportFile, scan.league.blocks[firstSquadBlock(club)].headerLines[kClubNameHeaderLine].data());
    appendToFile(kReportFile, clubResultLines(scan, club));
  }
}

void scanTeams(TeamScan& scan) {
  checkScanInputs(scan);
  // The writer only appends, so without this the new report would follow the old one.
  removeFileIfExists(kReportFile);
  lookUpLeague(scan);
  writeTeamReport(scan);
}
