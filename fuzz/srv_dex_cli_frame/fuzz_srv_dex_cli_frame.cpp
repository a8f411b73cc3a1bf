// Arbitrary command words (split at newlines and NULs, at most 64) given to the "srv_dex"
// handler with no network loaded, then each word to the frame's option readers: the pair
// text, the amount rule, the natural time, and the fee options over the whole vector. No
// crash; every message put into a reply, and the pair text, stay bounded.
#include "chain/node/cli/dex/zyr_dex_cli_frame.h"

#include "sdk/core/zyr_log.h"

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr size_t c_max_words = 64;
constexpr size_t c_max_message = 512;

// Aborts when an error message of the reply array is longer than the bound.
void s_check_reply(json_object *a_reply)
{
    if (!a_reply || !json_object_is_type(a_reply, json_type_array))
        return;
    for (size_t i = 0; i < json_object_array_length(a_reply); i++) {
        json_object *l_errors = nullptr;
        if (!json_object_object_get_ex(json_object_array_get_idx(a_reply, i), "errors", &l_errors))
            continue;
        for (size_t j = 0; j < json_object_array_length(l_errors); j++) {
            const char *l_msg =
                json_object_get_string(json_object_object_get(json_object_array_get_idx(l_errors, j), "message"));
            if (l_msg && strlen(l_msg) > c_max_message)
                abort();
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *a_data, size_t a_size)
{
    static bool s_quiet = (zyr_log_level_set(ZYR_LOG_CRITICAL), true);
    (void)s_quiet;
    std::vector<std::string> l_words = {"srv_dex"};
    std::string l_cur;
    for (size_t i = 0; i < a_size && l_words.size() < c_max_words; i++) {
        char c = (char)a_data[i];
        if (c == '\n' || c == '\0') {
            l_words.push_back(l_cur);
            l_cur.clear();
        } else {
            l_cur.push_back(c);
        }
    }
    if (l_words.size() < c_max_words)
        l_words.push_back(l_cur);
    std::vector<char *> l_argv;
    for (std::string &w : l_words)
        l_argv.push_back(w.data());
    l_argv.push_back(nullptr);
    int l_argc = (int)l_words.size();

    void *l_slot = nullptr;
    zyr_dex::s_cli_srv_dex(l_argc, l_argv.data(), &l_slot, 2);
    s_check_reply((json_object *)l_slot);
    json_object_put((json_object *)l_slot);

    json_object *l_reply = json_object_new_array();
    for (int i = 1; i < l_argc; i++) {
        zyr_dex::dex_cli_frame_t l_frame = {};
        if (zyr_dex::s_dex_cli_parse_pair(&l_frame, l_argv[i], l_reply) == 0 &&
            (strlen(l_frame.pair_str) > 19 || !l_frame.base || !l_frame.quote || !strcmp(l_frame.base, l_frame.quote)))
            abort();
        (void)zyr_dex::s_dex_parse_amount(l_argv[i]);
        uint64_t l_time = 0;
        zyr_dex::s_parse_natural_time(l_argv[i], &l_time);
    }
    s_check_reply(l_reply);
    json_object_put(l_reply);
    uint8_t l_fee_config = 0;
    const char *l_error = nullptr;
    (void)zyr_dex::s_parse_fee_config_cli(l_argc, l_argv.data(), &l_fee_config, &l_error, 0x1EDE);
    return 0;
}
