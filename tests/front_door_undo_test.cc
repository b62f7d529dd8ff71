// Front-door cases: see front_door.h.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <memory>
#include <set>
#include <string>
#include <unordered_set>

#include "front_door.h"
#include "roster.h"
#include "text.h"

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

// A league from before the log and the undo levels: its last agerun left only season.undo and
// the backups, which is what the cases of this file take back.
void forgetJournal(const DoorLeague& l) {
  std::remove(l.file(".undo-levels").c_str());
  for (int level = 0; level < 10; ++level) std::remove(l.file(".undo-" + std::to_string(level)).c_str());
}

// The files an undo may change; a case that must leave one alone says so through its check.
const std::set<std::string> kUndoChanges = {"league/out.txt",     "league/data.txt",    "league/data2.txt",
                                            "league/history.txt", "league/out2.txt",    "league/season.undo",
                                            "league/teamscan.txt", "league/prospects.txt"};

/// A season to take back: `setUp` brings the league to where the season starts, the league is
/// photographed, and then `season` runs (agerun, perhaps a report after it).
struct SeasonCase {
  std::string name;
  std::function<void(DoorLeague&)> setUp;
  std::vector<std::vector<std::string>> season = {{"agerun"}};
  std::string outHas = "undone: the league is back as it was before the last agerun";
};

