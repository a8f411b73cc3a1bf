/*
 * Internals shared by the document, builder and writer sources of the JSON engine.
 */
#pragma once

#include <unordered_map>

#include "sdk/core/json/zyr_json.h"
#include "sdk/core/json/zyr_json_iterator.h"

// A decoded string with its length: an escaped NUL may sit inside it.
struct zyr_json_decoded_string {
    char *text;
    size_t length;
};

// What all handles of one parsed document share: the tape, any text the engine made,
// and the decoded texts handed out by the string getters. Freed with the last handle.
struct zyr_json_doc {
    int32_t refs;
    uint64_t *tape;
    uint8_t *owned_text;
    std::unordered_map<uint64_t, zyr_json_decoded_string> *strings;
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
// Parses UTF-8 text that the document takes over (freed with it, or here on failure).
zyr_json_t *parse_owned(uint8_t *text, size_t size, uint8_t *owned);

}  // namespace zyr_json_detail
