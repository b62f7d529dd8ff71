/*
 * Table-driven tests run the club moves on an invented league and compare the result as text.
 * Fixture builds a uniform roster and its registry; each case's setup then changes ages, levels,
 * prospects or settings. The state goes through applyClubMoves or retirePlayer, and summary,
 * prospectNames and fielderAt turn the outcome and the changed state into strings to compare.
 * Roster, prospects and registry are linked by name, so names in a fixture have to be unique. The
 * last test carries one fixture through many seasons and checks bounds instead of exact results.
 */
#include "clubpolicy/club_moves.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "base/fatal.h"
#include "base/text.h"
#include "playercore/roster.h"
#include "test_util/level_lines.h"

namespace {

// Ability levels as the roster writes them: E=1 .. A=5. A fielder's points are 11x his level
// (every ability at it), a pitcher's 2 + 6x (speed 70, six ratings at it).
FielderLine fielder(const std::string& name, const char* level) { return fielderAtLevel(name, level); }
// Stamina gets the same level as the other ratings, so one letter fixes a pitcher's points: A is
// 32, B 26, C 20, D 14 and E 8.
PitcherLine pitcher(const std::string& name, const char* level) { return pitcherAtLevel(name, level, level); }

Prospect fielderProspectNamed(const std::string& name, const char* level) {
  Prospect p;
  p.fielder = fielder(name, level);
  return p;
}

Prospect pitcherProspectNamed(const std::string& name, const char* level) {
  Prospect p;
  p.isPitcher = true;
  p.pitcher = pitcher(name, level);
  return p;
}

RegistryEntry entry(const std::string& name, int age) {
  RegistryEntry e;
  storeText(e.name, name);
  e.growthYears = 14;
  e.age = age;
  e.potential = 1.0;
  return e;
}

// Fielder f of the league is "F<f>", pitcher p "P<p>"; everyone rostered is 25 and at level C.
struct Fixture {
  std::unique_ptr<ClubMovesState> state = std::make_unique<ClubMovesState>();
  std::vector<RegistryEntry> registry;
  std::set<std::string> declined;
  LeagueSettings settings;
  int season = 10;

  // The registry is filled alongside the roster, one entry for each line under the same name,
  // because ages stand in the registry and not in the roster line.
  Fixture() {
    for (int f = 0; f < kLeagueFielders; ++f) {
      auto [b, s] = fielderPlace(f);
      state->league.blocks[b].fielders[s] = fielder("F" + std::to_string(f), "C");
      registry.push_back(entry("F" + std::to_string(f), 25));
    }
    for (int p = 0; p < kLeaguePitchers; ++p) {
      auto [b, s] = pitcherPlace(p);
      state->league.blocks[b].pitchers[s] = pitcher("P" + std::to_string(p), "C");
      registry.push_back(entry("P" + std::to_string(p), 25));
    }
    // With no weak slots a retirement case sees no voluntary signing. Otherwise a pitcher prospect
    // at A (32 points) could also displace a C pitcher (20) where only a fielder's slot is under
    // test.
    settings.weakSlotsPerClub = 0;
  }

