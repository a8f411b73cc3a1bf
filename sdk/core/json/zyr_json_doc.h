/*
 * Internals shared by the document, builder and writer sources of the JSON engine.
 */
#pragma once

#include "sdk/core/json/zyr_arena.h"
#include "sdk/core/json/zyr_json.h"
#include "sdk/core/json/zyr_json_iterator.h"

// What all handles of one parsed document share: the tape, any text the engine made,
// and the decoded texts handed out by the string getters (kept in the document's own
// arena, found again by tape position so each string is decoded once). Freed with the
// last handle.
struct zyr_json_doc {
    int32_t refs;
    uint64_t *tape;
    uint8_t *owned_text;
    uint64_t text_size;
    zyr_arena_t *arena;  // made at the first decoded text
    // Open-addressing table: tape position (0: empty slot) -> decoded text and length.
    struct slot {
        uint64_t pos;
        const char *text;
        size_t length;
    } *slots;
    size_t slot_count, used;
};

namespace zyr_json_detail {

// Tape index of a parsed handle's value (position 0 resolved to the root value).
uint64_t value_pos(const zyr_json_t *h);
// An iterator placed at a tape index of a parsed handle's document.
void iter_at(zyr_json_iterator_t *it, const zyr_json_t *h, uint64_t pos);
// A new sub-handle of a parsed document at a tape index.
zyr_json_t *sub_handle(const zyr_json_t *h, uint64_t pos);
// A new owning mutable handle around a node (the node is freed when this fails).
zyr_json_t *wrap_node(zyr_json_value_t *node);
// The text of the string at tape position `pos` (raw bytes `raw`, `len` of them; with
// `escapes` they are decoded; `readable` bytes from raw, at least len, belong to the text
// and may be read), NUL-terminated and kept by the document: the same pointer for every
// read of that string. NULL (after logging) when memory runs out.
const char *doc_string(zyr_json_doc *d, uint64_t pos, const char *raw, size_t len, size_t readable, bool escapes,
                       size_t *out_len);
// Parses UTF-8 text that the document takes over (freed with it, or here on failure).
zyr_json_t *parse_owned(uint8_t *text, size_t size, uint8_t *owned);

}  // namespace zyr_json_detail
