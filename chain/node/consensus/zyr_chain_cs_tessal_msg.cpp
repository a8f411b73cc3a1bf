// TESSAL messages: building, signing and sending one copy per receiver, the round's table of
// accepted messages, the peer version cache, the intake of every received or looped-back
// message, the sync queue, and the checks of a channel 'E' packet before it is queued.
//
// Everything here except zyr_chain_tessal_packet_deliver runs on the session's processing
// thread. Peer-fed tables are bounded: a round keeps at most c_tessal_round_messages_max
// messages, the sync queue c_tessal_sync_queue_max copies and the version cache
// c_tessal_peer_versions_max peers; what comes beyond is dropped with a log line. The round's
// table, the sync queue and the processing thread's queue are also bounded in bytes
// (zyr_chain_cs_tessal_bounds.cpp), the queue per sending node. A received message whose key
// is no validator's is dropped by the channel's delivery before it is queued: its signature is
// never checked, and its bytes never take a validator's turn.
#include "chain/node/consensus/zyr_chain_cs_tessal_internal.h"
#include "chain/node/consensus/zyr_chain_cs_tessal_msg.h"
#include "chain/node/consensus/zyr_chain_cs_tessal_session.h"

#include <algorithm>
#include <string.h>
#include <time.h>

#include <algorithm>

#include "chain/node/base/zyr_chain_net.h"
#include "sdk/core/zyr_clock.h"
#include "sdk/core/zyr_log.h"
#include "sdk/crypto/zyr_sign.h"
#include "sdk/net/global_db/zyr_global_db_pkt.h"
#include "sdk/net/zyr_stream.h"
#include "sdk/net/zyr_stream_ch.h"

#define LOG_TAG ZYR_TESSAL_LOG_TAG

