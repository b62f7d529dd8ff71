// A whole season in one run: the classes, the clubs' moves, the growth and the report, by the
// same steps the programs run one by one, with every draw from the season's recorded seed.
#pragma once

#include <cstdint>
#include <string>

/// What the keeper is told of one season: CP932 lines, line ends included.
struct SeasonPlayed {
  int season = 0;     // the season number the history now records
  uint32_t seed = 0;  // the seed its draws came from
  std::string summary;
};

/// Plays the next season inside the caller's run: the rookie class and the foreign class when
/// league.conf asks for them, the clubs' moves, agerun's steps and teamscan's steps, in that
/// order, with their console output held back. The draws come from a SeededRandom seeded with
/// the seed season.seeds records for the season (a new one, recorded, when there is none or
/// `newSeed`).
SeasonPlayed playSeason(bool newSeed);
