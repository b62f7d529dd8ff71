// The player registry data.txt: the hidden growth data of every player ever created.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "base/diagnostics.h"
#include "base/files.h"
#include "playercore/records.h"

inline constexpr int kRegistryTokenBytes = 19;

/// One line of the player registry: name, growth years, age, potential.
struct RegistryEntry {
  TextField<kNameBytes> name{};
  int32_t growthYears = 0;
  int32_t age = 0;
  double potential = 0.0;
};

/// Number of line-feed bytes in a file; 0 when it cannot be opened.
int countLines(const std::string& file);

/// Every entry of a registry file in file order; a last line without a line end is an entry too.
/// A missing file is empty. More than 10000 entries, a blank line, an unreadable entry, a value
/// outside its range or not in the form the registry writes it, or a token longer than 19 bytes is
/// a FatalError naming the file and the line.
std::vector<RegistryEntry> readRegistry(const std::string& file);

/// The registry line of an entry: "%s %d %d %1.2f\n".
std::string registryLine(std::string_view name, int growthYears, int age, double potential);

/// Appends one entry to a registry file as a complete line (the generators' registration).
void appendRegistryEntry(const std::string& file, std::string_view name, int growthYears, int age,
                         double potential);

/// Checks before a generator creates anyone that data.txt has room for `players` more entries;
/// otherwise a FatalError that says how much room is left and what `group` ("a rookie class")
/// needs, so that a run never stops halfway through its players.
void checkRegistryRoom(int players, const std::string& group);

/// Appends one line to the registry log data2.txt.
void appendRegistryLog(std::string_view name, int growthYears, int age, double potential);

struct CheckedRegistry;

/// The registry as a run holds it: a registry file read and checked once, looked up and updated
/// in memory, and written back once. A season updates every player's entry: read and rewritten
/// per player, the registry cost the season most of its work, and the file that results is the
/// same.
class RegistryBook {
 public:
  /// Reads and checks `file` (a missing file is empty): a malformed registry is a FatalError, as
  /// readRegistry refuses it.
  explicit RegistryBook(std::string file = kRegistryFile);
  ~RegistryBook();
  RegistryBook(const RegistryBook&) = delete;
  RegistryBook& operator=(const RegistryBook&) = delete;

  /// Whether an entry of that name is there: whether update would find one.
  bool holds(std::string_view name) const;

  /// Finds the last entry named `name` and lets `onFound` change it; the text then holds every
  /// entry in its order, the changed one and any not in the written form formatted anew. No
  /// entry: prints the not-registered message and returns false, changing nothing.
  bool update(std::string_view name, const std::function<void(RegistryEntry&)>& onFound);

  /// The registry's text as the updates left it.
  const std::string& text() const;

  /// Replaces `file` with the text when an update changed it; writes nothing otherwise.
  void write(const std::string& file = kRegistryFile) const;

 private:
  std::string file_;
  std::unique_ptr<CheckedRegistry> r_;
  bool changed_ = false;
};

/// One registry step on its own, as a book of data.txt does it: reads data.txt whole, finds the
/// last entry named `name`, lets `onFound` change it, and rewrites `file` whole with every entry
/// in its order. No entry: prints the not-registered message and returns false, writing nothing.
bool updateRegistryEntry(const std::string& file, std::string_view name,
                         const std::function<void(RegistryEntry&)>& onFound);

/// Removes from a registry file the entry that counts for each of `names` (the last one of that
/// name), in one read and one rewrite; every other line keeps its bytes. Returns the removed
/// entries in the order of `names`; a name without an entry is skipped.
std::vector<RegistryEntry> removeRegistryEntries(const std::string& file, const std::vector<std::string>& names);
