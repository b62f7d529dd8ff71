// Writes the seed corpora of the fuzz targets: small valid inputs and a few near-misses, built
// from the same example league as the end-to-end tests. Usage: make_seeds <corpus directory>.
#include <cstdio>
#include <filesystem>
#include <string>

#include "leaguerecords/archive.h"
#include "leaguerecords/history.h"
#include "leaguerecords/league_settings.h"
#include "leaguerecords/prospects.h"
#include "playercore/rating_codes.h"
#include "playercore/registry.h"
#include "playercore/roster.h"
#include "test_util/e2e_util.h"
#include "test_util/example_league.h"

namespace {

// Puts a '\r' before each '\n' and copies the other bytes as they are, so "a\nb\n" becomes
// "a\r\nb\r\n". Text that already has CR LF line ends would get a second '\r'.
std::string withCrLf(const std::string& text) {
  std::string out;
  for (char c : text) {
    if (c == '\n') out += '\r';
    out += c;
  }
  return out;
}

// Each search starts just past the newline found before, so end is also the length of the lines
// kept: for "a\nb\nc\n" and n = 2 it goes 0, 2, 4 and the result is "a\nb\n".
std::string firstLines(const std::string& text, int n) {
  std::size_t end = 0;
  for (int i = 0; i < n && end != std::string::npos; ++i) end = text.find('\n', end) + 1;
  return text.substr(0, end);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_seeds <corpus directory>\n");
    return 2;
  }
  const std::filesystem::path root = argv[1];
  // Each target has its own subdirectory, made on first use; a repeated name within one target
  // would mean the same path.
  auto put = [&](const char* target, const char* name, const std::string& content) {
    std::filesystem::create_directories(root / target);
    writeFile((root / target / name).string(), content);
  };

  const League league = exampleLeague();
  const std::string roster = rosterText(league);
  put("roster", "league.txt", roster);
  put("roster", "league_crlf.txt", withCrLf(roster));

  const std::string registry = exampleRegistry(league);
  put("registry", "short.txt", firstLines(registry, 4));
  put("registry", "crlf_tabs.txt", "F0\t12  18\t0.51\r\nP3 15 24 1.376\r\n");
  // The third entry ends at the end of the file instead of at a newline.
  put("registry", "no_last_line_end.txt", firstLines(registry, 2) + "F2 14 20 1.00");
  // F0 stands first and last with different values, so a lookup of F0 that changes entry 0 instead
  // of entry 2 shows up.
  put("registry", "duplicates.txt", registryLine("F0", 12, 18, 0.51) + registryLine("F1", 13, 19, 0.52) +
                                        registryLine("F0", 14, 20, 1.99));
  // Mixes a plus sign, a leading zero, an exponent, a negative number, the largest 32-bit int and
  // a word where the potential belongs.
  put("registry", "odd_numbers.txt", "F0 +12 018 1e0\nF1 -3 2147483647 abc\n");
  // Inputs of earlier findings: a name cut short by a NUL byte, and a potential whose written
  // form is too long to be read back.
  static const char kNulInName[] = "F0 12 18 0.51\nF\0\0001 13 19 0.52\n";
  // The explicit length carries the bytes past the embedded NULs, where a plain C string would
  // stop; the 1 taken off is the literal's own terminator.
  put("registry", "nul_in_name.txt", std::string(kNulInName, sizeof kNulInName - 1));
  put("registry", "huge_potential.txt", "F0 12 18 0.51\nF1 13 190 1.e90\n");

  // The pool target reads the wanted count from the first byte.
  put("pool", "one_per_line.txt", std::string(1, '\x03') + "Ito\nSato\nSuzuki\nTanaka\n");
  // 5 % 32 + 1 asks for six names, exactly as many as the three lines hold.
  put("pool", "several_per_line.txt", std::string(1, '\x05') + "Ito Sato\tSuzuki\r\nTanaka  Kato\nMori\n");
  // 0x81 asks for 1 + 1 = 2 names, and its high bit registers both, so the draw has none left to
  // give.
  put("pool", "all_taken.txt", std::string(1, '\x81') + "Ito Sato\n");

  // The league's own records, from the example league's first fielder and pitcher.
  FielderRecord fielder;
  parseFielder(league.blocks[0].fielders[0], fielder, Scale::Growth);
  fielder.age = 24, fielder.growthYears = 12, fielder.potential = 1.25, fielder.abilityPoints = 310;
  PitcherRecord pitcher;
  parsePitcher(league.blocks[0].pitchers[0], pitcher, Scale::Growth);
  pitcher.age = 30, pitcher.growthYears = 15, pitcher.potential = 0.75, pitcher.abilityPoints = 280;
  HistoryRecord created;
  created.season = 1, created.date = "2026-04-01", created.event = HistoryEvent::Created, created.fielder = fielder;
  // Copied from the first record, so the date and the fielder stay set beside the pitcher.
  HistoryRecord season = created;
  season.season = 2, season.event = HistoryEvent::Season, season.isPitcher = true, season.pitcher = pitcher;
  const std::string history = historyLine(created) + historyLine(season);
  put("history", "two_lines.txt", history);
  put("history", "crlf.txt", withCrLf(history));
  put("prospects", "list.txt", prospectLine(fielderProspect(fielder)) + prospectLine(pitcherProspect(pitcher)));
  ArchiveRecord retired;
  retired.season = 3, retired.line = fielderProspect(fielder);
  RegistryEntry entry;
  entry.growthYears = fielder.growthYears, entry.age = fielder.age, entry.potential = fielder.potential;
  // Only this record is given a registry entry; the one below goes without, so both forms of
  // archive line are in the seed.
  retired.entry = entry;
  ArchiveRecord left;
  left.season = 4, left.why = Departure::LeftUnsigned, left.line = pitcherProspect(pitcher);
  put("archive", "two_lines.txt", archiveLine(retired) + archiveLine(left));
  put("settings", "defaults.txt", settingsText(LeagueSettings{}));
  // Season 1 appears twice with different seeds, and season 2 has the largest unsigned 32-bit
  // value.
  put("seeds", "recorded_anew.txt", "season 1 seed 12345\nseason 2 seed 4294967295\nseason 1 seed 7\n");
  put("since", "two.txt", "F0 1\nP3 12\r\n");
  return 0;
}
