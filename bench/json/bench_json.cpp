// Parse throughput and peak memory of the SDK's JSON engine against json-c and simdjson
// on one deterministic corpus of node-reply-like documents (wallet histories, order
// books, long arrays of numbers and strings). Prints MB/s for each and the ratios, and
// the engine's peak memory per document relative to the text.
// With --documents DIR [ROUNDS] (files from make_docs.py): parse + full read and parse
// alone, MB/s and peak memory, of this engine, simdjson's DOM, RapidJSON and json-c per standard
// document, as two tables (see s_documents).
#include <benchmark/benchmark.h>
#include <json-c/json.h>
#include <malloc.h>
#include <rapidjson/document.h>
#include <simdjson.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <strings.h>
#include <vector>

#include "bench/common/short_run.h"
#include "sdk/core/json/zyr_json.h"
#include "sdk/core/json/zyr_json_iterator.h"
#include "sdk/core/json/zyr_json_parse_fast.h"
#include "sdk/core/json/zyr_json_stage1.h"
#include "sdk/core/json/zyr_json_tape.h"
#include "sdk/core/json/zyr_json_value.h"
#include "sdk/core/zyr_log.h"

// ---- allocation accounting: live and peak bytes of the process's heap ----------------

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ZYR_BENCH_ASAN 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__) && !defined(ZYR_BENCH_ASAN)
#define ZYR_BENCH_ASAN 1
#endif

namespace {
size_t s_live = 0, s_peak = 0;
}  // namespace

#if defined(ZYR_BENCH_ASAN)
// Under AddressSanitizer its allocator serves every allocation and the C library's is never
// reached: the accounting rides on the sanitizer's hooks instead of replacing malloc.
#include <sanitizer/allocator_interface.h>

namespace {
void s_malloc_hook(const volatile void *p, size_t n)
{
    if (!p) return;
    s_live += n;
    if (s_live > s_peak) s_peak = s_live;
}
void s_free_hook(const volatile void *p)
{
    if (p) s_live -= __sanitizer_get_allocated_size(const_cast<const void *>(p));
}
[[maybe_unused]] const int s_hooks = __sanitizer_install_malloc_and_free_hooks(s_malloc_hook, s_free_hook);
}  // namespace
#else
extern "C" {
void *__libc_malloc(size_t);
void *__libc_calloc(size_t, size_t);
void *__libc_realloc(void *, size_t);
void __libc_free(void *);
void *__libc_memalign(size_t, size_t);
}

namespace {
inline void s_add(void *p)
{
    if (!p) return;
    s_live += malloc_usable_size(p);
    if (s_live > s_peak) s_peak = s_live;
}
inline void s_sub(void *p)
{
    if (p) s_live -= malloc_usable_size(p);
}
}  // namespace

extern "C" {
void *malloc(size_t n)
{
    void *p = __libc_malloc(n);
    s_add(p);
    return p;
}
void *calloc(size_t a, size_t b)
{
    void *p = __libc_calloc(a, b);
    s_add(p);
    return p;
}
void *realloc(void *old, size_t n)
{
    s_sub(old);
    void *p = __libc_realloc(old, n);
    s_add(p ? p : (n ? old : nullptr));
    return p;
}
void free(void *p)
{
    s_sub(p);
    __libc_free(p);
}
void *memalign(size_t a, size_t n)
{
    void *p = __libc_memalign(a, n);
    s_add(p);
    return p;
}
void *aligned_alloc(size_t a, size_t n) { return memalign(a, n); }
int posix_memalign(void **out, size_t a, size_t n)
{
    void *p = memalign(a, n);
    if (!p) return ENOMEM;
    *out = p;
    return 0;
}
}
#endif

// ---- the corpus -----------------------------------------------------------------------

