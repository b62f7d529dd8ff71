// Front-door cases: see front_door.h.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <unordered_set>

#include "base/files.h"
#include "base/text.h"
#include "playercore/roster.h"
#include "tests/front_door.h"

namespace {

void mustRun(const DoorLeague& l, const std::vector<std::string>& commandLine) {
  const RunResult r = l.run(commandLine);
  ASSERT_EQ(r.status, 0) << commandLine.front() << ": " << r.err;
}

void chmodFile(const DoorLeague& l, const std::string& name, mode_t mode) {
  ASSERT_EQ(::chmod(l.file(name).c_str(), mode), 0) << name;
}

// Every registry entry of a rostered player goes, so the next season grows nobody and appends
// no history; the prospects keep the registry from being empty, which agerun would refuse.
void unregisterTheRoster(const DoorLeague& l) {
  auto league = std::make_unique<League>();
  readRosterFile(l.file("out.txt"), *league);
  std::unordered_set<std::string> rostered;
  for (const TeamBlock& block : league->blocks) {
    for (const FielderLine& f : block.fielders) rostered.insert(std::string(textOf(f.name)));
    for (const PitcherLine& p : block.pitchers) rostered.insert(std::string(textOf(p.name)));
  }
  std::string kept;
  for (const std::string& line : splitLines(readFile(l.file("data.txt")))) {
    if (!rostered.count(line.substr(0, line.find(' ')))) kept += line + "\n";
  }
  ASSERT_FALSE(kept.empty());
  writeFile(l.file("data.txt"), kept);
}

// The newest undo level's file, as the index lists it last.
std::string newestLevel(const DoorLeague& l) {
  const std::string index = readFile(l.file(".league/undo-levels"));
  const std::size_t last = index.find_last_of("0123456789");
  EXPECT_NE(last, std::string::npos) << index;
  return ".league/undo-" + index.substr(last == std::string::npos ? 0 : last, 1);
}

// The files an undo of a season may change; a case that must leave one alone says so through
// its check.
const std::set<std::string> kUndoChanges = {"league/out.txt",      "league/data.txt",     "league/data2.txt",
                                            "league/history.txt",  "league/out2.txt",     "league/teamscan.txt",
                                            "league/prospects.txt", "league/data.bak",    "league/out.bak",
                                            "league/season.undo",  "league/out2.bak",     "league/prospects.bak"};

/// A season to take back: `setUp` brings the league to where the season starts, the league is
/// photographed, and then `season` runs (agerun, perhaps a report after it); the case's undo is
/// the last of `undos`.
struct SeasonCase {
  std::string name;
  std::function<void(DoorLeague&)> setUp;
  std::vector<std::vector<std::string>> season = {{"agerun"}};
  int undos = 1;
  std::string outHas = "undone: a season's growth (agerun, ";
};

// After the undo every league file, the backups included, is as the season found it, byte for
// byte and mode for mode.
void expectAsBeforeTheSeason(const DirSnapshot& beforeSeason, const DoorLeague& l) {
  DirSnapshot before = beforeSeason;
  DirSnapshot after = snapshotDir(l.path);
  for (DirSnapshot* snapshot : {&before, &after}) {
    std::erase_if(*snapshot, [](const auto& entry) { return isJournalPath("league/" + entry.first); });
  }
  std::set<std::string> names;
  for (const auto& [name, state] : before) names.insert(name);
  for (const auto& [name, state] : after) names.insert(name);
  for (const std::string& name : names) {
    auto b = before.find(name);
    auto a = after.find(name);
    if (b == before.end()) {
      ADD_FAILURE() << name << " is left over from the undone season";
    } else if (a == after.end()) {
      ADD_FAILURE() << name << " was lost by the undo";
    } else if (!(b->second == a->second)) {
      ADD_FAILURE() << name << " is not as it was before the season (" << b->second.bytes.size() << " bytes, mode "
                    << std::oct << b->second.mode << " before; " << std::dec << a->second.bytes.size()
                    << " bytes, mode " << std::oct << a->second.mode << " now)";
    }
  }
}

void runSeasonCase(const SeasonCase& c) {
  auto beforeSeason = std::make_shared<DirSnapshot>();
  DoorCase door;
  door.name = c.name;
  door.prepare = [&c, beforeSeason](DoorLeague& l) {
    if (c.setUp) c.setUp(l);
    *beforeSeason = snapshotDir(l.path);
    for (const auto& step : c.season) mustRun(l, step);
    for (int i = 1; i < c.undos; ++i) mustRun(l, {"league", "undo"});
  };
  door.commandLine = {"league", "undo"};
  door.changes = kUndoChanges;
  door.check = [&c, beforeSeason](const DoorLeague& l, const RunResult& r) {
    EXPECT_NE(r.out.find(c.outHas), std::string::npos) << r.out;
    expectAsBeforeTheSeason(*beforeSeason, l);
  };
  runDoorCase(door);
}

TEST(FrontDoorUndo, TakesBackExactlyItsOwnSeason) {
  const std::vector<SeasonCase> cases = {
      {"the first season: the creation log comes back, the new registry log goes", nullptr},
      {"a season that appended no history keeps the season before it",
       [](DoorLeague& l) {
         mustRun(l, {"agerun"});
         unregisterTheRoster(l);
       }},
      {"the growth log of the season before comes back, and a report of the undone season goes",
       [](DoorLeague& l) { mustRun(l, {"agerun"}); }, {{"agerun"}, {"teamscan"}}, 2},
      {"a report from before the season describes the league again and stays, read-only or not",
       [](DoorLeague& l) {
         mustRun(l, {"agerun"});
         mustRun(l, {"teamscan"});
         chmodFile(l, "teamscan.txt", 0444);
       }},
      {"a league that had no growth log gets none back",
       [](DoorLeague& l) {
         mustRun(l, {"agerun"});
         ASSERT_EQ(std::remove(l.file("out2.txt").c_str()), 0);
       }},
      {"generators after the last season keep their history lines",
       [](DoorLeague& l) {
         mustRun(l, {"agerun"});
         mustRun(l, {"rookiegen"});
       }},
      {"backups and files of their keeper's modes get those modes back",
       [](DoorLeague& l) {
         mustRun(l, {"agerun"});
         chmodFile(l, "data.txt", 0600);
         chmodFile(l, "out.txt", 0640);
         chmodFile(l, "data.bak", 0644);
         chmodFile(l, "out.bak", 0644);
       }},
      {"an agerun of an older version left its own undo record and copies, which the season removes and the undo "
       "puts back",
       [](DoorLeague& l) {
         writeFile(l.file("season.undo"), "season undo record 4\n");
         writeFile(l.file("out2.bak"), "old growth log\n");
         writeFile(l.file("prospects.bak"), "old prospects\n");
       }},
  };
  for (const SeasonCase& c : cases) runSeasonCase(c);
}

// A league after one season, ready to be undone.
void oneSeason(DoorLeague& l) { mustRun(l, {"agerun"}); }

// Replaces the first occurrence of `from` in a league file.
void edit(const DoorLeague& l, const std::string& name, const std::string& from, const std::string& to) {
  std::string text = readFile(l.file(name));
  const std::size_t at = text.find(from);
  ASSERT_NE(at, std::string::npos) << name << " lacks " << from;
  writeFile(l.file(name), text.replace(at, from.size(), to));
}

/// A situation in which `league undo` must refuse, saying `errHas`, and change no file.
struct Refusal {
  std::string name;
  std::function<void(DoorLeague&)> prepare;
  std::string errHas;
};

void runRefusal(const Refusal& r) {
  DoorCase c;
  c.name = r.name;
  c.prepare = r.prepare;
  c.commandLine = {"league", "undo"};
  c.status = 1;
  c.errHas = r.errHas;
  // A run that waited on a FIFO would hold the lock for ever; this one is stopped instead.
  c.timeLimit = 120;
  runDoorCase(c);
}

void fifoAsNewestLevel(DoorLeague& l) {
  oneSeason(l);
  const std::string level = newestLevel(l);
  ASSERT_EQ(std::remove(l.file(level).c_str()), 0);
  ASSERT_EQ(::mkfifo(l.file(level).c_str(), 0644), 0);
}

TEST(FrontDoorUndo, RefusesWhatIsNotItsOwnAndChangesNothing) {
  const std::vector<Refusal> cases = {
      {"the season's history lines were taken off by hand",
       [](DoorLeague& l) {
         mustRun(l, {"agerun"});
         const std::string history = readFile(l.file("history.txt"));
         mustRun(l, {"agerun"});
         writeFile(l.file("history.txt"), history);
       },
       "history.txt: changed since 'agerun'"},
      {"a line was added to the history after the season",
       [](DoorLeague& l) {
         oneSeason(l);
         const std::vector<std::string> lines = splitLines(readFile(l.file("history.txt")));
         writeFile(l.file("history.txt"), readFile(l.file("history.txt")) + lines.back() + "\n");
       },
       "history.txt: changed since 'agerun'"},
      {"the registry's backup is not the season's",
       [](DoorLeague& l) {
         oneSeason(l);
         writeFile(l.file("data.bak"), "another registry\n");
       },
       "data.bak: changed since 'agerun'"},
      {"a byte of the newest level was changed",
       [](DoorLeague& l) {
         oneSeason(l);
         edit(l, newestLevel(l), "what a%20season's%20growth", "what a%20season's%20grow7h");
       },
       "the undo level is damaged (its checksum does not match)"},
      {"the newest two levels were swapped",
       [](DoorLeague& l) {
         oneSeason(l);
         const std::string newest = newestLevel(l);
         const std::string index = readFile(l.file(".league/undo-levels"));
         const std::string before = ".league/undo-" + std::string(1, index[index.size() - 4]);
         const std::string text = readFile(l.file(newest));
         writeFile(l.file(newest), readFile(l.file(before)));
         writeFile(l.file(before), text);
       },
       "the levels are not in the order they were written"},
      {"every kept change was taken back: the oldest ones are beyond the kept levels",
       [](DoorLeague& l) {
         // The league's making took three changes; eight seasons make eleven, one more than kept.
         for (int season = 0; season < 8; ++season) mustRun(l, {"agerun"});
         for (int undo = 0; undo < 10; ++undo) mustRun(l, {"league", "undo"});
       },
       "no earlier change can be taken back"},
      {"a FIFO at the newest level's name is refused, not read", fifoAsNewestLevel, "is not a regular file"},
  };
  for (const Refusal& c : cases) runRefusal(c);
}

// Root writes through any mode, so only the mode bits tell that the user protected a file.
TEST(FrontDoorUndo, LeavesReadOnlyFilesAsTheyAre) {
  struct ReadOnly {
    const char* file;
    const char* verb;
  };
  const std::vector<ReadOnly> files = {
      {"out.txt", "replace"}, {"data.txt", "replace"}, {"data2.txt", "cut back"},
      {"history.txt", "cut back"}, {"out2.txt", "replace"}, {"out.bak", "replace"},
  };
  for (const ReadOnly& f : files) {
    const std::string file = f.file;
    runRefusal({"read-only " + file,
                [file](DoorLeague& l) {
                  // The second season, so that every file was there before it.
                  mustRun(l, {"agerun"});
                  mustRun(l, {"agerun"});
                  chmodFile(l, file, 0444);
                },
                file + ": cannot " + f.verb + ": the file is read-only"});
  }
  runRefusal({"read-only report of the season",
              [](DoorLeague& l) {
                mustRun(l, {"agerun"});
                mustRun(l, {"teamscan"});
                chmodFile(l, "teamscan.txt", 0444);
              },
              "teamscan.txt: cannot delete: the file is read-only"});
}

TEST(FrontDoorUndo, CheckReportsALevelThatUndoWouldRefuse) {
  struct CheckCase {
    std::string name;
    std::function<void(DoorLeague&)> prepare;
    std::string finding;  // what check prints about the level; empty: it names no level
  };
  const std::vector<CheckCase> cases = {
      {"a sound level", oneSeason, ""},
      {"a damaged level",
       [](DoorLeague& l) {
         oneSeason(l);
         edit(l, newestLevel(l), "what a%20season's%20growth", "what a%20season's%20grow7h");
       },
       ": error: the undo level is damaged (its checksum does not match)"},
      {"a FIFO at the newest level's name, which check must not wait on", fifoAsNewestLevel,
       ": error: is not a regular file"},
  };
  for (const CheckCase& k : cases) {
    DoorCase c;
    c.name = k.name;
    c.prepare = k.prepare;
    c.commandLine = {"league", "check"};
    c.status = k.finding.empty() ? 0 : 1;
    c.timeLimit = 120;
    c.check = [finding = k.finding](const DoorLeague&, const RunResult& r) {
      if (finding.empty()) {
        EXPECT_EQ(r.out.find(".league/undo-"), std::string::npos) << r.out;
      } else {
        EXPECT_NE(r.out.find(finding), std::string::npos) << r.out;
        EXPECT_NE(r.out.find(".league/undo-"), std::string::npos) << r.out;
      }
    };
    runDoorCase(c);
  }
}

}  // namespace

