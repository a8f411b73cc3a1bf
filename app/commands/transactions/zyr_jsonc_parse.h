// json-c's parser for the transaction code, counted in the process's parse count
// (app/core/zyr_json_parses.h): the composers and checks read a transaction with json-c so
// its numbers stay exact as the node wrote them.
#pragma once

#include "app/core/zyr_json_parses.h"

#include <json-c/json.h>

#include <string>

// The text's value, owned by the caller (json_object_put); null when it does not read.
inline json_object* zyr_jsonc_parse(const std::string& text)
{
    Zyr::JsonParses::note();
    return json_tokener_parse(text.c_str());
}

// The same, null also when anything but the value is in the text (the whole text must be
// one value).
inline json_object* zyr_jsonc_parse_whole(const std::string& text)
{
    Zyr::JsonParses::note();
    json_tokener* tokener = json_tokener_new();
    if (!tokener)
        return nullptr;
    json_object* json = json_tokener_parse_ex(tokener, text.c_str(), static_cast<int>(text.size()));
    const bool complete = json_tokener_get_error(tokener) == json_tokener_success;
    json_tokener_free(tokener);
    if (!complete) {
        json_object_put(json);
        return nullptr;
    }
    return json;
}
