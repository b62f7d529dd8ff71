#include "clubpolicy/club_moves.h"

#include <optional>
#include <tuple>

#include "base/fatal.h"
#include "base/text.h"
#include "clubpolicy/club_order.h"
#include "playercore/registry.h"
#include "playercore/roster.h"

namespace {

int pointsOf(const Prospect& p) { return p.isPitcher ? linePoints(p.pitcher) : linePoints(p.fielder); }

std::string nameAt(const League& league, const RosterPlace& place) {
  return std::string(place.isPitcher ? textOf(league.blocks[place.block].pitchers[place.slot].name)
                                     : textOf(league.blocks[place.block].fielders[place.slot].name));
}

class Step {
 public:
  Step(ClubMovesState& state, const RegistryIndex& registry, const std::set<std::string>& declined,
       const LeagueSettings& settings, int season)
      : s_(state),
        registry_(registry),
        declined_(declined),
        settings_(settings),
        season_(season),
        rostered_(rosteredNames(state.league)) {}

  ClubMovesOutcome run() {
    // The order is the standings the season left, fixed before anyone moves: a signing made in
    // the first round must not put a club back in line for the second.
    out_.order = signingOrder(s_.league);
    retire();
    for (int round = 0; round < settings_.weakSlotsPerClub; ++round) {
      for (const int club : out_.order)
        if (leagueRunsClub(settings_, club)) replaceWeakest(club);
    }
    sendAwayProspects();
    for (const int club : out_.order) {
      if (!leagueRunsClub(settings_, club)) continue;
      std::vector<SquadMove> moves = orderSquads(s_.league, club);
      out_.squadMoves.insert(out_.squadMoves.end(), moves.begin(), moves.end());
    }
    return std::move(out_);
  }

  // The keeper retires one player now, as retire() and sendAwayProspects() retire one after a
  // season: the same successor, the same archive record.
  ClubMovesOutcome retireByHand(const std::string& name) {
    for (int b = 0; b < kBlocks; ++b) {
      for (const bool isPitcher : {false, true}) {
        const int slots = isPitcher ? kPitchersPerBlock : kFieldersPerBlock;
        for (int slot = 0; slot < slots; ++slot) {
          const RosterPlace place{b, slot, isPitcher};
          if (nameAt(s_.league, place) != name) continue;
          // A slot cannot stay empty, and it is the keeper who decides who else takes it.
          if (!bestProspect(isPitcher)) {
            throw FatalError("'" + name + "' stays: no prospect of his kind can take his slot; sign one for him with "
                             "'league sign PROSPECT --for PLAYER' instead");
          }
          const RegistryEntry* entry = registry_.find(name);
          succeed({name, place, entry ? entry->age : 0, false, {}});
          return std::move(out_);
        }
      }
    }
    std::vector<Prospect> staying;
    for (const Prospect& p : s_.prospects) {
      if (p.name() != name) {
        staying.push_back(p);
      } else if (out_.departures.empty()) {
        const RegistryEntry* entry = registry_.find(name);
        archive(Departure::Retired, p);
        out_.departures.push_back({name, p.isPitcher, entry ? entry->age : 0, true});
      }
    }
    if (out_.departures.empty()) throw FatalError("no rostered player or prospect is named '" + name + "'");
    s_.prospects = std::move(staying);
    s_.joinedPool.erase(name);
    return std::move(out_);
  }

 private:
  // The prospect a club signs for a slot of this kind: the most points; then the younger; then
  // the newer. Only one who can stand on the roster and grow there counts.
  std::optional<std::size_t> bestProspect(bool isPitcher) const {
    std::optional<std::size_t> best;
    int bestPoints = 0;
    int bestAge = 0;
    for (std::size_t i = 0; i < s_.prospects.size(); ++i) {
      const Prospect& p = s_.prospects[i];
      if (p.isPitcher != isPitcher || p.name().size() > kRosterNameBytes) continue;
      const std::string name(p.name());
      if (rostered_.count(name) || releasedNow_.count(name)) continue;
      const RegistryEntry* entry = registry_.find(name);
      if (!entry || entry->age >= settings_.retirementAge) continue;
      const int points = prospectPoints(p);
      if (!best || points > bestPoints || (points == bestPoints && entry->age <= bestAge)) {
        best = i;
        bestPoints = points;
        bestAge = entry->age;
      }
    }
    return best;
  }

