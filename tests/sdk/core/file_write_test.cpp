// Whole-file replacement: a write that fails at any byte keeps the old file and leaves no
// temporary; links are written through; the new file's mode never widens the old one's.
#include "sdk/core/zyr_file_write.h"
#include "temp_dir_b.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

namespace {

void put(const std::string &path, const std::string &text) { std::ofstream(path, std::ios::binary) << text; }

std::string get(const std::string &path)
{
    std::ifstream f(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(f), {});
}

size_t entries(const std::string &folder)
{
    size_t n = 0;
    for ([[maybe_unused]] const auto &e : std::filesystem::directory_iterator(folder))
        ++n;
    return n;
}

std::string target(const std::string &path)
{
    char *t = zyr_file_write_target(path.c_str());
    std::string out = t ? t : "";
    free(t);
    return out;
}

}  // namespace

TEST(FileWrite, AFailureAtAnyByteKeepsTheOldFileAndNoTemporary)
{
    TempDirB dir;
    const std::string path = dir / "ZyrTrQueue.bin";
    put(path, "old content");
    const std::string fresh(20000, 'n');
    for (size_t after : {size_t(0), size_t(1), size_t(4095), size_t(19999)}) {
        zyr_file_fault_set(ENOSPC, after);
        EXPECT_EQ(zyr_file_replace(path.c_str(), fresh.data(), fresh.size(), 0600), -ENOSPC) << after;
        zyr_file_fault_set(0, 0);
        EXPECT_EQ(get(path), "old content") << after;
        EXPECT_EQ(entries(dir.path()), 1u) << after;
    }
    EXPECT_EQ(zyr_file_replace(path.c_str(), fresh.data(), fresh.size(), 0600), 0);
    EXPECT_EQ(get(path), fresh);
    EXPECT_EQ(entries(dir.path()), 1u);
    EXPECT_EQ(zyr_file_replace(dir.path().c_str(), "x", 1, 0600), -EISDIR);
}

