// Parsed documents end to end: parse, read (getters and iterator), write; encodings;
// every error with its message; agreement of the fused and staged parsers; memory.
#include "tests/support/zyr_test_time.h"
#include <gtest/gtest.h>

#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "sdk/core/json/zyr_json.h"
#include "sdk/core/json/zyr_json_encoding.h"
#include "sdk/core/json/zyr_json_iterator.h"
#include "sdk/core/json/zyr_json_parse_fast.h"
#include "sdk/core/json/zyr_json_stage1.h"
#include "sdk/core/json/zyr_json_tape.h"
#include "sdk/core/zyr_math_types.h"

#if defined(__SANITIZE_ADDRESS__)
#define ZJ_TEST_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ZJ_TEST_ASAN 1
#endif
#endif
#ifdef ZJ_TEST_ASAN
extern "C" size_t __sanitizer_get_current_allocated_bytes(void);  // from the sanitizer runtime
#endif

namespace {

// Appends a new value; the array owns the node, the caller still releases its handle.
void add_item(zyr_json_t *array, zyr_json_t *item)
{
    ASSERT_EQ(zyr_json_array_add(array, item), 0);
    zyr_json_object_free(item);
}

// Keeps its own copy of the text: a parsed UTF-8 document points into the caller's buffer.
struct Doc {
    std::string text;
    zyr_json_t *h;
    explicit Doc(const std::string &t) : text(t), h(zyr_json_parse_buffer(text.data(), text.size())) {}
    ~Doc() { zyr_json_object_free(h); }
};

std::string write(zyr_json_t *h)
{
    char *s = zyr_json_to_string(h);
    std::string r = s ? s : "<null>";
    free(s);
    return r;
}

// ---- round trips ------------------------------------------------------------------

TEST(JsonParseTest, WritesBackEveryKindOfValue)
{
    struct Case {
        std::string in, out;
    } cases[] = {
        {R"({"a":1,"b":[true,false,null],"c":{},"d":[],"e":"x"})", R"({"a":1,"b":[true,false,null],"c":{},"d":[],"e":"x"})"},
        {"\n { \"a\" : [ 1 , 2 ] } \r\n\t", R"({"a":[1,2]})"},
        {R"(["\"\\\/\b\f\n\r\t\u0001\u00e9\uD83D\uDE00"])", "[\"\\\"\\\\/\\b\\f\\n\\r\\t\\u0001\xC3\xA9\xF0\x9F\x98\x80\"]"},
        {"[\"a\tb\x7f\"]", "[\"a\\tb\x7f\"]"},
        {R"({"k\"ey":"v"})", R"({"k\"ey":"v"})"},
        {"[18446744073709551615,-9223372036854775809,99999999999999999999999,9223372036854775807]",
         "[18446744073709551615,-9223372036854775809,99999999999999999999999,9223372036854775807]"},
        {R"({"x":0.1})", R"({"x":0.10000000000000001})"},
        {"[0.1,0.30000000000000004,1.5e3,-0,-0.0,1e400,1e-400]", "[0.1,0.30000000000000004,1500,0,-0.0,1e400,0]"},
        {R"({"a":1,"a":2})", R"({"a":1,"a":2})"},
        {R"([[[]],{"a":{"b":{}}}])", R"([[[]],{"a":{"b":{}}}])"},
        {"\"str\"", "\"str\""},
        {"42", "42"},
        {"-7.25", "-7.25"},
        {"null", "null"},
        {"\xEF\xBB\xBF[1]", "[1]"},
        // top-level numbers side by side: readings run over the following digits
        {":-000005e407", "-5e407"},
        {"099999999999999999999", "99999999999999999999"},
    };
    for (const Case &c : cases) {
        Doc d(c.in);
        ASSERT_NE(d.h, nullptr) << c.in << ": " << zyr_json_get_last_error();
        EXPECT_EQ(write(d.h), c.out) << c.in;
        char *pretty = zyr_json_to_string_pretty(d.h);
        EXPECT_STREQ(pretty, c.out.c_str());
        free(pretty);
        // what is written parses back to the same text
        Doc again(c.out);
        ASSERT_NE(again.h, nullptr) << c.out;
        EXPECT_EQ(write(again.h), c.out);
    }
}

TEST(JsonParseTest, NestingLimit)
{
    std::string ok = std::string(1000, '[') + std::string(1000, ']');
    Doc a(ok);
    ASSERT_NE(a.h, nullptr) << zyr_json_get_last_error();
    EXPECT_EQ(write(a.h), ok);
    std::string objs;
    for (int i = 0; i < 1000; i++) objs += "{\"a\":";
    objs += "1" + std::string(1000, '}');
    Doc b(objs);
    EXPECT_NE(b.h, nullptr);
    Doc over(std::string(1001, '[') + std::string(1001, ']'));
    EXPECT_EQ(over.h, nullptr);
    EXPECT_STREQ(zyr_json_get_last_error(), "Stage 1 tokenization failed: error 5");
}

// UTF-8 text to the other forms, for the encoding tests.
std::string encode(const std::string &u8, int enc, bool bom)
{
    std::vector<uint32_t> cps;
    for (size_t i = 0; i < u8.size();) {
        uint8_t c = (uint8_t)u8[i];
        int n = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
        uint32_t cp = n == 1 ? c : c & (0x7F >> n);
        for (int k = 1; k < n; k++) cp = (cp << 6) | ((uint8_t)u8[i + k] & 0x3F);
        cps.push_back(cp);
        i += (size_t)n;
    }
    std::string out;
    auto put16 = [&](uint32_t u) {
        if (enc == ZYR_JSON_ENCODING_UTF16LE) { out += (char)(u & 0xFF); out += (char)(u >> 8); }
        else { out += (char)(u >> 8); out += (char)(u & 0xFF); }
    };
    auto put32 = [&](uint32_t u) {
        for (int k = 0; k < 4; k++)
            out += (char)(enc == ZYR_JSON_ENCODING_UTF32LE ? (u >> (8 * k)) & 0xFF : (u >> (8 * (3 - k))) & 0xFF);
    };
    bool is16 = enc == ZYR_JSON_ENCODING_UTF16LE || enc == ZYR_JSON_ENCODING_UTF16BE;
    if (enc == ZYR_JSON_ENCODING_UTF8) return (bom ? std::string("\xEF\xBB\xBF") : std::string()) + u8;
    if (bom) is16 ? put16(0xFEFF) : put32(0xFEFF);
    for (uint32_t cp : cps) {
        if (!is16) put32(cp);
        else if (cp < 0x10000) put16(cp);
        else {
            put16(0xD800 + ((cp - 0x10000) >> 10));
            put16(0xDC00 + ((cp - 0x10000) & 0x3FF));
        }
    }
    return out;
}

TEST(JsonParseTest, EveryEncodingGivesTheSameDocument)
{
    const std::string docs[] = {"{\"name\":\"caf\xC3\xA9 \xF0\x9F\x98\x80\",\"n\":[1,2.5,true]}", "[1]", "{}", "-7"};  // without a mark, detection needs 4 bytes
    for (const std::string &u8 : docs) {
        Doc ref(u8);
        ASSERT_NE(ref.h, nullptr);
        const std::string want = write(ref.h);
        for (int enc = ZYR_JSON_ENCODING_UTF8; enc <= ZYR_JSON_ENCODING_UTF32BE; enc++) {
            for (bool bom : {false, true}) {
                Doc d(encode(u8, enc, bom));
                ASSERT_NE(d.h, nullptr) << u8 << " enc " << enc << " bom " << bom << ": " << zyr_json_get_last_error();
                EXPECT_EQ(write(d.h), want) << "enc " << enc << " bom " << bom;
            }
        }
    }
}

// ---- errors -----------------------------------------------------------------------

