/*
 * The global database: a replicated key-value store of named groups. Every group belongs to the
 * first global-database cluster (in insertion order) whose mask matches it; the cluster says who
 * may write, how long records live and to which nodes new records are announced.
 *
 * A process has at most one instance, the default one, which the node side installs; until
 * then every call answers with its sanity warning and failure value (the wallet's case).
 * Synchronous calls run in the caller's thread; asynchronous ones queue a request to a
 * processing thread and answer through their callback there. Every write goes through one
 * apply routine.
 */
#pragma once

#include <stdbool.h>
#include <stddef.h>
#include <stdint.h>

#include "sdk/core/zyr_common.h"
#include "sdk/core/zyr_list.h"
#include "sdk/core/zyr_uuid.h"
#include "sdk/crypto/zyr_enc_key.h"
#include "sdk/net/global_db/zyr_global_db_driver.h"
#include "sdk/net/global_db/zyr_global_db_pkt.h"
#include "sdk/net/zyr_cluster.h"

#ifdef __cplusplus
extern "C" {
#endif

enum {
    ZYR_GLOBAL_DB_RC_SUCCESS = 0,
    ZYR_GLOBAL_DB_RC_NOT_FOUND = 1,
    ZYR_GLOBAL_DB_RC_PROGRESS = 2,
    ZYR_GLOBAL_DB_RC_NO_RESULTS = -1,
    ZYR_GLOBAL_DB_RC_MEMORY = -3,
    ZYR_GLOBAL_DB_RC_ERROR = -6,
    ZYR_GLOBAL_DB_RC_CORRUPTED = -9,
    ZYR_GLOBAL_DB_RC_NO_CLUSTER = -11,
    ZYR_GLOBAL_DB_RC_HASH_EXISTS = -12,
    ZYR_GLOBAL_DB_RC_TIME_WINDOW = -13,
    ZYR_GLOBAL_DB_RC_NO_ACCESS = -14,
    ZYR_GLOBAL_DB_RC_NOT_OWNER = -16,
    ZYR_GLOBAL_DB_RC_SAME_RECORD = -17,
    ZYR_GLOBAL_DB_RC_OLDER = -18,
    ZYR_GLOBAL_DB_RC_SIGN_FAILED = -20
};

enum { ZYR_GDB_ROLE_NONMEMBER = -1, ZYR_GDB_ROLE_NOBODY = 0, ZYR_GDB_ROLE_GUEST = 1, ZYR_GDB_ROLE_USER = 2,
       ZYR_GDB_ROLE_ROOT = 3 };

typedef struct zyr_global_db_cluster zyr_global_db_cluster_t;

typedef struct zyr_global_db_instance {
    zyr_list_t *white_list;  // owned mask texts
    zyr_list_t *black_list;  // owned mask texts
    uint64_t ttl_limit;      // seconds, 0 = no bound
    zyr_global_db_cluster_t *clusters;
    zyr_enc_key_t *signing_key;  // borrowed, may be NULL
    uint32_t sync_idle_time;     // seconds
} zyr_global_db_instance_t;

typedef struct zyr_global_db_obj {
    char *key;       // owned
    uint8_t *value;  // owned, may be NULL
    size_t value_len;
    uint64_t timestamp;
    bool is_pinned;
} zyr_global_db_obj_t;

extern int g_zyr_global_db_debug_more __asm__("g_zyr_global_db_debug_more");

typedef void (*zyr_global_db_value_cb_t)(zyr_global_db_instance_t *a_dbi, int a_rc, const char *a_group,
                                         const char *a_key, const void *a_value, size_t a_value_len,
                                         uint64_t a_value_ts, bool a_is_pinned, void *a_arg);
typedef void (*zyr_global_db_raw_cb_t)(zyr_global_db_instance_t *a_dbi, int a_rc, zyr_store_obj_t *a_obj, void *a_arg);
typedef bool (*zyr_global_db_values_cb_t)(zyr_global_db_instance_t *a_dbi, int a_rc, const char *a_group,
                                          size_t a_total, size_t a_count, zyr_global_db_obj_t *a_values, void *a_arg);
typedef bool (*zyr_global_db_raw_values_cb_t)(zyr_global_db_instance_t *a_dbi, int a_rc, const char *a_group,
                                              size_t a_total, size_t a_count, zyr_store_obj_t *a_values, void *a_arg);

// Instance life cycle for the node side and tests; the wallet never calls these. The new
// instance is owned by the caller; set_default(NULL) uninstalls it. Delete frees its clusters.
zyr_global_db_instance_t *zyr_global_db_instance_new(uint64_t a_ttl_limit, zyr_enc_key_t *a_signing_key,
                                                     uint32_t a_sync_idle_time);
void zyr_global_db_instance_delete(zyr_global_db_instance_t *a_dbi);
void zyr_global_db_instance_set_default(zyr_global_db_instance_t *a_dbi);
zyr_global_db_instance_t *zyr_global_db_instance_get_default(void);

// Told of each record the driver now holds written or erased (its group and key, the key NULL
// for a group erased whole), once its batch holds, on the writer's thread: a reader that keeps
// what it read learns what changed without reading the group again. One listener; NULL none.
// It must be quick and must not write to the database. The strings are borrowed for the call.
typedef void (*zyr_global_db_written_cb_t)(const char *a_group, const char *a_key);
void zyr_global_db_written_cb_set(zyr_global_db_written_cb_t a_cb);

// Synchronous calls. Returned values, keys, arrays are owned by the caller.
uint8_t *zyr_global_db_get_sync(const char *a_group, const char *a_key, size_t *a_value_len, bool *a_is_pinned,
                                uint64_t *a_ts);
zyr_store_obj_t *zyr_global_db_get_raw_sync(const char *a_group, const char *a_key);  // zyr_store_obj_free(o, 1)
uint64_t zyr_global_db_get_del_ts_sync(const char *a_group, const char *a_key);
uint8_t *zyr_global_db_get_last_sync(const char *a_group, char **a_key, size_t *a_value_len, bool *a_is_pinned,
                                     uint64_t *a_ts);
zyr_global_db_obj_t *zyr_global_db_get_all_sync(const char *a_group, size_t *a_count);  // zyr_global_db_objs_delete
zyr_store_obj_t *zyr_global_db_get_all_raw_sync(const char *a_group, size_t *a_count);  // zyr_store_obj_free
int zyr_global_db_set_sync(const char *a_group, const char *a_key, const void *a_value, size_t a_value_len, bool a_pin);
int zyr_global_db_set_raw_sync(zyr_store_obj_t *a_objs, size_t a_count);
int zyr_global_db_del_sync(const char *a_group, const char *a_key);
int zyr_global_db_erase_table_sync(const char *a_group);
bool zyr_global_db_group_match_mask(const char *a_group, const char *a_mask);
bool zyr_global_db_isalnum_group_key(const zyr_store_obj_t *a_obj, bool a_key_required);
void zyr_global_db_objs_delete(zyr_global_db_obj_t *a_objs, size_t a_count);
// The single entry of every write: checks the record against its cluster and stores it.
int zyr_global_db_set_raw_one(zyr_global_db_instance_t *a_dbi, zyr_store_obj_t *a_obj);

// Asynchronous calls: 0 queued, -6 failed check, -3 memory, or a queuing failure code.
int zyr_global_db_get(const char *a_group, const char *a_key, zyr_global_db_value_cb_t a_cb, void *a_arg);
int zyr_global_db_get_raw(const char *a_group, const char *a_key, zyr_global_db_raw_cb_t a_cb, void *a_arg);
int zyr_global_db_get_del_ts(const char *a_group, const char *a_key, zyr_global_db_value_cb_t a_cb, void *a_arg);
int zyr_global_db_get_last(const char *a_group, zyr_global_db_value_cb_t a_cb, void *a_arg);
int zyr_global_db_get_last_raw(const char *a_group, zyr_global_db_raw_cb_t a_cb, void *a_arg);
int zyr_global_db_get_all(const char *a_group, size_t a_page_size, zyr_global_db_values_cb_t a_cb, void *a_arg);
int zyr_global_db_get_all_raw(const char *a_group, size_t a_page_size, zyr_global_db_raw_values_cb_t a_cb,
                              void *a_arg);
int zyr_global_db_set(const char *a_group, const char *a_key, const void *a_value, size_t a_value_len, bool a_pin,
                      zyr_global_db_value_cb_t a_cb, void *a_arg);
// Whether a write's code is the database's own verdict on the record (kept, already held,
// older, refused by a rule: no cluster, no access, not the owner, out of the time window)
// rather than a failure to write it: written again, or asked of a peer, it would come to the
// same.
bool zyr_global_db_rc_is_verdict(int a_rc);
// Whether the code leaves the record as asked: written, already held (the same record, an older
// one than that kept), or a deletion of what was already gone.
bool zyr_global_db_rc_is_held(int a_rc);
int zyr_global_db_set_raw(zyr_store_obj_t *a_objs, size_t a_count, zyr_global_db_raw_values_cb_t a_cb, void *a_arg);
// Takes the array and every key and value in it, and frees them after the callback.
int zyr_global_db_set_multiple_zc(const char *a_group, zyr_global_db_obj_t *a_values, size_t a_count,
                                  zyr_global_db_values_cb_t a_cb, void *a_arg);
int zyr_global_db_pin(const char *a_group, const char *a_key, zyr_global_db_value_cb_t a_cb, void *a_arg);
int zyr_global_db_unpin(const char *a_group, const char *a_key, zyr_global_db_value_cb_t a_cb, void *a_arg);
int zyr_global_db_del(const char *a_group, const char *a_key, zyr_global_db_value_cb_t a_cb, void *a_arg);
int zyr_global_db_del_ex(const char *a_group, const char *a_key, const void *a_value, size_t a_value_len,
                         zyr_global_db_value_cb_t a_cb, void *a_arg);
int zyr_global_db_erase_table(const char *a_group, zyr_global_db_value_cb_t a_cb, void *a_arg);
int zyr_global_db_flush(zyr_global_db_value_cb_t a_cb, void *a_arg);

// ---- clusters ----
typedef void (*zyr_global_db_notifier_t)(zyr_store_obj_t *a_obj, void *a_arg);
typedef struct zyr_global_db_notifier zyr_global_db_notifier_t_rec;
// A cluster's own check of a peer's record before it is applied: the record, the record kept
// under its key (NULL when none; a tombstone has ZYR_GLOBAL_DB_RECORD_DEL), the signer's role
// in the cluster, and the cluster's argument. Answers one of these.
enum {
    ZYR_GDB_INTAKE_REFUSE = -1,  // not applied
    ZYR_GDB_INTAKE_RULES = 0,    // the cluster's usual rules decide
    ZYR_GDB_INTAKE_OVER = 1      // may replace the kept record whoever signed it (the time order still holds)
};
typedef int (*zyr_global_db_intake_t)(const zyr_store_obj_t *a_obj, const zyr_store_obj_t *a_stored, int a_role,
                                      void *a_arg);

struct zyr_global_db_cluster {
    char *group_mask;  // owned
    zyr_cluster_t *links_cluster;
    zyr_cluster_t *role_cluster;
    int nonmember_role;
    uint64_t ttl;  // seconds, 0 = unlimited
    bool owner_may_overwrite;
    zyr_global_db_notifier_t_rec *notifiers;
    zyr_global_db_instance_t *instance;
    zyr_global_db_cluster_t *prev, *next;
    int sync_state;
    uint64_t last_activity;
    zyr_stream_node_addr_t sync_link;
    void *link_manager;
    bool links_cluster_owned;  // created by this cluster (deleted with it when nobody shares it)
    volatile bool sync_stop;   // asks the synchronisation timer to end
    void *sync_timer;          // private timer state
    // A writer below ROOT writes only the record whose key is its own node address text (the
    // address its signature stands for, "%04hX::%04hX::%04hX::%04hX"); set by the cluster's maker.
    bool key_is_signer;
    // Set before records flow: the cluster takes the group its mask names alone (not the groups
    // the mask matches), and its check of peers' records (NULL: none).
    bool group_only;
    zyr_global_db_intake_t intake;
    void *intake_arg;
};

zyr_global_db_cluster_t *zyr_global_db_cluster_add(zyr_global_db_instance_t *a_dbi, const char *a_mnemonic,
                                                   zyr_guuid_t a_guuid, const char *a_group_mask, uint64_t a_ttl,
                                                   bool a_owner_may_overwrite, int a_nonmember_role, int a_links_type);
// Waits for the cluster's users in flight and frees it. A links cluster it made passes to another
// listed cluster that shares it; when none does it is returned, for the caller to delete (NULL
// otherwise): this layer never deletes a links cluster itself.
zyr_cluster_t *zyr_global_db_cluster_delete(zyr_global_db_cluster_t *a_cluster);
zyr_cluster_member_t *zyr_global_db_cluster_member_add(zyr_global_db_cluster_t *a_cluster,
                                                       const zyr_stream_node_addr_t *a_addr, int a_role);
zyr_global_db_cluster_t *zyr_global_db_cluster_by_group(zyr_global_db_instance_t *a_dbi, const char *a_group);
// Asks every other member of the group's links cluster for the group's records this node lacks
// (a start of the group from its first record, whether or not this node holds any): how many
// were asked, 0 when no cluster takes the group.
size_t zyr_global_db_cluster_catch_up(zyr_global_db_instance_t *a_dbi, const char *a_group);
void zyr_global_db_cluster_broadcast(zyr_global_db_cluster_t *a_cluster, const zyr_store_obj_t *a_obj);
void zyr_global_db_cluster_notify(zyr_global_db_cluster_t *a_cluster, const zyr_store_obj_t *a_obj);
// 0 added, -1 bad argument, -3 memory.
int zyr_global_db_cluster_add_notify(zyr_global_db_cluster_t *a_cluster, zyr_global_db_notifier_t a_cb, void *a_arg);
bool zyr_global_db_ch_check_store_obj(const zyr_store_obj_t *a_obj, zyr_stream_node_addr_t a_sender);
// The 32-byte gossip hash of a record: its record hash followed by 16 zero bytes.
void zyr_global_db_cluster_gossip_hash(const zyr_store_obj_t *a_obj, uint8_t a_out[32]);

// ---- the exchange channel 'D' (zyr_global_db_ch.cpp) ----
#define ZYR_GLOBAL_DB_CH_ID 'D'
enum { ZYR_GLOBAL_DB_PKT_SYNC_START = 0, ZYR_GLOBAL_DB_PKT_GROUP_REQUEST = 1, ZYR_GLOBAL_DB_PKT_REQUEST = 2,
       ZYR_GLOBAL_DB_PKT_HASHES = 3, ZYR_GLOBAL_DB_PKT_RECORD_PACK = 4 };
// Registers channel 'D' and the gossip payload callback of 'D' (the gossip channel itself is
// zyr_stream_ch_gossip_init's). Once per process; 0.
int zyr_global_db_ch_init(void);
// Told of each record a peer sent that passed its check, before it is applied (on a processing
// thread); false: the record is refused (neither stored nor passed on). NULL: nobody. Set at
// start-up.
typedef bool (*zyr_global_db_ch_store_hook_t)(const zyr_store_obj_t *a_obj, zyr_stream_node_addr_t a_sender);
void zyr_global_db_ch_set_store_hook(zyr_global_db_ch_store_hook_t a_hook);
// Memory this process freed in bulk (peers' records, their packets, whole groups read and
// freed): the bytes are summed, and each time the sum passes 8 MiB the C library is asked to
// give the free pages of its heaps back to the system, so that what a flood took comes back
// once its records are gone; less than that goes back once the last trim is 10 s old (the
// clusters' synchronisation step looks once a second). Any thread; cheap below the sum.
void zyr_global_db_memory_freed(size_t a_bytes);

// ---- pinned records ----
// Called by the apply for a record with the pinned mark outside a pinned group.
void zyr_global_db_pinned_add(zyr_global_db_instance_t *a_dbi, const zyr_store_obj_t *a_obj);
// Deletes the pinned copy of a source record (after an unpinned write over a pinned one).
void zyr_global_db_pinned_remove(const char *a_group, const char *a_key);
// The pin re-write; 0, -1 no such record, -6 failure.
int zyr_global_db_pin_sync(zyr_global_db_instance_t *a_dbi, const char *a_group, const char *a_key, bool a_pin);
// One pass of the pinned-record check (the timer runs it on a processing thread).
void zyr_global_db_pinned_check(void);
// Minimal TTL of pinned records in ns, and the period of the check timer in ms (0: no timer).
uint64_t zyr_global_db_pinned_minimal_ttl(void);
uint64_t zyr_global_db_pinned_timer_period_ms(void);
// Stops the check timer and resets the minimal TTL (node shutdown, tests).
void zyr_global_db_pinned_reset(void);

#ifdef __cplusplus
}
#endif
