// A recorder of file system calls, preloaded (LD_PRELOAD) into a league program so that a test can
// model what a power cut at any instant could have left on the disk.
//
// IOTRACE_LOG names the log and IOTRACE_ROOT the directory whose files are watched (an absolute,
// resolved path); without both the library only passes calls on. Every call that changes a file
// or a name under IOTRACE_ROOT, or flushes, is appended to the log as one text line, after the
// call succeeded and before it returns, in one write of an O_APPEND descriptor: a process killed
// later still leaves every line of what it did, and a child that inherits the environment logs
// into the same file. Paths are relative to the root, with every byte outside visible ASCII
// written %XX; written bytes are logged in hexadecimal on their line.
//
// Lines: PID OP ARGS...
//   umask MASK                      (first line of each process)
//   open FD FLAGS MODE PATH         flags and mode in octal, as asked (MODE before the umask);
//                                   with O_TMPFILE, PATH is the directory of the unnamed file
//   close FD | dup OLD NEW
//   write FD OFFSET HEX             the offset the bytes landed at
//   ftruncate FD SIZE | truncate PATH SIZE
//   fallocate FD MODE OFFSET LEN
//   rename OLD NEW FLAGS            a name outside the root is "-"
//   unlink PATH | rmdir PATH | mkdir PATH MODE | link OLD NEW | symlink TARGET PATH
//   linkfd FD PATH                  a name given to an O_TMPFILE file
//   fchmod FD MODE | chmod PATH MODE | chown PATH | fchown FD
//   fsync FD | fdatasync FD | syncfs FD | sync | sync_file_range FD OFFSET LEN FLAGS
// Bytes copied in the kernel (copy_file_range, sendfile) are logged as the write they amount to;
// a stdio stream (fopen) is logged whole at each fflush and fclose, since its own writes happen
// inside the C library where no preloaded function sees them. Writes through a shared mapping
// are not seen at all: replay.py's check that the trace gives the directory left catches them.
#define _GNU_SOURCE
#include <dlfcn.h>
#include <errno.h>
#include <fcntl.h>
#include <limits.h>
#include <stdarg.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/sendfile.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/types.h>
#include <sys/uio.h>
#include <unistd.h>

#define MAX_FDS 4096

static int log_fd = -1;
static char root[PATH_MAX];
static size_t root_len;
// The root-relative path of every descriptor open on a watched file or directory.
static char* fd_path[MAX_FDS];

static void raw_write_all(const char* p, size_t n) {
  while (n > 0) {
    ssize_t w = syscall(SYS_write, log_fd, p, n);
    if (w < 0 && errno == EINTR) continue;
    if (w <= 0) return;
    p += w;
    n -= (size_t)w;
  }
}

/// A growing line, written to the log in one call.
struct line {
  char* text;
  size_t len, cap;
};

static void put(struct line* l, const char* s, size_t n) {
  if (l->len + n + 1 > l->cap) {
    size_t cap = l->cap ? l->cap : 256;
    while (cap < l->len + n + 1) cap *= 2;
    char* grown = realloc(l->text, cap);
    if (!grown) return;
    l->text = grown;
    l->cap = cap;
  }
  memcpy(l->text + l->len, s, n);
  l->len += n;
}

static void putf(struct line* l, const char* format, ...) {
  char buf[128];
  va_list ap;
  va_start(ap, format);
  int n = vsnprintf(buf, sizeof buf, format, ap);
  va_end(ap);
  if (n > 0) put(l, buf, (size_t)n < sizeof buf ? (size_t)n : sizeof buf - 1);
}

static void put_name(struct line* l, const char* name) {
  if (!name) {
    put(l, " -", 2);
    return;
  }
  put(l, " ", 1);
  if (!*name) put(l, ".", 1);
  for (const unsigned char* p = (const unsigned char*)name; *p; ++p) {
    if (*p <= 0x20 || *p >= 0x7f || *p == '%') {
      putf(l, "%%%02X", *p);
    } else {
      put(l, (const char*)p, 1);
    }
  }
}

static void put_hex(struct line* l, const void* data, size_t n) {
  static const char digits[] = "0123456789abcdef";
  const unsigned char* p = data;
  for (size_t i = 0; i < n; ++i) {
    char two[2] = {digits[p[i] >> 4], digits[p[i] & 15]};
    put(l, two, 2);
  }
}

