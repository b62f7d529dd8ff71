/*
 * Copies the snapshot's prospects and derives the retire candidates from its players.
 */
#include "league_lists.h"

std::vector<PlayerList> leagueLists(const LeagueSnapshot& snapshot) {
  return {{"prospects", "プロスペクト", false, snapshot.prospects},
          {"retireCandidates", "引退候補", true, retireCandidates(snapshot.players)}};
}
