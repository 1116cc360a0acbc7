// A fault injector for the store files, loaded with LD_PRELOAD into the game.
//
// It watches the calls that change a file whose name matches one of the patterns in
// ORLO_FAULT_FILES (shell patterns on the file's base name, separated by ':'): write, pwrite,
// writev, fsync, fdatasync, ftruncate, and rename/renameat/renameat2 where either name matches. Each such
// call is numbered from 1, in the order the process makes them, and at the call numbered
// ORLO_FAULT_AT the injector does what ORLO_FAULT_MODE says:
//
//   kill-before   the process is killed (SIGKILL) before the call runs
//   kill-after    the call runs, then the process is killed
//   half          a write puts half of its bytes in place, then the process is killed (any
//                 other call is killed before it runs)
//   eio, enospc   the call fails with that error; with ORLO_FAULT_REPEAT=1 every later
//                 matching call fails too (a disk that went bad or full and stays so)
//
// ORLO_FAULT_TRACE names a file that gets one line per matching call: its number, the call,
// the file's base name and, for writes, the byte count. The line is written before the call, so
// the trace of a killed run ends with the call that killed it.
//
// With ORLO_FAULT_THREAD=main only the main thread's calls are numbered (and traced): a store
// writer thread's calls interleave with them differently from run to run, and would move the
// numbers. Once such a fault has fired, a failing disk (ORLO_FAULT_REPEAT=1) fails every
// thread's later calls.
//
// Only the process that loaded it counts, and descriptors it inherits count by their names; the
// variables are read once, when it is loaded.
#define _GNU_SOURCE
#include <dlfcn.h>
#include <errno.h>
#include <fcntl.h>
#include <fnmatch.h>
#include <pthread.h>
#include <signal.h>
#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/syscall.h>
#include <sys/types.h>
#include <sys/uio.h>
#include <unistd.h>

enum Mode { kNone, kKillBefore, kKillAfter, kHalf, kFail };

enum { kMaxFds = 4096, kMaxPatterns = 32, kNameBytes = 96 };

static pthread_once_t g_once = PTHREAD_ONCE_INIT;
static pthread_mutex_t g_lock = PTHREAD_MUTEX_INITIALIZER;
static char g_patternText[1024];
static const char* g_patterns[kMaxPatterns];
static int g_patternCount;
static long g_at;
static enum Mode g_mode = kNone;
static int g_failErrno;
static int g_repeat;
static int g_trace = -1;
static long g_count;
static int g_mainOnly;
static int g_fired;
// The base name of each watched descriptor (empty: not watched).
static char g_names[kMaxFds][kNameBytes];

static void* Real(const char* name) {
    void* f = dlsym(RTLD_NEXT, name);
    if (f == NULL) {
        static const char msg[] = "fault injector: a libc function is missing\n";
        syscall(SYS_write, 2, msg, sizeof msg - 1);
        abort();
    }
    return f;
}

