// Temporaries of secret-holding saves: the sweep removes leftovers of the caller's
// pattern, never a temporary a save of this process is writing, never a link or a
// file of another pattern, and never wipes a file that has another name.
#include "sdk/core/zyr_file_tmp.h"
#include "sdk/core/zyr_log.h"
#include "temp_dir_b.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Judges by the name alone, which is why the sweeps below can pass null as the user pointer.
bool s_ends_tmp(int, const char *name, void *) { return zyr_file_tmp_has_suffix(name, "w.tmp."); }

void put(const std::string &path, const std::string &text) { std::ofstream(path, std::ios::binary) << text; }

std::string get(const std::string &path)
{
    std::ifstream f(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(f), {});
}

bool exists(const std::string &path)
{
    // lstat looks at the entry itself, so a link counts by its own presence, not its target's.
    struct stat st;
    return lstat(path.c_str(), &st) == 0;
}

}  // namespace

TEST(FileTmp, SuffixIsSixLettersOrDigits)
{
    EXPECT_TRUE(zyr_file_tmp_has_suffix("w.tmp.Ab12Cd", "w.tmp."));
    // One character short, one too many, a character that is neither letter nor digit, another
    // prefix, no suffix, and an empty name.
    for (const char *bad : {"w.tmp.Ab12C", "w.tmp.Ab12Cd7", "w.tmp.Ab-2Cd", "x.tmp.Ab12Cd", "w.tmp.", ""})
        EXPECT_FALSE(zyr_file_tmp_has_suffix(bad, "w.tmp.")) << bad;
}

TEST(FileTmp, SweepTakesOnlyStaleFilesOfThePattern)
{
    zyr_log_level old = zyr_log_level_get();
    zyr_log_level_set(ZYR_LOG_CRITICAL + 1);
    TempDirB dir;
    const std::string stale = dir / "w.tmp.Ab12Cd", other = dir / "w.tmp.Ab12C", note = dir / "notes.txt",
                      victim = dir / "victim", link = dir / "w.tmp.Link00", twin = dir / "w.tmp.Twin00",
                      twin_name = dir / "kept-name";
    put(stale, "secret key");
    put(other, "not ours");
    put(note, "not ours");
    put(victim, "must stay");
    ASSERT_EQ(symlink(victim.c_str(), link.c_str()), 0);
    put(twin, "shared content");
    // A hard link gives both names the same content, so overwriting it through one name would show
    // when the other is read.
    ASSERT_EQ(::link(twin.c_str(), twin_name.c_str()), 0);

    // A temporary that a save of this process is writing.
    std::string running = dir / "w.tmp.XXXXXX";
    zyr_file_tmp_id_t id;
    // The six X are replaced inside the string itself, so from here on running holds the name
    // actually created.
    int fd = zyr_file_tmp_create(running.data(), &id);
    ASSERT_GE(fd, 0);
    struct stat st;
    ASSERT_EQ(fstat(fd, &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    EXPECT_EQ(fcntl(fd, F_GETFD) & FD_CLOEXEC, FD_CLOEXEC);
    // Closing the descriptor does not end the protection: the sweep spares the file until
    // zyr_file_tmp_done is called with its id.
    close(fd);

    // The two removed are stale and twin; link also matches the pattern but is neither removed nor
    // counted.
    EXPECT_EQ(zyr_file_tmp_sweep(dir.path().c_str(), s_ends_tmp, nullptr), 2);
    EXPECT_FALSE(exists(stale));
    EXPECT_FALSE(exists(twin));
    EXPECT_TRUE(exists(running)) << "a save in progress keeps its temporary";
    EXPECT_TRUE(exists(other) && exists(note));
    EXPECT_TRUE(exists(link)) << "a link is not a temporary of ours";
    EXPECT_EQ(get(victim), "must stay");
    EXPECT_EQ(get(twin_name), "shared content") << "a file with another name is not wiped";

    zyr_file_tmp_done(&id);
    EXPECT_EQ(zyr_file_tmp_sweep(dir.path().c_str(), s_ends_tmp, nullptr), 1);
    EXPECT_FALSE(exists(running));

    // A missing folder has nothing to sweep and gives 0, while a path that is a file is an error.
    EXPECT_EQ(zyr_file_tmp_sweep((dir / "missing").c_str(), s_ends_tmp, nullptr), 0);
    EXPECT_EQ(zyr_file_tmp_sweep(note.c_str(), s_ends_tmp, nullptr), -1);
    zyr_log_level_set(old);
}