TEST(JsonParseTest, EveryFaultIsReportedWithItsPosition)
{
    struct Case {
        std::string in;
        const char *error;
    } cases[] = {
        {"  ", "No JSON content found (whitespace-only or empty input)"},
        {"[1,2", "Stage 1 tokenization failed: error 5"},                                  // truncated
        {"{\"a\":\"abc", "String parsing failed at position 5: Unterminated string"},     // truncated in a string
        {"\"ab\\", "String parsing failed at position 3: Unterminated string (escape at end)"},
        {"[\"\\q\"]", "String parsing failed at position 2: Invalid escape sequence: \\q"},
        {"\"\\u1\"", "String parsing failed at position 1: Incomplete \\uXXXX sequence"},
        {"[1]\xff", "Unexpected character 0xFF at position 3"},                         // invalid UTF-8
        {"{} x", "Unexpected character 0x78 at position 3"},                            // trailing garbage
        {"[1]]", "Stage 1 tokenization failed: error 5"},
        {"[}", "Stage 1 tokenization failed: error 5"},
        {"[[]", "Stage 1 tokenization failed: error 5"},
        {"]", "Stage 1 tokenization failed: error 5"},
        {"[\"a\x01" "b\"]", "Unescaped control character 0x01 in string at position 1"},
        {std::string("[\"a\0b\"]", 7), "Unescaped control character 0x00 in string at position 1"},
        {"[\"\\uD83D\"]", "Unpaired high surrogate U+D83D at position 7"},
        {"[\"\\uDE00\"]", "Unpaired low surrogate U+DE00 at position 7"},
        {"[\"\\u12G4\"]", "Invalid hex digit in Unicode escape"},
        {"[\"\\uD83D\\u0041\"]", "Invalid low surrogate U+0041 after high U+D83D"},
        {"[\"\\uD83D\\u00G1\"]", "Invalid hex in low surrogate"},
        {"[1.]", "Invalid number at position 1"},
        {"[-]", "Invalid number at position 1"},
        {"[1e5e]", "Unexpected character 0x65 at position 4"},
        {"[01]", "Missing comma between values at position 2"},
        {"True", "Invalid literal at position 0"},
        {"[1,]", "Trailing comma before ']' at position 3"},
        {"{\"a\":1,}", "Trailing comma before '}' at position 7"},
        {"[,1]", "Leading comma at position 1"},
        {"[1,,2]", "Double comma at position 3"},
        {"{\"a\":}", "Missing value after ':' at position 5"},
        {"{1:2}", "Object keys must be strings (not numbers/literals) at position 1"},
        {"{\"a\"::1}", "Double colon (::) at position 5"},
        {"[1 2]", "Missing comma between values at position 3"},
        {"\xEF\xBB\xBF", "Failed to initialize Stage 1"},
        {std::string("\xFF\xFE\x3D\xD8\x41\x00", 6), "Failed to read character at position 0 (encoding=UTF-16LE, remaining=4 bytes)"},
    };
    for (const Case &c : cases) {
        Doc d(c.in);
        EXPECT_EQ(d.h, nullptr) << c.in;
        EXPECT_STREQ(zyr_json_get_last_error(), c.error) << c.in;
    }
    EXPECT_EQ(zyr_json_parse_buffer(nullptr, 3), nullptr);
    EXPECT_STREQ(zyr_json_get_last_error(), "NULL JSON buffer");
    EXPECT_EQ(zyr_json_parse_buffer("x", 0), nullptr);
    EXPECT_STREQ(zyr_json_get_last_error(), "Empty JSON buffer");
    EXPECT_EQ(zyr_json_parse_string(""), nullptr);
    EXPECT_STREQ(zyr_json_get_last_error(), "Empty JSON string");
    EXPECT_EQ(zyr_json_parse_string(nullptr), nullptr);
    EXPECT_STREQ(zyr_json_get_last_error(), "NULL JSON string");
    int err = -1;
    EXPECT_EQ(zyr_json_tokener_parse_verbose("", &err), nullptr);
    EXPECT_EQ(err, 2);
    zyr_json_t *ok = zyr_json_tokener_parse_verbose("[]", &err);
    EXPECT_EQ(err, 0);
    zyr_json_object_free(ok);
    EXPECT_STREQ(zyr_json_tokener_error_desc(2), "unexpected end of data");
    EXPECT_STREQ(zyr_json_tokener_error_desc(13), "unknown error");
    // lenient forms the tape builder accepts as they stand
    for (const char *t : {"[1:2]", "[[1][2]]", "{\"a\",\"b\":1}", "{\"a\"}", "1 2", "1,2"}) {
        Doc d(t);
        EXPECT_NE(d.h, nullptr) << t;
    }
}

// ---- fused and staged parsers agree -----------------------------------------------

bool staged_tape(const std::string &t, std::vector<uint64_t> *out)
{
    zyr_json_stage1_t *s = zyr_json_stage1_create((const uint8_t *)t.data(), t.size());
    bool ok = s && !zyr_json_stage1_run_ref(s) && s->count && zyr_json_detail::pair_brackets(s);
    for (size_t k = 0; ok && k < s->count; k++) {
        const zyr_json_struct_index_t &e = s->indices[k];
        if (e.kind == ZYR_JSON_TOKEN_STRING)
            ok = zyr_json_detail::check_string((const uint8_t *)t.data(), e.offset, e.offset + e.length - 1);
    }
    if (ok) {
        std::vector<uint64_t> tape(2 * s->count + 2);
        size_t n = 0;
        ok = zyr_json_detail::tape_build_into(s->indices, s->count, (const uint8_t *)t.data(), t.size(), tape.data(), &n);
        tape.resize(n);
        *out = tape;
    }
    zyr_json_stage1_free(s);
    return ok;
}

void expect_same(const std::string &t)
{
    std::vector<uint64_t> slow;
    bool s = staged_tape(t, &slow);
    for (int path : {0, 1, 2, 3, 4, 5}) {  // byte scans, SSE2, AVX2, AVX-512, its index on every text, its block parse on every text
        uint64_t *fast = nullptr;
        size_t n = 0;
        bool f = zyr_json_detail::parse_fast((const uint8_t *)t.data(), t.size(), &fast, &n, path);
        ASSERT_EQ(f, s) << "path " << path << " text: " << t;
        if (path == 5)  // the block parse on every text, indented text too
            ASSERT_STRNE(zyr_json_detail::parse_fast_last_path(), "AVX-512 structural index") << t;
        if (f) {
            ASSERT_EQ(n, slow.size()) << t;
            EXPECT_EQ(0, memcmp(fast, slow.data(), n * 8)) << t;
        }
        free(fast);
    }
}

TEST(JsonParseTest, FusedAndStagedParsersAgree)
{
    const char *seeds[] = {
        R"({"result":{"txs":[{"hash":"0xAB","value":"1000000000000000000","ts":1700000000,"ok":true}]},"errors":null})",
        R"([1,-2.5e-3,"a\"b\\c\u00e9\uD83D\uDE00",[[]],{},{"k":[null,false]}])",
        // number forms at the edges of the values the parse keeps
        ("[0,-0,-0.0,1e5,1E+2,12345678901234567890,-9223372036854775808,9223372036854775807,0.000123,"
         "1.7976931348623157e308,123456789.123456789,4.9e-324,1e23,-65.61361699999998]"),
        "[\"0123456789abcdef0123456789ABCDEF\\\"inside\\\\ and a long tail of text\tto cross blocks\"]",
        "[1:2]", "{\"a\",\"b\":1}", "{\"a\"}", "1 2", ",", "[\"\\u12\"]\"", "[\"\\uD83Dx\"]", "\"\\uDBFF\\uDFFF\"",
        // pretty-printed, keys with a raw tab and an escape, an empty object and array
        "{\n  \"a\": \"x\",\n\t\"b\tc\": [1, {\"d\\\"\": \"e\"}],\n  \"f\": {},\n  \"g\": [ ]\n}\n",
    };
    std::mt19937 rng(7);
    const char alphabet[] = "{}[]:,\"\\u0123456789abcdefDE.-+eEtrunlsfx \t\n\x01\x7f\xc3";
    for (const char *seed : seeds) {
        expect_same(seed);
        std::string base(seed);
        for (int i = 0; i < 3000; i++) {
            std::string m = base;
            int edits = 1 + (int)(rng() % 3);
            for (int k = 0; k < edits && !m.empty(); k++) {
                size_t at = rng() % m.size();
                char c = alphabet[rng() % (sizeof(alphabet) - 1)];
                switch (rng() % 3) {
                case 0: m[at] = c; break;
                case 1: m.insert(at, 1, c); break;
                default: m.erase(at, 1);
                }
            }
            if (!m.empty()) expect_same(m);
        }
    }
}

