// The commit's own files in the league directory, and how a committed record is put in place:
// shared by the commit, which installs its record at once, and the recovery, which installs the
// record of a run that was interrupted after its commit point.
#pragma once

#include <sys/stat.h>

#include <optional>
#include <string>
#include <vector>

#include "journal/commit_record.h"

// In the league's hidden folder (files.h): the marker names the running program, and the record
// is written under its first name and renamed once the run is committed. The new bytes of a
// league file are staged beside it, in its own directory, under its name after the prefix;
// records before version 4 staged them in the hidden folder, after the older prefix.
inline constexpr const char* kRunMarker = ".league/run";
inline constexpr const char* kCommitRecord = ".league/commit";
inline constexpr const char* kCommitTemp = ".league/commit.tmp";
inline constexpr const char* kStagedPrefix = ".new.";
inline constexpr const char* kFolderStagedPrefix = ".league/new.";
// The same files as a league made before the hidden folder had them, beside its league files.
inline constexpr const char* kOlderRunFilePrefix = ".league-";
// The marker holds a name; anything bigger was not written by a run.
inline constexpr long long kMaxMarkerSize = 64 * 1024;
// A staged file holds at most a league file; a registry of 10000 entries and years of history
// stay far below this.
inline constexpr long long kMaxStagedSize = 1LL << 31;
// A record holds the names and, to take the run back, copies of the files the run replaced.
inline constexpr long long kMaxRecordSize = 1LL << 31;

/// The name under which a run whose record has `version` stages the new bytes of a league file:
/// beside it, or (before version 4) in the hidden folder, where the league's file names are
/// unique without their folder.
std::string stagedName(const std::string& name, int version = kRecordVersion);

/// True for a name under which a run stages a file's new bytes, of either placement.
bool isStagedName(std::string_view name);

/// Moves a file into another directory so that a power cut leaves it under one name or both,
/// never under none: a second name, flushed, then the first removed, flushed.
void moveAcrossDirectories(const std::string& from, const std::string& to);

/// What is wrong with what holds the hidden folder's name, a link or anything but a directory,
/// with what the keeper can do about it that loses nothing; nothing when it is a folder or is
/// missing.
std::optional<std::string> stateDirProblem();

/// Fails with stateDirProblem() when there is one, before anything looks inside the folder.
void expectStateDir();

/// Creates the league's hidden folder when it is missing; a link or anything but a directory at
/// its name is refused, since run files written through it would land elsewhere.
void ensureStateDir();

/// What lstat says about a name: nothing when it does not exist; other failures are fatal.
std::optional<struct stat> statNoFollow(const std::string& path);

/// Whether a name exists (a link or a FIFO counts).
bool exists(const std::string& path);

/// Brings every file to the state the record describes, and flushes what it changed (the files
/// appended to or cut, the directories of the names it renamed or removed) together; each step
/// checks what is already done, so a roll-forward that is itself interrupted can be run again.
void rollForward(const CommitRecord& record);

/// Names of the run files left in the working directory: staged files and the record's
/// temporary first, the marker last.
std::vector<std::string> leftovers();

/// Deletes the names; a missing one is no error.
void removeAll(const std::vector<std::string>& names);

/// Keeps the record of a run that is in place as the undo level it names, or deletes it when it
/// names none; deletes the marker; and makes that durable.
void finishCommitted(const CommitRecord& record);
