// The commit record: what a commit changes, file by file, with the size and checksum of the
// bytes it brings, checked whole by one checksum. Recovery acts on a record only when it reads.
#pragma once

#include <cstdint>
#include <string>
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

/// A whole record: the program that committed and one line per file.
struct CommitRecord {
  std::string program;
  std::vector<RecordLine> lines;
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
