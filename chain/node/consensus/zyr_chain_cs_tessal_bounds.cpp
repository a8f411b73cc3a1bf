// Byte bounds of the TESSAL intake: how many bytes of peer messages the round's table, the sync
// queue and the processing thread's queue may hold, per sender and in all, so that a linked peer
// signing with keys of its own cannot grow a node's memory past a fixed amount. The limits and
// the order of dropping are described with zyr_tessal_byte_limits.
#include "chain/node/consensus/zyr_chain_cs_tessal_msg.h"
#include "chain/node/consensus/zyr_chain_cs_tessal_session.h"

#include <string.h>

#include <algorithm>

#include "sdk/core/zyr_log.h"
#include "sdk/crypto/zyr_sign.h"

// Admits or refuses peer messages by counting bytes per sender, for all senders that are not
// validators, and in total. The session keeps a separate counter for the round's table, the sync
// queue and the processing queue. When only the total stands in a validator's way, the round's
// table and the sync queue make room by dropping stored messages, while the processing queue
// refuses. The hash sets beside the counters keep one message from being taken twice. Those sets
// and the processing queue's counter are reached here under queue_lock.
#define LOG_TAG ZYR_TESSAL_LOG_TAG

// The order of the tests gives the verdict its meaning: whole comes back only when the sender's
// share and, for other keys, their pool still have room, so callers free space only on that
// verdict. Nothing is charged here. Reaching a limit exactly still fits: with a share of 100 and
// 60 held, 40 more bytes pass and 41 do not.
zyr_tessal_byte_bounds::verdict zyr_tessal_byte_bounds::check(const std::string &sender, size_t size, bool validator,
                                                              const zyr_tessal_byte_limits &l) const
{
    auto it = per_sender.find(sender);
    const size_t mine = it == per_sender.end() ? 0 : it->second;
    if (mine + size > (validator ? l.validator_share : l.other_share))
        return sender_share;
    // Validators are not charged to this pool, so a full pool does not turn them away.
    if (!validator && others + size > l.others_total)
        return others_pool;
    if (total + size > l.total)
        return whole;
    return fits;
}

// Charges without testing, so check comes first. The map entry is touched before the sums because
// it alone can fail to allocate, and a failure then leaves total and others unchanged.
void zyr_tessal_byte_bounds::add(const std::string &sender, size_t size, bool validator)
{
    per_sender[sender] += size;
    total += size;
    if (!validator)
        others += size;
}

// Must get the same size and validator flag as the matching add, or others drifts away from what
// is held. Each subtraction stops at zero, since an unsigned counter that wrapped would refuse
// everything afterwards.
void zyr_tessal_byte_bounds::sub(const std::string &sender, size_t size, bool validator)
{
    auto it = per_sender.find(sender);
    if (it != per_sender.end()) {
        it->second -= std::min(it->second, size);
        // An empty entry is removed, so the map holds only senders with bytes outstanding; the
        // queue release relies on this to see that a sender has drained.
        if (!it->second)
            per_sender.erase(it);
    }
    total -= std::min(total, size);
    if (!validator)
        others -= std::min(others, size);
}

