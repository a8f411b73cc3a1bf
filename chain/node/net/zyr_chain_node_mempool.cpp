/*
 * Node mempool processing.
 */
#include "chain/node/net/zyr_chain_node_mempool.h"

#include "chain/common/zyr_chain_datum_token.h"
#include "chain/common/zyr_chain_datum_tx.h"
#include "chain/node/consensus/zyr_chain_cs_tessal.h"
#include "chain/node/ledger/zyr_ledger_token.h"
#include "chain/node/base/zyr_chain_net.h"
#include "chain/node/net/zyr_chain_net_verify.h"
#include "chain/node/base/zyr_chain_mempool.h"
#include "sdk/core/zyr_config.h"
#include "sdk/core/zyr_log.h"
#include "sdk/core/zyr_math_convert.h"
#include "sdk/net/global_db/zyr_global_db.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#define LOG_TAG "zyr_chain_node"

namespace {

bool s_debug_more()
{
    return zyr_config_get_item_bool_default(g_config, "node", "debug_more", false);
}

// The consensus minimum fee of the chain's network (zero without a session).
uint256_t s_consensus_min_fee(const zyr_chain_t *a_chain)
{
    return zyr_chain_tessal_get_fee(a_chain->net_id);
}

int s_cmp(const uint256_t &a, const uint256_t &b)
{
    if (a.hi != b.hi)
        return a.hi < b.hi ? -1 : 1;
    if (a.lo != b.lo)
        return a.lo < b.lo ? -1 : 1;
    return 0;
}

std::string s_coins(uint256_t a_value)
{
    const char *l_coins = nullptr;
    (void)zyr_uint256_to_char(a_value, &l_coins);
    return l_coins ? l_coins : "0.0";
}

bool s_autoproc(const zyr_chain_t *a_chain, uint16_t a_type)
{
    for (uint16_t i = 0; i < a_chain->autoproc_datum_types_count; i++)
        if (a_chain->autoproc_datum_types && a_chain->autoproc_datum_types[i] == a_type)
            return true;
    return false;
}

// The fee rule of "tessal" chains: false when the transaction must wait.
bool s_fee_passes(zyr_chain_t *a_chain, zyr_chain_net_t *a_net, const zyr_chain_datum_t *a_datum, const char *a_key)
{
    const auto *l_tx = (const zyr_chain_datum_tx_t *)a_datum->data;
    uint256_t l_fee = uint256_0;
    if (!zyr_chain_datum_tx_get_fee_value(l_tx, &l_fee) && (l_fee.hi || l_fee.lo)) {
        uint256_t l_min = s_consensus_min_fee(a_chain);
        if (s_cmp(l_fee, l_min) < 0) {
            std::string l_fee_text = s_coins(l_fee);
            log_it(ZYR_LOG_WARNING, "Fee %s is lower than minimum fee %s for tx %s", l_fee_text.c_str(),
                   s_coins(l_min).c_str(), a_key);
            return false;
        }
        return true;
    }
    if (a_net && zyr_ledger_tx_poa_signed(a_net->ledger, l_tx)) {
        log_it(ZYR_LOG_DEBUG, "Process service tx without fee");
        return true;
    }
    log_it(ZYR_LOG_WARNING, "Can't get fee value from tx %s", a_key);
    return false;
}

} // namespace

