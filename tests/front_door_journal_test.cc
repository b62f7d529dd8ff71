// Front-door cases of the log and of undo for every change: see front_door.h.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "tests/front_door.h"

namespace {

using CommandLineOf = std::function<std::vector<std::string>(const DoorLeague&)>;

CommandLineOf fixed(std::vector<std::string> commandLine) {
  return [commandLine](const DoorLeague&) { return commandLine; };
}

// The first two fielders of club 1's first squad exchange slots.
std::vector<std::string> swapFirstTwo(const DoorLeague& l) {
  const std::vector<std::string> squad = splitLines(l.run({"league", "show", "1", "--squad", "1"}).out);
  EXPECT_GE(squad.size(), 3u);
  if (squad.size() < 3) return {"league", "swap"};
  return {"league", "swap", fieldsOf(squad[1])[4], fieldsOf(squad[2])[4]};
}

void mustRun(const DoorLeague& l, const std::vector<std::string>& commandLine) {
  const RunResult r = l.run(commandLine);
  ASSERT_EQ(r.status, 0) << commandLine.front() << ": " << r.err;
}

// The league directory without the log and the undo levels, which an undo adds to.
DirSnapshot leagueFiles(const DoorLeague& l) {
  DirSnapshot files = snapshotDir(l.path);
  std::erase_if(files, [](const auto& entry) { return isJournalPath("league/" + entry.first); });
  return files;
}

std::vector<std::string> allLeagueFiles() {
  std::vector<std::string> names;
  for (const char* file : {"out.txt", "data.txt", "data2.txt", "out2.txt", "history.txt", "prospects.txt",
                           "newdata.txt", "newdata2.txt", "teamscan.txt", "out.bak", "data.bak"}) {
    names.push_back(std::string("league/") + file);
  }
  return names;
}

/// Changes run one after another, then `undos` runs of `league undo`, the last of them the case:
/// every league file, backups included, must be byte for byte and mode for mode as it was before
/// the first change taken back, the undo must say what it took back, and `league log` must show
/// the undo first.
struct UndoCase {
  std::string name;
  std::vector<CommandLineOf> changes;
  int undos = 1;
  std::string outHas;
};

void runUndoCase(const UndoCase& u) {
  auto snapshots = std::make_shared<std::vector<DirSnapshot>>();
  DoorCase c;
  c.name = u.name;
  c.prepare = [&u, snapshots](DoorLeague& l) {
    for (const CommandLineOf& change : u.changes) {
      snapshots->push_back(leagueFiles(l));
      mustRun(l, change(l));
    }
    for (int i = 1; i < u.undos; ++i) mustRun(l, {"league", "undo"});
  };
  c.commandLine = {"league", "undo"};
  const std::vector<std::string> names = allLeagueFiles();
  c.changes = {names.begin(), names.end()};
  c.check = [&u, snapshots](const DoorLeague& l, const RunResult& r) {
    EXPECT_NE(r.out.find(u.outHas), std::string::npos) << r.out;
    const DirSnapshot expected = (*snapshots)[u.changes.size() - u.undos];
    const DirSnapshot now = leagueFiles(l);
    for (const auto& [name, state] : expected) {
      const auto it = now.find(name);
      if (it == now.end()) {
        ADD_FAILURE() << name << " was not brought back";
      } else if (!(it->second == state)) {
        ADD_FAILURE() << name << " is not as it was (" << state.bytes.size() << " bytes, now " << it->second.bytes.size()
                      << ")";
      }
    }
    for (const auto& [name, state] : now) {
      if (!expected.count(name)) ADD_FAILURE() << name << " is left over from the run taken back";
    }
    const std::vector<std::string> log = splitLines(l.run({"league", "log"}).out);
    ASSERT_FALSE(log.empty());
    EXPECT_NE(log[0].find("undo of "), std::string::npos) << log[0];
  };
  runDoorCase(c);
}

TEST(FrontDoorJournal, UndoTakesBackTheLastChangesOfAnyKindExactly) {
  const std::vector<UndoCase> cases = {
      {"a signing", {signNewestProspect}, 1, "undone: sign "},
      {"a swap", {swapFirstTwo}, 1, "undone: swap "},
      {"a season: roster, registry, logs, history and backups", {fixed({"agerun"})}, 1,
       "undone: a season's growth (agerun, "},
      {"the second season of two: the first season's backups come back", {fixed({"agerun"}), fixed({"agerun"})}, 1,
       "undone: a season's growth"},
      {"a report", {fixed({"agerun"}), fixed({"teamscan"})}, 1, "undone: the club report"},
      {"a rookie class", {fixed({"rookiegen"})}, 1, "undone: a rookie class"},
      {"two changes, two undos", {signNewestProspect, swapFirstTwo}, 2, "undone: sign "},
      {"a season, a report and a signing, three undos",
       {fixed({"agerun"}), fixed({"teamscan"}), signNewestProspect}, 3, "undone: a season's growth"},
  };
  for (const UndoCase& c : cases) runUndoCase(c);
}

// Replaces a league file's content by hand, as a keeper with an editor would.
void handEdit(const DoorLeague& l, const std::string& name) {
  const std::string text = readFile(l.file(name));
  ASSERT_FALSE(text.empty());
  writeFile(l.file(name), text + text.substr(0, text.find('\n') + 1));
}

TEST(FrontDoorJournal, UndoRefusesAFileChangedSinceAndChangesNothing) {
  struct Refusal {
    std::string name;
    CommandLineOf change;
    std::string edited;
    std::string errHas;
  };
  const std::vector<Refusal> cases = {
      {"a roster edited after a signing", signNewestProspect, "out.txt", "league undo: out.txt: changed since 'league sign "},
      {"a prospect list edited after a signing", signNewestProspect, "prospects.txt",
       "league undo: prospects.txt: changed since 'league sign "},
      {"history edited after a season", fixed({"agerun"}), "history.txt", "league undo: history.txt: changed since 'agerun'"},
      {"a backup edited after a season", fixed({"agerun"}), "out.bak", "league undo: out.bak: changed since 'agerun'"},
  };
  for (const Refusal& r : cases) {
    DoorCase c;
    c.name = r.name;
    c.prepare = [&r](DoorLeague& l) {
      mustRun(l, r.change(l));
      handEdit(l, r.edited);
    };
    c.commandLine = {"league", "undo"};
    c.status = 1;
    c.errHas = r.errHas;
    runDoorCase(c);
  }
}

TEST(FrontDoorJournal, LogListsEveryChangeNewestFirstAndChangesNothing) {
  DoorCase c;
  c.name = "league log after a signing, a swap, a season and an undo";
  c.prepare = [](DoorLeague& l) {
    mustRun(l, signNewestProspect(l));
    mustRun(l, swapFirstTwo(l));
    mustRun(l, {"agerun"});
    mustRun(l, {"league", "undo"});
  };
  c.commandLine = {"league", "log", "--files"};
  c.check = [](const DoorLeague& l, const RunResult& r) {
    // With --files two lines an entry: the date, what and how it was asked for, then the files.
    const std::vector<std::string> lines = splitLines(r.out);
    const std::vector<std::string> whats = {"undo of a season's growth (", "a season's growth", "swap ", "sign ",
                                            "a foreign class", "a rookie class", "a new league"};
    ASSERT_EQ(lines.size(), 2 * whats.size()) << r.out;
    for (std::size_t i = 0; i < whats.size(); ++i) {
      const std::string& line = lines[2 * i];
      // "YYYY-MM-DD HH:MM:SS  what  [command]"
      EXPECT_TRUE(line.size() > 21 && line[4] == '-' && line[7] == '-' && line[13] == ':' && line.substr(19, 2) == "  ")
          << line;
      EXPECT_EQ(line.substr(21, whats[i].size()), whats[i]) << line;
    }
    EXPECT_TRUE(lines[2].ends_with("  a season's growth  [agerun]")) << lines[2];
    EXPECT_EQ(lines[3], "    out2.txt data.bak out.bak data2.txt out.txt history.txt prospects.txt data.txt");
    EXPECT_TRUE(lines[12].ends_with("  a new league  [leaguegen]")) << lines[12];
    EXPECT_EQ(lines[13], "    data.txt out2.txt history.txt out.txt");
    // Without it, a line an entry; -n keeps the newest.
    std::vector<std::string> heads;
    for (std::size_t i = 0; i < lines.size(); i += 2) heads.push_back(lines[i]);
    EXPECT_EQ(splitLines(l.run({"league", "log"}).out), heads);
    EXPECT_EQ(splitLines(l.run({"league", "log", "-n", "2"}).out), std::vector<std::string>(heads.begin(), heads.begin() + 2));
  };
  runDoorCase(c);
}

}  // namespace
