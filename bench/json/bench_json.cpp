// Parse throughput and peak memory of the SDK's JSON engine against json-c and simdjson
// on one deterministic corpus of node-reply-like documents (wallet histories, order
// books, long arrays of numbers and strings). Prints MB/s for each and the ratios, and
// the engine's peak memory per document relative to the text.
// With --documents DIR (files from make_docs.py): parse and walk MB/s and peak memory of
// this engine, simdjson's DOM and RapidJSON per standard document, as a table.
#include <benchmark/benchmark.h>
#include <json-c/json.h>
#include <malloc.h>
#include <rapidjson/document.h>
#include <simdjson.h>

#include <chrono>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "sdk/core/json/zyr_json.h"
#include "sdk/core/json/zyr_json_iterator.h"
#include "sdk/core/json/zyr_json_parse_fast.h"
#include "sdk/core/json/zyr_json_stage1.h"
#include "sdk/core/json/zyr_json_tape.h"
#include "sdk/core/json/zyr_json_value.h"
#include "sdk/core/zyr_log.h"

// ---- allocation accounting: live and peak bytes of the process's heap ----------------

extern "C" {
void *__libc_malloc(size_t);
void *__libc_calloc(size_t, size_t);
void *__libc_realloc(void *, size_t);
void __libc_free(void *);
void *__libc_memalign(size_t, size_t);
}

namespace {
size_t s_live = 0, s_peak = 0;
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
            std::vector<uint64_t> tape(s->count + 2);
            size_t n = 0;
            zyr_json_detail::tape_build_into(s->indices, s->count, (const uint8_t *)d.data(), tape.data(), &n);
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

BENCHMARK(BM_zyr)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_zyr_staged)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_jsonc)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_simdjson)->Unit(benchmark::kMillisecond)->MinTime(2.0);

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

// ---- standard documents: parse, walk and peak memory of three engines ------------------