namespace {

std::string s_key_of(const zyr_chain_addr_t *a) { return zyr_tessal_key(a, sizeof(*a)); }

// The set of warned keys is shared by the round's table and the sync queue, so a key warned about
// for one is silent for the other.
void s_warn_once(zyr_chain_tessal_session_t *s, const std::string &sender, const zyr_chain_addr_t *addr,
                 const char *table, bool validator)
{
    if (s->bound_warned.count(sender))
        return;
    // Clearing at the cap keeps the set itself bounded; the cost is that some keys may be warned
    // about a second time.
    if (s->bound_warned.size() >= c_tessal_bound_warned_max)
        s->bound_warned.clear();
    s->bound_warned.insert(sender);
    // Room for the prefix, two digits a byte and the final zero. Each snprintf writes two digits
    // and a zero that the next one overwrites.
    char hex[2 * sizeof(addr->hash) + 3] = "0x";
    for (size_t i = 0; i < sizeof(addr->hash); i++)
        snprintf(hex + 2 + 2 * i, 3, "%02X", addr->hash.raw[i]);
    log_it(ZYR_LOG_WARNING,
           "net:%s, chain:%s. %s of key %s%s is over its byte bound, its messages are dropped (warned once)",
           zyr_tessal_net_name(s->chain), zyr_tessal_chain_name(s->chain), table, hex,
           validator ? "" : " (not a validator)");
}

// Drops parked copies, oldest first (only other keys' when others_only), until `need` bytes
// are free under the sync queue's whole bound; true when they are.
bool s_sync_evict(zyr_chain_tessal_session_t *s, size_t need, bool others_only)
{
    // The index moves only past records that are skipped; after an erase the next oldest record
    // has slid into the same place.
    for (size_t i = 0; i < s->sync_order.size() && s->sync_bytes.total + need > c_tessal_sync_bytes.total;) {
        const zyr_tessal_parked_rec r = s->sync_order[i];
        if (others_only && r.validator) {
            i++;
            continue;
        }
        // Its place in its item: the copies of that item that came before it and are still there.
        size_t pos = 0;
        // For records of items A, B, A, A and i = 3, two earlier records share the key, so the
        // copy is at position 2 of item A. This holds only while records and copies keep the same
        // order.
        for (size_t j = 0; j < i; j++)
            pos += s->sync_order[j].key == r.key;
        auto it = s->sync_queue.find(r.key);
        // If the item is gone or holds fewer copies, only the record and its bytes are dropped.
        if (it != s->sync_queue.end() && pos < it->second.messages.size()) {
            const std::vector<uint8_t> &m = it->second.messages[pos];
            zyr_hash_fast_t h;
            zyr_hash_fast(m.data(), m.size(), &h);
            {
                // Forgetting the hash lets the same message be accepted again if it is sent later.
                // The lock is needed because the intake tests this set under it.
                std::lock_guard g(s->queue_lock);
                s->sync_hashes.erase(zyr_tessal_key(&h, sizeof(h)));
            }
            it->second.messages.erase(it->second.messages.begin() + (ptrdiff_t)pos);
            if (s->sync_queue_messages)
                s->sync_queue_messages--;
            if (it->second.messages.empty())
                s->sync_queue.erase(it);
        }
        s->sync_bytes.sub(r.sender, r.size, r.validator);
        s->sync_order.erase(s->sync_order.begin() + (ptrdiff_t)i);
    }
    return s->sync_bytes.total + need <= c_tessal_sync_bytes.total;
}

}  // namespace

// Looks in the PoA list, then in the round's validators, then in the stake service. Any nonzero
// stake state counts, so a key that is delegated but currently excluded keeps a validator's share.
bool zyr_chain_tessal_bounds_is_validator(const zyr_chain_tessal_session_t *s, const zyr_chain_addr_t *addr)
{
    if (s->tessal && s->tessal->config.poa_mode)
        for (const zyr_chain_tessal_validator_t &v : s->tessal->config.poa_validators)
            if (!zyr_chain_tessal_addr_compare(&v, addr))
                return true;
    for (const zyr_chain_tessal_validator_t &v : s->round.all_validators)
        if (!zyr_chain_tessal_addr_compare(&v, addr))
            return true;
    return zyr_chain_net_srv_stake_key_delegated(addr) != 0;
}

// On success the copy is already charged and recorded, so the caller has to store it under the
// same key, after the copies parked there before; eviction finds copies by that order.
bool zyr_chain_tessal_bounds_sync_park(zyr_chain_tessal_session_t *s, const std::string &key,
                                       const zyr_chain_addr_t *addr, size_t size)
{
    // Whoever took the items out (the round start) left the records behind.
    if (s->sync_queue.empty()) {
        s->sync_bytes.clear();
        s->sync_order.clear();
    }
    const std::string sender = s_key_of(addr);
    const bool validator = zyr_chain_tessal_bounds_is_validator(s, addr);
    zyr_tessal_byte_bounds::verdict v = s->sync_bytes.check(sender, size, validator, c_tessal_sync_bytes);
    // Only a validator may push out parked copies. Other keys' copies go first, and validators'
    // copies are touched only if that did not free enough.
    if (v == zyr_tessal_byte_bounds::whole && validator && (s_sync_evict(s, size, true) || s_sync_evict(s, size, false)))
        v = s->sync_bytes.check(sender, size, validator, c_tessal_sync_bytes);
    if (v != zyr_tessal_byte_bounds::fits) {
        s_warn_once(s, sender, addr, "Sync queue share", validator);
        return false;
    }
    try {
        // The record is stored before the bytes are charged, so a failed allocation here leaves
        // the counters as they were.
        s->sync_order.push_back({key, sender, size, validator});
    } catch (const std::bad_alloc &) {
        zyr_log_alloc_error();
        return false;
    }
    s->sync_bytes.add(sender, size, validator);
    return true;
}

// Test and insert happen under one lock, so of two threads bringing the same message only one gets
// true. False also covers a failed allocation, in which case nothing is held and no release is
// due.
bool zyr_chain_tessal_intake_hash_take(zyr_chain_tessal_session_t *s, const zyr_hash_fast_t *hash)
{
    const std::string key = zyr_tessal_key(hash, sizeof(*hash));
    std::lock_guard g(s->queue_lock);
    if (s->intake_hashes.count(key) || s->sync_hashes.count(key))
        return false;
    try {
        s->intake_hashes.insert(key);
    } catch (const std::bad_alloc &) {
        zyr_log_alloc_error();
        return false;
    }
    return true;
}