namespace {

// While this is null, packets go out through zyr_stream_ch_pkt_send_by_addr. Once a sender is set,
// it takes over for other nodes' copies, and zyr_chain_tessal_link_up answers true without looking
// for a stream.
std::atomic<zyr_chain_tessal_pkt_send_t> s_pkt_send{nullptr};
std::atomic<zyr_chain_tessal_type_handler_t> s_type_handler{nullptr};


std::string s_hash_hex(const zyr_hash_fast_t &h)
{
    char buf[ZYR_HASH_FAST_STR_SIZE];
    zyr_chain_hash_fast_to_hex_str(&h, buf);
    return buf;
}

// The key is the raw bytes of the whole address, so two addresses share a table entry only when
// every byte agrees. zyr_chain_tessal_peer_versions_cleanup is looser and matches on the hash part
// alone.
std::string s_addr_key(const zyr_chain_addr_t *a) { return zyr_tessal_key(a, sizeof(*a)); }

struct addr4 {
    unsigned short w[4];
};
// Highest word first, so 0x0001000200030004 is logged as 0001::0002::0003::0004 by the %04hX
// formats below.
addr4 s_words(uint64_t a)
{
    return {{(unsigned short)(a >> 48), (unsigned short)(a >> 32), (unsigned short)(a >> 16), (unsigned short)a}};
}

// A view into the caller's bytes, with no copy and no check: the caller must already know that a
// full header is there.
const zyr_chain_tessal_message_hdr_t *s_hdr(const uint8_t *m) { return (const zyr_chain_tessal_message_hdr_t *)m; }

// The signature record of a whole message, or NULL when its sizes do not fit in size bytes.
const zyr_sign_t *s_signature(const uint8_t *m, size_t size)
{
    if (size < ZYR_CHAIN_TESSAL_MSG_HDR_SIZE)
        return nullptr;
    const zyr_chain_tessal_message_hdr_t *h = s_hdr(m);
    uint64_t left = size - ZYR_CHAIN_TESSAL_MSG_HDR_SIZE;
    // message_size is compared first, so left - message_size can't wrap below zero in the second
    // test. With 100 bytes after the header and a message_size of 60, a sign_size of 41 is refused
    // because only 40 bytes remain. Fewer than the remaining bytes would pass here; the exact fit
    // is demanded in zyr_chain_tessal_packet_deliver.
    if (h->message_size > left || h->sign_size > left - h->message_size || h->sign_size < sizeof(zyr_sign_header_t))
        return nullptr;
    const auto *sig = (const zyr_sign_t *)(m + ZYR_CHAIN_TESSAL_MSG_HDR_SIZE + h->message_size);
    // The key and signature lengths inside the record come from the sender as well, so they must
    // fit in the sign_size just checked. The sum is made in 64 bits so that large lengths don't
    // wrap to a small total.
    if ((uint64_t)sizeof(zyr_sign_header_t) + sig->header.sign_pkey_size + sig->header.sign_size > h->sign_size)
        return nullptr;
    return sig;
}

// Which stored messages count as the same say of a sender: approve and reject are one say,
// a vote for and against are one; START_SYNC also by its sync attempt.
std::string s_say_key(const uint8_t *m, size_t size, const zyr_chain_addr_t *signing_addr)
{
    // Neither the round id nor the attempt goes into the key. Within one round's table a sender
    // that approved a candidate therefore can't later have a REJECT of the same candidate
    // accepted, whatever attempt number it carries.
    const zyr_chain_tessal_message_hdr_t *h = s_hdr(m);
    uint8_t kind = h->type;
    if (kind == ZYR_CHAIN_TESSAL_MSG_TYPE_REJECT)
        kind = ZYR_CHAIN_TESSAL_MSG_TYPE_APPROVE;
    else if (kind == ZYR_CHAIN_TESSAL_MSG_TYPE_VOTE_AGAINST)
        kind = ZYR_CHAIN_TESSAL_MSG_TYPE_VOTE_FOR;
    std::string k = s_addr_key(signing_addr);
    k.append((const char *)&h->candidate_hash, sizeof(h->candidate_hash));
    k.push_back((char)kind);
    if (h->type == ZYR_CHAIN_TESSAL_MSG_TYPE_START_SYNC) {
        // The message must hold at least a full header, or this subtraction wraps.
        size_t avail = size - ZYR_CHAIN_TESSAL_MSG_HDR_SIZE;
        size_t n = std::min<uint64_t>({8, h->message_size, avail});
        // The length goes in ahead of the bytes, so a payload cut short can't produce the key of a
        // longer one. A payload of 3 bytes adds the byte 3 and those 3 bytes; one of 20 bytes adds
        // 8 and its first 8 bytes.
        k.push_back((char)n);
        k.append((const char *)m + ZYR_CHAIN_TESSAL_MSG_HDR_SIZE, n);
    }
    return k;
}

bool s_process_cb(void *item) { return zyr_chain_tessal_process_incoming_message(item); }

// Queues a whole message for the session's intake; false when it was dropped (the counter is
// then as before).
bool s_queue(zyr_chain_tessal_session_t *s, uint64_t sender, const void *message, size_t size, bool received)
{
    // Header fields and message share one allocation, released with free. malloc leaves the fields
    // unset, so they are filled before any failure path reads them. What is taken below (the hash
    // record, the callback hold, the queue's byte share) is given back on failure here, and after
    // a successful hand-over by zyr_chain_tessal_process_incoming_message.
    auto *item = (zyr_chain_tessal_queued_message_t *)malloc(sizeof(zyr_chain_tessal_queued_message_t) + size);
    if (!item) {
        zyr_log_alloc_error();
        return false;
    }
    item->sender = sender;
    item->session = s;
    item->received = received;
    item->validator_node = false;
    item->hashed = false;
    item->message_size = size;
    memcpy(item->message, message, size);
    // The same bytes as a received copy still waiting here or parked in the sync queue go no
    // further: neither another signature check nor another share of either queue.
    if (received) {
        zyr_hash_fast(item->message, size, &item->hash);
        if (!zyr_chain_tessal_intake_hash_take(s, &item->hash)) {
            free(item);
            return false;
        }
        // Set only once the hash is this item's own. A refused copy is freed without a release,
        // since the record belongs to the copy that came first.
        item->hashed = true;
    }
    // This hold on the session lasts until the processing thread has finished with the item, so a
    // failure further down must release it too.
    if (!zyr_chain_tessal_callback_acquire(s)) {
        if (item->hashed)
            zyr_chain_tessal_intake_hash_release(s, &item->hash);
        free(item);
        return false;
    }
    // The channel's delivery reads the own address beside the start-up that sets it.
    const bool loopback = sender == __atomic_load_n(&s->my_node_addr, __ATOMIC_RELAXED);
    // validator_node is filled in here and stored in the item, because the release has to credit
    // the same share that was charged, even if the validators' list changes while the message
    // waits.
    if (!zyr_chain_tessal_bounds_queue_take(s, sender, loopback, size, &item->validator_node)) {
        if (item->hashed)
            zyr_chain_tessal_intake_hash_release(s, &item->hash);
        zyr_chain_tessal_callback_release(s);
        free(item);
        return false;
    }
    // Other nodes' copies wait behind the validators' and this node's own.
    const int priority = item->validator_node ? ZYR_QUEUE_MSG_PRIORITY_NORMAL : ZYR_QUEUE_MSG_PRIORITY_LOW;
    // Nonzero means the thread did not take the item, so it is still owned here and everything is
    // undone. After a zero the processing thread owns it and may already have freed it, so nothing
    // below may touch it.
    if (zyr_proc_thread_callback_add_pri(s->proc_thread, s_process_cb, item, priority)) {
        if (item->hashed)
            zyr_chain_tessal_intake_hash_release(s, &item->hash);
        zyr_chain_tessal_bounds_queue_release(s, sender, size, item->validator_node);
        zyr_chain_tessal_callback_release(s);
        free(item);
        return false;
    }
    return true;
}

// A received message whose key is no validator's: dropped at the door, the sending node told
// about once (a bounded set of nodes; again once the set was emptied).
void s_door_refused(zyr_chain_tessal_session_t *s, uint64_t sender, const zyr_chain_addr_t &key)
{
    {
        // The lock covers the set alone and is dropped before the log line is formatted.
        // Deliveries hold the registry locks shared, so two of them can reach this set at the same
        // time.
        std::lock_guard g(s->queue_lock);
        if (s->door_warned.count(sender))
            return;
        // Emptying the whole set keeps it bounded without tracking ages. When it is at its limit,
        // a new node clears it and becomes its only entry, and the nodes told earlier can be told
        // about once more.
        if (s->door_warned.size() >= c_tessal_door_warned_max)
            s->door_warned.clear();
        s->door_warned.insert(sender);
    }
    addr4 w = s_words(sender);
    log_it(ZYR_LOG_WARNING,
           "net:%s, chain:%s. Messages from %04hX::%04hX::%04hX::%04hX signed by key %s, which is no validator's, are "
           "dropped before their signature is checked (told once)",
           zyr_tessal_net_name(s->chain), zyr_tessal_chain_name(s->chain), w.w[0], w.w[1], w.w[2], w.w[3],
           s_hash_hex(key.hash).c_str());
}

}  // namespace

