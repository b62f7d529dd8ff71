// Why a player's ratings changed over a season: what his age and curve gave him before any number
// was drawn, against what the draws made of it.
#pragma once

#include <array>
#include <optional>
#include <unordered_map>
#include <vector>

#include "growthcore/yearly_chance.h"
#include "leaguerecords/history.h"

/// One season of one player read against the season step's own odds. Ratings are the seven that
/// make his points: a fielder's abilities 1-7, a pitcher's speed (doubled steps) and ratings 1-6.
struct SeasonExplanation {
  SeasonOdds odds;                 // from his record before the season
  std::array<int, 7> change{};     // what each rating did
  int actualPoints = 0;            // the change of his ability points
  double expectedPoints = 0.0;     // the change his age and curve made likely

  /// The part of the change the draws made: above his curve when positive.
  double chancePoints() const { return actualPoints - expectedPoints; }
};

/// The season between two records of one player's career, the later one written by a season.
/// None when the records cannot be one season apart: a creation, a change of kind, or an age that
/// did not go up by exactly one (a season missed or a registry edited by hand).
std::optional<SeasonExplanation> explainSeason(const HistoryRecord& before, const HistoryRecord& after);

/// A career's seasons summed up: how far above (or below) his curve the draws took him.
struct CareerExplanation {
  int seasons = 0;
  int actualPoints = 0;
  double expectedPoints = 0.0;

  double chancePoints() const { return actualPoints - expectedPoints; }
  void add(const SeasonExplanation& season);
};

/// Explains the records of a history as a reader hands them over in file order, keeping only the
/// latest record of each career still being played, never the history itself.
class HistoryExplainer {
 public:
  /// The season that ends with `record`, of career `career` (as HistoryCareers numbers them);
  /// none for a creation or a record that follows no record of its career one season before.
  std::optional<SeasonExplanation> next(const HistoryRecord& record, int career);

 private:
  std::unordered_map<int, HistoryRecord> latest_;
  int season_ = 0;
};
