/*
 * The fused single-pass parser of the document path and the string check it shares with
 * the staged path.
 */
#pragma once

#include <stddef.h>
#include <stdint.h>

namespace zyr_json_detail {

// Checks the contents of the string whose opening quote is at `quote` and closing quote
// at `end`: raw control characters (tab, line feed and carriage return allowed) and the
// \u escapes with their surrogate pairs. Logs the fault and returns false.
bool check_string(const uint8_t *text, size_t quote, size_t end);

// Scan, pairing, string check and tape in one pass into a new malloc'd tape. Accepts
// exactly the texts the staged path accepts and builds the same tape; returns false,
// silently, on any fault (the staged path then reports it). `path`: 0 scalar, 1 vector
// string scan (SSE2), 2 AVX2, 3 AVX-512 (the structural index on indented text, the AVX2
// block parse on compact text and where the processor lacks VBMI2 or the carry-less
// multiply), 4 as 3 with the index on every text (for the tests: compact text too), 5 as 3
// with the index never taken (for the tests: indented text through the AVX-512 block parse,
// as on a processor without VBMI2); each
// falling back to the one below where the processor lacks it; -1 as the processor path
// choice says (Reference C gives scalar).
bool parse_fast(const uint8_t *text, size_t n, uint64_t **tape, size_t *count, int path = -1);

// The kernel the last parse_fast call of this thread ran ("AVX-512 structural index", "AVX2
// block parse", ...), for a benchmark to name it.
const char *parse_fast_last_path();
// Whether the last parse_fast call of this thread left the text to its general loop, the
// plain states having given up on it (a lenient form, a fault, or a scan that lost its way),
// for the tests: plain JSON never goes there.
bool parse_fast_last_general();

// Frees a tape of a parsed document. One of at least 64 KiB is kept for the next parse on this
// thread instead, so a stream of like documents reuses its pages rather than mapping
// and faulting in fresh ones each time; tape_cache_drop() (and the thread's end) frees it.
void tape_release(uint64_t *tape);
void tape_cache_drop();
// The tape kept for the next parse on this thread, or null.
const uint64_t *tape_kept();

}  // namespace zyr_json_detail
