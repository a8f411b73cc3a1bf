// Arbitrary words after "wallet outputs" (or "wallet info", or any "wallet" subcommand word)
// and after "tx_cond" (amounts, hash lists, units, service uids) over a registered network
// "Dunmoor" with an empty ledger and an empty wallets folder. No crash; every reply that is
// not a success carries its error list (tx_cond create's 28 reports through its object).
//
// Input: a mode byte (0 "wallet outputs", 1 "wallet info", 2 "wallet" and a word from the
// input, 3 "tx_cond"; bit 2 reply version 1), then the words separated by line feeds.
#include "chain/node/cli/zyr_chain_node_cli_tx_cond.h"
#include "chain/node/cli/zyr_chain_node_cli_wallet.h"
#include "fuzz/common/one_chain_net.h"
#include "chain/node/ledger/zyr_ledger.h"
#include "chain/node/base/zyr_chain_net.h"
#include "chain/wallet/zyr_chain_wallet.h"

#include "sdk/core/zyr_config.h"
#include "sdk/core/zyr_log.h"

#include <json-c/json.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr uint64_t c_net_id = 0xD0D1;

void s_setup()
{
    static bool s_done = [] {
        zyr_log_level_set(ZYR_LOG_CRITICAL);
        char l_dir[] = "/tmp/zyr_fuzz_wallets_XXXXXX";
        if (!mkdtemp(l_dir))
            abort();
        std::string l_cfg = std::string(l_dir) + "/node.cfg";
        FILE *f = fopen(l_cfg.c_str(), "w");
        fprintf(f, "[resources]\nwallets_path=%s\n", l_dir);
        fclose(f);
        (void)zyr_config_init(l_dir);
        zyr_config_t *l_config = zyr_config_open("node");
        (void)zyr_chain_wallet_get_path(l_config);
        zyr_config_close(l_config);
        (void)zyr_fuzz::one_chain_net(c_net_id);
        return true;
    }();
    (void)s_done;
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
    s_setup();
    if (!size)
        return 0;
    uint8_t l_mode = data[0];
    bool l_tx_cond = (l_mode & 3) == 3;
    std::vector<std::string> l_words = {l_tx_cond ? "tx_cond" : "wallet"};
    if ((l_mode & 3) == 0)
        l_words.emplace_back("outputs");
    else if ((l_mode & 3) == 1)
        l_words.emplace_back("info");
    std::string l_cur;
    for (size_t i = 1; i < size; i++) {
        char c = (char)data[i];
        if (c == '\n') {
            l_words.push_back(l_cur);
            l_cur.clear();
        } else if (c) {
            l_cur += c;
        }
    }
    l_words.push_back(l_cur);
    if (l_words.size() > 64)
        return 0;
    // Creating, activating and converting wallets writes files: the fuzzer only reads.
    if (l_words.size() > 1 && !l_tx_cond)
        for (const char *l_writer : {"new", "activate", "deactivate", "convert", "shared"})
            if (l_words[1] == l_writer)
                return 0;
    std::vector<char *> l_argv;
    for (std::string &w : l_words)
        l_argv.push_back(w.data());
    l_argv.push_back(nullptr);
    json_object *l_reply = json_object_new_array();
    int l_version = (l_mode & 4) ? 1 : 2;
    int l_rc = l_tx_cond ? zyr_chain_node_cli_tx_cond((int)l_words.size(), l_argv.data(), l_reply, l_version)
                         : zyr_chain_node_cli_wallet((int)l_words.size(), l_argv.data(), l_reply, l_version);
    if (l_rc != 0 && !(l_tx_cond && l_rc == 28) && !s_has_errors(l_reply))
        abort();
    json_object_put(l_reply);
    return 0;
}
