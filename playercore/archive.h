// The league's archive archive.txt: every player who left the living league, one line each,
// appended in the order they left. The history keeps their careers; the archive says why and
// when they went and what they were at the end.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "prospects.h"
#include "registry.h"

/// Why a player left the league.
enum class Departure { Retired, LeftUnsigned };

/// One departure: the season it closed, why, his registry entry (none when he had none) and his
/// last roster line (a fielder's or a pitcher's, as in the prospect list).
struct ArchiveRecord {
  int season = 0;
  Departure why = Departure::Retired;
  std::optional<RegistryEntry> entry;
  Prospect line;  // his roster line; the mark is the list's "-"
};

/// The archive line of a record, line end included: "season why kind name growth-years age
/// potential | ratings", the registry values as "-" when he had no entry, the ratings as his
/// roster line shows them after the name.
std::string archiveLine(const ArchiveRecord& record);

/// Appends the records to archive.txt in one piece.
void appendToArchive(const std::vector<ArchiveRecord>& records);
