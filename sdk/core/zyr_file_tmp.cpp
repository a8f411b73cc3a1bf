/*
 * Temporaries of secret-holding saves and the sweep of their leftovers; see
 * zyr_file_tmp.h.
 *
 * Invariant: a temporary is in s_writing from before any other thread can see its
 * name until its save is over, and the sweep looks a file up in s_writing and
 * removes it under the same lock, so a running save never loses its temporary.
 */
#include "sdk/core/zyr_file_tmp.h"

#include "sdk/core/zyr_common.h"

#include <cctype>
#include <cerrno>
#include <cstring>
#include <mutex>
#include <set>
#include <utility>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#define LOG_TAG "zyr_file_tmp"

namespace {

using file_key = std::pair<uint64_t, uint64_t>;

std::mutex s_lock;
std::multiset<file_key> s_writing;

// Overwrites a file that has no other name with zeros, so the removed blocks do not
// keep its keys in the clear. The file is taken only if it is still the one checked.
void s_wipe(int folder_fd, const char *name, const struct stat &seen)
{
    int fd = openat(folder_fd, name, O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return;
    struct stat st;
    if (fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_nlink == 1 && st.st_dev == seen.st_dev &&
        st.st_ino == seen.st_ino) {
        static const uint8_t zeros[4096] = {};
        off_t left = st.st_size, at = 0;
        while (left > 0) {
            size_t n = left < (off_t)sizeof zeros ? (size_t)left : sizeof zeros;
            ssize_t w = pwrite(fd, zeros, n, at);
            if (w < 0 && errno == EINTR)
                continue;
            if (w <= 0)
                break;
            at += w;
            left -= w;
        }
        fdatasync(fd);
    }
    close(fd);
}

}  // namespace

extern "C" {

int zyr_file_tmp_create(char *templ, zyr_file_tmp_id_t *id)
{
    if (!templ || !id) {
        errno = EINVAL;
        return -1;
    }
    std::lock_guard<std::mutex> hold(s_lock);
    int fd = mkostemp(templ, O_CLOEXEC);
    if (fd < 0)
        return -1;
    struct stat st;
    int err = 0;
    if (fstat(fd, &st) != 0) {
        err = errno;
    } else {
        try {
            s_writing.emplace((uint64_t)st.st_dev, (uint64_t)st.st_ino);
        } catch (const std::bad_alloc &) {
            err = ENOMEM;
        }
    }
    if (err) {
        unlink(templ);
        close(fd);
        errno = err;
        return -1;
    }
    id->dev = (uint64_t)st.st_dev;
    id->ino = (uint64_t)st.st_ino;
    return fd;
}

void zyr_file_tmp_done(const zyr_file_tmp_id_t *id)
{
    if (!id)
        return;
    std::lock_guard<std::mutex> hold(s_lock);
    auto it = s_writing.find(file_key(id->dev, id->ino));
    if (it != s_writing.end())
        s_writing.erase(it);
}

int zyr_file_tmp_sweep(const char *folder, zyr_file_tmp_match_t match, void *ctx)
{
    if (!folder || !*folder || !match) {
        errno = EINVAL;
        return -1;
    }
    int folder_fd = open(folder, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder_fd < 0)
        return errno == ENOENT ? 0 : -1;
    DIR *d = fdopendir(folder_fd);
    if (!d) {
        int err = errno;
        close(folder_fd);
        errno = err;
        return -1;
    }
    int removed = 0;
    const uid_t me = geteuid();
    while (struct dirent *e = readdir(d)) {
        const char *name = e->d_name;
        if (!strcmp(name, ".") || !strcmp(name, "..") || !match(folder_fd, name, ctx))
            continue;
        struct stat st;
        if (fstatat(folder_fd, name, &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(st.st_mode) || st.st_uid != me)
            continue;
        std::lock_guard<std::mutex> hold(s_lock);
        if (s_writing.count(file_key((uint64_t)st.st_dev, (uint64_t)st.st_ino)))
            continue;  // a save of this process is writing it
        if (st.st_nlink == 1)
            s_wipe(folder_fd, name, st);
        if (unlinkat(folder_fd, name, 0) == 0) {
            removed++;
            log_it(ZYR_LOG_NOTICE, "Removed the leftover of an interrupted save: '%s/%s'", folder, name);
        }
    }
    closedir(d);
    return removed;
}

bool zyr_file_tmp_has_suffix(const char *name, const char *prefix)
{
    if (!name || !prefix)
        return false;
    size_t plen = strlen(prefix);
    if (strncmp(name, prefix, plen) != 0 || strlen(name) != plen + 6)
        return false;
    for (const char *c = name + plen; *c; c++)
        if (!isalnum((unsigned char)*c))
            return false;
    return true;
}

}  // extern "C"
