// Arbitrary words after "ledger" over a registered network "Dunmoor" whose ledger holds two
// transactions: a funding one (an out_std and a srv_pay conditional output, the latter spent)
// and the spender. No crash; a failure carries its error list as the reply's first element; a
// success is one record without errors, and with "-tx_to_json" it reads back to a
// transaction.
//
// Input: a mode byte (bit 0: reply version 1), then the words separated by line feeds. A
// word "@0" or "@1" stands for the hexadecimal hash of the first or second transaction, "@b0"
// or "@b1" for its Base58 form, so the lookups that succeed are in reach.
#include "chain/common/zyr_chain_datum_tx.h"
#include "chain/common/zyr_chain_datum_tx_items.h"
#include "chain/common/zyr_chain_net_tx_from_json.h"
#include "chain/node/cli/zyr_chain_node_cli_ledger.h"
#include "chain/node/ledger/zyr_ledger_pvt.h"
#include "fuzz/common/one_chain_net.h"

#include "sdk/core/zyr_base58.h"
#include "sdk/core/zyr_log.h"

#include <json-c/json.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr uint64_t c_net_id = 0xD0D2;

zyr_hash_fast_t s_hashes[2];

zyr_hash_fast_t s_store(zyr_ledger_t *a_ledger, zyr_chain_datum_tx_t *a_tx, const char *a_ticker)
{
    zyr_ledger_tx_item_t *l_item = zyr_ledger_pvt_tx_item_new(a_ledger, a_tx, nullptr, a_ticker);
    if (!l_item || zyr_ledger_pvt_tx_item_insert(a_ledger, l_item))
        abort();
    return l_item->tx_hash;
}

void s_setup()
{
    static bool s_done = [] {
        zyr_log_level_set(ZYR_LOG_CRITICAL + 1);
        zyr_ledger_t *l_ledger = zyr_fuzz::one_chain_net(c_net_id)->ledger;
        zyr_hash_fast_t l_prev, l_key;
        memset(&l_prev, 0x11, sizeof l_prev);
        memset(&l_key, 0x77, sizeof l_key);
        zyr_chain_addr_t l_to;
        zyr_chain_addr_fill(&l_to, 0x102, &l_key, c_net_id);
        zyr_chain_datum_tx_t *l_fund = zyr_chain_datum_tx_create();
        zyr_chain_tx_in_t *l_in = zyr_chain_datum_tx_item_in_create(&l_prev, 0);
        if (zyr_chain_datum_tx_add_item(&l_fund, l_in) != 1 ||
            zyr_chain_datum_tx_add_out_std_item(&l_fund, &l_to, {0, 5}, "ZORB", 0) != 1 ||
            zyr_chain_datum_tx_add_out_cond_item(&l_fund, &l_key, 5, {0, 100}, {0, 0}, 0x22, nullptr, 0) != 1)
            abort();
        free(l_in);
        s_hashes[0] = s_store(l_ledger, l_fund, "ZORB");
        zyr_chain_datum_tx_t *l_spend = zyr_chain_datum_tx_create();
        if (zyr_chain_datum_tx_add_in_cond_item(&l_spend, &s_hashes[0], 1, 0) != 1 ||
            zyr_chain_datum_tx_add_out_std_item(&l_spend, &l_to, {0, 100}, "ZORB", 0) != 1)
            abort();
        s_hashes[1] = s_store(l_ledger, l_spend, "ZORB");
        if (zyr_ledger_pvt_tx_out_spend(l_ledger, &s_hashes[0], 1, &s_hashes[1], 0))
            abort();
        zyr_chain_datum_tx_delete(l_fund);
        zyr_chain_datum_tx_delete(l_spend);
        return true;
    }();
    (void)s_done;
}

std::string s_word(const std::string &a_word)
{
    if (a_word == "@0" || a_word == "@1") {
        char l_text[ZYR_HASH_FAST_STR_SIZE];
        zyr_chain_hash_fast_to_hex_str(&s_hashes[a_word[1] - '0'], l_text);
        return l_text;
    }
    if (a_word == "@b0" || a_word == "@b1")
        return zyr_enc_base58_encode_hash_to_str_static_(&s_hashes[a_word[2] - '0']).text;
    return a_word;
}

bool s_is_errors(json_object *a_obj)
{
    return json_object_object_get_ex(a_obj, "errors", nullptr);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    s_setup();
    if (!size)
        return 0;
    std::vector<std::string> l_words = {"ledger"};
    std::string l_cur;
    for (size_t i = 1; i < size; i++) {
        char c = (char)data[i];
        if (c == '\n') {
            l_words.push_back(s_word(l_cur));
            l_cur.clear();
        } else if (c) {
            l_cur += c;
        }
    }
    l_words.push_back(s_word(l_cur));
    if (l_words.size() > 64)
        return 0;
    std::vector<char *> l_argv;
    bool l_tx_to_json = false;
    for (std::string &w : l_words) {
        l_argv.push_back(w.data());
        l_tx_to_json = l_tx_to_json || w == "-tx_to_json";
    }
    l_argv.push_back(nullptr);
    json_object *l_reply = json_object_new_array();
    int l_rc = zyr_chain_node_cli_ledger((int)l_words.size(), l_argv.data(), l_reply, (data[0] & 1) ? 1 : 2);
    json_object *l_first = json_object_array_length(l_reply) ? json_object_array_get_idx(l_reply, 0) : nullptr;
    if (!l_first)
        abort();
    if (l_rc != 0 && !s_is_errors(l_first))
        abort();
    if (l_rc == 0) {
        if (json_object_array_length(l_reply) != 1 || s_is_errors(l_first))
            abort();
        if (l_tx_to_json) {
            zyr_chain_datum_tx_t *l_tx = nullptr;
            if (zyr_chain_tx_datum_from_json(l_first, nullptr, nullptr, &l_tx, nullptr, nullptr) || !l_tx)
                abort();
            zyr_chain_datum_tx_delete(l_tx);
        }
    }
    json_object_put(l_reply);
    return 0;
}