// After the undo every league file is as the season found it, byte for byte and mode for mode;
// only the backups that season made remain, as after any agerun, and its record is used up.
void expectAsBeforeTheSeason(const DirSnapshot& beforeSeason, const DoorLeague& l) {
  DirSnapshot before = beforeSeason;
  DirSnapshot after = snapshotDir(l.path);
  EXPECT_FALSE(after.count("season.undo")) << "a season is undone once";
  for (const char* backup : {"out.bak", "data.bak", "out2.bak", "prospects.bak", "season.undo"}) {
    before.erase(backup);
    after.erase(backup);
  }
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
      ADD_FAILURE() << name << " is not as it was before the season (" << b->second.bytes.size() << " bytes before, "
                    << a->second.bytes.size() << " now)";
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
    forgetJournal(l);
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
       [](DoorLeague& l) { mustRun(l, {"agerun"}); }, {{"agerun"}, {"teamscan"}},
       "teamscan.txt reported the undone season and was removed"},
      {"a report from before the season describes the league again and stays, read-only or not",
       [](DoorLeague& l) {
         mustRun(l, {"agerun"});
         mustRun(l, {"teamscan"});
         chmodFile(l, "teamscan.txt", 0444);
       }},
      {"a league that had no growth log gets none back, whatever old backup lay about",
       [](DoorLeague& l) {
         mustRun(l, {"agerun"});
         ASSERT_EQ(std::remove(l.file("out2.txt").c_str()), 0);
       }},
      {"generators after the last season keep their history lines",
       [](DoorLeague& l) {
         mustRun(l, {"agerun"});
         mustRun(l, {"rookiegen"});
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
  c.prepare = [prepare = r.prepare](DoorLeague& l) {
    prepare(l);
    forgetJournal(l);
  };
  c.commandLine = {"league", "undo"};
  c.status = 1;
  c.errHas = r.errHas;
  runDoorCase(c);
}

void fifoAsRecord(DoorLeague& l) {
  oneSeason(l);
  ASSERT_EQ(std::remove(l.file("season.undo").c_str()), 0);
  ASSERT_EQ(::mkfifo(l.file("season.undo").c_str(), 0644), 0);
}

const char kFirstFormRecord[] = "season undo record\ndata2.txt-length-before 0\n";

TEST(FrontDoorUndo, RefusesWhatIsNotItsOwnAndChangesNothing) {
  const std::vector<Refusal> cases = {
      {"the season's history lines were taken off by hand",
       [](DoorLeague& l) {
         mustRun(l, {"agerun"});
         const std::string history = readFile(l.file("history.txt"));
         mustRun(l, {"agerun"});
         writeFile(l.file("history.txt"), history);
       },
       "history.txt: changed since the last agerun"},
      {"a line was added to the history after the season",
       [](DoorLeague& l) {
         oneSeason(l);
         const std::vector<std::string> lines = splitLines(readFile(l.file("history.txt")));
         writeFile(l.file("history.txt"), readFile(l.file("history.txt")) + lines.back() + "\n");
       },
       "history.txt: changed since the last agerun"},
      {"the growth log's backup is not the season's",
       [](DoorLeague& l) {
         oneSeason(l);
         writeFile(l.file("out2.bak"), "another growth log\n");
       },
       "out2.bak: changed since the last agerun"},
      {"a size in the record was changed",
       [](DoorLeague& l) {
         oneSeason(l);
         edit(l, "season.undo", "before history.txt ", "before history.txt 1");
       },
       "season.undo:15: damaged: its check does not match what it holds; league undo refuses it"},
      {"the record lost its end",
       [](DoorLeague& l) {
         oneSeason(l);
         const std::string record = readFile(l.file("season.undo"));
         writeFile(l.file("season.undo"), record.substr(0, record.size() - 1));
       },
       "season.undo:15: the last line has no line end"},
      {"a record of the first form cannot tell what its season appended",
       [](DoorLeague& l) {
         oneSeason(l);
         writeFile(l.file("season.undo"), kFirstFormRecord);
       },
       "season.undo:1: written by an earlier agerun"},
      {"a FIFO at the record's name is refused, not read", fifoAsRecord,
       "season.undo: not a regular file for a season undo record"},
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
      {"out.txt", "replace"},  {"data.txt", "replace"},    {"data2.txt", "remove"},     {"history.txt", "replace"},
      {"out2.txt", "replace"}, {"season.undo", "remove"}, {"teamscan.txt", "remove"},
  };
  for (const ReadOnly& f : files) {
    const std::string file = f.file;
    runRefusal({"read-only " + file,
                [file](DoorLeague& l) {
                  mustRun(l, {"agerun"});
                  mustRun(l, {"teamscan"});
                  chmodFile(l, file, 0444);
                },
                file + ": has no write permission, and undoing the season would " + f.verb + " it; nothing was changed"});
  }
}

TEST(FrontDoorUndo, CheckReportsARecordThatUndoWouldRefuse) {
  struct CheckCase {
    std::string name;
    std::function<void(DoorLeague&)> prepare;
    std::string finding;  // the line check prints about the record; empty: it names no record
  };
  const std::vector<CheckCase> cases = {
      {"a sound record", oneSeason, ""},
      {"a record made stale by a generator run is no problem: undo only refuses to lose the run",
       [](DoorLeague& l) {
         oneSeason(l);
         mustRun(l, {"rookiegen"});
       },
       ""},
      {"a damaged record",
       [](DoorLeague& l) {
         oneSeason(l);
         edit(l, "season.undo", "after out.txt ", "after out.txt 9");
       },
       "season.undo:15: error: damaged: its check does not match what it holds; league undo refuses it, and the "
       "next agerun writes a new one\n"},
      {"a record of the first form",
       [](DoorLeague& l) {
         oneSeason(l);
         writeFile(l.file("season.undo"), kFirstFormRecord);
       },
       "season.undo:1: error: written by an earlier agerun"},
      {"a FIFO at the record's name, which check must not wait on", fifoAsRecord,
       "season.undo: error: not a regular file for a season undo record"},
  };
  for (const CheckCase& k : cases) {
    DoorCase c;
    c.name = k.name;
    c.prepare = k.prepare;
    c.commandLine = {"league", "check"};
    c.status = k.finding.empty() ? 0 : 1;
    c.check = [finding = k.finding](const DoorLeague&, const RunResult& r) {
      if (finding.empty()) {
        EXPECT_EQ(r.out.find("season.undo"), std::string::npos) << r.out;
      } else {
        EXPECT_NE(r.out.find(finding), std::string::npos) << r.out;
      }
    };
    runDoorCase(c);
  }
}

}  // namespace
