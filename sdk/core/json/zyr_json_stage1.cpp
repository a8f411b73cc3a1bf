/*
 * Stage 1: the scalar reference scanner, the vector scanners (SSE2, and AVX2 chosen at
 * run time where the processor has it), processor feature detection and the choice of
 * scanner path. The vector scanners skip runs of whitespace and of plain string bytes a
 * block at a time and decide every token as the reference does, so every path gives the
 * same entries, counts, errors and positions.
 * Entries hold 32-bit offsets, so callers keep texts below 4 GiB.
 */
#include "sdk/core/json/zyr_json_stage1.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#if defined(__x86_64__) || defined(__i386__)
#include <cpuid.h>
#endif
#if defined(__x86_64__)
#include <immintrin.h>
// Set for 64-bit x86 only, while the cpuid code also covers i386: a 32-bit x86 build detects its
// features but still scans with the reference scanner.
#define ZYR_JSON_X86_VECTOR 1
#endif

#include "sdk/core/json/zyr_json_internal.h"
#include "sdk/core/json/zyr_json_log.h"

using namespace zyr_json_detail;

// Public copy of the detected features, filled by zyr_json_stage1_init(). The code here decides
// from s_cached_features instead, so writing to this copy does not change the scanner path.
zyr_cpu_features_t g_zyr_json_cpu_features;
bool g_zyr_json_cpu_features_initialized = false;

