/*
 * Whole-file writes; see zyr_file_write.h.
 *
 * Order of a replace, so that the path always names a whole file:
 *   1. mkstemp ".<target name>.zyrtmp.XXXXXX" (0600) beside the target, so the rename stays in
 *      one folder;
 *   2. write every byte, fsync, close; any failure removes the temporary and returns;
 *   3. rename over the target, then fsync the folder so the rename itself is durable.
 */
#include "sdk/core/zyr_file_write.h"

#include "sdk/core/zyr_file_tmp.h"

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstdio>
#include <cstring>
#include <string>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

std::atomic<int> s_fault_err{0};
std::atomic<long long> s_fault_left{0};
std::atomic<int> s_fault_sync{0};
std::atomic<int> s_fault_close{0};
std::atomic<int> s_fault_chmod{0};
std::atomic<zyr_file_mode_refused_hook_t> s_mode_refused_hook{nullptr};

// How many of n bytes the fault switch lets through (n when it is off).
size_t s_allowed(size_t n, int *err)
{
    *err = s_fault_err.load();
    if (!*err)
        return n;
    long long left = s_fault_left.load();
    for (;;) {
        long long give = left <= 0 ? 0 : (left < (long long)n ? left : (long long)n);
        if (s_fault_left.compare_exchange_weak(left, left - give))
            return (size_t)give;
    }
}

