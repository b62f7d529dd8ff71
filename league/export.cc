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

namespace {

const OptionSpec kOptions[] = {
    {.name = "--format", .value = "json|csv", .required = true},
    {.name = "--history",
     .help = "add every player's record of every season (JSON: \"history\"; CSV: instead of\n"
             "the roster, one row per player per season)"},
    {.name = "--output", .value = "FILE", .help = "write to FILE instead of standard output", .shortName = 'o'},
};

const CommandSyntax kSyntax = {
    "export", "", kOptions,
    "Writes the league in the current directory as data, in UTF-8, to standard output or FILE:\n"
    "clubs, squads and slots, every player's ratings as numbers, his registry values and points,\n"
    "prospects and retire candidates. JSON carries \"schemaVersion\" (export.schema.json describes\n"
    "it); CSV has one header row and one row per rostered player.\n",
    "Reads    out.txt (roster), data.txt (player registry), history.txt (seasons so far)\n"
    "Exit status 0 when the data is written, 1 when an input is missing or malformed, 2 for a\n"
    "bad command line.\n"};

void writeStandardOutput(const std::string& text) {
  // The export is UTF-8 whatever the console's codeset: it is data, not a message.
  if (std::fwrite(text.data(), 1, text.size(), stdout) != text.size() || std::fflush(stdout) != 0) {
    failWith("standard output", "cannot write");
  }
}

Steps prepareExport(const ParsedArgs& parsed) {
  expectOperands(parsed, 0, 0);
  const std::string* given = parsed.value("--format");
  if (!given || (*given != "json" && *given != "csv")) throw UsageError("--format must be json or csv");
  const std::string format = *given;
  const bool history = parsed.has("--history");
  const std::optional<std::string> output =
      parsed.value("--output") ? std::optional(*parsed.value("--output")) : std::nullopt;
  return [=]() -> Outcome {
    // Checked before any work: the data goes to the user's file, never to one the league keeps.
    const std::optional<OutputFile> file = output ? std::optional(checkOutputFile(*output)) : std::nullopt;
    // Only the JSON carries the lists, so only it reads the prospects.
    const LeagueSnapshot snapshot = loadLeague("league export", kWithHistory | (format == "json" ? kWithProspects : kRosterAndRegistry));
    const std::string data = format == "json" ? leagueJson(snapshot, leagueLists(snapshot), history)
                             : history         ? historyCsv(snapshot)
                                               : rosterCsv(snapshot);
    if (file) {
      writeOutputFile(*file, data);
    } else {
      writeStandardOutput(data);
    }
    return {};
  };
}

}  // namespace

const Command kExportCommand = {"export", "write the league as JSON or CSV", &kSyntax, prepareExport};
