// Arbitrary text as a JSON transaction request, built with and without a network whose
// ledger answers every funding request with one output of the amount asked plus one.
// Signing requests meet a signer that never finds a wallet.
#include "chain/common/zyr_chain_net_tx_request.h"
#include "sdk/core/zyr_log.h"

#include <json-c/json.h>

#include <cstdlib>
#include <initializer_list>
#include <string>

namespace {

zyr_list_t *s_outs(void *, const char *, const zyr_chain_addr_t *, uint256_t needed, uint256_t *found)
{
    auto *out = (zyr_chain_tx_spendable_out_t *)calloc(1, sizeof(zyr_chain_tx_spendable_out_t));
    if (!out)
        return nullptr;
    out->num_idx_out = 1;
    out->value = needed;
    out->value.lo += 1;
    if (!out->value.lo)
        out->value.hi += 1;
    *found = out->value;
    return zyr_list_append(nullptr, out);
}

zyr_enc_key_t *s_no_wallet(void *, const char *) { return nullptr; }

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static bool s_quiet = (zyr_log_level_set(ZYR_LOG_CRITICAL + 1), true);
    (void)s_quiet;
    std::string text((const char *)data, size);
    static zyr_chain_net_view_t s_net = [] {
        zyr_chain_net_view_t n = {};
        n.id = 1;
        n.native_ticker = "FERN";
        n.outs_unspent_by_addr = s_outs;
        return n;
    }();
    static const zyr_chain_tx_json_signer_t s_signer = {nullptr, s_no_wallet};
    for (const zyr_chain_net_view_t *net : {(const zyr_chain_net_view_t *)nullptr, (const zyr_chain_net_view_t *)&s_net}) {
        json_object *json = json_tokener_parse(text.c_str());
        if (!json)
            return 0;
        json_object *errors = json_object_new_array();
        zyr_chain_datum_tx_t *tx = nullptr;
        size_t count = 0, ready = 0;
        int rc = zyr_chain_net_tx_create_by_json(json, net, errors, &s_signer, &tx, &count, &ready);
        if (rc == 12 || rc == 21)
            json_object_put(json);
        zyr_chain_datum_tx_delete(tx);
        json_object_put(errors);
    }
    return 0;
}
