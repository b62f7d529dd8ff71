#include "growthcore/season_explanation.h"

#include "growthcore/fielder_growth.h"
#include "growthcore/pitcher_growth.h"

std::optional<SeasonExplanation> explainSeason(const HistoryRecord& before, const HistoryRecord& after) {
  if (after.event != HistoryEvent::Season || before.isPitcher != after.isPitcher) return std::nullopt;
  // The step ran at the age the record before holds and then added one year; anything else is
  // not the season these two lines enclose.
  if (after.age() != before.age() + 1) return std::nullopt;
  SeasonExplanation e;
  if (before.isPitcher) {
    const PitcherRecord& b = before.pitcher;
    const PitcherRecord& a = after.pitcher;
    e.odds = pitcherSeasonOdds(b, a.potential, a.growthYears, b.age);
    e.change[0] = a.doubledRating - b.doubledRating;
    for (int r = 0; r < 6; ++r) e.change[r + 1] = a.ratings[r] - b.ratings[r];
    e.actualPoints = pitcherAbilityPoints(a) - pitcherAbilityPoints(b);
  } else {
    const FielderRecord& b = before.fielder;
    const FielderRecord& a = after.fielder;
    e.odds = fielderSeasonOdds(b, a.potential, a.growthYears, b.age);
    for (int r = 0; r < kAbilities; ++r) e.change[r] = a.abilities[r] - b.abilities[r];
    e.actualPoints = fielderAbilityPoints(a) - fielderAbilityPoints(b);
  }
  e.expectedPoints = e.odds.expectedPoints;
  return e;
}

void CareerExplanation::add(const SeasonExplanation& season) {
  ++seasons;
  actualPoints += season.actualPoints;
  expectedPoints += season.expectedPoints;
}

std::optional<SeasonExplanation> HistoryExplainer::next(const HistoryRecord& record, int career) {
  if (record.season > season_) {
    // A career with no record in the season just closed has left the league (or the history
    // skipped it): none of its records can begin a season any more.
    std::erase_if(latest_, [&](const auto& entry) { return entry.second.season < record.season - 1; });
    season_ = record.season;
  }
  std::optional<SeasonExplanation> explained;
  auto it = latest_.find(career);
  if (it != latest_.end()) {
    explained = explainSeason(it->second, record);
    it->second = record;
  } else {
    latest_.emplace(career, record);
  }
  return explained;
}