// A key found through the block masks may run into the next block: its opening quote,
// its bytes, its closing quote and the indentation before it are placed across a block
// edge at every offset, with keys that are plain, escaped, not UTF-8 or cut (a control
// byte or a backslash where the closing quote should be, a colon right after it), after
// a comma and right after the object's brace. Every path must build the staged tape or
// refuse with it.
TEST(JsonParseTest, KeysAcrossBlockEdgesAgree)
{
    const std::string members[] = {
        "\"key\": 1",   "\"k\\\"ey\": 1",   "\"ab\\: 1",          "\"ab\x01: 1",     "\"ab\tc\": 1",
        "\"caf\xc3\xa9\": 1", "\"\xc3\": 1", "\"\": 1", "\"" + std::string(80, 'x') + "\": 1", "\"ab\x01\": 1",
        "\"a\" : 1",    "\"a\"\n:\n1",   "\"ab\\u00e9\": 1",  "x\": 1",
    };
    for (const std::string &m : members) {
        for (size_t pad = 0; pad < 140; pad++) {
            const std::string ws(pad, pad % 3 ? ' ' : '\t');
            expect_same("{\"first\": 0,\n" + ws + m + ",\n \"last\": [true]}");
            expect_same("{\n" + ws + m + "}");
            expect_same("[" + std::string(pad, '7') + ", {" + m + "}]");
        }
    }
}

// The structural index classifies the text a chunk of 4096 bytes at a time, 64 bytes a step,
// carrying across each edge whether the next byte is escaped, inside a string or inside a
// run of other bytes, whether the open string holds a backslash or a \u, and the UTF-8
// sequence left open. Each piece here
// starts at every offset around a chunk edge (so its backslashes, quotes and digits fall on
// either side of it), in indented and in compact text, and a string and a run of whitespace
// each span whole chunks: every path must build the staged tape or refuse with it.
TEST(JsonParseTest, IndexAcrossChunkEdgesAgree)
{
    const std::string pieces[] = {
        "\"a\\\\\\\"b\"", "\"\\\\\\\\\"", "\"x\\u00e9\\uD83D\\uDE00y\"", "\"\\uD83Dz\"", "\"\\u12G4\"",
        "\"\\q\"",          "\"a\x01\"",      "\"tab\there\"",                 "12345.678e-3", "-0",
        "true",             "nullx",          "\"unterminated",                "\"ab\\\"",       "{\"k\\n\": [1, 2]}",
        // UTF-8 (checked within the index's blocks, its open sequence carried over the edge):
        // whole characters of two to four bytes, one cut short by a letter, one by the
        // closing quote, one by the next character's lead, an encoded surrogate
        "\"\xC3\xA9\xE6\x9D\xB1\xF0\x9F\x98\x80\"", "\"\xE2\x82z\"", "\"\xF0\x9F\x98\"", "\"\xE2\x82\xC3\xA9\"",
        "\"\xED\xA0\x80\"",
    };
    const size_t edge = 4096;
    for (const std::string &p : pieces) {
        for (size_t at = edge - 70; at <= edge + 4; at++) {
            expect_same("[\n" + std::string(at - 2, ' ') + p + ",\n 1]");
            expect_same("[" + std::string(at - 1, '7') + ", " + p + "]");
            std::string compact = "[";
            while (compact.size() + 2 < at) compact += "0,";
            expect_same(compact + std::string(at - compact.size(), ' ') + p + "]");
        }
    }
    expect_same("{\n  \"long\": \"" + std::string(9000, 'a') + "\\n\" ,\n  \"x\": 1\n}");
    // a string whose backslash (or \u, a lone surrogate among them) comes first and whose
    // blocks after it hold none, in the first chunk and in a later one, through two chunk
    // edges: the string with a backslash is still open where the blocks without one run
    for (const size_t lead : {1u, 5000u}) {
        for (const char *head : {"\\n", "\\u00e9", "\\uD800", "\\\\"}) {
            for (const char *tail : {"", "\\t", "\\uDC00"}) {
                const std::string string = "\"" + std::string(head) + std::string(9000, 'c') + tail + "\"";
                expect_same("[\n" + std::string(lead, ' ') + string + ",\n 1\n]");
            }
        }
    }
    expect_same("{\n  \"gap\":" + std::string(9000, ' ') + "[true]\n}");
    expect_same("[\n \"" + std::string(9000, 'b') + "\x02\"\n]");
}

// The index checks the letter after each backslash by a look-up of its low seven bits, and
// sends a text with a control byte other than tab, line feed or carriage return anywhere,
// in a string or out of one, to the block parse. Every byte value, after a backslash, inside
// a string and between tokens, each at the offsets around a block edge; and blocks of more
// than 32 positions (each written in two parts) in indented and compact text. Every path must
// build the staged tape or refuse with it, and where the processor runs the index it must
// take those plain texts itself (a fault there would only send them to the block parse).
TEST(JsonParseTest, IndexEscapeLettersAndControlBytesAgree)
{
    for (int c = 0; c < 256; c++) {
        const std::string ch(1, (char)c);
        for (size_t pad = 56; pad <= 66; pad++) {
            const std::string ws = "[\n" + std::string(pad, ' ');
            expect_same(ws + "\"\\" + ch + "x\",\n 1]");
            expect_same(ws + "\"a" + ch + "\",\n 1]");
            expect_same(ws + "1," + ch + "2,\n 3]");
        }
    }
    // the kernel path 4 takes for a text, or null where the staged path refuses it
    const auto kernel = [](const std::string &t) -> std::string {
        uint64_t *tape = nullptr;
        size_t n = 0;
        const bool ok = zyr_json_detail::parse_fast((const uint8_t *)t.data(), t.size(), &tape, &n, 4);
        free(tape);
        return ok ? zyr_json_detail::parse_fast_last_path() : "refused";
    };
    const std::string index = "AVX-512 structural index";
    // by the processor, not by the index (an index that gave up on every text would otherwise
    // turn these checks off)
#if defined(__x86_64__)
    const bool runs_index = zyr_cpu_arch_is_available(ZYR_CPU_ARCH_AVX512) && __builtin_cpu_supports("avx512vbmi") &&
                            __builtin_cpu_supports("avx512vbmi2") && __builtin_cpu_supports("pclmul");
#else
    const bool runs_index = false;
#endif
    if (runs_index) EXPECT_EQ(kernel("[\n  1\n]"), index);
    std::string many;
    for (int k = 0; k < 100; k++) many += k % 7 ? "0," : "\"s\",";
    for (size_t pad = 0; pad < 64; pad++) {
        for (const std::string &t : {"{\n" + std::string(200 + pad, ' ') + "\"a\": [" + many + "1]\n}",
                                     "[" + std::string(pad + 1, '7') + "," + many + "1]"}) {
            expect_same(t);
            if (runs_index) EXPECT_EQ(kernel(t), index) << t;
        }
    }
    if (runs_index) EXPECT_EQ(kernel("[\n \"a\\/\\u00e9\\n\"\n]"), index);
}