namespace {

const char *const TAG = "zyr_json_stage1_ref";
const char *const TAG_INIT = "zyr_json_stage1";
const char *const TAG_CPU = "zyr_cpu_detect";
const char *const TAG_ARCH = "zyr_cpu_arch";

zyr_cpu_features_t s_cached_features;
bool s_features_detected = false;
char s_cpu_name[64] = "Unknown CPU";
// 0 means no manual choice and equals ZYR_CPU_ARCH_AUTO; other values are a zyr_cpu_arch_t that
// passed the checks in zyr_cpu_arch_set().
int s_manual_arch = 0;
bool s_stage1_initialized = false;

// Fills s_cached_features and s_cpu_name once; later calls return at the flag. The public
// functions that read the cache call it first, so detection needs no explicit start.
void s_detect()
{
    if (s_features_detected) return;
    zyr_cpu_features_t f;
    memset(&f, 0, sizeof(f));
    // A fixed value, not one read from the processor. Fields that no branch below sets stay 0,
    // which reads as "not available".
    f.cache_line_size = 64;
#if defined(__x86_64__) || defined(__i386__)
    f.is_x86 = 1;
    f.is_64bit = sizeof(void *) == 8;
    unsigned a, b, c, d;
    unsigned max_leaf = __get_cpuid_max(0, nullptr);
    // __get_cpuid_max gives 0 when cpuid cannot be used; the feature bits then stay 0 and the name
    // stays "Unknown CPU".
    if (max_leaf) {
        unsigned max_ext = __get_cpuid_max(0x80000000, nullptr);
        if (max_ext >= 0x80000004) {
            // Three leaves of four 4-byte registers give 48 characters; the 49th byte stays 0 and
            // ends the string even if the processor fills all 48.
            char brand[49];
            memset(brand, 0, sizeof(brand));
            for (unsigned i = 0; i < 3; i++) {
                __cpuid(0x80000002 + i, a, b, c, d);
                memcpy(brand + 16 * i, &a, 4);
                memcpy(brand + 16 * i + 4, &b, 4);
                memcpy(brand + 16 * i + 8, &c, 4);
                memcpy(brand + 16 * i + 12, &d, 4);
            }
            // Some processors pad the brand string with leading spaces.
            const char *p = brand;
            while (*p == ' ') p++;
            snprintf(s_cpu_name, sizeof(s_cpu_name), "%s", p);
        }
        __cpuid(1, a, b, c, d);
        f.sse2 = (d >> 26) & 1;
        f.sse41 = (c >> 19) & 1;
        f.sse42 = (c >> 20) & 1;
        f.avx = (c >> 28) & 1;
        f.popcnt = (c >> 23) & 1;
        // Leaf 7 may be read only if the processor reports it, as a leaf above the maximum can
        // return unrelated data. It also has subleaves, hence __cpuid_count with subleaf 0.
        if (max_leaf >= 7) {
            __cpuid_count(7, 0, a, b, c, d);
            f.avx2 = (b >> 5) & 1;
            f.bmi1 = (b >> 3) & 1;
            f.bmi2 = (b >> 8) & 1;
            f.avx512f = (b >> 16) & 1;
            f.avx512dq = (b >> 17) & 1;
            f.avx512bw = (b >> 30) & 1;
            f.avx512vl = (b >> 31) & 1;
        }
    }
#elif defined(__aarch64__) || defined(__arm__)
    f.is_arm = 1;
    f.is_64bit = sizeof(void *) == 8;
#if defined(__aarch64__) || defined(__ARM_NEON)
    f.neon = 1;
#endif
#endif
    s_cached_features = f;
    s_features_detected = true;
    // Indexed directly by the feature fields, so each of those must hold exactly 0 or 1; the "& 1"
    // masks above ensure that.
    const char *yn[2] = {"no", "yes"};
    zj_log(ZYR_LOG_INFO, TAG_CPU, "CPU detected: %s", s_cpu_name);
    zj_log(ZYR_LOG_DEBUG, TAG_CPU, "  64-bit: %s", yn[f.is_64bit]);
    zj_log(ZYR_LOG_DEBUG, TAG_CPU, "  SSE2: %s, SSE4.1: %s, SSE4.2: %s", yn[f.sse2], yn[f.sse41], yn[f.sse42]);
    zj_log(ZYR_LOG_DEBUG, TAG_CPU, "  AVX: %s, AVX2: %s", yn[f.avx], yn[f.avx2]);
    zj_log(ZYR_LOG_DEBUG, TAG_CPU, "  AVX-512F: %s, AVX-512DQ: %s, AVX-512BW: %s, AVX-512VL: %s", yn[f.avx512f],
           yn[f.avx512dq], yn[f.avx512bw], yn[f.avx512vl]);
    zj_log(ZYR_LOG_DEBUG, TAG_CPU, "  BMI: %s, BMI2: %s, POPCNT: %s", yn[f.bmi1], yn[f.bmi2], yn[f.popcnt]);
}

// Records the fault and returns false, so that a bool function can fail in one statement. Callers
// returning an int pass on s->error_code or their own code afterwards.
bool s_fail(zyr_json_stage1_t *s, int code, size_t pos)
{
    s->error_code = code;
    s->error_position = pos;
    return false;
}

// Adds one entry at the end of the index, growing it when full. On failure the entries so far
// remain and the error is set to out of memory at off.
bool s_append(zyr_json_stage1_t *s, size_t off, size_t len, uint8_t kind, uint8_t ch)
{
    if (s->count == s->capacity && !zyr_json_stage1_grow_indices_array(s)) {
        if (kind == ZYR_JSON_TOKEN_STRUCTURAL)
            zj_error(TAG, "Failed to add structural index at position %zu", off);
        return s_fail(s, ZYR_JSON_STAGE1_ERROR_OUT_OF_MEMORY, off);
    }
    // The reference must be taken after the growth step, since realloc may move the array.
    zyr_json_struct_index_t &e = s->indices[s->count++];
    e.offset = (uint32_t)off;
    e.length = (uint32_t)len;
    e.kind = kind;
    e.ch = ch;
    // Entries are reused by later scans, so an old pair value has to be cleared here.
    e.pair = 0;
    return true;
}

// Clears the results of an earlier scan (whitespace and structural counts add up over
// scans, as they always have).
void s_begin(zyr_json_stage1_t *s)
{
    s->count = s->position = s->error_position = 0;
    s->error_message[0] = 0;
    s->strings = s->numbers = s->literals = s->arrays = s->objects = s->string_chars = 0;
    zj_debug(debug_on(), TAG, "Starting Stage 1 tokenization (%zu bytes)", (size_t)s->input_size);
}

// A structural character, number or literal at i (or the fault there): appends its
// entry, counts it and moves i past it. Returns false with the error set.
bool s_token(zyr_json_stage1_t *s, size_t &i, uint8_t c)
{
    // The caller passes c equal to in[i] with i below n. i moves only once the entry is stored, so
    // on failure it still points at the start of the token.
    const uint8_t *in = s->input;
    const size_t n = s->input_size;
    switch (c) {
    case '{': case '}': case '[': case ']': case ':': case ',':
        if (!s_append(s, i, 0, ZYR_JSON_TOKEN_STRUCTURAL, c)) return false;
        s->structurals++;
        // Only opening brackets count as containers, while structurals counts all six characters:
        // [1,{}] gives 5 structurals, 1 array and 1 object.
        if (c == '[') s->arrays++;
        else if (c == '{') s->objects++;
        i++;
        return true;
    case '-': case '0': case '1': case '2': case '3': case '4': case '5': case '6': case '7': case '8': case '9': {
        // A length of 0 means that no valid number starts here. The remaining size is passed along
        // so that the helper knows where the text ends.
        size_t len = scan_number(in + i, n - i);
        if (!len) {
            zj_error(TAG, "Invalid number at position %zu", i);
            return s_fail(s, ZYR_JSON_STAGE1_ERROR_SYNTAX, i);
        }
        if (!s_append(s, i, len, ZYR_JSON_TOKEN_NUMBER, 0)) return false;
        s->numbers++;
        i += len;
        return true;
    }
    case 't': case 'f': case 'n': case 'T': case 'F': case 'N': {
        size_t len = scan_literal(in + i, n - i);
        if (!len) {
            zj_error(TAG, "Invalid literal at position %zu", i);
            return s_fail(s, ZYR_JSON_STAGE1_ERROR_SYNTAX, i);
        }
        uint8_t ch = c == 't' ? 0 : c == 'f' ? 1 : 2;
        if (!s_append(s, i, len, ZYR_JSON_TOKEN_LITERAL, ch)) return false;
        s->literals++;
        i += len;
        return true;
    }
    // Whitespace and quotes are handled by the scan loops before this call, so whatever arrives
    // here cannot start a token.
    default:
        zj_error(TAG, "Unexpected character 0x%02X at position %zu", c, i);
        return s_fail(s, ZYR_JSON_STAGE1_ERROR_SYNTAX, i);
    }
}

// Skips a string from its opening quote. Returns 0 and the position after the closing
// quote, or an error code with its message and position filled in.
int s_skip_string(const uint8_t *in, size_t n, size_t start, size_t *end, uint64_t *chars, size_t *err_pos,
                  char *msg, size_t msg_size)
{
    // Starts behind the opening quote; the caller has already checked that in[start] is one. end
    // and chars are written only on success, and chars may be null.
    size_t i = start + 1;
    uint64_t count = 0;
    while (i < n) {
        uint8_t c = in[i];
        if (c == '"') {
            *end = i + 1;
            // Added to the running total rather than assigned, so the caller can pass the
            // scanner's counter directly.
            if (chars) *chars += count;
            return 0;
        }
        if (c == '\\') {
            if (i + 1 >= n) {
                *err_pos = i;
                snprintf(msg, msg_size, "Unterminated string (escape at end)");
                return ZYR_JSON_STAGE1_ERROR_UNTERMINATED_STRING;
            }
            uint8_t e = in[i + 1];
            switch (e) {
            case '"': case '\\': case '/': case 'b': case 'f': case 'n': case 'r': case 't':
                i += 2;
                break;
            case 'u':
                if (i + 5 >= n) {
                    *err_pos = i;
                    snprintf(msg, msg_size, "Incomplete \\uXXXX sequence");
                    return ZYR_JSON_STAGE1_ERROR_INVALID_ESCAPE;
                }
                i += 6;
                break;
            default:
                *err_pos = i;
                snprintf(msg, msg_size, "Invalid escape sequence: \\%c", e);
                return ZYR_JSON_STAGE1_ERROR_INVALID_ESCAPE;
            }
            count++;
            continue;
        }
        count++;
        i++;
    }
    *err_pos = start;
    // Here the fault is placed at the opening quote, as the end of the text says nothing about
    // which string was left open. Escape faults point at their backslash.
    snprintf(msg, msg_size, "Unterminated string");
    return ZYR_JSON_STAGE1_ERROR_UNTERMINATED_STRING;
}


// ---- vector scanners ------------------------------------------------------------------

// Blocks of the scanners: `plain(t, i, n)` is the first position at or after i holding a
// quote or a backslash (n when none); `blank(t, i, n)` the first that is not whitespace.
struct s_scalar_blocks {
    static size_t plain(const uint8_t *t, size_t i, size_t n)
    {
        while (i < n && t[i] != '"' && t[i] != '\\') i++;
        return i;
    }
    static size_t blank(const uint8_t *t, size_t i, size_t n)
    {
        while (i < n && is_ws(t[i])) i++;
        return i;
    }
};

#if defined(ZYR_JSON_X86_VECTOR)
// SSE2 is part of every x86-64 processor, so these helpers need no target attribute.
struct s_sse2_blocks {
    static size_t plain(const uint8_t *t, size_t i, size_t n)
    {
        const __m128i q = _mm_set1_epi8('"'), bs = _mm_set1_epi8('\\');
        // A block is loaded only if all 16 bytes lie inside the text, so nothing past n is read.
        // The load is the unaligned one because i can be any offset.
        for (; i + 16 <= n; i += 16) {
            __m128i v = _mm_loadu_si128((const __m128i *)(t + i));
            // Bit k of the mask stands for byte t[i + k]. If the first match is byte 5, the lowest
            // set bit is bit 5 and the count of trailing zeros gives i + 5.
            unsigned m = (unsigned)_mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(v, q), _mm_cmpeq_epi8(v, bs)));
            if (m) return i + (size_t)__builtin_ctz(m);
        }
        // Fewer than 16 bytes are left; the scalar loop finishes them and returns n if it finds
        // nothing.
        return s_scalar_blocks::plain(t, i, n);
    }
    static size_t blank(const uint8_t *t, size_t i, size_t n) { return skip_ws(t, i, n); }
};

