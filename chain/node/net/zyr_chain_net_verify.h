/*
 * Whether a network would accept a datum into one of its chains: transactions, token
 * declarations and emissions go to the network's ledger, decrees and anchors to their
 * verification, every other kind to the chain (refused when the chain already holds it).
 * The answer's texts are the node's words for a rejected datum.
 *
 * No state of its own; the checks it calls keep theirs.
 */
#pragma once

#include "chain/common/zyr_chain.h"
#include "chain/common/zyr_chain_datum.h"
#include "sdk/core/zyr_sha3.h"

#ifdef __cplusplus
extern "C" {
#endif

/* 0 when the datum may be added to the chain, else the refusing check's code (the ledger's
 * codes, the decree or anchor verification's negative codes, -1 when the chain holds it
 * already); -10 no datum, -11 no chain. datum_hash may be NULL. The datum is whole
 * (15 + its data size bytes). */
[[nodiscard]] int zyr_chain_net_verify_datum_for_add(zyr_chain_t *chain, zyr_chain_datum_t *datum,
                                                     const zyr_hash_fast_t *datum_hash);
/* Text of a verification code for that datum: the ledger's texts for transactions, token
 * declarations and emissions ("Unknown error" outside them), else "ZYR_CHAIN_DATUM_VERIFY_OK"
 * for 0 and "UNKNOWN_ERROR". Constant. */
const char *zyr_chain_net_verify_datum_err_code_to_str(const zyr_chain_datum_t *datum, int code);

#ifdef __cplusplus
}
#endif
