// Front-door cases: see front_door.h. The files that grow over the league's life, what league
// check reads, how registry numbers are read, and the generators' room and names.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <memory>
#include <set>

#include "base/text.h"
#include "playercore/roster.h"
#include "tests/front_door.h"

namespace {

// What each program writes when it completes, as paths under the top directory.
const std::set<std::string> kRookiegenWrites = {"league/data.txt", "league/newdata.txt", "league/prospects.txt",
                                                "league/history.txt"};
const std::set<std::string> kImportgenWrites = {"league/data.txt", "league/newdata.txt", "league/newdata2.txt",
                                                "league/prospects.txt", "league/history.txt"};
const std::set<std::string> kAgerunWrites = {"league/out.txt",  "league/data.txt", "league/data2.txt",
                                             "league/out2.txt", "league/data.bak", "league/out.bak",
                                             "league/history.txt", "league/prospects.txt"};

void dropFinalLineEnd(const DoorLeague& league, const std::string& name) {
  std::string text = readFile(league.file(name));
  ASSERT_EQ(text.back(), '\n') << name;
  text.pop_back();
  writeFile(league.file(name), text);
}

// Joins line `line` (1-based) and the next one, as a lost line end does.
void glueLineToNext(const DoorLeague& league, const std::string& name, int line) {
  std::string text = readFile(league.file(name));
  std::size_t end = std::string::npos;
  for (int l = 0; l < line; ++l) end = text.find('\n', end + 1);
  ASSERT_NE(end, std::string::npos) << name << " has fewer lines than " << line;
  text.erase(end, 1);
  writeFile(league.file(name), text);
}

std::vector<std::string> firstTokens(const std::string& text, std::size_t index) {
  std::vector<std::string> out;
  for (const std::string& line : splitLines(text)) {
    std::vector<std::string> tokens;
    std::size_t pos = 0;
    while ((pos = line.find_first_not_of(" \t\r", pos)) != std::string::npos) {
      const std::size_t end = line.find_first_of(" \t\r", pos);
      tokens.push_back(line.substr(pos, end - pos));
      pos = end;
    }
    if (tokens.size() > index) out.push_back(tokens[index]);
  }
  return out;
}

std::vector<std::string> registryNames(const DoorLeague& league) { return firstTokens(readFile(league.file("data.txt")), 0); }
std::vector<std::string> prospectNames(const DoorLeague& league) {
  return firstTokens(readFile(league.file("prospects.txt")), 1);
}

// The first `n` names of the foreign-name pool, as importgen reads them.
std::vector<std::string> foreignPool(const DoorLeague& league, std::size_t n) {
  std::vector<std::string> names;
  const std::string text = readFile(league.file("importgen.txt"));
  std::size_t pos = 0;
  while (names.size() < n && (pos = text.find_first_not_of(" \t\r\n", pos)) != std::string::npos) {
    const std::size_t end = text.find_first_of(" \t\r\n", pos);
    names.push_back(text.substr(pos, end - pos));
    pos = end;
  }
  return names;
}

// Registers made-up players until the registry holds `entries` entries.
void fillRegistry(const DoorLeague& league, int entries) {
  std::string text = readFile(league.file("data.txt"));
  const int have = static_cast<int>(splitLines(text).size());
  ASSERT_LE(have, entries);
  for (int i = have; i < entries; ++i) text += formatText("Filler%d 10 30 1.00\n", i);
  writeFile(league.file("data.txt"), text);
}

// Registers every name of the foreign pool's first 1751 but `left` of those still free.
void leaveForeignNames(const DoorLeague& league, int left) {
  const std::vector<std::string> registered = registryNames(league);
  const std::set<std::string> taken(registered.begin(), registered.end());
  std::set<std::string> free;
  for (const std::string& name : foreignPool(league, 1751)) {
    if (!taken.count(name)) free.insert(name);
  }
  ASSERT_GT(static_cast<int>(free.size()), left);
  std::string text = readFile(league.file("data.txt"));
  int skipped = 0;
  for (const std::string& name : free) {
    if (skipped++ < left) continue;
    text += name + " 10 30 1.00\n";
  }
  writeFile(league.file("data.txt"), text);
}

// The newest foreign fielder, from the new player file importgen left, and the first fielder of
// club 1's first squad.
std::string newestForeignFielder(const DoorLeague& league) {
  const std::string first = splitLines(readFile(league.file("newdata.txt"))).at(0);
  std::string name = first.substr(0, first.find('\t'));
  name.erase(name.find_last_not_of(' ') + 1);
  return name;
}

std::string firstRosteredFielder(const DoorLeague& league) {
  static League roster;
  readRosterFile(league.file("out.txt"), roster);
  return std::string(textOf(roster.blocks[0].fielders[0].name));
}

void expectLinesWhole(const DoorLeague& league, const std::string& name, const std::string& before, int added) {
  const std::string after = readFile(league.file(name));
  ASSERT_GT(after.size(), before.size()) << name;
  EXPECT_EQ(after.substr(0, before.size()), before) << name << ": the old lines changed";
  EXPECT_EQ(after[before.size()], '\n') << name << ": the new lines were glued onto the last old one";
  EXPECT_EQ(after.back(), '\n') << name;
  EXPECT_EQ(splitLines(after).size(), splitLines(before).size() + added) << name;
}

// A file whose last line lost its line end is appended to as if it had it, and what the next
// commands read stays whole.
TEST(FrontDoorFiles, AnAppendedFileWithoutItsLastLineEndGetsOneFirst) {
  struct Case {
    std::string file;
    std::string program;
    int added;
    std::set<std::string> writes;
  };
  const Case cases[] = {
      {"prospects.txt", "rookiegen", 42, kRookiegenWrites},
      {"history.txt", "rookiegen", 42, kRookiegenWrites},
      {"prospects.txt", "importgen", 18, kImportgenWrites},
      {"history.txt", "importgen", 18, kImportgenWrites},
      // The roster, then every prospect: the league has a class of each kind.
      {"history.txt", "agerun", 336 + 42 + 18, kAgerunWrites},
  };
  for (const Case& k : cases) {
    auto before = std::make_shared<std::string>();
    DoorCase c;
    c.name = k.file + " without its last line end, then " + k.program;
    c.prepare = [&, before](DoorLeague& league) {
      dropFinalLineEnd(league, k.file);
      *before = readFile(league.file(k.file));
    };
    c.commandLine = {k.program};
    c.changes = k.writes;
    c.check = [&, before](const DoorLeague& league, const RunResult&) {
      expectLinesWhole(league, k.file, *before, k.added);
      // Every command that reads the file whole reads it after the run.
      for (const std::vector<std::string>& reader :
           {std::vector<std::string>{"league", "prospects"}, {"league", "view"}, {"league", "check"}}) {
        const RunResult r = league.run(reader);
        EXPECT_EQ(r.status, 0) << reader[1] << ": " << r.err << r.out;
      }
    };
    runDoorCase(c);
  }
}

// A damaged line is refused where it stands, in the form editors jump to, by every reader of the
// file, league check included; nothing changes.
TEST(FrontDoorFiles, ADamagedLineIsNamedWhereItStands) {
  struct Case {
    std::string file;
    int line;
    std::vector<std::string> commandLine;
    int status;
    std::string errHas;  // on stderr, or on stdout for league check
  };
  const Case cases[] = {
      {"prospects.txt", 10, {"league", "prospects"}, 1, "league prospects: prospects.txt:10: 39 fields"},
      {"prospects.txt", 10, {"rookiegen"}, 1, "rookiegen: prospects.txt:10: 39 fields"},
      {"prospects.txt", 10, {"league", "check"}, 1, "prospects.txt:10: error: 39 fields"},
      {"history.txt", 100, {"league", "view"}, 1, "league view: history.txt:100: the fielder line has 57 fields"},
      {"history.txt", 100, {"league", "export", "--format", "json", "--history"}, 1,
       "history.txt:100: the fielder line has 57"},
      {"history.txt", 100, {"league", "check"}, 1, "history.txt:100: error: the fielder line has 57 fields"},
  };
  for (const Case& k : cases) {
    DoorCase c;
    c.name = k.file + " with line " + std::to_string(k.line) + " glued to the next, then " + k.commandLine[1 % k.commandLine.size()];
    c.prepare = [&](DoorLeague& league) { glueLineToNext(league, k.file, k.line); };
    c.commandLine = k.commandLine;
    c.status = k.status;
    const bool onStdout = k.commandLine.size() > 1 && k.commandLine[1] == "check";
    if (!onStdout) c.errHas = k.errHas;
    c.check = [&, onStdout](const DoorLeague&, const RunResult& r) {
      if (onStdout) {
        EXPECT_NE(r.out.find(k.errHas), std::string::npos) << r.out;
      }
    };
    runDoorCase(c);
  }
}

// league check lists what the registry holds that the programs would refuse or read silently: a
// value out of its range, a foreign-name pool nearly used up.
TEST(FrontDoorFiles, LeagueCheckWarnsOfValuesTheProgramsTakeSilently) {
  struct Case {
    std::string name;
    std::function<void(DoorLeague&)> prepare;
    std::vector<std::string> findings;  // lines league check prints, in order, before its summary
  };
  // The registry's first entry belongs to a rostered player; his values are replaced.
  auto firstEntryAs = [](const std::string& values) {
    return [values](DoorLeague& league) {
      std::string text = readFile(league.file("data.txt"));
      const std::size_t nameEnd = text.find(' ');
      text.replace(nameEnd, text.find('\n') - nameEnd, " " + values);
      writeFile(league.file("data.txt"), text);
    };
  };
  const Case cases[] = {
      {"a potential no program could use", firstEntryAs("15 24 99999999999"),
       {"data.txt:1: error: potential 99999999999 is out of range: potentials run from 0.00 to 9.99; nothing "
        "changed"}},
      {"100 foreign names left", [](DoorLeague& league) { leaveForeignNames(league, 100); },
       {"importgen.txt: warning: only 100 of its first 1751 names are not in data.txt: enough for 5 more foreign "
        "groups of 18; importgen draws from the pool's first 1751 names, so put new ones in place of registered "
        "ones"}},
      {"10 foreign names left", [](DoorLeague& league) { leaveForeignNames(league, 10); },
       {"importgen.txt: warning: only 10 of its first 1751 names are not in data.txt: too few for a foreign group "
        "of 18, so importgen refuses to run; importgen draws from the pool's first 1751 names, so put new ones in "
        "place of registered ones"}},
  };
  for (const Case& k : cases) {
    DoorCase c;
    c.name = k.name;
    c.prepare = k.prepare;
    c.commandLine = {"league", "check"};
    c.status = 1;
    c.check = [&](const DoorLeague& league, const RunResult& r) {
      const std::string name = registryNames(league).at(0);
      std::vector<std::string> want;
      for (std::string line : k.findings) {
        if (const std::size_t at = line.find("NAME"); at != std::string::npos) line.replace(at, 4, name);
        want.push_back(line);
      }
      const std::size_t errors = std::count_if(want.begin(), want.end(), [](const std::string& line) {
        return line.find(": error: ") != std::string::npos;
      });
      const std::size_t warnings = want.size() - errors;
      want.push_back(formatText("%zu error%s, %zu warning%s", errors, errors == 1 ? "" : "s", warnings,
                                warnings == 1 ? "" : "s"));
      EXPECT_EQ(splitLines(r.out), want);
    };
    runDoorCase(c);
  }
}

// A number that is not written in decimal is refused where it is read, naming its line, and
// nothing changes: "0x10" would otherwise grow the player with potential 0.
TEST(FrontDoorFiles, ANumberNotWrittenInDecimalIsRefused) {
  struct Case {
    std::string value;
    std::string program;
  };
  const Case cases[] = {{"0x10", "agerun"}, {"1e3", "teamscan"}, {"12abc", "agerun"}};
  for (const Case& k : cases) {
    DoorCase c;
    c.name = "potential " + k.value + ", then " + k.program;
    c.prepare = [&](DoorLeague& league) {
      std::string text = readFile(league.file("data.txt"));
      const std::size_t end = text.find('\n');
      const std::size_t start = text.rfind(' ', end) + 1;
      text.replace(start, end - start, k.value);
      writeFile(league.file("data.txt"), text);
    };
    c.commandLine = {k.program};
    c.status = 1;
    c.errHas = k.program + ": data.txt:1: potential \"" + k.value + "\" is not a decimal number; nothing changed";
    runDoorCase(c);
  }
}

// A generator says before it creates anyone that the registry has no room for its players or the
// pool no free names for them, and prints no player it then takes back.
TEST(FrontDoorFiles, AGeneratorChecksItsRoomBeforeCreatingAnyone) {
  struct Case {
    std::string name;
    std::function<void(DoorLeague&)> prepare;
    std::string program;
    int status;
    std::string errHas;
    std::set<std::string> changes;
    std::size_t entriesAfter;  // 0: not counted
  };
  const Case cases[] = {
      {"room for 22", [](DoorLeague& l) { fillRegistry(l, 9978); }, "rookiegen", 1,
       "rookiegen: data.txt: the registry holds 9978 of at most 10000 entries: room for 22 more players, but a "
       "rookie class needs 42; nothing changed",
       {}, 0},
      {"room for exactly 42", [](DoorLeague& l) { fillRegistry(l, 9958); }, "rookiegen", 0, "", kRookiegenWrites,
       10000},
      {"room for 1", [](DoorLeague& l) { fillRegistry(l, 9999); }, "importgen", 1,
       "importgen: data.txt: the registry holds 9999 of at most 10000 entries: room for 1 more player, but a "
       "foreign group needs 18; nothing changed",
       {}, 0},
      {"room for exactly 18", [](DoorLeague& l) { fillRegistry(l, 9982); }, "importgen", 0, "", kImportgenWrites,
       10000},
      {"17 free foreign names", [](DoorLeague& l) { leaveForeignNames(l, 17); }, "importgen", 1,
       "importgen: importgen.txt: only 17 of its 1751 names are not registered in data.txt, a run needs 18", {}, 0},
      {"18 free foreign names", [](DoorLeague& l) { leaveForeignNames(l, 18); }, "importgen", 0, "",
       kImportgenWrites, 0},
  };
  for (const Case& k : cases) {
    DoorCase c;
    c.name = k.program + " with " + k.name;
    c.prepare = k.prepare;
    c.commandLine = {k.program};
    c.status = k.status;
    c.errHas = k.errHas;
    c.changes = k.changes;
    c.check = [&](const DoorLeague& league, const RunResult& r) {
      if (k.status != 0) {
        EXPECT_EQ(r.out, "") << "players printed by a run that creates none";
      }
      if (k.entriesAfter) {
        EXPECT_EQ(registryNames(league).size(), k.entriesAfter);
      }
    };
    runDoorCase(c);
  }
}

// A rookie's name is the surname and as much of the given name as fits in 16 bytes, in whole
// characters: a surname of odd length never leaves half a character at the end.
TEST(FrontDoorFiles, ARookieNameIsNeverCutInsideACharacter) {
  DoorCase c;
  c.name = "surnames of 5 bytes, given names of 12";
  c.prepare = [](DoorLeague& league) {
    std::string surnames;
    for (int i = 0; i < 5000; ++i) surnames += formatText("S%04d\n", i);
    std::string givens;
    for (int i = 0; i < 846; ++i) givens += cp932("太郎次郎三郎") + "\n";
    writeFile(league.file("SEdata.txt"), surnames);
    writeFile(league.file("NAdata.txt"), givens);
  };
  c.commandLine = {"rookiegen"};
  c.changes = kRookiegenWrites;
  c.check = [](const DoorLeague& league, const RunResult&) {
    const std::vector<std::string> names = registryNames(league);
    ASSERT_GE(names.size(), 42u);
    std::vector<std::string> givenParts;
    for (std::size_t i = names.size() - 42; i < names.size(); ++i) givenParts.push_back(names[i].substr(5));
    // Five bytes of surname leave eleven: five whole characters of the given name, not five and a half.
    EXPECT_EQ(givenParts, std::vector<std::string>(42, cp932("太郎次郎三")));
  };
  runDoorCase(c);
}

// A player signed from the new player file stands on a squad: neither the next generator nor
// any list brings him back as a prospect.
TEST(FrontDoorFiles, ASignedPlayerDoesNotReturnAsAProspect) {
  struct Case {
    std::vector<std::string> commandLine;
    int status;
    std::set<std::string> changes;
  };
  const Case cases[] = {
      {{"rookiegen"}, 0, kRookiegenWrites},
      {{"importgen"}, 0, kImportgenWrites},
      {{"league", "prospects"}, 0, {}},
  };
  for (const Case& k : cases) {
    auto signedName = std::make_shared<std::string>();
    DoorCase c;
    c.name = "signed from newdata.txt, then " + k.commandLine[k.commandLine.size() > 1 ? 1 : 0];
    c.prepare = [signedName](DoorLeague& league) {
      *signedName = newestForeignFielder(league);
      const RunResult r = league.run({"league", "sign", *signedName, "--for", firstRosteredFielder(league)});
      ASSERT_EQ(r.status, 0) << r.err;
      // Only the new player file still names him; the list is as a user would have it.
      std::vector<std::string> listed = prospectNames(league);
      ASSERT_EQ(std::count(listed.begin(), listed.end(), *signedName), 0);
    };
    c.commandLine = k.commandLine;
    c.status = k.status;
    c.changes = k.changes;
    c.check = [signedName](const DoorLeague& league, const RunResult& r) {
      const std::vector<std::string> listed = prospectNames(league);
      EXPECT_EQ(std::count(listed.begin(), listed.end(), *signedName), 0) << "back in prospects.txt";
      EXPECT_EQ(r.out.find(*signedName), std::string::npos) << "listed as a prospect";
    };
    runDoorCase(c);
  }
}

// A FIFO opened for reading waits for a writer, with the league's lock held, so every other
// program would be refused meanwhile: each run that would read one refuses it at once, by name.
TEST(FrontDoorFiles, AFileThatIsNoRegularFileIsRefusedAtOnce) {
  struct Case {
    std::string file;
    std::vector<std::string> commandLine;
  };
  const std::vector<Case> cases = {
      {"league.conf", {"league", "season"}},   {"league.conf", {"league", "view", "-o", "../page.html"}},
      {".league/season.seeds", {"league", "season"}},  {".league/season.seeds", {"league", "check"}},
      {"archive.txt", {"league", "check"}},    {"league.log", {"league", "log"}},
      {"prospects.txt", {"agerun"}},           {"data.txt", {"teamscan"}},
  };
  for (const Case& k : cases) {
    DoorCase c;
    c.name = "a FIFO at " + k.file + ", then " + k.commandLine.back();
    c.prepare = [file = k.file](DoorLeague& league) {
      std::remove(league.file(file).c_str());
      ASSERT_EQ(::mkfifo(league.file(file).c_str(), 0644), 0);
    };
    c.commandLine = k.commandLine;
    c.status = 1;
    c.timeLimit = 120;
    c.check = [file = k.file](const DoorLeague&, const RunResult& r) {
      const std::string said = r.out + r.err;
      EXPECT_NE(said.find(file + ": "), std::string::npos) << said;
      EXPECT_NE(said.find("is not a regular file"), std::string::npos) << said;
    };
    runDoorCase(c);
  }
}

}  // namespace
