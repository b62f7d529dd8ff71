// Runs the built league command with the five programs in real league directories.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <sstream>

#include <cmath>
#include <regex>

#include "base/text.h"
#include "growthcore/season_explanation.h"
#include "leaguerecords/history.h"
#include "leaguerecords/prospects.h"
#include "playercore/registry.h"
#include "playercore/roster.h"
#include "test_util/e2e_util.h"

namespace {

const std::string kLeague = LEAGUE_PATH;
const std::string kLeaguegen = LEAGUEGEN_PATH;
const std::string kAgerun = AGERUN_PATH;
const std::string kTeamscan = TEAMSCAN_PATH;
const std::string kRookiegen = ROOKIEGEN_PATH;
const std::string kImportgen = IMPORTGEN_PATH;
const std::vector<std::string> kUtf8 = {"LANG=C.UTF-8", "LC_ALL=C.UTF-8"};

/// A league directory started by `league new` from the bundled data and filled by leaguegen.
struct LeagueDir {
  TempDir top;
  std::string path = top.path() + "/league";
  LeagueDir() {
    const RunResult made = makeNewLeague(top.path(), kLeague, kLeaguegen);
    EXPECT_EQ(made.status, 0) << made.err;
  }
  RunResult run(const std::string& exe, const std::vector<std::string>& args = {}) const {
    return runIn(path, exe, args);
  }
  RunResult league(const std::vector<std::string>& args) const { return runIn(path, kLeague, args); }
  std::string read(const std::string& name) const { return readFile(path + "/" + name); }
  League roster() const {
    League l;
    readRosterFile(path + "/out.txt", l);
    return l;
  }
};

std::string notRegistered() { return cp932("は登録されていません"); }

std::map<std::string, int> agesByName(const std::string& registry) {
  std::map<std::string, int> ages;
  for (const std::string& line : splitLines(registry)) {
    std::istringstream in(line);
    std::string name;
    int years = 0, age = 0;
    in >> name >> years >> age;
    ages[name] = age;
  }
  return ages;
}

// What a user typing a new player's line into the roster by hand writes: the new player file's
// letters and numbers converted by the roster's code tables, written out here on their own so a
// fault in the program's conversion cannot hide in a shared helper.
struct NewPlayer {
  std::string name;
  bool isPitcher = false;
  std::vector<std::string> tokens;  // the roster line's tokens after mark and name
};

NewPlayer fromNewPlayerLine(const std::string& line) {
  NewPlayer p;
  const std::size_t tab = line.find('\t');
  p.name = line.substr(0, tab);
  while (!p.name.empty() && p.name.back() == ' ') p.name.pop_back();  // importgen pads to 16 bytes
  std::istringstream in(line.substr(tab + 1));
  std::vector<std::string> t;
  for (std::string w; in >> w;) t.push_back(w);
  // t[0] is the age; a fielder's next token is bats and hitter type run together ("RP").
  static const std::map<std::string, std::string> kDelivery = {{"R", "R"},   {"RO", "R"},  {"RS", "Rs"},
                                                               {"RU", "Ru"}, {"L", "L"},   {"LO", "L"},
                                                               {"LS", "Ls"}, {"LU", "Lu"}};
  // A pitcher's third token is his doubled value, a number; a fielder's is his seven abilities.
  p.isPitcher = t[3].find_first_not_of("0123456789") == std::string::npos;
  if (p.isPitcher) {
    p.tokens = {kDelivery.at(t[1]), t[2], t[3]};
    for (char c : t[4]) p.tokens.push_back(std::string(1, c));
    p.tokens.push_back(t[5]);
  } else {
    p.tokens = {t[1].substr(0, 1), t[1].substr(1, 1)};
    for (char c : t[2]) p.tokens.push_back(c == '.' ? "-" : std::string(1, c));
    for (char c : t[3]) p.tokens.push_back(std::string(1, c));
    p.tokens.insert(p.tokens.end(), {t[4], t[5], t[6]});
  }
  return p;
}

// The roster line of a hand-placed player: the slot's mark, his name, his converted codes and,
// for a pitcher, the slot's number.
std::string handPlacedLine(const NewPlayer& p, const std::string& mark, int carriedNumber) {
  std::string text = mark + " " + p.name;
  for (const std::string& t : p.tokens) text += " " + t;
  if (p.isPitcher) text += " " + std::to_string(carriedNumber);
  return text;
}

// Replaces one slot of a roster by a line given as tokens, through the roster's own reader.
void placeByHand(const std::string& rosterPath, int block, int slot, const std::string& line, bool isPitcher) {
  League league;
  readRosterFile(rosterPath, league);
  // Reading a one-player "roster" is not possible, so the hand edit goes into the text itself.
  std::string text = rosterText(league);
  const std::string old = isPitcher ? pitcherLineText(league.blocks[block].pitchers[slot])
                                    : fielderLineText(league.blocks[block].fielders[slot]);
  const std::size_t at = text.find(old);
  ASSERT_NE(at, std::string::npos);
  text.replace(at, old.size(), line + "\n");
  writeFile(rosterPath, text);
  // The writer's layout is the form every run leaves, so both directories are compared in it.
  readRosterFile(rosterPath, league);
  writeFile(rosterPath, rosterText(league));
}

TEST(LeagueSign, RookiesAndForeignPlayersLandAsIfPlacedByHandAndGrow) {
  LeagueDir a;
  ASSERT_EQ(a.run(kRookiegen).status, 0);
  const std::vector<std::string> rookies = splitLines(a.read("newdata.txt"));
  ASSERT_EQ(a.run(kImportgen).status, 0);
  const std::vector<std::string> foreigners = splitLines(a.read("newdata.txt"));
  // importgen cuts names to 16 bytes in its list; a shorter one is the whole name.
  auto shortNamed = [&](std::size_t from) {
    for (std::size_t i = from;; ++i)
      if (fromNewPlayerLine(foreigners.at(i)).name.size() < 16) return foreigners[i];
  };

  // A copy of the directory where the same players are placed by hand.
  TempDir handTop;
  const std::string hand = handTop.path() + "/league";
  std::filesystem::copy(a.path, hand);

  struct Case {
    std::string newPlayerLine;
    int block, slot;
  };
  const std::vector<Case> cases = {
      {rookies[0], 0, 2},       // a rookie fielder for a first-squad regular
      {rookies[24], 7, 11},     // a rookie pitcher for a second-squad closer
      {shortNamed(0), 3, 12},   // a foreign fielder for a bench player
      {shortNamed(12), 5, 0},   // a foreign pitcher for a starter
  };
  const League before = a.roster();
  for (const Case& c : cases) {
    const NewPlayer p = fromNewPlayerLine(c.newPlayerLine);
    const TeamBlock& block = before.blocks[c.block];
    const std::string target(p.isPitcher ? textOf(block.pitchers[c.slot].name) : textOf(block.fielders[c.slot].name));
    RunResult r = a.league({"sign", p.name, "--for", target});
    ASSERT_EQ(r.status, 0) << r.err;
    const std::string mark(p.isPitcher ? textOf(block.pitchers[c.slot].mark) : textOf(block.fielders[c.slot].mark));
    placeByHand(hand + "/out.txt", c.block, c.slot,
                handPlacedLine(p, mark, p.isPitcher ? block.pitchers[c.slot].carriedNumber : 0), p.isPitcher);
  }
  EXPECT_EQ(a.read("out.txt"), readFile(hand + "/out.txt"));

  // The signed players are registered and grow with the season like everyone else.
  const std::map<std::string, int> agesBefore = agesByName(a.read("data.txt"));
  RunResult season = a.run(kAgerun);
  ASSERT_EQ(season.status, 0) << season.err;
  EXPECT_EQ(season.out.find(notRegistered()), std::string::npos);
  const std::map<std::string, int> agesAfter = agesByName(a.read("data.txt"));
  for (const Case& c : cases) {
    const std::string name = fromNewPlayerLine(c.newPlayerLine).name;
    EXPECT_EQ(agesAfter.at(name), agesBefore.at(name) + 1) << cp932ToUtf8(name);
  }
}

TEST(LeagueMoves, SwapPromoteTradeAndSignThenTheSeasonRunsClean) {
  LeagueDir d;
  ASSERT_EQ(d.run(kRookiegen).status, 0);
  const League before = d.roster();
  auto fielder = [&](int block, int slot) { return std::string(textOf(before.blocks[block].fielders[slot].name)); };
  auto pitcher = [&](int block, int slot) { return std::string(textOf(before.blocks[block].pitchers[slot].name)); };
  struct Move {
    const char* what;
    std::string first, second;
    int blockA, slotA, blockB, slotB;
    bool isPitcher;
  };
  const std::vector<Move> moves = {
      {"regular and bench", fielder(0, 1), fielder(0, 12), 0, 1, 0, 12, false},
      {"starter and closer", pitcher(1, 0), pitcher(1, 11), 1, 0, 1, 11, true},
      {"promotion and demotion", fielder(2, 3), fielder(8, 3), 2, 3, 8, 3, false},
      {"trade between clubs", pitcher(3, 4), pitcher(4, 7), 3, 4, 4, 7, true},
  };
  for (const Move& m : moves) {
    RunResult r = d.league({"swap", m.first, m.second});
    ASSERT_EQ(r.status, 0) << m.what << ": " << r.err;
  }
  const std::string rookie = fromNewPlayerLine(splitLines(d.read("newdata.txt"))[0]).name;
  ASSERT_EQ(d.league({"sign", rookie, "--for", fielder(5, 5)}).status, 0);

  const League after = d.roster();
  for (const Move& m : moves) {
    // Each player stands in the other's slot; mark and number stay with the slot.
    if (m.isPitcher) {
      const PitcherLine &x = after.blocks[m.blockA].pitchers[m.slotA], &y = after.blocks[m.blockB].pitchers[m.slotB];
      EXPECT_EQ(textOf(x.name), m.second) << m.what;
      EXPECT_EQ(textOf(y.name), m.first) << m.what;
      EXPECT_EQ(x.carriedNumber, before.blocks[m.blockA].pitchers[m.slotA].carriedNumber) << m.what;
      EXPECT_EQ(x.ratings, before.blocks[m.blockB].pitchers[m.slotB].ratings) << m.what;
    } else {
      const FielderLine &x = after.blocks[m.blockA].fielders[m.slotA], &y = after.blocks[m.blockB].fielders[m.slotB];
      EXPECT_EQ(textOf(x.name), m.second) << m.what;
      EXPECT_EQ(textOf(y.name), m.first) << m.what;
      EXPECT_EQ(x.mark, before.blocks[m.blockA].fielders[m.slotA].mark) << m.what;
      EXPECT_EQ(x.abilities, before.blocks[m.blockB].fielders[m.slotB].abilities) << m.what;
    }
  }

  const std::map<std::string, int> agesBefore = agesByName(d.read("data.txt"));
  RunResult season = d.run(kAgerun);
  ASSERT_EQ(season.status, 0) << season.err;
  EXPECT_EQ(season.out.find(notRegistered()), std::string::npos);
  RunResult report = d.run(kTeamscan);
  ASSERT_EQ(report.status, 0) << report.err;
  EXPECT_EQ(report.out.find(notRegistered()), std::string::npos);
  const std::map<std::string, int> agesAfter = agesByName(d.read("data.txt"));
  for (const Move& m : moves) {
    EXPECT_EQ(agesAfter.at(m.first), agesBefore.at(m.first) + 1) << m.what;
    EXPECT_EQ(agesAfter.at(m.second), agesBefore.at(m.second) + 1) << m.what;
  }
  EXPECT_EQ(agesAfter.at(rookie), agesBefore.at(rookie) + 1);
  // Released, he is a prospect, and prospects age with the league.
  EXPECT_EQ(agesAfter.at(fielder(5, 5)), agesBefore.at(fielder(5, 5)) + 1) << "the released player ages as a prospect";
}

TEST(LeagueProspects, EarlierClassesStayProspectsUntilSigned) {
  LeagueDir d;
  ASSERT_EQ(d.run(kRookiegen).status, 0);
  const std::vector<std::string> firstClass = splitLines(d.read("newdata.txt"));
  ASSERT_EQ(d.run(kImportgen).status, 0);
  ASSERT_EQ(d.run(kRookiegen).status, 0);

  RunResult listed = d.league({"prospects"});
  ASSERT_EQ(listed.status, 0) << listed.err;
  const std::vector<std::string> rows = splitLines(listed.out);
  ASSERT_EQ(rows.size(), 1u + 42 + 18 + 42);
  for (const std::string& line : firstClass) {
    const NewPlayer p = fromNewPlayerLine(line);
    // His row shows his roster codes exactly as a hand-placed line would carry them.
    std::string codes;
    for (const std::string& t : p.tokens)
      for (char c : t)
        if (c != '+') codes += c;
    bool found = false;
    for (const std::string& row : rows) {
      std::string compact;  // signs dropped: the table writes +1 where the new player file writes 1
      for (char c : row)
        if (c != ' ' && c != '+') compact += c;
      found = found || (compact.find(p.name) != std::string::npos && compact.find(codes) != std::string::npos);
    }
    EXPECT_TRUE(found) << cp932ToUtf8(line);
  }

  // Signing moves him off the list and puts the released player at its top.
  const NewPlayer signing = fromNewPlayerLine(firstClass[0]);
  const std::string released(textOf(d.roster().blocks[0].fielders[0].name));
  ASSERT_EQ(d.league({"sign", signing.name, "--for", released}).status, 0);
  const std::vector<std::string> after = splitLines(d.league({"prospects"}).out);
  ASSERT_EQ(after.size(), rows.size());
  EXPECT_NE(after[1].find(released), std::string::npos);
  for (const std::string& row : after) EXPECT_EQ(row.find(signing.name + " "), std::string::npos);
}

TEST(LeagueProspects, TheNewPlayerFileAndTheListShowTheSameLines) {
  LeagueDir d;
  for (const std::string& generator : {kRookiegen, kImportgen}) {
    std::filesystem::remove(d.path + "/prospects.txt");
    ASSERT_EQ(d.run(generator).status, 0);
    // The list was written from the generator's records, the conversion reads the printed file.
    // (importgen first keeps the rookies the deleted list lacked: its own players come last.)
    const std::vector<std::string> listed = splitLines(d.read("prospects.txt"));
    const std::vector<std::string> printed = splitLines(d.read("newdata.txt"));
    ASSERT_EQ(listed.size(), generator == kRookiegen ? 42u : 42u + 18u);
    const std::size_t first = listed.size() - printed.size();
    for (std::size_t i = 0; i < printed.size(); ++i) {
      const std::optional<Prospect> p = prospectFromNewPlayerLine(printed[i]);
      ASSERT_TRUE(p.has_value()) << cp932ToUtf8(printed[i]);
      if (p->name().size() < 16) {
        EXPECT_EQ(prospectLine(*p), listed[first + i] + "\n") << cp932ToUtf8(printed[i]);
      }
    }
  }

  // A league from before the list: its latest class is still a prospect, and the next
  // generator run keeps it in the list.
  std::filesystem::remove(d.path + "/prospects.txt");
  const std::vector<std::string> earlier = splitLines(d.read("newdata.txt"));
  EXPECT_EQ(splitLines(d.league({"prospects"}).out).size(), 1 + earlier.size());
  ASSERT_EQ(d.run(kRookiegen).status, 0);
  EXPECT_EQ(splitLines(d.read("prospects.txt")).size(), earlier.size() + 42);
}

TEST(LeagueCommands, RefusalsAndBadCommandLinesChangeNothing) {
  LeagueDir d;
  ASSERT_EQ(d.run(kRookiegen).status, 0);
  const League league = d.roster();
  const std::string regular(textOf(league.blocks[0].fielders[0].name));
  const std::string other(textOf(league.blocks[1].fielders[0].name));
  const std::string starter(textOf(league.blocks[0].pitchers[0].name));
  const std::vector<std::string> newPlayers = splitLines(d.read("newdata.txt"));
  const std::string rookieFielder = fromNewPlayerLine(newPlayers[0]).name;
  const std::string rookiePitcher = fromNewPlayerLine(newPlayers[30]).name;
  struct Case {
    const char* what;
    std::vector<std::string> args;
    int status;
    std::string message;
  };
  const std::vector<Case> cases = {
      {"unknown prospect", {"sign", "Nobody", "--for", regular}, 1, "no prospect is named 'Nobody'"},
      {"pitcher for a fielder's slot", {"sign", rookiePitcher, "--for", regular}, 1, "a prospect takes the slot of a player of his own kind"},
      {"rostered player as prospect", {"sign", other, "--for", regular}, 1, "is already on the roster"},
      {"unknown rostered player", {"sign", rookieFielder, "--for", "Nobody"}, 1, "no rostered player is named 'Nobody'"},
      {"swap fielder and pitcher", {"swap", regular, starter}, 1, "only players of one kind swap slots"},
      {"swap with himself", {"swap", regular, regular}, 1, "cannot swap with himself"},
      {"club that does not exist", {"show", "Nobody"}, 1, "no club or player is named 'Nobody'"},
      {"undo in a league that kept no undo levels", {"undo"}, 1, "no earlier change can be taken back"},
      {"sign without --for", {"sign", rookieFielder}, 2, "--for PLAYER"},
      {"unknown option", {"swap", "--force", regular, other}, 2, "unknown option '--force'"},
      {"squad 3", {"show", "--squad", "3"}, 2, "--squad takes 1 or 2"},
      {"club 7", {"show", "7"}, 1, "no club or player is named '7'; the clubs are 1 "},
      // Typed as a UTF-8 terminal sends it, answered in the C locale's CP932.
      {"club ０", {"show", "０"}, 1, cp932("no club or player is named '０'; the clubs are 1 ")},
      {"unknown command", {"trade", regular, other}, 2, "'trade' is not a league command"},
      {"misspelt command", {"shwo", "1"}, 2, "'shwo' is not a league command (did you mean 'show'?)"},
      {"misspelt option", {"show", "--sqaud", "1"}, 2, "unknown option '--sqaud' (did you mean '--squad'?)"},
      {"a negative number of seasons", {"season", "-1"}, 2, "N is a number of seasons from 1 to 100000, not '-1'"},
      {"no command", {}, 2, "usage: league COMMAND"},
  };
  // As a league whose kept changes were all taken back or given up.
  std::filesystem::remove(d.path + "/.league/undo-levels");
  const std::string roster = d.read("out.txt"), prospects = d.read("prospects.txt"), registry = d.read("data.txt");
  for (const Case& c : cases) {
    RunResult r = d.league(c.args);
    EXPECT_EQ(r.status, c.status) << c.what;
    EXPECT_NE(r.err.find(c.message), std::string::npos) << c.what << ": " << r.err;
    EXPECT_EQ(d.read("out.txt"), roster) << c.what;
    EXPECT_EQ(d.read("prospects.txt"), prospects) << c.what;
    EXPECT_EQ(d.read("data.txt"), registry) << c.what;
  }
}

TEST(LeagueUndo, TakesBackTheLastChangesByteForByteAndOnlyWhenNothingChangedSince) {
  LeagueDir d;
  const char* const kFiles[] = {"out.txt", "data.txt", "data2.txt", "history.txt", "out2.txt"};
  std::map<std::string, std::string> original;
  for (const char* f : kFiles) original[f] = fileExists(d.path + "/" + f) ? d.read(f) : "<missing>";
  ASSERT_EQ(d.run(kAgerun).status, 0);  // a registry log and a history to cut back to
  std::map<std::string, std::string> before;
  for (const char* f : kFiles) before[f] = d.read(f);

  ASSERT_EQ(d.run(kAgerun).status, 0);
  ASSERT_EQ(d.run(kTeamscan).status, 0);
  // The report is the last change, the season the one before it.
  RunResult report = d.league({"undo"});
  ASSERT_EQ(report.status, 0) << report.err;
  EXPECT_NE(report.out.find("undone: the club report (teamscan, "), std::string::npos) << report.out;
  EXPECT_FALSE(fileExists(d.path + "/teamscan.txt"));
  RunResult season = d.league({"undo"});
  ASSERT_EQ(season.status, 0) << season.err;
  EXPECT_NE(season.out.find("undone: a season's growth (agerun, "), std::string::npos) << season.out;
  for (const char* f : kFiles) EXPECT_EQ(d.read(f), before[f]) << f;

  // The first season goes too.
  ASSERT_EQ(d.league({"undo"}).status, 0);
  for (const char* f : kFiles) EXPECT_EQ(fileExists(d.path + "/" + f) ? d.read(f) : "<missing>", original[f]) << f;

  // A hand edit after the season would be lost by undoing it: refused, naming the file.
  ASSERT_EQ(d.run(kAgerun).status, 0);
  const std::string edited = d.read("out.txt") + "\n";
  writeFile(d.path + "/out.txt", edited);
  RunResult refused = d.league({"undo"});
  EXPECT_EQ(refused.status, 1);
  EXPECT_NE(refused.err.find("out.txt: changed since 'agerun'"), std::string::npos) << refused.err;
  EXPECT_EQ(d.read("out.txt"), edited);
}

TEST(LeagueShow, TablesByClubSquadAndLocale) {
  LeagueDir d;
  const League league = d.roster();
  RunResult all = d.league({"show"});
  ASSERT_EQ(all.status, 0) << all.err;
  EXPECT_EQ(splitLines(all.out).size(), 1u + 336);

  // The club by its name as the user types it in a UTF-8 terminal, and by its number.
  const std::string firstRegular(textOf(league.blocks[7].fielders[0].name));
  RunResult byNumber = d.league({"show", "2", "--squad", "2"});
  RunResult byName = runIn(d.path, kLeague, {"show", cp932ToUtf8(cp932("北嶺ベアーズ")), "--squad=2"}, kUtf8);
  ASSERT_EQ(byNumber.status, 0) << byNumber.err;
  ASSERT_EQ(byName.status, 0) << byName.err;
  EXPECT_EQ(cp932ToUtf8(byNumber.out), byName.out);
  const std::vector<std::string> rows = splitLines(byNumber.out);
  ASSERT_EQ(rows.size(), 1u + 28);
  EXPECT_NE(rows[1].find(firstRegular), std::string::npos);
  EXPECT_NE(rows[1].find(cp932("２軍")), std::string::npos);

  // Columns line up: every row puts the name column at the same display column.
  const std::size_t nameColumn = rows[0].find(cp932("選手名"));
  for (std::size_t i = 1; i < rows.size(); ++i) {
    const std::string name(i <= 16 ? textOf(league.blocks[7].fielders[i - 1].name)
                                   : textOf(league.blocks[7].pitchers[i - 17].name));
    EXPECT_EQ(rows[i].find(name, nameColumn - 2), nameColumn) << cp932ToUtf8(rows[i]);
  }

  // A rostered player missing from the registry is marked.
  // His lines are those that start with his name: a search anywhere in the text could match the
  // end of another name, CP932 second bytes included, and take that player out instead.
  std::string registry;
  int removed = 0;
  for (const std::string& line : splitLines(d.read("data.txt"))) {
    if (line.rfind(firstRegular + " ", 0) == 0) {
      ++removed;
    } else {
      registry += line + "\n";
    }
  }
  ASSERT_EQ(removed, 1);
  writeFile(d.path + "/data.txt", registry);
  const std::vector<std::string> marked = splitLines(d.league({"show", "2", "--squad", "2"}).out);
  EXPECT_NE(marked[1].find(cp932("未登録")), std::string::npos);
  EXPECT_EQ(marked[2].find(cp932("未登録")), std::string::npos);
}

// A table row's whitespace-separated fields.
std::vector<std::string> rowFields(const std::string& line) {
  std::istringstream in(line);
  std::vector<std::string> out;
  for (std::string f; in >> f;) out.push_back(f);
  return out;
}

// The texts of the cells of each row of the page's table under `sectionId`, tags stripped.
std::vector<std::vector<std::string>> pageTableRows(const std::string& page, const std::string& sectionId) {
  const std::size_t begin = page.find("<section id=\"" + sectionId + "\"");
  const std::size_t end = page.find("</section>", begin);
  std::vector<std::vector<std::string>> rows;
  if (begin == std::string::npos || end == std::string::npos) return rows;
  const std::string section = page.substr(begin, end - begin);
  for (std::size_t at = section.find("<tr>"); at != std::string::npos; at = section.find("<tr>", at + 1)) {
    const std::string row = section.substr(at, section.find("</tr>", at) - at);
    if (row.find("<td") == std::string::npos) continue;
    std::vector<std::string> cells;
    for (std::size_t td = row.find("<td"); td != std::string::npos; td = row.find("<td", td + 1)) {
      const std::string html = row.substr(td, row.find("</td>", td) - td);
      std::string text;
      bool inTag = false;
      for (char c : html) {
        if (c == '<') inTag = true;
        else if (c == '>') inTag = false;
        else if (!inTag) text += c;
      }
      cells.push_back(text);
    }
    rows.push_back(cells);
  }
  return rows;
}

TEST(LeagueShow, RetireCandidatesShowTheAverageTheyFallBelowAndTheProjectionThePageShows) {
  LeagueDir d;
  const RunResult candidates = d.league({"show", "--retire-candidates"});
  ASSERT_EQ(candidates.status, 0) << candidates.err;
  const std::vector<std::string> rows = splitLines(candidates.out);
  ASSERT_GT(rows.size(), 1u) << "a new league has players past their peak below their squad";
  const std::vector<std::string> head = rowFields(rows[0]);
  ASSERT_GE(head.size(), 3u);
  EXPECT_EQ(head[head.size() - 3], cp932("軍の平均"));
  EXPECT_EQ(head[head.size() - 2], cp932("来季予測"));

  ASSERT_EQ(d.league({"view"}).status, 0);
  // The page's table: ..., points, squad average, next season, projected peak.
  std::map<std::string, std::vector<std::string>> onPage;
  for (const std::vector<std::string>& cells : pageTableRows(d.read("league.html"), "retireCandidates")) {
    ASSERT_GE(cells.size(), 5u);
    onPage[cp932(cells[4])] = cells;
  }
  ASSERT_EQ(onPage.size(), rows.size() - 1);
  for (std::size_t i = 1; i < rows.size(); ++i) {
    const std::vector<std::string> his = rowFields(rows[i]);
    ASSERT_GE(his.size(), 8u) << cp932ToUtf8(rows[i]);
    const auto page = onPage.find(his[4]);
    ASSERT_NE(page, onPage.end()) << cp932ToUtf8(rows[i]);
    const std::vector<std::string>& cells = page->second;
    SCOPED_TRACE(cp932ToUtf8(rows[i]));
    EXPECT_EQ(his[his.size() - 2], cells[cells.size() - 3]) << "squad average";
    EXPECT_EQ(his[his.size() - 1], cells[cells.size() - 2]) << "next season";
    EXPECT_LT(std::stod(his[his.size() - 5]), std::stod(his[his.size() - 2])) << "his points fall below the average";
  }
}

TEST(LeagueShow, APlayersCardExplainsEverySeasonByTheGrowthModel) {
  LeagueDir d;
  for (int season = 0; season < 3; ++season) ASSERT_EQ(d.run(kAgerun).status, 0);
  const League league = d.roster();
  const std::string name(textOf(league.blocks[0].fielders[0].name));
  std::vector<HistoryRecord> his;
  for (const HistoryRecord& r : readHistory(d.path + "/history.txt"))
    if (r.name() == name) his.push_back(r);
  ASSERT_EQ(his.size(), 4u);
  // The keeper names his ratings; the card labels them so.
  std::string conf;
  for (const std::string& line : splitLines(d.read("league.conf"))) {
    conf += (line.rfind("fielder-ratings = ", 0) == 0 ? cp932("fielder-ratings = ミート パワー 走力 肩力 守備 捕球 選球眼") : line) + "\n";
  }
  writeFile(d.path + "/league.conf", conf);

  RunResult card = d.league({"show", name});
  ASSERT_EQ(card.status, 0) << card.err;
  const std::string text = cp932ToUtf8(card.out);
  const std::vector<std::string> lines = splitLines(text);
  EXPECT_EQ(lines[0].rfind(cp932ToUtf8(name) + "  野手  ", 0), 0u) << lines[0];
  EXPECT_NE(lines[0].find(" 1軍 枠1 "), std::string::npos) << lines[0];
  EXPECT_NE(text.find("能力  ミート " + std::string(textOf(league.blocks[0].fielders[0].abilities[0]))), std::string::npos) << text;

  // Each season's line: its change of points is the history's, its expected change is the growth
  // model's for the records around it, and expected plus chance is the change (each to 0.1).
  static const std::regex kSeason(R"(^ +(\d+) +(\d+) +(\d+) +([+-]\d+) +(\S+) +(\S+)  )");
  int seasons = 0;
  for (const std::string& line : lines) {
    std::smatch m;
    if (!std::regex_search(line, m, kSeason)) continue;
    const std::size_t s = std::stoul(m[1]);
    ASSERT_TRUE(s >= 1 && s < his.size()) << line;
    const std::optional<SeasonExplanation> e = explainSeason(his[s - 1], his[s]);
    ASSERT_TRUE(e.has_value()) << line;
    const int change = std::stoi(m[4]);
    const double expected = std::stod(m[5]), chance = std::stod(m[6]);
    EXPECT_EQ(change, his[s].abilityPoints() - his[s - 1].abilityPoints()) << line;
    EXPECT_NEAR(expected, e->expectedPoints, 0.05 + 1e-9) << line;
    EXPECT_NEAR(expected + chance, change, 0.1 + 1e-9) << line;
    ++seasons;
  }
  EXPECT_EQ(seasons, 3) << text;
  EXPECT_NE(text.find("通算 3 シーズン: 実際 " + formatText("%+d", his[3].abilityPoints() - his[0].abilityPoints())),
            std::string::npos)
      << text;

  // A name drawn before him: his card is still his own career, and says how many came before.
  writeFile(d.path + "/history.txt", historyLine(his[0]) + d.read("history.txt"));
  RunResult second = d.league({"show", name});
  ASSERT_EQ(second.status, 0) << second.err;
  EXPECT_NE(cp932ToUtf8(second.out).find("この名前の 2 人目の選手 (前の 1 人"), std::string::npos) << second.out;
  EXPECT_EQ(std::count(second.out.begin(), second.out.end(), '\n'), std::count(card.out.begin(), card.out.end(), '\n') + 1);

  // A name that matches nobody is answered with the closest names: one letter too many leaves
  // his the closest, since no name ends in that letter.
  RunResult unknown = d.league({"show", name + "X"});
  EXPECT_EQ(unknown.status, 1);
  EXPECT_NE(unknown.err.find("no club or player is named"), std::string::npos) << unknown.err;
  EXPECT_NE(unknown.err.find("'" + name + "'"), std::string::npos) << unknown.err;
}

}  // namespace

