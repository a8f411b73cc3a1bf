// The steps the files of a TESSAL round share (its start, its states and its handlers by
// message type; the processing thread).
#pragma once

#include <string.h>

#include <string>

#include "chain/node/consensus/zyr_chain_cs_tessal_session.h"
#include "sdk/core/zyr_clock.h"

inline uint64_t zyr_tessal_now() { return (uint64_t)zyr_clock_wall_s(); }

inline std::string zyr_tessal_hex(const zyr_hash_fast_t &h)
{
    char buf[ZYR_HASH_FAST_STR_SIZE];
    zyr_chain_hash_fast_to_hex_str(&h, buf);
    return buf;
}

inline bool zyr_tessal_hash_eq(const zyr_hash_fast_t &a, const zyr_hash_fast_t &b)
{
    return !memcmp(&a, &b, sizeof(a));
}
inline bool zyr_tessal_is_blank(const zyr_hash_fast_t &h)
{
    static const zyr_hash_fast_t zero = {};
    return zyr_tessal_hash_eq(h, zero);
}
inline bool zyr_tessal_addr_eq(const zyr_chain_addr_t &a, const zyr_chain_addr_t &b)
{
    return !memcmp(&a, &b, sizeof(a));
}

inline const zyr_chain_tessal_message_hdr_t *zyr_tessal_hdr(const uint8_t *m)
{
    return (const zyr_chain_tessal_message_hdr_t *)m;
}
inline const uint8_t *zyr_tessal_data(const uint8_t *m) { return m + ZYR_CHAIN_TESSAL_MSG_HDR_SIZE; }

inline const char *zyr_tessal_net(const zyr_chain_tessal_session_t *s) { return zyr_tessal_net_name(s->chain); }
inline const char *zyr_tessal_chain(const zyr_chain_tessal_session_t *s) { return zyr_tessal_chain_name(s->chain); }
inline unsigned long long zyr_tessal_round(const zyr_chain_tessal_session_t *s)
{
    return (unsigned long long)s->round.id;
}

// The validator record of that address in the list, or NULL.
zyr_chain_tessal_validator_t *zyr_chain_tessal_validator_find(zyr_tessal_validators &list,
                                                              const zyr_chain_addr_t &addr);
// The chain's last block hash (blank when none): false when the chain has none.
bool zyr_chain_tessal_last_hash(zyr_chain_tessal_session_t *s, zyr_hash_fast_t *out);
// START_SYNC of the round's sync attempt to one validator, at that version: false when no link
// to it is up (see zyr_chain_tessal_message_send_single).
bool zyr_chain_tessal_send_sync_single(zyr_chain_tessal_session_t *s, const zyr_chain_tessal_validator_t *v,
                                       uint16_t version, const uint8_t *hash);
// On the state tick, in whatever state the round is (one that moved on may still be awaited by a
// validator it missed): this round's START_SYNC again to the validators it found no link to when
// it went out, as their links come up (none once the round is led forward); and the session's
// first START_SYNC starts its time-out once it reached enough validators for the minimum.
void zyr_chain_tessal_startsync_resend(zyr_chain_tessal_session_t *s, uint64_t now);
// Whether this node's signing address is in the list.
bool zyr_chain_tessal_me_in(const zyr_chain_tessal_session_t *s, const zyr_tessal_validators &list);
