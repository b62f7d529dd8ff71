/*
 * Pairs each list's rows with its JSON key and place columns.
 */
#include "leaguepage/league_lists.h"

std::vector<PlayerList> leagueLists(const LeagueSnapshot& snapshot) {
  return {{"prospects", false, snapshot.prospects},
          {"retireCandidates", true, retireCandidates(snapshot.players)}};
}