// On the AVX-512 path the block parse's UTF-8 check runs ahead of it, 4096 bytes at a time,
// its open sequence carried from one window to the next, and the lenient loop (after the
// plain states gave up on a colon in an array) takes it up where it stands. Whole and broken
// characters start at every offset around the first two window edges of compact text, which
// then ends, after a lenient form at the start and without one: every path must build the
// staged tape or refuse with it.
TEST(JsonParseTest, UTF8CheckAheadOfTheBlockParseAgrees)
{
    const std::string chars[] = {"\xC3\xA9", "\xE6\x9D\xB1", "\xF0\x9F\x98\x80", "\xC3",
                                 "\xE2\x82",  "\xED\xA0\x80", "\x80"};
    for (const std::string &c : chars) {
        for (size_t edge : {4096u, 8192u}) {
            for (size_t at = edge - 6; at <= edge + 3; at++) {
                for (const char *head : {"[0,", "[0:1,"}) {
                    std::string t = head;
                    while (t.size() + 3 <= at) t += "0,";
                    t += std::string(at - 1 - t.size(), ' ') + "\"" + c + "\",1]";
                    expect_same(t);
                }
            }
        }
    }
}

// On the AVX-512 path the block parse's masks are classified a window of 4096 bytes at a time,
// and a key whose quotes lie in two blocks (or wholly in the next one, after whitespace) has
// the next block's masks taken for its closing quote. Keys of compact text open at every
// offset around the first two window edges, their closing quotes in the same block, the
// next one or the next window, with strings and keys after them in the new window: every path
// builds the staged tape, and the plain states take each text themselves (a scan that went
// wrong there would only hand the text to the general loop, whose tape hides the fault).
TEST(JsonParseTest, KeysAcrossTheBlockParseWindowsAgree)
{
    for (size_t edge : {4096u, 8192u}) {
        for (size_t at = edge - 70; at <= edge + 3; at++) {
            for (size_t len : {1u, 7u, 40u, 62u}) {
                for (const char *gap : {"", " ", "\n "}) {
                    std::string t = "[";
                    while (t.size() + 9 <= at) t += "{\"a\":0},";
                    t += std::string(at - 1 - t.size(), ' ') + "{" + gap + "\"" + std::string(len, 'k') +
                         "\":\"v\",\"b\":[\"w\",{\"c\":\"x y\"}]}]";
                    expect_same(t);
                    if (testing::Test::HasFatalFailure()) return;
                    uint64_t *tape = nullptr;
                    size_t n = 0;
                    ASSERT_TRUE(zyr_json_detail::parse_fast((const uint8_t *)t.data(), t.size(), &tape, &n, 3));
                    free(tape);
                    EXPECT_FALSE(zyr_json_detail::parse_fast_last_general()) << "plain states gave up: " << t;
                }
            }
        }
    }
}

// The number conversions that take runs of digits in a vector register (the AVX2 parses) at
// their edges: integers of 1 to 33 digits, 1 to 9 integer digits with 1 to 18 fraction
// digits, signs, leading zeros, exponents (the long way), each inside a text with digits
// after it and again with 0 to 30 bytes left after it; every path keeps the staged tape's
// words and refuses what it refuses. A fraction whose digits make at most 2^53 is
// converted on the tape to the library's double, never left to the reading.
TEST(JsonParseTest, NumberConversionsAgreeAtTheirEdges)
{
    std::mt19937_64 r(11);
    auto digits = [&](size_t count, bool lead) {
        std::string d;
        for (size_t k = 0; k < count; k++) d += (char)('0' + (k == 0 && lead ? 1 + r() % 9 : r() % 10));
        return d;
    };
    std::vector<std::string> nums = {"0", "-0", "-0.0", "0.0000000000000000", "0.5000000000000000",
                                     "9007199254740993", "9007199254740993.0", "4503599627370496.5", "0.1e1"};
    for (size_t id = 1; id <= 33; id++) {
        const std::string d = digits(id, true);
        nums.push_back(d);
        nums.push_back("-" + d);
        for (size_t fd = 1; fd <= 18 && id <= 9; fd++) {
            const std::string f = d + "." + digits(fd, false);
            for (const std::string &n : {f, "-" + f, f + "e" + std::to_string(fd % 5), f + "E-" + std::to_string(fd),
                                         "0." + digits(fd, false), "-0." + std::string(fd, '0') + "7"})
                nums.push_back(n);
        }
    }
    std::string all = "[";
    for (const std::string &n : nums) {
        all += n + ",";
        for (size_t left = 0; left <= 30; left++) {
            expect_same("[" + n + "]" + std::string(left, ' '));
            if (testing::Test::HasFatalFailure()) return;
        }
        expect_same("[" + n + "," + digits(31, true) + "]");
        expect_same("{\"k\":" + n + "}");
    }
    all += "0]";
    expect_same(all);
    for (const char *bad : {"01", "-01.5", "1.", "1.e5", "-", "-.5", ".5", "1.5e", "12345678901.", "1234567.x"}) {
        expect_same(std::string("[") + bad + "," + digits(31, true) + "]");
        expect_same(std::string("[") + bad + "]");
    }
    for (int path : {0, 1, 2, 3, 4, 5}) {
        uint64_t *tape = nullptr;
        size_t count = 0;
        ASSERT_TRUE(zyr_json_detail::parse_fast((const uint8_t *)all.data(), all.size(), &tape, &count, path));
        size_t k = 2;  // after the root and the array's start
        for (const std::string &n : nums) {
            ASSERT_EQ(ZYR_JSON_TAPE_TYPE(tape[k]), (unsigned)ZYR_JSON_TAPE_NUMBER) << n;
            const size_t dot = n.find('.');
            std::string mant = n;
            mant.erase(std::remove(mant.begin(), mant.end(), '-'), mant.end());
            mant.erase(std::remove(mant.begin(), mant.end(), '.'), mant.end());
            if (dot != std::string::npos && n.find_first_of("eE") == std::string::npos && mant.size() <= 19 &&
                strtoull(mant.c_str(), nullptr, 10) <= (1ULL << 53)) {
                const double want = strtod(n.c_str(), nullptr);
                EXPECT_EQ(0, memcmp(&tape[k + 1], &want, 8)) << "path " << path << ": " << n;
            }
            k += 2;
        }
        free(tape);
    }
}

