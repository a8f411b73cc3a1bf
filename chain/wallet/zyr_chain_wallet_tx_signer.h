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

#ifdef __cplusplus
}
#endif