TEST(FileWrite, ModeIsNarrowedToTheOldFilesNeverWidened)
{
    TempDirB dir;
    const std::string loose = dir / "loose", tight = dir / "tight", fresh = dir / "fresh";
    put(loose, "a");
    put(tight, "a");
    chmod(loose.c_str(), 0644);
    chmod(tight.c_str(), 0600);
    ASSERT_EQ(zyr_file_replace(loose.c_str(), "b", 1, 0600), 0);
    ASSERT_EQ(zyr_file_replace(tight.c_str(), "b", 1, 0644), 0);
    ASSERT_EQ(zyr_file_replace(fresh.c_str(), "b", 1, 0600), 0);
    struct stat st;
    for (const std::string &p : {loose, tight, fresh}) {
        ASSERT_EQ(stat(p.c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 0777, 0600u) << p;
    }
}

TEST(FileWrite, LinksAreWrittenThroughAndLoopsEnd)
{
    TempDirB dir;
    put(dir / "real", "old");
    ASSERT_EQ(symlink("real", (dir / "one").c_str()), 0);        // relative
    ASSERT_EQ(symlink((dir / "one").c_str(), (dir / "two").c_str()), 0);  // a chain
    ASSERT_EQ(symlink("gone", (dir / "dangling").c_str()), 0);
    ASSERT_EQ(symlink("loop-b", (dir / "loop-a").c_str()), 0);
    ASSERT_EQ(symlink("loop-a", (dir / "loop-b").c_str()), 0);
    EXPECT_EQ(target(dir / "two"), dir / "real");
    EXPECT_EQ(target(dir / "dangling"), dir / "gone");
    EXPECT_EQ(target(dir / "real"), dir / "real");
    EXPECT_FALSE(target(dir / "loop-a").empty());  // bounded, whatever it ends on

    ASSERT_EQ(zyr_file_replace((dir / "two").c_str(), "new", 3, 0600), 0);
    EXPECT_EQ(get(dir / "real"), "new");
    struct stat st;
    ASSERT_EQ(lstat((dir / "two").c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode));
    // A link that names nothing: its target is not made, the link stays as it is.
    EXPECT_EQ(zyr_file_replace((dir / "dangling").c_str(), "made", 4, 0600), -ENOENT);
    EXPECT_NE(access((dir / "gone").c_str(), F_OK), 0);
    ASSERT_EQ(lstat((dir / "dangling").c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode));
}

namespace {

std::vector<std::pair<std::string, int>> s_refused;
void s_note_refused(const char *path, int err) { s_refused.emplace_back(path, err); }

}  // namespace

// A sync or a close that fails is a failed write: the old file stays, no temporary is left.
TEST(FileWrite, ASyncOrCloseFailureKeepsTheOldFile)
{
    TempDirB dir;
    const std::string path = dir / "wallet_cache.json";
    put(path, "old");
    for (auto [sync_err, close_err] : {std::pair{EIO, 0}, std::pair{0, EIO}, std::pair{ENOSPC, 0}}) {
        zyr_file_fault_sync_set(sync_err, close_err);
        EXPECT_EQ(zyr_file_replace(path.c_str(), "new", 3, 0600), -(sync_err ? sync_err : close_err));
        zyr_file_fault_sync_set(0, 0);
        EXPECT_EQ(get(path), "old");
        EXPECT_EQ(entries(dir.path()), 1u);
    }
}

// A file system without modes (the mode change refused as FAT refuses it) still stores the
// file, and the hook hears of each such write; any other failure of the mode change fails it.
TEST(FileWrite, AModeChangeTheFileSystemRefusesStillWritesAndIsHeard)
{
    TempDirB dir;
    const std::string path = dir / "ZyrTrQueue.bin";
    put(path, "old");
    s_refused.clear();
    zyr_file_mode_refused_hook_set(&s_note_refused);
    for (int err : {EPERM, ENOSYS, EOPNOTSUPP}) {
        zyr_file_fault_chmod_set(err);
        EXPECT_EQ(zyr_file_replace(path.c_str(), "new", 3, 0600), 0) << err;
        zyr_file_fault_chmod_set(0);
        EXPECT_EQ(get(path), "new");
        put(path, "old");
    }
    ASSERT_EQ(s_refused.size(), 3u);
    EXPECT_EQ(s_refused[0], std::make_pair(path, EPERM));
    zyr_file_fault_chmod_set(EIO);
    EXPECT_EQ(zyr_file_replace(path.c_str(), "new", 3, 0600), -EIO);
    zyr_file_fault_chmod_set(0);
    EXPECT_EQ(get(path), "old");
    EXPECT_EQ(entries(dir.path()), 1u);
    EXPECT_EQ(s_refused.size(), 3u);
    zyr_file_mode_refused_hook_set(nullptr);
}

// Creating a file never replaces one (a link at the path counts), and a write, sync or close
// that fails leaves nothing at the path and no temporary beside it.
TEST(FileWrite, CreateNeverReplacesAndLeavesNothingOnFailure)
{
    TempDirB dir;
    const std::string path = dir / "ca.copy.vcert";
    ASSERT_EQ(zyr_file_create(path.c_str(), "cert", 4, 0600), 0);
    EXPECT_EQ(get(path), "cert");
    struct stat st;
    ASSERT_EQ(stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    EXPECT_EQ(zyr_file_create(path.c_str(), "other", 5, 0600), -EEXIST);
    EXPECT_EQ(get(path), "cert");
    const std::string link = dir / "link.vcert";
    ASSERT_EQ(symlink((dir / "nowhere").c_str(), link.c_str()), 0);
    EXPECT_EQ(zyr_file_create(link.c_str(), "x", 1, 0600), -EEXIST);
    EXPECT_EQ(entries(dir.path()), 2u);

    const std::string fresh = dir / "fresh.vcert";
    zyr_file_fault_set(ENOSPC, 2);
    EXPECT_EQ(zyr_file_create(fresh.c_str(), "certificate", 11, 0600), -ENOSPC);
    zyr_file_fault_set(0, 0);
    zyr_file_fault_sync_set(EIO, 0);
    EXPECT_EQ(zyr_file_create(fresh.c_str(), "certificate", 11, 0600), -EIO);
    zyr_file_fault_sync_set(0, EIO);
    EXPECT_EQ(zyr_file_create(fresh.c_str(), "certificate", 11, 0600), -EIO);
    zyr_file_fault_sync_set(0, 0);
    EXPECT_NE(access(fresh.c_str(), F_OK), 0);
    EXPECT_EQ(entries(dir.path()), 2u);
}
