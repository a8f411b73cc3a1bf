// The "srv_dex" fuzz targets' way of calling the handler: argument words in, as the command
// server passes them, each reply object (the one carrying "command") handed to a check, the
// reply freed afterwards. Header only (fuzz/common builds nothing).
#pragma once

#include "chain/node/cli/dex/zyr_dex_cli_frame.h"

#include <string>
#include <vector>

namespace zyr_fuzz {

// The length of the array under a_key, 0 when there is none.
inline size_t s_len(json_object *a_obj, const char *a_key)
{
    json_object *l_arr = nullptr;
    return a_obj && json_object_object_get_ex(a_obj, a_key, &l_arr) && json_object_is_type(l_arr, json_type_array)
               ? json_object_array_length(l_arr)
               : 0;
}

template <class F> void s_run(std::vector<std::string> a_words, F a_check)
{
    std::vector<char *> l_argv;
    for (std::string &w : a_words)
        l_argv.push_back(w.data());
    l_argv.push_back(nullptr);
    void *l_slot = nullptr;
    zyr_dex::s_cli_srv_dex((int)a_words.size(), l_argv.data(), &l_slot, 2);
    json_object *l_reply = (json_object *)l_slot;
    for (size_t i = 0; l_reply && i < json_object_array_length(l_reply); i++) {
        json_object *o = json_object_array_get_idx(l_reply, i);
        if (json_object_object_get_ex(o, "command", nullptr))
            a_check(o);
    }
    json_object_put(l_reply);
}

// The input split at newlines into a_count texts of at most 96 bytes each (NULs dropped).
inline std::vector<std::string> s_texts(const uint8_t *a_data, size_t a_size, size_t a_count)
{
    std::vector<std::string> l_texts(a_count);
    size_t l_at = 0;
    for (size_t i = 0; i < a_size && l_at < l_texts.size(); i++) {
        char c = (char)a_data[i];
        if (c == '\n')
            l_at++;
        else if (c && l_texts[l_at].size() < 96)
            l_texts[l_at].push_back(c);
    }
    return l_texts;
}

} // namespace zyr_fuzz
