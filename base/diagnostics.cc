#include "base/diagnostics.h"

#include <errno.h>

#include <algorithm>
#include <cstdio>

#include "base/console.h"
#include "base/text.h"

namespace {

WarningCollector* innermost = nullptr;

}  // namespace

std::string findingText(const Finding& finding) {
  if (finding.file.empty()) return finding.message;
  if (finding.line > 0) return finding.file + ":" + std::to_string(finding.line) + ": " + finding.message;
  return finding.file + ": " + finding.message;
}

LocatedError::LocatedError(Finding finding) : FatalError(findingText(finding)), finding_(std::move(finding)) {
  finding_.isError = true;
}

void failAt(const std::string& file, int line, const std::string& what) { throw LocatedError({file, line, what, true}); }

void refuseUtf8(const std::string& file, std::string_view content) {
  bool hasMark = false;
  const int line = utf8EvidenceLine(content, hasMark);
  if (line == 0) return;
  // Written back as they were read, UTF-8 names would match no name of the other files and
  // every program would take the league for a different one.
  const std::string back = file + ".cp932";
  if (hasMark) {
    // An editor may add the mark to a file it kept in CP932: only text after it that is UTF-8
    // wants converting, and iconv would stop at the first CP932 character of any other.
    const std::string_view rest = content.substr(3);
    bool restHasMark = false;
    const bool restIsUtf8 = utf8EvidenceLine(rest, restHasMark) > 0 ||
                            std::all_of(rest.begin(), rest.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
    const std::string convert = restIsUtf8 ? " | iconv -f UTF-8 -t CP932 > " : " > ";
    failAt(file, line, std::string("the file starts with a UTF-8 byte-order mark, but league files are Shift-JIS (CP932); ") +
                           (restIsUtf8 ? "convert it back" : "remove the mark") + " with: tail -c +4 " + file + convert +
                           back + " && mv " + back + " " + file);
  }
  failAt(file, line, "this line is UTF-8 text, but league files are Shift-JIS (CP932); convert the file back with: "
                     "iconv -f UTF-8 -t CP932 " + file + " > " + back + " && mv " + back + " " + file);
}

void refuseCrOnlyLineEnds(const std::string& file, std::string_view content) {
  if (!endsLinesWithCrOnly(content)) return;
  const std::string lf = file + ".lf";
  failAt(file, 1, "the lines of this file end in CR alone (as old Mac editors save them), but league files end "
                  "them in LF; convert it with: tr '\\r' '\\n' < " + file + " > " + lf + " && mv " + lf + " " + file);
}

void warnAt(const std::string& file, int line, const std::string& what) {
  if (innermost) {
    innermost->add({file, line, what, false});
    return;
  }
  // Progress dots may have left the console mid-line; the warning starts a line of its own, and
  // goes out after the progress printed so far so that a shared terminal shows them in order.
  const bool midLine = consoleMidLine();
  std::fflush(stdout);
  std::fprintf(stderr, "%s%s: %s\n", midLine ? "\n" : "", program_invocation_short_name,
               consoleText(findingText({file, line, "warning: " + what})).c_str());
}

WarningCollector::WarningCollector() : outer_(innermost) { innermost = this; }

WarningCollector::~WarningCollector() { innermost = outer_; }
