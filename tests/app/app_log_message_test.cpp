// Stream-style log records: item spacing, operand forms, level prefixes, moves.
#include "app/core/zyr_log_message.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The hook appends one string per finished record, SetUp empties the list, and tests read it back
// through body(). A test that counts records a second time has to clear it first.
std::vector<std::string> s_lines;

int s_hook(zyr_log_level, const char* line, size_t len)
{
    // The length is passed explicitly, so the copy does not rely on a terminating zero.
    s_lines.emplace_back(line, len);
    return 0;
}

class AppLogMessageTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        s_lines.clear();
        // The callback is process-wide, so the earlier one is kept and TearDown puts it back;
        // otherwise later tests would still write into s_lines.
        m_previous = zyr_log_set_print_callback(&s_hook);
    }
    void TearDown() override { zyr_log_set_print_callback(m_previous); }
    // The line without its 19-character stamp and final line feed.
    static std::string body(size_t i)
    {
        const std::string& l = s_lines.at(i);
        // Only the stamp and the line feed are cut, so expected texts begin with the space that
        // follows the stamp. A record that never arrived makes at() throw instead of reading past
        // the end.
        return l.substr(ZYR_LOG_STAMP_LEN, l.size() - ZYR_LOG_STAMP_LEN - 1);
    }
    zyr_log_print_callback_t m_previous = nullptr;
};

}  // namespace

TEST_F(AppLogMessageTest, ItemsAndSpacing)
{
    const char* nullText = nullptr;
    // The temporary dies at the semicolon, and that is when its record is written. The named
    // object further down needs braces to end its life before the count.
    ZyrLogMessage(ZYR_LOG_ERROR, "NodeHttp") << "A" << std::string("B") << 'C' << true << false << nullText;
    { ZyrLogMessage(ZYR_LOG_INFO, "T").nospace() << "A" << "B" << "C" << "D"; }
    { ZyrLogMessage(ZYR_LOG_INFO, "T") << "A" << "B" << "C" << "D"; }
    { ZyrLogMessage m(ZYR_LOG_INFO, "T"); m << "A"; m.space() << "B"; }
    ASSERT_EQ(s_lines.size(), 4u);
    EXPECT_EQ(body(0), " [ERR] [NodeHttp] A B C true false (null)");
    EXPECT_EQ(body(1), " [INF] [T] ABCD");
    EXPECT_EQ(body(2), " [INF] [T] A B C D");
    // Two spaces: one is the usual separator after "A", the other comes from space().
    EXPECT_EQ(body(3), " [INF] [T] A  B");
    EXPECT_EQ(s_lines[0].back(), '\n');
}

TEST_F(AppLogMessageTest, ABracketedTagGetsNoSecondPair)
{
    { ZyrLogMessage(ZYR_LOG_INFO, "[CommandHistoryService]") << "[CommandHistoryService] saved"; }
    { ZyrLogMessage(ZYR_LOG_INFO, "[Half") << "x"; }
    ASSERT_EQ(s_lines.size(), 2u);
    EXPECT_EQ(body(0), " [INF] [CommandHistoryService] [CommandHistoryService] saved");
    // An opening bracket alone does not count as a bracketed tag, so "[Half" is wrapped again and
    // becomes "[[Half]".
    EXPECT_EQ(body(1), " [INF] [[Half] x");
}

TEST_F(AppLogMessageTest, Numbers)
{
    // The smallest int is written as a subtraction because 2147483648 does not fit an int literal;
    // minus binds tighter than <<, so it is streamed as one value.
    ZyrLogMessage(ZYR_LOG_DEBUG, "N") << short(-3) << static_cast<unsigned short>(65535) << -2147483647 - 1
                                       << 4294967295u << -5L << 18446744073709551615ull << -9223372036854775807LL
                                       << 1.5f << 2.0 << 1e20;
    ASSERT_EQ(s_lines.size(), 1u);
    // Floating values carry six decimals and no exponent, which is why 1e20 is spelled out in
    // full.
    EXPECT_EQ(body(0), " [DBG] [N] -3 65535 -2147483648 4294967295 -5 18446744073709551615 -9223372036854775807 "
                       "1.500000 2.000000 100000000000000000000.000000");
}

TEST_F(AppLogMessageTest, PointerHasPrefixAndBound)
{
    int x = 0;
    ZyrLogMessage(ZYR_LOG_DEBUG, "P").nospace() << static_cast<const void*>(&x);
    ASSERT_EQ(s_lines.size(), 1u);
    const std::string text = body(0).substr(std::string(" [DBG] [P] ").size());
    // rfind with position 0 can match only at the start, so this is a prefix test.
    EXPECT_EQ(text.rfind("0x", 0), 0u);
    EXPECT_LE(text.size(), 31u);
}

TEST_F(AppLogMessageTest, LevelPrefixes)
{
    // Levels 0 to 8 have their own prefix; 9 and 200 show that anything tested above them falls
    // back to the question marks.
    const struct { zyr_log_level level; const char* prefix; } cases[] = {
        {0, " [DBG] "}, {1, " [INF] "}, {2, " [ * ] "}, {3, " [MSG] "}, {4, " [ZYR] "},
        {5, " [WRN] "}, {6, " [ATT] "}, {7, " [ERR] "}, {8, " [ ! ] "}, {9, " [???] "}, {200, " [???] "},
    };
    for (const auto& c : cases) {
        s_lines.clear();
        ZyrLogMessage(c.level, "L") << "x";
        ASSERT_EQ(s_lines.size(), 1u);
        EXPECT_EQ(body(0), std::string(c.prefix) + "[L] x") << c.level;
    }
}

TEST_F(AppLogMessageTest, LongFormEmptyRecordMoveAndMinimumLevel)
{
    { ZyrLogMessage empty(ZYR_LOG_ERROR, "E"); }
    // A record that received no item writes no line at all.
    EXPECT_TRUE(s_lines.empty());

    ZyrLogMessage(ZYR_LOG_WARNING, "Cls", "doWork", 42) << "failed";
    ASSERT_EQ(s_lines.size(), 1u);
    EXPECT_EQ(body(0), " [WRN] [Cls] doWork():42; failed");

    s_lines.clear();
    {
        ZyrLogMessage first(ZYR_LOG_INFO, "M");
        first << "one";
        // Both objects die at the closing brace, yet one line is expected: the move hands over the
        // text, and the emptied source must stay silent.
        ZyrLogMessage second(std::move(first));
        second << "two";
    }
    ASSERT_EQ(s_lines.size(), 1u);
    EXPECT_EQ(body(0), " [INF] [M] one two");

    // Records do not consult the SDK's minimum level.
    s_lines.clear();
    const zyr_log_level saved = zyr_log_level_get();
    zyr_log_level_set(ZYR_LOG_CRITICAL);
    ZyrLogMessage(ZYR_LOG_DEBUG, "D") << "kept";
    // Restored before the assertions, since a failing ASSERT leaves the test at once and would
    // keep the raised level for later tests.
    zyr_log_level_set(saved);
    ASSERT_EQ(s_lines.size(), 1u);
    EXPECT_EQ(body(0), " [DBG] [D] kept");
}
