// Arbitrary bytes as the parameters of a DEX service decree: the callback checks them and then
// applies them, as the ledger does for a decree transaction. No crash, no read outside the
// parameters (they sit in a heap block of exactly their size). The whitelist and the fee
// table carry over between inputs, so later decrees meet pairs and fee entries of earlier ones;
// they are emptied when the whitelist grows large.
#include "chain/node/dex/zyr_dex_pvt.h"

#include "sdk/core/zyr_log.h"

#include <cstdlib>
#include <cstring>

namespace {

struct target {
    zyr_chain_net_t net = {};
    zyr_ledger_t ledger = {};
    target()
    {
        zyr_log_level_set(ZYR_LOG_CRITICAL);
        net.id = 0x1EDE;
        net.name = "fuzznet";
        net.native_ticker = "TKN";
        ledger.net = &net;
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *a_data, size_t a_size)
{
    static target s_target;
    uint8_t *l_params = (uint8_t *)malloc(a_size ? a_size : 1);
    if (!l_params)
        return 0;
    if (a_size)
        memcpy(l_params, a_data, a_size);
    int l_check = zyr_chain_net_srv_dex_decree_callback(&s_target.ledger, false, a_size ? l_params : nullptr, a_size);
    if (l_check == 0)
        (void)zyr_chain_net_srv_dex_decree_callback(&s_target.ledger, true, l_params, a_size);
    (void)zyr_chain_net_srv_dex_pair_is_whitelisted("TKN", 0x1EDE, "ZORB", 0x1EDE);
    if (zyr_dex::s_dex_pair_index_count() > 4096)
        zyr_dex::s_dex_tables_clear();
    free(l_params);
    return 0;
}
