/*
 * Runs one club step as a single pass over the league's files: load, change in memory, write back.
 * The two public functions differ in the lambda they hand to onLeagueFiles, which calls it once
 * between the reads and the writes. The lambda changes the shared state in place and returns the
 * outcome, whose archived records then decide what leaves the registry and what joins the archive.
 */
#include "league/club_moves_run.h"

#include <functional>
#include <memory>
#include <set>
#include <vector>

#include "base/files.h"
#include "journal/fileio.h"
#include "leaguerecords/archive.h"
#include "leaguerecords/history.h"
#include "leaguerecords/league_settings.h"
#include "leaguerecords/prospects.h"
#include "playercore/registry.h"
#include "playercore/registry_index.h"
#include "playercore/roster.h"

namespace {

// Reads the league's files a club step works on, applies `apply` to them and writes back what it
// changed: the roster, the prospects and their pool, the registry without the departed, the
// archive with them.
ClubMovesOutcome onLeagueFiles(
    const char* program,
    const std::function<ClubMovesOutcome(ClubMovesState&, const RegistryIndex&, const LeagueSettings&, int)>& apply) {
  const LeagueSettings settings = readLeagueSettings();
  auto state = std::make_unique<ClubMovesState>();
  readRoster(state->league);
  const RegistryIndex registry(readRegistry(kRegistryFile));
  state->prospects = readAllProspects(program);
  state->joinedPool = readJoinedPool();
  const int season = recordedSeasons();
  ClubMovesOutcome outcome = apply(*state, registry, settings, season);

  // No write is reached until apply has returned, so a step that throws leaves these files to this
  // function unwritten.
  writeRoster(state->league);
  writeProspects(state->prospects);
  replaceFile(kProspectSinceFile, joinedPoolText(state->prospects, state->joinedPool));
  std::vector<std::string> gone;
  // A departed player without a registry entry has nothing to remove there, but the archive still
  // receives his record.
  for (const ArchiveRecord& r : outcome.archived)
    if (r.entry) gone.emplace_back(r.line.name());
  removeRegistryEntries(kRegistryFile, gone);
  appendToArchive(outcome.archived);
  return outcome;
}

}  // namespace

ClubMovesOutcome runClubMoves(const char* program) {
  return onLeagueFiles(program, [](ClubMovesState& state, const RegistryIndex& registry,
                                   const LeagueSettings& settings, int season) {
    const std::set<std::string> declined = playersWhoDeclined(recentHistory(season - 1));
    return applyClubMoves(state, registry, declined, settings, season);
  });
}

ClubMovesOutcome runRetirement(const char* program, const std::string& name) {
  // Capturing name by reference holds because onLeagueFiles calls the lambda before it returns.
  return onLeagueFiles(program, [&](ClubMovesState& state, const RegistryIndex& registry,
                                    const LeagueSettings& settings, int season) {
    return retirePlayer(state, registry, name, settings, season);
  });
}