extern "C" const char *zyr_chain_tessal_msg_type_to_str(uint8_t type)
{
    switch (type) {
    case ZYR_CHAIN_TESSAL_MSG_TYPE_SUBMIT: return "SUBMIT";
    case ZYR_CHAIN_TESSAL_MSG_TYPE_APPROVE: return "APPROVE";
    case ZYR_CHAIN_TESSAL_MSG_TYPE_REJECT: return "REJECT";
    case ZYR_CHAIN_TESSAL_MSG_TYPE_COMMIT_SIGN: return "COMMIT_SIGN";
    case ZYR_CHAIN_TESSAL_MSG_TYPE_DIRECTIVE: return "DIRECTIVE";
    case ZYR_CHAIN_TESSAL_MSG_TYPE_VOTE_FOR: return "VOTE_FOR";
    case ZYR_CHAIN_TESSAL_MSG_TYPE_VOTE_AGAINST: return "VOTE_AGAINST";
    case ZYR_CHAIN_TESSAL_MSG_TYPE_PRE_COMMIT: return "PRE_COMMIT";
    case ZYR_CHAIN_TESSAL_MSG_TYPE_START_SYNC: return "START_SYNC";
    // zyr_chain_tessal_session_packet_in compares the name with this exact text to drop types it
    // doesn't know. A new message type must get a case above or it won't reach the handler, and a
    // change to this word must be made there too.
    default: return "UNKNOWN";
    }
}

void zyr_chain_tessal_set_pkt_send(zyr_chain_tessal_pkt_send_t send) { s_pkt_send.store(send); }
void zyr_chain_tessal_set_type_handler(zyr_chain_tessal_type_handler_t handler) { s_type_handler.store(handler); }

// ---- peer versions ----

uint16_t zyr_chain_tessal_peer_version_get(const zyr_chain_tessal_session_t *s, const zyr_chain_addr_t *addr)
{
    // 0 stands for "no version known". Callers test for 8 or 9 before they use the answer, so 0
    // sends them to their fallback.
    if (!s || !addr || s->peer_versions.empty())
        return 0;
    auto it = s->peer_index.find(s_addr_key(addr));
    return it == s->peer_index.end() ? 0 : s->peer_versions[it->second].version;
}

void zyr_chain_tessal_peer_version_set(zyr_chain_tessal_session_t *s, const zyr_chain_addr_t *addr, uint16_t version)
{
    if (!s || !addr)
        return;
    // This node's own entry holds the protocol version it is built with, whatever the caller
    // passes.
    uint16_t effective = !memcmp(addr, &s->my_signing_addr, sizeof(*addr)) ? ZYR_CHAIN_TESSAL_PROTOCOL_VERSION : version;
    std::string key = s_addr_key(addr);
    auto it = s->peer_index.find(key);
    if (it != s->peer_index.end()) {
        uint16_t &v = s->peer_versions[it->second].version;
        // A stored version only rises. A peer noted with 9 that later sends a version 8 message
        // stays at 9.
        if (v < effective)
            v = effective;
        return;
    }
    // Checked after the lookup, so peers already in a full cache still have their version raised;
    // only new ones are turned away.
    if (s->peer_versions.size() >= c_tessal_peer_versions_max) {
        log_it(ZYR_LOG_WARNING, "TESSAL peer version cache of net:%s chain:%s is full, version of %s not kept",
               zyr_tessal_net_name(s->chain), zyr_tessal_chain_name(s->chain), s_hash_hex(addr->hash).c_str());
        return;
    }
    try {
        // peer_index holds positions in peer_versions, so the two must grow together: the entry
        // goes in first, then its index.
        s->peer_versions.push_back({*addr, effective});
        s->peer_index.emplace(std::move(key), s->peer_versions.size() - 1);
    } catch (const std::bad_alloc &) {
        // The vector is longer than the index only if the entry went in and the index insertion
        // then failed. Taking that entry out again restores the match; if push_back itself failed,
        // the sizes are equal and there is nothing to undo.
        if (s->peer_versions.size() > s->peer_index.size())
            s->peer_versions.pop_back();
        zyr_log_alloc_error();
    }
}

uint16_t zyr_chain_tessal_peer_version_resolve(zyr_chain_tessal_session_t *s, const zyr_chain_tessal_validator_t *v,
                                               uint16_t fallback)
{
    if (!memcmp(&v->signing_addr, &s->my_signing_addr, sizeof(v->signing_addr)))
        return ZYR_CHAIN_TESSAL_PROTOCOL_VERSION;
    uint16_t cached = zyr_chain_tessal_peer_version_get(s, &v->signing_addr);
    // The peer's own messages outrank the caller's hint. With nothing cached and a fallback of 8
    // the answer is 8; with a fallback of 0 it is this node's protocol version.
    if (cached == 8 || cached == 9)
        return cached;
    if (fallback == 8 || fallback == 9)
        return fallback;
    return ZYR_CHAIN_TESSAL_PROTOCOL_VERSION;
}

