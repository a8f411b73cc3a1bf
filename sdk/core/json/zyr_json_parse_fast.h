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
// string scan (SSE2), -1 as the processor path choice says (Reference C gives scalar).
bool parse_fast(const uint8_t *text, size_t n, uint64_t **tape, size_t *count, int path = -1);

}  // namespace zyr_json_detail
