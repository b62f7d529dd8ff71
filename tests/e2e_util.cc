/*
 * Gives end-to-end tests a temporary directory, a way to run programs in it and league data to
 * feed them. A test can write the example league's registry into a TempDir, call runIn there and
 * then check the exit status, the captured output and the files left behind. The TempDir must
 * outlive the runs, because its destructor deletes everything in it.
 */
#include "e2e_util.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "registry.h"
#include "text.h"

TempDir::TempDir() {
  // mkdtemp needs the six X at the end and replaces them in place, so the path is known only after
  // the call.
  std::string pattern = (std::filesystem::temp_directory_path() / "league-test-XXXXXX").string();
  if (!::mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
  path_ = pattern;
}

TempDir::~TempDir() {
  // Error codes keep the destructor from throwing, which would end the whole test process; what
  // cannot be removed stays.
  std::error_code ec;
  // Restore write permission in case a test made the directory read-only.
  std::filesystem::permissions(path_, std::filesystem::perms::owner_all, std::filesystem::perm_options::add, ec);
  std::filesystem::remove_all(path_, ec);
}

RunResult runIn(const std::string& dir, const std::string& exe, const std::vector<std::string>& args,
                const std::vector<std::string>& env) {
  // Beside `dir` rather than in it, so the captures do not mix with the program's own files. Two
  // runs in one `dir` at the same time would share them.
  std::string outPath = dir + "/../" + std::filesystem::path(dir).filename().string() + ".stdout";
  std::string errPath = dir + "/../" + std::filesystem::path(dir).filename().string() + ".stderr";
  pid_t pid = ::fork();
  if (pid < 0) throw std::runtime_error("fork failed");
  if (pid == 0) {
    // These opens come before chdir because outPath and errPath may be relative to the caller's
    // working directory.
    int in = ::open("/dev/null", O_RDONLY);
    int out = ::open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    int err = ::open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (in < 0 || out < 0 || err < 0 || ::chdir(dir.c_str()) != 0) _exit(127);
    ::dup2(in, 0);
    ::dup2(out, 1);
    ::dup2(err, 2);
    // The pointers borrow from `exe` and `args`, which stay alive until execve replaces the
    // process. execve finds the end of both arrays by their closing null pointer.
    std::vector<char*> argv{const_cast<char*>(exe.c_str())};
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    std::vector<char*> envp;
    for (const auto& e : env) envp.push_back(const_cast<char*>(e.c_str()));
    envp.push_back(nullptr);
    ::execve(exe.c_str(), argv.data(), envp.data());
    // Reached only when execve fails, as on success it does not return.
    _exit(127);
  }
  int wstatus = 0;
  ::waitpid(pid, &wstatus, 0);
  RunResult result;
  // Folds both endings into one number: exit code 3 stays 3, while a program ended by SIGABRT (6)
  // gives 134.
  result.status = WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : 128 + WTERMSIG(wstatus);
  // Read only after waitpid, when the program has written all its output.
  result.out = readFile(outPath);
  result.err = readFile(errPath);
  std::remove(outPath.c_str());
  std::remove(errPath.c_str());
  return result;
}

// Returns while the child may still be running, so a failed chdir or exec cannot be reported here;
// it shows as status 127 to a caller that waits for the id.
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
  return pid;
}

std::string readFile(const std::string& path) {
  // Binary mode keeps CP932 bytes and line ends exactly as stored.
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + path);
  std::ostringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

void writeFile(const std::string& path, const std::string& content) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << content;
  if (!out.flush()) throw std::runtime_error("cannot write " + path);
}

bool fileExists(const std::string& path) { return std::filesystem::exists(path); }

std::vector<std::string> splitLines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    // A last line without a line end still counts: "a\nb" gives "a" and "b".
    if (end == std::string::npos) end = text.size();
    lines.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return lines;
}

League exampleLeague() {
  static const char* kClubNames[kClubs] = {"Akane", "Bishu", "Chiyoda", "Daimon", "Ebisu", "Fuji"};
  League league;
  for (int b = 0; b < kBlocks; ++b) {
    TeamBlock& block = league.blocks[b];
    int club = b % kClubs;
    std::string squad = b < kClubs ? cp932("１軍") : cp932("２軍");
    for (int h = 0; h < kHeaderLines; ++h) {
      std::string line = h == 0   ? std::string(kClubNames[club]) + " " + squad
                         : h == 2 ? std::string("Club ") + kClubNames[club] + " head line"
                                  : "header " + std::to_string(h) + " of block " + std::to_string(b);
      storeText(block.headerLines[h], line + "\n");
    }
    storeText(block.separatorLine, cp932("投手") + "\n");
    for (int s = 0; s < kFieldersPerBlock; ++s) {
      FielderLine& f = block.fielders[s];
      storeText(f.mark, s == 0 ? "*" : "-");
      storeText(f.name, "F" + std::to_string(b * kFieldersPerBlock + s));
      storeText(f.bats, s % 3 == 0 ? "L" : "R");
      storeText(f.hitterType, s % 2 ? "S" : "P");
      const char* apt[6] = {"-", "-", "-", "-", "-", "-"};
      apt[s % 6] = "C";
      for (int a = 0; a < kAptitudes; ++a) storeText(f.aptitudes[a], apt[a]);
      const char* ab[5] = {"E", "D", "C", "B", "A"};
      // Shifts the letters by one per slot and per column: slot 3, column 4 gives 7 % 5 = 2, a
      // "C".
      for (int a = 0; a < kAbilities; ++a) storeText(f.abilities[a], ab[(s + a) % 5]);
      f.modifier1 = (s % 5) - 2;
      f.modifier2 = s % 2;
      f.tenfoldShown = 250 + 10 * (s % 4);
    }
    for (int s = 0; s < kPitchersPerBlock; ++s) {
      PitcherLine& p = block.pitchers[s];
      static const char* kDeliveries[6] = {"R", "Rs", "Ru", "L", "Ls", "Lu"};
      static const char* kGrades[6] = {"A", "A+", "B", "B+", "C", "D"};
      storeText(p.mark, "-");
      storeText(p.name, "P" + std::to_string(b * kPitchersPerBlock + s));
      storeText(p.delivery, kDeliveries[s % 6]);
      // Offset by one from the delivery, so slot 0 pairs "R" with "A+" and slot 5 pairs "Lu" with
      // "A".
      storeText(p.grade, kGrades[(s + 1) % 6]);
      p.doubledShown = 132 + 2 * (s % 6);
      const char* r[5] = {"E", "D", "C", "B", "A"};
      for (int i = 0; i < kRatings; ++i) storeText(p.ratings[i], r[(s + i) % 5]);
      p.shiftedShown = 20 + 2 * (s % 3);
      p.carriedNumber = 11 + s;
    }
  }
  return league;
}

std::string exampleRegistry(const League& league) {
  std::string text;
  // Not reset between the loops. The three numbers cycle with periods 7, 18 and 150 through 12 to
  // 18, 18 to 35 and 0.51 to 2.00, so neighbouring players differ in each.
  int n = 0;
  for (const TeamBlock& block : league.blocks) {
    for (const FielderLine& f : block.fielders) {
      text += registryLine(f.name.data(), 12 + n % 7, 18 + n % 18, 0.51 + (n % 150) * 0.01);
      ++n;
    }
  }
  for (const TeamBlock& block : league.blocks) {
    for (const PitcherLine& p : block.pitchers) {
      text += registryLine(p.name.data(), 12 + n % 7, 18 + n % 18, 0.51 + (n % 150) * 0.01);
      ++n;
    }
  }
  return text;
}