// The block scans read 64 bytes at a time but never past the text: each document here
// ends on the last byte of a page whose next page is unreadable, so a read beyond its end
// would crash. Lengths run over every remainder of a block, with the text's last bytes
// inside a string, a number, whitespace or a literal, and both paths agree throughout.
TEST(JsonParseTest, FusedParserReadsNothingPastTheText)
{
    const size_t page = (size_t)sysconf(_SC_PAGESIZE);
    uint8_t *map = (uint8_t *)mmap(nullptr, 2 * page, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    ASSERT_NE(map, MAP_FAILED);
    ASSERT_EQ(mprotect(map + page, page, PROT_NONE), 0);
    const std::string tails[] = {"\"tail of a string\"]", "12345.678e-9]", "true ]   \n  ", "null]", "\"\\u00e9\"]",
                                 "\"open string", "-", "\"x\\"};
    for (const std::string &tail : tails) {
        for (size_t pad = 0; pad < 140; pad++) {
            std::string t = "[{\"k\": [7]},\n  \"" + std::string(pad, 'a') + "\", " + tail;
            ASSERT_LE(t.size(), page);
            uint8_t *at = map + page - t.size();
            memcpy(at, t.data(), t.size());
            std::vector<uint64_t> slow;
            bool s = staged_tape(t, &slow);
            for (int path : {0, 1, 2, 3, 4, 5}) {
                uint64_t *fast = nullptr;
                size_t n = 0;
                bool f = zyr_json_detail::parse_fast(at, t.size(), &fast, &n, path);
                ASSERT_EQ(f, s) << "path " << path << " text: " << t;
                if (f) {
                    EXPECT_TRUE(n == slow.size() && !memcmp(fast, slow.data(), n * 8)) << t;
                }
                free(fast);
            }
        }
    }
    munmap(map, 2 * page);
}

// ---- reading ----------------------------------------------------------------------

TEST(JsonReadTest, MemberGettersAndTheirSearches)
{
    Doc d(R"({"a":1,"a":2,"\u0062":5,"big":4294967297,"over":9223372036854775808,"under":-9223372036854775809,
             "umax":18446744073709551615,"frac":1.5,"neg":-1,"s":"true","t":true,"z":null,"str":"h\u00e9",
             "obj":{"x":[10,20]},"arr":[1,"two",{"three":3},[4],2.5,false]})");
    ASSERT_NE(d.h, nullptr) << zyr_json_get_last_error();
    zyr_json_t *h = d.h;
    EXPECT_EQ(zyr_json_object_get_double(h, "a"), 2.0);  // decoded search: last wins
    EXPECT_EQ(zyr_json_object_get_int64(h, "a"), 2);      // every reader: the last wins
    zyr_json_t *v = nullptr;
    ASSERT_TRUE(zyr_json_object_get_ex(h, "a", &v));
    EXPECT_EQ(zyr_json_get_int(v), 2);
    zyr_json_object_free(v);
    EXPECT_TRUE(zyr_json_object_has_key(h, "b"));  // escaped key found decoded by every reader
    EXPECT_EQ(zyr_json_object_get_int64(h, "b"), 5);
    EXPECT_EQ(zyr_json_object_get_int(h, "big"), 0);  // beyond int: refused, not cut to 1
    EXPECT_EQ(zyr_json_object_get_int64(h, "over"), 0);
    EXPECT_EQ(zyr_json_object_get_int64(h, "under"), 0);  // out of range: refused, not clamped
    EXPECT_EQ(zyr_json_object_get_uint64(h, "umax"), UINT64_MAX);
    EXPECT_EQ(zyr_json_object_get_uint64(h, "frac"), 0u);
    EXPECT_EQ(zyr_json_object_get_uint64(h, "neg"), 0u);  // no unsigned value: refused, not wrapped
    EXPECT_EQ(zyr_json_object_get_int64(h, "frac"), 0);  // no integer: refused, not truncated
    uint64_t u = 0;
    EXPECT_TRUE(zyr_json_object_get_uint64_ext(h, "over", &u));
    EXPECT_EQ(u, 9223372036854775808ULL);
    EXPECT_FALSE(zyr_json_object_get_uint64_ext(h, "missing", &u));
    EXPECT_FALSE(zyr_json_object_get_bool(h, "s"));
    EXPECT_TRUE(zyr_json_object_get_bool(h, "t"));
    const char *s1 = zyr_json_object_get_string(h, "str");
    EXPECT_STREQ(s1, "h\xC3\xA9");
    EXPECT_EQ(zyr_json_object_get_string(h, "str"), s1);  // kept by the document
    EXPECT_EQ(zyr_json_object_get_string(h, "a"), nullptr);
    EXPECT_EQ(zyr_json_object_get_string(nullptr, "a"), nullptr);
    EXPECT_EQ(zyr_json_object_get_array(h, "obj"), nullptr);
    zyr_json_t *obj = zyr_json_object_get_object(h, "obj");
    ASSERT_NE(obj, nullptr);
    zyr_json_t *x = zyr_json_object_get_array(obj, "x");
    zyr_json_object_free(obj);
    ASSERT_NE(x, nullptr);
    EXPECT_EQ(zyr_json_array_length(x), 2u);
    EXPECT_EQ(zyr_json_array_get_int(x, 1), 20);
    zyr_json_object_free(x);
    EXPECT_EQ(zyr_json_object_length(h), 15u);

    zyr_json_t *arr = zyr_json_object_get_array(h, "arr");
    ASSERT_NE(arr, nullptr);
    EXPECT_EQ(zyr_json_array_length(arr), 6u);
    EXPECT_STREQ(zyr_json_array_get_string(arr, 1), "two");
    EXPECT_EQ(zyr_json_array_get_double(arr, 4), 2.5);
    EXPECT_FALSE(zyr_json_array_get_bool(arr, 5));
    EXPECT_EQ(zyr_json_array_get_array(arr, 2), nullptr);
    zyr_json_t *three = zyr_json_array_get_object(arr, 2);
    EXPECT_EQ(zyr_json_object_get_int(three, "three"), 3);
    zyr_json_object_free(three);
    zyr_json_t *four = zyr_json_array_get_array(arr, 3);
    EXPECT_EQ(write(four), "[4]");
    zyr_json_object_free(four);
    EXPECT_EQ(zyr_json_array_get_idx(arr, 6), nullptr);
    zyr_json_object_free(arr);
}

// Every reader gives a value only when it holds it exactly, and all of them read the
// same member: keys decoded, the last of repeated keys. Parsed and built documents alike.
TEST(JsonReadTest, ReadersRefuseWhatTheyCannotHoldAndAgreeOnKeys)
{
    Doc d(R"({"frac":1.9,"neg":-1,"negf":-5.0,"big":4294967297,"a":1,"a":2,"\u0061mount":7,
             "half":-0.5,"whole":1.0e2,"small":-2147483648,"huge":1e300})");
    ASSERT_NE(d.h, nullptr) << zyr_json_get_last_error();
    zyr_json_t *b = zyr_json_object_new();
    zyr_json_object_add_double(b, "frac", 1.9);
    zyr_json_object_add_int(b, "neg", -1);
    zyr_json_object_add_double(b, "negf", -5.0);
    zyr_json_object_add_int64(b, "big", 4294967297LL);
    zyr_json_object_add_int(b, "a", 2);
    zyr_json_object_add_int(b, "amount", 7);
    zyr_json_object_add_double(b, "half", -0.5);
    zyr_json_object_add_double(b, "whole", 100.0);
    zyr_json_object_add_int(b, "small", INT_MIN);
    zyr_json_object_add_double(b, "huge", 1e300);
    zyr_json_object_add_double(b, "nan", NAN);
    uint256_t wide = {0, ((uint128_t)1 << 64) | 3};
    zyr_json_object_add_uint256(b, "wide", &wide);
    struct Case {
        const char *key;
        bool i_ok;
        int64_t i;
        bool u_ok;
        uint64_t u;
        int narrow;
        double dbl;
    } cases[] = {
        {"frac", false, 0, false, 0, 0, 1.9},
        {"neg", true, -1, false, 0, -1, -1.0},
        {"negf", true, -5, false, 0, -5, -5.0},
        {"big", true, 4294967297LL, true, 4294967297ULL, 0, 4294967297.0},
        {"a", true, 2, true, 2, 2, 2.0},
        {"amount", true, 7, true, 7, 7, 7.0},
        {"half", false, 0, false, 0, 0, -0.5},
        {"whole", true, 100, true, 100, 100, 100.0},
        {"small", true, INT_MIN, false, 0, INT_MIN, (double)INT_MIN},
        {"huge", false, 0, false, 0, 0, 1e300},
    };
    for (zyr_json_t *h : {d.h, b}) {
        for (const auto &c : cases) {
            SCOPED_TRACE(std::string(c.key) + (h == b ? " (built)" : " (parsed)"));
            int64_t i = 42;
            uint64_t u = 42;
            EXPECT_EQ(zyr_json_object_get_int64_ext(h, c.key, &i), c.i_ok);
            EXPECT_EQ(i, c.i_ok ? c.i : 42);
            EXPECT_EQ(zyr_json_object_get_int64(h, c.key), c.i_ok ? c.i : 0);
            EXPECT_EQ(zyr_json_object_get_int(h, c.key), c.narrow);
            // The unsigned member readers of a parsed document take integer forms only.
            bool u_form = c.u_ok && (h == b || (strcmp(c.key, "negf") && strcmp(c.key, "whole")));
            EXPECT_EQ(zyr_json_object_get_uint64_ext(h, c.key, &u), u_form);
            EXPECT_EQ(u, u_form ? c.u : 42);
            EXPECT_EQ(zyr_json_object_get_double(h, c.key), c.dbl);
            EXPECT_TRUE(zyr_json_object_has_key(h, c.key));
            // The handle's own readers give the same as the member readers.
            zyr_json_t *v = nullptr;
            ASSERT_TRUE(zyr_json_object_get_ex(h, c.key, &v));
            EXPECT_EQ(zyr_json_get_int64(v), c.i_ok ? c.i : 0);
            EXPECT_EQ(zyr_json_get_int(v), c.narrow);
            EXPECT_EQ(zyr_json_get_uint64(v), c.u_ok ? c.u : 0);
            EXPECT_EQ(zyr_json_get_double(v), c.dbl);
            zyr_json_object_free(v);
        }
    }
    // Built documents only: NaN and a 256-bit amount above 64 bits have no integer reading.
    int64_t i = 42;
    uint64_t u = 42;
    EXPECT_FALSE(zyr_json_object_get_int64_ext(b, "nan", &i));
    EXPECT_FALSE(zyr_json_object_get_uint64_ext(b, "nan", &u));
    EXPECT_FALSE(zyr_json_object_get_uint64_ext(b, "wide", &u));
    EXPECT_EQ(u, 42u);
    zyr_json_object_free(b);
    // Array elements and the iterator read the same way.
    Doc a("[1.9,-1,4294967297,-2147483649]");
    EXPECT_EQ(zyr_json_array_get_int64(a.h, 0), 0);
    EXPECT_EQ(zyr_json_array_get_int(a.h, 1), -1);
    EXPECT_EQ(zyr_json_array_get_int(a.h, 2), 0);
    EXPECT_EQ(zyr_json_array_get_int(a.h, 3), 0);
    zyr_json_iterator_t it;
    ASSERT_TRUE(zyr_json_iterator_init(&it, d.h));
    ASSERT_TRUE(zyr_json_iterator_enter(&it));
    ASSERT_TRUE(zyr_json_iterator_find_key(&it, "a", 1));
    ASSERT_TRUE(zyr_json_iterator_get_int64(&it, &i));
    EXPECT_EQ(i, 2);
    ASSERT_TRUE(zyr_json_iterator_init(&it, d.h));
    ASSERT_TRUE(zyr_json_iterator_enter(&it));
    ASSERT_TRUE(zyr_json_iterator_find_key(&it, "amount", 6));
    ASSERT_TRUE(zyr_json_iterator_get_int64(&it, &i));
    EXPECT_EQ(i, 7);
}