void zyr_chain_tessal_peer_versions_cleanup(zyr_chain_tessal_session_t *s, const zyr_tessal_validators &validators)
{
    if (s->peer_versions.empty())
        return;
    std::vector<zyr_chain_tessal_peer_version_t> kept;
    // An empty validators' list leaves kept empty, so the whole cache is dropped.
    if (!validators.empty()) {
        std::unordered_set<std::string> hashes;
        for (const zyr_chain_tessal_validator_t &v : validators)
            hashes.insert(zyr_tessal_key(&v.signing_addr.hash, sizeof(v.signing_addr.hash)));
        for (const zyr_chain_tessal_peer_version_t &e : s->peer_versions)
            if (hashes.count(zyr_tessal_key(&e.signing_addr.hash, sizeof(e.signing_addr.hash))))
                kept.push_back(e);
    }
    s->peer_versions.swap(kept);
    // Removing entries shifts those behind them, so the index is built anew. If entries 0 and 2 of
    // three are kept, the latter now sits at position 1, and its old index would point past the
    // end.
    s->peer_index.clear();
    for (size_t i = 0; i < s->peer_versions.size(); i++)
        s->peer_index.emplace(s_addr_key(&s->peer_versions[i].signing_addr), i);
}

// ---- sending ----

bool zyr_chain_tessal_message_send_single(zyr_chain_tessal_session_t *s, const zyr_chain_tessal_validator_t *v,
                                          uint8_t type, uint16_t version, const zyr_hash_fast_t *candidate_hash,
                                          const void *data, size_t data_size)
{
    if (!s || !v || !s->tessal || (data_size && !data)) {
        zyr_log_sanity();
        return false;
    }
    std::vector<uint8_t> m;
    try {
        m.assign(ZYR_CHAIN_TESSAL_MSG_HDR_SIZE + data_size, 0);
    } catch (const std::bad_alloc &) {
        zyr_log_alloc_error();
        return false;
    }
    // sign_size stays 0 until the signature has been made over header and data, and is filled in
    // afterwards. The receiver sets it back to 0 before verifying; signing with the real size in
    // place would make the check fail there.
    zyr_chain_tessal_message_hdr_t h = {};
    h.version = version;
    h.type = type;
    h.attempt_num = s->round.attempt_num;
    h.round_id = s->round.id;
    h.message_size = data_size;
    h.ts_created = (uint64_t)zyr_clock_wall_s();
    h.net_id = s->chain->net_id;
    h.chain_id = s->chain->id;
    if (candidate_hash)
        h.candidate_hash = *candidate_hash;
    // The receiver's address is part of the signed bytes, so a message can't be signed once and
    // sent to several nodes. zyr_chain_tessal_packet_deliver refuses a copy whose recv_addr is
    // another node's.
    h.recv_addr = v->node_addr;
    memcpy(m.data(), &h, sizeof(h));
    if (data_size)
        memcpy(m.data() + ZYR_CHAIN_TESSAL_MSG_HDR_SIZE, data, data_size);
    zyr_sign_t *sig = zyr_sign_create_with_hash_type(s->tessal->config.sign_key, m.data(), m.size(),
                                                     ZYR_SIGN_HASH_TYPE_DEFAULT);
    uint64_t sig_size = zyr_sign_get_size(sig);
    if (!sig || !sig_size) {
        free(sig);
        log_it(ZYR_LOG_ERROR, "Can't sign %s message for net:%s chain:%s", zyr_chain_tessal_msg_type_to_str(type),
               zyr_tessal_net_name(s->chain), zyr_tessal_chain_name(s->chain));
        return false;
    }
    try {
        // Growing the vector may move its buffer, which is why the header is reached through
        // m.data() again afterwards and not through a pointer taken earlier.
        m.insert(m.end(), (const uint8_t *)sig, (const uint8_t *)sig + sig_size);
    } catch (const std::bad_alloc &) {
        free(sig);
        zyr_log_alloc_error();
        return false;
    }
    free(sig);
    ((zyr_chain_tessal_message_hdr_t *)m.data())->sign_size = sig_size;
    if (v->node_addr != s->my_node_addr) {
        // Loaded once into a local, so that the sender tested for null is the one called even if
        // zyr_chain_tessal_set_pkt_send runs in between.
        zyr_chain_tessal_pkt_send_t send = s_pkt_send.load();
        if (send)
            return send(v->node_addr, ZYR_CHAIN_TESSAL_CH_ID, type, m.data(), m.size()) == 0;
        zyr_stream_node_addr_t a;
        a.uint64 = v->node_addr;
        return zyr_stream_ch_pkt_send_by_addr(a, ZYR_CHAIN_TESSAL_CH_ID, type, m.data(), m.size()) == 0;
    }
    // This node's own copy takes the same queue and the same checks as a peer's, and is handled in
    // a later callback, not inside the caller that is still changing the round. It is queued as
    // not received, so its hash isn't recorded against repeats.
    if (s_queue(s, s->my_node_addr, m.data(), m.size(), false))
        return true;
    if (zyr_chain_tessal_trace(s))
        log_it(ZYR_LOG_DEBUG, "Drop local loopback message %s because session is stopping",
               zyr_chain_tessal_msg_type_to_str(type));
    return false;
}

bool zyr_chain_tessal_link_up(const zyr_chain_tessal_session_t *s, const zyr_chain_tessal_validator_t *v)
{
    if (!s || !v || v->node_addr == s->my_node_addr || s_pkt_send.load())
        return true;  // this node's own queue, or a test's sender: only a send tells
    zyr_stream_node_addr_t a;
    a.uint64 = v->node_addr;
    return zyr_stream_find_by_addr(a, nullptr) != 0;
}