  // A prospect's points, parsed from his line once in the step: every signing looks over the
  // whole pool again, and the lines do not change while the step runs.
  int prospectPoints(const Prospect& p) const {
    const auto [it, fresh] = points_.try_emplace(std::string(p.name()), 0);
    if (fresh) it->second = pointsOf(p);
    return it->second;
  }

  // Signs prospect i into the slot; returns the player who stood there, now a prospect.
  Prospect sign(std::size_t i, const RosterPlace& place) {
    const Prospect signing = s_.prospects[i];
    const std::string name(signing.name());
    Prospect released = signIntoSlot(s_.league, s_.prospects, place, signing);
    rostered_.insert(name);
    rostered_.erase(std::string(released.name()));
    filled_.insert({place.block, place.slot, place.isPitcher});
    s_.joinedPool.erase(name);
    return released;
  }

  void archive(Departure why, const Prospect& line) {
    const RegistryEntry* entry = registry_.find(line.name());
    out_.archived.push_back({season_, why, entry ? std::optional<RegistryEntry>(*entry) : std::nullopt, line});
  }

  // Who retires is each player's own matter; who succeeds him is the clubs' turn by turn, one
  // successor a club a round, so that a club losing many players does not take a whole class.
  void retire() {
    std::array<std::vector<ClubMovesOutcome::Retirement>, kClubs> retiring;
    std::set<std::string> done;
    for (int club = 0; club < kClubs; ++club) {
      for (const int b : {firstSquadBlock(club), secondSquadBlock(club)}) {
        for (const bool isPitcher : {false, true}) {
          const int slots = isPitcher ? kPitchersPerBlock : kFieldersPerBlock;
          for (int slot = 0; slot < slots; ++slot) {
            const RosterPlace place{b, slot, isPitcher};
            const std::string name = nameAt(s_.league, place);
            const RegistryEntry* entry = registry_.find(name);
            if (!entry || !done.insert(name).second) continue;
            const bool byAge = entry->age >= settings_.retirementAge;
            const bool byDecline = !byAge && entry->age >= settings_.declineRetirementAge && declined_.count(name);
            if (byAge || byDecline) retiring[club].push_back({name, place, entry->age, byDecline, {}});
          }
        }
      }
    }
    // The strongest club, the one every other club chases, waits until the others have signed
    // all their successors: taking the last of every round still let a club on top renew
    // itself well enough to stay there for twenty seasons.
    const std::array<std::vector<int>, 2> turns = {
        std::vector<int>(out_.order.begin(), out_.order.end() - 1), std::vector<int>{out_.order.back()}};
    for (const std::vector<int>& clubs : turns) {
      for (std::size_t round = 0;; ++round) {
        bool any = false;
        for (const int club : clubs) {
          if (round >= retiring[club].size()) continue;
          any = true;
          succeed(retiring[club][round]);
        }
        if (!any) break;
      }
    }
  }

  // A slot cannot stay empty, so a player retires only when someone can take it, by either kind
  // of moves.
  void succeed(ClubMovesOutcome::Retirement r) {
    if (std::optional<std::size_t> best = bestProspect(r.place.isPitcher)) {
      r.successor = std::string(s_.prospects[*best].name());
      Prospect gone = sign(*best, r.place);
      s_.prospects.pop_back();  // he retires rather than joining the pool
      archive(Departure::Retired, gone);
    }
    out_.retirements.push_back(std::move(r));
  }

  struct Weakest {
    RosterPlace place;
    int points = 0;
    bool found = false;
  };

  Weakest weakest(int club, bool isPitcher) const {
    Weakest w;
    for (int b : {firstSquadBlock(club), secondSquadBlock(club)}) {
      const int slots = isPitcher ? kPitchersPerBlock : kFieldersPerBlock;
      for (int slot = 0; slot < slots; ++slot) {
        const RosterPlace place{b, slot, isPitcher};
        // A player signed in this step is not sent away in the same step.
        if (filled_.count({b, slot, isPitcher})) continue;
        const int points = pointsOf(prospectAt(s_.league, place));
        if (!w.found || points < w.points) w = {place, points, true};
      }
    }
    return w;
  }

