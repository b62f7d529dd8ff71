// The one list of the files each run changes, held against what says it elsewhere: each program's
// --help, the README's table of a season, and the files a run really changes.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "base/files.h"
#include "base/text.h"
#include "tests/front_door.h"

namespace {

using Names = std::set<std::string>;

/// The league files each run may change, besides the log and the undo levels every run writes.
struct RunFiles {
  std::vector<std::string> help;  // the command line that prints its help
  Names writes;
};

const std::map<std::string, RunFiles>& runFiles() {
  static const std::map<std::string, RunFiles> files = {
      {"leaguegen", {{"leaguegen", "--help"}, {"out.txt", "out.old", "data.txt", "out2.txt", "history.txt"}}},
      {"agerun",
       {{"agerun", "--help"},
        {"out.txt", "data.txt", "prospects.txt", "data2.txt", "out2.txt", "data.bak", "out.bak", "history.txt"}}},
      {"teamscan", {{"teamscan", "--help"}, {"teamscan.txt", "data.txt"}}},
      {"rookiegen", {{"rookiegen", "--help"}, {"data.txt", "newdata.txt", "prospects.txt", "history.txt"}}},
      {"importgen",
       {{"importgen", "--help"}, {"data.txt", "newdata.txt", "newdata2.txt", "prospects.txt", "history.txt"}}},
      {"league moves",
       {{"league", "help", "moves"}, {"out.txt", "prospects.txt", kProspectSinceFile, "data.txt", "archive.txt"}}},
      {"league retire",
       {{"league", "help", "retire"}, {"out.txt", "prospects.txt", kProspectSinceFile, "data.txt", "archive.txt"}}},
      {"league sign", {{"league", "help", "sign"}, {"out.txt", "prospects.txt"}}},
      {"league swap", {{"league", "help", "swap"}, {"out.txt"}}},
  };
  return files;
}

/// The league files a text names, each as a word of its own.
Names leagueFilesNamed(const std::string& text) {
  Names named;
  for (const char* file : kLeagueFiles) {
    const std::regex word("(^|[^A-Za-z0-9_./])" + std::regex_replace(std::string(file), std::regex("\\."), "\\.") +
                          "($|[^A-Za-z0-9_])");
    if (std::regex_search(text, word)) named.insert(file);
  }
  return named;
}

std::string listed(const Names& names) {
  std::string text;
  for (const std::string& n : names) text += " " + n;
  return text;
}

TEST(FilesListed, EachHelpNamesTheFilesItsRunChanges) {
  DoorLeague l;
  for (const auto& [program, files] : runFiles()) {
    const RunResult r = l.run(files.help);
    ASSERT_EQ(r.status, 0) << program;
    // The section, not a description that begins with the word.
    const std::size_t from = r.out.find("\nWrites   ");
    const std::size_t to = r.out.find("\nExit status", from);
    ASSERT_NE(from, std::string::npos) << program << ": " << r.out;
    Names named = leagueFilesNamed(r.out.substr(from, to - from));
    std::erase_if(named, [](const std::string& name) { return isJournalFile(name); });
    EXPECT_EQ(listed(named), listed(files.writes)) << program;
  }
}

TEST(FilesListed, TheReadmeTableNamesTheFilesEachRunChanges) {
  const std::vector<std::string> lines = splitLines(readFile(LEAGUE_README));
  int rows = 0;
  for (const std::string& line : lines) {
    // | when | runs | reads | writes |
    std::vector<std::string> cells;
    for (std::size_t at = 0; (at = line.find('|', at)) != std::string::npos && at + 1 < line.size(); ++at) {
      cells.push_back(line.substr(at + 1, line.find('|', at + 1) - at - 1));
    }
    if (line.rfind("| ", 0) != 0 || cells.size() != 4) continue;
    Names expected;
    bool known = false;
    for (const auto& [program, files] : runFiles()) {
      if (cells[1].find("`" + program + "`") == std::string::npos) continue;
      known = true;
      expected.insert(files.writes.begin(), files.writes.end());
    }
    if (!known) continue;
    ++rows;
    // The table names the hidden folder's files with their folder.
    EXPECT_EQ(listed(leagueFilesNamed(cells[3])), listed(expected)) << line;
  }
  EXPECT_EQ(rows, 7) << "the table's rows of leaguegen, league moves, agerun, teamscan, rookiegen, importgen "
                        "and league sign/swap";
}

// Whatever a run changes is in its list: a file the list leaves out is one its keeper is not told of.
TEST(FilesListed, ARunChangesNoFileItsListLeavesOut) {
  DoorLeague l;
  // The n-th first-squad player of club 1 as the roster stands when the run starts.
  auto rostered = [&l](std::size_t n) {
    const auto squad = splitLines(l.run({"league", "show", "1", "--squad", "1"}).out);
    return squad.size() > n ? fieldsOf(squad[n])[4] : std::string();
  };
  using Line = std::vector<std::string>;
  const std::vector<std::pair<std::string, std::function<Line()>>> runs = {
      {"league moves", [] { return Line{"league", "moves"}; }},
      {"agerun", [] { return Line{"agerun"}; }},
      {"teamscan", [] { return Line{"teamscan"}; }},
      {"rookiegen", [] { return Line{"rookiegen"}; }},
      {"importgen", [] { return Line{"importgen"}; }},
      {"league sign", [&l] { return signNewestProspect(l); }},
      {"league swap", [&] { return Line{"league", "swap", rostered(1), rostered(2)}; }},
      // A prospect, so that no slot needs filling.
      {"league retire", [&l] { return Line{"league", "retire", fieldsOf(splitLines(l.run({"league", "prospects"}).out).at(1))[2]}; }},
      {"leaguegen", [] { return Line{"leaguegen", "--replace"}; }},
  };
  for (const auto& [program, commandLine] : runs) {
    SCOPED_TRACE(program);
    const Line line = commandLine();
    const DirSnapshot before = snapshotDir(l.path);
    const RunResult r = l.run(line);
    ASSERT_EQ(r.status, 0) << r.err;
    const DirSnapshot after = snapshotDir(l.path);
    Names changed;
    for (const auto& [name, state] : after) {
      const auto was = before.find(name);
      if (was == before.end() || !(was->second == state)) changed.insert(name);
    }
    for (const auto& [name, state] : before) {
      if (!after.count(name)) changed.insert(name);
    }
    std::erase_if(changed, [](const std::string& name) { return isJournalFile(name) || name == kStateDir; });
    const Names& writes = runFiles().at(program).writes;
    Names unlisted;
    std::set_difference(changed.begin(), changed.end(), writes.begin(), writes.end(),
                        std::inserter(unlisted, unlisted.end()));
    EXPECT_EQ(listed(unlisted), "");
  }
}

}  // namespace
