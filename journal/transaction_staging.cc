/*
 * Keeps a run's pending file changes in memory, as one entry per file name in the single
 * Transaction that current() hands out. The stage functions fold each new change into the entry
 * already there, so an entry holds the net effect on its file and not a history. The read
 * functions answer from that entry, going to disk only for bytes the run did not stage.
 * pendingChanges() turns the entries into the form a commit hook sees.
 */
#include "journal/transaction_staging.h"

#include <sys/stat.h>

#include <cerrno>

#include "base/fatal.h"
#include "journal/staging_store.h"

namespace {

// Returns a pointer into the staged list, or null for a file the run has not touched.
StagedFile* find(const std::string& name) {
  for (StagedFile& f : current().files) {
    if (f.name == name) return &f;
  }
  return nullptr;
}

// Only the league's own files go into a commit record, which recovery checks name by name.
StagedFile newStagedFile(const std::string& name) {
  if (!isLeagueFileName(name) || isRunFileName(name)) {
    failWith(name, "is not a league file; a run changes only the league's own files");
  }
  StagedFile f;
  f.name = name;
  return f;
}

// lstat does not follow links, so a link that leads nowhere still counts as present. An error
// other than ENOENT is fatal, so an unreadable path is not mistaken for a missing file.
bool exists(const std::string& path) {
  struct stat st {};
  if (::lstat(path.c_str(), &st) == 0) return true;
  if (errno == ENOENT) return false;
  failWith(path, "cannot examine: " + errorText());
}

}  // namespace

Transaction& current() {
  static Transaction transaction;
  return transaction;
}

StagedView stagedContent(const std::string& path) {
  StagedFile* f = find(path);
  if (!f) return {};
  switch (f->change) {
    case Change::Replace: return {true, f->content};
    case Change::Remove: return {true, std::nullopt};
    case Change::Cut:
      // The disk is read on the first request and kept in base. Only a file shorter than the cut
      // size fails here, since bytes past it are dropped anyway.
      if (!f->base) {
        f->base = readWholeFile(path);
        if (static_cast<long long>(f->base->size()) < f->baseSize) failWith(path, "changed while the run was working");
        f->base->resize(static_cast<std::size_t>(f->baseSize));
      }
      return {true, *f->base};
    case Change::Append:
      if (!f->base) {
        f->base = readWholeFile(path);
        // The size must match exactly, because the tail belongs right after the original bytes:
        // with "log1\n" on disk (5) and "log2\n" staged, the view is 10 bytes.
        if (static_cast<long long>(f->base->size()) != f->baseSize) failWith(path, "changed while the run was working");
      }
      return {true, *f->base + f->content};
  }
  return {};
}

std::optional<long long> stagedBaseSize(const std::string& path) {
  StagedFile* f = find(path);
  if (!f) return std::nullopt;
  return f->change == Change::Append || f->change == Change::Cut ? f->baseSize : 0;
}

std::optional<std::string_view> stagedTail(const std::string& path) {
  StagedFile* f = find(path);
  if (!f || f->change != Change::Append) return std::nullopt;
  // The view borrows the entry's content, so staging the file again can invalidate it.
  return std::string_view(f->content);
}

std::optional<char> stagedLastByte(const std::string& path) {
  StagedFile* f = find(path);
  if (!f) return lastByteOnDisk(path);
  if (f->change == Change::Remove) return std::nullopt;
  if (f->change == Change::Cut) {
    const StagedView cut = stagedContent(path);
    return cut.content->empty() ? std::nullopt : std::optional<char>(cut.content->back());
  }
  // An append of no bytes falls through to the disk, while an empty replacement has no last byte.
  if (!f->content.empty()) return f->content.back();
  if (f->change == Change::Replace) return std::nullopt;
  return lastByteOnDisk(path);
}

void stageReplace(const std::string& path, std::string_view content, const std::optional<FileOwner>& owner) {
  StagedFile* f = find(path);
  if (!f) f = &current().files.emplace_back(newStagedFile(path));
  f->change = Change::Replace;
  f->content.assign(content);
  f->base.reset();
  f->owner = owner;
}

void stageAppend(const std::string& path, std::string_view content) {
  StagedFile* f = find(path);
  if (f && f->change == Change::Cut) {
    // A cut entry holds no bytes of its own, so the kept part is loaded first and the file becomes
    // a whole replacement.
    f->content = *stagedContent(path).content;
    f->change = Change::Replace;
  }
  if (f && f->change == Change::Remove) {
    f->change = Change::Replace;
    f->content.clear();
  }
  if (!f) {
    // The name is checked before the list grows, so a refused name leaves no entry behind.
    StagedFile added = newStagedFile(path);
    auto size = sizeOfFile(path);
    f = &current().files.emplace_back(std::move(added));
    // A new file is simply written whole; an existing one keeps its bytes and gains a tail.
    f->change = size ? Change::Append : Change::Replace;
    f->baseSize = size.value_or(0);
  }
  f->content.append(content);
}

void stageRemove(const std::string& path) {
  StagedFile* f = find(path);
  if (!f) f = &current().files.emplace_back(newStagedFile(path));
  f->change = Change::Remove;
  f->content.clear();
  f->base.reset();
  f->owner.reset();
}

void stageCut(const std::string& path, long long size) {
  StagedFile* f = find(path);
  if (f && f->change != Change::Cut) {
    // The run has its own idea of the file already: cut what it staged.
    std::optional<std::string> content = stagedContent(path).content;
    if (!content || static_cast<long long>(content->size()) < size) failWith(path, "is shorter than the size it is to be cut back to");
    // A file staged as "log1\nlog2\n" and cut to 5 becomes a replacement holding "log1\n".
    content->resize(static_cast<std::size_t>(size));
    stageReplace(path, *content, f->owner);
    return;
  }
  if (!f) f = &current().files.emplace_back(newStagedFile(path));
  f->change = Change::Cut;
  f->baseSize = size;
  f->content.clear();
  f->base.reset();
  f->owner.reset();
}

std::vector<PendingChange> pendingChanges() {
  std::vector<PendingChange> changes;
  for (const StagedFile& f : current().files) {
    PendingChange v;
    v.name = f.name;
    v.kind = f.change == Change::Replace  ? PendingChange::Replace
             : f.change == Change::Append ? PendingChange::Append
             : f.change == Change::Cut    ? PendingChange::Cut
                                          : PendingChange::Remove;
    // Borrowed from the staged entry, not copied; empty for a removal or a cut.
    v.content = f.content;
    v.baseSize = f.baseSize;
    // The mask drops the file type bits: 0100644 becomes 0644.
    if (f.owner) v.mode = f.owner->mode & 07777u;
    changes.push_back(std::move(v));
  }
  return changes;
}

std::optional<std::string> contentOnDisk(const std::string& path) {
  if (!exists(path)) return std::nullopt;
  return readWholeFile(path);
}

