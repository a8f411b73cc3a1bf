/*
 * The poll registry: every poll the ledgers of this process accepted, keyed by the hash of its
 * creation transaction, iterated in the order added. Only the ledger callbacks change it.
 * References handed out keep a record alive after its removal (see the private header).
 */
#include "chain/node/services/voting/zyr_chain_net_srv_voting_pvt.h"

#include <map>
#include <shared_mutex>
#include <unordered_map>

#include "chain/node/services/stake/zyr_chain_net_srv_stake_pos_delegate.h"
#include "chain/node/base/zyr_chain_node_internal.h"

namespace {

struct hash_key {
    size_t operator()(const zyr_hash_fast_t &h) const
    {
        size_t v;
        memcpy(&v, &h, sizeof v);
        return v;
    }
};
struct hash_eq {
    bool operator()(const zyr_hash_fast_t &a, const zyr_hash_fast_t &b) const { return !memcmp(&a, &b, sizeof a); }
};

struct registry {
    std::shared_mutex lock;
    uint64_t next_seq = 0;
    std::map<uint64_t, zyr_voting_poll_ref> ordered;
    std::unordered_multimap<zyr_hash_fast_t, uint64_t, hash_key, hash_eq> by_hash;
};

registry &s_registry()
{
    static registry r;
    return r;
}

} // namespace

namespace zyr_voting {

// The entry of the hash: the network's own when net_id is given (else none), otherwise the
// earliest added. A hash may be registered once per network.
template <class It> It s_pick(registry &r, std::pair<It, It> range, uint64_t net_id)
{
    It best = range.second;
    for (It it = range.first; it != range.second; ++it) {
        if (net_id && r.ordered[it->second]->net_id == net_id)
            return it;
        if (!net_id && (best == range.second || it->second < best->second))
            best = it;
    }
    return best;
}

zyr_voting_poll_ref find(const zyr_hash_fast_t &hash, uint64_t net_id)
{
    registry &r = s_registry();
    std::shared_lock l(r.lock);
    auto it = s_pick(r, r.by_hash.equal_range(hash), net_id);
    return it == r.by_hash.end() ? nullptr : r.ordered[it->second];
}

std::vector<zyr_voting_poll_ref> all()
{
    registry &r = s_registry();
    std::shared_lock l(r.lock);
    std::vector<zyr_voting_poll_ref> out;
    out.reserve(r.ordered.size());
    for (auto &p : r.ordered)
        out.push_back(p.second);
    return out;
}

void insert(zyr_voting_poll_ref poll)
{
    registry &r = s_registry();
    std::unique_lock l(r.lock);
    uint64_t seq = r.next_seq++;
    r.by_hash.emplace(poll->hash, seq);
    r.ordered[seq] = std::move(poll);
}

zyr_voting_poll_ref erase(const zyr_hash_fast_t &hash, uint64_t net_id)
{
    registry &r = s_registry();
    std::unique_lock l(r.lock);
    auto range = r.by_hash.equal_range(hash);
    auto it = s_pick(r, range, net_id);
    if (it == r.by_hash.end())
        it = s_pick(r, range, 0);
    if (it == r.by_hash.end())
        return nullptr;
    auto o = r.ordered.find(it->second);
    zyr_voting_poll_ref out = std::move(o->second);
    r.ordered.erase(o);
    r.by_hash.erase(it);
    return out;
}

void clear()
{
    registry &r = s_registry();
    std::unique_lock l(r.lock);
    r.ordered.clear();
    r.by_hash.clear();
}

std::string hex(const zyr_hash_fast_t &hash) { return zyr_node::hash_hex(hash); }

} // namespace zyr_voting

namespace zyr_voting {

bool key_is_delegated(uint64_t net_id, const zyr_hash_fast_t &pkey_hash)
{
    return zyr_chain_net_srv_stake_check_pkey_hash(net_id, &pkey_hash) != nullptr;
}

} // namespace zyr_voting
