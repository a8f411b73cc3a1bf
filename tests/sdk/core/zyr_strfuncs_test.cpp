// String functions and the growable string.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "sdk/core/zyr_log.h"
#include "sdk/core/zyr_strfuncs.h"
#include "sdk/core/zyr_string.h"

namespace {

// Tests the C string helpers, the null-terminated string vectors and the growable string, both for
// their results and for the warnings they log on bad arguments. A StrLogCapture routes log lines
// into this list while it lives; tests create one before the bad calls and clear the list between
// groups so that counts and indexes start afresh. Vectors and strings that the functions return
// are heap memory, and each test releases them by the ownership rule it checks.
std::vector<std::string> g_str_lines;
// Keeps the previous print callback and log level and puts them back in the destructor. That also
// runs when a failed ASSERT leaves the test early, so later tests do not log into this list.
struct StrLogCapture {
    StrLogCapture()
    {
        g_str_lines.clear();
        // The line is copied by its given length. The lambda captures nothing, which is why the
        // lines go to a global.
        prev = zyr_log_set_print_callback([](zyr_log_level, const char *l, size_t n) {
            g_str_lines.emplace_back(l, n);
            return 0;
        });
        level = zyr_log_level_get();
        // Admits warnings whatever level was set before; without this the expected lines might be
        // filtered out.
        zyr_log_level_set(ZYR_LOG_DEBUG);
    }
    ~StrLogCapture()
    {
        zyr_log_set_print_callback(prev);
        zyr_log_level_set(level);
    }
    zyr_log_print_callback_t prev;
    zyr_log_level level;
};

// Copies a null-terminated vector for comparison. A null vector also gives an empty result, so
// comparing through this does not tell null from empty.
std::vector<std::string> vec(char **v)
{
    std::vector<std::string> out;
    for (size_t i = 0; v && v[i]; i++)
        out.push_back(v[i]);
    return out;
}

TEST(StrfuncsTest, CharacterTable)
{
    EXPECT_TRUE(zyr_ascii_isspace(' ') && zyr_ascii_isspace('\t') && zyr_ascii_isspace('\n') &&
                zyr_ascii_isspace('\f') && zyr_ascii_isspace('\r'));
    // Unlike the C library's isspace, vertical tab does not count as space; the trimming test
    // below relies on this.
    EXPECT_FALSE(zyr_ascii_isspace('\v'));
    EXPECT_TRUE(zyr_ascii_isxdigit('f') && zyr_ascii_isxdigit('F') && !zyr_ascii_isxdigit('g'));
    EXPECT_TRUE(zyr_ascii_ispunct('!') && !zyr_ascii_ispunct('a') && !zyr_ascii_ispunct(' '));
    EXPECT_TRUE(zyr_ascii_isprint(' ') && !zyr_ascii_isgraph(' '));
    EXPECT_TRUE(zyr_ascii_iscntrl(0x7F) && zyr_ascii_iscntrl('\0'));
    // Bytes above 0x7F have no class at all, so no part of a multi-byte UTF-8 character counts as
    // a letter or as printable.
    for (int c = 0x80; c < 0x100; c++)
        EXPECT_EQ(zyr_ascii_table[c], 0) << c;
}

TEST(StrfuncsTest, NullTolerantBasics)
{
    EXPECT_EQ(zyr_strlen(nullptr), 0u);
    EXPECT_EQ(zyr_strcmp(nullptr, "a"), -1);
    // Null gives -1 on either side, so swapping the arguments does not flip the sign. This is no
    // valid sort order for lists that may hold null.
    EXPECT_EQ(zyr_strcmp("a", nullptr), -1);
    EXPECT_EQ(zyr_strcmp("a", "a"), 0);
    EXPECT_EQ(zyr_strncmp("abc", "abd", 2), 0);
    EXPECT_EQ(zyr_strncmp(nullptr, "abd", 2), -1);
    EXPECT_EQ(zyr_strdup(nullptr), nullptr);
    char *p = zyr_strdup_printf("%s-%d", "x", 7);
    EXPECT_STREQ(p, "x-7");
    free(p);
    p = zyr_strjoin(", ", "a", "b", "c", (char *)nullptr);
    EXPECT_STREQ(p, "a, b, c");
    free(p);
    p = zyr_strjoin(nullptr, "a", "b", (char *)nullptr);
    EXPECT_STREQ(p, "ab");
    free(p);
    // An empty list gives an allocated empty string and not null, so the caller frees it as usual.
    p = zyr_strjoin("-", (char *)nullptr);
    EXPECT_STREQ(p, "");
    free(p);
}

TEST(StrfuncsTest, CopiesAndAssertionWarnings)
{
    StrLogCapture cap;
    // The limit of 3 passed below does not count the terminator, so the buffer needs 4 bytes:
    // "hello" is stored as h, e, l and a zero. The returned pointer is at that zero.
    char buf[4];
    memset(buf, 'x', sizeof(buf));
    char *end = zyr_strncpy(buf, "hello", 3);
    EXPECT_STREQ(buf, "hel");
    EXPECT_EQ(end, buf + 3);
    end = zyr_strncpy(buf, "hi", 3);
    EXPECT_STREQ(buf, "hi");
    EXPECT_EQ(end, buf + 2);
    char big[8];
    EXPECT_EQ(zyr_stpcpy(big, "abc"), big + 3);
    EXPECT_TRUE(g_str_lines.empty());

    // Each null argument is reported on its own line, so one call gives two.
    EXPECT_EQ(zyr_stpcpy(nullptr, nullptr), nullptr);
    ASSERT_EQ(g_str_lines.size(), 2u);
    EXPECT_NE(g_str_lines[0].find(" [WRN] [zyr_strfunc] zyr_stpcpy():"), std::string::npos);
    EXPECT_NE(g_str_lines[0].find("; Assertion #1 triggered: \"!a_dest\"\n"), std::string::npos);
    EXPECT_NE(g_str_lines[1].find("; Assertion #2 triggered: \"!a_src\"\n"), std::string::npos);
    g_str_lines.clear();
    EXPECT_EQ(zyr_strncpy(buf, nullptr, 2), nullptr);
    ASSERT_EQ(g_str_lines.size(), 1u);
    EXPECT_NE(g_str_lines[0].find("Assertion #2 triggered: \"!a_src\""), std::string::npos);
    g_str_lines.clear();
    zyr_strfreev(nullptr);
    EXPECT_EQ(zyr_isstralnum(nullptr), 0);
    ASSERT_EQ(g_str_lines.size(), 2u);
    EXPECT_NE(g_str_lines[0].find("\"!a_str_array\""), std::string::npos);
    EXPECT_NE(g_str_lines[1].find("\"!c\""), std::string::npos);

    // no warnings when the level does not admit them
    g_str_lines.clear();
    zyr_log_level_set(ZYR_LOG_ERROR);
    // The call is still refused; only the message is dropped.
    EXPECT_EQ(zyr_stpcpy(nullptr, nullptr), nullptr);
    EXPECT_TRUE(g_str_lines.empty());
}

TEST(StrfuncsTest, Split)
{
    struct {
        const char *text, *delim;
        // Caps the number of cuts, with the rest kept whole: 1 turns "a,b,c" into "a" and "b,c".
        // Zero and negative values mean no cap.
        int max;
        std::vector<std::string> out;
    } cases[] = {
        {"a,b,c", ",", -1, {"a", "b", "c"}},
        {"a,b,c", ",", 1, {"a", "b,c"}},
        {"a,b,c", ",", 0, {"a", "b", "c"}},
        {"", ",", -1, {""}},
        {"a,,b", ",", -1, {"a", "", "b"}},
        {"a,", ",", -1, {"a", ""}},
        {"a::b::", "::", -1, {"a", "b", ""}},
        {"abc", ",", -1, {"abc"}},
    };
    for (auto &c : cases) {
        char **v = zyr_strsplit(c.text, c.delim, c.max);
        EXPECT_EQ(vec(v), c.out) << c.text << " " << c.max;
        EXPECT_EQ(zyr_str_countv(v), c.out.size());
        zyr_strfreev(v);
    }
    StrLogCapture cap;
    EXPECT_EQ(zyr_strsplit(nullptr, ",", 0), nullptr);
    EXPECT_EQ(zyr_strsplit("a", nullptr, 0), nullptr);
    EXPECT_EQ(zyr_strsplit("a", "", 0), nullptr);  // would never advance
    EXPECT_EQ(g_str_lines.size(), 3u);
    EXPECT_EQ(zyr_str_countv(nullptr), 0u);
}

TEST(StrfuncsTest, AppendVectors)
{
    char **dest = zyr_strsplit("x", ",", 0);
    char **src = zyr_strsplit(",y,", ",", 0);  // "", "y", ""
    // Goes in as the most strings to take, with 0 for no limit, and comes back as the total number
    // in dest.
    size_t count = 0;
    // Empty strings are dropped on the way. The vector may move as it grows, so the result has to
    // replace dest.
    dest = zyr_str_appv(dest, src, &count);
    free(src);  // the strings now belong to dest or were freed
    EXPECT_EQ(vec(dest), (std::vector<std::string>{"x", "y"}));
    EXPECT_EQ(count, 2u);

    char **more = zyr_strsplit("p,q,r", ",", 0);
    count = 2;  // take at most two
    dest = zyr_str_appv(dest, more, &count);
    EXPECT_EQ(vec(dest), (std::vector<std::string>{"x", "y", "p", "q"}));
    EXPECT_EQ(count, 4u);
    EXPECT_EQ(vec(more), (std::vector<std::string>{"r"}));  // not taken: still owned by src
    // After a capped append the source still holds strings, so a bare free as above would leak
    // "r".
    zyr_strfreev(more);

    count = 0;
    // A null source changes nothing but still reports the total.
    EXPECT_EQ(zyr_str_appv(dest, nullptr, &count), dest);
    EXPECT_EQ(count, 4u);
    zyr_strfreev(dest);

    char **fresh = zyr_strsplit("a", ",", 0);
    char **made = zyr_str_appv(nullptr, fresh, nullptr);
    free(fresh);
    EXPECT_EQ(vec(made), (std::vector<std::string>{"a"}));
    zyr_strfreev(made);
}

TEST(StrfuncsTest, TrimReplaceCountAndClasses)
{
    // Writable arrays and not literals, because the trimming functions edit the text in place.
    char a[] = " \t x y\v";
    EXPECT_STREQ(zyr_strchomp(a), " \t x y\v");  // vertical tab stays
    char b[] = "\tab \r\n";
    EXPECT_STREQ(zyr_strchomp(zyr_strchug(b)), "ab");
    char c[] = "   ";
    EXPECT_STREQ(zyr_strchug(c), "");
    char d[] = "a.b.c";
    // True returns a new string that the caller frees; false edits the argument and returns the
    // same pointer.
    char *copy = zyr_str_replace_char(d, '.', '/', true);
    EXPECT_STREQ(copy, "a/b/c");
    EXPECT_STREQ(d, "a.b.c");
    free(copy);
    EXPECT_EQ(zyr_str_replace_char(d, '.', '_', false), d);
    EXPECT_STREQ(d, "a_b_c");
    EXPECT_EQ(zyr_str_symbol_count("a,b,,c", ','), 3u);

    StrLogCapture cap;
    EXPECT_EQ(zyr_strchomp(nullptr), nullptr);
    EXPECT_EQ(zyr_strchug(nullptr), nullptr);
    EXPECT_EQ(zyr_str_replace_char(nullptr, 'a', 'b', false), nullptr);
    ASSERT_EQ(g_str_lines.size(), 3u);
    EXPECT_NE(g_str_lines[0].find("zyr_strchomp():"), std::string::npos);
    EXPECT_NE(g_str_lines[0].find("; Sanity check error"), std::string::npos);

    EXPECT_EQ(zyr_isstralnum("node-1_a"), 1);
    EXPECT_EQ(zyr_isstralnum("a b"), 0);
    // An empty name passes, so a caller that needs a non-empty one must check that itself.
    EXPECT_EQ(zyr_isstralnum(""), 1);
    EXPECT_EQ(zyr_isstralnum("caf\xc3\xa9"), 0);

    // The length is passed separately so that a zero byte inside the text is seen: "ok\0no" is
    // refused at 5 bytes, where stopping at the terminator would see just "ok".
    struct {
        const char *pw;
        size_t n;
        int ok;
    } pw[] = {{"Abc!~9", 6, 1}, {"", 0, 1}, {"with space", 10, 0}, {"tab\t", 4, 0},
              {"\x7f", 1, 0}, {"\xc3\xa9", 2, 0}, {"ok\0no", 5, 0}};
    for (auto &p : pw)
        EXPECT_EQ(zyr_check_valid_password(p.pw, p.n), p.ok) << p.pw;
}

TEST(StringTest, NewGrowAndFree)
{
    zyr_string_t *s = zyr_string_new("abc");
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->allocated_len, 8u);
    zyr_string_append(s, "defgh");
    EXPECT_STREQ(s->str, "abcdefgh");
    EXPECT_EQ(s->len, 8u);
    // Eight characters fill the 8 bytes and leave no room for the terminator, so the allocation
    // doubles.
    EXPECT_EQ(s->allocated_len, 16u);
    // False hands the buffer to the caller and frees just the string object; true frees both and
    // returns null.
    char *text = zyr_string_free(s, false);
    EXPECT_STREQ(text, "abcdefgh");
    free(text);