void zyr_chain_tessal_message_send(zyr_chain_tessal_session_t *s, uint8_t type, const zyr_hash_fast_t *candidate_hash,
                                   const void *data, size_t data_size, const zyr_tessal_validators &validators)
{
    // One signed copy per synced validator. The result of a send is not looked at, so a receiver
    // that can't be reached doesn't keep the message from those after it in the list.
    for (const zyr_chain_tessal_validator_t &v : validators) {
        if (!v.is_synced)
            continue;
        uint16_t cached = zyr_chain_tessal_peer_version_get(s, &v.signing_addr);
        // A cached 8 is sent as version 8, so that an older peer gets a header version it has used
        // itself. A cached 0 means the peer hasn't been heard from, and this node's protocol
        // version is used.
        bool known = cached == 8 || cached == 9;
        uint16_t version = !memcmp(&v.signing_addr, &s->my_signing_addr, sizeof(v.signing_addr))
                               ? ZYR_CHAIN_TESSAL_PROTOCOL_VERSION
                               : known ? cached : ZYR_CHAIN_TESSAL_PROTOCOL_VERSION;
        if (zyr_chain_tessal_debug(s)) {
            addr4 w = s_words(v.node_addr);
            log_it(ZYR_LOG_MSG, "Send pkt type 0x%x to %04hX::%04hX::%04hX::%04hX", type, w.w[0], w.w[1], w.w[2],
                   w.w[3]);
        }
        if (zyr_chain_tessal_trace(s))
            log_it(ZYR_LOG_DEBUG, "Send %s to %s with v%hu (%s, cached=%hu fallback=%hu)",
                   zyr_chain_tessal_msg_type_to_str(type), s_hash_hex(v.signing_addr.hash).c_str(), version,
                   known ? "cached" : "fallback", cached, (uint16_t)ZYR_CHAIN_TESSAL_PROTOCOL_VERSION);
        zyr_chain_tessal_message_send_single(s, &v, type, version, candidate_hash, data, data_size);
    }
}

std::string zyr_chain_tessal_say_key(const uint8_t *message, size_t size, const zyr_chain_addr_t *signing_addr)
{
    return s_say_key(message, size, signing_addr);
}

bool zyr_chain_tessal_message_chain_add(zyr_chain_tessal_session_t *s, const uint8_t *message, size_t size,
                                        const zyr_hash_fast_t *message_hash, const zyr_chain_addr_t *signing_addr)
{
    zyr_tessal_messages &t = s->round.messages;
    // The count is checked before the byte bounds, and either refusal leaves the table untouched.
    // The caller then stops, so a message that was not stored isn't handled either.
    if (t.items.size() >= c_tessal_round_messages_max) {
        log_it(ZYR_LOG_WARNING, "net:%s, chain:%s, round:%llu. Round message table is full, message dropped",
               zyr_tessal_net_name(s->chain), zyr_tessal_chain_name(s->chain), (unsigned long long)s->round.id);
        return false;
    }
    // Worked out once and kept in the item, so that the byte account and the stored item agree on
    // whose share the message counts in.
    const bool validator = zyr_chain_tessal_bounds_is_validator(s, signing_addr);
    if (!zyr_chain_tessal_bounds_round_room(s, signing_addr, size, validator))
        return false;
    try {
        zyr_chain_tessal_message_item_t item;
        item.message_hash = *message_hash;
        // The round keeps its own copy, because the queue item that holds these bytes is freed as
        // soon as the intake returns.
        item.message.assign(message, message + size);
        item.signing_addr = *signing_addr;
        item.from_validator = validator;
        t.by_hash.insert(zyr_tessal_key(message_hash, sizeof(*message_hash)));
        // Two indexes serve two refusals in the intake: by_hash catches identical bytes before
        // their signature is checked, by_say catches a second, differently built message that says
        // the same thing.
        t.by_say.insert(s_say_key(message, size, signing_addr));
        t.items.push_back(std::move(item));
        t.bytes.add(s_addr_key(signing_addr), size, validator);
    } catch (const std::bad_alloc &) {
        zyr_log_alloc_error();
        return false;
    }
    return true;
}

// ---- sync queue ----