namespace {

// Visits every value through the iterator (raw strings, numbers read as doubles) and
// leaves it on the next sibling; false when the value was the last of its container.
bool s_walk_zyr(zyr_json_iterator_t *it, double &sum)
{
    int type = zyr_json_iterator_type(it);
    if (type == ZYR_JSON_TYPE_OBJECT || type == ZYR_JSON_TYPE_ARRAY) {
        if (!zyr_json_iterator_enter(it)) return false;
        while (!zyr_json_iterator_at_end(it) && s_walk_zyr(it, sum)) {
        }
        zyr_json_iterator_exit(it);
        return true;
    }
    const char *p;
    size_t n;
    double v = 0;
    bool b = false;
    if (type == ZYR_JSON_TYPE_STRING && zyr_json_iterator_get_string(it, &p, &n)) sum += (double)n;
    else if ((type == ZYR_JSON_TYPE_INT || type == ZYR_JSON_TYPE_DOUBLE) && zyr_json_iterator_get_double(it, &v)) sum += v;
    else if (type == ZYR_JSON_TYPE_BOOLEAN && zyr_json_iterator_get_bool(it, &b)) sum += b;
    else sum += zyr_json_iterator_is_null(it);
    return zyr_json_iterator_next(it);
}

void s_walk_simd(simdjson::dom::element e, double &sum)
{
    switch (e.type()) {
    case simdjson::dom::element_type::OBJECT:
        for (auto field : simdjson::dom::object(e)) {
            sum += (double)field.key.size();
            s_walk_simd(field.value, sum);
        }
        break;
    case simdjson::dom::element_type::ARRAY:
        for (auto v : simdjson::dom::array(e)) s_walk_simd(v, sum);
        break;
    case simdjson::dom::element_type::STRING: sum += (double)std::string_view(e).size(); break;
    case simdjson::dom::element_type::BOOL: sum += bool(e); break;
    case simdjson::dom::element_type::NULL_VALUE: sum += 1; break;
    default: sum += double(e); break;
    }
}

void s_walk_rapid(const rapidjson::Value &v, double &sum)
{
    if (v.IsObject()) {
        for (auto m = v.MemberBegin(); m != v.MemberEnd(); ++m) {
            sum += m->name.GetStringLength();
            s_walk_rapid(m->value, sum);
        }
    } else if (v.IsArray()) {
        for (auto &x : v.GetArray()) s_walk_rapid(x, sum);
    } else if (v.IsString()) {
        sum += v.GetStringLength();
    } else if (v.IsNumber()) {
        sum += v.GetDouble();
    } else if (v.IsBool()) {
        sum += v.GetBool();
    } else {
        sum += 1;
    }
}

using s_clock = std::chrono::steady_clock;

// Best time in seconds of `fn` over repeats lasting about `budget` seconds (at least 3).
template <class F>
double s_best(F fn, double budget)
{
    double best = 1e30, spent = 0;
    for (int k = 0; k < 3 || spent < budget; k++) {
        auto t0 = s_clock::now();
        fn();
        double t = std::chrono::duration<double>(s_clock::now() - t0).count();
        spent += t;
        if (t < best) best = t;
        if (k > 200) break;
    }
    return best;
}

struct s_figures {
    double parse_mbs = 0, walk_mbs = 0, peak = 0;
};

// One engine on one document: parse timed alone, walk timed on a parsed document, and
// the peak heap while the parsed document is alive, relative to the text.
template <class Parse, class Walk, class Drop>
s_figures s_measure(const std::string &text, Parse parse, Walk walk, Drop drop)
{
    s_figures f;
    double mb = (double)text.size() / 1e6, budget = text.size() > 50000000 ? 3.0 : 1.0;
    f.parse_mbs = mb / s_best([&] { drop(parse()); }, budget);
    auto doc = parse();
    double sum = 0;
    f.walk_mbs = mb / s_best([&] { walk(doc, sum); }, budget);
    benchmark::DoNotOptimize(sum);
    drop(doc);
    zyr_json_cleanup_thread_arena();  // no tape kept from the timed runs
    size_t base = s_live;
    s_peak = s_live;
    doc = parse();
    f.peak = (double)(s_peak - base) / (double)text.size();
    drop(doc);
    return f;
}

int s_documents(const char *dir)
{
    const char *names[] = {"twitter.json", "citm_catalog.json", "canada.json", "big_10mb.json", "big_100mb.json"};
    printf("| document | MB | engine | parse MB/s | walk MB/s | peak / text | parse vs simdjson | walk vs simdjson |\n");
    printf("|---|---|---|---|---|---|---|---|\n");
    for (const char *name : names) {
        std::ifstream in(std::string(dir) + "/" + name, std::ios::binary);
        if (!in) {
            fprintf(stderr, "missing %s/%s (make it with bench/json/make_docs.py)\n", dir, name);
            return 1;
        }
        std::stringstream b;
        b << in.rdbuf();
        std::string text = b.str();
        simdjson::padded_string padded(text);
        simdjson::dom::parser sp;
        s_figures fs = s_measure(
            text,
            [&] {
                simdjson::dom::element e;
                if (sp.parse(padded).get(e)) abort();
                return e;
            },
            [](simdjson::dom::element e, double &sum) { s_walk_simd(e, sum); }, [](simdjson::dom::element) {});
        // simdjson keeps its buffers in the parser: its peak is the parser's allocation.
        {
            size_t base = s_live;
            s_peak = s_live;
            simdjson::dom::parser fresh;
            simdjson::dom::element e;
            if (fresh.parse(padded).get(e)) abort();
            fs.peak = (double)(s_peak - base) / (double)text.size();
        }
        s_figures fz = s_measure(
            text,
            [&] {
                zyr_json_t *h = zyr_json_parse_buffer(text.data(), text.size());
                if (!h) abort();
                return h;
            },
            [](zyr_json_t *h, double &sum) {
                zyr_json_iterator_t it;
                if (zyr_json_iterator_init(&it, h)) s_walk_zyr(&it, sum);
            },
            [](zyr_json_t *h) { zyr_json_object_free(h); });
        s_figures fr = s_measure(
            text,
            [&] {
                auto *d = new rapidjson::Document();
                d->Parse(text.data(), text.size());
                if (d->HasParseError()) abort();
                return d;
            },
            [](rapidjson::Document *d, double &sum) { s_walk_rapid(*d, sum); }, [](rapidjson::Document *d) { delete d; });
        struct {
            const char *engine;
            s_figures f;
        } rows[] = {{"this engine", fz}, {"simdjson DOM", fs}, {"RapidJSON", fr}};
        for (auto &r : rows)
            printf("| %s | %.1f | %s | %.0f | %.0f | %.2fx | %.2fx | %.2fx |\n", name, text.size() / 1e6, r.engine,
                   r.f.parse_mbs, r.f.walk_mbs, r.f.peak, r.f.parse_mbs / fs.parse_mbs, r.f.walk_mbs / fs.walk_mbs);
        fflush(stdout);
    }
    return 0;
}

}  // namespace

int main(int argc, char **argv)
{
    zyr_log_level_set(ZYR_LOG_CRITICAL);
    zyr_json_init();
    if (argc == 3 && !strcmp(argv[1], "--documents")) return s_documents(argv[2]);
    const Corpus &c = corpus();
    printf("corpus: %zu documents, %.1f MB\n", c.docs.size(), (double)c.bytes / 1e6);

    // The fused parser (both string scans) and the reference path must build the same
    // tapes on this corpus.
    for (const auto &d : c.docs) {
        zyr_json_stage1_t *s = zyr_json_stage1_create((const uint8_t *)d.data(), d.size());
        bool ok = !zyr_json_stage1_run_ref(s) && zyr_json_detail::pair_brackets(s);
        std::vector<uint64_t> slow(s->count + 2);
        size_t n = 0;
        ok = ok && zyr_json_detail::tape_build_into(s->indices, s->count, (const uint8_t *)d.data(), slow.data(), &n);
        zyr_json_stage1_free(s);
        for (int path : {0, 1}) {  // scalar and vector string scans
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