    s = zyr_string_new(nullptr);
    EXPECT_EQ(s->allocated_len, 4u);
    EXPECT_STREQ(s->str, "");
    zyr_string_append_c(s, 'z');
    zyr_string_append_len(s, "12345", 2);
    // A length of -1 means up to the terminator. The text so far is "z12xyz"; the two printf calls
    // make it "[p]z12xyz<5>", and the insert at 3 lands right after "[p]".
    zyr_string_append_len(s, "xyz", -1);
    zyr_string_append_printf(s, "<%d>", 5);
    zyr_string_prepend_printf(s, "[%s]", "p");
    zyr_string_insert_len(s, 3, "--", 2);
    EXPECT_STREQ(s->str, "[p]--z12xyz<5>");
    EXPECT_EQ(s->len, strlen(s->str));
    EXPECT_LE(s->len + 1, s->allocated_len);
    EXPECT_EQ(zyr_string_free(s, true), nullptr);
}

// A source inside the string's own buffer, at every position relative to the gap.
TEST(StringTest, InsertFromOwnBuffer)
{
    zyr_string_t *s = zyr_string_new("abc");
    zyr_string_append(s, s->str);  // the buffer moves while growing
    EXPECT_STREQ(s->str, "abcabc");
    zyr_string_free(s, true);

    const std::string base = "0123456789";
    // Opening the gap shifts part of the source. With position 3, offset 1 and length 4 the source
    // is "1234": "12" stays, "34" moves right by 4, and the result must still be "012" + "1234" +
    // "3456789".
    for (size_t pos = 0; pos <= base.size(); pos++)
        for (size_t off = 0; off < base.size(); off++)
            for (size_t len = 1; off + len <= base.size(); len++) {
                zyr_string_t *t = zyr_string_new(base.c_str());
                zyr_string_insert_len(t, (ssize_t)pos, t->str + off, (ssize_t)len);
                std::string expect = base.substr(0, pos) + base.substr(off, len) + base.substr(pos);
                ASSERT_EQ(std::string(t->str), expect) << pos << " " << off << " " << len;
                zyr_string_free(t, true);
            }
}