TEST(JsonReadTest, TypesModesAndLifetime)
{
    Doc d("[1.5,null,\"x\"]");
    zyr_json_t *n = zyr_json_array_get_idx(d.h, 0);
    EXPECT_EQ(zyr_json_get_type(n), ZYR_JSON_TYPE_INT);  // a parsed number is type 3
    EXPECT_TRUE(zyr_json_is_int(n));
    EXPECT_FALSE(zyr_json_is_double(n));
    EXPECT_EQ(zyr_json_get_double(n), 1.5);
    zyr_json_t *nul = zyr_json_array_get_idx(d.h, 1);
    EXPECT_TRUE(zyr_json_is_null(nul));
    EXPECT_TRUE(zyr_json_is_null(nullptr));
    EXPECT_EQ(zyr_json_get_mode(nullptr), 1u);
    EXPECT_FALSE(zyr_json_is_immutable(nullptr));
    EXPECT_TRUE(zyr_json_is_immutable(d.h));
    zyr_json_t *str = zyr_json_array_get_idx(d.h, 2);
    zyr_json_object_free(d.h);  // sub-handles keep the document alive
    d.h = nullptr;
    EXPECT_STREQ(zyr_json_get_string(str), "x");
    zyr_json_object_free(str);
    zyr_json_object_free(nul);
    zyr_json_object_ref(n);
    zyr_json_object_free(n);
    EXPECT_EQ(zyr_json_get_double(n), 1.5);
    n->ref_count = 0;  // a count of 0 is released by the first free
    zyr_json_object_free(n);
}

void collect(const char *key, zyr_json_t *value, void *user)
{
    std::string &s = *(std::string *)user;
    s += key;
    s += "=" + write(value) + ";";
}

TEST(JsonReadTest, ForeachInDocumentOrder)
{
    Doc d(R"({"b":1,"a":[2],"c":{"d":null}})");
    std::string seen;
    zyr_json_object_foreach(d.h, collect, &seen);
    EXPECT_EQ(seen, "b=1;a=[2];c={\"d\":null};");
    zyr_json_t *m = zyr_json_object_new();
    zyr_json_object_add_int(m, "y", 1);
    zyr_json_object_add_string(m, "x", "s");
    seen.clear();
    zyr_json_object_foreach(m, collect, &seen);
    EXPECT_EQ(seen, "y=1;x=\"s\";");
    zyr_json_object_free(m);
}

TEST(JsonIteratorTest, WalkEnterExitAndCounts)
{
    Doc d("[1,[2,3],4]");
    zyr_json_iterator_t *it = zyr_json_iterator_new(d.h);
    ASSERT_NE(it, nullptr);
    EXPECT_EQ(zyr_json_iterator_type(it), ZYR_JSON_TYPE_ARRAY);
    EXPECT_EQ(zyr_json_iterator_array_length(it), 3u);
    ASSERT_TRUE(zyr_json_iterator_enter(it));
    EXPECT_EQ(zyr_json_iterator_type(it), ZYR_JSON_TYPE_INT);
    ASSERT_TRUE(zyr_json_iterator_next(it));
    EXPECT_EQ(zyr_json_iterator_type(it), ZYR_JSON_TYPE_ARRAY);
    ASSERT_TRUE(zyr_json_iterator_next(it));
    int64_t v = 0;
    ASSERT_TRUE(zyr_json_iterator_get_int64(it, &v));
    EXPECT_EQ(v, 4);
    EXPECT_FALSE(zyr_json_iterator_next(it));
    EXPECT_FALSE(zyr_json_iterator_at_end(it));
    ASSERT_TRUE(zyr_json_iterator_get_int64(it, &v));
    EXPECT_EQ(v, 4);
    zyr_json_iterator_reset(it);
    EXPECT_EQ(zyr_json_iterator_get_position(it), 0u);
    EXPECT_EQ(zyr_json_iterator_type(it), ZYR_JSON_TYPE_OBJECT);  // the root marker
    zyr_json_iterator_free(it);

    Doc e("[[1],2]");
    it = zyr_json_iterator_new(e.h);
    zyr_json_iterator_enter(it);
    zyr_json_iterator_enter(it);
    EXPECT_TRUE(zyr_json_iterator_exit(it));
    ASSERT_TRUE(zyr_json_iterator_get_int64(it, &v));
    EXPECT_EQ(v, 2);
    zyr_json_iterator_free(it);

    Doc empty("[[]]");
    it = zyr_json_iterator_new(empty.h);
    zyr_json_iterator_enter(it);
    zyr_json_iterator_enter(it);
    EXPECT_TRUE(zyr_json_iterator_at_end(it));
    zyr_json_iterator_free(it);

    Doc deep(std::string(65, '[') + std::string(65, ']'));
    it = zyr_json_iterator_new(deep.h);
    for (int i = 0; i < 64; i++) ASSERT_TRUE(zyr_json_iterator_enter(it));
    EXPECT_FALSE(zyr_json_iterator_enter(it));
    zyr_json_iterator_free(it);
    EXPECT_EQ(zyr_json_iterator_new(nullptr), nullptr);
    zyr_json_t *m = zyr_json_object_new();
    EXPECT_EQ(zyr_json_iterator_new(m), nullptr);
    zyr_json_object_free(m);
}

