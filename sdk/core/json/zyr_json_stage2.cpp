/*
 * Stage-2 reference builder: stage-1 entries become reference words in per-thread
 * arenas (one per size class). Container references carry the member count and the
 * index of their entry in the builder's container table, which holds the member list's
 * whole address. A class's arena is reset when the thread's last live build of that
 * class is released, so a thread that builds repeatedly stays at a steady size.
 */
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "sdk/core/json/zyr_json_internal.h"
#include "sdk/core/json/zyr_json_log.h"
#include "sdk/core/json/zyr_json_string_ref.h"
#include "sdk/core/json/zyr_json_value.h"

using namespace zyr_json_detail;

namespace {

const char *const TAG = "zyr_json_stage2_ref";

// One arena and one string pool per size class, all null until this thread's first build of that
// class. They outlive single builders, so later builds reuse the same memory.
thread_local zyr_arena_t *s_thread_json_arena_tiny = nullptr;
thread_local zyr_arena_t *s_thread_json_arena_small = nullptr;
thread_local zyr_arena_t *s_thread_json_arena_large = nullptr;
thread_local zyr_string_pool_t *s_thread_string_pool_tiny = nullptr;
thread_local zyr_string_pool_t *s_thread_string_pool_small = nullptr;
thread_local zyr_string_pool_t *s_thread_string_pool_large = nullptr;
// Alias for the arena chosen by the latest zyr_json_stage2_new on this thread. It owns nothing, so
// the guard just nulls it.
thread_local zyr_arena_t *s_thread_json_arena = nullptr;
// Builders of each class not yet freed on this thread. The size class is used directly as the
// index here and in the C, D and names tables, so the enum has to number tiny, small and large as
// 0, 1 and 2.
thread_local int s_live_builds[3] = {0, 0, 0};
// Releases the thread's arenas and pools when the thread ends.
struct s_thread_guard {
    // Writing this flag is what makes the thread construct the guard, and a constructed guard is
    // what gets its destructor run at thread end.
    bool armed = false;
    // Pools go before arenas because each pool was created on top of its class's arena. Classes
    // the thread did not use still hold null here.
    ~s_thread_guard()
    {
        zyr_string_pool_free(s_thread_string_pool_tiny);
        zyr_string_pool_free(s_thread_string_pool_small);
        zyr_string_pool_free(s_thread_string_pool_large);
        zyr_arena_free(s_thread_json_arena_tiny);
        zyr_arena_free(s_thread_json_arena_small);
        zyr_arena_free(s_thread_json_arena_large);
        s_thread_string_pool_tiny = s_thread_string_pool_small = s_thread_string_pool_large = nullptr;
        s_thread_json_arena_tiny = s_thread_json_arena_small = s_thread_json_arena_large = nullptr;
        s_thread_json_arena = nullptr;
    }
};
thread_local s_thread_guard s_guard;

// Returns the address of the slot, not its content, so zyr_json_stage2_new can create the arena in
// place. A value that is neither tiny nor small ends up at the large slot, and s_pool_slot must
// make the same choice so that pool and arena match.
zyr_arena_t **s_arena_slot(zyr_json_size_class_t c)
{
    return c == ZYR_JSON_SIZE_TINY ? &s_thread_json_arena_tiny
           : c == ZYR_JSON_SIZE_SMALL ? &s_thread_json_arena_small : &s_thread_json_arena_large;
}
zyr_string_pool_t **s_pool_slot(zyr_json_size_class_t c)
{
    return c == ZYR_JSON_SIZE_TINY ? &s_thread_string_pool_tiny
           : c == ZYR_JSON_SIZE_SMALL ? &s_thread_string_pool_small : &s_thread_string_pool_large;
}

// Rounds up to a multiple of 4096 with a minimum of one such block: 0 and 1 give 4096, 4097 gives
// 8192.
size_t s_round4k(size_t n)
{
    n = (n + 4095) & ~(size_t)4095;
    return n < 4096 ? 4096 : n;
}

// Hands the code back so a caller can record and return in one statement. Outer levels pass an
// inner code on without calling this again, so the recorded position stays that of the innermost
// failure.
int s_fail(zyr_json_stage2_t *b, int code, size_t pos)
{
    b->error_code = code;
    b->error_position = pos;
    return code;
}

// Appends one word and reports its index. Growth can move the array, which is why members are
// linked by index and no pointer into refs may be kept across a call. Doubling relies on a
// non-zero starting capacity, which zyr_json_stage2_new provides with its minimum of 64.
bool s_add_ref(zyr_json_stage2_t *b, zyr_json_value_t r, uint32_t *index)
{
    if (b->ref_count == b->ref_capacity) {
        size_t nc = b->ref_capacity * 2;
        void *p = zyr_arena_realloc(b->arena, b->refs, b->ref_capacity * sizeof(zyr_json_value_t),
                                    nc * sizeof(zyr_json_value_t));
        if (!p) {
            zj_error(TAG, "Failed to grow refs array to %zu refs", nc);
            return false;
        }
        b->refs = (zyr_json_value_t *)p;
        b->ref_capacity = nc;
    }
    *index = (uint32_t)b->ref_count;
    b->refs[b->ref_count++] = r;
    return true;
}

// Records a finished member list. The table starts out null with capacity 0, hence the explicit
// first size of 16. The count is kept here in full 32 bits, while the reference word clamps it to
// 16.
bool s_add_container(zyr_json_stage2_t *b, uint32_t *members, uint32_t count, uint32_t *index)
{
    if (b->container_count == b->container_capacity) {
        size_t nc = b->container_capacity ? b->container_capacity * 2 : 16;
        void *p = zyr_arena_realloc(b->arena, b->containers, b->container_capacity * sizeof(zyr_json_stage2_container_t),
                                    nc * sizeof(zyr_json_stage2_container_t));
        if (!p) return false;
        b->containers = (zyr_json_stage2_container_t *)p;
        b->container_capacity = nc;
    }
    *index = (uint32_t)b->container_count;
    b->containers[b->container_count++] = {members, count};
    return true;
}

// Members of the container opened at entry `open`: colons (objects) or commas + 1
// (arrays) at its own level, nested containers skipped through their pairs.
size_t s_estimate(zyr_json_stage2_t *b, size_t open, bool object)
{
    const zyr_json_struct_index_t *e = b->indices;
    uint32_t pair = e[open].pair;
    // A pair index that does not point forward inside the entry array gives no range to count. The
    // answer 1 is enough, since s_parse_container doubles its list when it runs full.
    if (pair <= open || pair >= b->index_count) {
        zj_log(ZYR_LOG_DEBUG, TAG,
               object ? "Invalid payload for object at index %zu (payload=%u)" : "Invalid payload for array at index %zu (payload=%u)",
               open, pair);
        return 1;
    }
    // An array has one more member than it has commas, so [1,[2,3],4] counts two commas and yields
    // 3. An object has one colon per member and starts from 0.
    size_t n = object ? 0 : 1;
    for (size_t i = open + 1; i < pair; i++) {
        if (e[i].kind != ZYR_JSON_TOKEN_STRUCTURAL) continue;
        // Jumps to the nested container's closing entry, and the loop's own increment then steps
        // past it. The test that the pair lies ahead keeps i from moving backwards and looping for
        // ever.
        if ((e[i].ch == '{' || e[i].ch == '[') && e[i].pair > i) i = e[i].pair;
        else if (e[i].ch == (object ? ':' : ',')) n++;
    }
    // A result of zero would give the caller a capacity that doubling could not enlarge.
    return n ? n : 1;
}

// Declared early because values and containers call each other recursively.
int s_parse_value(zyr_json_stage2_t *b, uint32_t *out);

// Turns the entry at pos into a string reference, for keys as well as values. Success moves pos on
// by one entry and leaves a following colon or comma to the caller; failure leaves pos where it
// was.
int s_parse_string(zyr_json_stage2_t *b, uint32_t *out)
{
    const zyr_json_struct_index_t &e = b->indices[b->pos];
    if (e.offset >= b->input_size || b->input[e.offset] != '"') {
        zj_error(TAG, "Expected opening quote at offset %u", e.offset);
        return s_fail(b, ZYR_JSON_STAGE2_ERROR_INVALID_STRING, e.offset);
    }
    zyr_json_string_t sr;
    size_t consumed = 0;
    if (!zyr_json_string_scan_ref((const char *)b->input + e.offset, b->input_size - e.offset, &sr, &consumed)) {
        zj_error(TAG, "Failed to scan string at offset %u", e.offset);
        return s_fail(b, ZYR_JSON_STAGE2_ERROR_INVALID_STRING, e.offset);
    }
    // The reference word stores an offset from the start of the input, so it can describe only
    // text that lies in this buffer.
    if ((const uint8_t *)sr.data < b->input || (const uint8_t *)sr.data > b->input + b->input_size) {
        zj_error(TAG, "String data outside input buffer");
        return s_fail(b, ZYR_JSON_STAGE2_ERROR_INVALID_STRING, e.offset);
    }
    // The offset skips the opening quote and the length is the raw one, escapes still encoded. For
    // "ab\n" written with a backslash at offset 10, the word holds offset 11, length 4 and the
    // escape mark.
    zyr_json_value_t r = zyr_json_from_string(e.offset + 1, sr.length, sr.flags & ZYR_JSON_STRING_HAS_ESCAPES);
    if (!s_add_ref(b, r, out)) {
        zj_error(TAG, "Failed to add string ref");
        return s_fail(b, ZYR_JSON_STAGE2_ERROR_OUT_OF_MEMORY, e.offset);
    }
    // Keys pass through here too, so this figure covers keys and string values together.
    b->strings++;
    zj_debug(debug_on(), TAG, "Phase 2.0.3: String ref[%d] - offset=%u, length=%u, escapes=%d", (int)*out, e.offset,
             sr.length, (int)(sr.flags & 1));
    b->pos++;
    return 0;
}

// Parses the object or array whose opening entry is at pos. Members are parsed first and the
// container's own word is appended last, so its index is higher than those of its members. For
// {"a":1} the key becomes ref 0, the number ref 1, the member list is {0, 1} and the object itself
// is ref 2.
int s_parse_container(zyr_json_stage2_t *b, uint32_t *out, bool object)
{
    const char close = object ? '}' : ']';
    size_t open = b->pos;
    // Checked before depth is raised and before the guard exists, so this return leaves depth
    // balanced. Exactly max_depth nested containers are accepted. The limit also bounds the
    // recursion, and with it the use of the call stack.
    if (b->depth >= b->max_depth) {
        snprintf(b->error_message, sizeof(b->error_message), "Maximum nesting depth (%zu) exceeded", b->max_depth);
        return s_fail(b, ZYR_JSON_STAGE2_ERROR_UNEXPECTED_TOKEN, b->indices[open].offset);
    }
    b->depth++;
    // Lowers depth again on each of the many returns below, successful or not.
    struct leave {
        zyr_json_stage2_t *b;
        ~leave() { b->depth--; }
    } guard{b};
    // Sizes from s_precalc are taken in order of appearance, which is the order in which this
    // parser opens containers. A slot is used up even when it holds 0; skipping one would give
    // every later container of that kind its neighbour's size.
    size_t est = 0;
    if (object && b->object_sizes && b->object_seen < b->object_total) est = b->object_sizes[b->object_seen++];
    else if (!object && b->array_sizes && b->array_seen < b->array_total) est = b->array_sizes[b->array_seen++];
    // Zero means no table, or an array with no direct scalars. [[1],[2]] has 0 in the table, and
    // s_estimate then finds 2.
    if (!est) est = s_estimate(b, open, object);
    // An object stores a key index and a value index per member, an array one index. Capacity and
    // count are in members, so sizes in words need this factor.
    size_t width = object ? 2 : 1;
    size_t cap = est;
    uint32_t *list = (uint32_t *)zyr_arena_alloc(b->arena, cap * width * sizeof(uint32_t));
    if (!list) return s_fail(b, ZYR_JSON_STAGE2_ERROR_OUT_OF_MEMORY, b->indices[open].offset);
    if (object) b->objects++;
    else b->arrays++;
    b->pos++;
    const zyr_json_struct_index_t *e = b->indices;
    uint32_t count = 0;
    // The empty container is handled apart because the loop below expects a member first. It gets
    // no container table entry: its word has count 0 and index 0, and since 0 is also a real
    // index, readers must look at the count before following it.
    if (b->pos < b->index_count && e[b->pos].kind == ZYR_JSON_TOKEN_STRUCTURAL && e[b->pos].ch == close) {
        b->pos++;
        zyr_json_value_t r = {(uint8_t)(object ? ZYR_JSON_TYPE_OBJECT : ZYR_JSON_TYPE_ARRAY), 0, 0, 0};
        if (!s_add_ref(b, r, out)) return s_fail(b, ZYR_JSON_STAGE2_ERROR_OUT_OF_MEMORY, e[open].offset);
        return 0;
    }
    for (;;) {
        if (b->pos >= b->index_count) return s_fail(b, ZYR_JSON_STAGE2_ERROR_UNEXPECTED_END, b->input_size);
        uint32_t key = 0, val = 0;
        if (object) {
            const zyr_json_struct_index_t &k = e[b->pos];
            // Both the byte in the text and the entry's kind must say string, so a number, a
            // literal or a bracket in key position is refused before s_parse_string runs.
            if (k.offset >= b->input_size || b->input[k.offset] != '"' || k.kind != ZYR_JSON_TOKEN_STRING)
                return s_fail(b, ZYR_JSON_STAGE2_ERROR_UNEXPECTED_TOKEN, k.offset);
            if (s_parse_string(b, &key)) return b->error_code ? b->error_code : ZYR_JSON_STAGE2_ERROR_INVALID_STRING;
            if (b->pos >= b->index_count) return s_fail(b, ZYR_JSON_STAGE2_ERROR_UNEXPECTED_END, b->input_size);
            if (e[b->pos].kind != ZYR_JSON_TOKEN_STRUCTURAL || e[b->pos].ch != ':')
                return s_fail(b, ZYR_JSON_STAGE2_ERROR_MISSING_COLON, e[b->pos].offset);
            b->pos++;
        }
        // The nested call may append many refs and move that array. This loop is unaffected, as it
        // holds indices and its own list.
        int rc = s_parse_value(b, &val);
        if (rc) return rc;
        // The estimate can be low, because the s_precalc table leaves nested containers out of an
        // array's size. [1,[2],3] starts with room for 2, and the third member doubles it to 4.
        if (count == cap) {
            size_t nc = cap * 2;
            void *p = zyr_arena_realloc(b->arena, list, cap * width * sizeof(uint32_t), nc * width * sizeof(uint32_t));
            if (!p) return s_fail(b, ZYR_JSON_STAGE2_ERROR_OUT_OF_MEMORY, e[open].offset);
            list = (uint32_t *)p;
            cap = nc;
        }
        if (object) {
            // Pairs lie side by side: member 0 uses words 0 and 1, member 1 uses words 2 and 3.
            list[2 * count] = key;
            list[2 * count + 1] = val;
        } else {
            list[count] = val;
        }
        count++;
        if (b->pos >= b->index_count) return s_fail(b, ZYR_JSON_STAGE2_ERROR_UNEXPECTED_END, b->input_size);
        const zyr_json_struct_index_t &sep = e[b->pos];
        // The bracket is compared with this container's own closing character, so [1} matches
        // neither this test nor the comma and ends as an unexpected token at the brace.
        if (sep.kind == ZYR_JSON_TOKEN_STRUCTURAL && sep.ch == close) {
            b->pos++;
            break;
        }
        if (sep.kind == ZYR_JSON_TOKEN_STRUCTURAL && sep.ch == ',') {
            b->pos++;
            // The next round would refuse a closing bracket with the same code and position.
            // Testing for it here adds the specific message.
            if (b->pos < b->index_count && e[b->pos].kind == ZYR_JSON_TOKEN_STRUCTURAL && e[b->pos].ch == close) {
                snprintf(b->error_message, sizeof(b->error_message), "Trailing comma not allowed in standard JSON");
                return s_fail(b, ZYR_JSON_STAGE2_ERROR_UNEXPECTED_TOKEN, e[b->pos].offset);
            }
            continue;
        }
        return s_fail(b, ZYR_JSON_STAGE2_ERROR_UNEXPECTED_TOKEN, sep.offset);
    }
    uint32_t cidx = 0;
    // The list is registered after its last growth, because growing may have moved it and the
    // table keeps its address.
    if (!s_add_container(b, list, count, &cidx)) return s_fail(b, ZYR_JSON_STAGE2_ERROR_OUT_OF_MEMORY, e[open].offset);
    // The 16-bit field saturates: an array of 70000 members shows 65535 here, while the container
    // table entry at cidx has the full count.
    zyr_json_value_t r = {(uint8_t)(object ? ZYR_JSON_TYPE_OBJECT : ZYR_JSON_TYPE_ARRAY), 0,
                          (uint16_t)(count > 65535 ? 65535 : count), cidx};
    if (!s_add_ref(b, r, out)) return s_fail(b, ZYR_JSON_STAGE2_ERROR_OUT_OF_MEMORY, e[open].offset);
    zj_debug(debug_on(), TAG,
             object ? "Phase 2.0.3: Object ref[%d] with %zu pairs" : "Phase 2.0.3: Array ref[%d] with %zu elements",
             (int)*out, (size_t)count);
    return 0;
}

// Parses the value at pos, whatever its kind, and stores the index of its reference in out. On
// success pos stands on the entry after the whole value. On failure the code is returned and out
// is not to be used.
int s_parse_value(zyr_json_stage2_t *b, uint32_t *out)
{
    if (b->pos >= b->index_count) return s_fail(b, ZYR_JSON_STAGE2_ERROR_UNEXPECTED_END, b->input_size);
    const zyr_json_struct_index_t &e = b->indices[b->pos];
    if (e.kind == ZYR_JSON_TOKEN_STRUCTURAL) {
        if (e.ch == '{') return s_parse_container(b, out, true);
        if (e.ch == '[') return s_parse_container(b, out, false);
    }
    uint8_t c = e.offset < b->input_size ? b->input[e.offset] : 0;
    // The openers were dealt with above, so the structural characters left are closers, commas and
    // colons, none of which can begin a value. [,1] fails here at the comma.
    if (e.kind == ZYR_JSON_TOKEN_STRUCTURAL) return s_fail(b, ZYR_JSON_STAGE2_ERROR_UNEXPECTED_TOKEN, e.offset);
    if (c == '"') return s_parse_string(b, out);
    if (c == '-' || is_digit(c)) {
        // Measures the number without converting it: the run of digits, signs, dots and exponent
        // letters is taken as its extent, so -12.5e3 has length 7. The grammar is not examined at
        // this point.
        size_t i = e.offset;
        while (i < b->input_size) {
            uint8_t d = b->input[i];
            if (!(is_digit(d) || d == '+' || d == '-' || d == '.' || d == 'e' || d == 'E')) break;
            i++;
        }
        size_t len = i - e.offset;
        // zyr_json_float_parse has the same 255-byte limit on its library path, where the text
        // must fit a 256-byte buffer with its terminator.
        if (len > 255) {
            zj_error(TAG, "Number too long: %zu bytes", len);
            return s_fail(b, ZYR_JSON_STAGE2_ERROR_INVALID_NUMBER, e.offset);
        }
        // Kind 0 stores the number under the double type, whether or not it has a fraction.
        if (!s_add_ref(b, zyr_json_from_number(e.offset, len, 0), out))
            return s_fail(b, ZYR_JSON_STAGE2_ERROR_OUT_OF_MEMORY, e.offset);
        zj_debug(debug_on(), TAG, "Phase 2.0.3: Number ref[%d] - offset=%u, length=%zu (LAZY parse)", (int)*out,
                 e.offset, len);
        b->numbers++;
        b->pos++;
        return 0;
    }
    const uint8_t *p = b->input + e.offset;
    size_t left = b->input_size - e.offset;
    zyr_json_value_t r;
    // Each length test comes before its memcmp so the comparison stays inside the input. A text
    // that breaks off after "tru" has 3 bytes left and is reported as an invalid literal.
    if (left >= 4 && !memcmp(p, "true", 4)) r = zyr_json_from_boolean(e.offset, true);
    else if (left >= 5 && !memcmp(p, "false", 5)) r = zyr_json_from_boolean(e.offset, false);
    else if (left >= 4 && !memcmp(p, "null", 4)) r = zyr_json_from_null(e.offset);
    else {
        zj_error(TAG, "Invalid literal at offset %u", e.offset);
        return s_fail(b, ZYR_JSON_STAGE2_ERROR_INVALID_LITERAL, e.offset);
    }
    if (!s_add_ref(b, r, out)) return s_fail(b, ZYR_JSON_STAGE2_ERROR_OUT_OF_MEMORY, e.offset);
    b->pos++;
    return 0;
}

// Container size table for large texts: per container, in order of appearance, the
// scalars directly inside an array and the colons directly inside an object.
bool s_precalc(zyr_json_stage2_t *b)
{
    // The first pass counts the containers so both tables can be allocated at their exact size;
    // the second fills them. [1,{"a":2},3] gives its array the size 2 and its object the size 1.
    size_t na = 0, no = 0;
    for (size_t i = 0; i < b->index_count; i++) {
        if (b->indices[i].kind != ZYR_JSON_TOKEN_STRUCTURAL) continue;
        if (b->indices[i].ch == '[') na++;
        else if (b->indices[i].ch == '{') no++;
    }
    // Zero-filled because the second pass increments the slots directly. With no arrays the
    // pointer stays null, which s_parse_container reads as having no table.
    uint32_t *as = na ? (uint32_t *)zyr_arena_alloc_zero(b->arena, na * sizeof(uint32_t)) : nullptr;
    if (na && !as) {
        zj_error(TAG, "Failed to allocate array sizes");
        return false;
    }
    uint32_t *os = no ? (uint32_t *)zyr_arena_alloc_zero(b->arena, no * sizeof(uint32_t)) : nullptr;
    if (no && !os) {
        zj_error(TAG, "Failed to allocate object sizes");
        return false;
    }
    // An open container in the second pass: its kind, and its number among containers of that
    // kind, which is its place in the matching table.
    struct open_t {
        bool object;
        uint32_t slot;
    };
    // Scratch space taken from the heap so it can be given back at once. Arena memory would stay
    // in use until the class is reset.
    open_t *stack = (open_t *)malloc(ZYR_JSON_MAX_DEPTH * sizeof(open_t));
    if (!stack) {
        zj_error(TAG, "Failed to allocate container sizes");
        return false;
    }
    size_t depth = 0, ai = 0, oi = 0;
    bool ok = true;
    for (size_t i = 0; i < b->index_count && ok; i++) {
        const zyr_json_struct_index_t &e = b->indices[i];
        if (e.kind != ZYR_JSON_TOKEN_STRUCTURAL) {
            // Scalars count for an array parent only. In an object both keys and values are
            // scalars, so its members are counted by colon instead.
            if (depth && !stack[depth - 1].object) as[stack[depth - 1].slot]++;
            continue;
        }
        switch (e.ch) {
        case '[':
        case '{':
            if (depth >= ZYR_JSON_MAX_DEPTH) {
                zj_error(TAG, "Max nesting depth exceeded in pre-calc");
                // The break leaves just the switch. It is the ok test in the loop condition that
                // ends the pass, and the stack is then freed on the common path.
                ok = false;
                break;
            }
            // Numbers are handed out at the opening bracket, separately for objects and arrays, to
            // match the order in which s_parse_container takes them.
            stack[depth++] = e.ch == '{' ? open_t{true, (uint32_t)oi++} : open_t{false, (uint32_t)ai++};
            break;
        case ']':
        case '}':
            if (!depth) {
                zj_error(TAG, "Mismatched brackets in pre-calc");
                ok = false;
                break;
            }
            // The closer's kind is not compared with the opener's here. These sizes are estimates,
            // and s_parse_container does that check itself.
            depth--;
            break;
        case ':':
            if (depth && stack[depth - 1].object) os[stack[depth - 1].slot]++;
            break;
        default: break;
        }
    }
    free(stack);
    if (!ok) return false;
    // The builder sees the tables only after a complete pass. After a failure its pointers stay
    // null and each container is sized by s_estimate.
    b->array_sizes = as;
    b->object_sizes = os;
    b->array_total = na;
    b->object_total = no;
    return true;
}

}  // namespace