bool zyr_chain_node_mempool_process(zyr_chain_t *chain, zyr_chain_datum_t *datum, const char *hash_text, int *code_out)
{
    if (s_debug_more()) {
        if (datum && datum->header.type_id == ZYR_CHAIN_DATUM_TOKEN_EMISSION)
            log_it(ZYR_LOG_INFO, "Processing EMISSION datum, hash=%s", hash_text ? hash_text : "NULL");
        log_it(ZYR_LOG_DEBUG, "zyr_chain_node_mempool_process: datum type_id=%u, hash=%s",
               datum ? (unsigned)datum->header.type_id : 0u, hash_text ? hash_text : "NULL");
    }
    if (!chain || !datum)
        return false;
    if (!chain->cb.callback_add_datums) {
        log_it(ZYR_LOG_ERROR, "Not found chain callback for datums processing");
        return false;
    }
    zyr_hash_fast_t l_key_hash, l_real_hash;
    if (!hash_text || zyr_chain_hash_fast_from_hex_str(hash_text, &l_key_hash)) {
        log_it(ZYR_LOG_WARNING, "Can't get datum hash from hash string");
        return false;
    }
    if (!zyr_chain_datum_calc_hash(datum, &l_real_hash) || memcmp(&l_key_hash, &l_real_hash, sizeof l_real_hash)) {
        log_it(ZYR_LOG_WARNING, "Datum hash from mempool key and real datum hash are different");
        return false;
    }
    int l_code = zyr_chain_net_verify_datum_for_add(chain, datum, &l_key_hash);
    switch (l_code) {
    case 0:
        (void)chain->cb.callback_add_datums(chain, &datum, 1);
        return false;
    case 8:
    case 24:
    case 15:
    case -1113:
        return false;
    default:
        if (code_out)
            *code_out = l_code;
        return true;
    }
}

void zyr_chain_node_mempool_process_all(zyr_chain_t *chain, bool force)
{
    if (!chain)
        return;
    zyr_chain_net_t *l_net = zyr_chain_net_by_id(chain->net_id);
    if (!force && (!l_net || !l_net->mempool_autoproc))
        return;
    char *l_group = zyr_chain_mempool_group_new(chain);
    if (!l_group)
        return;
    size_t l_count = 0;
    zyr_global_db_obj_t *l_objs = zyr_global_db_get_all_sync(l_group, &l_count);
    log_it(ZYR_LOG_DEBUG, "zyr_chain_node_mempool_process_all: Found %zu datums in mempool for chain '%s' (group: %s)",
           l_count, chain->name, l_group);
    const bool l_tessal = zyr_chain_get_cs_type(chain) && !strcmp(zyr_chain_get_cs_type(chain), "tessal");
    for (size_t i = 0; i < l_count; i++) {
        zyr_global_db_obj_t &l_obj = l_objs[i];
        if (!l_obj.value || l_obj.value_len <= ZYR_CHAIN_DATUM_HEADER_SIZE)
            continue;
        auto *l_datum = (zyr_chain_datum_t *)l_obj.value;
        if (l_obj.value_len != ZYR_CHAIN_DATUM_HEADER_SIZE + (uint64_t)l_datum->header.data_size)
            continue;
        if (l_datum->header.type_id == ZYR_CHAIN_DATUM_TOKEN && s_debug_more()) {
            const auto *l_token = (const zyr_chain_datum_token_t *)l_datum->data;
            char l_ticker[sizeof l_token->ticker + 1] = "";
            if (l_datum->header.data_size >= sizeof(zyr_chain_datum_token_t))
                memcpy(l_ticker, l_token->ticker, sizeof l_token->ticker);
            log_it(ZYR_LOG_DEBUG, "Checking if token datum '%s' needs processing in chain '%s' (autoproc_count=%u)",
                   l_ticker, chain->name, (unsigned)chain->autoproc_datum_types_count);
        }
        if (!s_autoproc(chain, l_datum->header.type_id))
            continue;
        if (l_datum->header.type_id == ZYR_CHAIN_DATUM_TX && l_tessal && !s_fee_passes(chain, l_net, l_datum, l_obj.key))
            continue;
        int l_code = 0;
        if (zyr_chain_node_mempool_process(chain, l_datum, l_obj.key, &l_code)) {
            log_it(ZYR_LOG_INFO, " ! Delete datum %s from mempool", l_obj.key);
            char l_reason[16];
            int l_len = snprintf(l_reason, sizeof l_reason, "%d", l_code);
            (void)zyr_global_db_del_ex(l_group, l_obj.key, l_reason, (size_t)l_len + 1, nullptr, nullptr);
        } else
            log_it(ZYR_LOG_INFO, " ! Datum %s remains in mempool", l_obj.key);
    }
    zyr_global_db_objs_delete(l_objs, l_count);
    free(l_group);
}
