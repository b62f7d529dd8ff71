// Front-door cases: see front_door.h. Text as it leaves the league: messages on the console in
// either encoding, the page, the export; and the commands whose report must wait for the commit.
#include <gtest/gtest.h>

#include <regex>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <set>

#include "base/files.h"
#include "base/text.h"
#include "leaguerecords/prospects.h"
#include "playercore/registry.h"
#include "playercore/roster.h"
#include "tests/front_door.h"

namespace {

TEST(FrontDoorHarness, ARefusedCommandChangesNoFile) {
  DoorCase c;
  c.name = "unknown club";
  c.commandLine = {"league", "show", "7"};
  c.status = 1;
  c.errHas = "no club or player is named '7'";
  runDoorCase(c);
}

const std::vector<std::string> kUtf8Locale = {"LANG=C.UTF-8", "LC_ALL=C.UTF-8"};
const std::vector<std::string> kCp932Locale = {"LANG=C", "LC_ALL=C"};

// Rewrites the roster through its own reader and writer, so that what is planted sits exactly
// where a program would have put it.
void editRoster(const DoorLeague& l, const std::function<void(League&)>& edit) {
  auto league = std::make_unique<League>();
  readRosterFile(l.file("out.txt"), *league);
  edit(*league);
  writeFile(l.file("out.txt"), rosterText(*league));
}

// Club 1's name carries a control character, as a hand-edited header may.
const char kClubWithControl[] = "港南\x01シーガルズ";

// Known names in known slots of club 1: a fielder, a pitcher, a fielder in two slots (first
// squad fielder 2 and second squad fielder 4); and prospects.
void plantNames(DoorLeague& l) {
  editRoster(l, [](League& league) {
    storeText(league.blocks[0].headerLines[2], cp932(std::string("【") + kClubWithControl + "】\n"));
    storeText(league.blocks[0].fielders[0].name, cp932("港南一郎"));
    storeText(league.blocks[0].fielders[1].name, cp932("港南二郎"));
    storeText(league.blocks[kClubs].fielders[3].name, cp932("港南二郎"));
    storeText(league.blocks[0].pitchers[0].name, cp932("港南投手"));
  });
  auto league = std::make_unique<League>();
  readRosterFile(l.file("out.txt"), *league);
  std::string prospects = readFile(l.file("prospects.txt"));
  std::string registry = readFile(l.file("data.txt"));
  // A registered prospect, one whose name is too long for a roster line, and one unregistered.
  for (const char* name : {"港南新人", "港南長い名前の新人", "港南無登録"}) {
    Prospect rookie;
    rookie.fielder = league->blocks[kClubs].fielders[15];
    storeText(rookie.fielder.name, cp932(name));
    prospects += prospectLine(rookie);
    if (std::string(name) != "港南無登録") registry += registryLine(cp932(name), 10, 20, 1.0);
  }
  writeFile(l.file("prospects.txt"), prospects);
  writeFile(l.file("data.txt"), registry);
}

// Every refusal that quotes a name, from the command line or from the files, read as the user's
// terminal shows it: UTF-8 under a UTF-8 locale, the files' own CP932 under the C locale. A
// control character of a file is shown as an escape in both.
TEST(FrontDoorText, MessagesQuoteNamesAsTheConsoleShowsThem) {
  struct Message {
    std::vector<std::string> commandLine;  // UTF-8, as typed on a UTF-8 terminal
    int status;
    std::string line;  // the whole message line, UTF-8
  };
  const std::string club = "港南\\x01シーガルズ";
  const std::vector<Message> messages = {
      {{"league", "show", "極楽極楽極楽"}, 1,
       "league show: no club or player is named '極楽極楽極楽'; the clubs are 1 " + club + ", 2 北嶺ベアーズ, 3 東都ファルコンズ, 4 西海ドルフィンズ, 5 湖北ウルブズ, 6 南陽サンダーバーズ"},
      {{"league", "sign", "港南一郎", "--for", "港南投手"}, 1,
       "league sign: '港南一郎' is already on the roster: " + club + " first squad, fielder 1 (レギュラー)"},
      {{"league", "sign", "北嶺北嶺北嶺", "--for", "港南一郎"}, 1,
       "league sign: no prospect is named '北嶺北嶺北嶺' (see 'league prospects')"},
      {{"league", "sign", "港南新人", "--for", "港南投手"}, 1,
       "league sign: '港南新人' is a fielder and '港南投手' a pitcher; a prospect takes the slot of a player of his "
       "own kind"},
      {{"league", "sign", "港南長い名前の新人", "--for", "港南一郎"}, 1,
       "league sign: '港南長い名前の新人' has a name of 18 bytes; a roster line holds at most 16"},
      {{"league", "sign", "港南無登録", "--for", "港南一郎"}, 1,
       "league sign: '港南無登録' is not in the player registry (data.txt), so no season could grow him"},
      {{"league", "sign", "港南新人", "--for", "北嶺北嶺北嶺"}, 1,
       "league sign: no rostered player is named '北嶺北嶺北嶺' (see 'league show')"},
      {{"league", "swap", "港南一郎", "港南投手"}, 1,
       "league swap: '港南一郎' is a fielder and '港南投手' a pitcher; only players of one kind swap slots"},
      {{"league", "swap", "港南二郎", "港南一郎"}, 1,
       "league swap: '港南二郎' stands in 2 roster slots; " + club + " first squad, fielder 2 (レギュラー) and " + club +
           " second squad, fielder 4 (レギュラー); rename one in out.txt first"},
      {{"league", "swap", "港南一郎", "港南一郎"}, 1,
       "league swap: a player cannot swap with himself: '港南一郎' was named twice"},
      {{"league", "swap", "北嶺北嶺北嶺", "港南一郎"}, 1,
       "league swap: no rostered player is named '北嶺北嶺北嶺' (see 'league show')"},
      {{"league", "港南"}, 2, "league: '港南' is not a league command (see 'league --help')"},
      {{"league", "help", "港南"}, 2, "league help: '港南' is not a league command (see 'league --help')"},
      {{"league", "help", "show", "港南"}, 2, "league help: unexpected argument '港南' (see 'league --help')"},
      {{"league", "show", "--squad", "港"}, 2, "league show: --squad takes 1 or 2, not '港' (see 'league help show')"},
      {{"league", "show", "--港"}, 2, "league show: unknown option '--港' (see 'league help show')"},
      {{"league", "new", "../港南"}, 1,
       "league new: ../港南: not empty (holds 北嶺.txt); a new league needs a new or empty directory"},
      // The batch programs quote names from the files through the same boundary.
      {{"agerun"}, 1,
       "agerun: out.txt:267: block 7, fielder 4: 港南二郎 also stands in block 1, fielder 2 (line 13); a player "
       "holds one slot, or a season would age him twice; nothing changed"},
      {{"teamscan"}, 0,
       "teamscan: out.txt:267: warning: block 7, fielder 4: 港南二郎 also stands in block 1, fielder 2 (line 13); a "
       "player holds one slot, and the report counts him in each"},
  };
  for (bool utf8 : {true, false}) {
    // Under the C locale arguments and messages are CP932 bytes, as the league files are.
    auto typed = [utf8](const std::string& text) { return utf8 ? text : cp932(text); };
    for (const Message& m : messages) {
      DoorCase c;
      c.name = (utf8 ? "UTF-8: " : "CP932: ") + m.line;
      c.prepare = [typed](DoorLeague& l) {
        plantNames(l);
        std::filesystem::create_directory(l.top.path() + "/" + typed("港南"));
        writeFile(l.top.path() + "/" + typed("港南") + "/" + typed("北嶺.txt"), "");
      };
      for (const std::string& a : m.commandLine) c.commandLine.push_back(typed(a));
      c.status = m.status;
      c.errHas = typed(m.line) + "\n";
      c.env = utf8 ? kUtf8Locale : kCp932Locale;
      if (m.commandLine[0] == "league") c.check = [](const DoorLeague&, const RunResult& r) { EXPECT_EQ(r.out, ""); };
      // teamscan's warning does not stop its report.
      if (m.commandLine[0] == "teamscan") c.changes = {"league/teamscan.txt", "league/data.txt"};
      runDoorCase(c);
    }
  }
}

// What a UTF-8 terminal cannot take into a league file is refused and shown byte by byte; the C
// locale takes the same bytes as CP932 and finds no such club.
TEST(FrontDoorText, ArgumentsAFileCannotHoldAreShownEscaped) {
  const std::string emoji = "\xF0\x9F\x98\x80";
  const DoorCase cases[] = {
      {"UTF-8: no CP932 form", nullptr, {"league", "show", emoji}, 2,
       "league show: '\\xF0\\x9F\\x98\\x80' holds characters that a league file cannot hold (see 'league help show')\n",
       {}, kUtf8Locale, {}},
      {"a control character typed", nullptr, {"league", "show", "a\x1b[2Jb"}, 1,
       "league show: no club or player is named 'a\\x1B[2Jb'; the clubs are 1 ", {}, kUtf8Locale, {}},
      {"a control character typed, C locale", nullptr, {"league", "swap", "a\nb", "c"}, 1,
       "league swap: no rostered player is named 'a\\x0Ab' (see 'league show')\n", {}, kCp932Locale, {}},
  };
  for (const DoorCase& c : cases) runDoorCase(c);
}

// The console's tables show text from the files as messages do: a control character escaped.
TEST(FrontDoorText, TablesShowControlCharactersEscaped) {
  auto plant = [](DoorLeague& l) {
    plantNames(l);
    editRoster(l, [](League& league) { storeText(league.blocks[0].fielders[2].name, "A\x1b[2J"); });
  };
  auto escaped = [](const DoorLeague&, const RunResult& r) {
    EXPECT_NE(r.out.find(cp932("港南\\x01シーガルズ")), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("A\\x1B[2J"), std::string::npos) << r.out;
    EXPECT_EQ(std::count_if(r.out.begin(), r.out.end(), [](char c) { return c != '\n' && (c >= 0 && c < 0x20); }), 0);
  };
  const DoorCase cases[] = {
      {"show, C locale", plant, {"league", "show", "1", "--squad", "1"}, 0, "", {}, kCp932Locale, escaped},
      {"show, UTF-8 locale", plant, {"league", "show", "1", "--squad", "1"}, 0, "", {}, kUtf8Locale,
       [](const DoorLeague&, const RunResult& r) {
         EXPECT_NE(r.out.find("港南\\x01シーガルズ"), std::string::npos) << r.out;
         EXPECT_NE(r.out.find("A\\x1B[2J"), std::string::npos) << r.out;
       }},
  };
  for (const DoorCase& c : cases) runDoorCase(c);
}

// The fields of one CSV line, quotes taken off.
std::vector<std::string> csvFields(const std::string& line) {
  std::vector<std::string> fields(1);
  bool quoted = false;
  for (std::size_t i = 0; i < line.size(); ++i) {
    const char c = line[i];
    if (quoted && c == '"' && i + 1 < line.size() && line[i + 1] == '"') {
      fields.back() += '"';
      ++i;
    } else if (c == '"') {
      quoted = !quoted;
    } else if (c == ',' && !quoted) {
      fields.emplace_back();
    } else {
      fields.back() += c;
    }
  }
  return fields;
}

// The CSV row of the player with this (exported) name, by column name.
std::map<std::string, std::string> csvRow(const std::string& csv, const std::string& name) {
  const std::vector<std::string> lines = splitLines(csv);
  const std::vector<std::string> header = csvFields(lines.at(0));
  const auto nameColumn = std::find(header.begin(), header.end(), "name") - header.begin();
  for (const std::string& line : lines) {
    const std::vector<std::string> fields = csvFields(line);
    if (fields.size() != header.size() || fields[nameColumn] != name) continue;
    std::map<std::string, std::string> row;
    for (std::size_t i = 0; i < header.size(); ++i) row[header[i]] = fields[i];
    return row;
  }
  ADD_FAILURE() << "no CSV row named " << name;
  return {};
}

bool isUtf8(const std::string& text) {
  bool mark = false;
  // The page and the export hold Japanese text, so valid UTF-8 shows as a line number.
  return utf8EvidenceLine(text, mark) > 0;
}

// Marks, codes and names that a hand edit or another tool may leave in the roster: a half-width
// kana mark, a "<" where a code belongs, a byte that is no CP932, names and a club name that a
// spreadsheet would run as formulas, and a negative number.
void plantOddText(DoorLeague& l) {
  editRoster(l, [](League& league) {
    // 【<tab>Tab】, with its line end as header lines keep it
    storeText(league.blocks[0].headerLines[2], "\x81\x79\tTab\x81\x7a\n");
    FielderLine& f = league.blocks[0].fielders[0];
    storeText(f.mark, "\xB1");  // ｱ
    storeText(f.bats, "<");
    storeText(f.name, "=cmd|'/C");
    f.modifier1 = -1;
    storeText(league.blocks[0].fielders[1].name, "+SUM(1,40)");
    storeText(league.blocks[0].fielders[2].name, "-2+3");
    storeText(league.blocks[0].fielders[3].name, "@SUM(A1)");
    storeText(league.blocks[0].fielders[4].name, "AB\x80");
    PitcherLine& p = league.blocks[0].pitchers[0];
    storeText(p.mark, "\xB2");  // ｲ
    storeText(p.delivery, "<");
  });
}

const std::string kReplacement = "\xEF\xBF\xBD";

TEST(FrontDoorText, EveryFieldLeavesAsUtf8OnceEscaped) {
  const DoorCase cases[] = {
      {"the page", plantOddText, {"league", "view"}, 0, "", {"league/league.html"}, kCp932Locale,
       [](const DoorLeague& l, const RunResult&) {
         const std::string page = readFile(l.file("league.html"));
         EXPECT_TRUE(isUtf8(page));
         for (const std::string& cell : {std::string("<td>ｱ</td>"), std::string("<td>ｲ</td>"),
                                         std::string("<td>&lt;</td>"), "AB" + kReplacement + "</a>"})
           EXPECT_NE(page.find(cell), std::string::npos) << cell;
         EXPECT_EQ(page.find("<td><</td>"), std::string::npos);
       }},
      {"the JSON export", plantOddText, {"league", "export", "--format", "json"}, 0, "", {}, kCp932Locale,
       [](const DoorLeague&, const RunResult& r) {
         EXPECT_TRUE(isUtf8(r.out));
         for (const std::string& field : {std::string("\"mark\":\"ｱ\""), std::string("\"mark\":\"ｲ\""),
                                          "\"name\":\"AB" + kReplacement + "\"", std::string("\"name\":\"\\tTab\"")})
           EXPECT_NE(r.out.find(field), std::string::npos) << field;
       }},
      {"the CSV export", plantOddText, {"league", "export", "--format", "csv"}, 0, "", {}, kCp932Locale,
       [](const DoorLeague&, const RunResult& r) {
         EXPECT_TRUE(isUtf8(r.out));
         const auto first = csvRow(r.out, "'=cmd|'/C");
         EXPECT_EQ(first.at("mark"), "ｱ");
         EXPECT_EQ(first.at("club_name"), "'\tTab");
         EXPECT_EQ(first.at("modifier1"), "-1");  // a number stays a number
         for (const char* name : {"'+SUM(1,40)", "'-2+3", "'@SUM(A1)"}) csvRow(r.out, name);
         EXPECT_EQ(csvRow(r.out, "AB" + kReplacement).at("club"), "1");  // clubs count from 1
       }},
  };
  for (const DoorCase& c : cases) runDoorCase(c);
}

// Fills the disk (a file size limit, with SIGXFSZ ignored so that the write fails as on a full
// disk) for the command that follows.
std::vector<std::string> onAFullDisk(std::vector<std::string> commandLine) {
  std::vector<std::string> line = {"sh", "-c", "ulimit -f 8; trap '' XFSZ; exec \"$0\" \"$@\"",
                                   programPath(commandLine.front())};
  line.insert(line.end(), commandLine.begin() + 1, commandLine.end());
  return line;
}

// A roster move says what it did only once it is done: a run that fails at its commit prints no
// success, and a run that commits says so.
TEST(FrontDoorText, RosterMovesReportOnlyWhatWasCommitted) {
  const std::vector<std::string> swap = {"league", "swap", cp932("港南一郎"), cp932("港南二郎")};
  const std::vector<std::string> sign = {"league", "sign", cp932("港南新人"), "--for", cp932("港南一郎")};
  auto plant = [](DoorLeague& l) {
    plantNames(l);
    // One of each name, so that the moves are allowed.
    editRoster(l, [](League& league) { storeText(league.blocks[kClubs].fielders[3].name, cp932("港南三郎")); });
  };
  auto printsNothing = [](const DoorLeague&, const RunResult& r) { EXPECT_EQ(r.out, ""); };
  const std::string club = "港南\\x01シーガルズ";  // the control character of the file, escaped
  auto reports = [](std::vector<std::string> lines) {
    return [lines](const DoorLeague&, const RunResult& r) {
      std::string expected;
      for (const std::string& line : lines) expected += cp932(line) + "\n";
      EXPECT_EQ(r.out, expected);
    };
  };
  const DoorCase cases[] = {
      {"swap on a full disk", plant, onAFullDisk(swap), 1, "File too large", {}, kCp932Locale, printsNothing},
      {"sign on a full disk", plant, onAFullDisk(sign), 1, "File too large", {}, kCp932Locale, printsNothing},
      {"swap", plant, swap, 0, "", {"league/out.txt"}, kCp932Locale,
       reports({"港南一郎: " + club + " first squad, fielder 2 (レギュラー)",
                "港南二郎: " + club + " first squad, fielder 1 (レギュラー)"})},
      {"sign", plant, sign, 0, "", {"league/out.txt", "league/prospects.txt"}, kCp932Locale,
       reports({"港南新人 signed: " + club + " first squad, fielder 1 (レギュラー)",
                "港南一郎 released: now a prospect"})},
  };
  for (const DoorCase& c : cases) runDoorCase(c);
}

}  // namespace

