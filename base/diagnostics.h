// What the readers say about a league file, and where: located errors and warnings.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "base/fatal.h"

/// One thing noticed in a league file: where it stands and what it means for a run.
struct Finding {
  std::string file;
  int line = 0;  // 0 when it concerns the file as a whole
  std::string message;
  bool isError = false;  // an error stops the programs; a warning only tells
};

/// "file:line: message", or "file: message" without a line: the form editors jump to.
std::string findingText(const Finding& finding);

/// A FatalError that knows the file and line it points at, so a checker can list it.
class LocatedError : public FatalError {
 public:
  explicit LocatedError(Finding finding);
  const Finding& finding() const { return finding_; }

 private:
  Finding finding_;
};

/// Stops the run with "file:line: what" (line 0: "file: what").
[[noreturn]] void failAt(const std::string& file, int line, const std::string& what);

/// Refuses the content of a league file that is UTF-8 instead of Shift-JIS (a byte-order mark,
/// or non-ASCII text that is valid UTF-8), naming the line and the command that converts it back.
void refuseUtf8(const std::string& file, std::string_view content);

/// Refuses the content of a fixed-layout league file whose lines end in CR alone, at its line 1,
/// naming the command that gives it LF line ends. Read as it stands it would be one long line,
/// and a line the programs append would end in LF while the rest do not.
void refuseCrOnlyLineEnds(const std::string& file, std::string_view content);

/// Reports a warning: "program: file:line: warning: what" on stderr, or into the innermost
/// WarningCollector alive. A warning never changes a file or the exit status.
void warnAt(const std::string& file, int line, const std::string& what);

/// While one lives, warnings are collected instead of printed, so a checker can list them.
class WarningCollector {
 public:
  WarningCollector();
  ~WarningCollector();
  WarningCollector(const WarningCollector&) = delete;
  WarningCollector& operator=(const WarningCollector&) = delete;
  const std::vector<Finding>& findings() const { return findings_; }
  void add(Finding finding) { findings_.push_back(std::move(finding)); }

 private:
  std::vector<Finding> findings_;
  WarningCollector* outer_;
};