void zyr_chain_tessal_intake_hash_release(zyr_chain_tessal_session_t *s, const zyr_hash_fast_t *hash)
{
    std::lock_guard g(s->queue_lock);
    s->intake_hashes.erase(zyr_tessal_key(hash, sizeof(*hash)));
}

// False means the hash was already there or could not be stored.
bool zyr_chain_tessal_sync_hash_add(zyr_chain_tessal_session_t *s, const zyr_hash_fast_t *hash)
{
    std::lock_guard g(s->queue_lock);
    try {
        return s->sync_hashes.insert(zyr_tessal_key(hash, sizeof(*hash))).second;
    } catch (const std::bad_alloc &) {
        zyr_log_alloc_error();
        return false;
    }
}

void zyr_chain_tessal_sync_hashes_clear(zyr_chain_tessal_session_t *s)
{
    std::lock_guard g(s->queue_lock);
    s->sync_hashes.clear();
}

// Only makes sure there is room; the bytes are not charged here. It may remove and reorder nothing
// but other keys' items, yet references into the items do not survive it.
bool zyr_chain_tessal_bounds_round_room(zyr_chain_tessal_session_t *s, const zyr_chain_addr_t *addr, size_t size,
                                        bool validator)
{
    const std::string sender = s_key_of(addr);
    zyr_tessal_messages &t = s->round.messages;
    zyr_tessal_byte_bounds::verdict v = t.bytes.check(sender, size, validator, c_tessal_round_bytes);
    // With no other keys' bytes held there is nothing to drop, so the rebuild is skipped.
    if (v == zyr_tessal_byte_bounds::whole && validator && t.bytes.others) {
        // Other keys' messages go first, oldest first; the validators' stay.
        std::vector<zyr_chain_tessal_message_item_t> kept;
        kept.reserve(t.items.size());
        t.by_hash.clear();
        for (zyr_chain_tessal_message_item_t &m : t.items) {
            // Dropping stops as soon as the new message fits. With a bound of 100, 95 held and 20
            // coming, items of 10 go until 75 are left, that is two of them.
            if (!m.from_validator && t.bytes.total + size > c_tessal_round_bytes.total) {
                t.bytes.sub(s_key_of(&m.signing_addr), m.message.size(), false);
                continue;
            }
            t.by_hash.insert(zyr_tessal_key(&m.message_hash, sizeof(m.message_hash)));
            kept.push_back(std::move(m));
        }
        t.items.swap(kept);
        // Both indexes are rebuilt from the kept items, so a dropped message no longer counts as a
        // duplicate.
        t.by_say.clear();
        for (const zyr_chain_tessal_message_item_t &m : t.items)
            t.by_say.insert(zyr_chain_tessal_say_key(m.message.data(), m.message.size(), &m.signing_addr));
        v = t.bytes.check(sender, size, validator, c_tessal_round_bytes);
    }
    if (v != zyr_tessal_byte_bounds::fits) {
        s_warn_once(s, sender, addr, "Round message share", validator);
        return false;
    }
    return true;
}

zyr_tessal_byte_limits zyr_chain_tessal_queue_limits(size_t validators)
{
    // What is left after the other nodes' pool is split evenly: 100 bytes among 4 validators gives
    // 25 each. A count of zero is taken as one to avoid dividing by zero, and the minimum share
    // holds when there are many validators.
    const size_t part = (c_tessal_queued_bytes_max - c_tessal_queue_others_total) / std::max<size_t>(1, validators);
    return {c_tessal_queued_bytes_max, std::max(part, c_tessal_queue_share_min), c_tessal_queue_other_share,
            c_tessal_queue_others_total};
}

bool zyr_chain_tessal_bounds_validator_node(const zyr_chain_tessal_session_t *s, uint64_t node_addr,
                                            size_t *validators_out)
{
    // The PoA list is the configuration's, fixed once the chain is made.
    if (s->tessal && s->tessal->config.poa_mode) {
        bool found = false;
        // A zero address matches no entry, so validators listed without a node address are not
        // confused with an unknown sender.
        for (const zyr_chain_tessal_validator_t &v : s->tessal->config.poa_validators)
            found = found || (node_addr && v.node_addr == node_addr);
        if (validators_out)
            *validators_out = s->tessal->config.poa_validators.size();
        return found;
    }
    return zyr_chain_net_srv_stake_node_delegated(s->chain->net_id, node_addr, validators_out);
}

namespace {

std::string s_node_key(uint64_t a) { return zyr_tessal_key(&a, sizeof(a)); }

std::string s_node_text(uint64_t a)
{
    // Four groups of four digits, three separators of two and the final zero take 23 bytes.
    char buf[24];
    snprintf(buf, sizeof(buf), "%04hX::%04hX::%04hX::%04hX", (unsigned short)(a >> 48), (unsigned short)(a >> 32),
             (unsigned short)(a >> 16), (unsigned short)a);
    return buf;
}

}  // namespace

