// Log line layout, level filtering, cutting of long lines, file output.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

#include "sdk/core/zyr_log.h"

// log_it takes its module name from this macro, so every line it writes here carries [log_test].
// Calls to _log_it_tag pass the name themselves.
#define LOG_TAG "log_test"

namespace {

// Filled by capture_hook without a lock, so a test that logs from several threads has to take that
// hook out first.
std::vector<std::string> g_lines;

int capture_hook(zyr_log_level, const char *line, size_t len)
{
    g_lines.emplace_back(line, len);
    return 0;
}

// Binary mode keeps each byte as written, which the length checks need. A file that cannot be
// opened reads as an empty string.
std::string read_file(const std::string &path)
{
    std::ifstream f(path, std::ios::binary);
    std::stringstream ss;
    ss << f.rdbuf();
    return ss.str();
}

// Gives each test an empty capture list, the lowest log level and a directory of its own, and puts
// the process-wide hook and level back afterwards.
class LogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        g_lines.clear();
        prev_ = zyr_log_set_print_callback(capture_hook);
        level_ = zyr_log_level_get();
        zyr_log_level_set(ZYR_LOG_DEBUG);
        // mkdtemp replaces the X characters in place, so this must be a writable array and not a
        // pointer to a literal.
        char tmpl[] = "/tmp/zyr_log_test_XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dir_ = tmpl;
    }
    void TearDown() override
    {
        // File output ends before the directory is removed, so the log never holds a file whose
        // directory is gone.
        zyr_common_deinit();
        zyr_log_set_print_callback(prev_);
        zyr_log_level_set(level_);
        // With an error code, remove_all reports a failure here instead of throwing out of the
        // teardown.
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }
    zyr_log_print_callback_t prev_ = nullptr;
    zyr_log_level level_ = 0;
    std::string dir_;
};

TEST_F(LogTest, LineHasStampLevelTagModuleAndText)
{
    log_it(ZYR_LOG_ERROR, "value %d", 42);
    ASSERT_EQ(g_lines.size(), 1u);
    // The stamp, brackets included, is 19 characters long; the substr(19) calls in the tests below
    // skip it by that count.
    std::regex re(R"(^\[\d\d/\d\d/\d\d-\d\d:\d\d:\d\d\] \[ERR\] \[log_test\] value 42\n$)");
    EXPECT_TRUE(std::regex_match(g_lines[0], re)) << g_lines[0];
}

TEST_F(LogTest, LevelTagsIncludingReservedAndUnknownAndNullModule)
{
    struct {
        zyr_log_level level;
        const char *tag;
    } cases[] = {{0, " [DBG] "}, {1, " [INF] "}, {2, " [ * ] "}, {3, " [MSG] "}, {4, " [ZYR] "},
                 {5, " [WRN] "}, {6, " [ATT] "}, {7, " [ERR] "}, {8, " [ ! ] "}, {9, " [---] "},
                 {15, " [---] "}, {16, " [???] "}, {0xFFFFFFFFu, " [???] "}};
    // Rows 9 and 15 share one placeholder tag, while 16 and the largest 32-bit value get another.
    // An unknown level therefore still yields a line and must not index past the tag table.
    for (auto &c : cases) {
        g_lines.clear();
        _log_it_tag(c.level, "m", "x");
        ASSERT_EQ(g_lines.size(), 1u);
        EXPECT_EQ(g_lines[0].substr(19), std::string(c.tag) + "[m] x\n") << c.level;
    }
    g_lines.clear();
    _log_it_tag(ZYR_LOG_INFO, nullptr, "y");
    ASSERT_EQ(g_lines.size(), 1u);
    EXPECT_EQ(g_lines[0].substr(19), " [INF] [???] y\n");
}

TEST_F(LogTest, CallSiteFiltersBelowMinimumLevel)
{
    zyr_log_level_set(ZYR_LOG_WARNING);
    log_it(ZYR_LOG_ZYR, "hidden");
    EXPECT_TRUE(g_lines.empty());
    // A line exactly at the minimum passes; only lower levels are dropped.
    log_it(ZYR_LOG_WARNING, "shown");
    ASSERT_EQ(g_lines.size(), 1u);
    EXPECT_NE(g_lines[0].find(" [WRN] "), std::string::npos);
    // unsigned comparison: a minimum above every level filters everything
    g_lines.clear();
    zyr_log_level_set(9);
    log_it(ZYR_LOG_CRITICAL, "hidden");
    EXPECT_TRUE(g_lines.empty());
}

