/*
 * Wallet keys for signing requests of JSON-built transactions.
 */
#include "chain/wallet/zyr_chain_wallet_tx_signer.h"

#include "chain/wallet/zyr_chain_wallet.h"
#include "sdk/core/zyr_log.h"

// Opens a named wallet just long enough to take the key of its first certificate, and offers that
// as the wallet_key callback of a JSON transaction signer, with the folder carried in ctx.
#define LOG_TAG "zyr_chain_wallet"

extern "C" zyr_enc_key_t *zyr_chain_wallet_first_key(const char *folder, const char *name)
{
    if (!folder)
        folder = zyr_chain_wallet_get_path(nullptr);
    // The name is checked before the open because it becomes part of a file path.
    if (!folder || !zyr_chain_tx_json_name_is_safe(name)) {
        log_it(ZYR_LOG_WARNING, "Wallet for signing refused or no wallets folder");
        return nullptr;
    }
    zyr_chain_wallet_t *wallet = zyr_chain_wallet_open(name, folder, nullptr);
    if (!wallet)
        return nullptr;
    zyr_enc_key_t *key = zyr_chain_wallet_get_key(wallet, 0);
    zyr_chain_wallet_close(wallet);
    return key;
}

namespace {

zyr_enc_key_t *s_wallet_key(void *ctx, const char *name)
{
    return zyr_chain_wallet_first_key(static_cast<const char *>(ctx), name);
}

} // namespace

extern "C" void zyr_chain_wallet_tx_json_signer_init(zyr_chain_tx_json_signer_t *signer, const char *folder)
{
    if (!signer)
        return;
    // Only the pointer is stored, so the folder text must outlive the signer.
    signer->ctx = (void *)folder;
    signer->wallet_key = s_wallet_key;
}
