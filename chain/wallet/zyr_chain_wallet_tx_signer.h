/*
 * Wallet-backed signer for transaction requests built from JSON: a request's "wallet"
 * name opens folder/name.vwallet (with the password activation holds, if any) and its
 * first certificate's key signs. Names holding a path separator or ".." are refused.
 */
#pragma once

#include "chain/common/zyr_chain_net_tx_request.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Fills a signer that opens wallets in folder (borrowed; NULL: the configured wallets
 * folder at the time of each request). */
void zyr_chain_wallet_tx_json_signer_init(zyr_chain_tx_json_signer_t *signer, const char *folder);

/* The key of the first certificate of folder/name.vwallet (folder NULL: the configured
 * wallets folder), or NULL when the name is unsafe, no folder is set or the wallet does not
 * open. The key is the caller's, freed with zyr_enc_key_delete. */
zyr_enc_key_t *zyr_chain_wallet_first_key(const char *folder, const char *name);

#ifdef __cplusplus
}
#endif