TEST_F(LogTest, UntaggedLineIsStampThenText)
{
    // This form adds only the stamp and the newline, so the level tag in the text is the caller's
    // own and the level argument adds none. The size is 19 for the stamp, 14 for the text and 1
    // for the newline.
    _log_it(ZYR_LOG_WARNING, " [WRN] [own] %s", "t");
    ASSERT_EQ(g_lines.size(), 1u);
    EXPECT_EQ(g_lines[0].size(), 19u + 14u + 1u);
    EXPECT_EQ(g_lines[0].substr(19), " [WRN] [own] t\n");
}

TEST_F(LogTest, SanityAndAllocationMessages)
{
    // The macro returns from the function around it, so it needs a function with an int result and
    // cannot stand directly in the test body. The pattern below accepts any function name, as the
    // name of a lambda depends on the compiler.
    auto f = []() -> int {
        zyr_return_val_if_fail(false, -7);
        return 0;
    };
    EXPECT_EQ(f(), -7);
    zyr_log_alloc_error();
    ASSERT_EQ(g_lines.size(), 2u);
    std::regex sanity(R"(^.{19} \[WRN\] \[log_test\] .*\(\):\d+; Sanity check error\n$)");
    EXPECT_TRUE(std::regex_match(g_lines[0], sanity)) << g_lines[0];
    EXPECT_EQ(g_lines[1].substr(19), " [ ! ] [log_test] Memory allocation error\n");
}

// The boundary between whole and cut lines, for the hook and the file, both writers.
TEST_F(LogTest, LongLinesAreCutForHookButWholeInFile)
{
    std::string path = dir_ + "/sdk.log";
    ASSERT_EQ(zyr_common_init("app", path.c_str()), 0);
    // Everything before the text: 19 for the stamp, 7 for " [INF] " and 11 for the tag with its
    // space, 37 in all.
    const size_t head_tagged = 19 + 7 + std::string("[log_test] ").size();
    for (bool tagged : {true, false}) {
        size_t head = tagged ? head_tagged : 19;
        // Totals leave out the newline. 4094 is the longest line the hook gets whole, 4095 is the
        // first that is cut, and 9000 is far beyond both.
        for (size_t total : {size_t(4094), size_t(4095), size_t(9000)}) {
            g_lines.clear();
            std::string text(total - head, 'a');
            // The last character differs from the rest, so its presence tells whether the end of
            // the line survived.
            text.back() = 'Z';
            if (tagged)
                _log_it_tag(ZYR_LOG_INFO, "log_test", "%s", text.c_str());
            else
                _log_it(ZYR_LOG_INFO, "%s", text.c_str());
            ASSERT_EQ(g_lines.size(), 1u);
            const std::string &l = g_lines[0];
            if (total <= 4094) {
                EXPECT_EQ(l.size(), total + 1);
                EXPECT_EQ(l.substr(l.size() - 2), "Z\n");
            } else {
                // A cut line is 4095 characters with its newline: 4091 of the original, at
                // positions 0 to 4090, then "..." and the newline.
                EXPECT_EQ(l.size(), 4095u);
                EXPECT_EQ(l.substr(4091), "...\n");
                EXPECT_EQ(l.substr(4090, 1), "a");
            }
        }
    }
    zyr_common_deinit();
    std::string file = read_file(path);
    std::vector<std::string> lines;
    std::stringstream ss(file);
    for (std::string s; std::getline(ss, s);)
        lines.push_back(s);
    ASSERT_EQ(lines.size(), 6u);
    // Three tagged lines, then three untagged ones, all whole. getline drops the newline, so the
    // sizes equal the totals.
    size_t expect[] = {4094, 4095, 9000, 4094, 4095, 9000};
    for (size_t i = 0; i < 6; i++) {
        EXPECT_EQ(lines[i].size(), expect[i]) << i;
        EXPECT_EQ(lines[i].back(), 'Z') << i;
    }
}

