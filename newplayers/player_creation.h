// The steps that create one new player, the same in every generator.
#pragma once

#include <functional>
#include <type_traits>

#include "growthcore/fielder_growth.h"
#include "growthcore/pitcher_growth.h"
#include "newplayers/growth_parameters.h"
#include "newplayers/registry_names.h"
#include "playercore/records.h"

/// The career rules that fit a record: a fielder's or a pitcher's.
template <typename Record>
using CareerRulesOf =
    std::conditional_t<std::is_same_v<Record, FielderRecord>, FielderCareerRules, PitcherCareerRules>;

/// One generator's kind of new player: what is drawn for him and where he is listed besides the
/// registry, the console, the history and his card. createPlayer runs the steps in their order.
template <typename Record>
struct PlayerKind {
  GrowthParameters (*drawParameters)() = nullptr;  // potential, growth years and age
  std::function<void(Record&)> seedAptitudes = {};  // before the career; empty for pitchers
  const CareerRulesOf<Record>* career = nullptr;   // the generator's variant of the simulation
  // A name none of `taken` holds.
  std::function<void(Record&, const std::unordered_set<std::string>& taken)> drawName = {};
  std::function<void(const Record&, const GrowthParameters&)> writeLine = {};  // his new-player line
  bool listedAsProspect = false;                 // prospects.txt, for players on no squad
  void (*scout)(const Record&) = nullptr;        // the scouting report's line, if any
  int block = -1;                                // where the roster holds him, -1 for none
  int slot = -1;
};

/// Creates one new player in `record` (all of it drawn anew): draws his parameters, aptitudes,
/// career and a name that `taken` does not hold, registers him in data.txt and adds his name to
/// `taken`, prints his console line and writes every list his kind keeps. The random source is
/// read in that order.
template <typename Record>
void createPlayer(Record& record, const PlayerKind<Record>& kind, TakenNames& taken);

extern template void createPlayer(FielderRecord&, const PlayerKind<FielderRecord>&, TakenNames&);
extern template void createPlayer(PitcherRecord&, const PlayerKind<PitcherRecord>&, TakenNames&);
