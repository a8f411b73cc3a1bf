// Structural scan, tape builder, tape arena and the decimal converter.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "sdk/core/json/zyr_json.h"
#include "sdk/core/json/zyr_json_stage1.h"
#include "sdk/core/json/zyr_json_tape.h"

namespace {

// Keeps its own copy of the text: the scan and the tape built from it point into it.
struct Scan {
    // Must be declared before s: members are initialised in declaration order, and s is created
    // from this string's buffer.
    std::string text;
    zyr_json_stage1_t *s;
    int rc;
    explicit Scan(std::string t)
        : text(std::move(t)), s(zyr_json_stage1_create((const uint8_t *)text.data(), text.size())), rc(-1)
    {
        // Uses the reference scan, so the results do not depend on the processor. Without a
        // scanner rc stays -1.
        if (s) rc = zyr_json_stage1_run_ref(s);
    }
    // A destructor body runs before the members are destroyed, so the text still exists while the
    // scanner is freed.
    ~Scan() { zyr_json_stage1_free(s); }
};

TEST(JsonScanTest, EntriesAndCounters)
{
    Scan a("[1,2]");
    ASSERT_EQ(a.rc, 0);
    ASSERT_EQ(a.s->count, 5u);
    const zyr_json_struct_index_t *e = a.s->indices;
    EXPECT_EQ(e[0].kind, ZYR_JSON_TOKEN_STRUCTURAL);
    EXPECT_EQ(e[0].ch, '[');
    EXPECT_EQ(e[1].kind, ZYR_JSON_TOKEN_NUMBER);
    EXPECT_EQ(e[1].length, 1u);
    EXPECT_EQ(e[2].ch, ',');
    EXPECT_EQ(e[3].offset, 3u);
    EXPECT_EQ(e[4].ch, ']');
    size_t arrays = 0, structurals = 0;
    // Counters the caller does not want are passed as null.
    zyr_json_stage1_get_token_counts(a.s, nullptr, nullptr, nullptr, &arrays, nullptr);
    zyr_json_stage1_get_stats(a.s, nullptr, nullptr, &structurals);
    EXPECT_EQ(arrays, 1u);
    // The comma counts along with the two brackets.
    EXPECT_EQ(structurals, 3u);

    Scan b(" \"ab\" ");
    ASSERT_EQ(b.rc, 0);
    EXPECT_EQ(b.s->indices[0].offset, 1u);
    // The length covers both quotes, unlike the span of a string on the tape, which leaves them
    // out.
    EXPECT_EQ(b.s->indices[0].length, 4u);

    Scan c("01");  // a zero ends its number
    ASSERT_EQ(c.rc, 0);
    EXPECT_EQ(c.s->count, 2u);

    Scan d("truex");
    EXPECT_EQ(d.rc, ZYR_JSON_STAGE1_ERROR_SYNTAX);
    EXPECT_EQ(d.s->count, 1u);  // entries before the fault stay
    // Position 4 is the x: the literal itself was complete, and the fault is the character that
    // touches it.
    EXPECT_EQ(d.s->error_position, 4u);

    Scan ws("    ");
    EXPECT_EQ(ws.rc, 0);
    EXPECT_EQ(ws.s->count, 0u);
}

TEST(JsonScanTest, ScanErrorsWithCodeAndPosition)
{
    struct Case {
        const char *text;
        int code;
        uint64_t pos;
    } cases[] = {
        {"-", 5, 0},         {"1.", 5, 0},          {"[1e]", 5, 1},      {"1e+", 5, 0},
        {"True", 5, 0},      {"[+1]", 5, 1},        {"[\"a\\q\"]", 3, 3}, {"\"abc", 2, 0},
        {"\"ab\\", 2, 3},    {"\"\\u12", 3, 1},     {"{\x01}", 5, 1},     {"[1]\xff", 5, 3},
    };
    for (const Case &c : cases) {
        Scan s(c.text);
        EXPECT_EQ(s.rc, c.code) << c.text;
        EXPECT_EQ(s.s->error_position, c.pos) << c.text;
    }
    Scan t("[\"a\tb\"]");  // raw tab is content for the scan
    EXPECT_EQ(t.rc, 0);
}

TEST(JsonScanTest, ArchitectureChoice)
{
    EXPECT_STREQ(zyr_cpu_arch_get_name(ZYR_CPU_ARCH_AVX512), "AVX-512");
    // numbers that are no architecture come through the plain functions' int (an enum
    // holding 42 would not be a value of it)
    EXPECT_STREQ(zyr_json_get_arch_name(42), "Unknown");
    EXPECT_STREQ(zyr_json_get_arch_name(-1), "Unknown");
    EXPECT_STREQ(zyr_json_get_arch_name(ZYR_CPU_ARCH_AVX2), "AVX2");
    EXPECT_EQ(zyr_json_set_arch(42), -1);
    EXPECT_EQ(zyr_json_set_arch(-3), -1);
    EXPECT_EQ(zyr_cpu_arch_set(ZYR_CPU_ARCH_RISCV), -1);
    EXPECT_EQ(zyr_cpu_arch_set(ZYR_CPU_ARCH_REFERENCE), 0);
    EXPECT_EQ(zyr_cpu_arch_get(), ZYR_CPU_ARCH_REFERENCE);
    // Gives the choice back to the processor detection, so the reference path forced above does
    // not stay in force for later tests.
    EXPECT_EQ(zyr_cpu_arch_set(ZYR_CPU_ARCH_AUTO), 0);
    EXPECT_EQ(zyr_cpu_arch_get(), zyr_cpu_arch_get_best());
    zyr_cpu_features_t f;
    zyr_cpu_detect_features(&f);
    // AVX-512F alone lacks the byte-wise operations that AVX-512BW adds, so both features are
    // required.
    EXPECT_EQ(zyr_cpu_arch_is_available(ZYR_CPU_ARCH_AVX512), f.avx512f && f.avx512bw);
}

// Returns a copy of the tape, since the original lies in the thread's arena. The builder runs only
// after a clean scan; a failure of either clears *ok and gives an empty vector.
std::vector<uint64_t> tape_of(const std::string &text, bool *ok)
{
    Scan s(text);
    uint64_t *tape = nullptr;
    size_t n = 0;
    *ok = s.rc == 0 && zyr_json_build_tape(s.s, &tape, &n);
    return *ok ? std::vector<uint64_t>(tape, tape + n) : std::vector<uint64_t>();
}

TEST(JsonTapeTest, LayoutOfSmallDocuments)
{
    bool ok;
    // An opening entry holds the tape index of its closing one: root 0 points to 9, object 1 to 8,
    // array 3 to 7. The key's offset 1 is its opening quote, while its length 1 counts just the
    // letter.
    auto t = tape_of("{\"a\":[1,true]}", &ok);
    ASSERT_TRUE(ok);
    // Strings and numbers carry offset, length and mark (an escape; a fraction or exponent);
    // a number's value follows its entry.
    const uint64_t want[] = {ZYR_JSON_TAPE_ENTRY(0, 9), ZYR_JSON_TAPE_ENTRY(2, 8), ZYR_JSON_TAPE_SCALAR(6, 1, 1, false),
                             ZYR_JSON_TAPE_ENTRY(4, 7), ZYR_JSON_TAPE_SCALAR(7, 6, 1, false), 1,
                             ZYR_JSON_TAPE_ENTRY(8, 0), ZYR_JSON_TAPE_ENTRY(5, 0), ZYR_JSON_TAPE_ENTRY(3, 0),
                             ZYR_JSON_TAPE_ENTRY(1, 0)};
    ASSERT_EQ(t.size(), 10u);
    for (size_t i = 0; i < 10; i++) EXPECT_EQ(t[i], want[i]) << i;
    EXPECT_TRUE(zyr_json_tape_validate(t.data(), t.size()));
    auto m = tape_of("{\"b\\n\":-1.5e3}", &ok);
    ASSERT_EQ(m.size(), 7u);
    // The length 3 counts the raw bytes b, backslash and n, before any decoding.
    EXPECT_EQ(m[2], ZYR_JSON_TAPE_SCALAR(6, 1, 3, true));
    EXPECT_EQ(ZYR_JSON_TAPE_OFFSET(m[3]), 7u);
    EXPECT_EQ(ZYR_JSON_TAPE_SPAN(m[3]), 6u);
    EXPECT_EQ(ZYR_JSON_TAPE_MARK(m[3]), 1u);
    double v;
    // A number with a fraction or exponent keeps the bits of a double in its value word, where the
    // plain 1 above was stored as an integer. memcpy reads them without an aliasing violation.
    memcpy(&v, &m[4], sizeof(v));
    EXPECT_EQ(v, -1500.0);
    // A value word that looks like a bracket is no bracket: the tape still validates.
    auto b = tape_of("[" + std::to_string(ZYR_JSON_TAPE_ENTRY(ZYR_JSON_TAPE_OBJECT_END, 0)) + "]", &ok);
    ASSERT_TRUE(ok);
    ASSERT_EQ(b.size(), 6u);
    // Index 3 is the value word, behind the root, the array start and the number entry. The
    // validator has to step over it instead of reading its type.
    EXPECT_EQ(ZYR_JSON_TAPE_TYPE(b[3]), (unsigned)ZYR_JSON_TAPE_OBJECT_END);
    EXPECT_TRUE(zyr_json_tape_validate(b.data(), b.size()));
    auto e = tape_of("[]", &ok);
    ASSERT_EQ(e.size(), 4u);
    EXPECT_EQ(e[0], ZYR_JSON_TAPE_ENTRY(0, 3));
    EXPECT_EQ(e[1], ZYR_JSON_TAPE_ENTRY(4, 2));
    // The root link is right here; what breaks the tape is an array end that no array start
    // opened.
    const uint64_t broken[] = {ZYR_JSON_TAPE_ENTRY(0, 2), ZYR_JSON_TAPE_ENTRY(5, 0), ZYR_JSON_TAPE_ENTRY(1, 0)};
    EXPECT_FALSE(zyr_json_tape_validate(broken, 3));
}

TEST(JsonTapeTest, BuilderRulesAcceptAndRefuse)
{
    const char *refused[] = {"]", "[1]]", "[1,]", "[,1]", "[1,,2]", "{\"a\":}", "{1:2}", "[1 2]", "{\"a\"::1}"};
    for (const char *t : refused) {
        bool ok;
        tape_of(t, &ok);
        EXPECT_FALSE(ok) << t;
    }
    // None of these is valid JSON, so a built tape does not prove that its text was. A missing
    // comma is refused between numbers in an array, as in [1 2], but taken between arrays or at
    // the top level.
    const char *accepted[] = {"[1:2]", "[[1][2]]", "{\"a\",\"b\":1}", "{\"a\"}", "1 2"};
    for (const char *t : accepted) {
        bool ok;
        tape_of(t, &ok);
        EXPECT_TRUE(ok) << t;
    }
}

TEST(JsonTapeTest, ThreadArenaIsReusedAfterReset)
{
    std::string text = "[" + std::string(2000, '1') + "]";
    bool ok;
    Scan s(text);
    uint64_t *first = nullptr, *again = nullptr;
    size_t n;
    // Starts from an empty arena, so that first is where a fresh arena places its first tape.
    zyr_json_tape_arena_free();
    ASSERT_TRUE(zyr_json_build_tape(s.s, &first, &n));
    for (int i = 0; i < 50; i++) ASSERT_TRUE(zyr_json_build_tape(s.s, &again, &n));
    EXPECT_NE(first, again);
    // Reset makes the room available again without giving it up, so the next tape overwrites the
    // first one; earlier tape pointers must not be read after it.
    zyr_json_tape_arena_reset();
    ASSERT_TRUE(zyr_json_build_tape(s.s, &again, &n));
    EXPECT_EQ(first, again);
    zyr_json_tape_arena_free();
    (void)ok;
}

// LeakSanitizer reports the thread's arena if it outlives the thread.
TEST(JsonTapeTest, ThreadArenaIsReleasedWhenTheThreadEnds)
{
    // The thread makes no call to free its arena, because the release at thread exit is what is
    // tested.
    std::thread t([] {
        Scan s("[1,[2]]");
        uint64_t *tape = nullptr;
        size_t n = 0;
        EXPECT_TRUE(zyr_json_build_tape(s.s, &tape, &n));
    });
    t.join();
}

TEST(JsonFloatTest, PowerTableAnchors)
{
    const zyr_json_power5_table_t *t = zyr_json_power5_init();
    EXPECT_EQ(t->min_exponent, -22);
    EXPECT_EQ(t->max_exponent, 22);
    // The index is the exponent plus 22, so this is the power 0: the value 1 shifted until its top
    // bit is set. Index 21 is one fifth, whose repeating pattern is cut off, not rounded up. Index
    // 45 lies past the largest exponent and stays zero.
    EXPECT_EQ(t->pairs[22][0], 0x8000000000000000ULL);
    EXPECT_EQ(t->pairs[22][1], 0u);
    EXPECT_EQ(t->pairs[21][0], 0xCCCCCCCCCCCCCCCCULL);
    EXPECT_EQ(t->pairs[21][1], 0xCCCCCCCCCCCCCCCCULL);
    EXPECT_EQ(t->pairs[45][0], 0u);
}

TEST(JsonFloatTest, GrammarAndSpecialValues)
{
    // The converter takes more than JSON allows, such as a leading plus, a bare point or leading
    // zeros. Its range ends differ: 1e-400 becomes zero and succeeds, while 1e400 is refused.
    struct Case {
        const char *text;
        bool ok;
        double v;
    } cases[] = {
        {"+1.5", true, 1.5}, {".5", true, 0.5},   {"5.", true, 5.0},   {"007", true, 7.0}, {"1e", false, 0},
        {"1e+", false, 0},   {"1.5x", false, 0},  {"-", false, 0},     {"1e-400", true, 0.0},
        {"1e400", false, 0}, {"0.1", true, 0.1},  {"1e22", true, 1e22},
    };
    for (const Case &c : cases) {
        double v = -1;
        EXPECT_EQ(zyr_json_float_parse(c.text, strlen(c.text), &v), c.ok) << c.text;
        if (c.ok) {
            EXPECT_EQ(v, c.v) << c.text;
        }
    }
    double z = 1;
    ASSERT_TRUE(zyr_json_float_parse("-0", 2, &z));
    // Negative zero equals 0.0, so only the sign bit can show that the minus was kept.
    EXPECT_TRUE(std::signbit(z));
    EXPECT_EQ(z, 0.0);
}

// The converter must agree bit for bit with a correctly rounded conversion.
TEST(JsonFloatTest, CorrectlyRoundedAgainstLibrary)
{
    std::mt19937_64 rng(42);
    char buf[64];
    for (int i = 0; i < 20000; i++) {
        // The random shift gives numbers of every bit length; without it nearly all would have 19
        // or 20 digits.
        uint64_t m = rng() >> (rng() % 64);
        int e = (int)(rng() % 60) - 30;
        int digits = snprintf(buf, sizeof(buf), "%llu", (unsigned long long)m);
        // Zero puts the point ahead of the first digit, and a value equal to digits leaves it out.
        // With exponents from -30 to 29 no text leaves the range of a double, so each one must
        // parse.
        int point = (int)(rng() % (digits + 1));
        std::string s(buf);
        if (point < digits) s.insert((size_t)point, ".");
        if (rng() & 1) s += "e" + std::to_string(e);
        double got = 0;
        ASSERT_TRUE(zyr_json_float_parse(s.data(), s.size(), &got)) << s;
        EXPECT_EQ(got, strtod(s.c_str(), nullptr)) << s;
    }
}

}  // namespace
