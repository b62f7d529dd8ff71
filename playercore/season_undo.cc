#include "season_undo.h"

#include <cinttypes>
#include <cstdint>
#include <optional>
#include <sstream>
#include <string>
#include <unordered_set>
#include <vector>

#include "fatal.h"
#include "fileio.h"
#include "files.h"
#include "history.h"
#include "registry.h"
#include "roster.h"
#include "text.h"

namespace {

constexpr const char* kRecordTitle = "season undo record";

// The files whose state the undo depends on: if any differs from what the run left, putting the
// backups back would throw away a change made since.
const char* const kGuardedFiles[] = {kRosterFile, kRegistryFile, kRegistryLogFile, kRosterBackup, kRegistryBackup};

std::string fingerprint(const std::optional<std::string>& content) {
  if (!content) return "missing";
  uint64_t hash = 1469598103934665603ULL;  // FNV-1a: detects changes, not an adversary
  for (unsigned char c : *content) {
    hash ^= c;
    hash *= 1099511628211ULL;
  }
  return formatText("%zu:%016" PRIx64, content->size(), hash);
}

// Each registered roster slot appended one line to the registry log, so the log's length before
// the run is its length now less its last that many lines.
std::size_t logLengthBeforeRun(const std::string& log) {
  static League before;
  readRosterFile(kRosterBackup, before);
  std::unordered_set<std::string_view> names;
  const std::vector<RegistryEntry> registry = readRegistry(kRegistryBackup);
  for (const RegistryEntry& e : registry) names.insert(textOf(e.name));
  std::size_t appended = 0;
  auto registered = [&](std::string_view name) { return names.count(name) != 0; };
  for (const TeamBlock& block : before.blocks) {
    for (const FielderLine& f : block.fielders) appended += registered(textOf(f.name));
    for (const PitcherLine& p : block.pitchers) appended += registered(textOf(p.name));
  }
  std::size_t end = log.size();
  for (std::size_t i = 0; i < appended && end > 0; ++i) {
    // log[end - 1] ends the last line still counted; the one before it ends where that line starts.
    std::size_t lf = end >= 2 ? log.rfind('\n', end - 2) : std::string::npos;
    end = lf == std::string::npos ? 0 : lf + 1;
  }
  return end;
}

}  // namespace

void recordSeasonUndo() {
  const std::string log = readFileIfExists(kRegistryLogFile).value_or("");
  std::string record = std::string(kRecordTitle) + "\n";
  record += formatText("%s-length-before %zu\n", kRegistryLogFile, logLengthBeforeRun(log));
  for (const char* file : kGuardedFiles) record += formatText("%s %s\n", file, fingerprint(readFileIfExists(file)).c_str());
  replaceFile(kSeasonUndoFile, record);
}

void undoLastSeason() {
  const std::optional<std::string> record = readFileIfExists(kSeasonUndoFile);
  if (!record)
    failWith(kSeasonUndoFile, "missing: there is no season to undo (agerun has not run here, or its season was undone)");
  std::istringstream in(*record);
  std::string line;
  std::getline(in, line);
  std::string key;
  std::size_t logLength = 0;
  if (line != kRecordTitle || !(in >> key >> logLength) || key != std::string(kRegistryLogFile) + "-length-before")
    failWith(kSeasonUndoFile, "not a season undo record; nothing was changed");
  for (const char* file : kGuardedFiles) {
    std::string name, print;
    if (!(in >> name >> print) || name != file) failWith(kSeasonUndoFile, "not a season undo record; nothing was changed");
    if (fingerprint(readFileIfExists(file)) != print)
      failWith(file, "changed since the last agerun; undoing that season would throw the change away, so nothing was changed");
  }
  const std::string log = readFileIfExists(kRegistryLogFile).value_or("");
  if (logLength > log.size()) failWith(kSeasonUndoFile, "names a registry log longer than data2.txt; nothing was changed");
  replaceFile(kRosterFile, readRequiredFile(kRosterBackup));
  replaceFile(kRegistryFile, readRequiredFile(kRegistryBackup));
  if (logLength == 0) {
    removeFileIfExists(kRegistryLogFile);
  } else {
    replaceFile(kRegistryLogFile, std::string_view(log).substr(0, logLength));
  }
  // The growth log and the history's last season describe the season that no longer happened.
  removeFileIfExists(kGrowthLogFile);
  removeLastSeasonFromHistory();
  removeFileIfExists(kSeasonUndoFile);
}