TEST(JsonIteratorTest, NumbersStringsAndKeys)
{
    Doc d(R"([1e5,15,-0.5,9223372036854775808,-9223372036854775809,-1,99999999999999999999,1e400,1e-400,"\uD83D\uDE00\u00e9"])");
    zyr_json_iterator_t it;
    ASSERT_TRUE(zyr_json_iterator_init(&it, d.h));
    zyr_json_iterator_enter(&it);
    const int types[] = {ZYR_JSON_TYPE_DOUBLE, ZYR_JSON_TYPE_INT, ZYR_JSON_TYPE_DOUBLE};
    for (int t : types) {
        EXPECT_EQ(zyr_json_iterator_type(&it), t);
        zyr_json_iterator_next(&it);
    }
    int64_t i64;
    uint64_t u64;
    double dbl;
    // Out of range either way, or negative for an unsigned reading: refused.
    EXPECT_FALSE(zyr_json_iterator_get_int64(&it, &i64));  // 9223372036854775808
    zyr_json_iterator_next(&it);
    EXPECT_FALSE(zyr_json_iterator_get_int64(&it, &i64));  // -9223372036854775809
    zyr_json_iterator_next(&it);
    EXPECT_FALSE(zyr_json_iterator_get_uint64(&it, &u64));  // -1
    ASSERT_TRUE(zyr_json_iterator_get_int64(&it, &i64));
    EXPECT_EQ(i64, -1);
    zyr_json_iterator_next(&it);
    EXPECT_FALSE(zyr_json_iterator_get_uint64(&it, &u64));  // 99999999999999999999
    zyr_json_iterator_next(&it);
    EXPECT_FALSE(zyr_json_iterator_get_double(&it, &dbl));
    zyr_json_iterator_next(&it);
    EXPECT_TRUE(zyr_json_iterator_get_double(&it, &dbl));
    zyr_json_iterator_next(&it);
    char *s = zyr_json_iterator_get_string_dup(&it);
    EXPECT_STREQ(s, "\xF0\x9F\x98\x80\xC3\xA9");
    free(s);
    const char *raw;
    size_t len;
    ASSERT_TRUE(zyr_json_iterator_get_string(&it, &raw, &len));
    EXPECT_EQ(std::string(raw, len), "\\uD83D\\uDE00\\u00e9");

    Doc o(R"({"a":1,"b":2,"b":3,"\u0063":4})");
    ASSERT_TRUE(zyr_json_iterator_init(&it, o.h));
    EXPECT_FALSE(zyr_json_iterator_find_key(&it, "a", 1));  // not inside a container
    EXPECT_EQ(zyr_json_iterator_object_size(&it), 4u);
    zyr_json_iterator_enter(&it);
    ASSERT_TRUE(zyr_json_iterator_find_key(&it, "b", 1));  // the last of repeated keys
    ASSERT_TRUE(zyr_json_iterator_get_int64(&it, &i64));
    EXPECT_EQ(i64, 3);
    uint64_t here = zyr_json_iterator_get_position(&it);
    ASSERT_TRUE(zyr_json_iterator_find_key(&it, "c", 1));  // a key written with an escape
    ASSERT_TRUE(zyr_json_iterator_get_int64(&it, &i64));
    EXPECT_EQ(i64, 4);
    zyr_json_iterator_init(&it, o.h);
    zyr_json_iterator_enter(&it);
    zyr_json_iterator_find_key(&it, "b", 1);
    EXPECT_FALSE(zyr_json_iterator_find_key(&it, "d", 1));
    EXPECT_EQ(zyr_json_iterator_get_position(&it), here);
}

// Integer readings give the number the text holds, exponents applied; a fraction or a
// value outside the reading's range is refused.
TEST(JsonIteratorTest, IntegerReadingsAreExactOrFail)
{
    const std::string long_one = "1" + std::string(99999, '0') + "e-99999";  // 10^5 digits, the value 1
    const std::string long_tiny = "0." + std::string(99999, '0') + "7e100000";  // 7
    struct Case {
        std::string text;
        bool i_ok;
        int64_t i;
        bool u_ok;
        uint64_t u;
    } cases[] = {
        {"1e3", true, 1000, true, 1000},
        {"1.9e3", true, 1900, true, 1900},
        {"100e-2", true, 1, true, 1},
        {"1.5", false, 0, false, 0},
        {"1.9", false, 0, false, 0},
        {"-1.5", false, 0, false, 0},
        {"-0.5", false, 0, false, 0},
        {"2.50e1", true, 25, true, 25},
        {"-5.0", true, -5, false, 0},
        {"-0", true, 0, true, 0},
        {"0e999999999999999999999", true, 0, true, 0},
        {"1e-999999999999999999999", false, 0, false, 0},
        {"1e999999999999999999999", false, 0, false, 0},
        {"12345678900000000000e-10", true, 1234567890, true, 1234567890},
        {"12345678901234567890e-10", false, 0, false, 0},
        {"9.223372036854775807e18", true, INT64_MAX, true, 9223372036854775807ull},
        {"-9.223372036854775808E+18", true, INT64_MIN, false, 0},
        {"9223372036854775808", false, 0, true, 9223372036854775808ull},
        {"1.8446744073709551615e19", false, 0, true, UINT64_MAX},
        {"18446744073709551616", false, 0, false, 0},
        {"-1", true, -1, false, 0},
        {long_one, true, 1, true, 1},
        {long_tiny, true, 7, true, 7},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text.substr(0, 40));
        Doc d("[" + c.text + "]");
        ASSERT_NE(d.h, nullptr) << zyr_json_get_last_error();
        zyr_json_iterator_t it;
        ASSERT_TRUE(zyr_json_iterator_init(&it, d.h));
        ASSERT_TRUE(zyr_json_iterator_enter(&it));
        int64_t i = 42;
        uint64_t u = 42;
        EXPECT_EQ(zyr_json_iterator_get_int64(&it, &i), c.i_ok);
        EXPECT_EQ(i, c.i_ok ? c.i : 42);
        EXPECT_EQ(zyr_json_iterator_get_uint64(&it, &u), c.u_ok);
        EXPECT_EQ(u, c.u_ok ? c.u : 42);
        // The document getters give the reading, or their default 0.
        zyr_json_t *v = zyr_json_array_get_idx(d.h, 0);
        EXPECT_EQ(zyr_json_get_int64(v), c.i_ok ? c.i : 0);
        EXPECT_EQ(zyr_json_get_uint64(v), c.u_ok ? c.u : 0);
        zyr_json_object_free(v);
    }
    // The double reading of a 10^5-digit number is its value.
    Doc d("[" + long_one + "," + long_tiny + "]");
    EXPECT_EQ(zyr_json_array_get_double(d.h, 0), 1.0);
    EXPECT_EQ(zyr_json_array_get_double(d.h, 1), 7.0);
    // The narrow reading refuses what int cannot hold rather than keep its low 32 bits.
    Doc n(R"({"big":4294967297,"e":4.294967297e9,"max":2.147483647e9})");
    EXPECT_EQ(zyr_json_object_get_int(n.h, "big"), 0);
    EXPECT_EQ(zyr_json_object_get_int(n.h, "e"), 0);
    EXPECT_EQ(zyr_json_object_get_int(n.h, "max"), INT_MAX);
}