  void age(const std::string& name, int years) {
    for (auto& e : registry)
      if (textOf(e.name) == name) e.age = years;
  }
  // Adds the prospect together with a registry entry. Without `joined` the name stays out of
  // joinedPool, as for one never seen before; the moves then record the current season, hence the
  // "@10" in many expectations.
  void prospect(const Prospect& p, int years, std::optional<int> joined = std::nullopt) {
    state->prospects.push_back(p);
    registry.push_back(entry(std::string(p.name()), years));
    if (joined) state->joinedPool[std::string(p.name())] = *joined;
  }
};

// The outcome in one line, so a case states all of it at once.
std::string summary(const ClubMovesOutcome& o) {
  std::string s;
  // The groups are written in a fixed sequence, so a case pins the order inside each group but not
  // how retirements and signings interleave.
  for (const auto& r : o.retirements)
    s += formatText("retired %s at %d%s -> %s; ", r.name.c_str(), r.age, r.byDecline ? " (decline)" : "",
                    r.successor.empty() ? "stays" : r.successor.c_str());
  for (const auto& g : o.signings) s += "signed " + g.signedName + " for " + g.released + formatText(" (+%d); ", g.pointsGained);
  for (const auto& d : o.departures) s += (d.retired ? "retired unsigned " : "left ") + d.name + "; ";
  for (const auto& a : o.archived)
    s += std::string("archived ") + std::string(a.line.name()) + (a.why == Departure::Retired ? " retired" : " left") +
         (a.entry ? "" : " unregistered") + "; ";
  return s;
}

std::string prospectNames(const ClubMovesState& s) {
  std::string names;
  // A prospect without a joined season prints as -1, so a missing entry shows up as a mismatch
  // instead of making at() throw.
  for (const Prospect& p : s.prospects) names += std::string(p.name()) + formatText("@%d ", s.joinedPool.count(std::string(p.name())) ? s.joinedPool.at(std::string(p.name())) : -1);
  return names;
}

std::string fielderAt(const ClubMovesState& s, int f) {
  auto [b, slot] = fielderPlace(f);
  return std::string(textOf(s.league.blocks[b].fielders[slot].name));
}

struct Case {
  const char* what;
  std::function<void(Fixture&)> setup;
  std::string outcome;
  std::string prospectsAfter;  // name@joined, oldest first
  std::vector<std::pair<int, std::string>> fielders;  // league fielder number -> who stands there
};

TEST(ClubMoves, ScriptedCases) {
  const Case cases[] = {
      {"a player who has reached retirement-age retires; the best fielder prospect takes his slot",
       [](Fixture& x) {
         // A at level B brings 44 points and B at level D 22, so A wins the slot; Q cannot compete
         // for it, being a pitcher.
         x.age("F5", 40);
         x.prospect(pitcherProspectNamed("Q", "A"), 20);
         x.prospect(fielderProspectNamed("A", "B"), 20);
         x.prospect(fielderProspectNamed("B", "D"), 20);
       },
       "retired F5 at 40 -> A; archived F5 retired; ", "Q@10 B@10 ", {{5, "A"}}},
      {"decline-retirement-age retires only a player whose last season cost him points",
       [](Fixture& x) {
         // Only F5 meets both conditions: F6 is old enough but did not decline, and F7 declined
         // but is only 30.
         x.age("F5", 34);
         x.age("F6", 34);
         x.age("F7", 30);
         x.declined = {"F5", "F7"};
         x.prospect(fielderProspectNamed("A", "B"), 20);
       },
       "retired F5 at 34 (decline) -> A; archived F5 retired; ", "", {{5, "A"}, {6, "F6"}, {7, "F7"}}},
      {"the most points win a slot, before youth",
       [](Fixture& x) {
         x.age("P0", 41);
         x.prospect(pitcherProspectNamed("Young", "B"), 19);
         x.prospect(pitcherProspectNamed("Strong", "A"), 30);
       },
       "retired P0 at 41 -> Strong; archived P0 retired; ", "Young@10 ", {}},
      {"among equal points the younger, then the newer",
       [](Fixture& x) {
         // All three have 44 points. Older drops out on age, 22 against 21, and of the two left
         // Newer was added to the list last.
         x.age("F0", 40);
         x.prospect(fielderProspectNamed("Older", "B"), 22);
         x.prospect(fielderProspectNamed("Young", "B"), 21);
         x.prospect(fielderProspectNamed("Newer", "B"), 21);
       },
       "retired F0 at 40 -> Newer; archived F0 retired; ", "Older@10 Young@10 ", {{0, "Newer"}}},
      {"no prospect of his kind: he stays, and that is said",
       [](Fixture& x) {
         x.age("F5", 40);
         x.prospect(pitcherProspectNamed("Q", "A"), 20);
       },
       "retired F5 at 40 -> stays; ", "Q@10 ", {{5, "F5"}}},
      {"a prospect at retirement-age or without a registry entry is no successor",
       [](Fixture& x) {
         x.age("F5", 40);
         x.prospect(fielderProspectNamed("Old", "A"), 40, 9);
         // Pushed directly, because prospect() would register him. He is passed over as a
         // successor, yet stays in the pool and gets season 10 as his joined season.
         x.state->prospects.push_back(fielderProspectNamed("Ghost", "A"));
       },
       "retired F5 at 40 -> stays; retired unsigned Old; archived Old retired; ", "Ghost@10 ", {{5, "F5"}}},
      {"moves = auto: each club replaces its weakest player with a better prospect",
       [](Fixture& x) {
         // Why A ends at 121 (block 7, slot 9): F25 fills regular slot 4 of block 1, the second
         // squad's F112 fills F25's old bench slot, F121 moves up to F112's regular slot, and A
         // gets the bench slot F121 left.
         x.settings.weakSlotsPerClub = 1;
         // A betters only club 1's weakest; Even betters nobody.
         x.state->league.blocks[1].fielders[4] = fielder("F20", "E");
         // A's 22 points beat F20's 11 but no C player's 33. Even's 11 only equal F20's, and a
         // signing needs a gain. The released F20 joins the pool, not the archive.
         x.prospect(fielderProspectNamed("A", "D"), 20, 8);
         x.prospect(fielderProspectNamed("Even", "E"), 20, 8);
       },
       "signed A for F20 (+11); ", "Even@8 F20@10 ",
       // Then his club orders its squads: the first squad's best bench player takes his regular
       // slot, and A, the weakest, goes to the second squad's bench.
       {{20, "F25"}, {121, "A"}, {0, "F0"}}},
      {"moves = auto replaces up to weak-slots-per-club players of a club, the largest gain first",
       [](Fixture& x) {
         // F3's slot rises from 11 to 33 points, +22, and P2's from 14 to 20, +6, so the fielder
         // is signed first. Both released players enter the pool with season 10.
         x.settings.weakSlotsPerClub = 2;
         x.state->league.blocks[0].fielders[3] = fielder("F3", "E");
         x.state->league.blocks[0].pitchers[2] = pitcher("P2", "D");
         x.prospect(fielderProspectNamed("A", "C"), 20, 9);
         x.prospect(pitcherProspectNamed("Q", "C"), 20, 9);
       },
       "signed A for F3 (+22); signed Q for P2 (+6); ", "F3@10 P2@10 ", {{3, "A"}}},
      {"the weakest club signs first, one player a round: a strong class is shared",
       [](Fixture& x) {
         x.settings.weakSlotsPerClub = 2;
         // Club 4 is the weakest, club 2 the next; both would better two slots.
         for (int slot : {0, 1}) x.state->league.blocks[3].fielders[slot] = fielder(formatText("F%d", 48 + slot), "E");
         // F48 and F49 put block 3 44 points below an all-C squad; F16 and F17 put this one 33
         // below. Best brings 55 - 11 = 44 and Next 44 - 11 = 33. Without rounds the weakest club
         // would take both.
         x.state->league.blocks[1].fielders[0] = fielder("F16", "E");
         x.state->league.blocks[1].fielders[1] = fielder("F17", "D");
         x.prospect(fielderProspectNamed("Best", "A"), 20, 9);
         x.prospect(fielderProspectNamed("Next", "B"), 20, 9);
       },
       "signed Best for F48 (+44); signed Next for F16 (+33); ", "F48@10 F16@10 ", {{48, "Best"}, {16, "Next"}}},
      {"retirements are filled club by club from the weakest, one successor a club a round",
       [](Fixture& x) {
         // In the first round F64's club takes A and F0's club takes B. F1 has to wait for the
         // second round and gets C, who is only at level D.
         x.age("F0", 40);
         x.age("F1", 40);
         x.age("F64", 40);
         x.state->league.blocks[4].fielders[5] = fielder("F69", "E");  // club 5 is the weaker
         x.prospect(fielderProspectNamed("A", "A"), 20);
         x.prospect(fielderProspectNamed("B", "B"), 20);
         x.prospect(fielderProspectNamed("C", "D"), 20);
       },
       "retired F64 at 40 -> A; retired F0 at 40 -> B; retired F1 at 40 -> C; "
       "archived F64 retired; archived F0 retired; archived F1 retired; ",
       "", {}},
      {"the strongest club signs its successors once every other club has signed its own",
       [](Fixture& x) {
         // Rounds alone would give F80 his turn right after F0, and so prospect B. As his club is
         // the strongest, F0 and F1 are both succeeded first and C is left for him.
         x.age("F0", 40);
         x.age("F1", 40);
         x.age("F80", 40);
         x.state->league.blocks[5].fielders[3] = fielder("F83", "A");  // club 6 is the strongest
         x.prospect(fielderProspectNamed("A", "A"), 20);
         x.prospect(fielderProspectNamed("B", "B"), 20);
         x.prospect(fielderProspectNamed("C", "D"), 20);
       },
       "retired F0 at 40 -> A; retired F1 at 40 -> B; retired F80 at 40 -> C; "
       "archived F0 retired; archived F1 retired; archived F80 retired; ",
       "", {}},
      {"the keeper's club makes no signing of its own, but his retired player is succeeded",
       [](Fixture& x) {
         x.settings.weakSlotsPerClub = 1;
         // Clubs count from 0 here, so 3 is the club whose first squad holds F48 to F63. Next
         // would gain 33 on F48 but goes to F16 for 22, because this club signs nobody on its own.
         x.settings.keeperClubs = {3};
         x.age("F50", 40);
         for (int slot : {0, 1}) x.state->league.blocks[3].fielders[slot] = fielder(formatText("F%d", 48 + slot), "E");
         x.state->league.blocks[1].fielders[0] = fielder("F16", "D");
         x.prospect(fielderProspectNamed("Best", "A"), 20, 9);
         x.prospect(fielderProspectNamed("Next", "B"), 20, 9);
       },
       "retired F50 at 40 -> Best; signed Next for F16 (+22); archived F50 retired; ", "F16@10 ",
       // His weak regulars stay where he put them.
       {{48, "F48"}, {49, "F49"}, {50, "Best"}}},
      {"moves = manual: no weak player is replaced, but a retired slot is filled",
       [](Fixture& x) {
         // Manual overrides weakSlotsPerClub: B's 44 points would beat F20's 22, yet B stays a
         // prospect. A takes F5's slot on youth, 20 against 21, as their points are equal.
         x.settings.moves = ClubMoves::Manual;
         x.settings.weakSlotsPerClub = 3;
         x.age("F5", 40);
         x.state->league.blocks[1].fielders[4] = fielder("F20", "D");
         x.prospect(fielderProspectNamed("A", "B"), 20);
         x.prospect(fielderProspectNamed("B", "B"), 21);
       },
       "retired F5 at 40 -> A; archived F5 retired; ", "B@10 ", {{5, "A"}, {20, "F20"}}},
      {"a prospect unsigned for prospect-seasons seasons leaves; one never seen before joins now",
       [](Fixture& x) {
         x.settings.prospectSeasons = 3;
         // Counted at season 10: Gone has waited 10 - 7 = 3 seasons and leaves, Stays only 2.
         x.prospect(fielderProspectNamed("Gone", "D"), 20, 7);
         x.prospect(fielderProspectNamed("Stays", "D"), 20, 8);
         x.prospect(pitcherProspectNamed("Unseen", "D"), 20);
         x.state->prospects.push_back(fielderProspectNamed("Ghost", "D"));
         // Ghost has a joined season but no registry entry. His wait runs out all the same, and
         // his archive record carries no entry, which summary prints as "unregistered".
         x.state->joinedPool["Ghost"] = 1;
       },
       "left Gone; left Ghost; archived Gone left; archived Ghost left unregistered; ", "Stays@8 Unseen@10 ", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Fixture x;
    c.setup(x);
    const RegistryIndex registry(x.registry);
    const ClubMovesOutcome outcome = applyClubMoves(*x.state, registry, x.declined, x.settings, x.season);
    EXPECT_EQ(summary(outcome), c.outcome);
    EXPECT_EQ(prospectNames(*x.state), c.prospectsAfter);
    for (const auto& [f, name] : c.fielders) EXPECT_EQ(fielderAt(*x.state, f), name) << "fielder " << f;
  }
}

TEST(ClubMoves, ByHandAPlayerRetiresAsASeasonRetiresOneOrStaysWithNothingChanged) {
  const struct {
    const char* what;
    std::string name;
    std::function<void(Fixture&)> setup;
    std::string outcome;  // empty: refused
    std::string prospectsAfter;
  } cases[] = {
      {"a rostered player of any age: the best prospect of his kind takes his slot, by manual moves too", "F5",
       [](Fixture& x) {
         x.settings.moves = ClubMoves::Manual;
         x.prospect(pitcherProspectNamed("Q", "A"), 20, 9);
         x.prospect(fielderProspectNamed("A", "B"), 20, 9);
         x.prospect(fielderProspectNamed("B", "D"), 20, 9);
       },
       "retired F5 at 25 -> A; archived F5 retired; ", "Q@9 B@9 "},
      {"a prospect leaves the pool and the league", "B",
       [](Fixture& x) {
         x.prospect(fielderProspectNamed("A", "B"), 20, 9);
         x.prospect(fielderProspectNamed("B", "D"), 20, 9);
       },
       "retired unsigned B; archived B retired; ", "A@9 "},
      {"no prospect of his kind: he stays", "F5", [](Fixture& x) { x.prospect(pitcherProspectNamed("Q", "A"), 20, 9); },
       "", "Q@9 "},
      {"nobody of that name", "Nobody", [](Fixture&) {}, "", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Fixture x;
    c.setup(x);
    const RegistryIndex registry(x.registry);
    const League league = x.state->league;
    try {
      // A refusal arrives as a FatalError, so a refused case ends in the handler, where the roster
      // must equal the copy taken before the call. The pool is compared on both paths.
      EXPECT_EQ(summary(retirePlayer(*x.state, registry, c.name, x.settings, x.season)), c.outcome);
    } catch (const FatalError&) {
      EXPECT_EQ(c.outcome, "") << "refused";
      EXPECT_TRUE(league == x.state->league) << "the roster changed";
    }
    EXPECT_EQ(prospectNames(*x.state), c.prospectsAfter);
  }
}

TEST(ClubMoves, TheRetiredSlotKeepsItsMarkAndNumberAndTheArchiveHasHisLastLine) {
  Fixture x;
  x.age("P13", 40);
  storeText(x.state->league.blocks[1].pitchers[1].mark, "*");
  x.state->league.blocks[1].pitchers[1].carriedNumber = 18;
  // Copied by value, since the moves overwrite this slot with Q's line.
  const PitcherLine last = x.state->league.blocks[1].pitchers[1];
  x.prospect(pitcherProspectNamed("Q", "B"), 20);
  const RegistryIndex registry(x.registry);
  const ClubMovesOutcome outcome = applyClubMoves(*x.state, registry, x.declined, x.settings, x.season);
  const PitcherLine& now = x.state->league.blocks[1].pitchers[1];
  EXPECT_EQ(textOf(now.name), "Q");
  EXPECT_EQ(textOf(now.mark), "*");
  EXPECT_EQ(now.carriedNumber, 18);
  ASSERT_EQ(outcome.archived.size(), 1u);
  const ArchiveRecord& a = outcome.archived[0];
  EXPECT_EQ(a.season, 10);
  ASSERT_TRUE(a.entry.has_value());
  EXPECT_EQ(a.entry->age, 40);
  // The mark and number belong to the slot, so the archived line has them reset to "-" and 0 while
  // everything else stays as it last was.
  PitcherLine expected = last;
  storeText(expected.mark, "-");
  expected.carriedNumber = 0;
  EXPECT_EQ(a.line.pitcher, expected);
}

TEST(ClubMoves, DeclineComparesEachPlayersLastTwoRecords) {
  auto record = [](const std::string& name, int points, HistoryEvent event) {
    HistoryRecord r;
    r.event = event;
    storeText(r.fielder.name, name);
    r.fielder.abilityPoints = points;
    return r;
  };
  // Listed oldest first. Fell goes from 40 to 39 and counts. FellEarlier dropped from 50 to 40 but
  // then rose to 45, Held is level, and Once has nothing to compare with.
  const std::vector<HistoryRecord> recent = {
      record("Fell", 40, HistoryEvent::Season), record("Rose", 40, HistoryEvent::Season),
      record("Held", 40, HistoryEvent::Season), record("Once", 40, HistoryEvent::Season),
      record("FellEarlier", 50, HistoryEvent::Season), record("FellEarlier", 40, HistoryEvent::Season),
      record("Fell", 39, HistoryEvent::Season), record("Rose", 41, HistoryEvent::Season),
      record("Held", 40, HistoryEvent::Season), record("FellEarlier", 45, HistoryEvent::Season),
      // A name drawn again for a new player: his creation is no season of the old one's.
      record("Reborn", 60, HistoryEvent::Season), record("Reborn", 20, HistoryEvent::Created),
  };
  EXPECT_EQ(playersWhoDeclined(recent), (std::set<std::string>{"Fell"}));
}

}  // namespace

// Many seasons of the policy in memory, each as a season brings it: everyone a year older, a
// rookie class of new prospects, the moves, the departed taken out of the registry. However long
// the league lives, no one plays at the retirement age, no prospect waits longer than the
// league lets him, and the registry holds only the rostered players and the prospects.
TEST(ClubMoves, ManySeasonsKeepTheLeagueBounded) {
  Fixture x;
  // Brings back the default settings, including the weak slots that the fixture had set to 0.
  x.settings = LeagueSettings{};
  // Ages spread as a league's are, so that retirements come a few at a time.
  for (std::size_t i = 0; i < x.registry.size(); ++i) x.registry[i].age = 18 + static_cast<int>(i * 7 % 22);
  static const char* const kLevels[] = {"E", "D", "C", "B", "A"};
  constexpr int kSeasons = 60;  // more than two generations of players
  for (int season = 1; season <= kSeasons; ++season) {
    for (RegistryEntry& e : x.registry) ++e.age;
    for (int i = 0; i < kRookieClass; ++i) {
      const std::string name = formatText("R%d_%d", season, i);
      const char* level = kLevels[(season + i) % 5];
      x.prospect(i < kRookieFielders ? fielderProspectNamed(name, level) : pitcherProspectNamed(name, level),
                 18 + i % 7);
    }
    // The empty set means nobody declined, so here players retire by age alone.
    const ClubMovesOutcome o = applyClubMoves(*x.state, RegistryIndex(x.registry), {}, x.settings, season);
    std::set<std::string> gone;
    for (const ArchiveRecord& a : o.archived) gone.emplace(a.line.name());
    // The moves report who departed but the registry is the caller's to prune; entries left in it
    // would break the size check below.
    std::erase_if(x.registry, [&](const RegistryEntry& e) { return gone.count(std::string(textOf(e.name))) > 0; });

    // Built anew, because erasing shifted entries within the vector.
    const RegistryIndex registry(x.registry);
    for (const std::string& name : rosteredNames(x.state->league)) {
      const RegistryEntry* e = registry.find(name);
      ASSERT_NE(e, nullptr) << name << " in season " << season;
      // One who reaches the age stays only while no prospect of his kind can take his slot.
      ASSERT_LE(e->age, x.settings.retirementAge) << name << " in season " << season;
    }
    for (const Prospect& p : x.state->prospects) {
      const std::string name(p.name());
      ASSERT_TRUE(x.state->joinedPool.count(name)) << name << " in season " << season;
      ASSERT_LE(season - x.state->joinedPool.at(name), x.settings.prospectSeasons) << name << " in season " << season;
    }
    // Rostered players and prospects account for one entry each, so an entry left behind by
    // someone departed breaks the equality.
    ASSERT_EQ(x.registry.size(), static_cast<std::size_t>(kLeaguePlayers) + x.state->prospects.size())
        << "in season " << season;
  }
}