namespace {

struct Corpus {
    std::vector<std::string> docs;
    size_t bytes = 0;
};

std::string s_hex(std::mt19937_64 &r, int n)
{
    static const char d[] = "0123456789ABCDEF";
    std::string s;
    for (int i = 0; i < n; i++) s += d[r() % 16];
    return s;
}

std::string s_b58(std::mt19937_64 &r, int n)
{
    static const char d[] = "123456789ABCDEFGHJKLMNPQRSTUVWXYZabcdefghijkmnopqrstuvwxyz";
    std::string s;
    for (int i = 0; i < n; i++) s += d[r() % 58];
    return s;
}

std::string s_amount(std::mt19937_64 &r)
{
    std::string s = std::to_string(1 + r() % 999999);
    for (int i = 0, n = 12 + (int)(r() % 8); i < n; i++) s += (char)('0' + r() % 10);
    return s;
}

std::string s_price(std::mt19937_64 &r)
{
    char b[48];
    snprintf(b, sizeof(b), "%.8f", (double)(r() % 100000000) / 1e7 + 0.0001);
    return b;
}

const Corpus &corpus()
{
    static Corpus c;
    if (!c.docs.empty()) return c;
    std::mt19937_64 r(20261216);
    // A wallet history: thousands of transactions.
    std::string h = "{\"jsonrpc\":\"2.0\",\"id\":1,\"result\":{\"address\":\"" + s_b58(r, 44) + "\",\"net\":\"mainnet\",\"txs\":[";
    for (int i = 0; i < 36000; i++) {
        if (i) h += ",";
        h += "{\"hash\":\"0x" + s_hex(r, 64) + "\",\"block\":" + std::to_string(1000000 + i / 7) +
             ",\"ts\":" + std::to_string(1700000000 + i * 13) + ",\"status\":\"" + (r() % 10 ? "ACCEPTED" : "DECLINED") +
             "\",\"type\":\"" + (r() % 2 ? "IN" : "OUT") + "\",\"token\":\"VTL\",\"value\":\"" + s_amount(r) +
             "\",\"fee\":" + s_price(r) + ",\"from\":\"" + s_b58(r, 40) + "\",\"to\":\"" + s_b58(r, 40) +
             "\",\"memo\":" + (r() % 4 ? "null" : "\"order #" + std::to_string(i) + " caf\\u00e9 \\\"paid\\\"\"") + "}";
    }
    h += "]},\"errors\":null}";
    c.docs.push_back(h);
    // An order book, pretty-printed as some services send it.
    std::string o = "{\n  \"pair\": \"VTL/USDT\",\n  \"bids\": [\n";
    for (int i = 0; i < 90000; i++) o += std::string(i ? ",\n" : "") + "    [" + s_price(r) + ", " + s_price(r) + ", " + std::to_string(r() % 50) + "]";
    o += "\n  ],\n  \"asks\": [\n";
    for (int i = 0; i < 90000; i++) o += std::string(i ? ",\n" : "") + "    [" + s_price(r) + ", " + s_price(r) + ", " + std::to_string(r() % 50) + "]";
    o += "\n  ]\n}\n";
    c.docs.push_back(o);
    // Long arrays of numbers.
    std::string n = "{\"heights\":[";
    for (int i = 0; i < 300000; i++) n += (i ? "," : "") + std::to_string(r() % 100000000);
    n += "],\"rates\":[";
    for (int i = 0; i < 200000; i++) {
        char b[40];
        snprintf(b, sizeof(b), "%.6e", (double)(r() % 1000000) * 1e-3 - 250.0);
        n += (i ? "," : "") + std::string(b);
    }
    n += "]}";
    c.docs.push_back(n);
    // Long arrays of strings.
    std::string s = "{\"names\":[";
    for (int i = 0; i < 150000; i++)
        s += std::string(i ? "," : "") + "\"" + s_b58(r, 8 + (int)(r() % 24)) + (r() % 8 ? "" : "\\n\\u00fc") + "\"";
    s += "]}";
    c.docs.push_back(s);
    for (auto &d : c.docs) c.bytes += d.size();
    return c;
}

// ---- benchmarks -----------------------------------------------------------------------

void BM_zyr(benchmark::State &st)
{
    const Corpus &c = corpus();
    for (auto _ : st) {
        for (const auto &d : c.docs) {
            zyr_json_t *h = zyr_json_parse_buffer(d.data(), d.size());
            if (!h) st.SkipWithError("parse failed");
            benchmark::DoNotOptimize(h);
            zyr_json_object_free(h);
        }
    }
    st.SetBytesProcessed((int64_t)st.iterations() * (int64_t)c.bytes);
}

// The staged reference path (scan entries, pairing, string check, tape), for comparison.
void BM_zyr_staged(benchmark::State &st)
{
    const Corpus &c = corpus();
    for (auto _ : st) {
        for (const auto &d : c.docs) {
            zyr_json_stage1_t *s = zyr_json_stage1_create((const uint8_t *)d.data(), d.size());
            zyr_json_stage1_run_ref(s);
            zyr_json_detail::pair_brackets(s);
            for (size_t k = 0; k < s->count; k++) {
                const zyr_json_struct_index_t &e = s->indices[k];
                if (e.kind == ZYR_JSON_TOKEN_STRING)
                    zyr_json_detail::check_string((const uint8_t *)d.data(), e.offset, e.offset + e.length - 1);
            }
            std::vector<uint64_t> tape(2 * s->count + 2);
            size_t n = 0;
            zyr_json_detail::tape_build_into(s->indices, s->count, (const uint8_t *)d.data(), d.size(), tape.data(), &n);
            benchmark::DoNotOptimize(tape.data());
            zyr_json_stage1_free(s);
        }
    }
    st.SetBytesProcessed((int64_t)st.iterations() * (int64_t)c.bytes);
}

void BM_jsonc(benchmark::State &st)
{
    const Corpus &c = corpus();
    for (auto _ : st) {
        for (const auto &d : c.docs) {
            json_tokener *tok = json_tokener_new_ex(1100);
            json_object *o = json_tokener_parse_ex(tok, d.data(), (int)d.size());
            if (!o) st.SkipWithError("json-c parse failed");
            benchmark::DoNotOptimize(o);
            json_object_put(o);
            json_tokener_free(tok);
        }
    }
    st.SetBytesProcessed((int64_t)st.iterations() * (int64_t)c.bytes);
}

void BM_simdjson(benchmark::State &st)
{
    const Corpus &c = corpus();
    std::vector<simdjson::padded_string> padded;
    for (const auto &d : c.docs) padded.emplace_back(d);
    simdjson::dom::parser parser;
    for (auto _ : st) {
        for (const auto &p : padded) {
            simdjson::dom::element e;
            if (parser.parse(p).get(e)) st.SkipWithError("simdjson parse failed");
            benchmark::DoNotOptimize(e);
        }
    }
    st.SetBytesProcessed((int64_t)st.iterations() * (int64_t)c.bytes);
}

// A short run (ZYR_BENCH_SHORT) times each side once.
const double s_min_time = zyr_bench::short_run() ? 1e-3 : 2.0;
BENCHMARK(BM_zyr)->Unit(benchmark::kMillisecond)->MinTime(s_min_time);
BENCHMARK(BM_zyr_staged)->Unit(benchmark::kMillisecond)->MinTime(s_min_time);
BENCHMARK(BM_jsonc)->Unit(benchmark::kMillisecond)->MinTime(s_min_time);
BENCHMARK(BM_simdjson)->Unit(benchmark::kMillisecond)->MinTime(s_min_time);

// Keeps each run's bytes per second for the summary.
class Reporter : public benchmark::ConsoleReporter {
public:
    Reporter() : ConsoleReporter(OO_Tabular) {}
    std::map<std::string, double> mbps;
    void ReportRuns(const std::vector<Run> &runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run &r : runs) {
            auto it = r.counters.find("bytes_per_second");
            std::string name = r.benchmark_name();
            name = name.substr(0, name.find('/'));
            if (it != r.counters.end()) mbps[name] = it->second.value / 1e6;
        }
    }
};

}  // namespace

