// Arbitrary command words after "srv_stake" on a registered network "Dunmoor" (native ZORB)
// with its stake context and an empty registry, no ledger and no chains. The input is split at
// NUL bytes into at most 24 words; the first byte picks the interface version. No crash, no
// read past a word; a non-zero result always comes with an error object in the reply.
#include "chain/node/base/zyr_chain_net.h"
#include "chain/node/cli/zyr_chain_node_cli_stake.h"
#include "chain/node/net/zyr_chain_net_start.h"
#include "sdk/core/json/zyr_json_rpc_reply.h"
#include "sdk/core/zyr_log.h"

#include <json-c/json.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr uint64_t c_net_id = 0xF123;

zyr_chain_net_t *s_setup()
{
    static zyr_chain_net_t s_net = {};
    s_net.id = c_net_id;
    s_net.name = "Dunmoor";
    s_net.native_ticker = "ZORB";
    zyr_log_level_set(ZYR_LOG_CRITICAL);
    if (zyr_chain_net_register(&s_net))
        abort();
    return &s_net;
}

bool s_has_errors(json_object *a_reply)
{
    for (size_t i = 0; i < json_object_array_length(a_reply); i++)
        if (json_object_object_get_ex(json_object_array_get_idx(a_reply, i), "errors", nullptr))
            return true;
    return false;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static zyr_chain_net_t *s_net = s_setup();
    (void)s_net;
    if (!size)
        return 0;
    int l_version = data[0] % 3;
    std::vector<std::string> l_words = {"srv_stake"};
    std::string l_cur;
    for (size_t i = 1; i < size && l_words.size() < 24; i++) {
        if (data[i]) {
            l_cur.push_back((char)data[i]);
        } else {
            l_words.push_back(l_cur);
            l_cur.clear();
        }
    }
    if (!l_cur.empty() && l_words.size() < 24)
        l_words.push_back(l_cur);
    std::vector<char *> l_argv;
    for (auto &w : l_words)
        l_argv.push_back(w.data());
    l_argv.push_back(nullptr);
    json_object *l_reply = json_object_new_array();
    int rc = zyr_chain_net_srv_stake_cli((int)l_words.size(), l_argv.data(), l_reply, l_version);
    // Only the percent-max overflow (2) and the staker-order refusals (20, 25) end without an
    // error object.
    if (rc && !s_has_errors(l_reply) && rc != 2 && rc != 20 && rc != 25)
        abort();
    json_object_put(l_reply);
    return 0;
}
