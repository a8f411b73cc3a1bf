// Reading members of the SDK JSON tree the way the history readers need them.
#pragma once

#include "sdk/core/json/zyr_json.h"

#include <string>

namespace Zyr::HistoryTree {

// The member's text when it is a string; empty for a missing member or any other kind.
inline std::string text(zyr_json_t* object, const char* key)
{
    zyr_json_t* v = nullptr;
    if (!zyr_json_object_get_ex(object, key, &v) || !zyr_json_is_string(v))
        return std::string();
    size_t n = 0;
    const char* s = zyr_json_get_string_n(v, &n);
    return s ? std::string(s, n) : std::string();
}

inline bool has(zyr_json_t* object, const char* key) { return zyr_json_object_has_key(object, key); }

}  // namespace Zyr::HistoryTree