// These functions contain AVX2 instructions whatever the build's baseline, so they may run only
// after zyr_cpu_arch_is_available() has confirmed AVX2.
struct s_avx2_blocks {
    __attribute__((target("avx2,bmi"))) static size_t plain(const uint8_t *t, size_t i, size_t n)
    {
        const __m256i q = _mm256_set1_epi8('"'), bs = _mm256_set1_epi8('\\');
        for (; i + 32 <= n; i += 32) {
            __m256i v = _mm256_loadu_si256((const __m256i *)(t + i));
            unsigned m = (unsigned)_mm256_movemask_epi8(_mm256_or_si256(_mm256_cmpeq_epi8(v, q), _mm256_cmpeq_epi8(v, bs)));
            if (m) return i + (size_t)__builtin_ctz(m);
        }
        // The tail of up to 31 bytes may still fill one 16-byte block before the scalar loop takes
        // over.
        return s_sse2_blocks::plain(t, i, n);
    }
    __attribute__((target("avx2,bmi"))) static size_t blank(const uint8_t *t, size_t i, size_t n)
    {
        const __m256i sp = _mm256_set1_epi8(' '), tb = _mm256_set1_epi8('\t'), lf = _mm256_set1_epi8('\n'),
                      cr = _mm256_set1_epi8('\r');
        for (; i + 32 <= n; i += 32) {
            __m256i v = _mm256_loadu_si256((const __m256i *)(t + i));
            __m256i w = _mm256_or_si256(_mm256_or_si256(_mm256_cmpeq_epi8(v, sp), _mm256_cmpeq_epi8(v, tb)),
                                        _mm256_or_si256(_mm256_cmpeq_epi8(v, lf), _mm256_cmpeq_epi8(v, cr)));
            // Inverted, so that set bits mark bytes that are not whitespace. All 32 bits belong to
            // the block: 32 blanks give 0 and the loop goes on, while three spaces before a brace
            // leave bit 3 as the lowest set and give i + 3.
            unsigned m = ~(unsigned)_mm256_movemask_epi8(w);
            if (m) return i + (size_t)__builtin_ctz(m);
        }
        return s_sse2_blocks::blank(t, i, n);
    }
};
#endif

