// league export: the league as JSON or CSV for other tools.
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "commands.h"
#include "fatal.h"
#include "fileio.h"
#include "league_export.h"
#include "league_lists.h"
#include "options.h"
#include "output_file.h"
#include "program_run.h"

namespace {

const char kUsage[] =
    "usage: league export --format json|csv [--history] [--output FILE]\n"
    "Writes the league in the current directory as data, in UTF-8, to standard output or FILE:\n"
    "clubs, squads and slots, every player's ratings as numbers, his registry values and points,\n"
    "prospects and retire candidates. JSON carries \"schemaVersion\" (export.schema.json describes\n"
    "it); CSV has one header row and one row per rostered player.\n"
    "  --history   add every player's record of every season (JSON: \"history\"; CSV: instead of\n"
    "              the roster, one row per player per season)\n"
    "  -o, --output FILE   write to FILE instead of standard output\n"
    "Reads    out.txt (roster), data.txt (player registry), history.txt (seasons so far)\n"
    "Exit status 0 when the data is written, 1 when an input is missing or malformed, 2 for a\n"
    "bad command line.\n";

void writeStandardOutput(const std::string& text) {
  // The export is UTF-8 whatever the console's codeset: it is data, not a message.
  if (std::fwrite(text.data(), 1, text.size(), stdout) != text.size() || std::fflush(stdout) != 0) {
    failWith("standard output", "cannot write");
  }
}

int runExport(const std::vector<std::string>& args) {
  const ParsedArgs parsed = parseArgs(withLongOutput(args), kUsage);
  expectOperands(parsed, 0, 0);
  const std::string* format = parsed.value("--format");
  if (!format || (*format != "json" && *format != "csv")) throw UsageError("--format must be json or csv");
  const bool history = parsed.has("--history");
  const std::string* output = parsed.value("--output");
  return runProgram("league export", [&] {
    // Checked before any work: the data goes to the user's file, never to one the league keeps.
    const std::optional<OutputFile> file = output ? std::optional(checkOutputFile(*output)) : std::nullopt;
    const LeagueSnapshot snapshot = loadLeagueSnapshot();
    const std::string data = *format == "json" ? leagueJson(snapshot, leagueLists(snapshot, "league export"), history)
                             : history         ? historyCsv(snapshot)
                                               : rosterCsv(snapshot);
    if (file) {
      writeOutputFile(*file, data);
    } else {
      writeStandardOutput(data);
    }
  });
}

}  // namespace

const Command kExportCommand = {"export", "write the league as JSON or CSV", kUsage, runExport};