void zyr_chain_tessal_sync_queue_add(zyr_chain_tessal_session_t *s, const uint8_t *message, size_t size)
{
    if (!s || !message || !size) {
        zyr_log_sanity();
        return;
    }
    if (size < ZYR_CHAIN_TESSAL_MSG_HDR_SIZE) {
        zyr_log_alloc_error();
        return;
    }
    // The counter covers the copies parked under all heads together, not those of one head.
    if (s->sync_queue_messages >= c_tessal_sync_queue_max) {
        log_it(ZYR_LOG_WARNING, "net:%s, chain:%s. Sync queue is full, message dropped", zyr_tessal_net_name(s->chain),
               zyr_tessal_chain_name(s->chain));
        return;
    }
    const zyr_sign_t *sig = s_signature(message, size);
    // Stays blank when no signature record fits in the message, so the parked bytes are then
    // counted under the blank address.
    zyr_chain_addr_t sender = {};
    if (sig)
        (void)zyr_chain_addr_fill_from_sign(&sender, sig, s->chain->net_id);
    const zyr_hash_fast_t &park_hash = s_hdr(message)->candidate_hash;
    if (s->sync_queue.empty())
        zyr_chain_tessal_sync_hashes_clear(s);  // whoever took the items out left the hashes
    // The same bytes are parked once, under no share but the first copy's.
    zyr_hash_fast_t message_hash;
    zyr_hash_fast(message, size, &message_hash);
    {
        std::lock_guard g(s->queue_lock);
        if (s->sync_hashes.count(zyr_tessal_key(&message_hash, sizeof(message_hash))))
            return;
    }
    // The share is taken before the copy is made, and a refusal here leaves the queue and its
    // counter as they were.
    if (!zyr_chain_tessal_bounds_sync_park(s, zyr_tessal_key(&park_hash, sizeof(park_hash)), &sender, size))
        return;
    try {
        const zyr_hash_fast_t &last = s_hdr(message)->candidate_hash;
        // Messages that wait for the same head are gathered in one item, created by the first of
        // them. Three START_SYNC messages from three senders naming one head give one item with
        // three messages, and raise the counter by 3.
        zyr_chain_tessal_sync_item_t &item = s->sync_queue[zyr_tessal_key(&last, sizeof(last))];
        item.last_block_hash = last;
        item.messages.emplace_back(message, message + size);
        s->sync_queue_messages++;
    } catch (const std::bad_alloc &) {
        zyr_log_alloc_error();
        return;
    }
    (void)zyr_chain_tessal_sync_hash_add(s, &message_hash);
}

// ---- intake ----

bool zyr_chain_tessal_process_incoming_message(void *arg)
{
    auto *item = (zyr_chain_tessal_queued_message_t *)arg;
    zyr_chain_tessal_session_t *s = item->session;
    // A stopping session skips the handling but not the releases below, so what s_queue took is
    // given back on both paths.
    if (s->stopping.load()) {
        if (zyr_chain_tessal_trace(s))
            log_it(ZYR_LOG_DEBUG, "Drop queued message for net:%s chain:%s because session is stopping",
                   zyr_tessal_net_name(s->chain), zyr_tessal_chain_name(s->chain));
    } else {
        if (item->received && zyr_chain_tessal_debug(s)) {
            addr4 f = s_words(item->sender), me = s_words(g_node_addr.uint64);
            log_it(ZYR_LOG_MSG,
                   "net:%s, chain:%s, round:%llu, attempt:%hhu. Receive pkt type:0x%x from "
                   "addr:%04hX::%04hX::%04hX::%04hX, my_addr:%04hX::%04hX::%04hX::%04hX",
                   zyr_tessal_net_name(s->chain), zyr_tessal_chain_name(s->chain), (unsigned long long)s->round.id,
                   s->round.attempt_num, s_hdr(item->message)->type, f.w[0], f.w[1], f.w[2], f.w[3], me.w[0], me.w[1],
                   me.w[2], me.w[3]);
        }
        // The sender is passed as a non-null pointer for looped-back messages too, which puts them
        // through the full checks. A null sender is left for messages that were checked on an
        // earlier pass.
        zyr_chain_tessal_session_packet_in(s, &item->sender, item->message, item->message_size);
    }
    // Parked by now if it was to be: the sync queue's record takes over from this one.
    if (item->hashed)
        zyr_chain_tessal_intake_hash_release(s, &item->hash);
    zyr_chain_tessal_bounds_queue_release(s, item->sender, item->message_size, item->validator_node);
    // The hold on the session goes last, because the releases above still use it. Past this line
    // only the item may be touched.
    zyr_chain_tessal_callback_release(s);
    free(item);
    return false;
}

