// How even a league is, measured from its history: how often each club was the strongest, how
// long it stayed so, its mean rank, and whether the clubs' best players stand in their first
// squads. The benchmark of a league's life and its end-to-end test measure with this.
#pragma once

#include <array>
#include <string>

#include "playercore/records.h"

struct ParityFigures {
  int seasons = 0;                       // seasons measured
  std::array<double, kClubs> shareFirst{};  // of the seasons, the share the club was first (ties count for each)
  std::array<int, kClubs> longestRun{};     // the most seasons in a row it was first
  std::array<double, kClubs> meanRank{};
  // Of the club-seasons, the share whose first squad's fielders (pitchers) averaged at least as
  // many points as its second squad's.
  double firstSquadFieldersAhead = 0;
  double firstSquadPitchersAhead = 0;
  // Per season on average, how many of the league's 20 best fielders (pitchers) stood on a
  // second squad.
  double topFieldersOnSecond = 0;
  double topPitchersOnSecond = 0;
  // For the club left out: the slots whose player changed between two seasons while the one who
  // stood there played on, in the league or as a prospect; a retirement's successor is no such.
  int leftOutMoves = 0;
};

/// The figures of the seasons from `fromSeason` on, from the history file's records after each
/// season. A club named by `leftOut` (0-5) is left out of the ranks and the squad figures, so
/// that the other clubs are measured among themselves; -1 measures all six.
ParityFigures parityFigures(const std::string& historyFile, int fromSeason, int leftOut = -1);

/// The figures as lines of a report.
std::string parityReport(const ParityFigures& figures);