static void Setup(void) {
    const char* files = getenv("ORLO_FAULT_FILES");
    if (files != NULL) {
        strncpy(g_patternText, files, sizeof g_patternText - 1);
        for (char* save = NULL, *p = strtok_r(g_patternText, ":", &save); p != NULL && g_patternCount < kMaxPatterns;
             p = strtok_r(NULL, ":", &save)) {
            g_patterns[g_patternCount++] = p;
        }
    }
    const char* at = getenv("ORLO_FAULT_AT");
    g_at = at != NULL ? strtol(at, NULL, 10) : 0;
    const char* mode = getenv("ORLO_FAULT_MODE");
    if (mode != NULL && g_at > 0) {
        if (strcmp(mode, "kill-before") == 0) g_mode = kKillBefore;
        else if (strcmp(mode, "kill-after") == 0) g_mode = kKillAfter;
        else if (strcmp(mode, "half") == 0) g_mode = kHalf;
        else if (strcmp(mode, "eio") == 0) { g_mode = kFail; g_failErrno = EIO; }
        else if (strcmp(mode, "enospc") == 0) { g_mode = kFail; g_failErrno = ENOSPC; }
    }
    const char* thread = getenv("ORLO_FAULT_THREAD");
    g_mainOnly = thread != NULL && strcmp(thread, "main") == 0;
    const char* repeat = getenv("ORLO_FAULT_REPEAT");
    g_repeat = repeat != NULL && strcmp(repeat, "1") == 0;
    const char* trace = getenv("ORLO_FAULT_TRACE");
    if (trace != NULL && *trace != '\0') {
        int (*realOpen)(const char*, int, ...) = (int (*)(const char*, int, ...))Real("open");
        g_trace = realOpen(trace, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    }
}

static void Init(void) { pthread_once(&g_once, Setup); }

static void Watch(int fd, const char* path);

// Descriptors the process was started with (a shell's redirection) are watched by their names.
__attribute__((constructor)) static void WatchInherited(void) {
    Init();
    for (int fd = 0; fd < 256; ++fd) {
        char link[64];
        char path[4096];
        snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
        const ssize_t n = readlink(link, path, sizeof path - 1);
        if (n <= 0) continue;
        path[n] = '\0';
        Watch(fd, path);
    }
}

static const char* BaseName(const char* path) {
    const char* slash = strrchr(path, '/');
    return slash != NULL ? slash + 1 : path;
}

static int Matches(const char* path) {
    if (path == NULL) return 0;
    const char* base = BaseName(path);
    for (int i = 0; i < g_patternCount; ++i) {
        if (fnmatch(g_patterns[i], base, 0) == 0) return 1;
    }
    return 0;
}

static void Watch(int fd, const char* path) {
    if (fd < 0 || fd >= kMaxFds) return;
    Init();
    if (Matches(path)) {
        strncpy(g_names[fd], BaseName(path), kNameBytes - 1);
        g_names[fd][kNameBytes - 1] = '\0';
    } else {
        g_names[fd][0] = '\0';
    }
}

static const char* Watched(int fd) {
    if (fd < 0 || fd >= kMaxFds || g_names[fd][0] == '\0') return NULL;
    return g_names[fd];
}

static void Die(void) {
    // Straight to the kernel: nothing of the process (atexit, buffers) runs after this.
    syscall(SYS_kill, getpid(), SIGKILL);
    for (;;) pause();
}

// Numbers a matching call and says what to do with it.
static enum Mode Next(const char* call, const char* name, long bytes) {
    const int onMain = syscall(SYS_gettid) == getpid();
    pthread_mutex_lock(&g_lock);
    if (g_mainOnly && !onMain) {
        const int failing = g_fired && g_mode == kFail && g_repeat;
        pthread_mutex_unlock(&g_lock);
        return failing ? kFail : kNone;
    }
    const long n = ++g_count;
    if (n >= g_at) g_fired = 1;
    if (g_trace >= 0) {
        char line[256];
        int len = bytes >= 0 ? snprintf(line, sizeof line, "%ld %s %s %ld\n", n, call, name, bytes)
                             : snprintf(line, sizeof line, "%ld %s %s\n", n, call, name);
        if (len > 0) syscall(SYS_write, g_trace, line, (size_t)len);
    }
    pthread_mutex_unlock(&g_lock);
    if (g_mode == kNone) return kNone;
    if (n == g_at || (g_mode == kFail && g_repeat && n > g_at)) return g_mode;
    return kNone;
}

// --- opening and closing: which descriptors are watched ---

// The mode argument of an open that creates a file (it is there only then).
#define MODE_ARG(flags, mode)                          \
    do {                                               \
        if ((flags) & (O_CREAT | O_TMPFILE)) {         \
            va_list ap;                                \
            va_start(ap, flags);                       \
            (mode) = va_arg(ap, mode_t);               \
            va_end(ap);                                \
        }                                              \
    } while (0)

typedef int (*OpenFn)(const char*, int, ...);
typedef int (*OpenatFn)(int, const char*, int, ...);

int open(const char* path, int flags, ...) {
    static OpenFn real;
    if (!real) real = (OpenFn)Real("open");
    mode_t mode = 0;
    MODE_ARG(flags, mode);
    const int fd = real(path, flags, mode);
    Watch(fd, path);
    return fd;
}

int open64(const char* path, int flags, ...) {
    static OpenFn real;
    if (!real) real = (OpenFn)Real("open64");
    mode_t mode = 0;
    MODE_ARG(flags, mode);
    const int fd = real(path, flags, mode);
    Watch(fd, path);
    return fd;
}

int openat(int dirfd, const char* path, int flags, ...) {
    static OpenatFn real;
    if (!real) real = (OpenatFn)Real("openat");
    mode_t mode = 0;
    MODE_ARG(flags, mode);
    const int fd = real(dirfd, path, flags, mode);
    Watch(fd, path);
    return fd;
}

int openat64(int dirfd, const char* path, int flags, ...) {
    static OpenatFn real;
    if (!real) real = (OpenatFn)Real("openat64");
    mode_t mode = 0;
    MODE_ARG(flags, mode);
    const int fd = real(dirfd, path, flags, mode);
    Watch(fd, path);
    return fd;
}

// Temporary files (the atomic replace writes one beside its file) are opened inside libc.
int mkostemp(char* pattern, int flags) {
    static int (*real)(char*, int);
    if (!real) real = (int (*)(char*, int))Real("mkostemp");
    const int fd = real(pattern, flags);
    Watch(fd, pattern);
    return fd;
}

int mkstemp(char* pattern) {
    static int (*real)(char*);
    if (!real) real = (int (*)(char*))Real("mkstemp");
    const int fd = real(pattern);
    Watch(fd, pattern);
    return fd;
}

int close(int fd) {
    static int (*real)(int);
    if (!real) real = (int (*)(int))Real("close");
    if (fd >= 0 && fd < kMaxFds) g_names[fd][0] = '\0';
    return real(fd);
}

// A copy of a watched descriptor is watched too (a shell redirects through dup2).
static void Copy(int from, int to) {
    if (to < 0 || to >= kMaxFds) return;
    const char* name = Watched(from);
    if (name != NULL) memmove(g_names[to], name, kNameBytes);
    else g_names[to][0] = '\0';
}

int dup(int fd) {
    static int (*real)(int);
    if (!real) real = (int (*)(int))Real("dup");
    const int r = real(fd);
    Copy(fd, r);
    return r;
}

int dup2(int fd, int to) {
    static int (*real)(int, int);
    if (!real) real = (int (*)(int, int))Real("dup2");
    const int r = real(fd, to);
    if (r >= 0 && fd != to) Copy(fd, r);
    return r;
}

int dup3(int fd, int to, int flags) {
    static int (*real)(int, int, int);
    if (!real) real = (int (*)(int, int, int))Real("dup3");
    const int r = real(fd, to, flags);
    if (r >= 0) Copy(fd, r);
    return r;
}

int fcntl(int fd, int cmd, ...) {
    static int (*real)(int, int, ...);
    if (!real) real = (int (*)(int, int, ...))Real("fcntl");
    va_list ap;
    va_start(ap, cmd);
    // Every command's argument is an int or a pointer; a pointer-sized read covers both.
    void* arg = va_arg(ap, void*);
    va_end(ap);
    const int r = real(fd, cmd, arg);
    if ((cmd == F_DUPFD || cmd == F_DUPFD_CLOEXEC) && r >= 0) Copy(fd, r);
    return r;
}

// --- the calls that change a file ---

#define FAIL_OR_KILL_BEFORE(mode)                 \
    do {                                          \
        if ((mode) == kFail) {                    \
            errno = g_failErrno;                  \
            return -1;                            \
        }                                         \
        if ((mode) == kKillBefore) Die();         \
    } while (0)

ssize_t write(int fd, const void* buf, size_t count) {
    static ssize_t (*real)(int, const void*, size_t);
    if (!real) real = (ssize_t (*)(int, const void*, size_t))Real("write");
    const char* name = Watched(fd);
    if (name == NULL) return real(fd, buf, count);
    const enum Mode mode = Next("write", name, (long)count);
    FAIL_OR_KILL_BEFORE(mode);
    if (mode == kHalf) {
        if (count > 1) real(fd, buf, count / 2);
        Die();
    }
    const ssize_t r = real(fd, buf, count);
    if (mode == kKillAfter) Die();
    return r;
}

static ssize_t PwriteCommon(const char* call, ssize_t (*real)(int, const void*, size_t, off_t), int fd,
                            const void* buf, size_t count, off_t offset) {
    const char* name = Watched(fd);
    if (name == NULL) return real(fd, buf, count, offset);
    const enum Mode mode = Next(call, name, (long)count);
    FAIL_OR_KILL_BEFORE(mode);
    if (mode == kHalf) {
        if (count > 1) real(fd, buf, count / 2, offset);
        Die();
    }
    const ssize_t r = real(fd, buf, count, offset);
    if (mode == kKillAfter) Die();
    return r;
}

ssize_t pwrite(int fd, const void* buf, size_t count, off_t offset) {
    static ssize_t (*real)(int, const void*, size_t, off_t);
    if (!real) real = (ssize_t (*)(int, const void*, size_t, off_t))Real("pwrite");
    return PwriteCommon("pwrite", real, fd, buf, count, offset);
}

ssize_t pwrite64(int fd, const void* buf, size_t count, off_t offset) {
    static ssize_t (*real)(int, const void*, size_t, off_t);
    if (!real) real = (ssize_t (*)(int, const void*, size_t, off_t))Real("pwrite64");
    return PwriteCommon("pwrite", real, fd, buf, count, offset);
}

ssize_t writev(int fd, const struct iovec* iov, int iovcnt) {
    static ssize_t (*real)(int, const struct iovec*, int);
    if (!real) real = (ssize_t (*)(int, const struct iovec*, int))Real("writev");
    const char* name = Watched(fd);
    if (name == NULL) return real(fd, iov, iovcnt);
    long total = 0;
    for (int i = 0; i < iovcnt; ++i) total += (long)iov[i].iov_len;
    const enum Mode mode = Next("writev", name, total);
    FAIL_OR_KILL_BEFORE(mode);
    if (mode == kHalf) {
        // The first half of the bytes, across as many buffers as that takes.
        static ssize_t (*realWrite)(int, const void*, size_t);
        if (!realWrite) realWrite = (ssize_t (*)(int, const void*, size_t))Real("write");
        long left = total / 2;
        for (int i = 0; i < iovcnt && left > 0; ++i) {
            const size_t n = iov[i].iov_len < (size_t)left ? iov[i].iov_len : (size_t)left;
            realWrite(fd, iov[i].iov_base, n);
            left -= (long)n;
        }
        Die();
    }
    const ssize_t r = real(fd, iov, iovcnt);
    if (mode == kKillAfter) Die();
    return r;
}

static int SyncCommon(const char* call, int (*real)(int), int fd) {
    const char* name = Watched(fd);
    if (name == NULL) return real(fd);
    const enum Mode mode = Next(call, name, -1);
    FAIL_OR_KILL_BEFORE(mode);
    if (mode == kHalf) Die();
    const int r = real(fd);
    if (mode == kKillAfter) Die();
    return r;
}

int fsync(int fd) {
    static int (*real)(int);
    if (!real) real = (int (*)(int))Real("fsync");
    return SyncCommon("fsync", real, fd);
}

int fdatasync(int fd) {
    static int (*real)(int);
    if (!real) real = (int (*)(int))Real("fdatasync");
    return SyncCommon("fdatasync", real, fd);
}

static int TruncateCommon(const char* call, int (*real)(int, off_t), int fd, off_t length) {
    const char* name = Watched(fd);
    if (name == NULL) return real(fd, length);
    const enum Mode mode = Next(call, name, (long)length);
    FAIL_OR_KILL_BEFORE(mode);
    if (mode == kHalf) Die();
    const int r = real(fd, length);
    if (mode == kKillAfter) Die();
    return r;
}

// A log emptied after its changes are applied, a torn tail cut off, a journal reset.
int ftruncate(int fd, off_t length) {
    static int (*real)(int, off_t);
    if (!real) real = (int (*)(int, off_t))Real("ftruncate");
    return TruncateCommon("ftruncate", real, fd, length);
}

int ftruncate64(int fd, off_t length) {
    static int (*real)(int, off_t);
    if (!real) real = (int (*)(int, off_t))Real("ftruncate64");
    return TruncateCommon("ftruncate", real, fd, length);
}

static int RenameCommon(const char* oldPath, const char* newPath, int (*run)(const void*), const void* args) {
    Init();
    const char* name = Matches(newPath) ? BaseName(newPath) : Matches(oldPath) ? BaseName(oldPath) : NULL;
    if (name == NULL) return run(args);
    const enum Mode mode = Next("rename", name, -1);
    FAIL_OR_KILL_BEFORE(mode);
    if (mode == kHalf) Die();
    const int r = run(args);
    if (mode == kKillAfter) Die();
    return r;
}

struct RenameArgs {
    int oldDir;
    const char* oldPath;
    int newDir;
    const char* newPath;
    unsigned flags;
};

static int RunRename(const void* p) {
    static int (*real)(const char*, const char*);
    if (!real) real = (int (*)(const char*, const char*))Real("rename");
    const struct RenameArgs* a = p;
    return real(a->oldPath, a->newPath);
}

static int RunRenameat(const void* p) {
    static int (*real)(int, const char*, int, const char*);
    if (!real) real = (int (*)(int, const char*, int, const char*))Real("renameat");
    const struct RenameArgs* a = p;
    return real(a->oldDir, a->oldPath, a->newDir, a->newPath);
}

static int RunRenameat2(const void* p) {
    static int (*real)(int, const char*, int, const char*, unsigned);
    if (!real) real = (int (*)(int, const char*, int, const char*, unsigned))Real("renameat2");
    const struct RenameArgs* a = p;
    return real(a->oldDir, a->oldPath, a->newDir, a->newPath, a->flags);
}

int rename(const char* oldPath, const char* newPath) {
    const struct RenameArgs a = {AT_FDCWD, oldPath, AT_FDCWD, newPath, 0};
    return RenameCommon(oldPath, newPath, RunRename, &a);
}

int renameat(int oldDir, const char* oldPath, int newDir, const char* newPath) {
    const struct RenameArgs a = {oldDir, oldPath, newDir, newPath, 0};
    return RenameCommon(oldPath, newPath, RunRenameat, &a);
}

int renameat2(int oldDir, const char* oldPath, int newDir, const char* newPath, unsigned flags) {
    const struct RenameArgs a = {oldDir, oldPath, newDir, newPath, flags};
    return RenameCommon(oldPath, newPath, RunRenameat2, &a);
}
