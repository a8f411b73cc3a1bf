/*
 * The remote validator check; see zyr_chain_net_srv_stake_pos_delegate.h.
 *
 * The reply comes from another node: it is read only within the length it arrived with, and
 * every size field in it is checked against that length before anything behind it is read.
 * One check waits per channel; the channel's worker hands the reply over under the table's
 * lock, and the waiting thread reads its copy after the wait.
 */
#include "chain/node/services/stake/zyr_chain_net_srv_stake_pos_delegate.h"

#include "chain/common/zyr_chain_datum_tx.h"
#include "chain/common/zyr_chain_datum_tx_out_cond.h"
#include "chain/node/ledger/zyr_ledger.h"
#include "chain/node/base/zyr_chain_net.h"
#include "chain/wallet/zyr_chain_node_client.h"
#include "sdk/core/zyr_log.h"
#include "sdk/core/zyr_rand.h"
#include "sdk/crypto/zyr_sign.h"
#include "sdk/net/global_db/zyr_global_db.h"
#include "sdk/net/zyr_stream_ch.h"

#include <stdlib.h>
#include <string.h>

#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <string>
#include <vector>

// Asks a validator's node to sign a random challenge and judges whether the answer proves it holds
// the key named in its stake transaction. The full check goes from the transaction to its stake
// output, then to the stored node record, connects, and runs the channel check. That one registers
// a waiter in a shared table, sends the request and sleeps until the packet handler copies a reply
// into the waiter or time runs out. The reply is then judged without any network access. The
// result is 1 for a pass, 0 for a failed or silent validator, negative when an earlier step
// failed.
#define LOG_TAG "zyr_chain_net_srv_stake_pos_delegate"

namespace {

constexpr uint8_t c_pkt_ready_request = 0x30, c_pkt_ready = 0x31;
constexpr size_t c_chain_net_head = 12;  // version, reserved, u16 data size, u64 network id
constexpr size_t c_result_head = 37;     // version text, flags, signature size
// All four bits must be set for a pass; further bits in the reply's flags are ignored.
constexpr uint8_t c_ready_flags = ZYR_STAKE_VALIDATOR_FLAG_AUTO_PROC | ZYR_STAKE_VALIDATOR_FLAG_ORDER |
                                  ZYR_STAKE_VALIDATOR_FLAG_DATA_SIGNED | ZYR_STAKE_VALIDATOR_FLAG_FOUND_CERT;

// One check waiting for its reply on a channel.
struct pending_check {
    uint64_t net_id;
    bool answered = false;
    std::vector<uint8_t> reply;
};
// Guards the table and the answered and reply fields of each registered waiter. The one condition
// variable serves all channels.
std::mutex s_pending_lock;
std::condition_variable s_pending_cv;
std::map<zyr_stream_ch_t *, pending_check *> s_pending;

// The caller must have made sure that a_size covers the ready head, otherwise the subtraction in
// the first size test would wrap to a huge value.
bool s_sign_correct(const uint8_t *a_reply, size_t a_size, const void *a_challenge, size_t a_challenge_size,
                    const zyr_hash_fast_t *a_key_hash)
{
    uint32_t l_sign_size;
    memcpy(&l_sign_size, a_reply + 33, sizeof(l_sign_size));
    if (l_sign_size < ZYR_SIGN_HEADER_SIZE + 1 || l_sign_size > a_size - ZYR_STAKE_VALIDATOR_READY_HEAD_SIZE)
        return false;
    zyr_sign_header_t l_head;
    memcpy(&l_head, a_reply + ZYR_STAKE_VALIDATOR_READY_HEAD_SIZE, sizeof(l_head));
    // The sum is taken in 64 bits so that large sizes cannot wrap past the limit. A record shorter
    // than the announced signature size is accepted, and the bytes after it are ignored.
    if (!l_head.type || !l_head.sign_size || !l_head.sign_pkey_size ||
        (uint64_t)ZYR_SIGN_HEADER_SIZE + l_head.sign_size + l_head.sign_pkey_size > l_sign_size)
        return false;
    // An aligned copy of exactly the record's own bytes.
    size_t l_record = ZYR_SIGN_HEADER_SIZE + (size_t)l_head.sign_size + l_head.sign_pkey_size;
    auto *l_sign = (zyr_sign_t *)malloc(l_record);
    if (!l_sign) {
        zyr_log_alloc_error();
        return false;
    }
    memcpy(l_sign, a_reply + ZYR_STAKE_VALIDATOR_READY_HEAD_SIZE, l_record);
    zyr_hash_fast_t l_hash = {};
    // A valid signature alone is not enough: the key inside it must hash to the staked key, or any
    // key pair could answer. Verifying against the challenge ties the reply to this request.
    bool l_ok = zyr_sign_get_pkey_hash(l_sign, &l_hash) && !memcmp(l_hash.raw, a_key_hash->raw, sizeof(l_hash.raw)) &&
                zyr_sign_verify_by_pkey(l_sign, a_challenge, a_challenge_size, nullptr) == 0;
    free(l_sign);
    return l_ok;
}

// The chain-net packet: the 12-byte head and the payload.
std::vector<uint8_t> s_chain_net_pkt(uint64_t a_net_id, const void *a_data, uint16_t a_size)
{
    // A 10-byte payload gives a 22-byte packet. The zero fill leaves the reserved byte 1 at 0.
    std::vector<uint8_t> l_pkt(c_chain_net_head + a_size, 0);
    l_pkt[0] = 1;
    memcpy(&l_pkt[2], &a_size, sizeof(a_size));
    memcpy(&l_pkt[4], &a_net_id, sizeof(a_net_id));
    memcpy(l_pkt.data() + c_chain_net_head, a_data, a_size);
    return l_pkt;
}

// The stored node information record (84 bytes and the host text) as the node client's one.
int s_node_info(zyr_chain_net_t *a_net, uint64_t a_node, std::vector<uint8_t> &a_info)
{
    std::string l_group = std::string(zyr_chain_net_get_gdb_groups_prefix(a_net)) + ".nodes.list";
    zyr_stream_node_addr_t l_addr = {a_node};
    size_t l_size = 0;
    uint8_t *l_value = zyr_global_db_get_sync(l_group.c_str(), zyr_stream_node_addr_to_str_static_(l_addr).s, &l_size,
                                              nullptr, nullptr);
    if (!l_value)
        return -6;
    // Byte 82 holds the host length and the text starts at 83, so a 9-character host needs a
    // record of exactly 93 bytes. A record of 82 bytes or less is expected to have 84 and
    // therefore fails, which keeps the later read of byte 82 in bounds.
    size_t l_expected = l_size > 82 ? 84 + (size_t)l_value[82] : 84;
    if (l_size != l_expected) {
        log_it(ZYR_LOG_WARNING, "node has bad size in base=%zu (must be %zu)", l_size, l_expected);
        free(l_value);
        return -7;
    }
    size_t l_host = l_value[82];
    // The extra zeroed byte leaves the copied host text terminated.
    a_info.assign(sizeof(zyr_chain_node_info_t) + l_host + 1, 0);
    auto *l_info = (zyr_chain_node_info_t *)a_info.data();
    memcpy(&l_info->node_addr, l_value, 8);
    memcpy(&l_info->ext_port, l_value + 80, 2);
    l_info->ext_host_len = (uint8_t)l_host;
    memcpy(l_info->ext_host, l_value + 83, l_host);
    free(l_value);
    return 0;
}

} // namespace