void zyr_chain_tessal_session_packet_in(zyr_chain_tessal_session_t *s, const uint64_t *sender, uint8_t *message,
                                        size_t size)
{
    // The message must be writable: the signature check below clears sign_size in place for a
    // moment.
    if (!s || !message || size < ZYR_CHAIN_TESSAL_MSG_HDR_SIZE) {
        zyr_log_sanity();
        return;
    }
    auto *h = (zyr_chain_tessal_message_hdr_t *)message;
    const bool debug = zyr_chain_tessal_debug(s);
    const char *net = zyr_tessal_net_name(s->chain), *chain = zyr_tessal_chain_name(s->chain);
    const unsigned long long round = (unsigned long long)s->round.id;
    zyr_hash_fast_t message_hash;
    // Hashed while sign_size still has its received value, so the result matches the hash s_queue
    // recorded for the same bytes.
    zyr_hash_fast(message, size, &message_hash);
    // Located before sign_size is cleared, since s_signature refuses a message whose sign_size is
    // smaller than the signature header.
    const zyr_sign_t *sig = s_signature(message, size);
    zyr_chain_addr_t signing_addr = {};
    uint16_t previous = 0;
    if (sender) {
        // 3. Chain.
        if (h->chain_id != s->chain->id) {
            if (debug)
                log_it(ZYR_LOG_MSG, "Invalid chain ID %llu", (unsigned long long)h->chain_id);
            return;
        }
        // 4. The same bytes again.
        if (s->round.messages.by_hash.count(zyr_tessal_key(&message_hash, sizeof(message_hash)))) {
            if (debug)
                log_it(ZYR_LOG_MSG,
                       "net:%s, chain:%s, round:%llu, attempt:%hhu. Message rejected: message hash is exists in "
                       "chain (duplicate)",
                       net, chain, round, h->attempt_num);
            return;
        }
        // 5-7. Signature shape, then the signature over the header with sign_size 0 and the data.
        uint64_t sign_size = h->sign_size;
        h->sign_size = 0;
        // The order of the tests matters. A non-null sig means s_signature has found message_size
        // to fit, so the length handed to the verification stays inside the message. A record that
        // is just a bare signature header passes s_signature but is refused here by the strict
        // comparison.
        bool good = sign_size > sizeof(zyr_sign_header_t) && sig && sig->header.type && sig->header.sign_size &&
                    sig->header.sign_pkey_size &&
                    zyr_sign_verify_by_pkey(sig, message, ZYR_CHAIN_TESSAL_MSG_HDR_SIZE + h->message_size, nullptr) == 0;
        if (!good) {
            if (debug) {
                addr4 w = s_words(*sender);
                log_it(ZYR_LOG_MSG,
                       "net:%s, chain:%s, round:%llu, attempt:%hhu. Message rejected from "
                       "addr:%04hX::%04hX::%04hX::%04hX not passed verification",
                       net, chain, round, s->round.attempt_num, w.w[0], w.w[1], w.w[2], w.w[3]);
            }
            return;
        }
        // Put back before the message is parked, stored or handed on: those who read it later find
        // the signature through sign_size, and the hash was made with it in place.
        h->sign_size = sign_size;
        // 8. A round on another chain head waits in the sync queue.
        if (h->type == ZYR_CHAIN_TESSAL_MSG_TYPE_START_SYNC &&
            memcmp(&h->candidate_hash, &s->round.last_block_hash, sizeof(h->candidate_hash))) {
            if (debug)
                log_it(ZYR_LOG_MSG,
                       "net:%s, chain:%s, round:%llu. Sync message with different last block hash was added to the "
                       "queue",
                       net, chain, round);
            (void)zyr_chain_tessal_fetch_missing_head(s, *sender, &h->candidate_hash);
            zyr_chain_tessal_sync_queue_add(s, message, size);
            // The message leaves without being stored in the round or counted as a say. It belongs
            // to a round on another head and is stored when it is re-injected.
            return;
        }
        // A session that is no validator's now (its creation waits, as after its key's
        // revocation) takes no part in the rounds: it answers none of their messages (a head it
        // lacks is still asked for, above, so that it keeps to the chain).
        if (s->tessal && s->tessal->created_waiting.load())
            return;
        // 9. Another round id does not refuse a message.
        if (h->type != ZYR_CHAIN_TESSAL_MSG_TYPE_START_SYNC && h->round_id != s->round.id && debug)
            log_it(ZYR_LOG_MSG,
                   "net:%s, chain:%s, round:%llu, attempt:%hhu. Message passed, but round number %llu doesn't match "
                   "message's one %llu",
                   net, chain, round, s->round.attempt_num, round, (unsigned long long)h->round_id);
        // 10-11. The sender and its version.
        if (zyr_chain_addr_fill_from_sign(&signing_addr, sig, s->chain->net_id))
            return;
        // Read before the update, because the handler is given what was known before this message.
        // On a peer's first version 8 message it gets 0 while the cache already holds 8.
        previous = zyr_chain_tessal_peer_version_get(s, &signing_addr);
        // Noted ahead of the duplicate and membership checks, so a message that either of them
        // drops still teaches the peer's version.
        if (h->version == 8 || h->version == 9)
            zyr_chain_tessal_peer_version_set(s, &signing_addr, h->version);
        if (zyr_chain_tessal_trace(s))
            log_it(ZYR_LOG_DEBUG, "Incoming %s from %s msg_v=%hu peer_version %hu -> %hu",
                   zyr_chain_tessal_msg_type_to_str(h->type), s_hash_hex(signing_addr.hash).c_str(), h->version,
                   previous, zyr_chain_tessal_peer_version_get(s, &signing_addr));
        // 12. One say per sender and candidate.
        if (s->round.messages.by_say.count(s_say_key(message, size, &signing_addr))) {
            if (debug)
                log_it(ZYR_LOG_MSG, "net:%s, chain:%s, round:%llu, attempt:%hhu. Message rejected: duplicate message %s",
                       net, chain, round, h->attempt_num, zyr_chain_tessal_msg_type_to_str(h->type));
            return;
        }
        // 13. Stored before the membership check; a message the table's bounds refuse goes no further.
        if (!zyr_chain_tessal_message_chain_add(s, message, size, &message_hash, &signing_addr))
            return;
    } else {
        if (s->tessal && s->tessal->created_waiting.load())
            return;
        // 14. Re-injected: checked when it first came.
        if (!sig || zyr_chain_addr_fill_from_sign(&signing_addr, sig, s->chain->net_id)) {
            zyr_log_sanity();
            return;
        }
        // A START_SYNC parked for another head returned before it was stored, so it enters the
        // round's table here. Other types are not stored again on this path.
        if (h->type == ZYR_CHAIN_TESSAL_MSG_TYPE_START_SYNC)
            zyr_chain_tessal_message_chain_add(s, message, size, &message_hash, &signing_addr);
    }
    // 15. Membership.
    bool member = false;
    // The list depends on the type. START_SYNC needs only a delegated stake key, so a validator
    // the round doesn't yet count as synced can still announce itself. Directives and the votes on
    // them are open to the round's full list, and the rest to the validators chosen for the round.
    switch (h->type) {
    case ZYR_CHAIN_TESSAL_MSG_TYPE_START_SYNC: {
        member = zyr_chain_net_srv_stake_key_delegated(&signing_addr) != 0;
        break;
    }
    case ZYR_CHAIN_TESSAL_MSG_TYPE_DIRECTIVE:
    case ZYR_CHAIN_TESSAL_MSG_TYPE_VOTE_FOR:
    case ZYR_CHAIN_TESSAL_MSG_TYPE_VOTE_AGAINST:
        // The comparison returns 0 on a match, as memcmp does, hence the negation.
        for (const zyr_chain_tessal_validator_t &v : s->round.all_validators)
            member = member || !zyr_chain_tessal_addr_compare_synced(&v, &signing_addr);
        break;
    default:
        for (const zyr_chain_tessal_validator_t &v : s->round.validators)
            member = member || !zyr_chain_tessal_addr_compare_synced(&v, &signing_addr);
        break;
    }
    if (!member) {
        if (debug)
            log_it(ZYR_LOG_MSG,
                   "net:%s, chain:%s, round:%llu, attempt:%hhu. Message rejected: validator key:%s not in the current "
                   "validators list or not synced yet",
                   net, chain, round, h->attempt_num, s_hash_hex(signing_addr.hash).c_str());
        return;
    }
    // 16. The handler by type.
    if (!strcmp(zyr_chain_tessal_msg_type_to_str(h->type), "UNKNOWN"))
        return;
    // Without an installed handler the message ends here, although a peer's message has by now
    // been stored in the round's table.
    if (zyr_chain_tessal_type_handler_t handler = s_type_handler.load())
        handler(s, message, size, &message_hash, &signing_addr, previous);
}