TEST_F(LogTest, CommonInitOpensAppendsAndReportsFailure)
{
    // An empty or null path counts as success, so running without a log file is not an error.
    EXPECT_EQ(zyr_common_init("app", ""), 0);
    EXPECT_EQ(zyr_common_init("app", nullptr), 0);
    // The directory in this path does not exist, and init reports the failure instead of creating
    // it.
    std::string bad = dir_ + "/missing/sdk.log";
    EXPECT_EQ(zyr_common_init("app", bad.c_str()), -1);

    std::string a = dir_ + "/a.log", b = dir_ + "/b.log";
    ASSERT_EQ(zyr_common_init("app", a.c_str()), 0);
    log_it(ZYR_LOG_INFO, "first");
    ASSERT_EQ(zyr_common_init("app", b.c_str()), 0);  // reopens on the new path
    log_it(ZYR_LOG_INFO, "second");
    ASSERT_EQ(zyr_common_init("app", a.c_str()), 0);  // appends
    log_it(ZYR_LOG_INFO, "third");
    zyr_common_deinit();
    std::string fa = read_file(a), fb = read_file(b);
    EXPECT_NE(fa.find("[log_test] first\n"), std::string::npos);
    EXPECT_NE(fa.find("[log_test] third\n"), std::string::npos);
    EXPECT_EQ(fa.find("second"), std::string::npos);
    EXPECT_NE(fb.find("[log_test] second\n"), std::string::npos);
    // a path that cannot be opened keeps the current file: nothing is lost
    ASSERT_EQ(zyr_common_init("app", a.c_str()), 0);
    EXPECT_EQ(zyr_common_init("app", bad.c_str()), -1);
    g_lines.clear();
    log_it(ZYR_LOG_INFO, "after failed reopen");
    EXPECT_EQ(g_lines.size(), 1u);
    zyr_common_deinit();
    EXPECT_NE(read_file(a).find("[log_test] after failed reopen\n"), std::string::npos);
}

TEST_F(LogTest, SameSecondSameStampAndThreadsDoNotShareBuffers)
{
    // Two lines in a row almost always share a second; retry a few times around a boundary.
    for (int attempt = 0; attempt < 5; attempt++) {
        g_lines.clear();
        log_it(ZYR_LOG_INFO, "one");
        log_it(ZYR_LOG_INFO, "two");
        // Both stamps come from one attempt, so a tick between the two calls only costs another
        // round.
        if (g_lines[0].substr(0, 19) == g_lines[1].substr(0, 19))
            break;
    }
    EXPECT_EQ(g_lines[0].substr(0, 19), g_lines[1].substr(0, 19));

    // capture_hook appends to g_lines without a lock, so it is replaced before any thread starts.
    zyr_log_set_print_callback(print_it_none);
    std::string path = dir_ + "/mt.log";
    ASSERT_EQ(zyr_common_init("app", path.c_str()), 0);
    std::vector<std::thread> th;
    for (int t = 0; t < 4; t++)
        th.emplace_back([t] {
            // Each thread writes its own letter in its own length: thread 2 writes 70 times 'c'. A
            // buffer shared between threads would mix letters or lengths, and the check below
            // would see it.
            for (int i = 0; i < 200; i++)
                log_it(ZYR_LOG_INFO, "thread %d line %d %s", t, i, std::string(50 + t * 10, 'a' + t).c_str());
        });
    for (auto &x : th)
        x.join();
    zyr_common_deinit();
    std::stringstream ss(read_file(path));
    std::regex re(R"(^.{19} \[INF\] \[log_test\] thread (\d) line \d+ ([a-d]+)$)");
    int n = 0;
    for (std::string s; std::getline(ss, s); n++) {
        std::smatch m;
        ASSERT_TRUE(std::regex_match(s, m, re)) << s;
        int t = std::stoi(m[1]);
        EXPECT_EQ(m[2].str(), std::string(50 + t * 10, 'a' + t));
    }
    // Four threads times 200 lines: none may be lost or split in two.
    EXPECT_EQ(n, 800);
}

TEST_F(LogTest, StderrHookWritesColourThenLine)
{
    zyr_log_set_external_output(2, nullptr);
    testing::internal::CaptureStderr();
    log_it(ZYR_LOG_ERROR, "coloured");
    std::string out = testing::internal::GetCapturedStderr();
    // Goes back only after the capture has ended, so the coloured line went to stderr and not to
    // g_lines. That is why the count at the end is 1.
    zyr_log_set_print_callback(capture_hook);
    ASSERT_GE(out.size(), 10u);
    // The escape sequence is ten bytes long and comes before the stamp, so a reader of stderr
    // cannot expect the line to begin with '['.
    EXPECT_EQ(out.substr(0, 10), "\x1b[1;31;40m");
    EXPECT_NE(out.find(" [ERR] [log_test] coloured\n"), std::string::npos);
    // an unknown selector keeps the hook
    zyr_log_set_external_output(7, nullptr);
    log_it(ZYR_LOG_ERROR, "still captured");
    EXPECT_EQ(g_lines.size(), 1u);
}

}  // namespace

