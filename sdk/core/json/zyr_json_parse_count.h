/*
 * How many JSON texts the SDK's engine has parsed in this process (every parse entry: a
 * buffer, a string, a file), successful or not once past the empty-input checks. For tests
 * and benchmarks that show a text is read once; one relaxed atomic add per parse.
 * Any thread.
 */
#pragma once

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

uint64_t zyr_json_parse_count(void);

#ifdef __cplusplus
}
#endif
