#include "clubpolicy/squad_order.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "base/text.h"
#include "clubpolicy/club_order.h"
#include "playercore/rating_codes.h"
#include "playercore/squad_roles.h"
#include "test_util/level_lines.h"

namespace {

const char* const kLevels[] = {"E", "D", "C", "B", "A"};

FielderLine fielder(const std::string& name, const char* level) { return fielderAtLevel(name, level); }
PitcherLine pitcher(const std::string& name, const char* level, const char* stamina) {
  return pitcherAtLevel(name, level, stamina);
}

int stamina(const PitcherLine& line) {
  PitcherRecord r;
  parsePitcher(line, r, Scale::Growth);
  return r.ratings[kRatings - 1];
}

// Every slot's mark and number are the slot's own: a move must leave them where they were.
std::unique_ptr<League> league(unsigned seed, bool equal) {
  auto l = std::make_unique<League>();
  std::mt19937 draw(seed);
  for (int b = 0; b < kBlocks; ++b) {
    for (int s = 0; s < kFieldersPerBlock; ++s) {
      l->blocks[b].fielders[s] = fielder(formatText("F%d_%d", b, s), equal ? "C" : kLevels[draw() % 5]);
      storeText(l->blocks[b].fielders[s].mark, s % 3 ? "-" : "*");
    }
    for (int s = 0; s < kPitchersPerBlock; ++s) {
      l->blocks[b].pitchers[s] =
          pitcher(formatText("P%d_%d", b, s), equal ? "C" : kLevels[draw() % 5], equal ? "C" : kLevels[draw() % 5]);
      l->blocks[b].pitchers[s].carriedNumber = 10 + b * kPitchersPerBlock + s;
    }
  }
  return l;
}

std::vector<std::string> clubNames(const League& l, int club) {
  std::vector<std::string> names;
  for (int b : {firstSquadBlock(club), secondSquadBlock(club)}) {
    for (const auto& f : l.blocks[b].fielders) names.emplace_back(textOf(f.name));
    for (const auto& p : l.blocks[b].pitchers) names.emplace_back(textOf(p.name));
  }
  std::sort(names.begin(), names.end());
  return names;
}

// The least of the points of the slots in `block` with role `role`, and the most.
template <typename Lines, typename Measure>
std::pair<int, int> range(const Lines& lines, bool isPitcher, Role role, Measure measure) {
  std::pair<int, int> r{1 << 20, -(1 << 20)};
  for (int s = 0; s < static_cast<int>(lines.size()); ++s) {
    if (roleOfSlot(isPitcher, s) != role) continue;
    r.first = std::min(r.first, measure(lines[s]));
    r.second = std::max(r.second, measure(lines[s]));
  }
  return r;
}

int fielderPoints(const FielderLine& f) { return linePoints(f); }
int pitcherPoints(const PitcherLine& p) { return linePoints(p); }

TEST(SquadOrder, TheBestPlayFirstAndEachRoleGetsItsKindWhileSlotsKeepMarksAndNumbers) {
  for (unsigned seed = 1; seed <= 20; ++seed) {
    SCOPED_TRACE(formatText("seed %u", seed));
    const auto before = league(seed, false);
    auto after = std::make_unique<League>(*before);
    for (int club = 0; club < kClubs; ++club) {
      const std::vector<SquadMove> moves = orderSquads(*after, club);
      EXPECT_EQ(clubNames(*after, club), clubNames(*before, club)) << "club " << club;
      const TeamBlock& first = after->blocks[firstSquadBlock(club)];
      const TeamBlock& second = after->blocks[secondSquadBlock(club)];
      auto worst = [](const auto& lines, auto measure) {
        int w = 1 << 20;
        for (const auto& l : lines) w = std::min(w, measure(l));
        return w;
      };
      auto best = [](const auto& lines, auto measure) {
        int b = -(1 << 20);
        for (const auto& l : lines) b = std::max(b, measure(l));
        return b;
      };
      // No second-squad player is better than a first-squad one.
      EXPECT_GE(worst(first.fielders, fielderPoints), best(second.fielders, fielderPoints));
      EXPECT_GE(worst(first.pitchers, pitcherPoints), best(second.pitchers, pitcherPoints));
      for (const TeamBlock* squad : {&first, &second}) {
        EXPECT_GE(range(squad->fielders, false, Role::Regular, fielderPoints).first + kRoleHolderMargin,
                  range(squad->fielders, false, Role::Bench, fielderPoints).second);
        const auto starters = range(squad->pitchers, true, Role::Starter, stamina);
        EXPECT_GE(starters.first, range(squad->pitchers, true, Role::MiddleReliever, stamina).second);
        EXPECT_GE(starters.first, range(squad->pitchers, true, Role::Closer, stamina).second);
        EXPECT_GE(range(squad->pitchers, true, Role::Closer, pitcherPoints).first + kRoleHolderMargin,
                  range(squad->pitchers, true, Role::MiddleReliever, pitcherPoints).second);
      }
      // Every move is said, and says where the player stood and stands.
      for (const SquadMove& m : moves) {
        const auto nameAt = [&](const League& l, const RosterPlace& p) {
          return std::string(p.isPitcher ? textOf(l.blocks[p.block].pitchers[p.slot].name)
                                         : textOf(l.blocks[p.block].fielders[p.slot].name));
        };
        EXPECT_EQ(nameAt(*before, m.from), m.name);
        EXPECT_EQ(nameAt(*after, m.to), m.name);
      }
      int moved = 0;
      for (int b : {firstSquadBlock(club), secondSquadBlock(club)}) {
        for (int s = 0; s < kFieldersPerBlock; ++s) moved += after->blocks[b].fielders[s].name != before->blocks[b].fielders[s].name;
        for (int s = 0; s < kPitchersPerBlock; ++s) moved += after->blocks[b].pitchers[s].name != before->blocks[b].pitchers[s].name;
      }
      EXPECT_EQ(moved, static_cast<int>(moves.size())) << "club " << club;
    }
    for (int b = 0; b < kBlocks; ++b) {
      for (int s = 0; s < kFieldersPerBlock; ++s)
        EXPECT_EQ(textOf(after->blocks[b].fielders[s].mark), textOf(before->blocks[b].fielders[s].mark));
      for (int s = 0; s < kPitchersPerBlock; ++s)
        EXPECT_EQ(after->blocks[b].pitchers[s].carriedNumber, before->blocks[b].pitchers[s].carriedNumber);
    }
    // A club in order stays as it is.
    for (int club = 0; club < kClubs; ++club) EXPECT_TRUE(orderSquads(*after, club).empty()) << "club " << club;
  }
}

TEST(SquadOrder, OnlyWhoChangesRoleMovesAndHeTakesTheSlotThatWasFreed) {
  auto l = league(0, true);  // everyone alike: nobody has a reason to move
  for (int club = 0; club < kClubs; ++club) EXPECT_TRUE(orderSquads(*l, club).empty()) << "club " << club;
  // Club 3's regular in slot 4 falls to E; a second-squad bench player is at A, a first-squad
  // middle reliever has the most stamina.
  l->blocks[2].fielders[4] = fielder("Weak", "E");
  l->blocks[8].fielders[12] = fielder("Star", "A");
  l->blocks[2].pitchers[7] = pitcher("Arm", "C", "A");
  const std::vector<SquadMove> moves = orderSquads(*l, 2);
  std::vector<std::string> said;
  for (const SquadMove& m : moves)
    said.push_back(m.name + formatText(" %d:%d -> %d:%d", m.from.block, m.from.slot, m.to.block, m.to.slot));
  // Star takes Weak's regular slot; Weak goes to the slot Star left, the second squad's bench,
  // since every other second-squad player is better. Arm becomes a starter in place of the last
  // starter in slot order, who takes Arm's relief slot.
  EXPECT_EQ(said, (std::vector<std::string>{"Star 8:12 -> 2:4", "Weak 2:4 -> 8:12", "Arm 2:7 -> 2:5", "P2_5 2:5 -> 2:7"}));
  EXPECT_EQ(textOf(l->blocks[2].fielders[4].mark), std::string("-"));

  // A bench player a point or two better than a regular stays on the bench; one better by more
  // than the margin takes the place.
  FielderLine better = fielder("Better", "C");
  for (int a : {0, 1, 2}) storeText(better.abilities[a], "A");
  ASSERT_GT(linePoints(better) - linePoints(l->blocks[2].fielders[0]), kRoleHolderMargin);
  FielderLine close = fielder("Close", "C");
  storeText(close.abilities[0], "B");
  ASSERT_LE(linePoints(close) - linePoints(l->blocks[2].fielders[0]), kRoleHolderMargin);
  ASSERT_GT(linePoints(close), linePoints(l->blocks[2].fielders[0]));
  l->blocks[3].fielders[10] = close;
  EXPECT_TRUE(orderSquads(*l, 3).empty());
  l->blocks[3].fielders[10] = better;
  const std::vector<SquadMove> promoted = orderSquads(*l, 3);
  ASSERT_EQ(promoted.size(), 2u);
  EXPECT_EQ(promoted[0].name, "Better");
  EXPECT_EQ(promoted[0].to.slot, 8);  // the last regular in slot order gives way
  EXPECT_EQ(l->blocks[2].pitchers[5].carriedNumber, 10 + 2 * kPitchersPerBlock + 5);
}

}  // namespace
