// The commit record: what a commit changes, file by file, with the size and checksum of the
// bytes it brings, and, when the journal keeps the run, what takes it back, checked whole by one
// checksum. Recovery rolls a run forward from it; once the run is in place the same record is
// kept as an undo level, and `league undo` takes the run back from it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

/// What a commit does to one file.
enum class Change { Replace, Append, Remove, Cut };

/// One line of the commit record: what happens to one league file, and the bytes it brings.
struct RecordLine {
  Change change = Change::Replace;
  std::string name;
  long long baseSize = 0;  // Append: where the tail starts; Cut: the size the file keeps
  long long size = 0;      // Replace, Append: how many bytes are staged; Cut: none
  std::uint64_t sum = 0;   // Replace, Append: their checksum
};

/// How one file the run changed goes back, and how the run left it.
struct UndoStep {
  std::string name;
  // "absent" (remove it), "unchanged" (the run wrote the bytes it had), "append:N" (cut it back
  // to N bytes), "copy:N" (the next N bytes of the copies), "same:OTHER" (the bytes the run
  // gave OTHER, which the run made a copy of this file: agerun's backups).
  std::string before;
  // The file as the run left it: "absent" or "SIZE:CHECK" (for an appended file the check
  // covers the tail), so an undo never throws away a change made since. A record does not write
  // it: its reader takes it from the file's forward line.
  std::string after;
  std::optional<unsigned> mode;  // the permission bits before the run, when there was a file
  // The permission bits the run left the file with, when the record says (from version 4): an
  // undo keeps a mode the keeper gave the file since.
  std::optional<unsigned> modeAfter;
};

/// What takes a run back, and what the log says of it.
struct UndoPart {
  std::string keepAs;  // the undo level file the record becomes once the run is in place
  std::string prev;    // the check of the level before it, or "none"; empty in levels of the first form
  std::string when, command, what;
  std::vector<UndoStep> steps;
  std::vector<std::string> copies;  // the bytes the "copy:" steps put back, in their order
};

/// The version of the record format a commit writes: from 4 on, the new bytes of a file are
/// staged beside it, in its own directory, so that installing them is a rename within one
/// directory, which a power cut leaves done or not done; records before staged them all in the
/// hidden folder.
inline constexpr int kRecordVersion = 4;

/// A whole record: the program that committed, one line per file, and what takes it back.
struct CommitRecord {
  int version = kRecordVersion;  // as its head line says; says where its files were staged
  std::string program;
  std::vector<RecordLine> lines;
  std::optional<UndoPart> undo;
};

/// Why a record does not read; nothing of it may be acted on.
struct RecordDamage {
  std::string why;
};

/// The record as the commit writes it.
std::string recordText(const CommitRecord& record);

/// The record a text holds, checked whole: its checksum, its lines, and that it names only
/// league files, each once. Throws RecordDamage for anything else.
CommitRecord parseRecord(const std::string& text);

/// The check that closes a record's text (its last line), which the next level's prev names;
/// empty when the text has none. Says nothing of whether the record is whole.
std::string recordCheck(const std::string& text);

/// True when a text starts as a record of this version does.
bool looksLikeRecord(const std::string& text);

/// True for the journal's own files (the log, the levels and their index): no undo step puts
/// them back, since undo itself keeps them.
bool isJournalFileName(std::string_view name);

/// A size or offset as a record writes it, decimal digits only; nothing for anything else.
std::optional<long long> recordSize(std::string_view word);

/// Permission bits as a record writes them, in octal; nothing for anything else.
std::optional<unsigned> recordMode(std::string_view word);
