// The vector scans (SSE2, AVX2) against the scalar reference scan: the same entries,
// counters, error codes, positions and messages on the fuzz corpus, on generated
// documents and on every truncation and byte change of them.
#include "tests/support/zyr_test_paths.h"
#include <gtest/gtest.h>

#include <dirent.h>

#include <cstring>
#include <fstream>
#include <initializer_list>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "sdk/core/json/zyr_json_stage1.h"
#include "sdk/core/zyr_log.h"

namespace {

// Runs one text through the reference scan and each available vector scan, and compares everything
// they leave behind. s_scan turns a run into a Result that outlives its scanner, s_disagreement
// names the first difference between two Results, and s_check_variants repeats this for cut and
// changed copies of a text. The tests feed in corpus files, random documents from s_generate and
// faults placed around block edges. Generator and variants draw from one engine passed by
// reference, so an added or removed draw changes the texts that follow.
struct Result {
    // Stays -1 when no scan ran, as for an empty text, which therefore compares equal on every
    // path.
    int rc = -1;
    std::vector<zyr_json_struct_index_t> entries;
    uint64_t counters[11] = {};
    std::string message;
};

Result s_scan(const std::string &t, zyr_cpu_arch_t arch)
{
    Result r;
    zyr_json_stage1_t *s = zyr_json_stage1_new(4);  // small, so growth is exercised
    if (!s) return r;
    if (t.empty() || !zyr_json_stage1_reset(s, (const uint8_t *)t.data(), t.size())) {
        zyr_json_stage1_free(s);
        return r;
    }
    r.rc = arch == ZYR_CPU_ARCH_REFERENCE ? zyr_json_stage1_run_ref(s) : zyr_json_stage1_run_path(s, arch);
    // The entries are copied before the scanner is freed, and after a failed scan too, so the
    // entries found ahead of a fault are compared as well.
    r.entries.assign(s->indices, s->indices + s->count);
    uint64_t c[11] = {s->position,  s->error_position, s->strings,       s->numbers,
                      s->literals,  s->arrays,         s->objects,       s->string_chars,
                      s->whitespace, s->structurals,    (uint64_t)s->error_code};
    memcpy(r.counters, c, sizeof(c));
    r.message = s->error_message;
    zyr_json_stage1_free(s);
    return r;
}

// Empty when every available path agrees with the reference; otherwise what differs.
std::string s_disagreement(const std::string &t)
{
    Result ref = s_scan(t, ZYR_CPU_ARCH_REFERENCE);
    for (zyr_cpu_arch_t arch : {ZYR_CPU_ARCH_SSE2, ZYR_CPU_ARCH_AVX2}) {
        // Running instructions the processor lacks would crash the test, so such a path is
        // skipped; with neither path available the answer is empty.
        if (!zyr_cpu_arch_is_available(arch)) continue;
        Result v = s_scan(t, arch);
        std::string path = zyr_cpu_arch_get_name(arch);
        if (v.rc != ref.rc) return path + ": return code";
        if (memcmp(v.counters, ref.counters, sizeof(v.counters))) return path + ": counters or positions";
        if (v.message != ref.message) return path + ": message";
        // This check must stay ahead of the loop, which uses indexes of v.entries on ref.entries.
        if (v.entries.size() != ref.entries.size()) return path + ": entry count";
        for (size_t k = 0; k < v.entries.size(); k++) {
            const zyr_json_struct_index_t &a = v.entries[k], &b = ref.entries[k];
            // The fields are compared one by one because a memcmp of the structs would also
            // compare any padding bytes.
            if (a.offset != b.offset || a.length != b.length || a.kind != b.kind || a.ch != b.ch || a.pair != b.pair)
                return path + ": entry " + std::to_string(k);
        }
    }
    return "";
}

// Every truncation and a spread of single-byte changes of a text.
void s_check_variants(const std::string &t, const std::string &name, std::mt19937_64 &r)
{
    // A failed ASSERT leaves just this function, so the calling loop goes on with its next text.
    ASSERT_EQ(s_disagreement(t), "") << name;
    // The step grows with the text and keeps the cuts to 64 at most: below 64 bytes it is 1 and
    // every proper, non-empty prefix is tried, at 640 bytes it is 11.
    for (size_t cut = 1; cut < t.size(); cut += 1 + t.size() / 64)
        ASSERT_EQ(s_disagreement(t.substr(0, cut)), "") << name << " cut at " << cut;
    static const char bytes[] = "\"\\ \t\n\r{}[],:0-tfnu\x01\x7f\xc3";
    for (int k = 0; k < 48 && !t.empty(); k++) {
        std::string m = t;
        size_t at = r() % m.size();
        // The - 1 leaves out the array's closing NUL.
        m[at] = bytes[r() % (sizeof(bytes) - 1)];
        ASSERT_EQ(s_disagreement(m), "") << name << " byte " << at << " changed";
    }
}

std::string s_read(const std::string &path)
{
    std::ifstream f(path, std::ios::binary);
    std::stringstream b;
    b << f.rdbuf();
    return b.str();
}

// Documents with strings, escapes and whitespace runs that cross every block boundary.
std::string s_generate(std::mt19937_64 &r, int depth)
{
    auto ws = [&r]() {
        static const char w[] = " \t\n\r";
        // About three runs in four are empty; the others reach up to 69 characters, enough to fill
        // whole 16- and 32-byte blocks.
        std::string s(r() % 4 == 0 ? r() % 70 : 0, ' ');
        for (char &c : s) c = w[r() % 4];
        return s;
    };
    auto str = [&r]() {
        // The parts are 1 to 12 bytes long, so the escapes land at shifting offsets within a
        // block.
        static const char *const parts[] = {"a", "xyz", "\\\"", "\\\\", "\\n", "\\u00e9", "\\ud83d\\ude00", "\xc3\xa9", "/", "\\/"};
        std::string s = "\"";
        for (int k = 0, n = (int)(r() % 48); k < n; k++) s += parts[r() % 10];
        return s + "\"";
    };
    // Kinds 0 to 3 are scalars. From depth 5 on only these are drawn, which ends the recursion.
    int kind = depth > 4 ? (int)(r() % 4) : (int)(r() % 6);
    switch (kind) {
    case 0: return str();
    // The remainder keeps the sign, so the number lies between -99999 and 99999, and half of them
    // gain a fraction and exponent, as in -42.5e-3.
    case 1: return std::to_string((int64_t)r() % 100000) + (r() % 2 ? ".5e-3" : "");
    case 2: return r() % 2 ? "true" : "null";
    case 3: return "false";
    case 4: {
        std::string s = "[" + ws();
        for (int k = 0, n = (int)(r() % 6); k < n; k++) s += (k ? "," : "") + ws() + s_generate(r, depth + 1) + ws();
        return s + "]";
    }
    default: {
        std::string s = "{" + ws();
        for (int k = 0, n = (int)(r() % 6); k < n; k++)
            s += (k ? "," : "") + ws() + str() + ws() + ":" + ws() + s_generate(r, depth + 1) + ws();
        return s + "}";
    }
    }
}

class JsonScanPathsTest : public ::testing::Test {
protected:
    // Only critical messages pass while the many faulty texts are scanned; TearDown then sets the
    // info level, whatever level was set before.
    void SetUp() override { zyr_log_level_set(ZYR_LOG_CRITICAL); }
    void TearDown() override { zyr_log_level_set(ZYR_LOG_INFO); }
};

TEST_F(JsonScanPathsTest, FuzzCorpusAgrees)
{
    std::string dir = zyr_test::fixtures_dir() + "/../../fuzz/json/corpus";
    DIR *d = opendir(dir.c_str());
    ASSERT_NE(d, nullptr) << dir;
    std::mt19937_64 r(34);
    int files = 0;
    while (dirent *e = readdir(d)) {
        if (e->d_name[0] == '.') continue;
        s_check_variants(s_read(dir + "/" + e->d_name), e->d_name, r);
        files++;
    }
    closedir(d);
    // Without this, an empty corpus directory would pass with nothing compared.
    EXPECT_GT(files, 0);
}

TEST_F(JsonScanPathsTest, GeneratedDocumentsAgree)
{
    std::mt19937_64 r(20261217);
    for (int k = 0; k < 300; k++) s_check_variants(s_generate(r, 0), "generated #" + std::to_string(k), r);
}

TEST_F(JsonScanPathsTest, FaultsAtBlockEdgesAgree)
{
    // Each fault placed at every offset around 16- and 32-byte block edges.
    const char *const faults[] = {"\"", "\"abc\\", "\"\\u12", "\"\\x\"", "@", "tru", "-", "\"\\"};
    for (const char *f : faults) {
        for (size_t pad = 0; pad < 70; pad++) {
            std::string in_ws = std::string(pad, ' ') + f;
            // The fault starts at offset pad + 4, so a pad of 12 puts it on the first byte of the
            // second 16-byte block.
            std::string in_str = "[\"" + std::string(pad, 'a') + "\"," + f;
            // Here the fault starts at pad + 1. One that begins with a quote closes the string
            // first, and the 0 to 4 trailing spaces vary how many bytes follow it.
            std::string long_str = "\"" + std::string(pad, 'b') + f + std::string(pad % 5, ' ');
            EXPECT_EQ(s_disagreement(in_ws), "") << f << " after " << pad << " spaces";
            EXPECT_EQ(s_disagreement(in_str), "") << f << " after a string of " << pad;
            EXPECT_EQ(s_disagreement(long_str), "") << f << " inside a string of " << pad;
        }
    }
}

TEST_F(JsonScanPathsTest, ProcessorPathIsVectorWhereAvailable)
{
    // The chosen path is a vector one on any x86-64 (SSE2 is always there).
#if defined(__x86_64__)
    EXPECT_TRUE(zyr_cpu_arch_is_available(ZYR_CPU_ARCH_SSE2));
    EXPECT_NE(zyr_cpu_arch_get(), ZYR_CPU_ARCH_REFERENCE);
#endif
    std::string t = "{\"a\" : [1, \"x\\ty\", null]}";
    zyr_json_stage1_t *s = zyr_json_stage1_create((const uint8_t *)t.data(), t.size());
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(zyr_json_stage1_run(s), 0);
    // The entries are {, "a", :, [, 1, a comma, the escaped string, a comma, null, ] and };
    // whitespace adds none.
    EXPECT_EQ(s->count, 11u);
    zyr_json_stage1_free(s);
}

}  // namespace