namespace {

const char* const kBundled[] = {"teamdata.txt", "SEdata.txt", "NAdata.txt", "importgen.txt", "league.conf"};

std::set<std::string> bundledIn(const std::string& dir) {
  // The league's hidden folder comes with it, empty.
  std::set<std::string> files = {dir, dir + "/" + kStateDir};
  for (const char* name : kBundled) files.insert(dir + "/" + name);
  return files;
}

// Runs the "next:" line that `league new` printed, with leaguegen replaced by a look at what it
// would read, in a POSIX shell from where league new ran.
void followHint(const DoorLeague& l, const RunResult& r) {
  const std::string marker = "next: ";
  const auto at = r.out.find(marker);
  ASSERT_NE(at, std::string::npos) << r.out;
  std::string hint = r.out.substr(at + marker.size());
  hint = hint.substr(0, hint.find(" && leaguegen\n"));
  const RunResult followed = runIn(l.path, "/bin/sh", {"-c", hint + " && test -f teamdata.txt"});
  EXPECT_EQ(followed.status, 0) << hint << ": " << followed.err;
}

TEST(FrontDoorText, NewMakesTheWholeDirectoryOrNothing) {
  const DoorCase cases[] = {
      {"a name that starts with a dash", nullptr, {"league", "new", "--", "-x"}, 0, "", bundledIn("league/-x"),
       kCp932Locale, followHint},
      {"an empty directory keeps its mode",
       [](DoorLeague& l) {
         std::filesystem::create_directory(l.top.path() + "/empty");
         ::chmod((l.top.path() + "/empty").c_str(), 0750);
       },
       {"league", "new", "../empty/"}, 0, "", bundledIn("empty"), kCp932Locale,
       [](const DoorLeague& l, const RunResult& r) {
         struct stat st {};
         ASSERT_EQ(::stat((l.top.path() + "/empty").c_str(), &st), 0);
         EXPECT_EQ(st.st_mode & 07777, 0750u);
         followHint(l, r);
       }},
      {"a link to an empty directory stays a link",
       [](DoorLeague& l) {
         std::filesystem::create_directory(l.top.path() + "/real");
         std::filesystem::create_directory_symlink("real", l.top.path() + "/link");
       },
       {"league", "new", "../link"}, 0, "", bundledIn("real"), kCp932Locale, followHint},
      {"a full disk leaves nothing", nullptr, onAFullDisk({"league", "new", "../fresh"}), 1,
       "league new: ../fresh: cannot create the league directory: cannot write ", {}, kCp932Locale,
       [](const DoorLeague&, const RunResult& r) {
         EXPECT_NE(r.err.find("File too large; nothing was made\n"), std::string::npos) << r.err;
         EXPECT_EQ(r.err.find("the old file is kept"), std::string::npos) << r.err;
       }},
  };
  for (const DoorCase& c : cases) runDoorCase(c);
}

// Killed part way (here by the file size limit's signal), `league new` leaves no directory at
// the name, so the same command then succeeds, and takes away the hidden folder the killed run
// was filling. A folder of that name pattern that it did not leave is not touched: one without
// the marker, one a living run still fills (its marker locked), one a keeper has put a file in.
TEST(FrontDoorText, NewKilledPartWayCanSimplyBeRunAgain) {
  namespace fs = std::filesystem;
  TempDir top;
  const std::string league = programPath("league");
  const auto hidden = [&top] {
    std::set<std::string> names;
    for (const auto& e : fs::directory_iterator(top.path())) {
      if (e.path().filename().string().starts_with(".")) names.insert(e.path().filename().string());
    }
    return names;
  };
  const RunResult killed = runIn(top.path(), "/bin/sh", {"-c", "ulimit -f 8; exec \"$0\" new fresh", league});
  ASSERT_EQ(killed.status, 128 + SIGXFSZ) << killed.err;
  EXPECT_FALSE(fs::exists(top.file("fresh")));
  const std::set<std::string> left = hidden();
  ASSERT_EQ(left.size(), 1u);
  const std::string leftover = *left.begin();
  EXPECT_TRUE(std::regex_match(leftover, std::regex(R"(\.fresh\.new-[A-Za-z0-9]{6})"))) << leftover;

  const std::string marker = "league-new.building";
  const std::string markerText = "a league directory that league new is filling\n";
  fs::create_directory(top.file(".keeper.new-ABCDEF"));
  writeFile(top.file(".keeper.new-ABCDEF/notes.txt"), "mine\n");
  fs::create_directory(top.file(".busy.new-ABCDEF"));
  writeFile(top.file(".busy.new-ABCDEF/") + marker, markerText);
  fs::create_directory(top.file(".kept.new-ABCDEF"));
  writeFile(top.file(".kept.new-ABCDEF/") + marker, markerText);
  writeFile(top.file(".kept.new-ABCDEF/notes.txt"), "mine\n");
  const int busy = ::open(top.file(".busy.new-ABCDEF/" + marker).c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_GE(busy, 0);
  ASSERT_EQ(::flock(busy, LOCK_EX), 0);

  const RunResult again = runIn(top.path(), league, {"new", "fresh"});
  ::close(busy);
  ASSERT_EQ(again.status, 0) << again.err;
  EXPECT_EQ(again.out, "removed " + leftover + ", left by a league new that was stopped\nnew league directory: fresh\n"
                       "next: cd fresh && leaguegen\n");
  for (const char* name : kBundled) EXPECT_TRUE(fileExists(top.file("fresh/") + name)) << name;
  EXPECT_FALSE(fs::exists(top.file("fresh/") + marker));
  EXPECT_EQ(hidden(), (std::set<std::string>{".busy.new-ABCDEF", ".keeper.new-ABCDEF", ".kept.new-ABCDEF"}));
  EXPECT_EQ(readFile(top.file(".keeper.new-ABCDEF/notes.txt")), "mine\n");
  EXPECT_EQ(readFile(top.file(".busy.new-ABCDEF/") + marker), markerText);
  EXPECT_EQ(readFile(top.file(".kept.new-ABCDEF/notes.txt")), "mine\n");
}

// What the user meant by a name that matches nothing, or only part of one: the closest names
// offered, a club reached by a part of its name or a full-width digit, the clubs listed when none
// matched. Each under both locales, the typed text converted as the terminal would send it.
TEST(FrontDoorText, TheConsoleFindsWhatWasMeant) {
  const std::string club = "港南\\x01シーガルズ";
  const std::string clubs =
      "1 " + club + ", 2 北嶺ベアーズ, 3 東都ファルコンズ, 4 西海ドルフィンズ, 5 湖北ウルブズ, 6 南陽サンダーバーズ";
  struct Lookup {
    std::vector<std::string> commandLine;  // UTF-8, as typed on a UTF-8 terminal
    int status;
    std::string err;    // UTF-8, a part of standard error; empty: none at all
    std::string table;  // UTF-8, a club name every row of the table shows; empty: no table
  };
  const std::vector<Lookup> lookups = {
      // The closest name comes first: one typing slip, then the half-typed name.
      {{"league", "swap", "港南一朗", "港南投手"}, 1,
       "league swap: no rostered player is named '港南一朗' (did you mean '港南一郎'", ""},
      {{"league", "swap", "港南一郎", "港南投"}, 1,
       "league swap: no rostered player is named '港南投' (did you mean '港南投手'", ""},
      {{"league", "sign", "港南新", "--for", "港南一郎"}, 1,
       "league sign: no prospect is named '港南新' (did you mean '港南新人'", ""},
      {{"league", "show", "南陽"}, 0, "", "南陽サンダーバーズ"},
      {{"league", "show", "北嶺ベ", "--squad", "2"}, 0, "", "北嶺ベアーズ"},
      {{"league", "show", "６"}, 0, "", "南陽サンダーバーズ"},
      {{"league", "show", "２", "--retire-candidates"}, 0, "", "北嶺ベアーズ"},
      {{"league", "show", "ズ"}, 1, "league show: 'ズ' is part of the names of several clubs: " + clubs + "\n", ""},
      {{"league", "show", "北嶺ベアーヅ"}, 1,
       "league show: no club or player is named '北嶺ベアーヅ' (did you mean '北嶺ベアーズ'?); the clubs are " + clubs + "\n", ""},
      {{"league", "show", "７"}, 1, "league show: no club or player is named '７'; the clubs are " + clubs + "\n", ""},
  };
  for (bool utf8 : {true, false}) {
    auto typed = [utf8](const std::string& text) { return utf8 ? text : cp932(text); };
    for (const Lookup& k : lookups) {
      DoorCase c;
      c.name = (utf8 ? "UTF-8: " : "CP932: ") + k.commandLine[1] + " " + k.commandLine[2];
      c.prepare = plantNames;
      for (const std::string& a : k.commandLine) c.commandLine.push_back(typed(a));
      c.status = k.status;
      c.errHas = typed(k.err);
      c.env = utf8 ? kUtf8Locale : kCp932Locale;
      c.check = [k, typed](const DoorLeague&, const RunResult& r) {
        if (k.err.empty()) EXPECT_EQ(r.err, "");
        if (k.table.empty()) {
          EXPECT_EQ(r.out, "");
          return;
        }
        const std::vector<std::string> rows = splitLines(r.out);
        ASSERT_GT(rows.size(), 1u);
        for (std::size_t i = 1; i < rows.size(); ++i) EXPECT_EQ(rows[i].rfind(typed(k.table), 0), 0u) << rows[i];
      };
      runDoorCase(c);
    }
  }
}

// Under the C locale a name typed on a CP932 terminal may also read as UTF-8 text: the CP932
// bytes of 窶職 are the UTF-8 of "‐E", those of 燿院 UTF-8 that CP932 cannot hold. The name is
// looked up as it was typed too, so the player is found either way.
TEST(FrontDoorText, ANameWhoseBytesAlsoReadAsUtf8IsFoundUnderTheCLocale) {
  auto plant = [](DoorLeague& l) {
    plantNames(l);
    editRoster(l, [](League& league) {
      storeText(league.blocks[0].fielders[2].name, cp932("窶職"));
      storeText(league.blocks[0].fielders[3].name, cp932("燿院"));
    });
  };
  ASSERT_EQ(cp932("窶職"), "\xE2\x80\x90\x45");
  ASSERT_EQ(cp932("燿院"), "\xE0\xA0\x89\x40");
  struct Typed {
    std::vector<std::string> commandLine;  // as a CP932 terminal sends it
    std::set<std::string> changes;
    std::string name;    // whom it names
    std::string holder;  // the file that holds him afterwards; empty: his card is shown
  };
  const std::vector<Typed> typed = {
      {{"league", "show", cp932("窶職")}, {}, "窶職", ""},
      {{"league", "swap", cp932("窶職"), cp932("港南一郎")}, {"league/out.txt"}, "窶職", "out.txt"},
      {{"league", "swap", cp932("燿院"), cp932("港南一郎")}, {"league/out.txt"}, "燿院", "out.txt"},
      {{"league", "sign", cp932("港南新人"), "--for", cp932("窶職")}, {"league/out.txt", "league/prospects.txt"}, "窶職",
       "prospects.txt"},
  };
  for (const Typed& t : typed) {
    DoorCase c;
    c.name = t.commandLine[1] + " " + t.name;
    c.prepare = plant;
    c.commandLine = t.commandLine;
    c.changes = t.changes;
    c.env = kCp932Locale;
    c.check = [t](const DoorLeague& l, const RunResult& r) {
      EXPECT_EQ(r.err, "");
      EXPECT_NE((t.holder.empty() ? r.out : readFile(l.file(t.holder))).find(cp932(t.name)), std::string::npos);
    };
    runDoorCase(c);
  }
  // UTF-8 that is no CP932 either is refused as before, as text no league file can hold.
  DoorCase neither;
  neither.name = "swap of a name in neither encoding";
  neither.prepare = plant;
  neither.commandLine = {"league", "swap", "\xF0\x9F\x98\x80", cp932("港南一郎")};
  neither.status = 2;
  neither.errHas = "holds characters that a league file cannot hold";
  neither.env = kCp932Locale;
  runDoorCase(neither);
}

// The prospect list sorted and filtered: what each order puts first, and one kind only.
TEST(FrontDoorText, ProspectsSortAndFilter) {
  // Two registered prospects whose registry values decide every order, planted newest.
  auto plant = [](DoorLeague& l) {
    plantNames(l);
    auto league = std::make_unique<League>();
    readRosterFile(l.file("out.txt"), *league);
    std::string prospects = readFile(l.file("prospects.txt"));
    std::string registry = readFile(l.file("data.txt"));
    auto add = [&](int slot, const std::string& name, int growthYears, int age, double potential) {
      Prospect p;
      p.isPitcher = true;
      p.pitcher = league->blocks[0].pitchers[slot];
      storeText(p.pitcher.name, name);
      prospects += prospectLine(p);
      registry += registryLine(name, growthYears, age, potential);
    };
    add(1, cp932("港南老投手"), 1, 39, 0.1);
    add(2, cp932("あ若投手"), 30, 15, 3.0);
    writeFile(l.file("prospects.txt"), prospects);
    writeFile(l.file("data.txt"), registry);
  };
  struct Order {
    std::vector<std::string> options;
    std::string first;  // the name in the first row, UTF-8
  };
  const Order orders[] = {
      {{"--sort", "age"}, "あ若投手"},
      {{"--sort", "peak", "--kind", "pitcher"}, "あ若投手"},
      {{"--kind", "pitcher"}, "あ若投手"},  // newest first, as without options
      {{"--sort", "name", "--kind", "pitcher"}, "あ若投手"},
  };
  for (const Order& o : orders) {
    DoorCase c;
    c.name = "prospects";
    for (const std::string& a : o.options) c.name += " " + a;
    c.prepare = plant;
    c.commandLine = {"league", "prospects"};
    c.commandLine.insert(c.commandLine.end(), o.options.begin(), o.options.end());
    c.env = kUtf8Locale;
    const bool pitchersOnly = std::find(o.options.begin(), o.options.end(), "--kind") != o.options.end();
    c.check = [o, pitchersOnly](const DoorLeague&, const RunResult& r) {
      const std::vector<std::string> rows = splitLines(r.out);
      ASSERT_GT(rows.size(), 2u);
      EXPECT_NE(rows[1].find(o.first), std::string::npos) << rows[1];
      // Registered players come before those the registry lacks, whatever the order.
      if (o.options.size() > 1 && o.options[0] == "--sort" && !pitchersOnly) {
        EXPECT_NE(rows.back().find("港南無登録"), std::string::npos) << rows.back();
      }
      for (std::size_t i = 1; i < rows.size() && pitchersOnly; ++i) EXPECT_NE(rows[i].find("投手"), std::string::npos) << rows[i];
    };
    runDoorCase(c);
  }
  // By projection: the projected peaks, read from their column, never rise down the list.
  DoorCase projected;
  projected.name = "prospects --sort projected";
  projected.prepare = plant;
  projected.commandLine = {"league", "prospects", "--sort", "projected"};
  projected.env = kUtf8Locale;
  projected.check = [](const DoorLeague&, const RunResult& r) {
    static const std::regex kPeak(R"(  (\d+) \((\d+)歳\))");
    std::vector<int> peaks;
    for (const std::string& row : splitLines(r.out)) {
      std::smatch m;
      if (std::regex_search(row, m, kPeak)) peaks.push_back(std::stoi(m[1]));
    }
    ASSERT_GT(peaks.size(), 2u) << r.out;
    EXPECT_TRUE(std::is_sorted(peaks.rbegin(), peaks.rend())) << r.out;
  };
  runDoorCase(projected);
  const DoorCase refused[] = {
      {"an unknown order", nullptr, {"league", "prospects", "--sort", "height"}, 2,
       "league prospects: --sort takes age, points, peak, projected or name, not 'height' (see 'league help prospects')\n"},
      {"an unknown kind", nullptr, {"league", "prospects", "--kind", "catcher"}, 2,
       "league prospects: --kind takes fielder or pitcher, not 'catcher'"},
  };
  for (const DoorCase& c : refused) runDoorCase(c);
}


// Help everywhere: -h as --help for every program and command, help about help, the files a
// command reads, and no line past 80 columns.
TEST(FrontDoorText, HelpIsAskedForAndFitsTheTerminal) {
  struct Help {
    std::vector<std::string> commandLine;
    std::vector<std::string> says;  // parts of standard output
  };
  const Help helps[] = {
      {{"leaguegen", "-h"}, {"usage: leaguegen [--replace]", "--replace"}},
      // Asked for beside an option the program takes, help is all that is done.
      {{"leaguegen", "--replace", "-h"}, {"usage: leaguegen [--replace]"}},
      {{"agerun", "-h"}, {"usage: agerun"}},
      {{"teamscan", "-h"}, {"usage: teamscan"}},
      {{"rookiegen", "-h"}, {"usage: rookiegen"}},
      {{"importgen", "-h"}, {"usage: importgen"}},
      {{"league", "-h"}, {"usage: league COMMAND"}},
      {{"league", "help", "help"}, {"usage: league help [COMMAND]"}},
      {{"league", "help", "-h"}, {"usage: league help [COMMAND]"}},
      {{"league", "help", "view"}, {"usage: league view", "prospects.txt"}},
      {{"league", "help", "export"}, {"usage: league export", "prospects.txt", "sqlite"}},
      {{"league", "prospects", "-h"}, {"usage: league prospects [--sort"}},
      {{"league", "export", "-h"}, {"--bom"}},
  };
  for (const Help& h : helps) {
    DoorCase c;
    c.name = h.commandLine[0] + " " + h.commandLine[1] + (h.commandLine.size() > 2 ? " " + h.commandLine[2] : "");
    c.commandLine = h.commandLine;
    c.check = [h](const DoorLeague&, const RunResult& r) {
      EXPECT_EQ(r.err, "");
      for (const std::string& part : h.says) EXPECT_NE(r.out.find(part), std::string::npos) << part << "\n" << r.out;
      for (const std::string& line : splitLines(r.out)) EXPECT_LE(terminalColumns(line), 80u) << line;
    };
    runDoorCase(c);
  }
  // A program's command line is read by its table of options: the argument named is the one that
  // does not fit, and the one program that takes an option does not say it takes none.
  const struct {
    std::vector<std::string> commandLine;
    std::string err;
  } refused[] = {
      {{"leaguegen", "--x"}, "leaguegen: unexpected argument '--x' (see leaguegen --help)\n"},
      {{"leaguegen", "--replace", "now"}, "leaguegen: unexpected argument 'now' (see leaguegen --help)\n"},
      {{"leaguegen", "--replace=yes"}, "leaguegen: unexpected argument '--replace=yes' (see leaguegen --help)\n"},
      {{"agerun", "--replace"}, "agerun: unexpected argument '--replace'; the program takes none (see agerun --help)\n"},
      {{"teamscan", "1"}, "teamscan: unexpected argument '1'; the program takes none (see teamscan --help)\n"},
      {{"importgen", "--help=all"},
       "importgen: unexpected argument '--help=all'; the program takes none (see importgen --help)\n"},
  };
  for (const auto& r : refused) {
    DoorCase c;
    for (const std::string& arg : r.commandLine) c.name += (c.name.empty() ? "" : " ") + arg;
    c.commandLine = r.commandLine;
    c.status = 2;
    c.check = [r](const DoorLeague&, const RunResult& result) {
      EXPECT_EQ(result.err, r.err);
      EXPECT_EQ(result.out, "");
    };
    runDoorCase(c);
  }
}

// Outside a league directory every command that works on a league says so, and how to start one,
// instead of naming the first file it missed; it leaves nothing behind there.
TEST(FrontDoorText, OutsideALeagueEveryCommandSaysSo) {
  const std::vector<std::vector<std::string>> commands = {
      {"show"}, {"clubs"}, {"prospects"}, {"sign", "a", "--for", "b"}, {"swap", "a", "b"}, {"moves"}, {"undo"},
      {"check"}, {"view"}, {"export", "--format", "json"},
  };
  for (const auto& command : commands) {
    DoorCase c;
    c.name = "outside a league: " + command[0];
    c.commandLine = {"sh", "-c", "cd .. && exec \"$0\" \"$@\"", programPath("league")};
    c.commandLine.insert(c.commandLine.end(), command.begin(), command.end());
    c.status = 1;
    c.errHas = "league " + command[0] +
               ": not a league directory (no out.txt, data.txt or league.conf here); start one with 'league new DIR'";
    c.check = [](const DoorLeague&, const RunResult& r) { EXPECT_EQ(r.out, ""); };
    runDoorCase(c);
  }
}

}  // namespace