// A league directory kept by an older version: its bookkeeping beside the league files, and the
// leftovers of a run interrupted before its commit point. The first program run there moves it
// all into the hidden folder, says so once, and the undo levels it kept still take back their
// changes.
TEST(FrontDoorUndo, AnOlderLeagueIsTakenOverWithItsUndoLevels) {
  DoorLeague l;
  mustRun(l, {"league", "season", "--quiet"});
  const DirSnapshot beforeSecond = snapshotDir(l.path);
  mustRun(l, {"league", "season", "--quiet"});

  namespace fs = std::filesystem;
  for (const OlderPlace& place : kOlderPlaces) {
    if (fs::exists(l.file(place.now))) fs::rename(l.file(place.now), l.file(place.older));
  }
  fs::remove(l.file(".league"));  // empty now: fails the test below if anything stayed
  ASSERT_FALSE(fs::exists(l.file(".league")));
  writeFile(l.file(".league-run"), "agerun\n");
  writeFile(l.file(".league-new.out.txt"), "half a roster\n");

  const RunResult first = l.run({"league", "log", "-n", "1"});
  ASSERT_EQ(first.status, 0) << first.err;
  EXPECT_NE(first.err.find("an interrupted run of agerun left run files but no commit record"), std::string::npos)
      << first.err;
  EXPECT_NE(first.err.find("league log: the league's own files (prospects.since, season.seeds, .undo-"),
            std::string::npos)
      << first.err;
  for (const auto& [name, state] : snapshotDir(l.path)) {
    const bool atTop = name.find('/') == std::string::npos;
    EXPECT_FALSE(atTop && name != ".league" && name.rfind(".", 0) == 0) << name << " stayed where it was";
    EXPECT_NE(name, "prospects.since");
    EXPECT_NE(name, "season.seeds");
  }
  EXPECT_EQ(l.run({"league", "check"}).status, 0);

  // The level kept before the move takes back the second season, to the byte and the mode.
  const RunResult undo = l.run({"league", "undo"});
  ASSERT_EQ(undo.status, 0) << undo.err;
  EXPECT_EQ(undo.err, "");
  // The seeds are never taken back: the season undone keeps its seed for when it is played again.
  DirSnapshot expected = beforeSecond;
  expected[".league/season.seeds"] = snapshotDir(l.path).at(".league/season.seeds");
  expectAsBeforeTheSeason(expected, l);
}