// When this returns true the caller must keep the validator_node flag and hand it back at release:
// the node's standing may change while the message waits, and a fresh lookup could then correct
// the wrong counters.
bool zyr_chain_tessal_bounds_queue_take(zyr_chain_tessal_session_t *s, uint64_t sender, bool loopback, size_t size,
                                        bool *validator_node)
{
    // This node's own copies are neither counted nor dropped: its own sends bound them.
    *validator_node = true;
    if (loopback)
        return true;
    size_t validators = 0;
    const bool validator = zyr_chain_tessal_bounds_validator_node(s, sender, &validators);
    *validator_node = validator;
    const std::string key = s_node_key(sender);
    zyr_tessal_byte_bounds::verdict v = zyr_tessal_byte_bounds::fits;
    {
        // Check and add share one lock, so two threads cannot both take the last free bytes.
        std::lock_guard g(s->queue_lock);
        v = s->queued.check(key, size, validator, zyr_chain_tessal_queue_limits(validators));
        if (v == zyr_tessal_byte_bounds::fits) {
            try {
                s->queued.add(key, size, validator);
            } catch (const std::bad_alloc &) {
                zyr_log_alloc_error();
                return false;
            }
            return true;
        }
        // The warning is decided under the lock but written after it is let go, so logging does
        // not hold up the queue.
        if (s->queue_warned.count(sender))
            return false;
        if (s->queue_warned.size() >= c_tessal_bound_warned_max)
            s->queue_warned.clear();
        s->queue_warned.insert(sender);
    }
    log_it(ZYR_LOG_WARNING,
           "net:%s, chain:%s. Incoming messages of node %s%s are over its share of the queue (%s), its messages are "
           "dropped (warned once)",
           zyr_tessal_net_name(s->chain), zyr_tessal_chain_name(s->chain), s_node_text(sender).c_str(),
           validator ? "" : " (not a validator's)",
           v == zyr_tessal_byte_bounds::sender_share  ? "its own part"
           : v == zyr_tessal_byte_bounds::others_pool ? "the other nodes' pool"
                                                      : "the whole queue");
    return false;
}

void zyr_chain_tessal_bounds_queue_release(zyr_chain_tessal_session_t *s, uint64_t sender, size_t size,
                                           bool validator_node)
{
    if (sender == __atomic_load_n(&s->my_node_addr, __ATOMIC_RELAXED))
        return;  // never counted
    std::lock_guard g(s->queue_lock);
    const std::string key = s_node_key(sender);
    s->queued.sub(key, size, validator_node);
    // Warned again only once its share has drained.
    if (!s->queued.per_sender.count(key))
        s->queue_warned.erase(sender);
}

// Reads the lengths in the order that makes each next read valid, then looks up the key the
// signature names. True means only that this key is known here; the signature is not verified. The
// key may be filled in even when the answer is false.
bool zyr_chain_tessal_bounds_door(const zyr_chain_tessal_session_t *s, const uint8_t *m, size_t size,
                                  zyr_chain_addr_t *key_out)
{
    *key_out = {};
    if (size < ZYR_CHAIN_TESSAL_MSG_HDR_SIZE)
        return false;
    const auto *h = (const zyr_chain_tessal_message_hdr_t *)m;
    const uint64_t left = size - ZYR_CHAIN_TESSAL_MSG_HDR_SIZE;
    // The message size is tested first so that the subtraction cannot wrap. With 100 bytes left
    // and a message of 60, the signature may take at most 40, and at least its own header, which
    // is read next.
    if (h->message_size > left || h->sign_size > left - h->message_size || h->sign_size < sizeof(zyr_sign_header_t))
        return false;
    const auto *sig = (const zyr_sign_t *)(m + ZYR_CHAIN_TESSAL_MSG_HDR_SIZE + h->message_size);
    // The sum is made in 64 bits so that large sizes in the header cannot wrap to a small one.
    if ((uint64_t)sizeof(zyr_sign_header_t) + sig->header.sign_pkey_size + sig->header.sign_size > h->sign_size)
        return false;
    // Hashing the key the record names costs little beside checking the signature.
    if (zyr_chain_addr_fill_from_sign(key_out, sig, s->chain->net_id))
        return false;
    // A key that is not in the PoA list is not refused yet; the stake lookup below still decides.
    if (s->tessal && s->tessal->config.poa_mode)
        for (const zyr_chain_tessal_validator_t &v : s->tessal->config.poa_validators)
            if (!memcmp(&v.signing_addr.hash, &key_out->hash, sizeof(key_out->hash)))
                return true;
    return zyr_chain_net_srv_stake_key_hash_known(s->chain->net_id, &key_out->hash);
}
