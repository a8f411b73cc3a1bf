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
#include <string>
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
std::string s_kept;  // paths kept by sweeps, one per line, until taken

// The name a whole leftover is kept under: ".<file>.zyrtmp.<suffix>" gives
// "<file>.unsaved-<suffix>".
std::string s_kept_name(const char *name)
{
    std::string n(name);
    const size_t mark = n.rfind(ZYR_FILE_TMP_MARK);
    if (n.size() > 1 && n[0] == '.' && mark != std::string::npos && mark > 1)
        return n.substr(1, mark - 1) + ".unsaved-" + n.substr(mark + sizeof ZYR_FILE_TMP_MARK - 1);
    return n[0] == '.' ? n.substr(1) + ".unsaved" : n + ".unsaved";
}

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
    return zyr_file_tmp_sweep_keeping(folder, match, nullptr, ctx);
}

int zyr_file_tmp_sweep_keeping(const char *folder, zyr_file_tmp_match_t match, zyr_file_tmp_whole_t whole,
                               void *ctx)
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
        if (whole) {
            int fd = openat(folder_fd, name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
            struct stat opened;
            bool keep = fd >= 0 && fstat(fd, &opened) == 0 && opened.st_dev == st.st_dev &&
                        opened.st_ino == st.st_ino && whole(fd, ctx);
            if (fd >= 0)
                close(fd);
            if (keep) {
                std::string kept = s_kept_name(name);
                // Never over another file: a name taken already gets a number.
                for (int i = 1; faccessat(folder_fd, kept.c_str(), F_OK, AT_SYMLINK_NOFOLLOW) == 0 && i < 1000; i++)
                    kept = s_kept_name(name) + "-" + std::to_string(i);
                if (renameat(folder_fd, name, folder_fd, kept.c_str()) == 0) {
                    log_it(ZYR_LOG_WARNING, "Kept the whole file an interrupted save left: '%s/%s' (was '%s')", folder,
                           kept.c_str(), name);
                    try {
                        s_kept += std::string(folder) + "/" + kept + "\n";
                    } catch (const std::bad_alloc &) {
                    }
                }
                continue;  // kept as it is, or left in place when it cannot be renamed
            }
        }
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

bool zyr_file_tmp_is_ours(const char *name)
{
    if (!name || name[0] != '.')
        return false;
    const size_t len = strlen(name), mark = sizeof ZYR_FILE_TMP_MARK - 1;
    if (len < 1 + 1 + mark + 6 || memcmp(name + len - 6 - mark, ZYR_FILE_TMP_MARK, mark) != 0)
        return false;
    return zyr_file_tmp_has_suffix(name, std::string(name, len - 6).c_str());
}

char *zyr_file_tmp_take_kept(void)
{
    std::lock_guard<std::mutex> hold(s_lock);
    if (s_kept.empty())
        return nullptr;
    char *out = strdup(s_kept.c_str());
    if (out)
        s_kept.clear();
    return out;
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
