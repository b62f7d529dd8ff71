/*
 * Builds a fixed league and the registry text that matches it, without random numbers or files.
 * Values follow from block and slot by remainders, so they vary between neighbouring players yet
 * are the same on each call. exampleRegistry takes its names from the league it is given, so a
 * test that renames players should do so before calling it.
 */
#include "test_util/example_league.h"

#include "base/text.h"
#include "playercore/line_format.h"
#include "playercore/registry.h"

League exampleLeague() {
  static const char* kClubNames[kClubs] = {"Akane", "Bishu", "Chiyoda", "Daimon", "Ebisu", "Fuji"};
  League league;
  for (int b = 0; b < kBlocks; ++b) {
    TeamBlock& block = league.blocks[b];
    // First squads of all clubs come before the second squads: with six clubs, block 7 is the
    // second squad of club 1.
    int club = b % kClubs;
    std::string squad = b < kClubs ? cp932("１軍") : cp932("２軍");
    for (int h = 0; h < kHeaderLines; ++h) {
      std::string line = h == 0   ? std::string(kClubNames[club]) + " " + squad
                         : h == 2 ? std::string("Club ") + kClubNames[club] + " head line"
                                  : "header " + std::to_string(h) + " of block " + std::to_string(b);
      storeText(block.headerLines[h], line + "\n");
    }
    storeText(block.separatorLine, cp932("投手") + "\n");
    for (int s = 0; s < kFieldersPerBlock; ++s) {
      FielderLine& f = block.fielders[s];
      storeText(f.mark, s == 0 ? "*" : "-");
      // Counting on across the blocks keeps the names unique; the leading letter separates
      // fielders from pitchers.
      storeText(f.name, "F" + std::to_string(b * kFieldersPerBlock + s));
      storeText(f.bats, s % 3 == 0 ? "L" : "R");
      storeText(f.hitterType, s % 2 ? "S" : "P");
      const char* apt[6] = {"-", "-", "-", "-", "-", "-"};
      // The one "C" moves with the slot: slot 8 sets index 2. The table has six entries, so
      // kAptitudes must not exceed six.
      apt[s % 6] = "C";
      for (int a = 0; a < kAptitudes; ++a) storeText(f.aptitudes[a], apt[a]);
      for (int a = 0; a < kAbilities; ++a) storeText(f.abilities[a], kLevelLetters[(s + a) % 5]);
      // Cycles from -2 to 2, so negative, zero and positive values all occur.
      f.modifier1 = (s % 5) - 2;
      f.modifier2 = s % 2;
      f.tenfoldShown = 250 + 10 * (s % 4);
    }
    for (int s = 0; s < kPitchersPerBlock; ++s) {
      PitcherLine& p = block.pitchers[s];
      storeText(p.mark, "-");
      storeText(p.name, "P" + std::to_string(b * kPitchersPerBlock + s));
      storeText(p.delivery, kDeliveryCodes[s % 6]);
      storeText(p.grade, kGradeCodes[(s + 1) % 6]);
      p.doubledShown = 132 + 2 * (s % 6);
      for (int i = 0; i < kRatings; ++i) storeText(p.ratings[i], kLevelLetters[(s + i) % 5]);
      p.shiftedShown = 20 + 2 * (s % 3);
      p.carriedNumber = 11 + s;
    }
  }
  return league;
}

std::string exampleRegistry(const League& league) {
  std::string text;
  // Runs on through both loops, so the pitchers continue the fielders' cycles. n = 20 gives 18, 20
  // and 0.71.
  int n = 0;
  for (const TeamBlock& block : league.blocks) {
    for (const FielderLine& f : block.fielders) {
      text += registryLine(f.name.data(), 12 + n % 7, 18 + n % 18, 0.51 + (n % 150) * 0.01);
      ++n;
    }
  }
  for (const TeamBlock& block : league.blocks) {
    for (const PitcherLine& p : block.pitchers) {
      text += registryLine(p.name.data(), 12 + n % 7, 18 + n % 18, 0.51 + (n % 150) * 0.01);
      ++n;
    }
  }
  return text;
}
