// The failure paths of the file primitives: each failure must throw, name the file, and leave
// what was on disk before.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>

#include "base/console.h"
#include "base/fatal.h"
#include "journal/fileio.h"
#include "test_util/file_size_limit.h"
#include "test_util/scratch_directory.h"

namespace fs = std::filesystem;

namespace {

void put(const std::string& path, const std::string& content) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << content;
  if (!out.flush()) throw std::runtime_error("cannot write " + path);
}

std::string contentOf(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

/// The message of the FatalError that `action` throws; fails the test if it throws none.
std::string fatalMessage(const std::function<void()>& action) {
  try {
    action();
  } catch (const FatalError& e) {
    return e.what();
  }
  ADD_FAILURE() << "no FatalError";
  return {};
}

const std::string kOld = "entry 1\nentry 2\n";
const std::string kNew(300, 'n');

TEST(FileFaults, FailedReplaceKeepsTheOldFile) {
  struct Case {
    const char* what;
    std::function<void(const TempDir&)> arrange;  // prepares the fault beside the file "data.txt"
    rlim_t sizeLimit;                             // 0: none
    const char* message;
  };
  const std::vector<Case> cases = {
      {"disk full while writing", [](const TempDir&) {}, 100, "cannot write: File too large (the old file is kept)"},
      {"rename refused", [](const TempDir& s) {
         // A directory of that name cannot be replaced by a file; the old "file" is the directory.
         fs::remove(s.file("data.txt"));
         fs::create_directories(s.file("data.txt/inside"));
       },
       0, "cannot replace (the old file is kept)"},
  };
  for (const Case& c : cases) {
    TempDir s;
    put(s.file("data.txt"), kOld);
    c.arrange(s);
    std::string message;
    {
      std::unique_ptr<FileSizeLimit> limit;
      if (c.sizeLimit) limit = std::make_unique<FileSizeLimit>(c.sizeLimit);
      message = fatalMessage([&] { replaceFile(s.file("data.txt"), kNew); });
    }
    EXPECT_EQ(message.rfind(s.file("data.txt") + ": ", 0), 0u) << c.what << ": " << message;
    EXPECT_NE(message.find(c.message), std::string::npos) << c.what << ": " << message;
    if (fs::is_regular_file(s.file("data.txt"))) {
      EXPECT_EQ(contentOf(s.file("data.txt")), kOld) << c.what;
    }
    // Nothing but the file itself: no temporary file of any name is left behind.
    int files = 0;
    for (const auto& e : fs::directory_iterator(s.path())) files += e.path().filename() != "data.txt";
    EXPECT_EQ(files, 0) << c.what << ": temporary file left";
  }
}

TEST(FileFaults, FailedAppendTakesBackThePartLine) {
  // Limits just past the old content (a partial write, then EFBIG) and exactly at it (no byte).
  for (rlim_t limit : {static_cast<rlim_t>(kOld.size() + 5), static_cast<rlim_t>(kOld.size())}) {
    TempDir s;
    put(s.file("data.txt"), kOld);
    std::string message;
    {
      FileSizeLimit fsize(limit);
      message = fatalMessage([&] { appendToFile(s.file("data.txt"), "a line longer than five bytes\n"); });
    }
    EXPECT_EQ(message, s.file("data.txt") + ": cannot append: File too large") << limit;
    EXPECT_EQ(contentOf(s.file("data.txt")), kOld) << limit;
  }
}

TEST(FileFaults, AppendAndReplaceSucceedWithinTheLimit) {
  TempDir s;
  put(s.file("data.txt"), kOld);
  {
    FileSizeLimit fsize(kOld.size() + kNew.size());
    appendToFile(s.file("data.txt"), kNew);
    replaceFile(s.file("other.txt"), kNew);
  }
  EXPECT_EQ(contentOf(s.file("data.txt")), kOld + kNew);
  EXPECT_EQ(contentOf(s.file("other.txt")), kNew);
}

TEST(FileFaults, RemoveAndCopyReportFailures) {
  TempDir s;
  EXPECT_NO_THROW(removeFileIfExists(s.file("missing.txt")));
  fs::create_directories(s.file("out2.txt/inside"));
  std::string message = fatalMessage([&] { removeFileIfExists(s.file("out2.txt")); });
  EXPECT_EQ(message.rfind(s.file("out2.txt") + ": cannot delete: ", 0), 0u) << message;

  EXPECT_EQ(copyFile(s.file("missing.txt"), s.file("data.bak")), s.file("missing.txt") + ": file not found");
  EXPECT_FALSE(fs::exists(s.file("data.bak")));
  put(s.file("data.txt"), kNew);
  put(s.file("data.bak"), kOld);
  {
    FileSizeLimit fsize(kNew.size() - 1);
    EXPECT_NE(copyFile(s.file("data.txt"), s.file("data.bak")).find("File too large"), std::string::npos);
  }
  EXPECT_EQ(contentOf(s.file("data.bak")), kOld);
}

// Standard output is the one output that is not a league file, but a lost progress line must
// still make the run fail rather than pass silently.
TEST(ConsoleFaults, WriteLostEarlierInTheRunFailsTheFinalFlush) {
  std::fflush(stdout);
  const int saved = ::dup(STDOUT_FILENO);
  ASSERT_GE(saved, 0);
  auto pointStdoutAt = [](const char* device) {
    int fd = ::open(device, O_WRONLY);
    ::dup2(fd, STDOUT_FILENO);
    ::close(fd);
  };
  bool threw = false;
  pointStdoutAt("/dev/full");
  // More than stdio's buffer, so a write is attempted, fails, and the buffer is dropped.
  consoleWrite(std::string(1 << 16, '.'));
  // The device works again by the end of the run.
  pointStdoutAt("/dev/null");
  consoleWrite("last line\n");
  try {
    consoleFlush();
  } catch (const std::runtime_error&) {
    threw = true;
  }
  std::clearerr(stdout);
  ::dup2(saved, STDOUT_FILENO);
  ::close(saved);
  EXPECT_TRUE(threw);
}

}  // namespace