// Strings are read without copies of their own: escape-free ones in place in the text,
// others decoded once into the document; a string too long for its tape entry to
// measure is found by scanning and reads the same.
TEST(JsonIteratorTest, ReadStringInPlaceOrDecodedOnce)
{
    const std::string long_text(9u << 20, 'x');  // beyond the tape entry's 23-bit length
    Doc d("{\"plain\":\"abc\",\"esc\\u0041\":\"a\\nb\\u0000c\",\"long\":\"" + long_text + "\\t\",\"n\":12}");
    ASSERT_NE(d.h, nullptr) << zyr_json_get_last_error();
    zyr_json_iterator_t it;
    ASSERT_TRUE(zyr_json_iterator_init(&it, d.h));
    ASSERT_TRUE(zyr_json_iterator_enter(&it));
    const char *p = nullptr;
    size_t n = 0;
    ASSERT_TRUE(zyr_json_iterator_read_string(&it, &p, &n));
    EXPECT_EQ(std::string(p, n), "plain");
    EXPECT_EQ(p, d.text.data() + 2);  // in place
    ASSERT_TRUE(zyr_json_iterator_next(&it));
    ASSERT_TRUE(zyr_json_iterator_read_string(&it, &p, &n));
    EXPECT_EQ(std::string(p, n), "abc");
    ASSERT_TRUE(zyr_json_iterator_next(&it));
    ASSERT_TRUE(zyr_json_iterator_read_string(&it, &p, &n));
    EXPECT_EQ(std::string(p, n), "escA");
    ASSERT_TRUE(zyr_json_iterator_next(&it));
    ASSERT_TRUE(zyr_json_iterator_read_string(&it, &p, &n));
    EXPECT_EQ(std::string(p, n), std::string("a\nb\0c", 5));  // an escaped NUL keeps what follows
    const char *again = nullptr;
    ASSERT_TRUE(zyr_json_iterator_read_string(&it, &again, &n));
    EXPECT_EQ(again, p);  // decoded once, kept by the document
    EXPECT_EQ(zyr_json_iterator_read_string(&it, nullptr, &n), false);
    ASSERT_TRUE(zyr_json_iterator_init(&it, d.h));
    ASSERT_TRUE(zyr_json_iterator_enter(&it));
    ASSERT_TRUE(zyr_json_iterator_find_key(&it, "long", 4));
    ASSERT_TRUE(zyr_json_iterator_read_string(&it, &p, &n));
    ASSERT_EQ(n, long_text.size() + 1);
    EXPECT_EQ(p[n - 1], '\t');
    const char *raw = nullptr;
    ASSERT_TRUE(zyr_json_iterator_get_string(&it, &raw, &n));
    EXPECT_EQ(n, long_text.size() + 2);
    ASSERT_TRUE(zyr_json_iterator_next(&it));
    ASSERT_TRUE(zyr_json_iterator_next(&it));
    EXPECT_EQ(zyr_json_iterator_type(&it), ZYR_JSON_TYPE_INT);
    EXPECT_FALSE(zyr_json_iterator_read_string(&it, &p, &n));  // not a string
    // The document's getters hand out terminated texts, the same pointer each time.
    size_t len = 0;
    const char *s1 = zyr_json_object_get_string_n(d.h, "plain", &len);
    EXPECT_STREQ(s1, "abc");
    EXPECT_EQ(zyr_json_object_get_string(d.h, "plain"), s1);
    EXPECT_EQ(zyr_json_object_get_string(d.h, "long"), std::string(long_text) + "\t");
}

// A string of 1.25 million escapes (2.5 MB) is read and written in one pass
// each; scanning to the string's end at every backslash took minutes. Eight times
// the escapes cost about eight times the work (that scan: some 64 times), in this
// thread's processor time, measured in this run.
TEST(JsonIteratorTest, ManyEscapesStayLinear)
{
    auto textOf = [](int escapes) {
        std::string text = "{\"s\":\"";
        for (int i = 0; i < escapes; i++) text += i % 2 ? "\\n" : "\\\"";
        return text + "x\"}";
    };
    auto readAndWrite = [](const std::string &text, int escapes) {
        Doc d(text);
        ASSERT_NE(d.h, nullptr);
        const char *s = zyr_json_object_get_string(d.h, "s");
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(strlen(s), size_t(escapes) + 1);
        EXPECT_EQ(std::string(s, 3), "\"\n\"");
        EXPECT_EQ(write(d.h), text);
    };
    const int few = 156250, many = 1250000;
    const std::string small = textOf(few), large = textOf(many);
    const double ratio = zyr_test::cost_ratio([&] { readAndWrite(small, few); }, [&] { readAndWrite(large, many); });
    EXPECT_LT(ratio, 3.0 * many / few);
}

// ---- writing ----------------------------------------------------------------------

TEST(JsonWriteTest, FilesStreamsAndSubHandles)
{
    Doc d(R"({"a":{"b":[1,"x\ty"]}})");
    zyr_json_t *a = zyr_json_object_get_object(d.h, "a");
    EXPECT_EQ(write(a), R"({"b":[1,"x\ty"]})");
    zyr_json_object_free(a);
    char path[] = "/tmp/zyr_json_test_XXXXXX";
    int fd = mkstemp(path);
    ASSERT_GE(fd, 0);
    close(fd);
    ASSERT_EQ(zyr_json_to_file(path, d.h), 0);
    zyr_json_t *back = zyr_json_from_file(path);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(write(back), write(d.h));
    zyr_json_object_free(back);
    EXPECT_EQ(zyr_json_to_file(nullptr, d.h), -1);

    FILE *f = fopen(path, "w+");
    zyr_json_print_object(d.h, f, 3);
    rewind(f);
    char line[128] = {0};
    ASSERT_NE(fgets(line, sizeof(line), f), nullptr);
    EXPECT_EQ(std::string(line), "      " + write(d.h) + "\n");
    fclose(f);

    // A UTF-16 file is read whole, not cut at its first zero byte.
    std::string u16 = encode("{\"k\":\"\xC3\xA9\"}", ZYR_JSON_ENCODING_UTF16LE, true);
    f = fopen(path, "wb");
    fwrite(u16.data(), 1, u16.size(), f);
    fclose(f);
    back = zyr_json_from_file(path);
    ASSERT_NE(back, nullptr) << zyr_json_get_last_error();
    EXPECT_STREQ(zyr_json_object_get_string(back, "k"), "\xC3\xA9");
    zyr_json_object_free(back);
    unlink(path);
    EXPECT_EQ(zyr_json_from_file("/nonexistent/zyr.json"), nullptr);
}

TEST(JsonWriteTest, MutableTextsAndFailures)
{
    zyr_json_t *a = zyr_json_array_new();
    EXPECT_EQ(write(a), "[]");
    add_item(a, zyr_json_object_new_string("q\"\\\x01"));
    add_item(a, zyr_json_object_new_int64(-5000000000LL));
    add_item(a, zyr_json_object_new_double(-0.5));
    EXPECT_EQ(write(a), "[\"q\\\"\\\\\\u0001\",-5000000000,-0.5]");
    zyr_json_object_free(a);
    zyr_json_value_t bogus = {5, 0, 0, 0};
    EXPECT_EQ(zyr_json_value_serialize(&bogus), nullptr);
    EXPECT_EQ(zyr_json_to_string(nullptr), nullptr);
}

// ---- memory -----------------------------------------------------------------------

size_t live_heap_bytes()
{
#ifdef ZJ_TEST_ASAN
    return __sanitizer_get_current_allocated_bytes();
#else
    struct mallinfo2 mi = mallinfo2();
    return mi.uordblks + mi.hblkhd;
#endif
}

TEST(JsonMemoryTest, ParsingManyRepliesKeepsMemoryFlat)
{
    std::string reply = R"({"jsonrpc":"2.0","id":1,"result":{"balance":"123456789012345678901234","txs":[)";
    for (int i = 0; i < 40; i++)
        reply += (i ? "," : "") + std::string(R"({"hash":"0x5F3C9A","amount":"1000000000000000000","ts":1700000000,"fee":0.001})");
    reply += "]}}";
    auto one = [&](int i) {
        zyr_json_t *d = zyr_json_parse_buffer(reply.data(), reply.size());
        ASSERT_NE(d, nullptr);
        zyr_json_t *txs = nullptr;
        zyr_json_t *res = zyr_json_object_get_object(d, "result");
        txs = zyr_json_object_get_array(res, "txs");
        const char *bal = zyr_json_object_get_string(res, "balance");
        ASSERT_NE(bal, nullptr);
        zyr_json_t *tx = zyr_json_array_get_object(txs, (size_t)(i % 40));
        ASSERT_NE(zyr_json_object_get_string(tx, "hash"), nullptr);
        zyr_json_object_free(tx);
        zyr_json_object_free(txs);
        zyr_json_object_free(res);
        zyr_json_object_free(d);
    };
    for (int i = 0; i < 1000; i++) one(i);  // warm-up
    size_t before = live_heap_bytes();
    for (int i = 0; i < 100000; i++) one(i);
    size_t after = live_heap_bytes();
    // One reply's tape is about 2 KB: keeping them would grow by some 200 MB.
    EXPECT_LT(after, before + 256 * 1024) << "before " << before << " after " << after;
}

}  // namespace
