// A validator whose peers' rounds start on a head it does not hold asks the peer for the
// missing atoms over the chain synchronisation channel: a survivor that did not add the block
// the others added (a validator died while its pre-commit was on the way) takes it and joins
// their next round, instead of both sides parking each other's START_SYNC for good. Only a
// peer this node would turn to for its own reasons is asked (a node of the network's cluster, a
// validator of the round, a permanent node): a request gives the peer's atoms a way in for that
// exchange, and whoever sends a START_SYNC may not buy that.
#include "chain/node/consensus/zyr_chain_cs_tessal_internal.h"
#include "chain/node/consensus/zyr_chain_cs_tessal_session.h"

#include <string.h>

#include "chain/node/base/zyr_chain_ch_pkt.h"
#include "chain/node/base/zyr_chain_net.h"
#include "chain/node/base/zyr_chain_net_hooks.h"
#include "sdk/core/zyr_log.h"
#include "sdk/net/zyr_cluster.h"

#define LOG_TAG ZYR_TESSAL_LOG_TAG

namespace {

bool s_blank(const zyr_hash_fast_t &a_hash)
{
    static const zyr_hash_fast_t c_zero = {};
    return !memcmp(&a_hash, &c_zero, sizeof(a_hash));
}

}  // namespace

bool zyr_chain_tessal_fetch_peer_chosen(const zyr_chain_tessal_session_t *s, uint64_t a_peer)
{
    if (!s || !s->chain || !a_peer)
        return false;
    for (const zyr_tessal_validators *l : {&s->round.validators, &s->round.all_validators})
        for (const zyr_chain_tessal_validator_t &v : *l)
            if (v.node_addr == a_peer)
                return true;
    if (const zyr_chain_net_t *n = zyr_chain_net_by_id(s->chain->net_id))
        for (uint16_t i = 0; i < n->permanent_node_addrs_count; i++)
            if (n->permanent_node_addrs[i].uint64 == a_peer)
                return true;
    zyr_guuid_t l_id = {s->chain->net_id, 0};
    zyr_stream_node_addr_t l_addr;
    l_addr.uint64 = a_peer;
    zyr_cluster_t *cl = zyr_cluster_find(&l_id);
    return cl && zyr_cluster_member_find_role(cl, &l_addr) >= 0;
}

bool zyr_chain_tessal_fetch_missing_head(zyr_chain_tessal_session_t *s, uint64_t a_peer, const zyr_hash_fast_t *a_head)
{
    if (!s || !s->chain || !a_head || !a_peer || a_peer == s->my_node_addr || s_blank(*a_head))
        return false;
    zyr_chain_t *c = s->chain;
    // A head this node holds: the peer is behind (or on a branch of ours) and catches up itself.
    if (zyr_chain_get_atom_by_hash(c, a_head, nullptr))
        return false;
    // Only a peer chosen for this node's own reasons: the sender of a START_SYNC is not one.
    if (!zyr_chain_tessal_fetch_peer_chosen(s, a_peer)) {
        if (zyr_chain_tessal_debug(s))
            log_it(ZYR_LOG_MSG,
                   "net:%s, chain:%s, round:%llu. Peer's round starts on a block this node lacks, but "
                   "%04hX::%04hX::%04hX::%04hX is no validator of the round, member or permanent node: nothing asked",
                   zyr_tessal_net_name(c), zyr_tessal_chain_name(c), (unsigned long long)s->round.id,
                   (uint16_t)(a_peer >> 48), (uint16_t)(a_peer >> 32), (uint16_t)(a_peer >> 16), (uint16_t)a_peer);
        return false;
    }
    // The network's own synchronisation asks that peer next too: its asks step back from this
    // node's head until they meet the peer's branch, and the branch then reaches the fork choice.
    if (auto *l_ahead = zyr_chain_net_hooks_get()->peer_ahead)
        l_ahead(c, a_peer);
    // Once a round for each peer and head.
    if (s->fetch_peer == a_peer && s->fetch_round == s->round.id && !memcmp(&s->fetch_head, a_head, sizeof(*a_head)))
        return false;
    zyr_chain_ch_sync_request_t req = {};
    uint64_t num = 0;
    if (zyr_chain_get_atom_last_hash_num(c, 0, &req.hash_from, &num) && c->cb.callback_count_atom &&
        c->cb.callback_count_atom(c))
        req.num_from = num + 1;
    else
        memset(&req.hash_from, 0, sizeof(req.hash_from));
    // An ask from this node's head brings nothing when the head is on a branch the peer does not
    // hold (the halves of a split network each made blocks): the peer answers that it misses the
    // hash, which only the synchronisation driver's own requests act on. So when the head has not
    // moved since the last ask, this one starts further back (4, 8, 16… atoms, then from the
    // start), until it names an atom both hold and the peer's branch arrives beside ours.
    const zyr_hash_fast_t l_own_head = req.hash_from;
    if (!s_blank(l_own_head) && !memcmp(&s->fetch_from, &l_own_head, sizeof(l_own_head)))
        s->fetch_unchanged++;
    else
        s->fetch_unchanged = 0;
    s->fetch_from = l_own_head;
    if (s->fetch_unchanged && req.num_from) {
        const uint32_t l_shift = s->fetch_unchanged < 20 ? s->fetch_unchanged + 1 : 21;
        const uint64_t l_back = 1ULL << l_shift;
        uint64_t l_num = req.num_from <= l_back ? 0 : req.num_from - l_back;
        zyr_hash_fast_t l_hash = {};
        if (l_num) {
            bool l_found = false;
            if (c->cb.callback_atom_iter_create && c->cb.callback_atom_iter_get_by_num && c->cb.callback_atom_iter_delete)
                if (zyr_chain_atom_iter_t *it = c->cb.callback_atom_iter_create(c, 0, nullptr)) {
                    if (c->cb.callback_atom_iter_get_by_num(it, l_num - 1) && it->cur_hash) {
                        l_hash = *it->cur_hash;
                        l_found = true;
                    }
                    c->cb.callback_atom_iter_delete(it);
                }
            if (!l_found)
                l_num = 0;
        }
        req.hash_from = l_hash;
        req.num_from = l_num;
    }
    zyr_stream_node_addr_t l_peer;
    l_peer.uint64 = a_peer;
    int rc = zyr_chain_ch_pkt_send_by_addr(l_peer, ZYR_CHAIN_CH_PKT_TYPE_CHAIN_REQ, c->net_id, c->id, 0, &req,
                                           sizeof(req), 2, 0);
    s->fetch_peer = a_peer;
    s->fetch_head = *a_head;
    s->fetch_round = s->round.id;
    if (zyr_chain_tessal_debug(s))
        log_it(ZYR_LOG_MSG,
               "net:%s, chain:%s, round:%llu. Peer's round starts on a block this node lacks: atoms asked from "
               "%04hX::%04hX::%04hX::%04hX after atom %llu (%s)",
               zyr_tessal_net_name(c), zyr_tessal_chain_name(c), (unsigned long long)s->round.id,
               (uint16_t)(a_peer >> 48), (uint16_t)(a_peer >> 32), (uint16_t)(a_peer >> 16), (uint16_t)a_peer,
               (unsigned long long)req.num_from, rc ? "not sent" : "sent");
    return rc == 0;
}
