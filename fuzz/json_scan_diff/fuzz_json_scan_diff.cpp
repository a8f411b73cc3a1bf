// Fuzz target of the structural scan: the scalar reference, SSE2 and AVX2 scans (those
// the processor has) give the same return code, entries, counters, error position and
// message on every input. Seed it with fuzz/json/corpus.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>

#include "sdk/core/json/zyr_json_stage1.h"
#include "sdk/core/zyr_log.h"

namespace {

// A mismatch ends in abort(), which libFuzzer treats as a crash and keeps the input for; the
// stderr line before it tells which path and which group of fields differed.
void check(bool ok, const char *path, const char *what)
{
    if (!ok) {
        fprintf(stderr, "fuzz_json_scan_diff: %s path differs from the reference in %s\n", path, what);
        abort();
    }
}

// Walks a->count entries in both scans, so the counts must already be known equal; with a count of
// zero it returns true.
bool same_entries(const zyr_json_stage1_t *a, const zyr_json_stage1_t *b)
{
    for (uint64_t k = 0; k < a->count; k++) {
        const zyr_json_struct_index_t &x = a->indices[k], &y = b->indices[k];
        if (x.offset != y.offset || x.length != y.length || x.kind != y.kind || x.ch != y.ch || x.pair != y.pair)
            return false;
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // The comma expression runs the log call once, on the first input, and leaves true in the
    // static.
    static bool quiet = (zyr_log_level_set(ZYR_LOG_CRITICAL), true);
    (void)quiet;
    if (!size) return 0;
    zyr_json_stage1_t *ref = zyr_json_stage1_create(data, size);
    if (!ref) return 0;
    // A failing code is not a reason to stop: malformed input must fail identically on each path.
    int rc = zyr_json_stage1_run_ref(ref);
    for (zyr_cpu_arch_t arch : {ZYR_CPU_ARCH_SSE2, ZYR_CPU_ARCH_AVX2}) {
        if (!zyr_cpu_arch_is_available(arch)) continue;
        const char *name = zyr_cpu_arch_get_name(arch);
        zyr_json_stage1_t *v = zyr_json_stage1_new(1);  // grows from one entry
        // A null v aborts here as "setup", whereas a null ref above merely skips the input.
        check(v && zyr_json_stage1_reset(v, data, size), name, "setup");
        check(zyr_json_stage1_run_path(v, arch) == rc, name, "return code");
        check(v->error_code == ref->error_code && v->error_position == ref->error_position &&
                  v->position == ref->position && !strcmp(v->error_message, ref->error_message),
              name, "error, position or message");
        // The count comparison must stay first: && then keeps same_entries from indexing past the
        // shorter array.
        check(v->count == ref->count && same_entries(v, ref), name, "entries");
        check(v->strings == ref->strings && v->numbers == ref->numbers && v->literals == ref->literals &&
                  v->arrays == ref->arrays && v->objects == ref->objects && v->string_chars == ref->string_chars &&
                  v->whitespace == ref->whitespace && v->structurals == ref->structurals,
              name, "counters");
        zyr_json_stage1_free(v);
    }
    zyr_json_stage1_free(ref);
    return 0;
}