// The scan with block skips: every decision (token kinds, escapes, errors, messages,
// positions, counters) is the reference scanner's.
template <class B>
inline int s_run_blocks(zyr_json_stage1_t *s)
{
    // B supplies the two skip functions at compile time, so the loop has no indirect calls. It
    // reads s->input without a check; zyr_json_stage1_run_path() rejects a null scanner or input
    // first.
    const uint8_t *in = s->input;
    const size_t n = s->input_size;
    s_begin(s);
    size_t i = 0;
    while (i < n) {
        uint8_t c = in[i];
        switch (c) {
        case ' ': case '\t': case '\n': case '\r': {
            // in[i] is known to be blank, so the search starts one further on, and j - i counts
            // the whole run including that first byte.
            size_t j = B::blank(in, i + 1, n);
            s->whitespace += j - i;
            i = j;
            break;
        }
        case '"': {
            size_t p = i + 1;
            uint64_t chars = 0;
            const char *msg = nullptr;
            int rc = 0;
            // Error position, by default the opening quote; the escape faults below move it to
            // their backslash.
            size_t ep = i;
            // Each round skips a plain run and then handles the quote or backslash that ended it.
            // For "ab\n" the run adds 2, the escape adds 1, and the next run is empty and stops at
            // the closing quote, giving 3 characters and an entry length of 6.
            for (;;) {
                size_t j = B::plain(in, p, n);
                chars += j - p;
                p = j;
                if (p >= n) {
                    rc = ZYR_JSON_STAGE1_ERROR_UNTERMINATED_STRING;
                    msg = "Unterminated string";
                    break;
                }
                if (in[p] == '"') break;
                if (p + 1 >= n) {
                    rc = ZYR_JSON_STAGE1_ERROR_UNTERMINATED_STRING;
                    msg = "Unterminated string (escape at end)";
                    ep = p;
                    break;
                }
                uint8_t e = in[p + 1];
                if (e == 'u') {
                    // This check and the one for p + 1 keep p at or below n after the jump, which
                    // the next plain() call and the unsigned j - p rely on.
                    if (p + 5 >= n) {
                        rc = ZYR_JSON_STAGE1_ERROR_INVALID_ESCAPE;
                        msg = "Incomplete \\uXXXX sequence";
                        ep = p;
                        break;
                    }
                    p += 6;
                } else if (e == '"' || e == '\\' || e == '/' || e == 'b' || e == 'f' || e == 'n' || e == 'r' ||
                           e == 't') {
                    p += 2;
                } else {
                    rc = ZYR_JSON_STAGE1_ERROR_INVALID_ESCAPE;
                    ep = p;
                    // Written straight into the scanner because it holds the offending byte; msg
                    // stays null so that the copy below does not replace it.
                    snprintf(s->error_message, sizeof(s->error_message), "Invalid escape sequence: \\%c", e);
                    break;
                }
                chars++;
            }
            if (rc) {
                if (msg) snprintf(s->error_message, sizeof(s->error_message), "%s", msg);
                // position keeps the start of the failing string, while error_position holds the
                // exact spot of the fault.
                s->position = i;
                zj_error(TAG, "String parsing failed at position %zu: %s", ep, s->error_message);
                s_fail(s, rc, ep);
                return rc;
            }
            // p is at the closing quote, so p + 1 - i covers both quotes.
            if (!s_append(s, i, p + 1 - i, ZYR_JSON_TOKEN_STRING, 0)) return s->error_code;
            s->string_chars += chars;
            s->strings++;
            i = p + 1;
            break;
        }
        default:
            if (!s_token(s, i, c)) return s->error_code;
            break;
        }
    }
    // Reached only when the whole text was scanned, so position equal to input_size marks a
    // complete pass.
    s->position = n;
    return ZYR_JSON_STAGE1_SUCCESS;
}