static struct line start(const char* op) {
  struct line l = {0, 0, 0};
  putf(&l, "%ld %s", (long)getpid(), op);
  return l;
}

static void finish(struct line* l) {
  put(l, "\n", 1);
  if (l->text && log_fd >= 0) raw_write_all(l->text, l->len);
  free(l->text);
}

__attribute__((constructor)) static void iotrace_start(void) {
  const char* log = getenv("IOTRACE_LOG");
  const char* dir = getenv("IOTRACE_ROOT");
  if (!log || !dir || strlen(dir) >= sizeof root || dir[0] != '/') return;
  strcpy(root, dir);
  root_len = strlen(root);
  while (root_len > 1 && root[root_len - 1] == '/') root[--root_len] = 0;
  log_fd = (int)syscall(SYS_openat, AT_FDCWD, log, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
  if (log_fd < 0) return;
  mode_t mask = umask(0);
  umask(mask);
  struct line l = start("umask");
  putf(&l, " %o", (unsigned)mask);
  finish(&l);
}

// Joins `path` to the directory `dirfd` stands for and removes "." and ".." by their letters; a
// watched directory's descriptor is known by its root-relative path, any other one by /proc.
static int absolute_path(int dirfd, const char* path, char* out) {
  char base[2 * PATH_MAX + 2];
  if (path[0] == '/') {
    base[0] = 0;
  } else if (dirfd == AT_FDCWD) {
    if (!getcwd(base, sizeof base)) return -1;
  } else if (dirfd >= 0 && dirfd < MAX_FDS && fd_path[dirfd]) {
    snprintf(base, sizeof base, "%s/%s", root, fd_path[dirfd]);
  } else {
    char link[64];
    snprintf(link, sizeof link, "/proc/self/fd/%d", dirfd);
    ssize_t n = readlink(link, base, sizeof base - 1);
    if (n < 0) return -1;
    base[n] = 0;
  }
  char joined[3 * PATH_MAX + 4];
  snprintf(joined, sizeof joined, "%s/%s", base, path);
  // Normalise into out: components separated by single slashes.
  size_t len = 0;
  out[0] = 0;
  char* save = NULL;
  for (char* part = strtok_r(joined, "/", &save); part; part = strtok_r(NULL, "/", &save)) {
    if (strcmp(part, ".") == 0) continue;
    if (strcmp(part, "..") == 0) {
      while (len > 0 && out[len - 1] != '/') --len;
      if (len > 0) --len;
      out[len] = 0;
      continue;
    }
    size_t n = strlen(part);
    if (len + 1 + n >= PATH_MAX) return -1;
    out[len++] = '/';
    memcpy(out + len, part, n);
    len += n;
    out[len] = 0;
  }
  if (len == 0) strcpy(out, "/");
  return 0;
}

// The path relative to the root ("" for the root itself), or NULL for one outside it.
static const char* watched(int dirfd, const char* path, char* buf) {
  if (log_fd < 0 || !path) return NULL;
  if (absolute_path(dirfd, path, buf) != 0) return NULL;
  if (strncmp(buf, root, root_len) != 0) return NULL;
  if (buf[root_len] == 0) return buf + root_len;
  if (buf[root_len] != '/') return NULL;
  return buf + root_len + 1;
}

static const char* watched_fd(int fd) {
  if (log_fd < 0 || fd < 0 || fd >= MAX_FDS) return NULL;
  return fd_path[fd];
}

static void remember(int fd, const char* rel) {
  if (fd < 0 || fd >= MAX_FDS) return;
  free(fd_path[fd]);
  fd_path[fd] = rel ? strdup(rel) : NULL;
}

#define REAL(name, ret, ...)                                     \
  static ret (*real_##name)(__VA_ARGS__);                        \
  if (!real_##name) real_##name = dlsym(RTLD_NEXT, #name);

static void log_fd_number(const char* op, int fd, long long a, int with_a);
static void log_write(int fd, long long offset, const struct iovec* iov, int count, size_t total);

static void log_open(int fd, int flags, mode_t mode, const char* rel) {
  remember(fd, rel);
  struct line l = start("open");
  putf(&l, " %d %o %o", fd, (unsigned)flags, (unsigned)mode);
  put_name(&l, rel);
  finish(&l);
}

static mode_t mode_of(int flags, va_list ap) {
  return (flags & O_CREAT) || (flags & O_TMPFILE) == O_TMPFILE ? (mode_t)va_arg(ap, int) : 0;
}

static int traced_openat(int (*real)(int, const char*, int, ...), int dirfd, const char* path, int flags,
                         mode_t mode) {
  char buf[PATH_MAX];
  int fd = real(dirfd, path, flags, mode);
  if (fd >= 0) {
    int saved = errno;
    const char* rel = watched(dirfd, path, buf);
    if (rel) log_open(fd, flags, mode, rel);
    else remember(fd, NULL);
    errno = saved;
  }
  return fd;
}

static int traced_open(int (*real)(const char*, int, ...), const char* path, int flags, mode_t mode) {
  char buf[PATH_MAX];
  int fd = real(path, flags, mode);
  if (fd >= 0) {
    int saved = errno;
    const char* rel = watched(AT_FDCWD, path, buf);
    if (rel) log_open(fd, flags, mode, rel);
    else remember(fd, NULL);
    errno = saved;
  }
  return fd;
}

#define OPEN_VARIANT(name)                                          \
  int name(const char* path, int flags, ...) {                       \
    REAL(name, int, const char*, int, ...)                           \
    va_list ap;                                                      \
    va_start(ap, flags);                                             \
    mode_t mode = mode_of(flags, ap);                                \
    va_end(ap);                                                      \
    return traced_open(real_##name, path, flags, mode);              \
  }
OPEN_VARIANT(open)
OPEN_VARIANT(open64)

#define OPENAT_VARIANT(name)                                          \
  int name(int dirfd, const char* path, int flags, ...) {            \
    REAL(name, int, int, const char*, int, ...)                      \
    va_list ap;                                                      \
    va_start(ap, flags);                                             \
    mode_t mode = mode_of(flags, ap);                                \
    va_end(ap);                                                      \
    return traced_openat(real_##name, dirfd, path, flags, mode);     \
  }
OPENAT_VARIANT(openat)
OPENAT_VARIANT(openat64)

// The fortified forms take no mode: they are used only without O_CREAT.
#define OPEN2_VARIANT(name, plain)                                    \
  int name(const char* path, int flags) {                            \
    REAL(plain, int, const char*, int, ...)                          \
    return traced_open(real_##plain, path, flags, 0);                \
  }
OPEN2_VARIANT(__open_2, open)
OPEN2_VARIANT(__open64_2, open64)

#define OPENAT2_VARIANT(name, plain)                                  \
  int name(int dirfd, const char* path, int flags) {                 \
    REAL(plain, int, int, const char*, int, ...)                     \
    return traced_openat(real_##plain, dirfd, path, flags, 0);       \
  }
OPENAT2_VARIANT(__openat_2, openat)
OPENAT2_VARIANT(__openat64_2, openat64)

#define CREAT_VARIANT(name, plain)                                    \
  int name(const char* path, mode_t mode) {                          \
    REAL(plain, int, const char*, int, ...)                          \
    return traced_open(real_##plain, path, O_CREAT | O_WRONLY | O_TRUNC, mode); \
  }
CREAT_VARIANT(creat, open)
CREAT_VARIANT(creat64, open64)

int close(int fd) {
  REAL(close, int, int)
  const char* rel = watched_fd(fd);
  int rc = real_close(fd);
  if (rel) {
    int saved = errno;
    struct line l = start("close");
    putf(&l, " %d", fd);
    finish(&l);
    remember(fd, NULL);
    errno = saved;
  }
  return rc;
}

static void log_dup(int old, int fd) {
  const char* rel = watched_fd(old);
  if (fd < 0) return;
  int saved = errno;
  remember(fd, rel);
  if (rel) {
    struct line l = start("dup");
    putf(&l, " %d %d", old, fd);
    finish(&l);
  }
  errno = saved;
}

int dup(int old) {
  REAL(dup, int, int)
  int fd = real_dup(old);
  log_dup(old, fd);
  return fd;
}

int dup2(int old, int new_fd) {
  REAL(dup2, int, int, int)
  int fd = real_dup2(old, new_fd);
  if (fd >= 0 && old != new_fd) log_dup(old, fd);
  return fd;
}

int dup3(int old, int new_fd, int flags) {
  REAL(dup3, int, int, int, int)
  int fd = real_dup3(old, new_fd, flags);
  log_dup(old, fd);
  return fd;
}

// A descriptor copied by fcntl is the same open file; other commands change no file.
#define FCNTL_VARIANT(name)                                             \
  int name(int fd, int cmd, ...) {                                     \
    REAL(name, int, int, int, ...)                                     \
    va_list ap;                                                        \
    va_start(ap, cmd);                                                 \
    void* arg = va_arg(ap, void*);                                     \
    va_end(ap);                                                        \
    int rc = real_##name(fd, cmd, arg);                                \
    if (cmd == F_DUPFD || cmd == F_DUPFD_CLOEXEC) log_dup(fd, rc);     \
    return rc;                                                         \
  }
FCNTL_VARIANT(fcntl)
FCNTL_VARIANT(fcntl64)

// The bytes landed just before the descriptor's position, also with O_APPEND.
static void log_write(int fd, long long offset, const struct iovec* iov, int count, size_t total) {
  int saved = errno;
  if (offset < 0) offset = (long long)lseek(fd, 0, SEEK_CUR) - (long long)total;
  struct line l = start("write");
  putf(&l, " %d %lld", fd, offset);
  size_t left = total;
  put(&l, " ", 1);
  if (total == 0) put(&l, "-", 1);
  for (int i = 0; i < count && left > 0; ++i) {
    size_t n = iov[i].iov_len < left ? iov[i].iov_len : left;
    put_hex(&l, iov[i].iov_base, n);
    left -= n;
  }
  finish(&l);
  errno = saved;
}

ssize_t write(int fd, const void* data, size_t n) {
  REAL(write, ssize_t, int, const void*, size_t)
  ssize_t w = real_write(fd, data, n);
  if (w >= 0 && watched_fd(fd)) {
    struct iovec v = {(void*)data, (size_t)w};
    log_write(fd, -1, &v, 1, (size_t)w);
  }
  return w;
}

#define PWRITE_VARIANT(name)                                                     \
  ssize_t name(int fd, const void* data, size_t n, off_t offset) {              \
    REAL(name, ssize_t, int, const void*, size_t, off_t)                         \
    ssize_t w = real_##name(fd, data, n, offset);                                \
    if (w >= 0 && watched_fd(fd)) {                                              \
      struct iovec v = {(void*)data, (size_t)w};                                 \
      int append = fcntl(fd, F_GETFL) & O_APPEND;                                \
      log_write(fd, append ? -1 : (long long)offset, &v, 1, (size_t)w);          \
    }                                                                            \
    return w;                                                                    \
  }
PWRITE_VARIANT(pwrite)
PWRITE_VARIANT(pwrite64)

ssize_t writev(int fd, const struct iovec* iov, int count) {
  REAL(writev, ssize_t, int, const struct iovec*, int)
  ssize_t w = real_writev(fd, iov, count);
  if (w >= 0 && watched_fd(fd)) log_write(fd, -1, iov, count, (size_t)w);
  return w;
}

#define PWRITEV_VARIANT(name)                                                    \
  ssize_t name(int fd, const struct iovec* iov, int count, off_t offset) {      \
    REAL(name, ssize_t, int, const struct iovec*, int, off_t)                    \
    ssize_t w = real_##name(fd, iov, count, offset);                             \
    if (w >= 0 && watched_fd(fd)) {                                              \
      int append = fcntl(fd, F_GETFL) & O_APPEND;                                \
      log_write(fd, append ? -1 : (long long)offset, iov, count, (size_t)w);     \
    }                                                                            \
    return w;                                                                    \
  }
PWRITEV_VARIANT(pwritev)
PWRITEV_VARIANT(pwritev64)

ssize_t pwritev2(int fd, const struct iovec* iov, int count, off_t offset, int flags) {
  REAL(pwritev2, ssize_t, int, const struct iovec*, int, off_t, int)
  ssize_t w = real_pwritev2(fd, iov, count, offset, flags);
  if (w >= 0 && watched_fd(fd)) {
    int append = (fcntl(fd, F_GETFL) & O_APPEND) || offset == -1;
    log_write(fd, append ? -1 : (long long)offset, iov, count, (size_t)w);
  }
  return w;
}

// The bytes now at [offset, offset + n) of a descriptor's file, read through a descriptor of our
// own, since the traced one may be open for writing only. Returns a malloc'd buffer or NULL.
static unsigned char* read_back(int fd, long long offset, size_t n) {
  char link[64];
  snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
  int own = (int)syscall(SYS_openat, AT_FDCWD, link, O_RDONLY | O_CLOEXEC);
  if (own < 0) return NULL;
  unsigned char* data = malloc(n ? n : 1);
  size_t got = 0;
  while (data && got < n) {
    ssize_t r = syscall(SYS_pread64, own, data + got, n - got, (off_t)(offset + (long long)got));
    if (r <= 0) break;
    got += (size_t)r;
  }
  syscall(SYS_close, own);
  if (got < n) {
    free(data);
    return NULL;
  }
  return data;
}

// Bytes copied inside the kernel are logged as the write they amount to, read back from the file.
static void log_copied(int fd, long long offset, size_t n) {
  int saved = errno;
  if (offset < 0) offset = (long long)lseek(fd, 0, SEEK_CUR) - (long long)n;
  unsigned char* data = read_back(fd, offset, n);
  struct iovec v = {data, data ? n : 0};
  log_write(fd, offset, &v, 1, data ? n : 0);
  free(data);
  errno = saved;
}

ssize_t copy_file_range(int in, off_t* in_off, int out, off_t* out_off, size_t n, unsigned flags) {
  REAL(copy_file_range, ssize_t, int, off_t*, int, off_t*, size_t, unsigned)
  ssize_t w = real_copy_file_range(in, in_off, out, out_off, n, flags);
  if (w > 0 && watched_fd(out)) log_copied(out, out_off ? (long long)*out_off - w : -1, (size_t)w);
  return w;
}

#define SENDFILE_VARIANT(name)                                                   \
  ssize_t name(int out, int in, off_t* in_off, size_t n) {                      \
    REAL(name, ssize_t, int, int, off_t*, size_t)                                \
    ssize_t w = real_##name(out, in, in_off, n);                                 \
    if (w > 0 && watched_fd(out)) log_copied(out, -1, (size_t)w);                \
    return w;                                                                    \
  }
SENDFILE_VARIANT(sendfile)
SENDFILE_VARIANT(sendfile64)

// A stream's own writes happen inside the C library, out of reach; so a watched stream is logged
// whole when it is flushed or closed: its file's size and every byte, as one write from the start.
static void log_stream_content(FILE* f) {
  int fd = fileno(f);
  if (fd < 0 || !watched_fd(fd) || (fcntl(fd, F_GETFL) & O_ACCMODE) == O_RDONLY) return;
  int saved = errno;
  struct stat st;
  if (fstat(fd, &st) == 0) {
    log_fd_number("ftruncate", fd, (long long)st.st_size, 1);
    log_copied(fd, 0, (size_t)st.st_size);
  }
  errno = saved;
}

#define FOPEN_VARIANT(name)                                                      \
  FILE* name(const char* path, const char* how) {                               \
    REAL(name, FILE*, const char*, const char*)                                  \
    FILE* f = real_##name(path, how);                                            \
    char buf[PATH_MAX];                                                          \
    const char* rel = f ? watched(AT_FDCWD, path, buf) : NULL;                   \
    if (rel) {                                                                   \
      int saved = errno;                                                         \
      int flags = strchr(how, '+') ? O_RDWR : how[0] == 'r' ? O_RDONLY : O_WRONLY; \
      if (how[0] == 'w') flags |= O_CREAT | O_TRUNC;                             \
      if (how[0] == 'a') flags |= O_CREAT | O_APPEND;                            \
      log_open(fileno(f), flags, 0666, rel);                                     \
      errno = saved;                                                             \
    }                                                                            \
    return f;                                                                    \
  }
FOPEN_VARIANT(fopen)
FOPEN_VARIANT(fopen64)

int fflush(FILE* f) {
  REAL(fflush, int, FILE*)
  int rc = real_fflush(f);
  if (rc == 0 && f) log_stream_content(f);
  return rc;
}

int fclose(FILE* f) {
  REAL(fclose, int, FILE*)
  REAL(fflush, int, FILE*)
  int fd = fileno(f);
  if (fd >= 0 && watched_fd(fd) && real_fflush(f) == 0) log_stream_content(f);
  int rc = real_fclose(f);
  if (fd >= 0 && watched_fd(fd)) {
    int saved = errno;
    struct line l = start("close");
    putf(&l, " %d", fd);
    finish(&l);
    remember(fd, NULL);
    errno = saved;
  }
  return rc;
}

static void log_fd_number(const char* op, int fd, long long a, int with_a) {
  int saved = errno;
  struct line l = start(op);
  putf(&l, " %d", fd);
  if (with_a) putf(&l, " %lld", a);
  finish(&l);
  errno = saved;
}

#define FTRUNCATE_VARIANT(name)                                        \
  int name(int fd, off_t size) {                                      \
    REAL(name, int, int, off_t)                                       \
    int rc = real_##name(fd, size);                                   \
    if (rc == 0 && watched_fd(fd)) log_fd_number("ftruncate", fd, (long long)size, 1); \
    return rc;                                                        \
  }
FTRUNCATE_VARIANT(ftruncate)
FTRUNCATE_VARIANT(ftruncate64)

static void log_path_op(const char* op, const char* rel, const char* second, const char* numbers) {
  int saved = errno;
  struct line l = start(op);
  put_name(&l, rel);
  if (second) put_name(&l, second);
  if (numbers) put(&l, numbers, strlen(numbers));
  finish(&l);
  errno = saved;
}

#define TRUNCATE_VARIANT(name)                                          \
  int name(const char* path, off_t size) {                             \
    REAL(name, int, const char*, off_t)                                \
    int rc = real_##name(path, size);                                  \
    char buf[PATH_MAX], numbers[32];                                   \
    const char* rel = rc == 0 ? watched(AT_FDCWD, path, buf) : NULL;   \
    if (rel) {                                                         \
      snprintf(numbers, sizeof numbers, " %lld", (long long)size);     \
      log_path_op("truncate", rel, NULL, numbers);                     \
    }                                                                  \
    return rc;                                                         \
  }
TRUNCATE_VARIANT(truncate)
TRUNCATE_VARIANT(truncate64)

static void log_fallocate(int fd, int mode, off_t offset, off_t len) {
  int saved = errno;
  struct line l = start("fallocate");
  putf(&l, " %d %d %lld %lld", fd, mode, (long long)offset, (long long)len);
  finish(&l);
  errno = saved;
}

#define FALLOCATE_VARIANT(name)                                          \
  int name(int fd, int mode, off_t offset, off_t len) {                 \
    REAL(name, int, int, int, off_t, off_t)                             \
    int rc = real_##name(fd, mode, offset, len);                        \
    if (rc == 0 && watched_fd(fd)) log_fallocate(fd, mode, offset, len); \
    return rc;                                                          \
  }
FALLOCATE_VARIANT(fallocate)
FALLOCATE_VARIANT(fallocate64)

#define POSIX_FALLOCATE_VARIANT(name)                                    \
  int name(int fd, off_t offset, off_t len) {                           \
    REAL(name, int, int, off_t, off_t)                                  \
    int rc = real_##name(fd, offset, len);                              \
    if (rc == 0 && watched_fd(fd)) log_fallocate(fd, 0, offset, len);   \
    return rc;                                                          \
  }
POSIX_FALLOCATE_VARIANT(posix_fallocate)
POSIX_FALLOCATE_VARIANT(posix_fallocate64)

static void log_rename(int olddir, const char* oldpath, int newdir, const char* newpath, unsigned flags) {
  char a[PATH_MAX], b[PATH_MAX], numbers[32];
  const char* from = watched(olddir, oldpath, a);
  const char* to = watched(newdir, newpath, b);
  if (!from && !to) return;
  snprintf(numbers, sizeof numbers, " %u", flags);
  log_path_op("rename", from, to, numbers);
}

int rename(const char* oldpath, const char* newpath) {
  REAL(rename, int, const char*, const char*)
  int rc = real_rename(oldpath, newpath);
  if (rc == 0) log_rename(AT_FDCWD, oldpath, AT_FDCWD, newpath, 0);
  return rc;
}

int renameat(int olddir, const char* oldpath, int newdir, const char* newpath) {
  REAL(renameat, int, int, const char*, int, const char*)
  int rc = real_renameat(olddir, oldpath, newdir, newpath);
  if (rc == 0) log_rename(olddir, oldpath, newdir, newpath, 0);
  return rc;
}

int renameat2(int olddir, const char* oldpath, int newdir, const char* newpath, unsigned flags) {
  REAL(renameat2, int, int, const char*, int, const char*, unsigned)
  int rc = real_renameat2(olddir, oldpath, newdir, newpath, flags);
  if (rc == 0) log_rename(olddir, oldpath, newdir, newpath, flags);
  return rc;
}

static void log_at(const char* op, int dirfd, const char* path, const char* numbers) {
  char buf[PATH_MAX];
  const char* rel = watched(dirfd, path, buf);
  if (rel) log_path_op(op, rel, NULL, numbers);
}

int unlink(const char* path) {
  REAL(unlink, int, const char*)
  int rc = real_unlink(path);
  if (rc == 0) log_at("unlink", AT_FDCWD, path, NULL);
  return rc;
}

int unlinkat(int dirfd, const char* path, int flags) {
  REAL(unlinkat, int, int, const char*, int)
  int rc = real_unlinkat(dirfd, path, flags);
  if (rc == 0) log_at(flags & AT_REMOVEDIR ? "rmdir" : "unlink", dirfd, path, NULL);
  return rc;
}

int rmdir(const char* path) {
  REAL(rmdir, int, const char*)
  int rc = real_rmdir(path);
  if (rc == 0) log_at("rmdir", AT_FDCWD, path, NULL);
  return rc;
}

int mkdir(const char* path, mode_t mode) {
  REAL(mkdir, int, const char*, mode_t)
  int rc = real_mkdir(path, mode);
  char numbers[32];
  snprintf(numbers, sizeof numbers, " %o", (unsigned)mode);
  if (rc == 0) log_at("mkdir", AT_FDCWD, path, numbers);
  return rc;
}

int mkdirat(int dirfd, const char* path, mode_t mode) {
  REAL(mkdirat, int, int, const char*, mode_t)
  int rc = real_mkdirat(dirfd, path, mode);
  char numbers[32];
  snprintf(numbers, sizeof numbers, " %o", (unsigned)mode);
  if (rc == 0) log_at("mkdir", dirfd, path, numbers);
  return rc;
}

static void log_two(const char* op, int dir1, const char* p1, int dir2, const char* p2, int first_is_text) {
  char a[PATH_MAX], b[PATH_MAX];
  const char* to = watched(dir2, p2, b);
  if (!to) return;
  const char* from = first_is_text ? p1 : watched(dir1, p1, a);
  log_path_op(op, from, to, NULL);
}

int link(const char* oldpath, const char* newpath) {
  REAL(link, int, const char*, const char*)
  int rc = real_link(oldpath, newpath);
  if (rc == 0) log_two("link", AT_FDCWD, oldpath, AT_FDCWD, newpath, 0);
  return rc;
}

int linkat(int olddir, const char* oldpath, int newdir, const char* newpath, int flags) {
  REAL(linkat, int, int, const char*, int, const char*, int)
  int rc = real_linkat(olddir, oldpath, newdir, newpath, flags);
  if (rc != 0) return rc;
  if ((flags & AT_EMPTY_PATH) && oldpath[0] == 0) {
    // A file made with O_TMPFILE gets its first name: the descriptor, not a path, says which.
    char buf[PATH_MAX];
    const char* to = watched(newdir, newpath, buf);
    if (to && watched_fd(olddir)) {
      int saved = errno;
      struct line l = start("linkfd");
      putf(&l, " %d", olddir);
      put_name(&l, to);
      finish(&l);
      errno = saved;
    }
    return rc;
  }
  log_two("link", olddir, oldpath, newdir, newpath, 0);
  return rc;
}

int symlink(const char* target, const char* path) {
  REAL(symlink, int, const char*, const char*)
  int rc = real_symlink(target, path);
  if (rc == 0) log_two("symlink", AT_FDCWD, target, AT_FDCWD, path, 1);
  return rc;
}

int symlinkat(const char* target, int dirfd, const char* path) {
  REAL(symlinkat, int, const char*, int, const char*)
  int rc = real_symlinkat(target, dirfd, path);
  if (rc == 0) log_two("symlink", AT_FDCWD, target, dirfd, path, 1);
  return rc;
}

int fchmod(int fd, mode_t mode) {
  REAL(fchmod, int, int, mode_t)
  int rc = real_fchmod(fd, mode);
  if (rc == 0 && watched_fd(fd)) {
    int saved = errno;
    struct line l = start("fchmod");
    putf(&l, " %d %o", fd, (unsigned)mode);
    finish(&l);
    errno = saved;
  }
  return rc;
}

int chmod(const char* path, mode_t mode) {
  REAL(chmod, int, const char*, mode_t)
  int rc = real_chmod(path, mode);
  char numbers[32];
  snprintf(numbers, sizeof numbers, " %o", (unsigned)mode);
  if (rc == 0) log_at("chmod", AT_FDCWD, path, numbers);
  return rc;
}

int fchmodat(int dirfd, const char* path, mode_t mode, int flags) {
  REAL(fchmodat, int, int, const char*, mode_t, int)
  int rc = real_fchmodat(dirfd, path, mode, flags);
  char numbers[32];
  snprintf(numbers, sizeof numbers, " %o", (unsigned)mode);
  if (rc == 0) log_at("chmod", dirfd, path, numbers);
  return rc;
}

int fchown(int fd, uid_t uid, gid_t gid) {
  REAL(fchown, int, int, uid_t, gid_t)
  int rc = real_fchown(fd, uid, gid);
  if (rc == 0 && watched_fd(fd)) log_fd_number("fchown", fd, 0, 0);
  return rc;
}

int chown(const char* path, uid_t uid, gid_t gid) {
  REAL(chown, int, const char*, uid_t, gid_t)
  int rc = real_chown(path, uid, gid);
  if (rc == 0) log_at("chown", AT_FDCWD, path, NULL);
  return rc;
}

int lchown(const char* path, uid_t uid, gid_t gid) {
  REAL(lchown, int, const char*, uid_t, gid_t)
  int rc = real_lchown(path, uid, gid);
  if (rc == 0) log_at("chown", AT_FDCWD, path, NULL);
  return rc;
}

int fchownat(int dirfd, const char* path, uid_t uid, gid_t gid, int flags) {
  REAL(fchownat, int, int, const char*, uid_t, gid_t, int)
  int rc = real_fchownat(dirfd, path, uid, gid, flags);
  if (rc == 0) log_at("chown", dirfd, path, NULL);
  return rc;
}

int fsync(int fd) {
  REAL(fsync, int, int)
  int rc = real_fsync(fd);
  if (rc == 0 && watched_fd(fd)) log_fd_number("fsync", fd, 0, 0);
  return rc;
}

int fdatasync(int fd) {
  REAL(fdatasync, int, int)
  int rc = real_fdatasync(fd);
  if (rc == 0 && watched_fd(fd)) log_fd_number("fdatasync", fd, 0, 0);
  return rc;
}

// A flush of the whole file system counts wherever its descriptor points: the root lies on it.
int syncfs(int fd) {
  REAL(syncfs, int, int)
  int rc = real_syncfs(fd);
  if (rc == 0 && log_fd >= 0) log_fd_number("syncfs", fd, 0, 0);
  return rc;
}

void sync(void) {
  REAL(sync, void, void)
  real_sync();
  if (log_fd >= 0) {
    int saved = errno;
    struct line l = start("sync");
    finish(&l);
    errno = saved;
  }
}

int sync_file_range(int fd, off_t offset, off_t len, unsigned int flags) {
  REAL(sync_file_range, int, int, off_t, off_t, unsigned int)
  int rc = real_sync_file_range(fd, offset, len, flags);
  if (rc == 0 && watched_fd(fd)) {
    int saved = errno;
    struct line l = start("sync_file_range");
    putf(&l, " %d %lld %lld %u", fd, (long long)offset, (long long)len, flags);
    finish(&l);
    errno = saved;
  }
  return rc;
}