// ---- channel 'E' ----

bool zyr_chain_tessal_packet_deliver(uint64_t sender, uint8_t type, const void *data, size_t size)
{
    const auto *m = (const uint8_t *)data;
    const zyr_chain_tessal_message_hdr_t *h = m && size >= ZYR_CHAIN_TESSAL_MSG_HDR_SIZE ? s_hdr(m) : nullptr;
    uint64_t left = h ? size - ZYR_CHAIN_TESSAL_MSG_HDR_SIZE : 0;
    // The sizes must add up exactly: with 140 bytes after the header and a message_size of 60,
    // sign_size has to be 80. message_size is tested first so that the subtraction can't wrap. The
    // channel's packet type must also agree with the type in the signed header.
    if (!h || h->message_size > left || h->sign_size != left - h->message_size || h->type != type) {
        log_it(ZYR_LOG_WARNING, "Invalid message size %zu, drop this packet", size);
        return false;
    }
    zyr_chain_net_t *net = zyr_chain_net_by_id(h->net_id);
    if (!net) {
        log_it(ZYR_LOG_WARNING, "Can't find net with ID 0x%llx", (unsigned long long)h->net_id);
        return false;
    }
    int state = zyr_chain_net_get_state(net);
    if (state == NET_STATE_OFFLINE || state == NET_STATE_LOADING) {
        log_it(ZYR_LOG_WARNING, "Reject packet because net %s is offline", net->name ? net->name : "");
        return false;
    }
    if (h->recv_addr != g_node_addr.uint64) {
        addr4 w = s_words(h->recv_addr);
        log_it(ZYR_LOG_WARNING, "Wrong packet destination address%04hX::%04hX::%04hX::%04hX", w.w[0], w.w[1], w.w[2],
               w.w[3]);
        return false;
    }
    // The registries lock is taken first and the registry's own lock inside it, and both are held
    // until s_queue returns, since the session is used up to that point. s_queue and
    // s_door_refused run under them, so neither may take these locks exclusively.
    std::shared_lock g(zyr_chain_tessal_registries_lock());
    zyr_chain_tessal_registry *r = zyr_chain_tessal_registry_of(h->net_id);
    bool queued = false, found = false;
    if (r) {
        std::shared_lock l(r->lock);
        for (zyr_chain_tessal_session_t *s = r->head; s && !found; s = s->next) {
            if (s->chain->id != h->chain_id)
                continue;
            // Set before the refusals below, so that a session that turns the message down isn't
            // reported as missing as well.
            found = true;
            if (s->stopping.load()) {
                log_it(ZYR_LOG_WARNING, "Drop packet for net %s because TESSAL session is stopping",
                       net->name ? net->name : "");
                break;
            }
            // The round belongs to the session's thread: it is not read here.
            if (h->version != 8 && h->version != 9) {
                log_it(ZYR_LOG_WARNING, "net:%s, chain:%s Message is rejected - unsupported protocol version %hu",
                       zyr_tessal_net_name(s->chain), zyr_tessal_chain_name(s->chain), h->version);
                break;
            }
            // A key that is no validator's goes no further: neither its bytes nor its signature
            // check may cost the validators' messages their turn.
            zyr_chain_addr_t key;
            if (!zyr_chain_tessal_bounds_door(s, m, size, &key)) {
                s_door_refused(s, sender, key);
                break;
            }
            // The bytes are copied, so the caller keeps its buffer. True means that the message
            // waits for the processing thread; its signature is checked there, and it can still be
            // rejected.
            queued = s_queue(s, sender, m, size, true);
        }
    }
    if (!found)
        log_it(ZYR_LOG_WARNING, "Session for net %s not found", net->name ? net->name : "");
    return queued;
}