TEST(StringTest, ArgumentChecks)
{
    StrLogCapture cap;
    zyr_string_t *s = zyr_string_new("ab");
    // Position 5 is refused as the length is 2; a position equal to the length is valid and
    // appends. A refused insert returns its string unchanged.
    EXPECT_EQ(zyr_string_insert_len(s, 5, "x", 1), s);  // beyond len
    EXPECT_EQ(zyr_string_insert_len(s, 0, nullptr, 3), s);
    EXPECT_EQ(zyr_string_insert_len(nullptr, 0, "x", 1), nullptr);
    EXPECT_STREQ(s->str, "ab");
    g_str_lines.clear();
    zyr_string_append_printf(nullptr, "%d", 1);
    zyr_string_prepend_printf(s, nullptr);
    ASSERT_EQ(g_str_lines.size(), 2u);
    // The warning names the vprintf function, as that is where the check sits and the printf form
    // just passes its arguments on.
    EXPECT_NE(g_str_lines[0].find("zyr_string_append_vprintf():"), std::string::npos);
    EXPECT_NE(g_str_lines[1].find("zyr_string_prepend_vprintf():"), std::string::npos);
    EXPECT_NE(g_str_lines[1].find("[zyr_string]"), std::string::npos);
    EXPECT_EQ(zyr_string_free(nullptr, true), nullptr);
    zyr_string_free(s, true);
}

}  // namespace
