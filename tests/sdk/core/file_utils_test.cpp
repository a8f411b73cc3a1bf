/*
 * Checks the path and file helpers: splitting and normalising paths, making folders, reading whole
 * files and finding the per-user documents folder. Path results that the caller owns go through
 * take, which frees them, and the tests that touch files work inside a temporary folder. Where a
 * failure must be logged, a capture opened before the calls counts or searches the messages. The
 * folder lookup caches its answer, so its test changes the environment first and then resets the
 * cache.
 */
#include "sdk/core/zyr_file_utils.h"

#include "log_capture_b.h"
#include "temp_dir_b.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Takes ownership of s and frees it after copying; null becomes "(null)", so a failed call shows
// as a mismatch instead of crashing the test.
std::string take(char *s) {
    std::string r = s ? s : "(null)";
    free(s);
    return r;
}

TEST(FileUtilsTest, AbsoluteRootAndDirname) {
    EXPECT_TRUE(zyr_path_is_absolute("/a"));
    EXPECT_TRUE(zyr_path_is_absolute("/"));
    EXPECT_FALSE(zyr_path_is_absolute("a/b"));
    EXPECT_FALSE(zyr_path_is_absolute("C:/x"));
    EXPECT_FALSE(zyr_path_is_absolute(""));
    EXPECT_FALSE(zyr_path_is_absolute(nullptr));

    const char *p = "//srv/x";
    EXPECT_EQ(zyr_path_skip_root(p), p + 2);
    EXPECT_STREQ(zyr_path_skip_root("/"), "");
    EXPECT_EQ(zyr_path_skip_root("dir/x"), nullptr);

    // "a/b/" gives "a/b" because the part after the last slash is empty; a name without a slash
    // lies in ".".
    struct Case {
        const char *path, *dir;
    } cases[] = {
        {"/dir/file.cfg", "/dir"}, {"dir//file", "dir"}, {"/file", "/"},   {"///", "/"},
        {"file", "."},             {"a/b/", "a/b"},      {"//x", "/"},     {"a/b/c", "a/b"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(take(zyr_path_get_dirname(c.path)), c.dir) << c.path;
    LogCaptureB log;
    EXPECT_EQ(zyr_path_get_dirname(nullptr), nullptr);
    EXPECT_EQ(zyr_path_skip_root(nullptr), nullptr);
    EXPECT_EQ(log.problems(), 2u);
}

TEST(FileUtilsTest, Canonicalize) {
    // A ".." at the top of an absolute path is dropped, but one that climbs out of a relative base
    // is kept: "../../x" on "a" uses up "a" with the first and leaves "../x". A trailing slash
    // survives, and a null path yields the cleaned base.
    struct Case {
        const char *path, *base, *expect;
    } cases[] = {
        {"../c", "/a/b", "/a/c"},
        {"c/./d", "/a", "/a/c/d"},
        {"x//y", "/a", "/a/x/y"},
        {"x/y/", "/a", "/a/x/y/"},
        {"...", "/a", "/a/..."},
        {".hidden", "/a", "/a/.hidden"},
        {"../../..", "/a", "/"},
        {"../../x", "a", "../x"},
        {"../../x", "a/b/c", "a/x"},
        {"..", "a", "."},
        {"x", nullptr, "x"},
        {nullptr, "/a/./b/", "/a/b/"},
        {nullptr, nullptr, "."},
        {"", "", "."},
    };
    for (const auto &c : cases)
        EXPECT_EQ(take(zyr_canonicalize_path(c.path, c.base)), c.expect)
            << (c.path ? c.path : "NULL") << " on " << (c.base ? c.base : "NULL");
}

TEST(FileUtilsTest, AsciiCheck) {
    EXPECT_TRUE(zyr_valid_ascii_symbols("plain/path_1-2.cfg"));
    EXPECT_TRUE(zyr_valid_ascii_symbols(""));
    EXPECT_TRUE(zyr_valid_ascii_symbols(nullptr));
    EXPECT_FALSE(zyr_valid_ascii_symbols("caf\xC3\xA9"));
    EXPECT_FALSE(zyr_valid_ascii_symbols("\x80"));
}

TEST(FileUtilsTest, MkdirWithParents) {
    TempDirB tmp;
    std::string deep = tmp / "a//b/c/";
    EXPECT_EQ(zyr_mkdir_with_parents(deep.c_str()), 0);
    EXPECT_TRUE(zyr_dir_test((tmp / "a").c_str()));
    EXPECT_TRUE(zyr_dir_test((tmp / "a/b/c").c_str()));
    EXPECT_EQ(zyr_mkdir_with_parents(deep.c_str()), 0) << "existing folders are fine";

    std::ofstream(tmp / "file") << "x";
    EXPECT_FALSE(zyr_dir_test((tmp / "file").c_str()));
    errno = 0;
    EXPECT_EQ(zyr_mkdir_with_parents((tmp / "file/sub").c_str()), -1);
    EXPECT_EQ(errno, ENOTDIR);
    errno = 0;
    EXPECT_EQ(zyr_mkdir_with_parents(""), -1);
    EXPECT_EQ(errno, EINVAL);
    EXPECT_EQ(zyr_mkdir_with_parents(nullptr), -1);
    EXPECT_FALSE(zyr_dir_test(nullptr));
    EXPECT_FALSE(zyr_dir_test((tmp / "missing").c_str()));
}

TEST(FileUtilsTest, GetContents) {
    TempDirB tmp;
    // The length is given because the text holds a zero byte; without it the string would end
    // after "ab".
    std::string bin("ab\0cd\xff", 6);
    std::ofstream(tmp / "bin", std::ios::binary) << bin;
    size_t size = 99;
    char *data = zyr_file_get_contents2((tmp / "bin").c_str(), &size);
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(size, 6u);
    EXPECT_EQ(std::string(data, size), bin);
    EXPECT_EQ(data[6], '\0');
    free(data);

    // A read-only file is still read.
    chmod((tmp / "bin").c_str(), 0400);
    data = zyr_file_get_contents2((tmp / "bin").c_str(), &size);
    EXPECT_NE(data, nullptr);
    free(data);

    std::ofstream(tmp / "empty");
    // A FIFO is opened without blocking and not read (it held the read for ever).
    ASSERT_EQ(mkfifo((tmp / "fifo").c_str(), 0600), 0);
    ASSERT_EQ(symlink((tmp / "nowhere").c_str(), (tmp / "dangling").c_str()), 0);
    struct Case {
        std::string path;
        const char *message;
    } cases[] = {
        {tmp / "empty", "size or file is empty"},
        {tmp / "missing", "not found"},
        {tmp.path(), "is not a regular file"},
        {tmp / "fifo", "is not a regular file"},
        {tmp / "dangling", "is not a regular file"},
    };
    for (const auto &c : cases) {
        LogCaptureB log;
        // Set to a non-zero value so that the 0 expected below must have been written by the
        // failing call.
        size = 99;
        EXPECT_EQ(zyr_file_get_contents2(c.path.c_str(), &size), nullptr) << c.path;
        EXPECT_EQ(size, 0u);
        EXPECT_TRUE(log.contains(c.message)) << c.path;
    }
    LogCaptureB log;
    EXPECT_EQ(zyr_file_get_contents2((tmp / "bin").c_str(), nullptr), nullptr);
    EXPECT_EQ(zyr_file_get_contents2(nullptr, &size), nullptr);
    EXPECT_EQ(log.problems(), 2u);
}

// Sets a variable for one scope, or removes it when value is null, and puts the previous state
// back on destruction. m_had tells a variable that was unset from one that was empty. Nested
// objects for one name unwind in reverse order, so the outermost restores the original.
class ScopedEnv {
public:
    ScopedEnv(const char *name, const char *value) : m_name(name) {
        const char *old = getenv(name);
        m_had = old != nullptr;
        // Copied before setenv runs, since that may invalidate the pointer getenv returned.
        if (old)
            m_old = old;
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    ~ScopedEnv() {
        if (m_had)
            setenv(m_name.c_str(), m_old.c_str(), 1);
        else
            unsetenv(m_name.c_str());
    }

private:
    std::string m_name, m_old;
    bool m_had;
};

TEST(FileUtilsTest, DocumentsFolderFromEnvironment) {
    // The first usable entry wins: an empty override and a relative XDG_DATA_HOME are passed over,
    // so the third row falls back to HOME with "/.local/share" added.
    struct Case {
        const char *override_dir, *xdg, *home;
        const char *expect;
    } cases[] = {
        {"/srv/docs", "/x/data", "/home/u", "/srv/docs"},
        {nullptr, "/x/data", "/home/u", "/x/data"},
        {"", "relative/data", "/home/u", "/home/u/.local/share"},
        {nullptr, nullptr, "/home/u", "/home/u/.local/share"},
    };
    for (const auto &c : cases) {
        ScopedEnv o("ZYR_DOCUMENTS_DIR", c.override_dir), x("XDG_DATA_HOME", c.xdg), h("HOME", c.home);
        zyr_usr_path_reset_cache();
        ASSERT_NE(regGetUsrPath(), nullptr);
        EXPECT_STREQ(regGetUsrPath(), c.expect);
    }
    {
        ScopedEnv o("ZYR_DOCUMENTS_DIR", "/d/\xC3\xA9\xF0\x9F\x98\x80");
        zyr_usr_path_reset_cache();
        // The last character's four UTF-8 bytes become a surrogate pair, two UTF-16 units; the
        // accented letter takes just one.
        EXPECT_EQ(std::u16string(regWGetUsrPath()), u"/d/\u00E9\U0001F600");
        // Cached: a later change of the environment is not seen until a reset.
        ScopedEnv o2("ZYR_DOCUMENTS_DIR", "/other");
        EXPECT_STREQ(regGetUsrPath(), "/d/\xC3\xA9\xF0\x9F\x98\x80");
    }
    // Runs after the scoped variables are restored, so the test folder does not stay cached for
    // later callers.
    zyr_usr_path_reset_cache();
}

} // namespace
