// What the decree and anchor verifications share: matching a signature to an owner key and
// the well-formedness of a signature record.
#pragma once

#include <stdint.h>

#include "chain/node/base/zyr_chain_net.h"
#include "sdk/crypto/zyr_pkey.h"
#include "sdk/crypto/zyr_sign.h"

namespace zyr_decree_pvt {

// The owner key has the signature's key type and its key bytes are the signature's key.
bool pkey_matches_sign(const zyr_pkey_t *a_pkey, const zyr_sign_t *a_sign);
// Sizes and type set, and the record fits in a_total bytes.
bool sign_well_formed(const zyr_sign_t *a_sign, uint64_t a_total);
// The network's first chain keeps its data memory-mapped (verification then works on copies).
bool first_chain_mapped(const zyr_chain_net_t *a_net);
// The stake registry's operations as installed (zyr_chain_net_decree_set_ops), else logged.
void stake_key_invalidate(const zyr_chain_addr_t *a_addr);
void stake_key_revoke(const zyr_chain_addr_t *a_addr);
void stake_set_allowed_min_value(uint64_t a_net_id, uint256_t a_value);

} // namespace zyr_decree_pvt
