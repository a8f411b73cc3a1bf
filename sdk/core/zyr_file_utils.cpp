/*
 * Path handling, whole-file reading and directory creation on POSIX paths,
 * and the user documents folder taken from the environment (this system has
 * no registry). The folder is looked up once and cached under a lock.
 */
#include "sdk/core/zyr_file_utils.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>
#include <vector>

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include "sdk/core/zyr_common.h"

// Works on path text, opens and reads files, makes folder chains and keeps two pieces of
// process-wide state: the cached documents folder, and the data folder with its device and inode.
// Each piece sits in a function-local static with its own mutex. Both public mkdir calls ask
// zyr_data_folder_may_make first, then share s_mkdir_with_parents with a different mode.
// Whole-file reading goes through zyr_file_open_regular, so a FIFO or device is turned away before
// a byte is read. Buffers returned as plain char * belong to the caller, who frees them.
#define LOG_TAG "file_utils"

namespace {

char *s_dup(const std::string &s) {
    char *r = strdup(s.c_str());
    if (!r)
        zyr_log_alloc_error();
    return r;
}

// The cached documents folder lives in a function-local static, so a caller running
// from another file's static initialiser still finds it constructed.
struct UsrPathCache {
    std::mutex lock;
    // Set after a lookup that found nothing as well, so an empty path is also a cached answer
    // until the cache is reset.
    bool done = false;
    std::string path;
    std::u16string wpath;
};
UsrPathCache &s_usr_cache() {
    static UsrPathCache cache;
    return cache;
}

std::string s_home() {
    const char *h = getenv("HOME");
    if (h && *h)
        return h;
    std::vector<char> buf(16384);
    struct passwd pw, *res = nullptr;
    // A user without an entry gives 0 with res null, hence both tests. pw_dir points into buf, so
    // it must be copied into the returned string before buf goes away.
    if (getpwuid_r(getuid(), &pw, buf.data(), buf.size(), &res) == 0 && res && res->pw_dir)
        return res->pw_dir;
    return {};
}

std::string s_lookup_usr_path() {
    const char *o = getenv("ZYR_DOCUMENTS_DIR");
    if (o && *o)
        return o;
    const char *x = getenv("XDG_DATA_HOME");
    if (x && x[0] == '/') // the XDG rules ignore relative values
        return x;
    std::string home = s_home();
    return home.empty() ? home : home + "/.local/share";
}

/* UTF-8 to UTF-16; malformed sequences become U+FFFD. */
std::u16string s_utf16(const std::string &s) {
    std::u16string out;
    size_t i = 0, n = s.size();
    while (i < n) {
        unsigned char c = (unsigned char)s[i];
        uint32_t cp;
        int len;
        if (c < 0x80) {
            cp = c;
            len = 1;
        } else if ((c & 0xE0) == 0xC0) {
            cp = c & 0x1F;
            len = 2;
        } else if ((c & 0xF0) == 0xE0) {
            cp = c & 0x0F;
            len = 3;
        } else if ((c & 0xF8) == 0xF0) {
            cp = c & 0x07;
            len = 4;
        } else {
            out.push_back(0xFFFD);
            i++;
            continue;
        }
        // A sequence cut off by the end of the string fails here, before the loop could read past
        // it.
        bool ok = i + len <= n;
        for (int k = 1; ok && k < len; k++) {
            unsigned char cc = (unsigned char)s[i + k];
            ok = (cc & 0xC0) == 0x80;
            cp = (cp << 6) | (cc & 0x3F);
        }
        // Smallest code point each length may carry, indexed by len. It rejects overlong forms: C0
        // 80 decodes to 0, which is below 0x80, and becomes U+FFFD.
        static const uint32_t min_cp[5] = {0, 0, 0x80, 0x800, 0x10000};
        if (!ok || cp < min_cp[len] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
            out.push_back(0xFFFD);
            // Only the lead byte is skipped, so decoding resumes at the very next byte and a valid
            // character after a broken sequence is kept.
            i++;
            continue;
        }
        if (cp >= 0x10000) {
            // Surrogate pair: U+1F600 leaves 0xF600, whose upper bits 0x3D give D83D and whose low
            // ten bits 0x200 give DE00.
            cp -= 0x10000;
            out.push_back((char16_t)(0xD800 + (cp >> 10)));
            out.push_back((char16_t)(0xDC00 + (cp & 0x3FF)));
        } else {
            out.push_back((char16_t)cp);
        }
        i += (size_t)len;
    }
    return out;
}

bool s_fill_usr_path() {
    UsrPathCache &c = s_usr_cache();
    std::lock_guard<std::mutex> g(c.lock);
    // Path and wpath are filled together under the lock, so the 8-bit and UTF-16 getters answer
    // from the same lookup.
    if (!c.done) {
        c.path = s_lookup_usr_path();
        c.wpath = s_utf16(c.path);
        c.done = true;
    }
    return !c.path.empty();
}

} // namespace