extern "C" {

// Packs a string into one word. Lengths above 65535 are clamped and marked: 70000 is stored as
// 65535 with the long flag, whereas exactly 65535 has no flag. With the flag set, the real length
// cannot be read from the word.
zyr_json_value_t zyr_json_from_string(uint32_t offset, size_t length, bool escapes)
{
    zyr_json_value_t r = {ZYR_JSON_TYPE_STRING, (uint8_t)((escapes ? ZYR_JSON_REF_ESCAPES : 0) |
                                                          (length > 65535 ? ZYR_JSON_REF_LONG : 0)),
                          (uint16_t)(length > 65535 ? 65535 : length), offset};
    return r;
}

// The kind is added to the double type's value, so number types must follow it in the enum. Long
// spans are clamped and flagged as for strings.
zyr_json_value_t zyr_json_from_number(uint32_t offset, size_t length, int kind)
{
    zyr_json_value_t r = {(uint8_t)(ZYR_JSON_TYPE_DOUBLE + kind), (uint8_t)(length > 65535 ? ZYR_JSON_REF_LONG : 0),
                          (uint16_t)(length > 65535 ? 65535 : length), offset};
    return r;
}

// True and false share one type. The length tells them apart: 4 for true, 5 for false, the sizes
// of the words in the text.
zyr_json_value_t zyr_json_from_boolean(uint32_t offset, bool value)
{
    zyr_json_value_t r = {ZYR_JSON_TYPE_BOOLEAN, 0, (uint16_t)(value ? 4 : 5), offset};
    return r;
}

zyr_json_value_t zyr_json_from_null(uint32_t offset)
{
    zyr_json_value_t r = {ZYR_JSON_TYPE_NULL, 0, 4, offset};
    return r;
}

// Prepares a builder and chooses the memory it will use. It borrows the text and the entry array
// from s1, so both must outlive it. Counters and arenas are thread_local, so a builder has to be
// run and freed on the thread that made it. Null comes back for a null or failed stage 1 and when
// memory runs out.
zyr_json_stage2_t *zyr_json_stage2_new(const zyr_json_stage1_t *s1)
{
    if (!s1) {
        zj_error(TAG, "NULL Stage 1 input");
        return nullptr;
    }
    if (s1->error_code) {
        zj_error(TAG, "Stage 1 has errors, cannot proceed to Stage 2");
        return nullptr;
    }
    const bool dbg = debug_on();
    size_t size = s1->input_size, n = s1->count;
    zyr_json_size_class_t cls;
    // Bytes and entries both decide. 200 bytes with 40 entries is tiny, with 60 it is small, and
    // with 120 it is large. From 1024 bytes on a text is large whatever its entry count.
    if (size < 256 && n <= 49) cls = ZYR_JSON_SIZE_TINY;
    else if ((size < 256 && n <= 99) || (size >= 256 && size < 1024 && n <= 99)) cls = ZYR_JSON_SIZE_SMALL;
    else cls = ZYR_JSON_SIZE_LARGE;
    if (cls == ZYR_JSON_SIZE_TINY)
        zj_debug(dbg, TAG, " TINY JSON ultra-fast path: %zu bytes, %zu tokens (stack-allocated)", size, n);
    else if (cls == ZYR_JSON_SIZE_SMALL)
        zj_debug(dbg, TAG, " Small JSON fast path: %zu bytes, %zu tokens", size, n);

    size_t values = s1->strings + s1->numbers + s1->literals + s1->arrays + s1->objects;
    // A rough byte estimate: 10 values including 1 array and 2 objects give (10 + 4 * 5) * 8 =
    // 240.
    size_t wanted = (values + 4 * (s1->arrays + 2 * s1->objects)) * 8;
    zj_debug(dbg, TAG, "Phase 2.2: Single allocation calc - values:%zu arrays:%zu objects:%zu -> %zu bytes", values,
             (size_t)s1->arrays, (size_t)s1->objects, wanted);
    static const size_t C[3] = {2048, 4096, 8192}, D[3] = {65536, 131072, 262144};
    // Upper bound that follows the text size, applied when neither fixed cap below does. A
    // 200000-byte text with a wanted size of 1000000 is held to 400000, which rounds up to 401408.
    size_t F = cls == ZYR_JSON_SIZE_TINY ? size / 2 : cls == ZYR_JSON_SIZE_SMALL ? size : size * 2;
    size_t arena_size;
    if (size < 1024 && wanted > C[cls]) {
        arena_size = s_round4k(C[cls]);
        zj_debug(dbg, TAG, "Pre-allocation capped (small JSON): requested=%zu KB, capped to=%zu KB", wanted / 1024,
                 arena_size / 1024);
    } else if (size >= 1024 && size < 102400 && wanted > D[cls]) {
        // Texts in this range are in the large class, so the cap that applies is 262144 bytes.
        arena_size = D[cls];
        zj_debug(dbg, TAG, "Pre-allocation capped (medium JSON): requested=%zu KB, capped to=%zu KB", wanted / 1024,
                 arena_size / 1024);
    } else {
        arena_size = wanted > F ? F : wanted;
        if (wanted > F)
            zj_debug(dbg, TAG, "Pre-allocation capped (large JSON): requested=%zu MB, capped to=%zu MB",
                     wanted >> 20, F >> 20);
        arena_size = s_round4k(arena_size);
    }
    zj_debug(dbg, TAG, "Phase 2.1: Pre-allocation - strings:%zu numbers:%zu literals:%zu arrays:%zu objects:%zu -> arena:%zu bytes",
             (size_t)s1->strings, (size_t)s1->numbers, (size_t)s1->literals, (size_t)s1->arrays, (size_t)s1->objects,
             arena_size);

    zyr_arena_t **aslot = s_arena_slot(cls);
    s_guard.armed = true;
    // The computed size matters just when the slot is empty. Later builds of the class take the
    // arena as it stands, however large their text is.
    if (!*aslot) {
        zyr_arena_opts_t o = {};
        o.refcounted = true;
        o.thread_local_ = true;
        o.growth_factor = 2.0;
        if (cls == ZYR_JSON_SIZE_TINY) {
            o.initial_size = 2048;
            o.max_page_size = 4096;
            o.small_pages = true;
        } else {
            size_t first = arena_size;
            // A small text's arena_size comes out as 4096 on every path above, so the small arena
            // in practice starts at 131072 bytes with pages of up to twice that.
            if (cls == ZYR_JSON_SIZE_SMALL && first < 131072) first = 131072;
            o.initial_size = first;
            o.max_page_size = first * 2;
        }
        *aslot = zyr_arena_new_opt(&o);
        // The slot stays null after a failure, so the next build of this class tries again.
        if (!*aslot) {
            static const char *const names[3] = {"TINY", "SMALL", "LARGE"};
            zj_error(TAG, "Failed to create thread-local %s arena", names[cls]);
            return nullptr;
        }
    }
    if (cls == ZYR_JSON_SIZE_TINY) zj_debug(dbg, TAG, " Selected TINY arena (2KB) for %zu byte JSON", size);
    else if (cls == ZYR_JSON_SIZE_SMALL) zj_debug(dbg, TAG, " Selected SMALL arena (128KB) for %zu byte JSON", size);
    else zj_debug(dbg, TAG, "Selected LARGE arena (%zu bytes) for %zu byte JSON", arena_size, size);

    zyr_string_pool_t **pslot = s_pool_slot(cls);
    if (!*pslot) {
        // Expected number of pooled strings. For large texts it is a quarter of the entries, with
        // 32 as the floor: 1000 entries give 250.
        size_t hint = cls == ZYR_JSON_SIZE_TINY ? 8 : cls == ZYR_JSON_SIZE_SMALL ? 16 : (n < 128 ? 32 : n / 4);
        *pslot = zyr_string_pool_new(*aslot, hint);
        if (!*pslot) {
            static const char *const names[3] = {"TINY", "SMALL", "LARGE"};
            zj_error(TAG, "Failed to create thread-local %s String Pool", names[cls]);
            return nullptr;
        }
    }
    // The builder lives on the heap, outside the arena, so it can be freed separately from the
    // arena's reset. calloc supplies the zero counters, null tables and clear error code that the
    // rest relies on.
    zyr_json_stage2_t *b = (zyr_json_stage2_t *)calloc(1, sizeof(*b));
    if (!b) return nullptr;
    b->input = s1->input;
    b->input_size = size;
    b->indices = s1->indices;
    b->index_count = n;
    b->max_depth = ZYR_JSON_MAX_DEPTH;
    b->arena = *aslot;
    b->pool = *pslot;
    b->size_class = cls;
    s_thread_json_arena = b->arena;
    // Counted before the first arena allocation, so the failure path below can go through
    // zyr_json_stage2_free and have the count taken back.
    s_live_builds[cls]++;
    // Room for twice the counted values and at least 64: 40 values give 80 refs, 10 give 64.
    size_t nrefs = 2 * values > 64 ? 2 * values : 64;
    b->refs = (zyr_json_value_t *)zyr_arena_alloc(b->arena, nrefs * sizeof(zyr_json_value_t));
    if (!b->refs) {
        zj_error(TAG, "Failed to allocate refs array (%zu refs = %zu bytes)", nrefs, nrefs * sizeof(zyr_json_value_t));
        zyr_json_stage2_free(b);
        return nullptr;
    }
    b->ref_capacity = nrefs;
    // The extra pass over the entries is made from 1 MiB of text upwards. Its failure is not an
    // error, since sizes can be estimated per container.
    if (size >= 1048576 && !s_precalc(b))
        zj_log(ZYR_LOG_WARNING, TAG, "Pre-calc failed, falling back to dynamic allocation");
    return b;
}

// Parses one complete value and demands that it use up all entries. Returns 0 or an error code;
// where a builder was given, the failing offset is left in error_position.
int zyr_json_stage2_run(zyr_json_stage2_t *b)
{
    if (!b) return ZYR_JSON_STAGE2_ERROR_INVALID_INPUT;
    if (!b->index_count) {
        zj_error(TAG, "No structural indices from Stage 1");
        return s_fail(b, ZYR_JSON_STAGE2_ERROR_INVALID_INPUT, 0);
    }
    b->pos = 0;
    b->has_root = false;
    uint32_t root = 0;
    int rc = s_parse_value(b, &root);
    if (rc) {
        zj_error(TAG, "Stage 2 parsing failed: %s (position %zu)", zyr_json_stage2_error_to_string(rc), b->error_position);
        return rc;
    }
    b->root_ref = root;
    b->has_root = true;
    zj_debug(debug_on(), TAG, "Phase 2.0.3: Root ref_index = %u", root);
    // Entries left over mean more text after the root. For 1 2 the first number uses one entry of
    // two, and the error is placed at the second.
    if (b->pos < b->index_count) {
        zj_error(TAG, "Trailing garbage detected: %zu unused structural indices (used %zu of %zu)", b->index_count - b->pos,
                 b->pos, b->index_count);
        // Takes the root back, so zyr_json_stage2_get_root returns null for a text that was
        // refused.
        b->has_root = false;
        return s_fail(b, ZYR_JSON_STAGE2_ERROR_UNEXPECTED_TOKEN, b->indices[b->pos].offset);
    }
    return 0;
}

// Allocates a new word in the build's arena and gives it the root's type. It stays valid until
// that arena is reset and must not be freed by the caller. Null means no accepted root or no
// memory.
zyr_json_value_t *zyr_json_stage2_get_root(zyr_json_stage2_t *b)
{
    if (!b || !b->has_root) return nullptr;
    zyr_json_value_t *w = (zyr_json_value_t *)zyr_arena_alloc_zero(b->arena, sizeof(zyr_json_value_t));
    if (w) w->type = b->refs[b->root_ref].type;
    return w;
}

// Each output may be null and is then skipped. With a null builder the outputs are left untouched.
void zyr_json_stage2_get_stats(const zyr_json_stage2_t *b, size_t *objects, size_t *arrays, size_t *strings,
                               size_t *numbers)
{
    if (!b) return;
    if (objects) *objects = b->objects;
    if (arrays) *arrays = b->arrays;
    if (strings) *strings = b->strings;
    if (numbers) *numbers = b->numbers;
}

// Ends a build. With two tiny builds alive, freeing the first leaves the arena alone and freeing
// the second resets it. From then on refs, member lists and root words of that class are invalid,
// including those of builders freed earlier.
void zyr_json_stage2_free(zyr_json_stage2_t *b)
{
    if (!b) return;
    // Read before the builder is freed, because the class is still needed to find its counter and
    // slots.
    zyr_json_size_class_t cls = b->size_class;
    free(b);
    if (s_live_builds[cls] > 0 && --s_live_builds[cls] == 0) {
        // The pool was created on this arena, so it is emptied before the memory beneath it is
        // reclaimed.
        zyr_string_pool_clear(*s_pool_slot(cls));
        zyr_arena_reset(*s_arena_slot(cls));
    }
}

// The texts are in the order of the error codes, so a new code needs its text at the same position
// and the bound 12 raised. The strings are static and not to be freed.
const char *zyr_json_stage2_error_to_string(int code)
{
    static const char *const texts[] = {"Success",         "Invalid input",   "Out of memory",    "Unexpected token",
                                        "Invalid number",  "Invalid string",  "Invalid literal",  "Unexpected end",
                                        "Mismatched brackets", "Missing value", "Missing colon", "Duplicate key"};
    return code >= 0 && code < 12 ? texts[code] : "Unknown error";
}

}  // extern "C"
