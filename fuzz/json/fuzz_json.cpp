// Fuzz target of the JSON engine: parse -> write -> parse.
//  - the fused parser and the staged reference path accept the same texts and build the
//    same tape;
//  - whatever parses is written, the text parses again, and writing that gives the same
//    text; for strictly well-formed input the two documents are equal value by value;
//  - every reader walks the document without fault (the copy-free string read giving the
//    decoded copy's bytes), the walk reading and stepping as the iterator does, and
//    nothing leaks.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "sdk/core/json/zyr_json.h"
#include "sdk/core/json/zyr_json_iterator.h"
#include "sdk/core/json/zyr_json_parse_fast.h"
#include "sdk/core/json/zyr_json_stage1.h"
#include "sdk/core/json/zyr_json_tape.h"
#include "sdk/core/json/zyr_json_value.h"
#include "sdk/core/zyr_log.h"

namespace {

void check(bool ok, const char *what)
{
    if (!ok) {
        fprintf(stderr, "fuzz_json: %s\n", what);
        abort();
    }
}

// Staged path; *strict tells whether the stage-2 builder (strict JSON) accepts it too.
bool staged(const uint8_t *t, size_t n, std::vector<uint64_t> *tape, bool *strict)
{
    *strict = false;
    zyr_json_stage1_t *s = zyr_json_stage1_create(t, n);
    if (!s) return false;
    bool ok = !zyr_json_stage1_run_ref(s) && s->count && zyr_json_detail::pair_brackets(s);
    for (size_t k = 0; ok && k < s->count; k++) {
        const zyr_json_struct_index_t &e = s->indices[k];
        if (e.kind == ZYR_JSON_TOKEN_STRING) ok = zyr_json_detail::check_string(t, e.offset, e.offset + e.length - 1);
    }
    if (ok) {
        tape->resize(2 * s->count + 2);
        size_t c = 0;
        ok = zyr_json_detail::tape_build_into(s->indices, s->count, t, n, tape->data(), &c);
        tape->resize(c);
        zyr_json_stage2_t *b = zyr_json_stage2_new(s);
        *strict = ok && b && zyr_json_stage2_run(b) == 0;
        zyr_json_stage2_free(b);
    }
    zyr_json_stage1_free(s);
    return ok;
}

struct Members {
    std::vector<std::pair<std::string, zyr_json_t *>> list;
    ~Members()
    {
        for (auto &m : list) zyr_json_object_free(m.second);
    }
};

void collect(const char *key, zyr_json_t *v, void *user)
{
    ((Members *)user)->list.emplace_back(key, zyr_json_object_ref(v));
}

bool same_number(zyr_json_t *a, zyr_json_t *b)
{
    double x = zyr_json_get_double(a), y = zyr_json_get_double(b);
    if (x != y && !(std::isnan(x) && std::isnan(y))) return false;
    // Integer readings are compared only between integer forms: the reading of a fraction
    // is its decimal prefix, which a rewritten exponent form does not keep.
    zyr_json_iterator_t ia, ib;
    if (!zyr_json_iterator_init(&ia, a) || !zyr_json_iterator_init(&ib, b)) return false;
    if (zyr_json_iterator_type(&ia) != ZYR_JSON_TYPE_INT || zyr_json_iterator_type(&ib) != ZYR_JSON_TYPE_INT) return true;
    return zyr_json_get_int64(a) == zyr_json_get_int64(b) && zyr_json_get_uint64(a) == zyr_json_get_uint64(b);
}

bool equal(zyr_json_t *a, zyr_json_t *b, int depth)
{
    int ta = zyr_json_get_type(a), tb = zyr_json_get_type(b);
    if (ta != tb) return false;
    switch (ta) {
    case ZYR_JSON_TYPE_OBJECT: {
        Members ma, mb;
        zyr_json_object_foreach(a, collect, &ma);
        zyr_json_object_foreach(b, collect, &mb);
        if (ma.list.size() != mb.list.size() || zyr_json_object_length(a) != zyr_json_object_length(b)) return false;
        for (size_t i = 0; i < ma.list.size(); i++)
            if (ma.list[i].first != mb.list[i].first || !equal(ma.list[i].second, mb.list[i].second, depth + 1))
                return false;
        return true;
    }
    case ZYR_JSON_TYPE_ARRAY: {
        size_t n = zyr_json_array_length(a);
        if (n != zyr_json_array_length(b)) return false;
        for (size_t i = 0; i < n; i++) {
            zyr_json_t *x = zyr_json_array_get_idx(a, i), *y = zyr_json_array_get_idx(b, i);
            bool eq = x && y && equal(x, y, depth + 1);
            zyr_json_object_free(x);
            zyr_json_object_free(y);
            if (!eq) return false;
        }
        return true;
    }
    case ZYR_JSON_TYPE_STRING: {
        const char *x = zyr_json_get_string(a), *y = zyr_json_get_string(b);
        return x && y && !strcmp(x, y);
    }
    case ZYR_JSON_TYPE_INT: return same_number(a, b);
    case ZYR_JSON_TYPE_BOOLEAN: return zyr_json_get_bool(a) == zyr_json_get_bool(b);
    default: return zyr_json_is_null(a) == zyr_json_is_null(b);
    }
}

// The walk's readings at the iterator's position are the iterator's: same answers, same
// values, same bytes (the same pointer for a string).
void walk_agrees(const zyr_json_walk_t *w, const zyr_json_iterator_t *it)
{
    const uint64_t p = it->position;
    int64_t i1 = 0, i2 = 0;
    uint64_t u1 = 0, u2 = 0;
    double x1 = 0, x2 = 0;
    bool b1 = false, b2 = false;
    const char *s1 = nullptr, *s2 = nullptr;
    size_t n1 = 0, n2 = 0;
    check(zyr_json_walk_type(w, p) == zyr_json_iterator_type(it), "walk type differs");
    check(zyr_json_walk_get_int64(w, p, &i1) == zyr_json_iterator_get_int64(it, &i2) && i1 == i2, "walk int64 differs");
    check(zyr_json_walk_get_uint64(w, p, &u1) == zyr_json_iterator_get_uint64(it, &u2) && u1 == u2, "walk uint64 differs");
    check(zyr_json_walk_get_double(w, p, &x1) == zyr_json_iterator_get_double(it, &x2) && !memcmp(&x1, &x2, sizeof(x1)),
          "walk double differs");
    check(zyr_json_walk_get_bool(w, p, &b1) == zyr_json_iterator_get_bool(it, &b2) && b1 == b2, "walk bool differs");
    check(zyr_json_walk_is_null(w, p) == zyr_json_iterator_is_null(it), "walk null differs");
    check(zyr_json_walk_read_string(w, p, &s1, &n1) == zyr_json_iterator_read_string(it, &s2, &n2) && s1 == s2 && n1 == n2,
          "walk string differs");
}

// Walks every entry with the iterator and its readers, and the walk beside it.
void walk(zyr_json_t *d)
{
    zyr_json_iterator_t it;
    if (!zyr_json_iterator_init(&it, d)) return;
    zyr_json_walk_t w;
    uint64_t wpos = 0;
    check(zyr_json_walk_init(&w, d, &wpos) && wpos == it.position, "walk starts elsewhere than the iterator");
    for (int steps = 0; steps < 100000; steps++) {
        walk_agrees(&w, &it);
        int64_t i;
        uint64_t u;
        double x;
        bool b;
        const char *s;
        size_t n;
        // The readings from the value the parse kept are those of the number's text.
        int64_t ti = 0;
        uint64_t tu = 0;
        double kx = 0, tx = 0;
        const bool ki = zyr_json_iterator_get_int64(&it, &i), ku = zyr_json_iterator_get_uint64(&it, &u);
        const bool kd = zyr_json_iterator_get_double(&it, &kx);
        check(ki == zyr_json_detail::text_int64(&it, &ti) && (!ki || i == ti), "int64 reading differs from the text's");
        check(ku == zyr_json_detail::text_uint64(&it, &tu) && (!ku || u == tu), "uint64 reading differs from the text's");
        check(kd == zyr_json_detail::text_double(&it, &tx) && (!kd || !memcmp(&kx, &tx, sizeof(kx))),
              "double reading differs from the text's");
        if (it.position < it.tape_entries && ZYR_JSON_TAPE_TYPE(it.tape[it.position]) == ZYR_JSON_TAPE_NUMBER)
            check(zyr_json_iterator_type(&it) == zyr_json_detail::number_type(&it, it.tape[it.position]),
                  "number type differs from the text's");
        // A double reading is the correctly rounded value of the number's text.
        const char *num;
        size_t num_len;
        if (zyr_json_iterator_get_double(&it, &x) && zyr_json_detail::number_text(&it, &num, &num_len) && num_len < 300) {
            std::string t(num, num_len);
            double want = strtod(t.c_str(), nullptr);
            check(!memcmp(&x, &want, sizeof(x)), "double reading differs from the C library's");
        }
        zyr_json_iterator_get_bool(&it, &b);
        zyr_json_iterator_get_string(&it, &s, &n);
        // The copy-free read gives exactly the decoded copy.
        size_t dn = 0;
        char *dup = zyr_json_iterator_get_string_dup_n(&it, &dn);
        bool read = zyr_json_iterator_read_string(&it, &s, &n);
        check(read == (dup != nullptr) && (!dup || (n == dn && !memcmp(s, dup, dn))), "read_string differs from the decoded copy");
        free(dup);
        zyr_json_iterator_array_length(&it);
        zyr_json_iterator_object_size(&it);
        const uint64_t at = it.position;
        uint64_t first = 0, end = 0;
        const bool wenter = zyr_json_walk_enter(&w, at, &first, &end);
        // The walk's values enter and step as the positions do, with the entry of the
        // position they reach.
        const zyr_json_walk_value_t v = zyr_json_walk_value(&w, at);
        zyr_json_walk_value_t vf = v, vn = v;
        uint64_t vend = 0;
        const bool vfirst = zyr_json_walk_first(&w, v, &vf, &vend);
        check(vfirst == (wenter && first < end) && (!wenter || vend == end) && (!vfirst || vf.pos == first) &&
                  vf.entry_ == zyr_json_walk_value(&w, vf.pos).entry_,
              "walk's value enters otherwise");
        const uint64_t level_end = it.depth ? it.end_stack[it.depth - 1] : it.tape_entries;
        const bool vnext = zyr_json_walk_next(&w, &vn, level_end);
        check(vnext == (zyr_json_walk_after(&w, at) < level_end) && vn.pos == (vnext ? zyr_json_walk_after(&w, at) : at) &&
                  vn.entry_ == zyr_json_walk_value(&w, vn.pos).entry_,
              "walk's value steps otherwise");
        if (zyr_json_iterator_enter(&it)) {
            check(wenter && first == it.position && end == it.end_stack[it.depth - 1], "walk enters otherwise");
            continue;
        }
        check(!wenter || it.depth == ZYR_JSON_ITERATOR_MAX_DEPTH, "walk enters where the iterator does not");
        if (zyr_json_iterator_next(&it)) {
            check(zyr_json_walk_after(&w, at) == it.position, "walk steps otherwise");
            continue;
        }
        while (!zyr_json_iterator_next(&it))
            if (!zyr_json_iterator_exit(&it)) return;
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    zyr_log_level_set(ZYR_LOG_CRITICAL);  // parse failures are expected here
    zyr_json_init();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (!size) return 0;
    // The agreement of the two parser paths is checked on the bytes as UTF-8.
    std::vector<uint64_t> slow;
    bool strict = false;
    bool s_ok = staged(data, size, &slow, &strict);
    for (int path : {0, 1, 2, 3, 4, 5}) {  // byte scans, SSE2, AVX2, AVX-512, its index on every text, its block parse on every text
        uint64_t *fast = nullptr;
        size_t fn = 0;
        bool f_ok = zyr_json_detail::parse_fast(data, size, &fast, &fn, path);
        check(s_ok == f_ok, "fused and staged parsers disagree");
        if (f_ok) check(fn == slow.size() && !memcmp(fast, slow.data(), fn * 8), "fused and staged tapes differ");
        free(fast);
    }

    // The document points into its text. An exact-size copy without a terminating zero,
    // so that any reader running past the end of the text is caught.
    std::vector<char> copy((const char *)data, (const char *)data + size);
    zyr_json_t *d1 = zyr_json_parse_buffer(copy.data(), copy.size());
    if (!d1) return 0;
    walk(d1);
    zyr_json_object_has_key(d1, "result");
    zyr_json_object_get_int64(d1, "id");
    zyr_json_object_get_string(d1, "error");
    char *t1 = zyr_json_to_string(d1);
    check(t1 != nullptr, "a parsed document could not be written");
    zyr_json_t *d2 = zyr_json_parse_string(t1);
    check(d2 != nullptr, "written text does not parse");
    char *t2 = zyr_json_to_string(d2);
    check(t2 && !strcmp(t1, t2), "writing is not stable");
    if (strict) check(equal(d1, d2, 0), "written document differs from the parsed one");
    free(t1);
    free(t2);
    zyr_json_object_free(d2);
    zyr_json_object_free(d1);
    return 0;
}
