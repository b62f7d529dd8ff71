// The store of a run's staged files, shared by the staging face (transaction_staging.h) and
// the commit that writes them; nothing else sees it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "journal/commit_record.h"
#include "journal/posix_file.h"
#include "journal/transaction.h"

/// One file the run changes, as it will be committed.
struct StagedFile {
  std::string name;
  Change change = Change::Replace;
  std::string content;             // Replace: the whole new file; Append: the bytes added
  long long baseSize = 0;          // Append: the size of the file when the run first appended; Cut: the size it keeps
  std::optional<std::string> base;  // Append, Cut: the file as it was, read when the run reads it
  std::optional<FileOwner> owner;   // Replace: the mode and owner it gets, when not the old file's
};

/// The run being staged: its program and its files, in the order they were first staged.
struct Transaction {
  bool active = false;
  std::string program;
  std::vector<StagedFile> files;
};

/// The process's one run.
Transaction& current();

/// Every change staged so far, as a commit hook sees them; valid until the next stage call.
std::vector<PendingChange> pendingChanges();
