// league export: the league as JSON, CSV or an SQLite database for other tools.
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "base/fatal.h"
#include "journal/fileio.h"
#include "journal/output_file.h"
#include "journal/posix_file.h"
#include "league/commands.h"
#include "league/options.h"
#include "leaguepage/league_database.h"
#include "leaguepage/league_export.h"
#include "leaguepage/league_lists.h"
#include "leaguerecords/archive.h"
#include "leaguerecords/history.h"
#include "leaguerecords/league_settings.h"

namespace {

const OptionSpec kOptions[] = {
    {.name = "--format", .value = "json|csv|sqlite", .required = true},
    {.name = "--history",
     .help = "add every player's record of every season, each with its career\n"
             "(JSON: \"history\", and the departed players in \"archive\";\n"
             "CSV: instead of the players, one row per player per season;\n"
             "the database always has both)"},
    {.name = "--bom", .help = "start the CSV with a byte-order mark, by which spreadsheet programs\n"
                              "know it is UTF-8"},
    {.name = "--output", .value = "FILE", .help = "write to FILE instead of standard output (a database\n"
                                                  "needs one)", .shortName = 'o'},
};

const CommandSyntax kSyntax = {
    "export", "", kOptions,
    "Writes the league in the current directory as data, in UTF-8, to standard output\n"
    "or FILE: clubs (1-6), squads and slots (from 1), every player's ratings as\n"
    "numbers, his registry values and points, prospects and retire candidates. JSON\n"
    "carries \"schemaVersion\" (export.schema.json describes it); CSV has one header\n"
    "row and one row per rostered player and per prospect; an SQLite database has a\n"
    "table each for clubs, players, roster slots, prospects, registry values,\n"
    "history, the archive of departed players and the log. Every history record\n"
    "carries its career, which tells apart two players of one name.\n",
    "Reads    out.txt (roster), data.txt (player registry), prospects.txt\n"
    "         (prospects), newdata.txt (the latest class), history.txt (seasons so\n"
    "         far), archive.txt (departed players), league.log\n"
    "Exit status 0 when the data is written, 1 when an input is missing or malformed,\n"
    "2 for a bad command line.\n"};

void writeStandardOutput(std::string_view text) {
  // The export is UTF-8 whatever the console's codeset: it is data, not a message.
  if (std::fwrite(text.data(), 1, text.size(), stdout) != text.size()) failWith("standard output", "cannot write");
}

// Spreadsheet programs on some systems read a CSV without this mark in the system's codepage.
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

Steps prepareExport(const ParsedArgs& parsed) {
  expectOperands(parsed, 0, 0);
  const std::string* given = parsed.value("--format");
  if (!given || (*given != "json" && *given != "csv" && *given != "sqlite")) {
    throw UsageError("--format must be json, csv or sqlite");
  }
  const std::string format = *given;
  const bool history = parsed.has("--history");
  const bool bom = parsed.has("--bom");
  // JSON forbids the mark, and a database is no text.
  if (bom && format != "csv") throw UsageError("--bom is for --format csv");
  const std::optional<std::string> output =
      parsed.value("--output") ? std::optional(*parsed.value("--output")) : std::nullopt;
  if (format == "sqlite" && !output) throw UsageError("--format sqlite needs -o FILE");
  // The database always holds the history, so asking for it there is no mistake, only said twice.
  return [=]() -> Outcome {
    // Checked before any work: the data goes to the user's file, never to one the league keeps.
    const std::optional<OutputFile> file = output ? std::optional(checkOutputFile(*output)) : std::nullopt;
    LeagueSnapshot snapshot = loadLeague("league export", kWithProspects);
    snapshot.seasons = recordedSeasons();
    const LeagueSettings settings = readViewSettings();
    // Only the history CSV lists no living player.
    if (format != "csv" || !history) addProjectedPeaks(snapshot, settings.retirementAge);
    if (format == "sqlite") {
      writeLeagueDatabase(snapshot, settings.ratingNames, *file);
      return {};
    }
    // The history is read and written record by record, so memory stays what the roster needs.
    auto write = [&](const ExportSink& sink) {
      if (bom) sink(kByteOrderMark);
      if (format == "json") {
        writeLeagueJson(snapshot, leagueLists(snapshot), history, settings.ratingNames, sink);
      } else if (history) {
        writeHistoryCsv(sink);
      } else {
        writePlayersCsv(snapshot, sink);
      }
    };
    if (file) {
      writeOutputFileWith(*file, [&](int fd, const std::string&) {
        std::string buffer;
        bool ok = true;
        auto flush = [&] {
          ok = ok && writeAll(fd, buffer);
          buffer.clear();
        };
        write([&](std::string_view piece) {
          buffer += piece;
          if (buffer.size() >= (1 << 16)) flush();
        });
        flush();
        return ok;
      });
    } else {
      // What reaches standard output cannot be taken back, so a damaged history line must stop
      // the run before the first byte: the history is read through once, unkept, first.
      if (history) forEachHistoryRecord([](const HistoryRecord&) {});
      if (history && format == "json") forEachArchiveRecord([](const ArchiveRecord&) {});
      write(writeStandardOutput);
      if (std::fflush(stdout) != 0) failWith("standard output", "cannot write");
    }
    return {};
  };
}

}  // namespace

const Command kExportCommand = {"export", "write the league as JSON, CSV or an SQLite database", &kSyntax,
                                prepareExport};