int zyr_chain_net_srv_stake_validator_reply_check(const void *reply, size_t size, const void *challenge,
                                                   size_t challenge_size, const zyr_hash_fast_t *key_hash,
                                                   zyr_validator_check_result_t *result)
{
    zyr_validator_check_result_t l_res = {};
    const auto *l_reply = (const uint8_t *)reply;
    // A short reply still fills the leading fields it covers, so the caller can see the version
    // and flags even when the verdict is negative.
    if (reply)
        memcpy(&l_res, l_reply, size < c_result_head ? size : c_result_head);
    // The size test has to come before the signature check, which relies on it. Both verdict
    // fields are set here, after the copy, so they never come from the reply.
    l_res.sign_correct = reply && challenge && key_hash && size >= ZYR_STAKE_VALIDATOR_READY_HEAD_SIZE &&
                         s_sign_correct(l_reply, size, challenge, challenge_size, key_hash);
    l_res.overall = l_res.sign_correct && (l_res.flags & c_ready_flags) == c_ready_flags;
    if (result)
        *result = l_res;
    return l_res.overall;
}

bool zyr_chain_net_srv_stake_chain_net_packet_in(zyr_stream_ch_t *ch, uint8_t type, const void *data, size_t size)
{
    if (!ch || type != c_pkt_ready || !data || size < c_chain_net_head)
        return false;
    const auto *l_bytes = (const uint8_t *)data;
    uint16_t l_data_size;
    uint64_t l_net_id;
    memcpy(&l_data_size, l_bytes + 2, sizeof(l_data_size));
    memcpy(&l_net_id, l_bytes + 4, sizeof(l_net_id));
    // A 20-byte packet may announce at most 8 payload bytes. Bytes beyond the announced size are
    // dropped.
    if (l_data_size > size - c_chain_net_head)
        return false;
    std::lock_guard l_guard(s_pending_lock);
    auto l_it = s_pending.find(ch);
    // The reply must name the network that was asked, and the first one wins: a second reply must
    // not change the buffer once the waiter may be reading it.
    if (l_it == s_pending.end() || l_it->second->net_id != l_net_id || l_it->second->answered)
        return false;
    try {
        l_it->second->reply.assign(l_bytes + c_chain_net_head, l_bytes + c_chain_net_head + l_data_size);
    } catch (const std::bad_alloc &) {
        zyr_log_alloc_error();
        // The waiter stays unanswered here and may still take a later reply before its time runs
        // out.
        return false;
    }
    l_it->second->answered = true;
    // Wakes the waiters of all channels; each one tests its own flag and goes back to sleep if the
    // reply was not for it.
    s_pending_cv.notify_all();
    return true;
}