  // One replacement for the club: of its weakest fielder and weakest pitcher, the one a prospect
  // improves most, when one does.
  void replaceWeakest(int club) {
    int bestGain = 0;
    RosterPlace place;
    std::size_t prospect = 0;
    for (bool isPitcher : {false, true}) {
      const Weakest w = weakest(club, isPitcher);
      const std::optional<std::size_t> best = bestProspect(isPitcher);
      if (!w.found || !best) continue;
      const int gain = prospectPoints(s_.prospects[*best]) - w.points;
      if (gain > bestGain) {
        bestGain = gain;
        place = w.place;
        prospect = *best;
      }
    }
    if (bestGain <= 0) return;
    const std::string signedName(s_.prospects[prospect].name());
    Prospect released = sign(prospect, place);
    const std::string releasedName(released.name());
    releasedNow_.insert(releasedName);
    s_.joinedPool[releasedName] = season_;
    out_.signings.push_back({signedName, releasedName, place, bestGain});
  }

  void sendAwayProspects() {
    std::vector<Prospect> staying;
    for (const Prospect& p : s_.prospects) {
      const std::string name(p.name());
      // An old list may still name a player who has since joined a squad; he is no prospect.
      if (rostered_.count(name)) {
        staying.push_back(p);
        continue;
      }
      auto [joined, fresh] = s_.joinedPool.try_emplace(name, season_);
      const RegistryEntry* entry = registry_.find(name);
      const bool tooOld = entry && entry->age >= settings_.retirementAge;
      if (!tooOld && season_ - joined->second < settings_.prospectSeasons) {
        staying.push_back(p);
        continue;
      }
      archive(tooOld ? Departure::Retired : Departure::LeftUnsigned, p);
      out_.departures.push_back({name, p.isPitcher, entry ? entry->age : 0, tooOld});
    }
    s_.prospects = std::move(staying);
    // The pool file names exactly the prospects who stay.
    std::map<std::string, int> pool;
    for (const Prospect& p : s_.prospects) {
      const std::string name(p.name());
      if (auto it = s_.joinedPool.find(name); it != s_.joinedPool.end()) pool[name] = it->second;
    }
    s_.joinedPool = std::move(pool);
  }

  ClubMovesState& s_;
  const RegistryIndex& registry_;
  const std::set<std::string>& declined_;
  const LeagueSettings& settings_;
  const int season_;
  std::set<std::string> rostered_;
  std::set<std::string> releasedNow_;
  std::set<std::tuple<int, int, bool>> filled_;
  mutable std::map<std::string, int> points_;  // prospectPoints, by name
  ClubMovesOutcome out_;
};

}  // namespace

ClubMovesOutcome applyClubMoves(ClubMovesState& state, const RegistryIndex& registry,
                                const std::set<std::string>& declined, const LeagueSettings& settings, int season) {
  return Step(state, registry, declined, settings, season).run();
}

std::set<std::string> playersWhoDeclined(const std::vector<HistoryRecord>& recent) {
  std::map<std::string, std::pair<const HistoryRecord*, const HistoryRecord*>> lastTwo;  // earlier, later
  for (const HistoryRecord& r : recent) {
    auto& [earlier, later] = lastTwo[std::string(r.name())];
    earlier = later;
    later = &r;
  }
  std::set<std::string> declined;
  for (const auto& [name, two] : lastTwo) {
    const auto [earlier, later] = two;
    if (earlier && later->event == HistoryEvent::Season && later->abilityPoints() < earlier->abilityPoints())
      declined.insert(name);
  }
  return declined;
}

ClubMovesOutcome retirePlayer(ClubMovesState& state, const RegistryIndex& registry, const std::string& name,
                              const LeagueSettings& settings, int season) {
  return Step(state, registry, {}, settings, season).retireByHand(name);
}