namespace {

// The data folder as it was when set. dev and ino mean something only while path is not empty; the
// mutex keeps the three in step.
struct s_data_folder_t {
    std::mutex lock;
    std::string path;  // without a trailing separator; empty: none set
    dev_t dev = 0;
    ino_t ino = 0;
};

s_data_folder_t &s_data_folder() {
    static s_data_folder_t folder;
    return folder;
}

} // namespace

extern "C" {

bool zyr_path_is_absolute(const char *path) {
    return path && path[0] == '/';
}

const char *zyr_path_skip_root(const char *path) {
    zyr_return_val_if_fail(path, nullptr);
    if (path[0] != '/')
        return nullptr;
    while (*path == '/')
        path++;
    return path;
}

void zyr_path_to_native_inplace(char *path) {
    (void)path;
}

char *zyr_path_get_dirname(const char *path) {
    zyr_return_val_if_fail(path, nullptr);
    const char *last = strrchr(path, '/');
    if (!last) {
        log_it(ZYR_LOG_DEBUG, "l_base is NULL, return dup of .");
        return s_dup(".");
    }
    // Drops the whole separator run before the last name: "a//b" gives "a", and "/x" ends at 0 and
    // becomes "/". A trailing slash counts as the last separator, so "a/b/" gives "a/b".
    size_t end = (size_t)(last - path);
    while (end > 0 && path[end - 1] == '/')
        end--;
    if (end == 0)
        return s_dup("/");
    return s_dup(std::string(path, end));
}

char *zyr_canonicalize_path(const char *path, const char *base) {
    std::string joined = base ? base : "";
    if (path && *path) {
        if (!joined.empty())
            joined += '/';
        // An absolute path does not replace the base: "/a" with "/b" becomes "/a//b" and ends as
        // "/a/b".
        joined += path;
    }
    bool rooted = !joined.empty() && joined[0] == '/';
    bool trailing = !joined.empty() && joined.back() == '/';
    std::vector<std::string> parts;
    size_t i = 0;
    while (i < joined.size()) {
        size_t j = joined.find('/', i);
        if (j == std::string::npos)
            j = joined.size();
        std::string c = joined.substr(i, j - i);
        i = j + 1;
        if (c.empty() || c == ".")
            continue;
        if (c == "..") {
            // A ".." already kept at the front of a relative path must not be cancelled by the
            // next one: "../../x" stays as it is, while "/a/b/../c/" becomes "/a/c/".
            if (!parts.empty() && parts.back() != "..")
                parts.pop_back();
            else if (!rooted) // above the first component of a relative path: keep it
                parts.push_back(c);
            // above the root: "/.." is "/"
            continue;
        }
        parts.push_back(c);
    }
    std::string out = rooted ? "/" : "";
    for (size_t k = 0; k < parts.size(); k++) {
        if (k)
            out += '/';
        out += parts[k];
    }
    if (parts.empty())
        return s_dup(rooted ? "/" : ".");
    if (trailing)
        out += '/';
    return s_dup(out);
}

bool zyr_valid_ascii_symbols(const char *text) {
    if (!text)
        return true;
    // The cast matters where char is signed: bytes from 0x80 up would be negative there and pass
    // the comparison.
    for (; *text; text++)
        if ((unsigned char)*text >= 0x80)
            return false;
    return true;
}

bool zyr_dir_test(const char *path) {
    struct stat st;
    return path && stat(path, &st) == 0 && S_ISDIR(st.st_mode);
}

namespace {

static int s_mkdir_with_parents(const char *path, mode_t mode) {
    if (!path || !*path) {
        errno = EINVAL;
        return -1;
    }
    std::string p = path;
    auto make = [mode](const std::string &dir) {
        if (zyr_dir_test(dir.c_str()))
            return true;
        if (mkdir(dir.c_str(), mode) == 0) // the umask can only narrow the mode
            return true;
        return errno == EEXIST && zyr_dir_test(dir.c_str()); // made meanwhile by someone else
    };
    size_t i = 0;
    while (i < p.size() && p[i] == '/')
        i++;
    // Makes each prefix in turn: "/a/b/c" makes "/a", then "/a/b", and the call after the loop
    // makes the full path. Levels made before a failure are left in place.
    while (i < p.size()) {
        size_t j = p.find('/', i);
        if (j == std::string::npos)
            break;
        if (!make(p.substr(0, j))) {
            errno = ENOTDIR;
            return -1;
        }
        i = j;
        while (i < p.size() && p[i] == '/')
            i++;
    }
    if (!make(p)) {
        errno = ENOTDIR;
        return -1;
    }
    return 0;
}

} // namespace

void zyr_data_folder_set(const char *path) {
    s_data_folder_t &f = s_data_folder();
    std::lock_guard<std::mutex> guard(f.lock);
    f.path = path ? path : "";
    while (f.path.size() > 1 && f.path.back() == '/')
        f.path.pop_back();
    struct stat st;
    // The folder must exist at this moment, because its identity is recorded from this stat.
    // Otherwise the path is cleared and zyr_data_folder_may_make allows everything.
    if (f.path.empty() || stat(f.path.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
        f.path.clear();
        return;
    }
    f.dev = st.st_dev;
    f.ino = st.st_ino;
}

bool zyr_data_folder_may_make(const char *path) {
    if (!path)
        return true;
    s_data_folder_t &f = s_data_folder();
    std::lock_guard<std::mutex> guard(f.lock);
    if (f.path.empty())
        return true;
    const std::string p = path;
    // The character after the prefix must end a component: with "/d/app" set, "/d/app/x" is inside
    // but "/d/app2" is not.
    const bool inside = p.compare(0, f.path.size(), f.path) == 0 &&
                        (p.size() == f.path.size() || p[f.path.size()] == '/');
    if (!inside)
        return true;
    struct stat st;
    // Comparing device and inode as well as existence catches a different folder that now answers
    // to the same name, such as the bare mount point after a disk was unmounted.
    return stat(f.path.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_dev == f.dev && st.st_ino == f.ino;
}

int zyr_mkdir_with_parents(const char *path) {
    // A null path passes this check and gets its EINVAL from s_mkdir_with_parents.
    if (!zyr_data_folder_may_make(path)) {
        errno = ENOENT;
        return -1;
    }
    return s_mkdir_with_parents(path, 0755);
}

int zyr_mkdir_with_parents_private(const char *path) {
    if (!zyr_data_folder_may_make(path)) {
        errno = ENOENT;
        return -1;
    }
    return s_mkdir_with_parents(path, 0700);
}

int zyr_file_open_regular(const char *path, int a_flags) {
    if (!path || !*path)
        return -EINVAL;
    int fd;
    // Only O_NOFOLLOW is taken from a_flags; other bits are dropped, so a caller cannot turn this
    // into a writing or creating open.
    do
        fd = open(path, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC | (a_flags & O_NOFOLLOW));
    while (fd < 0 && errno == EINTR);
    if (fd < 0) {
        // Saved first, since the lstat below may overwrite errno.
        const int err = errno;
        struct stat lst;
        if (err == ENOENT && lstat(path, &lst) == 0)
            return ZYR_FILE_NOT_REGULAR;  // a link that names nothing
        if (err == ENXIO)
            return ZYR_FILE_NOT_REGULAR;  // a socket, or a FIFO opened by nobody else
        return -err;
    }
    struct stat st;
    // Checks the descriptor and not the path, so the answer holds for the file that was opened
    // even if the name is pointed elsewhere meanwhile.
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        close(fd);
        return ZYR_FILE_NOT_REGULAR;
    }
    const int flags = fcntl(fd, F_GETFL);
    if (flags >= 0)
        (void)fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    return fd;
}

size_t zyr_fd_read_full(int fd, void *buf, size_t size) {
    size_t got = 0;
    while (got < size) {
        ssize_t n = read(fd, (char *)buf + got, size - got);
        if (n < 0 && errno == EINTR)
            continue;
        // End of file and error both stop the loop; a count below size does not tell the caller
        // which it was.
        if (n <= 0)
            break;
        got += (size_t)n;
    }
    return got;
}

char *zyr_file_get_contents2(const char *path, size_t *size_out) {
    zyr_return_val_if_fail(size_out, nullptr);
    *size_out = 0;
    zyr_return_val_if_fail(path, nullptr);
    struct stat st;
    const int fd = zyr_file_open_regular(path, 0);
    if (fd == -ENOENT) {
        log_it(ZYR_LOG_ERROR, "File \"%s\" not found", path);
        return nullptr;
    }
    if (fd == ZYR_FILE_NOT_REGULAR) {
        log_it(ZYR_LOG_ERROR, "\"%s\" is not a regular file", path);
        return nullptr;
    }
    FILE *f = fd >= 0 ? fdopen(fd, "rb") : nullptr;
    if (!f) {
        // errno from a failed fdopen is read before close can change it. Once fdopen succeeds, the
        // stream owns fd and fclose closes it.
        int err = fd < 0 ? -fd : errno;
        if (fd >= 0)
            close(fd);
        log_it(ZYR_LOG_ERROR, "Can't open file \"%s\", error %d: %s", path, err, zyr_strerror_(err).s);
        return nullptr;
    }
    char *buf = nullptr;
    size_t size = 0;
    // An empty file is a failure here: the caller gets NULL and size 0. The size taken now also
    // bounds the read, so bytes appended later are not included.
    if (fstat(fileno(f), &st) != 0 || !S_ISREG(st.st_mode) || st.st_size < 1) {
        log_it(ZYR_LOG_ERROR, "Can't get file %s size or file is empty", path);
    } else if (!(buf = (char *)calloc(1, (size_t)st.st_size + 1))) {
        zyr_log_alloc_error();
    } else if ((size = fread(buf, 1, (size_t)st.st_size, f)) != (size_t)st.st_size) {
        log_it(ZYR_LOG_ERROR, "Can't read full file %s", path);
        free(buf);
        buf = nullptr;
        size = 0;
    }
    fclose(f);
    *size_out = size;
    return buf;
}

// The pointer refers to the cached string itself. The caller must not free it, nor use it after
// zyr_usr_path_reset_cache, which clears that string.
const char *regGetUsrPath(void) {
    return s_fill_usr_path() ? s_usr_cache().path.c_str() : nullptr;
}

const char16_t *regWGetUsrPath(void) {
    return s_fill_usr_path() ? s_usr_cache().wpath.c_str() : nullptr;
}

void zyr_usr_path_reset_cache(void) {
    UsrPathCache &c = s_usr_cache();
    std::lock_guard<std::mutex> g(c.lock);
    c.done = false;
    c.path.clear();
    c.wpath.clear();
}

} // extern "C"