int zyr_chain_net_srv_stake_check_validator_on_channel(zyr_stream_ch_t *ch, uint64_t net_id,
                                                       const zyr_hash_fast_t *key_hash,
                                                       zyr_validator_check_result_t *result, int time_response_ms)
{
    if (!ch || !key_hash) {
        zyr_log_sanity();
        return -10;
    }
    uint8_t l_challenge[ZYR_STAKE_VALIDATOR_CHALLENGE_SIZE] = {};
    randombytes(l_challenge, sizeof(l_challenge));
    pending_check l_wait;
    l_wait.net_id = net_id;
    {
        // Registration comes before the request is sent, because a fast reply would otherwise find
        // no waiter and be refused.
        std::lock_guard l_guard(s_pending_lock);
        if (!s_pending.emplace(ch, &l_wait).second) {
            log_it(ZYR_LOG_WARNING, "A validator check already waits on this channel");
            return -10;
        }
    }
    std::vector<uint8_t> l_pkt = s_chain_net_pkt(net_id, l_challenge, sizeof(l_challenge));
    size_t l_written =
        zyr_stream_ch_pkt_write_mt(ch->stream_worker, ch->uuid, c_pkt_ready_request, l_pkt.data(), l_pkt.size());
    std::unique_lock l_lock(s_pending_lock);
    if (!l_written) {
        s_pending.erase(ch);
        return -10;
    }
    // The flag is tested before sleeping, so a reply that came in before this line is not missed.
    // A negative time counts as 0, which leaves just that test.
    bool l_answered = s_pending_cv.wait_for(l_lock, std::chrono::milliseconds(time_response_ms > 0 ? time_response_ms : 0),
                                            [&] { return l_wait.answered; });
    // Once the entry is gone under the lock, the handler can no longer reach this waiter, so the
    // reply can be read below without the lock.
    s_pending.erase(ch);
    l_lock.unlock();
    if (!l_answered) {
        log_it(ZYR_LOG_WARNING, "No validator-ready reply within %d ms", time_response_ms);
        // Silence gives the same 0 as a failed reply, but here the result structure is left
        // unwritten.
        return 0;
    }
    return zyr_chain_net_srv_stake_validator_reply_check(l_wait.reply.data(), l_wait.reply.size(), l_challenge,
                                                          sizeof(l_challenge), key_hash, result);
}

int zyr_chain_net_srv_stake_check_validator(zyr_chain_net_t *net, const zyr_hash_fast_t *tx_hash,
                                            zyr_validator_check_result_t *result, int time_connect_ms,
                                            int time_response_ms)
{
    if (!net || !tx_hash) {
        zyr_log_sanity();
        return -11;
    }
    zyr_chain_datum_tx_t *l_tx = net->ledger ? zyr_ledger_tx_find_datum_by_hash(net->ledger, tx_hash, nullptr, false) : nullptr;
    if (!l_tx)
        return -11;
    zyr_chain_tx_out_cond_t *l_cond =
        zyr_chain_datum_tx_out_cond_get(l_tx, ZYR_CHAIN_TX_OUT_COND_SUBTYPE_SRV_STAKE_POS_DELEGATE, nullptr);
    if (!l_cond)
        return -4;
    const zyr_hash_fast_t l_key_hash = l_cond->subtype_body.srv_stake_pos_delegate.signing_addr.hash;
    std::vector<uint8_t> l_info;
    // Passes on -6 when the node has no stored record and -7 when the record's size is wrong.
    if (int l_ret = s_node_info(net, l_cond->subtype_body.srv_stake_pos_delegate.signer_node_addr, l_info))
        return l_ret;
    zyr_chain_node_client_t *l_client =
        zyr_chain_node_client_create_n_connect(net, (const zyr_chain_node_info_t *)l_info.data(), "N", nullptr, nullptr);
    if (!l_client)
        return -8;
    if (zyr_chain_node_client_wait(l_client, ZYR_NODE_CLIENT_STATE_CONNECTED, time_connect_ms)) {
        zyr_chain_node_client_close_mt(l_client);
        return -9;
    }
    log_it(ZYR_LOG_NOTICE, "Stream connection established");
    zyr_stream_ch_t *l_ch = zyr_chain_node_client_get_stream_ch(l_client, 'N');
    int l_ret = l_ch ? zyr_chain_net_srv_stake_check_validator_on_channel(l_ch, net->id, &l_key_hash, result,
                                                                         time_response_ms)
                     : -10;
    // The channel was obtained from this client, so the client is closed only after the check has
    // finished with it.
    zyr_chain_node_client_close_mt(l_client);
    return l_ret;
}