namespace {
// The clock hook is a plain function without an argument, so the test moves time by changing this
// global. It counts in seconds: adding 3600 starts the next hour.
long long g_log_clock = 0;
long long log_clock() { return g_log_clock; }
}  // namespace

// A line repeating the one before is counted and the count written to the file once another
// line comes (or on a flush); at most the hourly limit is written to the file per hour, and
// the next hour's first line says how many were left out. The hook gets every line.
TEST_F(LogTest, RepeatsCountedAndBytesBoundedPerHour)
{
    std::string path = dir_ + "/sdk.log";
    ASSERT_EQ(zyr_common_init("app", path.c_str()), 0);
    // Reads the file while the log still has it open, so each written line has to reach the file
    // without waiting for a close.
    const auto fileLines = [&] {
        std::vector<std::string> out;
        std::stringstream ss(read_file(path));
        for (std::string s; std::getline(ss, s);)
            out.push_back(s);
        return out;
    };
    g_log_clock = 3600 * 1000;
    zyr_log_set_clock(log_clock);
    zyr_log_flush_repeats();  // what an earlier test left
    // Counted after the flush, so a notice owed to an earlier test falls before this mark and the
    // checks can use offsets from it.
    const size_t before = fileLines().size();
    for (int i = 0; i < 500; ++i)
        _log_it_tag(ZYR_LOG_DEBUG, "log_test", "balance check of %d items", 5000);
    // The text is the same, but the level differs, which ends the run. The file then gets the
    // first debug line, a notice for the other 499, the first warning and, on the flush, a notice
    // for the one repeat: four lines.
    _log_it_tag(ZYR_LOG_WARNING, "log_test", "balance check of %d items", 5000);  // another level: no repeat
    _log_it_tag(ZYR_LOG_WARNING, "log_test", "balance check of %d items", 5000);
    zyr_log_flush_repeats();
    // 500 + 2 lines. The two notices about repeats go to the file only, or the count would be 504.
    EXPECT_EQ(g_lines.size(), 502u) << "the hook gets every line";
    std::vector<std::string> file = fileLines();
    ASSERT_EQ(file.size(), before + 4);
    EXPECT_NE(file[before].find("balance check of 5000 items"), std::string::npos);
    EXPECT_NE(file[before + 1].find(" [DBG] [log] The last line came 499 more time(s)"), std::string::npos) << file[before + 1];
    EXPECT_NE(file[before + 2].find(" [WRN] [log_test] balance check"), std::string::npos);
    EXPECT_NE(file[before + 3].find(" [WRN] [log] The last line came 1 more time(s)"), std::string::npos) << file[before + 3];

    // 100 lines of 100 bytes against a bound of 1000 bytes an hour: 10 written.
    g_log_clock += 3600;
    // The clock has just entered a new hour, so the bytes written above do not count against this
    // limit.
    zyr_log_set_hourly_limit(1000);
    // 59 characters of filler bring each line to exactly 100 bytes with its newline. The number in
    // front makes every line different, so none is folded away as a repeat.
    const std::string pad(100 - 19 - 7 - 11 - 3 - 1, 'x');  // stamp, level, tag, number, newline
    for (int i = 0; i < 100; ++i)
        _log_it_tag(ZYR_LOG_INFO, "log_test", "%03d%s", i, pad.c_str());
    file = fileLines();
    // Ten lines of 100 bytes reach the bound exactly, so the tenth is still written: 4 + 10 = 14
    // past the mark.
    ASSERT_EQ(file.size(), before + 14);
    EXPECT_EQ(file.back().size() + 1, 100u);
    g_log_clock += 3600;
    _log_it_tag(ZYR_LOG_INFO, "log_test", "next hour");
    file = fileLines();
    // Two more lines: the notice about the 100 - 10 = 90 left out, then the new line itself. The
    // notice waits for that first line, so an hour without logging would not show it yet.
    ASSERT_EQ(file.size(), before + 16);
    EXPECT_NE(file[before + 14].find(" [WRN] [log] 90 line(s) of the last hour were left out: the log writes at most 1000 "
                                     "bytes an hour"),
              std::string::npos)
        << file[before + 14];
    EXPECT_NE(file.back().find("next hour"), std::string::npos);
    // The limit and the clock belong to the whole process and TearDown resets neither, so the test
    // puts them back itself for those that follow.
    zyr_log_set_hourly_limit(0);
    zyr_log_set_clock(nullptr);
}
