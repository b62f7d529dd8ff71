#include "journal/fileio.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "base/fatal.h"
#include "test_util/scratch_dir_fixture.h"

namespace {

using FileIo = ScratchDir;

}  // namespace

TEST_F(FileIo, ReadsWholeFilesOfAnySize) {
  EXPECT_FALSE(readFileIfExists("none.txt").has_value());
  EXPECT_EQ(fatalMessage([] { readRequiredFile("none.txt"); }), "none.txt: file not found");
  for (std::size_t size : {std::size_t{0}, std::size_t{1}, std::size_t{65536}, std::size_t{300001}}) {
    std::string content(size, '\0');
    for (std::size_t i = 0; i < size; ++i) content[i] = static_cast<char>(i * 7 + i / 256);
    put("f.bin", content);
    EXPECT_EQ(readRequiredFile("f.bin"), content) << size;
  }
}

// Line by line, a piece of the file at a time: the lines are those of the whole file, whether a
// line crosses the boundary of a piece, is empty, or ends the file without a line end.
TEST_F(FileIo, VisitsEveryLineAPieceAtATime) {
  std::vector<std::string> seen;
  auto collect = [&](std::string_view line) { seen.emplace_back(line); };
  EXPECT_FALSE(forEachLineOf("none.txt", collect));
  EXPECT_TRUE(seen.empty());
  const std::string longLine(70000, 'x');  // longer than a piece
  const struct {
    std::string content;
    std::vector<std::string> lines;
  } cases[] = {
      {"", {}},
      {"a\n", {"a"}},
      {"a\nb", {"a", "b"}},
      {"a\n\nb\n", {"a", "", "b"}},
      {std::string(65535, 'y') + "\nz\n", {std::string(65535, 'y'), "z"}},  // the line end starts the next piece
      {longLine + "\n" + longLine, {longLine, longLine}},
      // A whole piece carried, then the line end as the first byte of the next.
      {std::string(65536, 'w') + "\nv\n", {std::string(65536, 'w'), "v"}},
      // Line ends in both pieces, the last of the first piece at its last byte.
      {std::string(65535, 'u') + "\n" + longLine + "\nt", {std::string(65535, 'u'), longLine, "t"}},
  };
  for (const auto& c : cases) {
    put("f.txt", c.content);
    seen.clear();
    EXPECT_TRUE(forEachLineOf("f.txt", collect));
    EXPECT_EQ(seen, c.lines) << c.content.size();
  }
}

TEST_F(FileIo, ReplaceKeepsTheOldFileWhenItCannotFinish) {
  put("data.txt", "old\n");
  replaceFile("data.txt", "new\n");
  EXPECT_EQ(contentOf("data.txt"), "new\n");
  EXPECT_FALSE(std::filesystem::exists("data.txt.tmp"));

  // Whatever stands at a temporary name someone could guess (a directory, a link to another
  // file) is neither in the way nor written through: the temporary name is made unique.
  std::filesystem::create_directory("data.txt.tmp");
  put("victim.txt", "victim\n");
  std::filesystem::create_symlink("victim.txt", ".data.txt.tmp");
  replaceFile("data.txt", "newer\n");
  EXPECT_EQ(contentOf("data.txt"), "newer\n");
  EXPECT_EQ(contentOf("victim.txt"), "victim\n");
  EXPECT_TRUE(std::filesystem::is_directory("data.txt.tmp"));
  EXPECT_TRUE(std::filesystem::is_symlink(".data.txt.tmp"));

  // The temporary file cannot be created: its directory is missing. No old file was there to keep.
  EXPECT_NE(fatalMessage([] { replaceFile("nodir/data.txt", "x"); }).find("nodir/data.txt: cannot open its directory (no file was written)"),
            std::string::npos);

  // The rename fails: the target is a directory that is not empty.
  std::filesystem::create_directories("dir.txt/inside");
  EXPECT_NE(fatalMessage([] { replaceFile("dir.txt", "x"); }).find("dir.txt: cannot replace (the old file is kept)"),
            std::string::npos);
  EXPECT_TRUE(std::filesystem::is_directory("dir.txt/inside"));
  EXPECT_FALSE(std::filesystem::exists("dir.txt.tmp"));
}

TEST_F(FileIo, AppendAddsWholePieces) {
  appendToFile("log.txt", "one\n");
  appendToFile("log.txt", "two\n");
  EXPECT_EQ(contentOf("log.txt"), "one\ntwo\n");
  // A device that is always full makes the write fail.
  EXPECT_THROW(appendToFile("/dev/full", "line\n"), FatalError);
  EXPECT_THROW(appendToFile("nodir/log.txt", "line\n"), FatalError);
}

TEST_F(FileIo, RemoveAndCopy) {
  removeFileIfExists("none.txt");
  put("a.txt", "alpha\n");
  EXPECT_EQ(copyFile("a.txt", "b.txt"), "");
  EXPECT_EQ(contentOf("b.txt"), "alpha\n");
  EXPECT_EQ(copyFile("none.txt", "c.txt"), "none.txt: file not found");
  EXPECT_FALSE(std::filesystem::exists("c.txt"));
  removeFileIfExists("a.txt");
  EXPECT_FALSE(std::filesystem::exists("a.txt"));
  std::filesystem::create_directories("full/inside");
  EXPECT_THROW(removeFileIfExists("full"), FatalError);
}

// The files read line by line are fixed layouts (the history, the archive): CR LF lines come as
// they are, a CR before the end the field readers pass over as a blank; CR-only line ends would
// make the file one line, and are refused at its first line before anything is visited.
TEST_F(FileIo, ALineByLineFileWithCrOnlyLineEndsIsRefusedAtItsFirstLine) {
  const std::string refusal =
      "f.txt:1: the lines of this file end in CR alone (as old Mac editors save them), but league files end them "
      "in LF; convert it with: tr '\\r' '\\n' < f.txt > f.txt.lf && mv f.txt.lf f.txt";
  const std::string longLine(70000, 'x');  // the first line end is in the second piece
  const struct {
    std::string content;
    std::vector<std::string> lines;
    std::string refused;
  } cases[] = {
      {"a\nb\n", {"a", "b"}, ""},
      {"a\r\nb\r\n", {"a\r", "b\r"}, ""},
      {"a\rb\r", {}, refusal},
      {"a\r", {}, refusal},
      {longLine + "\rb\r", {}, refusal},
      {longLine + "\r\nb", {longLine + "\r", "b"}, ""},
  };
  for (const auto& c : cases) {
    put("f.txt", c.content);
    std::vector<std::string> seen;
    const std::string message = fatalMessage([&] { forEachLineOf("f.txt", [&](std::string_view l) { seen.emplace_back(l); }); });
    EXPECT_EQ(message, c.refused.empty() ? "no error" : c.refused) << c.content.size();
    EXPECT_EQ(seen, c.lines) << c.content.size();
  }
}