// ---- standard documents: parse + full read, and parse alone, of four engines ----------
//
// Like for like: every engine parses the text and then reads every value as a caller
// does -- keys and strings decoded, integers converted to 64-bit integers, other numbers
// to doubles -- and folds what it read into a checksum that all engines must agree on:
// every decoded byte of every string goes through a hash, and every number through a
// mixer before the sums, so one byte or one bit of any value read differently shows.
// `--break ENGINE:FAULT` reads one engine's values wrongly on purpose (see s_fault), and
// `--self-check DIR` tries every engine with every fault and must see each disagree.
// The engines run in interleaved rounds (this engine and simdjson back to back in the order
// A B B A, the others rotating after them) so that a load change on the shared machine hits
// them alike; each figure is the median of the rounds with the spread of the middle half
// (25th to 75th percentile), and beside each ratio the median, lowest and highest ratio
// within a round.

namespace {

// Wrong readings the self-check puts into one engine: a byte in the middle of each string
// of three or more bytes (its first and last bytes and its length unchanged), each double's
// bit pattern one up when positive and one down when negative (one ulp either way, which a
// plain sum of the bit patterns cancels where the signs balance), each integer's lowest bit.
enum s_fault { FAULT_NONE, FAULT_STRINGS, FAULT_DOUBLES, FAULT_INTEGERS };
const char *const s_fault_names[] = {"none", "strings", "doubles", "integers"};

// The final mixer of SplitMix64: every input bit moves about half of the output bits.
inline uint64_t s_mix(uint64_t x)
{
    x ^= x >> 30;
    x *= 0xBF58476D1CE4E5B9ULL;
    x ^= x >> 27;
    x *= 0x94D049BB133111EBULL;
    return x ^ (x >> 31);
}

struct s_sum {
    uint64_t strings = 0, ints = 0, doubles = 0, literals = 0;
    uint64_t old_strings = 0, old_ints = 0, old_doubles = 0;  // the earlier fold, for the self-check's report
    s_fault fault = FAULT_NONE;
    uint64_t n_strings = 0, n_ints = 0, n_doubles = 0;  // values read, of each kind
    // Out of line for every engine alike: left to the compiler, whether a reader inlined the
    // fold changed with unrelated code of this file, and an engine's figure with it.
    __attribute__((noinline)) void str(const char *p, size_t n)
    {
        n_strings += n >= 3;
        // Eight bytes at a time (the last ones padded with zeros), each step a bijection of
        // the state for a given word, so a string differing in any byte ends in another
        // state; mixed with the length. Cheap next to any engine's parse, so the timed
        // rounds keep it.
        uint64_t h = s_mix(n);
        size_t k = 0;
        for (; k + 8 <= n; k += 8) {
            uint64_t w;
            memcpy(&w, p + k, 8);
            if (fault == FAULT_STRINGS && n >= 3 && k <= n / 2 && n / 2 < k + 8) w ^= 1ULL << (8 * (n / 2 - k));
            h = ((h << 5 | h >> 59) ^ w) * 0x9E3779B97F4A7C15ULL;
        }
        if (k < n) {
            uint64_t w = 0;
            memcpy(&w, p + k, n - k);
            if (fault == FAULT_STRINGS && n >= 3 && k <= n / 2) w ^= 1ULL << (8 * (n / 2 - k));
            h = ((h << 5 | h >> 59) ^ w) * 0x9E3779B97F4A7C15ULL;
        }
        strings += s_mix(h);
        old_strings += n + (n ? (uint8_t)p[0] + 7u * (uint8_t)p[n - 1] : 0);
    }
    __attribute__((noinline)) void i64(uint64_t v)
    {
        n_ints++;
        if (fault == FAULT_INTEGERS) v ^= 1;
        ints += s_mix(v);
        old_ints += v;
    }
    __attribute__((noinline)) void dbl(double d)
    {
        uint64_t b;
        memcpy(&b, &d, 8);
        n_doubles++;
        if (fault == FAULT_DOUBLES && (b << 1)) b += (b >> 63) ? (uint64_t)-1 : 1;
        doubles += s_mix(b);
        old_doubles += b;
    }
    bool operator==(const s_sum &o) const
    {
        return strings == o.strings && ints == o.ints && doubles == o.doubles && literals == o.literals;
    }
    bool old_equal(const s_sum &o) const
    {
        return old_strings == o.old_strings && old_ints == o.old_ints && old_doubles == o.old_doubles &&
               literals == o.literals;
    }
};

// Reads the value under the iterator and every value inside it; leaves the iterator on
// the next sibling and answers false when there is none.
bool s_read_zyr(zyr_json_iterator_t *it, s_sum &sum)
{
    const char *p;
    size_t n;
    switch (zyr_json_iterator_type(it)) {
    case ZYR_JSON_TYPE_OBJECT:
        if (zyr_json_iterator_enter(it)) {
            while (!zyr_json_iterator_at_end(it)) {
                if (zyr_json_iterator_read_string(it, &p, &n)) sum.str(p, n);
                if (!zyr_json_iterator_next(it) || !s_read_zyr(it, sum)) break;
            }
            zyr_json_iterator_exit(it);  // leaves it on the next sibling, or at the parent's end
        }
        return true;
    case ZYR_JSON_TYPE_ARRAY:
        if (zyr_json_iterator_enter(it)) {
            while (!zyr_json_iterator_at_end(it) && s_read_zyr(it, sum)) {
            }
            zyr_json_iterator_exit(it);
        }
        return true;
    case ZYR_JSON_TYPE_STRING:
        if (zyr_json_iterator_read_string(it, &p, &n)) sum.str(p, n);
        break;
    case ZYR_JSON_TYPE_INT: {
        int64_t i;
        uint64_t u;
        double d = 0;
        if (zyr_json_iterator_get_int64(it, &i)) sum.i64((uint64_t)i);
        else if (zyr_json_iterator_get_uint64(it, &u)) sum.i64(u);
        else if (zyr_json_iterator_get_double(it, &d)) sum.dbl(d);
        break;
    }
    case ZYR_JSON_TYPE_DOUBLE: {
        double d = 0;
        if (zyr_json_iterator_get_double(it, &d)) sum.dbl(d);
        break;
    }
    case ZYR_JSON_TYPE_BOOLEAN: {
        bool b = false;
        zyr_json_iterator_get_bool(it, &b);
        sum.literals += b ? 3 : 2;
        break;
    }
    default: sum.literals += 1; break;
    }
    return zyr_json_iterator_next(it);
}

// The same reading through the walk (values held by the caller): the engine's reader in
// the timed rounds. The iterator's reading above must give the same checksum.
void s_walk_zyr(const zyr_json_walk_t *w, zyr_json_walk_value_t v, s_sum &sum)
{
    const char *p;
    size_t n;
    zyr_json_walk_value_t at;
    uint64_t end;
    switch (zyr_json_walk_value_type(w, v)) {
    case ZYR_JSON_TYPE_OBJECT:
        if (zyr_json_walk_first(w, v, &at, &end)) {
            do {
                if (zyr_json_walk_value_read_string(w, at, &p, &n)) sum.str(p, n);
                if (!zyr_json_walk_next(w, &at, end)) break;
                s_walk_zyr(w, at, sum);
            } while (zyr_json_walk_next(w, &at, end));
        }
        break;
    case ZYR_JSON_TYPE_ARRAY:
        if (zyr_json_walk_first(w, v, &at, &end)) {
            do s_walk_zyr(w, at, sum);
            while (zyr_json_walk_next(w, &at, end));
        }
        break;
    case ZYR_JSON_TYPE_STRING:
        if (zyr_json_walk_value_read_string(w, v, &p, &n)) sum.str(p, n);
        break;
    case ZYR_JSON_TYPE_INT: {
        int64_t i;
        uint64_t u;
        double d = 0;
        if (zyr_json_walk_value_get_int64(w, v, &i)) sum.i64((uint64_t)i);
        else if (zyr_json_walk_value_get_uint64(w, v, &u)) sum.i64(u);
        else if (zyr_json_walk_value_get_double(w, v, &d)) sum.dbl(d);
        break;
    }
    case ZYR_JSON_TYPE_DOUBLE: {
        double d = 0;
        if (zyr_json_walk_value_get_double(w, v, &d)) sum.dbl(d);
        break;
    }
    case ZYR_JSON_TYPE_BOOLEAN: {
        bool b = false;
        zyr_json_walk_value_get_bool(w, v, &b);
        sum.literals += b ? 3 : 2;
        break;
    }
    default: sum.literals += 1; break;
    }
}

// simdjson's element accessors are all inlined (its headers mean them to be): left to the
// compiler's judgement, some stayed calls or not as unrelated code of this file changed, and
// simdjson's parse + read moved by up to 10 % with them.
__attribute__((flatten)) void s_read_simd(simdjson::dom::element e, s_sum &sum)
{
    switch (e.type()) {
    case simdjson::dom::element_type::OBJECT:
        for (auto field : simdjson::dom::object(e)) {
            sum.str(field.key.data(), field.key.size());
            s_read_simd(field.value, sum);
        }
        break;
    case simdjson::dom::element_type::ARRAY:
        for (auto v : simdjson::dom::array(e)) s_read_simd(v, sum);
        break;
    case simdjson::dom::element_type::STRING: {
        std::string_view v(e);
        sum.str(v.data(), v.size());
        break;
    }
    case simdjson::dom::element_type::INT64: sum.i64((uint64_t)int64_t(e)); break;
    case simdjson::dom::element_type::UINT64: sum.i64(uint64_t(e)); break;
    case simdjson::dom::element_type::DOUBLE: sum.dbl(double(e)); break;
    case simdjson::dom::element_type::BOOL: sum.literals += bool(e) ? 3 : 2; break;
    default: sum.literals += 1; break;
    }
}

void s_read_rapid(const rapidjson::Value &v, s_sum &sum)
{
    if (v.IsObject()) {
        for (auto m = v.MemberBegin(); m != v.MemberEnd(); ++m) {
            sum.str(m->name.GetString(), m->name.GetStringLength());
            s_read_rapid(m->value, sum);
        }
    } else if (v.IsArray()) {
        for (auto &x : v.GetArray()) s_read_rapid(x, sum);
    } else if (v.IsString()) {
        sum.str(v.GetString(), v.GetStringLength());
    } else if (v.IsInt64()) {
        sum.i64((uint64_t)v.GetInt64());
    } else if (v.IsUint64()) {
        sum.i64(v.GetUint64());
    } else if (v.IsNumber()) {
        sum.dbl(v.GetDouble());
    } else if (v.IsBool()) {
        sum.literals += v.GetBool() ? 3 : 2;
    } else {
        sum.literals += 1;
    }
}

void s_read_jsonc(json_object *o, s_sum &sum)
{
    switch (json_object_get_type(o)) {
    case json_type_object: {
        json_object_object_foreach(o, key, value)
        {
            sum.str(key, strlen(key));
            s_read_jsonc(value, sum);
        }
        break;
    }
    case json_type_array: {
        const size_t n = json_object_array_length(o);
        for (size_t i = 0; i < n; i++) s_read_jsonc(json_object_array_get_idx(o, i), sum);
        break;
    }
    case json_type_string: sum.str(json_object_get_string(o), (size_t)json_object_get_string_len(o)); break;
    case json_type_int: {
        // Saturated at INT64_MAX: the value is above it, so it is read unsigned.
        const int64_t i = json_object_get_int64(o);
        sum.i64(i == INT64_MAX ? json_object_get_uint64(o) : (uint64_t)i);
        break;
    }
    case json_type_double: sum.dbl(json_object_get_double(o)); break;
    case json_type_boolean: sum.literals += json_object_get_boolean(o) ? 3 : 2; break;
    default: sum.literals += 1; break;
    }
}

json_object *s_parse_jsonc(const std::string &text)
{
    json_tokener *tok = json_tokener_new_ex(1000);
    json_object *o = tok ? json_tokener_parse_ex(tok, text.data(), (int)text.size()) : nullptr;
    if (!o || json_tokener_get_error(tok) != json_tokener_success) abort();
    json_tokener_free(tok);
    return o;
}

using s_clock = std::chrono::steady_clock;
// RapidJSON rounds decimals correctly only with this flag; without it its doubles differ
// from the others' in the last bit now and then.
constexpr unsigned s_rapid_flags = rapidjson::kParseFullPrecisionFlag;

struct s_engine {
    const char *name;
    std::function<void(s_sum &)> full;  // parse + read every value
    std::function<void()> parse;        // parse alone (the document released after)
    std::vector<double> full_mbs, parse_mbs;
    double peak_parse = 0, peak_full = 0;
    double cold_full_mbs = 0;  // the first parse + read, on fresh buffers
};

double s_median(std::vector<double> v, double q = 0.5)
{
    std::sort(v.begin(), v.end());
    double at = q * (double)(v.size() - 1);
    size_t lo = (size_t)at;
    return lo + 1 < v.size() ? v[lo] + (at - (double)lo) * (v[lo + 1] - v[lo]) : v[lo];
}

// With --cpu-time the rounds are timed by the thread's CPU clock instead of the wall
// clock: on a machine loaded past its cores a wall-clock round also counts the time the
// thread waited for a core, which hits engines unevenly.
bool s_cpu_time = false;

double s_seconds()
{
    if (s_cpu_time) {
        timespec ts{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
        return (double)ts.tv_sec + (double)ts.tv_nsec / 1e9;
    }
    return std::chrono::duration<double>(s_clock::now().time_since_epoch()).count();
}

// MB/s of one timed run of `fn`, repeated within the run until it lasts about 20 ms.
template <class F>
double s_timed(F fn, double mb, int reps)
{
    const double t0 = s_seconds();
    for (int k = 0; k < reps; k++) fn();
    return mb * reps / (s_seconds() - t0);
}

const char *const s_doc_names[] = {"twitter.json", "citm_catalog.json", "canada.json",
                                   "big_1mb.json",  "big_10mb.json",     "big_100mb.json"};

bool s_load(const char *dir, const char *name, std::string *text)
{
    std::ifstream in(std::string(dir) + "/" + name, std::ios::binary);
    if (!in) {
        fprintf(stderr, "missing %s/%s (make it with bench/json/make_docs.py)\n", dir, name);
        return false;
    }
    std::stringstream b;
    b << in.rdbuf();
    *text = b.str();
    return true;
}

// The engines over one text: this engine, simdjson's DOM, RapidJSON, and json-c for texts
// below 20 MB (its heap object per value would take gigabytes of the shared machine beyond
// tens of megabytes). The functions refer to the arguments, which outlive them.
std::vector<s_engine> s_engines(const std::string &text, const simdjson::padded_string &padded,
                                simdjson::dom::parser &sp)
{
    std::vector<s_engine> engines;
    engines.push_back({"this engine",
                       [&](s_sum &sum) {
                           zyr_json_t *h = zyr_json_parse_buffer(text.data(), text.size());
                           if (!h) abort();
                           zyr_json_walk_t w;
                           uint64_t pos = 0;
                           if (zyr_json_walk_init(&w, h, &pos)) s_walk_zyr(&w, zyr_json_walk_value(&w, pos), sum);
                           zyr_json_object_free(h);
                       },
                       [&] {
                           zyr_json_t *h = zyr_json_parse_buffer(text.data(), text.size());
                           if (!h) abort();
                           benchmark::DoNotOptimize(h);
                           zyr_json_object_free(h);
                       },
                       {}, {}});
    engines.push_back({"simdjson DOM",
                       [&](s_sum &sum) {
                           simdjson::dom::element e;
                           if (sp.parse(padded).get(e)) abort();
                           s_read_simd(e, sum);
                       },
                       [&] {
                           simdjson::dom::element e;
                           if (sp.parse(padded).get(e)) abort();
                           benchmark::DoNotOptimize(e);
                       },
                       {}, {}});
    engines.push_back({"RapidJSON",
                       [&](s_sum &sum) {
                           rapidjson::Document d;
                           d.Parse<s_rapid_flags>(text.data(), text.size());
                           if (d.HasParseError()) abort();
                           s_read_rapid(d, sum);
                       },
                       [&] {
                           rapidjson::Document d;
                           d.Parse<s_rapid_flags>(text.data(), text.size());
                           if (d.HasParseError()) abort();
                           benchmark::DoNotOptimize(d);
                       },
                       {}, {}});
    if (text.size() < 20000000)
        engines.push_back({"json-c",
                           [&](s_sum &sum) {
                               json_object *o = s_parse_jsonc(text);
                               s_read_jsonc(o, sum);
                               json_object_put(o);
                           },
                           [&] {
                               json_object *o = s_parse_jsonc(text);
                               benchmark::DoNotOptimize(o);
                               json_object_put(o);
                           },
                           {}, {}});
    // ZYR_BENCH_JSON_PAIR set: this engine and simdjson alone (for profiles of the two)
    if (getenv("ZYR_BENCH_JSON_PAIR")) engines.resize(2);
    return engines;
}

// The first three fields of /proc/loadavg.
std::string s_loadavg()
{
    std::ifstream in("/proc/loadavg");
    std::string a, b, c;
    in >> a >> b >> c;
    return a + " " + b + " " + c;
}

int s_documents(const char *dir, int rounds, int broken, s_fault fault)
{
    // No fast bins: each free is merged at once, by the engine that frees. With them,
    // json-c's millions of freed values wait in the bins until the next large request,
    // whichever engine makes it, pays for merging them all (a tenth of the run and most
    // of the spread in the rounds after json-c's).
    mallopt(M_MXFAST, 0);
    const std::string load_before = s_loadavg();
    std::vector<std::string> full_rows, parse_rows, cold_rows;
    std::string kernels;
    // This engine's lowest ratio of medians to simdjson over the documents, unrounded: the
    // tables round to two places, which would show 0.899 as 0.90.
    double lowest_full = 1e9, lowest_parse = 1e9;
    const char *lowest_full_doc = "", *lowest_parse_doc = "";
    // The same from the rounds' own ratios (both engines timed back to back in each round):
    // the lowest over the documents of this engine's per-round median. A slow spell of the
    // machine that takes more of one engine's rounds than the other's moves the ratio of
    // medians, not this.
    double paired_full = 1e9, paired_parse = 1e9;
    const char *paired_full_doc = "", *paired_parse_doc = "";
    std::vector<double> paired_full_all;  // every document's per-round median, parse + read
    const char *only = getenv("ZYR_BENCH_JSON_ONLY");  // one document alone (for profiles)
    for (const char *name : s_doc_names) {
        if (only && strcmp(only, name)) continue;
        std::string text;
        if (!s_load(dir, name, &text)) return 1;
        const double mb = (double)text.size() / 1e6;
        simdjson::padded_string padded(text);
        simdjson::dom::parser sp;
        std::vector<s_engine> engines = s_engines(text, padded, sp);
        // The checksums first: a figure for an engine that read something else means nothing.
        std::vector<s_sum> sums(engines.size());
        for (size_t k = 0; k < engines.size(); k++) {
            if ((int)k == broken) sums[k].fault = fault;
            engines[k].full(sums[k]);
            // the kernel this engine's parse chose for the document (engine 0 is this one)
            if (k == 0) kernels += std::string(kernels.empty() ? "" : "; ") + name + " " + zyr_json_detail::parse_fast_last_path();
        }
        for (size_t k = 0; k < engines.size(); k++) {
            const s_sum &ref = sums[broken == 0 ? 1 : 0];
            if (!(sums[k] == ref)) {
                fprintf(stderr, "%s: %s read another document than %s (strings %016" PRIx64 "/%016" PRIx64
                        ", integers %016" PRIx64 "/%016" PRIx64 ", doubles %016" PRIx64 "/%016" PRIx64 ", literals %" PRIu64
                        "/%" PRIu64 ")\n",
                        name, engines[k].name, engines[broken == 0 ? 1 : 0].name, sums[k].strings, ref.strings,
                        sums[k].ints, ref.ints, sums[k].doubles, ref.doubles, sums[k].literals, ref.literals);
                return 1;
            }
        }
        // The iterator's reading gives what the walk's gave (the timed rounds use the walk).
        if (broken != 0) {
            s_sum by_iterator;
            zyr_json_t *h = zyr_json_parse_buffer(text.data(), text.size());
            zyr_json_iterator_t it;
            if (!h || !zyr_json_iterator_init(&it, h)) abort();
            s_read_zyr(&it, by_iterator);
            zyr_json_object_free(h);
            if (!(by_iterator == sums[0])) {
                fprintf(stderr, "%s: this engine's iterator and walk read different documents\n", name);
                return 1;
            }
        }
        // Peak heap while parsing, and while parsing and reading, relative to the text.
        // simdjson keeps its buffers in the parser: its peak is a fresh parser's allocation.
        // The parse + read of the peak runs is each engine's cold first one (fresh buffers): timed
        // too, it shows what a first parse costs (printed for the large documents).
        for (auto &e : engines) {
            for (int full = 0; full < 2; full++) {
                zyr_json_cleanup_thread_arena();  // no tape kept from the runs before
                size_t base = s_live;
                s_peak = s_live;
                s_sum sum;
                const double t0 = s_seconds();
                if (e.name[0] == 's') {
                    simdjson::dom::parser fresh;
                    simdjson::dom::element el;
                    if (fresh.parse(padded).get(el)) abort();
                    if (full) s_read_simd(el, sum);
                } else if (full) {
                    e.full(sum);
                } else {
                    e.parse();
                }
                if (full) e.cold_full_mbs = mb / (s_seconds() - t0);
                (full ? e.peak_full : e.peak_parse) = (double)(s_peak - base) / (double)text.size();
            }
        }
        // The peak runs dropped this engine's kept tape, and simdjson's parser kept its buffers
        // from the checksum run: without this the first timed round of this engine alone started
        // cold (on a 100 MB text, faulting in a fresh 130 MB tape: 0.69x simdjson in that round).
        // One untimed parse + read of each engine puts both on warm buffers, as every round after.
        for (auto &e : engines) {
            s_sum sum;
            e.full(sum);
        }
        if (text.size() >= 20000000) {
            char line[256];
            snprintf(line, sizeof line, "| %s | %.0f | %.0f | %.2fx |", name, engines[0].cold_full_mbs,
                     engines[1].cold_full_mbs, engines[0].cold_full_mbs / engines[1].cold_full_mbs);
            cold_rows.push_back(line);
        }
        // Interleaved rounds: each round runs every engine once (parse + read, and parse
        // alone). This engine and simdjson run first, back to back in the order A B B A (parse
        // + read of A, of B, then parse alone of B, of A; which is A alternating), so that a
        // change of the machine's speed during the round hits both alike; the other engines
        // follow, their order rotating. Every document gets the same number of rounds (the
        // 100 MB one too: with fewer, one or two slow rounds of one engine set its median).
        int reps = text.size() < 4000000 ? (int)(4000000 / text.size()) + 1 : 1;
        const int n_rounds = rounds;
        auto run_full = [&](s_engine &e) {
            s_sum sum;
            e.full_mbs.push_back(s_timed([&] { e.full(sum); }, mb, reps));
            benchmark::DoNotOptimize(sum);
        };
        auto run_parse = [&](s_engine &e) { e.parse_mbs.push_back(s_timed([&] { e.parse(); }, mb, reps)); };
        for (int r = 0; r < n_rounds; r++) {
            s_engine &a = engines[r % 2], &b = engines[1 - r % 2];
            run_full(a);
            run_full(b);
            run_parse(b);
            run_parse(a);
            for (size_t j = 2; j < engines.size(); j++) {
                s_engine &e = engines[2 + (r + j) % (engines.size() - 2)];
                run_full(e);
                run_parse(e);
            }
        }
        zyr_json_cleanup_thread_arena();
        const double simd_full = s_median(engines[1].full_mbs), simd_parse = s_median(engines[1].parse_mbs);
        if (s_median(engines[0].full_mbs) / simd_full < lowest_full) {
            lowest_full = s_median(engines[0].full_mbs) / simd_full;
            lowest_full_doc = name;
        }
        if (s_median(engines[0].parse_mbs) / simd_parse < lowest_parse) {
            lowest_parse = s_median(engines[0].parse_mbs) / simd_parse;
            lowest_parse_doc = name;
        }
        for (auto &e : engines) {
            char line[512];
            // The ratio to simdjson within each round (both ran in it, one after the other): its
            // median, lowest and highest.
            auto round_ratios = [&](const std::vector<double> &mine, const std::vector<double> &simd) {
                std::vector<double> r;
                for (size_t k = 0; k < mine.size() && k < simd.size(); k++) r.push_back(mine[k] / simd[k]);
                std::sort(r.begin(), r.end());
                return r;
            };
            std::vector<double> rf = round_ratios(e.full_mbs, engines[1].full_mbs);
            std::vector<double> rp = round_ratios(e.parse_mbs, engines[1].parse_mbs);
            if (&e == &engines[0]) {
                paired_full_all.push_back(s_median(rf));
                if (s_median(rf) < paired_full) {
                    paired_full = s_median(rf);
                    paired_full_doc = name;
                }
                if (s_median(rp) < paired_parse) {
                    paired_parse = s_median(rp);
                    paired_parse_doc = name;
                }
            }
            snprintf(line, sizeof(line), "| %s | %.1f | %s | %.0f | %.0f-%.0f | %.2fx | %.2fx (%.2f-%.2f) | %.2fx |", name,
                     mb, e.name, s_median(e.full_mbs), s_median(e.full_mbs, 0.25), s_median(e.full_mbs, 0.75),
                     s_median(e.full_mbs) / simd_full, s_median(rf), rf.front(), rf.back(), e.peak_full);
            full_rows.push_back(line);
            snprintf(line, sizeof(line), "| %s | %.1f | %s | %.0f | %.0f-%.0f | %.2fx | %.2fx (%.2f-%.2f) | %.2fx |", name,
                     mb, e.name, s_median(e.parse_mbs), s_median(e.parse_mbs, 0.25), s_median(e.parse_mbs, 0.75),
                     s_median(e.parse_mbs) / simd_parse, s_median(rp), rp.front(), rp.back(), e.peak_parse);
            parse_rows.push_back(line);
        }
        fprintf(stderr, "%s done (%d rounds)\n", name, n_rounds);
    }
    printf("Processor: %s; this engine's path %s, simdjson's kernel %s; load average %s -> %s; %s clock\n\n",
           zyr_cpu_get_name(), zyr_cpu_arch_get_name(zyr_cpu_arch_get()),
           simdjson::get_active_implementation()->name().c_str(), load_before.c_str(), s_loadavg().c_str(),
           s_cpu_time ? "thread CPU" : "wall");
    printf("This engine's kernel by document: %s\n\n", kernels.c_str());
    printf("Parse + read every value (keys and strings decoded, numbers converted; checksums agree), "
           "median of %d interleaved rounds:\n\n", rounds);
    printf("| document | MB | engine | MB/s | middle half | vs simdjson | per round: median (lowest-highest) | peak / text |\n");
    printf("| --- | ---: | --- | ---: | --- | ---: | --- | ---: |\n");
    for (auto &l : full_rows) printf("%s\n", l.c_str());
    printf("\nParse alone, same rounds:\n\n");
    printf("| document | MB | engine | MB/s | middle half | vs simdjson | per round: median (lowest-highest) | peak / text |\n");
    printf("| --- | ---: | --- | ---: | --- | ---: | --- | ---: |\n");
    for (auto &l : parse_rows) printf("%s\n", l.c_str());
    if (!cold_rows.empty()) {
        printf("\nThe first parse + read, on fresh buffers (this engine's tape mapped anew, a new simdjson parser):\n\n");
        printf("| document | this engine MB/s | simdjson DOM MB/s | ratio |\n| --- | ---: | ---: | ---: |\n");
        for (auto &l : cold_rows) printf("%s\n", l.c_str());
    }
    printf("\nThis engine's lowest ratio to simdjson DOM: parse + read %.3fx (%s), parse alone %.3fx (%s)\n", lowest_full,
           lowest_full_doc, lowest_parse, lowest_parse_doc);
    printf("This engine's lowest per-round median to simdjson DOM: parse + read %.3fx (%s), parse alone %.3fx (%s)\n",
           paired_full, paired_full_doc, paired_parse, paired_parse_doc);
    // The goal is judged by the rounds' own ratios: the processor's speed changes within
    // seconds, and a ratio of two medians taken over different seconds moves with it.
    const double median_full = s_median(paired_full_all);
    printf("Parse + read against simdjson DOM, by the per-round medians: lowest %.3fx, median over the documents %.3fx; "
           "goal (lowest 1.0x, median 1.1x): %s\n",
           paired_full, median_full, paired_full >= 1.0 && median_full >= 1.1 ? "met" : "NOT met");
    return 0;
}

// Every engine with every fault on every document: the checksums must disagree with an
// engine that read correctly wherever the document holds values of the fault's kind. Prints
// what was seen, and whether the earlier fold (lengths, first and last bytes, plain sums of
// the bits) would have seen it; fails when any fault went unseen.
int s_self_check(const char *dir)
{
    int unseen = 0;
    printf("| document | engine | fault | values | seen | earlier fold |\n| --- | --- | --- | ---: | --- | --- |\n");
    for (const char *name : s_doc_names) {
        std::string text;
        if (!s_load(dir, name, &text)) return 1;
        simdjson::padded_string padded(text);
        simdjson::dom::parser sp;
        std::vector<s_engine> engines = s_engines(text, padded, sp);
        std::vector<s_sum> right(engines.size());
        for (size_t k = 0; k < engines.size(); k++) engines[k].full(right[k]);
        for (size_t k = 1; k < engines.size(); k++) {
            if (!(right[k] == right[0])) {
                fprintf(stderr, "%s: %s and %s disagree without a fault\n", name, engines[k].name, engines[0].name);
                return 1;
            }
        }
        for (size_t k = 0; k < engines.size(); k++) {
            const s_sum &ref = right[k == 0 ? 1 : 0];
            for (s_fault f : {FAULT_STRINGS, FAULT_DOUBLES, FAULT_INTEGERS}) {
                s_sum wrong;
                wrong.fault = f;
                engines[k].full(wrong);
                const uint64_t values = f == FAULT_STRINGS ? ref.n_strings : f == FAULT_DOUBLES ? ref.n_doubles : ref.n_ints;
                const bool seen = !(wrong == ref), old_seen = !wrong.old_equal(ref);
                if (values && !seen) unseen++;
                printf("| %s | %s | %s | %" PRIu64 " | %s | %s |\n", name, engines[k].name, s_fault_names[f], values,
                       values ? (seen ? "yes" : "NO") : "n/a", values ? (old_seen ? "seen" : "missed") : "n/a");
            }
        }
    }
    printf("\n%s\n", unseen ? "self-check FAILED: a wrong reading went unseen" : "self-check passed: every wrong reading was seen");
    return unseen ? 1 : 0;
}

}  // namespace

int main(int argc, char **argv)
{
    zyr_log_level_set(ZYR_LOG_CRITICAL);
    zyr_json_init();
    if (argc == 3 && !strcmp(argv[1], "--self-check")) return s_self_check(argv[2]);
    if (argc >= 2 && !strcmp(argv[1], "--cpu-time")) {
        s_cpu_time = true;
        argc--;
        argv++;
    }
    // --path NAME: this engine held to one processor path ("Reference C", SSE2, AVX2, AVX-512)
    // instead of the best one here, to set the paths side by side.
    if (argc >= 3 && !strcmp(argv[1], "--path")) {
        zyr_cpu_arch_t arch = ZYR_CPU_ARCH_AUTO;
        for (zyr_cpu_arch_t a : {ZYR_CPU_ARCH_REFERENCE, ZYR_CPU_ARCH_SSE2, ZYR_CPU_ARCH_AVX2, ZYR_CPU_ARCH_AVX512})
            if (!strcasecmp(argv[2], zyr_cpu_arch_get_name(a))) arch = a;
        if (arch == ZYR_CPU_ARCH_AUTO || !zyr_cpu_arch_is_available(arch) || zyr_cpu_arch_set(arch)) {
            fprintf(stderr, "--path: one of this processor's paths (%s and below)\n",
                    zyr_cpu_arch_get_name(zyr_cpu_arch_get_best()));
            return 2;
        }
        argc -= 2;
        argv += 2;
    }
    // --break ENGINE:FAULT before --documents: that engine's reading goes wrong on purpose,
    // and the run must stop at the checksums (ENGINE: 0 this engine, 1 simdjson, 2 RapidJSON,
    // 3 json-c; FAULT: strings, doubles, integers).
    int broken = -1;
    s_fault fault = FAULT_NONE;
    if (argc >= 3 && !strcmp(argv[1], "--break")) {
        const char *colon = strchr(argv[2], ':');
        for (int f = FAULT_STRINGS; colon && f <= FAULT_INTEGERS; f++)
            if (!strcmp(colon + 1, s_fault_names[f])) fault = (s_fault)f;
        broken = atoi(argv[2]);
        if (!colon || fault == FAULT_NONE || broken < 0 || broken > 3) {
            fprintf(stderr, "--break ENGINE:FAULT, ENGINE 0 to 3, FAULT strings, doubles or integers\n");
            return 2;
        }
        argc -= 2;
        argv += 2;
    }
    if ((argc == 3 || argc == 4) && !strcmp(argv[1], "--documents"))
        return s_documents(argv[2], argc == 4 ? atoi(argv[3]) : 15, broken, fault);
    const Corpus &c = corpus();
    printf("corpus: %zu documents, %.1f MB\n", c.docs.size(), (double)c.bytes / 1e6);

    // The fused parser (both string scans) and the reference path must build the same
    // tapes on this corpus.
    for (const auto &d : c.docs) {
        zyr_json_stage1_t *s = zyr_json_stage1_create((const uint8_t *)d.data(), d.size());
        bool ok = !zyr_json_stage1_run_ref(s) && zyr_json_detail::pair_brackets(s);
        std::vector<uint64_t> slow(2 * s->count + 2);
        size_t n = 0;
        ok = ok && zyr_json_detail::tape_build_into(s->indices, s->count, (const uint8_t *)d.data(), d.size(), slow.data(),
                                                    &n);
        zyr_json_stage1_free(s);
        for (int path : {0, 1, 2, 3, 4}) {  // byte scans, SSE2, AVX2, AVX-512, its index on every text
            uint64_t *fast = nullptr;
            size_t fn = 0;
            bool f = zyr_json_detail::parse_fast((const uint8_t *)d.data(), d.size(), &fast, &fn, path);
            if (!ok || !f || fn != n || memcmp(fast, slow.data(), n * 8)) {
                fprintf(stderr, "fused (path %d) and reference tapes differ\n", path);
                return 1;
            }
            free(fast);
        }
    }

    // Peak heap per document while it is parsed and alive, relative to its text.
    double worst = 0;
    for (const auto &d : c.docs) {
        size_t base = s_live;
        s_peak = s_live;
        zyr_json_t *h = zyr_json_parse_buffer(d.data(), d.size());
        size_t peak = s_peak - base;
        zyr_json_object_free(h);
        double ratio = (double)peak / (double)d.size();
        if (ratio > worst) worst = ratio;
        printf("  document of %8.2f MB: peak %8.2f MB (%.2fx the text)\n", d.size() / 1e6, peak / 1e6, ratio);
    }
    printf("engine peak memory per document: at most %.2fx the text\n\n", worst);

    benchmark::Initialize(&argc, argv);
    Reporter rep;
    benchmark::RunSpecifiedBenchmarks(&rep);
    double z = rep.mbps["BM_zyr"], j = rep.mbps["BM_jsonc"], s = rep.mbps["BM_simdjson"];
    printf("\nthis engine %.0f MB/s, json-c %.0f MB/s, simdjson %.0f MB/s\n", z, j, s);
    if (j > 0 && s > 0) printf("this engine / json-c = %.2fx; simdjson / this engine = %.2fx\n", z / j, s / z);
    benchmark::Shutdown();
    return 0;
}