#if defined(ZYR_JSON_X86_VECTOR)
int s_run_sse2(zyr_json_stage1_t *s) { return s_run_blocks<s_sse2_blocks>(s); }
// flatten: the block helpers and the scan are compiled together for AVX2.
__attribute__((target("avx2,bmi"), flatten)) int s_run_avx2(zyr_json_stage1_t *s)
{
    // Without flatten, the template body could stay a separate function built for the baseline,
    // which cannot inline the AVX2 helpers, leaving a call for each skip.
    return s_run_blocks<s_avx2_blocks>(s);
}
#endif

}  // namespace

extern "C" {

// Makes a scanner without input; a run is refused until zyr_json_stage1_reset() supplies some.
// calloc leaves the counters and the error state at zero. The caller releases the result with
// zyr_json_stage1_free().
zyr_json_stage1_t *zyr_json_stage1_new(size_t initial_capacity)
{
    if (!initial_capacity) initial_capacity = 256;
    zyr_json_stage1_t *s = (zyr_json_stage1_t *)calloc(1, sizeof(*s));
    if (!s) {
        zj_error(TAG, "Failed to allocate Stage 1 parser");
        return nullptr;
    }
    s->indices = (zyr_json_struct_index_t *)calloc(initial_capacity, sizeof(zyr_json_struct_index_t));
    if (!s->indices) {
        zj_error(TAG, "Failed to allocate indices array");
        free(s);
        return nullptr;
    }
    s->capacity = initial_capacity;
    return s;
}

// The text is not copied: input must stay valid and unchanged for as long as the scanner or its
// offsets are used.
zyr_json_stage1_t *zyr_json_stage1_create(const uint8_t *input, size_t size)
{
    if (!input) {
        zj_error(TAG, "NULL input pointer");
        return nullptr;
    }
    if (!size) {
        zj_error(TAG, "Zero length input");
        return nullptr;
    }
    // A first guess of one token per eight bytes plus a margin: 8000 bytes give room for 1256
    // entries. The cap of 1048576 limits the initial allocation for large texts, and s_append()
    // grows the array if more are needed.
    size_t cap = size / 8 + 256;
    if (cap > 1048576) cap = 1048576;
    zyr_json_stage1_t *s = zyr_json_stage1_new(cap);
    if (!s) return nullptr;
    s->input = input;
    s->input_size = size;
    return s;
}

// Prepares a scanner for another text and keeps its index array, so a reused scanner need not
// allocate again. The arguments are checked before anything is written, so a refused call leaves
// the scanner as it was.
bool zyr_json_stage1_reset(zyr_json_stage1_t *s, const uint8_t *input, size_t size)
{
    if (!s) {
        zj_error(TAG, "NULL stage1 pointer");
        return false;
    }
    if (!input) {
        zj_error(TAG, "NULL input pointer");
        return false;
    }
    if (!size) {
        zj_error(TAG, "Zero length input");
        return false;
    }
    s->input = input;
    s->input_size = size;
    s->position = s->count = 0;
    s->strings = s->numbers = s->literals = s->arrays = s->objects = 0;
    // whitespace and structurals are cleared here but not at the start of a run, so they describe
    // a single scan only if a reset comes before each repeated run.
    s->string_chars = s->whitespace = s->structurals = 0;
    s->bracket_depth = 0;
    s->error_code = 0;
    s->error_position = 0;
    s->error_message[0] = 0;
    return true;
}

void zyr_json_stage1_free(zyr_json_stage1_t *s)
{
    if (!s) return;
    // Only the index array and the scanner are owned; the input text stays with the caller.
    free(s->indices);
    free(s);
}

// Doubles the index array, or starts at 256 entries when the capacity is 0. Pointers obtained
// earlier from zyr_json_stage1_get_indices() may dangle after a successful call.
bool zyr_json_stage1_grow_indices_array(zyr_json_stage1_t *s)
{
    if (!s) return false;
    uint64_t nc = s->capacity ? s->capacity * 2 : 256;
    // The comparison comes first so that the byte count passed to realloc cannot wrap around to a
    // small number.
    void *p = nc > SIZE_MAX / sizeof(zyr_json_struct_index_t) ? nullptr
                                                             : realloc(s->indices, nc * sizeof(zyr_json_struct_index_t));
    // A failed realloc leaves the old block allocated, so s->indices is replaced only after this
    // check and the existing entries survive.
    if (!p) {
        zj_error(TAG, "Failed to grow indices array to %zu entries", (size_t)nc);
        return false;
    }
    s->indices = (zyr_json_struct_index_t *)p;
    s->capacity = nc;
    zj_debug(debug_on(), TAG, "Grew indices array to %zu entries", (size_t)nc);
    return true;
}

int zyr_json_stage1_run_ref(zyr_json_stage1_t *s)
{
    // Returned without touching the scanner, so error_code and error_message say nothing about
    // this case.
    if (!s || !s->input) return ZYR_JSON_STAGE1_ERROR_SYNTAX;
    const uint8_t *in = s->input;
    const size_t n = s->input_size;
    s_begin(s);
    size_t i = 0;
    while (i < n) {
        uint8_t c = in[i];
        switch (c) {
        case ' ': case '\t': case '\n': case '\r':
            s->whitespace++;
            i++;
            break;
        case '"': {
            size_t end = 0, ep = 0;
            // Writes any message directly into the scanner, where the log line below picks it up.
            int rc = s_skip_string(in, n, i, &end, &s->string_chars, &ep, s->error_message, sizeof(s->error_message));
            if (rc) {
                s->position = i;
                zj_error(TAG, "String parsing failed at position %zu: %s", ep, s->error_message);
                s_fail(s, rc, ep);
                return rc;
            }
            if (!s_append(s, i, end - i, ZYR_JSON_TOKEN_STRING, 0)) return s->error_code;
            s->strings++;
            i = end;
            break;
        }
        default:
            if (!s_token(s, i, c)) return s->error_code;
            break;
        }
    }
    s->position = n;
    return ZYR_JSON_STAGE1_SUCCESS;
}

int zyr_json_stage1_run_path(zyr_json_stage1_t *s, zyr_cpu_arch_t arch)
{
    if (!s || !s->input) return ZYR_JSON_STAGE1_ERROR_SYNTAX;
#if defined(ZYR_JSON_X86_VECTOR)
    // AUTO must become a concrete path before the tests below; left as it is, it would pass the
    // "not REFERENCE" test and always end up on SSE2.
    if (arch == ZYR_CPU_ARCH_AUTO) arch = zyr_cpu_arch_get();
    // AVX-512 has no scanner of its own and shares the AVX2 one. Availability is checked even for
    // an explicit request, because running AVX2 code on a processor without it would fault.
    if ((arch == ZYR_CPU_ARCH_AVX2 || arch == ZYR_CPU_ARCH_AVX512) && zyr_cpu_arch_is_available(ZYR_CPU_ARCH_AVX2))
        return s_run_avx2(s);
    // Takes any remaining choice except REFERENCE, so asking for NEON on x86 also gives SSE2.
    if (arch != ZYR_CPU_ARCH_REFERENCE && zyr_cpu_arch_is_available(ZYR_CPU_ARCH_SSE2)) return s_run_sse2(s);
#else
    (void)arch;
#endif
    return zyr_json_stage1_run_ref(s);
}

int zyr_json_stage1_run(zyr_json_stage1_t *s) { return zyr_json_stage1_run_path(s, ZYR_CPU_ARCH_AUTO); }

size_t zyr_json_stage1_get_token_count(const zyr_json_stage1_t *s) { return s ? s->count : 0; }

// The array stays owned by the scanner and is overwritten by the next run. Its length is the
// count, not the capacity, and after a failed run it holds the tokens found before the fault.
const zyr_json_struct_index_t *zyr_json_stage1_get_indices(const zyr_json_stage1_t *s, size_t *count)
{
    if (!s) {
        zj_error(TAG, "NULL stage1 pointer");
        if (count) *count = 0;
        return nullptr;
    }
    if (count) *count = s->count;
    return s->indices;
}

void zyr_json_stage1_get_stats(const zyr_json_stage1_t *s, size_t *string_chars, size_t *whitespace,
                               size_t *structurals)
{
    // With a null scanner the outputs are left unwritten, so callers should set them beforehand.
    if (!s) return;
    if (string_chars) *string_chars = s->string_chars;
    if (whitespace) *whitespace = s->whitespace;
    if (structurals) *structurals = s->structurals;
}

void zyr_json_stage1_get_token_counts(const zyr_json_stage1_t *s, size_t *strings, size_t *numbers,
                                      size_t *literals, size_t *arrays, size_t *objects)
{
    if (!s) return;
    if (strings) *strings = s->strings;
    if (numbers) *numbers = s->numbers;
    if (literals) *literals = s->literals;
    if (arrays) *arrays = s->arrays;
    if (objects) *objects = s->objects;
}

// Returns the position after the closing quote, or pos itself on failure, so a result equal to pos
// means no valid string. The scanner's counters, entries and error fields are not touched.
size_t zyr_json_stage1_scan_string_ref(zyr_json_stage1_t *s, size_t pos)
{
    if (!s || !s->input || pos >= s->input_size || s->input[pos] != '"') return pos;
    size_t end = 0, ep = 0;
    char msg[256];
    // The message goes to a local buffer and is dropped, and the null argument turns off character
    // counting.
    if (s_skip_string(s->input, s->input_size, pos, &end, nullptr, &ep, msg, sizeof(msg))) return pos;
    return end;
}

size_t zyr_json_stage1_scan_number_ref(zyr_json_stage1_t *s, size_t pos)
{
    if (!s || !s->input || pos >= s->input_size) return pos;
    // scan_number gives 0 for an invalid number, so failure again shows as an unchanged pos.
    return pos + scan_number(s->input + pos, s->input_size - pos);
}

size_t zyr_json_stage1_scan_literal_ref(zyr_json_stage1_t *s, size_t pos)
{
    if (!s || !s->input || pos >= s->input_size) return pos;
    return pos + scan_literal(s->input + pos, s->input_size - pos);
}

// Optional for scanning, since the path choice detects features on demand; what it adds is the
// public feature copy and its flag. A repeated call only logs a warning.
void zyr_json_stage1_init(void)
{
    if (s_stage1_initialized) {
        zj_log(ZYR_LOG_WARNING, TAG_INIT, "Stage 1 already initialized, skipping");
        return;
    }
    zyr_cpu_detect_features(&g_zyr_json_cpu_features);
    g_zyr_json_cpu_features_initialized = true;
    zj_debug(debug_on(), TAG_INIT, "Stage 1 scanner path: %s", zyr_cpu_arch_get_name(zyr_cpu_arch_get()));
    s_stage1_initialized = true;
}

// out may be null, in which case the call only makes sure that detection has run.
void zyr_cpu_detect_features(zyr_cpu_features_t *out)
{
    s_detect();
    if (out) *out = s_cached_features;
}

const char *zyr_cpu_get_name(void)
{
    s_detect();
    return s_cpu_name;
}

void zyr_cpu_print_features(void)
{
    s_detect();
    const zyr_cpu_features_t &f = s_cached_features;
    zj_log(ZYR_LOG_INFO, TAG_CPU, "=== CPU Features ===");
    zj_log(ZYR_LOG_INFO, TAG_CPU, "CPU: %s", s_cpu_name);
    zj_log(ZYR_LOG_INFO, TAG_CPU, "Architecture: %s %s", f.is_x86 ? "x86" : f.is_arm ? "ARM" : "Unknown",
           f.is_64bit ? "64-bit" : "32-bit");
    zj_log(ZYR_LOG_INFO, TAG_CPU, "Cache line size: %u bytes", f.cache_line_size);
    if (f.is_x86) {
        zj_log(ZYR_LOG_INFO, TAG_CPU, "SIMD: SSE2=%d SSE4.1=%d SSE4.2=%d AVX=%d AVX2=%d", f.sse2, f.sse41, f.sse42,
               f.avx, f.avx2);
        zj_log(ZYR_LOG_INFO, TAG_CPU, "AVX-512: F=%d DQ=%d BW=%d VL=%d", f.avx512f, f.avx512dq, f.avx512bw,
               f.avx512vl);
        zj_log(ZYR_LOG_INFO, TAG_CPU, "Other: BMI=%d BMI2=%d POPCNT=%d", f.bmi1, f.bmi2, f.popcnt);
    } else if (f.is_arm) {
        zj_log(ZYR_LOG_INFO, TAG_CPU, "SIMD: NEON=%d SVE=%d SVE2=%d", f.neon, f.sve, f.sve2);
    }
}

// Tests from the widest set down, as a processor with AVX2 also reports SSE2 and would otherwise
// stop at the lesser path. NEON has no branch here, so ARM gets REFERENCE.
zyr_cpu_arch_t zyr_cpu_arch_get_best(void)
{
    s_detect();
    const zyr_cpu_features_t &f = s_cached_features;
    // Both bits are needed: byte-wise operations on 512-bit registers belong to AVX-512BW, not to
    // the F subset.
    if (f.avx512f && f.avx512bw) return ZYR_CPU_ARCH_AVX512;
    if (f.avx2) return ZYR_CPU_ARCH_AVX2;
    if (f.sse2) return ZYR_CPU_ARCH_SSE2;
    return ZYR_CPU_ARCH_REFERENCE;
}

zyr_cpu_arch_t zyr_cpu_arch_get(void)
{
    return s_manual_arch ? (zyr_cpu_arch_t)s_manual_arch : zyr_cpu_arch_get_best();
}

// Reports what the processor offers, not whether a separate scanner exists: AVX512 can be true
// although its scan runs on the AVX2 code.
bool zyr_cpu_arch_is_available(zyr_cpu_arch_t arch)
{
    s_detect();
    const zyr_cpu_features_t &f = s_cached_features;
    switch (arch) {
    case ZYR_CPU_ARCH_AUTO:
    case ZYR_CPU_ARCH_REFERENCE: return true;
    case ZYR_CPU_ARCH_SSE2: return f.sse2;
    case ZYR_CPU_ARCH_AVX2: return f.avx2;
    case ZYR_CPU_ARCH_AVX512: return f.avx512f && f.avx512bw;
    case ZYR_CPU_ARCH_NEON: return f.neon;
    case ZYR_CPU_ARCH_SVE: return f.sve;
    case ZYR_CPU_ARCH_SVE2: return f.sve2;
    default: return false;
    }
}

// Sets the path for the whole process, but it affects only scans that ask for AUTO; a path given
// to zyr_json_stage1_run_path() is used regardless. A refused choice returns -1 and keeps the
// previous setting.
int zyr_cpu_arch_set(zyr_cpu_arch_t arch)
{
    if (arch == ZYR_CPU_ARCH_AUTO) {
        s_manual_arch = 0;
        zj_log(ZYR_LOG_INFO, TAG_ARCH, "CPU architecture set to AUTO (will auto-detect)");
        return 0;
    }
    if ((int)arch < 1 || (int)arch > 7 || !zyr_cpu_arch_is_available(arch)) {
        zj_log(ZYR_LOG_WARNING, TAG_ARCH, "Architecture %s not available on this CPU", zyr_cpu_arch_get_name(arch));
        return -1;
    }
    s_manual_arch = arch;
    zj_log(ZYR_LOG_INFO, TAG_ARCH, "CPU architecture manually set to: %s", zyr_cpu_arch_get_name(arch));
    return 0;
}

const char *zyr_cpu_arch_get_name(zyr_cpu_arch_t arch)
{
    // Indexed by the enum value, so the order must follow zyr_cpu_arch_t and a new value needs a
    // name here and a higher bound below.
    static const char *const names[] = {"Auto", "Reference C", "SSE2", "AVX2", "AVX-512", "NEON", "SVE", "SVE2", "RISC-V"};
    // The cast turns a negative value into a large one, so a single comparison covers both ends of
    // the range.
    return (unsigned)arch < 9 ? names[arch] : "Unknown";
}

}  // extern "C"