std::string s_dir_of(const std::string &path)
{
    size_t slash = path.find_last_of('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

}  // namespace

extern "C" {

int zyr_file_write_full(int fd, const void *data, size_t size)
{
    const char *at = (const char *)data;
    while (size > 0) {
        int fault = 0;
        size_t allowed = s_allowed(size, &fault);
        if (allowed == 0)
            return fault;
        ssize_t n = write(fd, at, allowed);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return errno ? errno : EIO;
        if (n == 0)
            return ENOSPC;
        at += n;
        size -= (size_t)n;
    }
    return 0;
}

int zyr_file_sync(int fd)
{
    if (fsync(fd) != 0)
        return errno ? errno : EIO;
    return s_fault_sync.load();
}

int zyr_file_close(int fd)
{
    if (close(fd) != 0 && errno != EINTR)
        return errno ? errno : EIO;
    return s_fault_close.load();
}

int zyr_file_sync_close(int fd)
{
    int err = zyr_file_sync(fd);
    int closed = zyr_file_close(fd);
    return err ? err : closed;
}

int zyr_file_set_mode(const char *path, unsigned mode)
{
    if (int err = s_fault_chmod.load())
        return err;
    return chmod(path, mode & 07777) == 0 ? 0 : (errno ? errno : EIO);
}

bool zyr_file_mode_unsupported(int err)
{
    return err == EPERM || err == ENOSYS || err == EOPNOTSUPP || err == ENOTSUP;
}

char *zyr_file_write_target(const char *path)
{
    if (!path)
        return nullptr;
    std::string target = path;
    // Bounded like the kernel's own resolution, so a loop of links ends.
    for (int hops = 0; hops < 40; ++hops) {
        struct stat st;
        if (lstat(target.c_str(), &st) != 0 || !S_ISLNK(st.st_mode))
            break;
        char buf[PATH_MAX];
        ssize_t n = readlink(target.c_str(), buf, sizeof buf - 1);
        if (n <= 0)
            break;
        buf[n] = '\0';
        target = buf[0] == '/' ? std::string(buf) : s_dir_of(target) + "/" + buf;
    }
    return strdup(target.c_str());
}

// The mkstemp pattern of a temporary beside `target`: our one pattern of temporaries
// (zyr_file_tmp.h), ".<name>.zyrtmp.XXXXXX", never a name a person would give a file.
static std::string s_tmp_pattern(const std::string &target)
{
    const size_t slash = target.find_last_of('/');
    return (slash == std::string::npos ? std::string() : target.substr(0, slash + 1)) + "." +
           target.substr(slash == std::string::npos ? 0 : slash + 1) + ZYR_FILE_TMP_MARK "XXXXXX";
}

// Makes the temporary `tmp` (a mkstemp pattern, filled in), writes `data` into it, gives it
// `mode` and syncs and closes it. Negative: the temporary could not be made (nothing to undo);
// positive: the errno of a failed step (the temporary exists; the caller removes it); 0: done.
// A file system that stores no modes still keeps the bytes: `*mode_refused` gets why.
static int s_write_tmp(std::string &tmp, zyr_file_tmp_id_t *id, const void *data, size_t size, unsigned mode,
                       int *mode_refused)
{
    int fd = zyr_file_tmp_create(tmp.data(), id);
    if (fd < 0)
        return -(errno ? errno : EIO);
    int err = zyr_file_write_full(fd, data, size);
    if (!err) {
        int chmod_err = s_fault_chmod.load();
        if (!chmod_err && fchmod(fd, mode) != 0)
            chmod_err = errno ? errno : EIO;
        if (zyr_file_mode_unsupported(chmod_err))
            *mode_refused = chmod_err;
        else
            err = chmod_err;
    }
    if (err) {
        close(fd);
        return err;
    }
    return zyr_file_sync_close(fd);
}

// After a new file is in place: its folder synced, and a refused mode told.
static void s_placed(const std::string &target, int mode_refused)
{
    int dfd = open(s_dir_of(target).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd >= 0) {
        fsync(dfd);
        close(dfd);
    }
    if (mode_refused)
        if (zyr_file_mode_refused_hook_t hook = s_mode_refused_hook.load())
            hook(target.c_str(), mode_refused);
}

int zyr_file_replace(const char *path, const void *data, size_t size, unsigned mode)
{
    if (!path || !*path || (!data && size)) {
        errno = EINVAL;
        return -EINVAL;
    }
    char *resolved = zyr_file_write_target(path);
    if (!resolved)
        return -ENOMEM;
    const std::string target = resolved;
    free(resolved);
    mode &= 0777;
    struct stat old;
    if (stat(target.c_str(), &old) == 0) {
        if (S_ISDIR(old.st_mode))
            return -EISDIR;
        mode &= (unsigned)old.st_mode & 0777;
    } else if (target != path) {
        // A link that names nothing: its target is not made (only a file that exists is
        // written through a link).
        return -ENOENT;
    }
    std::string tmp = s_tmp_pattern(target);
    zyr_file_tmp_id_t id;
    int mode_refused = 0;
    int err = s_write_tmp(tmp, &id, data, size, mode, &mode_refused);
    if (err < 0)
        return err;
    if (!err && rename(tmp.c_str(), target.c_str()) != 0)
        err = errno ? errno : EIO;
    if (err) {
        unlink(tmp.c_str());
        zyr_file_tmp_done(&id);
        return -err;
    }
    zyr_file_tmp_done(&id);
    s_placed(target, mode_refused);
    return 0;
}

int zyr_file_create(const char *path, const void *data, size_t size, unsigned mode)
{
    if (!path || !*path || (!data && size)) {
        errno = EINVAL;
        return -EINVAL;
    }
    const std::string target = path;
    struct stat st;
    if (lstat(target.c_str(), &st) == 0)
        return -EEXIST;
    std::string tmp = s_tmp_pattern(target);
    zyr_file_tmp_id_t id;
    int mode_refused = 0;
    int err = s_write_tmp(tmp, &id, data, size, mode & 0777, &mode_refused);
    if (err < 0)
        return err;
    bool moved = false;
    if (!err) {
        moved = renameat2(AT_FDCWD, tmp.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE) == 0;
        err = moved ? 0 : (errno ? errno : EIO);
        if (err == EINVAL || err == ENOSYS) {
            // A file system without the no-replace move: a hard link is just as exclusive.
            err = link(tmp.c_str(), target.c_str()) == 0 ? 0 : (errno ? errno : EIO);
        }
    }
    if (!moved)
        unlink(tmp.c_str());
    zyr_file_tmp_done(&id);
    if (err)
        return -err;
    s_placed(target, mode_refused);
    return 0;
}

void zyr_file_fault_set(int err, size_t after_bytes)
{
    s_fault_left.store(after_bytes > (size_t)LLONG_MAX ? LLONG_MAX : (long long)after_bytes);
    s_fault_err.store(err);
}

void zyr_file_fault_sync_set(int sync_err, int close_err)
{
    s_fault_sync.store(sync_err);
    s_fault_close.store(close_err);
}

void zyr_file_fault_chmod_set(int err)
{
    s_fault_chmod.store(err);
}

void zyr_file_mode_refused_hook_set(zyr_file_mode_refused_hook_t hook)
{
    s_mode_refused_hook.store(hook);
}

}  // extern "C"
