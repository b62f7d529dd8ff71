// Undo levels as a league kept them before a run's record became its level: one file per level
// with its own head and check. A league may hold up to ten of them when it first runs this
// version; they are read, never written, and are gone once ten newer changes were made or they
// were taken back.
#pragma once

#include <string>

#include "journal/commit_record.h"

/// True when a text starts as a level of the older forms does.
bool isOlderLevel(const std::string& text);

/// The check an older level's head line gives, which the next level's prev names.
std::string olderLevelCheck(const std::string& text);

/// What takes the change back, read from an older level kept in `file` and checked whole.
/// Throws RecordDamage for anything that does not read.
UndoPart parseOlderLevel(const std::string& file, const std::string& text);
