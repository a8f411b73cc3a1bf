// Walking the SDK's parsed JSON the way the history readers need it: forward with iterators,
// once, allocating nothing but the texts taken out and copying no iterator's level stack.
// (Indexing a parsed array walks it from its start on every call, so large replies are never
// read by index.)
#pragma once

#include "sdk/core/json/zyr_json.h"
#include "sdk/core/json/zyr_json_iterator.h"

#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

namespace Zyr::HistoryTree {

using Cursor = zyr_json_iterator_t;

// A cursor on the value at `position` of c's document, with a level stack of its own. The
// stack is not copied: a whole iterator is over half a kilobyte, and the walks below start
// one per container. The fields are copied one by one (a block copy of them compiles to a
// string move, which costs more than the walk of a small object).
inline Cursor cursorAt(const Cursor& c, uint64_t position)
{
    static_assert(offsetof(Cursor, end_stack) == 6 * sizeof(uint64_t) &&
                      sizeof(Cursor) == offsetof(Cursor, doc_) + sizeof(c.doc_),
                  "cursorAt copies every field of the iterator but its level stack");
    Cursor it;
    it.tape = c.tape;
    it.tape_entries = c.tape_entries;
    it.position = position;
    it.text = c.text;
    it.text_size = c.text_size;
    it.depth = 0;
    it.doc_ = c.doc_;
    return it;
}
inline Cursor freshCursor(const Cursor& c) { return cursorAt(c, c.position); }

inline bool isObject(const Cursor& c) { return zyr_json_iterator_type(&c) == ZYR_JSON_TYPE_OBJECT; }
inline bool isArray(const Cursor& c) { return zyr_json_iterator_type(&c) == ZYR_JSON_TYPE_ARRAY; }
inline bool isNull(const Cursor& c) { return zyr_json_iterator_type(&c) == ZYR_JSON_TYPE_NULL; }

// The value's text when it is a string (escapes undone); empty for any other kind.
inline std::string text(const Cursor& c)
{
    const char* raw = nullptr;
    size_t len = 0;
    if (zyr_json_iterator_type(&c) != ZYR_JSON_TYPE_STRING || !zyr_json_iterator_get_string(&c, &raw, &len))
        return std::string();
    if (!std::memchr(raw, '\\', len))
        return std::string(raw, len);
    size_t decodedLength = 0;
    char* decoded = zyr_json_iterator_get_string_dup_n(&c, &decodedLength);
    std::string out = decoded ? std::string(decoded, decodedLength) : std::string();
    std::free(decoded);
    return out;
}

// Calls f(element) for each element of an array, in order.
template <class F>
void forEachElement(const Cursor& array, F&& f)
{
    if (!isArray(array))
        return;
    Cursor it = freshCursor(array);
    if (!zyr_json_iterator_enter(&it))
        return;
    while (!zyr_json_iterator_at_end(&it)) {
        f(static_cast<const Cursor&>(it));
        if (!zyr_json_iterator_next(&it))
            break;
    }
}

// Calls f(key, value) for each member of an object, in order; the key is its raw text.
template <class F>
void forEachMember(const Cursor& object, F&& f)
{
    if (!isObject(object))
        return;
    Cursor it = freshCursor(object);
    if (!zyr_json_iterator_enter(&it))
        return;
    while (!zyr_json_iterator_at_end(&it)) {
        const char* raw = nullptr;
        size_t len = 0;
        if (!zyr_json_iterator_get_string(&it, &raw, &len) || !zyr_json_iterator_next(&it))
            break;
        f(std::string_view(raw, len), static_cast<const Cursor&>(it));
        if (!zyr_json_iterator_skip(&it))
            break;
    }
}

// A cursor on a handle's value; false for a null handle or a document not made by parsing.
inline bool cursorOf(zyr_json_t* handle, Cursor& out) { return handle && zyr_json_iterator_init(&out, handle); }

}  // namespace Zyr::HistoryTree
