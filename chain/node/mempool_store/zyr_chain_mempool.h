/*
 * The mempool of a chain: datums waiting for a block, one record each in the chain's
 * global-database group "<network>.chain-<chain>.mempool", keyed by "0x" and the 64
 * upper-case hex digits of the datum hash, valued by the packed datum (15 + payload bytes).
 *
 * The datum hash is SHA3-256 of the payload, or of the 15-byte header for an empty payload.
 * Without a global database (the wallet's case) every store fails and every read finds
 * nothing. The global database does the locking; the only state kept here is the table of
 * the links records came in over (zyr_chain_mempool_arrival_note).
 */
#pragma once

#include <stdbool.h>
#include <stddef.h>
#include <stdint.h>

#include "chain/common/zyr_chain.h"
#include "chain/common/zyr_chain_datum.h"

#ifdef __cplusplus
extern "C" {
#endif

struct json_object;

/* The datum hash as defined above; false for NULL arguments. */
bool zyr_chain_datum_calc_hash(const zyr_chain_datum_t *datum, zyr_hash_fast_t *out);
/* Stores the datum (the caller keeps it) in the chain's mempool. New hash text (caller frees):
 * the record key when hash_out_type is "hex", else the Base58 text of the hash; NULL when
 * nothing was stored. */
char *zyr_chain_mempool_datum_add(const zyr_chain_datum_t *datum, const zyr_chain_t *chain,
                                  const char *hash_out_type);
/* New copy (caller frees) of the datum stored under the hex key or the Base58 hash text, or
 * NULL (also for a stored value whose sizes disagree). */
zyr_chain_datum_t *zyr_chain_mempool_datum_get(const zyr_chain_t *chain, const char *key_text);
/* Removes empty, mis-sized, mis-keyed, stale (older than 3 days) records and decrees of a
 * wrong size; *removed (may be NULL) gets the count. */
void zyr_chain_mempool_filter(const zyr_chain_t *chain, int *removed);
/* True when a transaction waiting in the mempool of the network's transaction chain spends
 * output out_idx of tx_hash (in and in_cond items only). */
bool zyr_chain_mempool_out_is_used(uint64_t net_id, const zyr_hash_fast_t *tx_hash, int out_idx);
/* Appends to the JSON array the hash texts of waiting shared-funds takes spending from
 * final_tx_hash; returns how many. */
int zyr_chain_shared_tx_find_in_mempool(const zyr_chain_t *chain, const zyr_hash_fast_t *final_tx_hash,
                                        struct json_object *hashes);
/* Notes that the record under key of the mempool group came in over the link to the node
 * link_addr (a peer's authenticated node address; 0 is ignored), before it is stored. The
 * waiting places are shared out by those links: a record's signer is whoever the sender chose,
 * the link is not. A record keeps the first ZYR_CHAIN_MEMPOOL_ARRIVAL_LINKS links it came over
 * (peers that race another's record to this node do not take it over unless they are that
 * many). The notes are counted in bytes (zyr_chain_mempool_arrival_note_cost each): each link's
 * at most ZYR_CHAIN_MEMPOOL_ARRIVAL_BYTES_PER_LINK over all groups (its oldest go first), so a
 * link's flood only ever pushes out its own notes, also in groups no pass reads. Past
 * ZYR_CHAIN_MEMPOOL_ARRIVAL_BYTES_ALL of all links (links that came and went; each link holding
 * notes counts a kilobyte of its own there beside them) the link holding the most bytes of
 * notes in groups no pass has read (zyr_chain_mempool_arrival_forget_to marks a group read)
 * loses its oldest, and only when none holds such notes, the link holding the most.
 * Thread-safe. */
#define ZYR_CHAIN_MEMPOOL_ARRIVAL_BYTES_PER_LINK ((size_t)6 << 20)
#define ZYR_CHAIN_MEMPOOL_ARRIVAL_BYTES_ALL (8 * ZYR_CHAIN_MEMPOOL_ARRIVAL_BYTES_PER_LINK)
#define ZYR_CHAIN_MEMPOOL_ARRIVAL_LINKS 16
void zyr_chain_mempool_arrival_note(const char *group, const char *key, uint64_t link_addr);
/* The bytes a note of the record under key of group holds: its entries and the group and key
 * strings, twice (the link's list of its notes and the table by group and key each keep them). */
size_t zyr_chain_mempool_arrival_note_cost(const char *group, const char *key);
/* Puts the links the record came over (at most ZYR_CHAIN_MEMPOOL_ARRIVAL_LINKS) into links_out,
 * in the order they came, forgets them, and returns how many; 0 when none was noted (this
 * node's own record, one noted before a restart, or one whose notes its links' later ones
 * pushed out). */
size_t zyr_chain_mempool_arrival_take(const char *group, const char *key, uint64_t *links_out);
/* The number of the last note made so far, and: forgets the group's notes up to that number
 * (a pass over the group's records, which takes the note of every record it read, forgets
 * what is left from before the pass before it read: notes of records that were never stored
 * or went; a note is made before its record is stored, so one made just before a read may be
 * of a record that read did not see yet). */
uint64_t zyr_chain_mempool_arrival_mark(void);
void zyr_chain_mempool_arrival_forget_to(const char *group, uint64_t mark);
/* True for the name of a chain's mempool group ("<network>.chain-<chain>.mempool"). */
bool zyr_chain_mempool_group_is(const char *group);
/* A record a mempool group may hold: the value is a whole datum and the key its hash ("0x" and 64
 * upper-case hexadecimal digits, as zyr_chain_mempool_datum_add writes it). */
bool zyr_chain_mempool_record_fits(const char *key, const void *value, size_t value_len);
/* True when a peer's record under key of group is worth a note: group is the mempool group of a
 * chain of a registered network (letter case aside, as groups match) and key has the datum
 * hash's form ("0x" and 64 upper-case hex digits). Any other record is never read by a pass:
 * a note of it would only hold memory (group and key strings of up to 64 KiB each). */
bool zyr_chain_mempool_arrival_note_fits(const char *group, const char *key);
/* The chain of the node's networks whose mempool group that is, or NULL. */
zyr_chain_t *zyr_chain_mempool_group_chain(const char *group);

#ifdef __cplusplus
}
#endif
