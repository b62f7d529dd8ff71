/*
 * Checks signing and swapping on a made-up league in which every slot has a name telling where it
 * started and values computed from its index. After a move, the name and rating show which player
 * stands in a slot, while the mark and carried number show whether the slot kept its own. The
 * refusal tests compare the whole league with a copy taken before, so a stray write to any
 * compared field fails them. No files are read; league, prospects and registry are all built in
 * memory.
 */
#include "league/roster_moves.h"

#include <gtest/gtest.h>

#include "base/fatal.h"
#include "base/text.h"

namespace {

// A league whose players are named by block and slot ("F3_2", "P0_11"), every slot with its own
// mark and number, so a test can tell slots from players.
League smallLeague() {
  // Values follow the 0-based slot s: a fielder shows 10 * s, a pitcher shows 100 + s and carries
  // number 10 + s. Pitcher slot 11 thus shows 111 and carries 21. Only slot 0 of each kind has the
  // mark "*".
  League league;
  for (int b = 0; b < kBlocks; ++b) {
    // The bracketed third header line is where clubName looks first, so messages that describe a
    // place have a club to name. Both blocks of a club get the same digit through b % kClubs.
    storeText(league.blocks[b].headerLines[2], cp932("【クラブ") + std::to_string(b % kClubs) + cp932("】") + "\n");
    for (int s = 0; s < kFieldersPerBlock; ++s) {
      FielderLine& f = league.blocks[b].fielders[s];
      storeText(f.mark, s == 0 ? "*" : "-");
      storeText(f.name, "F" + std::to_string(b) + "_" + std::to_string(s));
      storeText(f.bats, "R");
      f.tenfoldShown = 10 * s;
    }
    for (int s = 0; s < kPitchersPerBlock; ++s) {
      PitcherLine& p = league.blocks[b].pitchers[s];
      storeText(p.mark, s == 0 ? "*" : "-");
      storeText(p.name, "P" + std::to_string(b) + "_" + std::to_string(s));
      p.doubledShown = 100 + s;
      p.carriedNumber = 10 + s;
    }
  }
  return league;
}

// Bats "L" where the league's fielders bat "R", and has the plain mark "-".
Prospect fielderProspect(const std::string& name, int tenfold) {
  Prospect p;
  storeText(p.fielder.mark, "-");
  storeText(p.fielder.name, name);
  storeText(p.fielder.bats, "L");
  p.fielder.tenfoldShown = tenfold;
  return p;
}

// The carried number is left unset, since a signed pitcher must take the slot's.
Prospect pitcherProspect(const std::string& name, int doubled) {
  Prospect p;
  p.isPitcher = true;
  storeText(p.pitcher.mark, "-");
  storeText(p.pitcher.name, name);
  p.pitcher.doubledShown = doubled;
  return p;
}

// Entries carry a name only; signProspect asks no more than whether the name is found.
RegistryIndex registryOf(const std::vector<std::string>& names) {
  std::vector<RegistryEntry> entries;
  for (const std::string& n : names) {
    RegistryEntry e;
    storeText(e.name, n);
    entries.push_back(e);
  }
  return RegistryIndex(entries);
}

TEST(SignProspect, TakesTheSlotWithItsMarkAndNumberAndReleasesThePlayer) {
  League league = smallLeague();
  std::vector<Prospect> prospects = {pitcherProspect("Rookie", 150), fielderProspect("Other", 300)};
  // Slot 0 is chosen because its mark "*" differs from the rookie's "-", so a mark carried along
  // with the player would show.
  const RosterPlace place = signProspect(league, prospects, registryOf({"Rookie"}), "Rookie", "P7_0");
  EXPECT_EQ(place.block, 7);
  EXPECT_EQ(place.slot, 0);
  EXPECT_TRUE(place.isPitcher);

  const PitcherLine& slot = league.blocks[7].pitchers[0];
  EXPECT_EQ(textOf(slot.name), "Rookie");
  // 150 is the rookie's own rating; the mark and the number 10 checked next are the slot's.
  EXPECT_EQ(slot.doubledShown, 150);
  EXPECT_EQ(textOf(slot.mark), "*");
  EXPECT_EQ(slot.carriedNumber, 10);

  // The signed prospect leaves the list; the released player joins it at the end, as he stood.
  ASSERT_EQ(prospects.size(), 2u);
  EXPECT_EQ(prospects[0].name(), "Other");
  EXPECT_TRUE(prospects[1].isPitcher);
  EXPECT_EQ(prospects[1].name(), "P7_0");
  // P7_0 keeps his rating, 100 + 0, but leaves the slot's "*" behind and is listed with "-".
  EXPECT_EQ(prospects[1].pitcher.doubledShown, 100);
  EXPECT_EQ(textOf(prospects[1].pitcher.mark), "-");
}

TEST(SignProspect, RefusesAndChangesNothing) {
  League base = smallLeague();
  // F4_3 is renamed to F0_1, which makes F0_1 ambiguous.
  storeText(base.blocks[4].fielders[3].name, "F0_1");  // one name in two slots
  const std::vector<Prospect> list = {fielderProspect("Rookie", 300), pitcherProspect("Arm", 140),
                                      fielderProspect("F1_1", 250), fielderProspect("Unknown", 250),
                                      fielderProspect("SeventeenBytesXYZ", 250)};
  // "Unknown" is left out on purpose. The seventeen-byte name is registered, so its refusal can
  // only come from its length.
  const RegistryIndex registry = registryOf({"Rookie", "Arm", "F1_1", "SeventeenBytesXYZ"});
  struct Case {
    const char* prospect;
    const char* player;
    const char* message;
  };
  // Each case breaks one condition and meets the others, so the message shows which check refused
  // it.
  const Case cases[] = {
      {"Nobody", "F0_2", "no prospect is named 'Nobody'"},
      {"Arm", "F0_2", "'Arm' is a pitcher and 'F0_2' a fielder"},
      {"Rookie", "P0_2", "'Rookie' is a fielder and 'P0_2' a pitcher"},
      {"F1_1", "F0_2", "'F1_1' is already on the roster"},
      {"Rookie", "Nobody", "no rostered player is named 'Nobody'"},
      {"Rookie", "F0_1", "'F0_1' stands in 2 roster slots"},
      {"Unknown", "F0_2", "'Unknown' is not in the player registry"},
      {"SeventeenBytesXYZ", "F0_2", "has a name of 17 bytes"},
  };
  for (const Case& c : cases) {
    // Fresh copies for each case, so one that wrongly went through could not disturb the next.
    League league = base;
    std::vector<Prospect> prospects = list;
    try {
      signProspect(league, prospects, registry, c.prospect, c.player);
      ADD_FAILURE() << c.message << ": not refused";
    } catch (const FatalError& e) {
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
    }
    // Compared after the catch, so it also runs when the move was not refused.
    EXPECT_EQ(league, base) << c.message;
    EXPECT_EQ(prospects.size(), list.size()) << c.message;
  }
}

TEST(SwapPlayers, PlayersMoveAndSlotsKeepMarksAndNumbers) {
  League league = smallLeague();
  const League before = league;
  swapPlayers(league, "F0_0", "F9_4");  // a first-squad captain's slot and another club's second squad
  const FielderLine& captainSlot = league.blocks[0].fielders[0];
  EXPECT_EQ(textOf(captainSlot.name), "F9_4");
  // 40 is 10 * 4, the rating F9_4 had in his old slot.
  EXPECT_EQ(captainSlot.tenfoldShown, 40);
  EXPECT_EQ(textOf(captainSlot.mark), "*");
  EXPECT_EQ(textOf(league.blocks[9].fielders[4].name), "F0_0");
  EXPECT_EQ(textOf(league.blocks[9].fielders[4].mark), "-");

  swapPlayers(league, "P2_1", "P2_11");  // a starter to the bullpen
  EXPECT_EQ(textOf(league.blocks[2].pitchers[1].name), "P2_11");
  EXPECT_EQ(league.blocks[2].pitchers[1].doubledShown, 111);
  // The number stays 11, that of slot 1, although the rating 111 came over from slot 11.
  EXPECT_EQ(league.blocks[2].pitchers[1].carriedNumber, 11);
  EXPECT_EQ(league.blocks[2].pitchers[11].carriedNumber, 21);

  // The names are given in the other order here, showing that undoing a swap does not depend on
  // it.
  swapPlayers(league, "F9_4", "F0_0");
  swapPlayers(league, "P2_11", "P2_1");
  EXPECT_EQ(league, before) << "a swap undone by the same swap";
}

TEST(SwapPlayers, RefusesAcrossKindsAndWithOneself) {
  League league = smallLeague();
  const League before = league;
  // One case each for different kinds, the same name twice and an unknown name; the single
  // comparison below covers all three.
  EXPECT_THROW(swapPlayers(league, "F0_0", "P0_0"), FatalError);
  EXPECT_THROW(swapPlayers(league, "F0_0", "F0_0"), FatalError);
  EXPECT_THROW(swapPlayers(league, "F0_0", "Nobody"), FatalError);
  EXPECT_EQ(league, before);
}

}  // namespace
