// All-or-nothing runs: every change a run makes to the league directory is staged in memory
// and reaches the files at one commit point, so a crash at any instant leaves the league as it
// was before the run or as the complete run leaves it.
#pragma once

#include <optional>
#include <string>
#include <string_view>

/// Finishes a run that was interrupted in the working directory: one that had passed its commit
/// point is completed, any other is rolled back, and either is said in one line on stderr as
/// `program: ...`. Called under the directory lock, before the run reads anything.
void recoverInterruptedRun(const char* program);

/// Starts staging the writes of `program`'s run. From here until commit or abort, the file
/// functions of fileio.h stage their changes to files of the working directory and read them back
/// as staged; nothing reaches the league's files.
void beginTransaction(const char* program);

/// True between beginTransaction and commitTransaction or abortTransaction.
bool transactionActive();

/// Makes every staged change durable and visible at once. A failure before the commit point
/// leaves every file as it was and throws a FatalError; a failure after it throws too, and the
/// next run in the directory completes the run.
void commitTransaction();

/// Drops every staged change; the league stays as it was.
void abortTransaction();

// The staging face that fileio.h uses; programs never call these.

/// True when `path` names a file of the working directory that the running transaction stages.
bool stagesPath(const std::string& path);

/// The file's content as the run has staged it: the new content, nothing for a deleted file;
/// std::nullopt in `staged` when the run has not touched the file.
struct StagedView {
  bool touched = false;
  std::optional<std::string> content;
};
StagedView stagedContent(const std::string& path);

/// The last byte of the file as staged (for line ends), or nothing for an empty or missing file;
/// reads only that byte of the file on disk when the run did not stage the end.
std::optional<char> stagedLastByte(const std::string& path);

void stageReplace(const std::string& path, std::string_view content);
void stageAppend(const std::string& path, std::string_view content);
void stageRemove(const std::string& path);
