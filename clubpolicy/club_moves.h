// The clubs' moves between seasons, by the league's policy: retirements by age and decline,
// each retired slot filled with the best prospect of its kind, weak players replaced, the clubs
// signing in turn from the weakest, their squads put in order, and prospects who stayed
// unsigned too long sent away. Whoever leaves goes to the archive.
#pragma once

#include <array>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "clubpolicy/squad_order.h"
#include "leaguerecords/archive.h"
#include "leaguerecords/history.h"
#include "leaguerecords/league_settings.h"
#include "leaguerecords/prospects.h"
#include "leaguerecords/signing.h"
#include "playercore/records.h"
#include "playercore/registry_index.h"

/// What the step did, for the keeper's summary. Names are CP932.
struct ClubMovesOutcome {
  /// A rostered player who retired; `successor` took his slot, empty when no prospect of his
  /// kind was there and he stays for another season.
  struct Retirement {
    std::string name;
    RosterPlace place;
    int age = 0;
    bool byDecline = false;  // else by age
    std::string successor;
  };
  /// A weak player replaced by a better prospect; the released player is a prospect now.
  struct Signing {
    std::string signedName;
    std::string released;
    RosterPlace place;
    int pointsGained = 0;
  };
  /// A prospect who left the league: unsigned too long, or too old to be signed.
  struct Leaving {
    std::string name;
    bool isPitcher = false;
    int age = 0;  // 0 when he had no registry entry
    bool retired = false;
  };
  std::vector<Retirement> retirements;  // in the order the successors signed
  std::vector<Signing> signings;        // in the order they signed
  std::vector<SquadMove> squadMoves;    // the league's clubs' promotions, demotions and role changes
  std::array<int, kClubs> order{};      // the clubs in the order they signed, weakest first
  std::vector<Leaving> departures;
  std::vector<ArchiveRecord> archived;  // everyone who left, in the order they left
};

/// The league as the step works on it in memory.
struct ClubMovesState {
  League league;
  std::vector<Prospect> prospects;        // prospects.txt, oldest first
  std::map<std::string, int> joinedPool;  // prospect name -> season he joined the pool
};

/// Applies the policy to `state` after `season` seasons: `declined` names the players whose
/// last season cost them ability points. The clubs sign in signingOrder, one player a club a
/// round: first the successors of the retired (the strongest club's once every other club has
/// signed all of its own), then (for the clubs the league runs) the replacements of weak
/// players, one round per weak slot; then the league's clubs order their squads. The best prospect is the one with the most points now. Changes only `state`; the
/// outcome lists the departures to archive and remove from the registry.
ClubMovesOutcome applyClubMoves(ClubMovesState& state, const RegistryIndex& registry,
                                const std::set<std::string>& declined, const LeagueSettings& settings, int season);

/// The players whose last recorded season cost them ability points: of each name, his last two
/// records of `recent` (file order), the later one a season's, compared.
std::set<std::string> playersWhoDeclined(const std::vector<HistoryRecord>& recent);

/// The keeper retires one player, rostered or a prospect, as a season retires one: he goes to
/// the archive (his history stays), a rostered player's slot is taken by the best prospect of his
/// kind, as a season's retirement fills it. A rostered player for whom no such prospect is there
/// stays, and so does a name that is neither rostered nor a prospect: a FatalError each.
ClubMovesOutcome retirePlayer(ClubMovesState& state, const RegistryIndex& registry, const std::string& name,
                              const LeagueSettings& settings, int season);
