/*
 * Anchors of a network: the verification of an anchor datum before it is accepted, the
 * loading of an anchor read from a chain (which applies its decree) and its unloading (which
 * undoes what can be undone). One valid owner signature suffices; each signature covers the
 * anchor header and data with signs_size set to the total size of the signatures before it.
 *
 * The anchor table of each network (anchor hash → the anchor) is kept here under this
 * module's lock; the decree state and registry are the decree module's.
 */
#pragma once

#include <stdbool.h>
#include <stddef.h>

#include "chain/common/zyr_chain.h"
#include "chain/common/zyr_chain_datum_anchor.h"
#include "chain/node/base/zyr_chain_net.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Reads the module's "debug_more". 0. */
int zyr_chain_net_anchor_init(void);
/* 0 when the anchor may be accepted: -120/-121 size, -100 no signatures, -106 no unique
 * signature or no decree hash, -108 no owner signature verified, -109 its decree is already
 * applied, -1113 its decree is not registered. data_size is the carrying datum's payload size. */
[[nodiscard]] int zyr_chain_net_anchor_verify(zyr_chain_net_t *net, zyr_chain_datum_anchor_t *anchor, size_t data_size);
/* An anchor read from one of the network's chains: verified (its signatures and decree), its
 * decree applied (zyr_chain_net_decree_apply) and the anchor entered in the anchor table under
 * anchor_hash. 0, or the verification's or the decree's code. */
[[nodiscard]] int zyr_chain_net_anchor_load(zyr_chain_datum_anchor_t *anchor, zyr_chain_t *chain,
                                            const zyr_hash_fast_t *anchor_hash);
/* Undoes the effect of the anchored decree when its anchor leaves the chain: 0; -1 the
 * decree cannot be undone (owners, minimum owners, ban, unban); -107 missing argument; -108
 * no decree state; -110 no decree hash; -111 decree not registered; -100 the fee reset
 * failed; or the verification's code. anchor_hash may be NULL. */
[[nodiscard]] int zyr_chain_net_anchor_unload(zyr_chain_datum_anchor_t *anchor, zyr_chain_t *chain,
                                              const zyr_hash_fast_t *anchor_hash);
/* True when the network's anchor table holds that anchor hash. */
bool zyr_chain_net_anchor_is_loaded(const zyr_chain_net_t *net, const zyr_hash_fast_t *anchor_hash);
/* Empties the network's anchor table. */
void zyr_chain_net_anchor_purge(const zyr_chain_net_t *net);

#ifdef __cplusplus
}
#endif
