// TESSAL messages: sending, the store of the round's messages, the intake of peers' copies with
// its byte bounds, and the peers' versions.
#pragma once

#include <string>

#include "chain/node/consensus/zyr_chain_cs_tessal_session.h"

// ---- messages ----
void zyr_chain_tessal_message_send(zyr_chain_tessal_session_t *session, uint8_t type,
                                   const zyr_hash_fast_t *candidate_hash, const void *data, size_t data_size,
                                   const zyr_tessal_validators &validators);
// True when the copy went to a link toward the validator (or into this node's own queue); false
// when no link to it is up, or the copy could not be made.
bool zyr_chain_tessal_message_send_single(zyr_chain_tessal_session_t *session,
                                          const zyr_chain_tessal_validator_t *validator, uint8_t type,
                                          uint16_t version, const zyr_hash_fast_t *candidate_hash, const void *data,
                                          size_t data_size);
// Whether a link toward the validator is up now (always for this node itself, and with a test's
// packet sender): a copy made for it may find one.
bool zyr_chain_tessal_link_up(const zyr_chain_tessal_session_t *session, const zyr_chain_tessal_validator_t *validator);
// The duplicate key of a stored message: sender, candidate and kind of say.
std::string zyr_chain_tessal_say_key(const uint8_t *message, size_t message_size, const zyr_chain_addr_t *signing_addr);
// False when the message was not stored (a bound or memory).
bool zyr_chain_tessal_message_chain_add(zyr_chain_tessal_session_t *session, const uint8_t *message,
                                        size_t message_size, const zyr_hash_fast_t *message_hash,
                                        const zyr_chain_addr_t *signing_addr);
// The network's packet sender, replaceable by tests (NULL restores zyr_stream_ch_pkt_send_by_addr).
typedef int (*zyr_chain_tessal_pkt_send_t)(uint64_t node_addr, uint8_t ch_id, uint8_t type, const void *data,
                                           size_t size);
void zyr_chain_tessal_set_pkt_send(zyr_chain_tessal_pkt_send_t send);

// ---- intake ----
// After intake the message goes to the handler by type; the next part sets it (NULL: none).
typedef void (*zyr_chain_tessal_type_handler_t)(zyr_chain_tessal_session_t *session, const uint8_t *message,
                                                size_t message_size, const zyr_hash_fast_t *message_hash,
                                                const zyr_chain_addr_t *signing_addr, uint16_t previous_version);
void zyr_chain_tessal_set_type_handler(zyr_chain_tessal_type_handler_t handler);
void zyr_chain_tessal_session_packet_in(zyr_chain_tessal_session_t *session, const uint64_t *sender,
                                        uint8_t *message, size_t message_size);
bool zyr_chain_tessal_process_incoming_message(void *item);
void zyr_chain_tessal_sync_queue_add(zyr_chain_tessal_session_t *session, const uint8_t *message,
                                     size_t message_size);
// ---- intake byte bounds (processing thread, except the queue pair) ----
// Whether the sender is a validator for the bounds.
bool zyr_chain_tessal_bounds_is_validator(const zyr_chain_tessal_session_t *session, const zyr_chain_addr_t *addr);
// Room in the round's table for a message of the sender: true when it may be stored (other
// keys' messages may have been dropped for it); false, with the sender warned once, when not.
bool zyr_chain_tessal_bounds_round_room(zyr_chain_tessal_session_t *session, const zyr_chain_addr_t *addr,
                                        size_t size, bool validator);
// The same for a copy parked under key; records it when true.
bool zyr_chain_tessal_bounds_sync_park(zyr_chain_tessal_session_t *session, const std::string &key,
                                       const zyr_chain_addr_t *addr, size_t size);
// The same bytes once: a received copy whose hash is neither waiting in the processing
// thread's queue nor parked in the sync queue is recorded as waiting (true); another copy is
// refused (false). Released when the copy has been processed. Any thread.
bool zyr_chain_tessal_intake_hash_take(zyr_chain_tessal_session_t *session, const zyr_hash_fast_t *hash);
void zyr_chain_tessal_intake_hash_release(zyr_chain_tessal_session_t *session, const zyr_hash_fast_t *hash);
// A copy parked in the sync queue (false when the same bytes are parked already); all of them
// when the sync queue is emptied.
bool zyr_chain_tessal_sync_hash_add(zyr_chain_tessal_session_t *session, const zyr_hash_fast_t *hash);
void zyr_chain_tessal_sync_hashes_clear(zyr_chain_tessal_session_t *session);
// Whether the node at that address signs for a validator: a delegated key of the network names
// it (or, in PoA mode, a PoA validator's record). Any thread.
bool zyr_chain_tessal_bounds_validator_node(const zyr_chain_tessal_session_t *session, uint64_t node_addr,
                                            size_t *validators_out = nullptr);
// A copy from node `sender` for the processing thread: true when it may be queued (counted in
// the sender's share; *validator_node says which kind of share, the release needs it); loopback
// copies always may, uncounted. A sender that meets its bound is warned about once (again after its share
// has drained). The release subtracts the copy once the thread has taken it in. Any thread.
bool zyr_chain_tessal_bounds_queue_take(zyr_chain_tessal_session_t *session, uint64_t sender, bool loopback,
                                        size_t size, bool *validator_node);
void zyr_chain_tessal_bounds_queue_release(zyr_chain_tessal_session_t *session, uint64_t sender, size_t size,
                                           bool validator_node);
// The intake's door, before a received message is queued (its signature is not checked yet):
// true when the key its signature record names is a validator's (a PoA validator's, or
// delegated in the stake registry, active or not). Any thread.
bool zyr_chain_tessal_bounds_door(const zyr_chain_tessal_session_t *session, const uint8_t *message, size_t size,
                                  zyr_chain_addr_t *key_out);
// Channel 'E': checks a received packet and queues it to its session; true when queued.
bool zyr_chain_tessal_packet_deliver(uint64_t sender, uint8_t type, const void *data, size_t size);

// ---- peer versions ----
// 0 when the cache has no entry for the address (all 77 bytes).
uint16_t zyr_chain_tessal_peer_version_get(const zyr_chain_tessal_session_t *session,
                                           const zyr_chain_addr_t *signing_addr);
void zyr_chain_tessal_peer_version_set(zyr_chain_tessal_session_t *session, const zyr_chain_addr_t *signing_addr,
                                       uint16_t version);
uint16_t zyr_chain_tessal_peer_version_resolve(zyr_chain_tessal_session_t *session,
                                               const zyr_chain_tessal_validator_t *validator, uint16_t fallback);
void zyr_chain_tessal_peer_versions_cleanup(zyr_chain_tessal_session_t *session,
                                            const zyr_tessal_validators &validators);

