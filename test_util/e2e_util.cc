/*
 * Starts the built programs as child processes and reads, writes and compares the files they
 * leave. The output of a waited-for run goes to two files beside its directory, which are read
 * back and removed once the child has ended, so they stay out of a snapshot of that directory. A
 * child that cannot start its program ends with status 127.
 */
#include "test_util/e2e_util.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "base/files.h"
#include "base/text.h"

RunResult runIn(const std::string& dir, const std::string& exe, const std::vector<std::string>& args,
                const std::vector<std::string>& env, unsigned timeLimit) {
  // A `dir` of /tmp/x gives /tmp/x.stdout. It must not end in a slash, since filename() would then
  // be empty.
  std::string outPath = dir + "/../" + std::filesystem::path(dir).filename().string() + ".stdout";
  std::string errPath = dir + "/../" + std::filesystem::path(dir).filename().string() + ".stderr";
  pid_t pid = ::fork();
  if (pid < 0) throw std::runtime_error("fork failed");
  if (pid == 0) {
    // Opened before chdir, so a relative `dir` still resolves from the caller's working directory;
    // a relative `exe` is looked up after it, from inside `dir`.
    int in = ::open("/dev/null", O_RDONLY);
    int out = ::open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    int err = ::open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    // _exit leaves out the exit handlers and stdio flush of the copied test process, which could
    // otherwise repeat its pending output.
    if (in < 0 || out < 0 || err < 0 || ::chdir(dir.c_str()) != 0) _exit(127);
    ::dup2(in, 0);
    ::dup2(out, 1);
    ::dup2(err, 2);
    // A pending alarm survives execve, so it stops the program itself.
    if (timeLimit) ::alarm(timeLimit);
    std::vector<char*> argv{const_cast<char*>(exe.c_str())};
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    std::vector<char*> envp;
    for (const auto& e : env) envp.push_back(const_cast<char*>(e.c_str()));
    envp.push_back(nullptr);
    ::execve(exe.c_str(), argv.data(), envp.data());
    _exit(127);
  }
  int wstatus = 0;
  ::waitpid(pid, &wstatus, 0);
  RunResult result;
  result.status = WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : 128 + WTERMSIG(wstatus);
  result.out = readFile(outPath);
  result.err = readFile(errPath);
  std::remove(outPath.c_str());
  std::remove(errPath.c_str());
  return result;
}

int startQuietly(const std::string& dir, const std::string& exe) {
  pid_t pid = ::fork();
  if (pid == 0) {
    int null = ::open("/dev/null", O_RDWR);
    if (null < 0 || ::chdir(dir.c_str()) != 0) _exit(127);
    ::dup2(null, 0);
    ::dup2(null, 1);
    ::dup2(null, 2);
    char* argv[] = {const_cast<char*>(exe.c_str()), nullptr};
    char* envp[] = {const_cast<char*>("LANG=C"), nullptr};
    ::execve(exe.c_str(), argv, envp);
    _exit(127);
  }
  // The caller has to wait for this id, or the ended child stays a zombie; a failed exec shows
  // only there, as status 127.
  return pid;
}

RunResult makeNewLeague(const std::string& top, const std::string& league, const std::string& leaguegen) {
  // The two runs start in different directories, so a relative program path would resolve
  // differently for each.
  RunResult made = runIn(top, league, {"new", "league"});
  return made.status == 0 ? runIn(top + "/league", leaguegen) : made;
}

std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + path);
  std::ostringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

void writeFile(const std::string& path, const std::string& content) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << content;
  // Flushing before the check brings a failed write of buffered bytes to light; the destructor
  // would swallow it.
  if (!out.flush()) throw std::runtime_error("cannot write " + path);
}

bool fileExists(const std::string& path) { return std::filesystem::exists(path); }

std::vector<std::string> splitLines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  // "a\n\nb\n" gives "a", "" and "b": an empty line inside counts, but none follows the final line
  // end, and an empty text gives no lines.
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    lines.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return lines;
}

bool isJournalFile(const std::string& name) { return name == kLeagueLog || name.rfind(".league/undo-", 0) == 0; }

FileSnapshot snapshotLeagueFiles(const std::string& dir) {
  FileSnapshot files;
  // The hidden folder's files count under their folder's name: the seeds and the prospects'
  // seasons are league state, and a run file left behind must show.
  for (const std::string& sub : {std::string(), std::string(kStateDir) + "/"}) {
    // With an error code, a folder that cannot be opened reads as an empty one instead of
    // throwing.
    std::error_code missing;
    for (const auto& entry : std::filesystem::directory_iterator(dir + "/" + sub, missing)) {
      // The folder must be in the name before the journal check, which matches the undo levels by
      // folder and prefix.
      const std::string name = sub + entry.path().filename().string();
      if (isJournalFile(name)) continue;
      if (entry.is_regular_file()) files[name] = readFile(entry.path().string());
    }
  }
  return files;
}

std::string differingFiles(const FileSnapshot& a, const FileSnapshot& b) {
  std::string names;
  // Finds changed files and those missing from `b`; the second loop adds the rest. With x changed,
  // y only in `a` and z only in `b` the result is " x y z(only in the second)".
  for (const auto& [name, content] : a)
    if (!b.count(name) || b.at(name) != content) names += " " + name;
  for (const auto& [name, content] : b)
    if (!a.count(name)) names += " " + name + "(only in the second)";
  return names;
}

std::size_t terminalColumns(std::string_view utf8) {
  std::size_t width = 0;
  for (std::size_t i = 0; i < utf8.size();) {
    const unsigned char c = static_cast<unsigned char>(utf8[i]);
    // The lead byte alone tells the length, so the text must be valid UTF-8: "１軍" is two
    // characters of three bytes and takes four columns.
    const std::size_t bytes = c < 0x80 ? 1 : c < 0xe0 ? 2 : c < 0xf0 ? 3 : 4;
    width += bytes >= 3 ? 2 : 1;
    i += bytes;
  }
  return width;
}
