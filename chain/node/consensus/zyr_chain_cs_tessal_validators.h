// The TESSAL validators' list: the stake registry's items, the weighted draw of a round's
// validators, the database sync hash, signers' keys and the penalty records.
#pragma once

#include <string>
#include <vector>

#include "chain/node/consensus/zyr_chain_cs_tessal_session.h"

// ---- validators ----
// Flat copies of the network's stake items in the registry's order (only active ones when asked).
std::vector<zyr_chain_net_srv_stake_item_t> zyr_chain_tessal_stake_items(uint64_t net_id, bool only_active);
// The round's validators drawn by weight (a copy of the PoA list in PoA mode); empty on failure.
// out_excluded, when given, receives the excluded-validators list of the active-only listing.
zyr_tessal_validators zyr_chain_tessal_get_validators_list(zyr_chain_tessal_t *tessal, const zyr_hash_fast_t *seed,
                                                           uint64_t skip, const uint16_t *excluded,
                                                           uint16_t excluded_count,
                                                           std::vector<uint16_t> *out_excluded = nullptr);
zyr_chain_tessal_validator_t zyr_chain_tessal_validator_form(const zyr_chain_net_srv_stake_item_t *item);
void zyr_chain_tessal_db_calc_sync_hash(zyr_chain_tessal_session_t *session);
// The public key of a signature that carries only its key's hash, from the network's stake
// registry (borrowed from it); NULL for a signature with its whole key or an unknown hash.
zyr_pkey_t *zyr_chain_tessal_get_pkey(const zyr_sign_t *sign, uint64_t net_id);
// The canonical penalty payload: version 1, network and chain ids, then the distinct keys in
// byte order, each with a zero byte; empty when memory runs out.
std::vector<uint8_t> zyr_chain_tessal_penalty_payload(uint64_t net_id, uint64_t chain_id, std::vector<std::string> keys);
// "tessal.<net>.penalty".
std::string zyr_chain_tessal_penalty_group(const zyr_chain_t *chain);
