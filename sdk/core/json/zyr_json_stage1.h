/*
 * Stage 1 of the JSON engine: one pass over UTF-8 text that records every structural
 * character, string, number and literal as a 16-byte index entry, and the processor
 * feature detection that picks the scanner path. A scanner belongs to one thread.
 */
#pragma once

#include <stdbool.h>
#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

enum {
    ZYR_JSON_TOKEN_STRUCTURAL = 0,
    ZYR_JSON_TOKEN_STRING = 1,
    ZYR_JSON_TOKEN_NUMBER = 2,
    ZYR_JSON_TOKEN_LITERAL = 3,
};

enum {
    ZYR_JSON_STAGE1_SUCCESS = 0,
    ZYR_JSON_STAGE1_ERROR_UNTERMINATED_STRING = 2,
    ZYR_JSON_STAGE1_ERROR_INVALID_ESCAPE = 3,
    ZYR_JSON_STAGE1_ERROR_OUT_OF_MEMORY = 4,
    ZYR_JSON_STAGE1_ERROR_SYNTAX = 5,
};

#define ZYR_JSON_MAX_DEPTH 1000

typedef struct zyr_json_struct_index {
    uint32_t offset;
    uint32_t length;  /* strings: both quotes included; structurals: 0 */
    uint8_t kind;
    uint8_t ch;       /* structural: the character; literal: 0 true, 1 false, 2 null */
    uint32_t pair;    /* set on brackets by the pairing pass */
} zyr_json_struct_index_t;

typedef struct zyr_json_stage1 {
    const uint8_t *input;
    uint64_t input_size;
    zyr_json_struct_index_t *indices;
    uint64_t capacity;
    uint64_t count;
    uint64_t position;
    uint64_t strings, numbers, literals, arrays, objects;
    uint64_t string_chars, whitespace, structurals;
    uint32_t bracket_stack[ZYR_JSON_MAX_DEPTH];
    int32_t bracket_depth;
    int32_t error_code;
    uint64_t error_position;
    char error_message[256];
} zyr_json_stage1_t;

typedef struct zyr_cpu_features {
    uint8_t sse2, sse41, sse42, avx, avx2, avx512f, avx512dq, avx512bw, avx512vl, bmi1, bmi2, popcnt;
    uint8_t neon, sve, sve2, is_x86, is_arm, is_64bit;
    uint32_t cache_line_size;
} zyr_cpu_features_t;

typedef enum zyr_cpu_arch {
    ZYR_CPU_ARCH_AUTO = 0,
    ZYR_CPU_ARCH_REFERENCE = 1,
    ZYR_CPU_ARCH_SSE2 = 2,
    ZYR_CPU_ARCH_AVX2 = 3,
    ZYR_CPU_ARCH_AVX512 = 4,
    ZYR_CPU_ARCH_NEON = 5,
    ZYR_CPU_ARCH_SVE = 6,
    ZYR_CPU_ARCH_SVE2 = 7,
    ZYR_CPU_ARCH_RISCV = 8,
} zyr_cpu_arch_t;

extern zyr_cpu_features_t g_zyr_json_cpu_features;
extern bool g_zyr_json_cpu_features_initialized;

zyr_json_stage1_t *zyr_json_stage1_create(const uint8_t *input, size_t size);
zyr_json_stage1_t *zyr_json_stage1_new(size_t initial_capacity);
bool zyr_json_stage1_reset(zyr_json_stage1_t *s, const uint8_t *input, size_t size);
int zyr_json_stage1_run_ref(zyr_json_stage1_t *s);
/* The scan on the processor's path (AVX2, SSE2, or the reference when chosen). */
int zyr_json_stage1_run(zyr_json_stage1_t *s);
/* The scan on a given path; a path the processor lacks falls back to the next one down
 * (AVX-512 -> AVX2 -> SSE2 -> reference). Every path gives the same result. */
int zyr_json_stage1_run_path(zyr_json_stage1_t *s, zyr_cpu_arch_t arch);
void zyr_json_stage1_free(zyr_json_stage1_t *s);
size_t zyr_json_stage1_get_token_count(const zyr_json_stage1_t *s);
const zyr_json_struct_index_t *zyr_json_stage1_get_indices(const zyr_json_stage1_t *s, size_t *count);
void zyr_json_stage1_get_stats(const zyr_json_stage1_t *s, size_t *string_chars, size_t *whitespace,
                               size_t *structurals);
void zyr_json_stage1_get_token_counts(const zyr_json_stage1_t *s, size_t *strings, size_t *numbers,
                                      size_t *literals, size_t *arrays, size_t *objects);
size_t zyr_json_stage1_scan_string_ref(zyr_json_stage1_t *s, size_t pos);
size_t zyr_json_stage1_scan_number_ref(zyr_json_stage1_t *s, size_t pos);
size_t zyr_json_stage1_scan_literal_ref(zyr_json_stage1_t *s, size_t pos);
bool zyr_json_stage1_grow_indices_array(zyr_json_stage1_t *s);
void zyr_json_stage1_init(void);

void zyr_cpu_detect_features(zyr_cpu_features_t *out);
const char *zyr_cpu_get_name(void);
void zyr_cpu_print_features(void);
zyr_cpu_arch_t zyr_cpu_arch_get(void);
zyr_cpu_arch_t zyr_cpu_arch_get_best(void);
bool zyr_cpu_arch_is_available(zyr_cpu_arch_t arch);
int zyr_cpu_arch_set(zyr_cpu_arch_t arch);
const char *zyr_cpu_arch_get_name(zyr_cpu_arch_t arch);

#ifdef __cplusplus
}
#endif
