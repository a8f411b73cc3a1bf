// The walk (positions held by the caller) reads exactly what the iterator reads: every
// value's type and every reading of it, with the same success, the same bytes and the same
// pointers, in the same order. Each document is read both ways into a trace and the traces
// compared, over a table of the cases where the readings take their slow paths (escaped
// and very long strings, numbers the parse left to the text, values at the text's end) and
// over the fuzz corpora.
#include "tests/support/zyr_test_paths.h"
#include <dirent.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

#include "sdk/core/json/zyr_json.h"
#include "sdk/core/json/zyr_json_iterator.h"
#include "sdk/core/zyr_log.h"

namespace {

// Every reading of one value, as text: the type, then each reader's answer and result.
struct s_reads {
    int type;
    bool ki, ku, kd, kb, null, ks;
    int64_t i = 0;
    uint64_t u = 0;
    double d = 0;
    bool b = false;
    const char *s = nullptr;
    size_t n = 0;
    std::string line() const
    {
        char h[160];
        uint64_t bits;
        memcpy(&bits, &d, 8);
        snprintf(h, sizeof(h), "t%d i%d:%lld u%d:%llu d%d:%016llx b%d:%d n%d s%d:%p:%zu ", type, ki, (long long)i, ku,
                 (unsigned long long)u, kd, (unsigned long long)bits, kb, b, null, ks, (const void *)s, n);
        std::string out = h;
        if (ks) out.append(s, n);
        return out + "\n";
    }
};

// Reads the value under the iterator and, for a container, everything inside it; leaves
// the iterator where the reader left it (the bench's reading, which the walk replaced).
bool s_trace_iterator_value(zyr_json_iterator_t *it, std::string &out)
{
    s_reads r;
    r.type = zyr_json_iterator_type(it);
    r.ki = zyr_json_iterator_get_int64(it, &r.i);
    r.ku = zyr_json_iterator_get_uint64(it, &r.u);
    r.kd = zyr_json_iterator_get_double(it, &r.d);
    r.kb = zyr_json_iterator_get_bool(it, &r.b);
    r.null = zyr_json_iterator_is_null(it);
    r.ks = zyr_json_iterator_read_string(it, &r.s, &r.n);
    out += r.line();
    if (r.type == ZYR_JSON_TYPE_OBJECT) {
        if (zyr_json_iterator_enter(it)) {
            out += "{\n";
            while (!zyr_json_iterator_at_end(it)) {
                s_reads k;
                k.type = zyr_json_iterator_type(it);
                k.ki = k.ku = k.kd = k.kb = k.null = false;
                k.ks = zyr_json_iterator_read_string(it, &k.s, &k.n);
                out += "key " + k.line();
                if (!zyr_json_iterator_next(it) || !s_trace_iterator_value(it, out)) break;
            }
            out += "}\n";
            zyr_json_iterator_exit(it);
        }
        return true;
    }
    if (r.type == ZYR_JSON_TYPE_ARRAY) {
        if (zyr_json_iterator_enter(it)) {
            out += "[\n";
            while (!zyr_json_iterator_at_end(it) && s_trace_iterator_value(it, out)) {
            }
            out += "]\n";
            zyr_json_iterator_exit(it);
        }
        return true;
    }
    return zyr_json_iterator_next(it);
}

// The walk's readings by position and by value under one name each, so that one list of
// readings serves both traces.
int s_type(const zyr_json_walk_t *w, uint64_t p) { return zyr_json_walk_type(w, p); }
int s_type(const zyr_json_walk_t *w, zyr_json_walk_value_t v) { return zyr_json_walk_value_type(w, v); }
bool s_int64(const zyr_json_walk_t *w, uint64_t p, int64_t *x) { return zyr_json_walk_get_int64(w, p, x); }
bool s_int64(const zyr_json_walk_t *w, zyr_json_walk_value_t v, int64_t *x) { return zyr_json_walk_value_get_int64(w, v, x); }
bool s_uint64(const zyr_json_walk_t *w, uint64_t p, uint64_t *x) { return zyr_json_walk_get_uint64(w, p, x); }
bool s_uint64(const zyr_json_walk_t *w, zyr_json_walk_value_t v, uint64_t *x) { return zyr_json_walk_value_get_uint64(w, v, x); }
bool s_double(const zyr_json_walk_t *w, uint64_t p, double *x) { return zyr_json_walk_get_double(w, p, x); }
bool s_double(const zyr_json_walk_t *w, zyr_json_walk_value_t v, double *x) { return zyr_json_walk_value_get_double(w, v, x); }
bool s_bool(const zyr_json_walk_t *w, uint64_t p, bool *x) { return zyr_json_walk_get_bool(w, p, x); }
bool s_bool(const zyr_json_walk_t *w, zyr_json_walk_value_t v, bool *x) { return zyr_json_walk_value_get_bool(w, v, x); }
bool s_null(const zyr_json_walk_t *w, uint64_t p) { return zyr_json_walk_is_null(w, p); }
bool s_null(const zyr_json_walk_t *w, zyr_json_walk_value_t v) { return zyr_json_walk_value_is_null(w, v); }
bool s_string(const zyr_json_walk_t *w, uint64_t p, const char **s, size_t *n) { return zyr_json_walk_read_string(w, p, s, n); }
bool s_string(const zyr_json_walk_t *w, zyr_json_walk_value_t v, const char **s, size_t *n)
{
    return zyr_json_walk_value_read_string(w, v, s, n);
}

// Every reading of the value at `at` (a position or a walk's value); a key's, its type and
// its string only.
template <class At>
s_reads s_walk_reads(const zyr_json_walk_t *w, At at, bool key = false)
{
    s_reads r;
    r.type = s_type(w, at);
    r.ki = !key && s_int64(w, at, &r.i);
    r.ku = !key && s_uint64(w, at, &r.u);
    r.kd = !key && s_double(w, at, &r.d);
    r.kb = !key && s_bool(w, at, &r.b);
    r.null = !key && s_null(w, at);
    r.ks = s_string(w, at, &r.s, &r.n);
    return r;
}

void s_trace_walk_value(const zyr_json_walk_t *w, uint64_t pos, std::string &out)
{
    const s_reads r = s_walk_reads(w, pos);
    out += r.line();
    uint64_t at, end;
    if (r.type == ZYR_JSON_TYPE_OBJECT) {
        if (zyr_json_walk_enter(w, pos, &at, &end)) {
            out += "{\n";
            while (at < end) {
                out += "key " + s_walk_reads(w, at, true).line();
                at = zyr_json_walk_after(w, at);
                if (at >= end) break;
                s_trace_walk_value(w, at, out);
                at = zyr_json_walk_after(w, at);
            }
            out += "}\n";
        }
    } else if (r.type == ZYR_JSON_TYPE_ARRAY) {
        if (zyr_json_walk_enter(w, pos, &at, &end)) {
            out += "[\n";
            for (; at < end; at = zyr_json_walk_after(w, at)) s_trace_walk_value(w, at, out);
            out += "]\n";
        }
    }
}

// The same through the walk's values (an entry loaded once per value, containers stepped
// with zyr_json_walk_first and zyr_json_walk_next): the trace of the walk by positions.
void s_trace_value_walk(const zyr_json_walk_t *w, zyr_json_walk_value_t v, std::string &out)
{
    const s_reads r = s_walk_reads(w, v);
    out += r.line();
    if (r.type != ZYR_JSON_TYPE_OBJECT && r.type != ZYR_JSON_TYPE_ARRAY) return;
    out += r.type == ZYR_JSON_TYPE_OBJECT ? "{\n" : "[\n";
    zyr_json_walk_value_t at;
    uint64_t end;
    if (zyr_json_walk_first(w, v, &at, &end)) {
        do {
            if (r.type == ZYR_JSON_TYPE_OBJECT) {
                out += "key " + s_walk_reads(w, at, true).line();
                if (!zyr_json_walk_next(w, &at, end)) break;
            }
            s_trace_value_walk(w, at, out);
        } while (zyr_json_walk_next(w, &at, end));
    }
    out += r.type == ZYR_JSON_TYPE_OBJECT ? "}\n" : "]\n";
}

// Both traces of one text (empty when it does not parse). The iterator reads first, so
// that the escaped strings it decodes are the ones the walk must find again (same pointer).
void s_traces(const std::string &text, std::string *by_iterator, std::string *by_walk, bool walk_first = false,
              std::string *by_values = nullptr)
{
    by_iterator->clear();
    by_walk->clear();
    if (by_values) by_values->clear();
    zyr_json_t *h = zyr_json_parse_buffer(text.data(), text.size());
    if (!h) return;
    auto iterate = [&] {
        zyr_json_iterator_t it;
        if (zyr_json_iterator_init(&it, h)) s_trace_iterator_value(&it, *by_iterator);
    };
    auto walk = [&] {
        zyr_json_walk_t w;
        uint64_t pos = 0;
        if (zyr_json_walk_init(&w, h, &pos)) s_trace_walk_value(&w, pos, *by_walk);
    };
    if (walk_first) {
        walk();
        iterate();
    } else {
        iterate();
        walk();
    }
    if (by_values) {
        zyr_json_walk_t w;
        uint64_t pos = 0;
        if (zyr_json_walk_init(&w, h, &pos)) s_trace_value_walk(&w, zyr_json_walk_value(&w, pos), *by_values);
    }
    zyr_json_object_free(h);
}

void s_expect_same(const std::string &text, const std::string &label)
{
    for (bool walk_first : {false, true}) {
        std::string a, b, c;
        s_traces(text, &a, &b, walk_first, &c);
        EXPECT_EQ(a, b) << label << (walk_first ? " (walk first)" : "");
        EXPECT_EQ(b, c) << label << " (by values)";
    }
}

std::string s_read_file(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream b;
    b << in.rdbuf();
    return b.str();
}

class JsonWalkTest : public ::testing::Test {
protected:
    void SetUp() override { zyr_log_level_set(ZYR_LOG_CRITICAL); }
    void TearDown() override { zyr_log_level_set(ZYR_LOG_INFO); }
};

TEST_F(JsonWalkTest, ReadsWhatTheIteratorReads)
{
    const char *const docs[] = {
        // structure: empty and nested containers, repeated keys, values of every kind
        "{}", "[]", "[[],{},[[]],{\"a\":{}}]", "{\"a\":1,\"a\":2,\"b\":[true,false,null]}",
        "{\"k\":{\"l\":[1,[2,[3,{\"m\":\"x\"}]]]},\"z\":-1}",
        // top-level scalars, the last byte of the text a value's
        "5", "-0", "\"s\"", "true", "null", "1.5e3", "  42  ",
        // numbers: kept by the parse, left to the text, beyond 64 bits, out of range
        "[0,-0,1,-1,9223372036854775807,-9223372036854775808,9223372036854775808,18446744073709551615]",
        "[18446744073709551616,123456789012345678901234567890,-123456789012345678901]",
        "[1.5,-2.25,1e22,1e23,1e-400,1e400,-1e400,2.2250738585072011e-308,4.9e-324,0.1]",
        "[1E2,1e+2,100e-2,1.0,12345678901234567890.5,3.14159265358979323846264338327950288]",
        // strings: plain, escaped, \u escapes, an escaped NUL, UTF-8, empty
        "[\"\",\"a\",\"caf\\u00e9\",\"\\\"q\\\"\",\"\\\\\",\"\\n\\t\\r\\b\\f\\/\",\"\\u0000x\",\"\\ud83d\\ude00\",\"\xc3\xa9\"]",
        "{\"\\u006bey\":\"v\",\"k\\\"2\":\"w\\\\\"}",
    };
    for (const char *d : docs) s_expect_same(d, d);
    // A string too long for its tape entry to measure, plain and escaped.
    s_expect_same("[\"" + std::string(0x800000, 'x') + "\",1]", "long plain string");
    s_expect_same("[\"" + std::string(0x800000, 'y') + "\\n\",2]", "long escaped string");
    // Nesting down to the iterator's stack depth (the walk keeps no stack of its own).
    std::string deep;
    for (int k = 0; k < ZYR_JSON_ITERATOR_MAX_DEPTH; k++) deep += k % 2 ? "{\"d\":" : "[";
    deep += "7";
    for (int k = ZYR_JSON_ITERATOR_MAX_DEPTH - 1; k >= 0; k--) deep += k % 2 ? "}" : "]";
    s_expect_same(deep, "nested 64 deep");
}

TEST_F(JsonWalkTest, PositionsOutsideAValueReadAsNone)
{
    zyr_json_t *h = zyr_json_parse_string("[1,\"a\"]");
    ASSERT_NE(h, nullptr);
    zyr_json_walk_t w;
    uint64_t pos = 0, at = 0, end = 0;
    ASSERT_TRUE(zyr_json_walk_init(&w, h, &pos));
    ASSERT_TRUE(zyr_json_walk_enter(&w, pos, &at, &end));
    uint64_t after = zyr_json_walk_after(&w, pos);
    EXPECT_EQ(after, end + 1);
    for (uint64_t p : {w.tape_entries, w.tape_entries + 5}) {
        int64_t i;
        double d;
        const char *s;
        size_t n;
        EXPECT_EQ(zyr_json_walk_type(&w, p), ZYR_JSON_TYPE_NULL);
        EXPECT_FALSE(zyr_json_walk_get_int64(&w, p, &i));
        EXPECT_FALSE(zyr_json_walk_get_double(&w, p, &d));
        EXPECT_FALSE(zyr_json_walk_read_string(&w, p, &s, &n));
        EXPECT_FALSE(zyr_json_walk_enter(&w, p, &at, &end));
        EXPECT_FALSE(zyr_json_walk_is_null(&w, p));
        EXPECT_EQ(zyr_json_walk_after(&w, p), p + 1);
        const zyr_json_walk_value_t v = zyr_json_walk_value(&w, p);
        zyr_json_walk_value_t first = v, next = v;
        EXPECT_EQ(zyr_json_walk_value_type(&w, v), ZYR_JSON_TYPE_NULL);
        EXPECT_FALSE(zyr_json_walk_value_read_string(&w, v, &s, &n));
        EXPECT_FALSE(zyr_json_walk_value_get_double(&w, v, &d));
        EXPECT_FALSE(zyr_json_walk_first(&w, v, &first, &end));
        EXPECT_FALSE(zyr_json_walk_next(&w, &next, w.tape_entries));
        EXPECT_EQ(first.pos, p);
        EXPECT_EQ(next.pos, p);
    }
    // Empty containers have no first value; the last value has no next.
    for (const char *text : {"[]", "{}", "[[]]"}) {
        zyr_json_t *e = zyr_json_parse_string(text);
        ASSERT_NE(e, nullptr);
        zyr_json_walk_t ew;
        ASSERT_TRUE(zyr_json_walk_init(&ew, e, &pos));
        zyr_json_walk_value_t v = zyr_json_walk_value(&ew, pos), in;
        if (text[1] == '[') {
            ASSERT_TRUE(zyr_json_walk_first(&ew, v, &in, &end));
            EXPECT_EQ(in.pos, pos + 1);
            EXPECT_FALSE(zyr_json_walk_next(&ew, &in, end));
            v = in;
        }
        EXPECT_FALSE(zyr_json_walk_first(&ew, v, &in, &end)) << text;
        zyr_json_object_free(e);
    }
    EXPECT_FALSE(zyr_json_walk_init(&w, nullptr, &pos));
    zyr_json_object_free(h);
}

TEST_F(JsonWalkTest, FuzzCorporaReadTheSame)
{
    int files = 0;
    for (const char *sub : {"/../../fuzz/json/corpus", "/../../fuzz/json_scan_diff/corpus"}) {
        const std::string dir = zyr_test::fixtures_dir() + sub;
        DIR *d = opendir(dir.c_str());
        ASSERT_NE(d, nullptr) << dir;
        while (dirent *e = readdir(d)) {
            if (e->d_name[0] == '.') continue;
            s_expect_same(s_read_file(dir + "/" + e->d_name), e->d_name);
            files++;
        }
        closedir(d);
    }
    EXPECT_GT(files, 0);
}

}  // namespace
