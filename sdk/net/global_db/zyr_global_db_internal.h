// Shared between the global-database modules only; not part of the API.
#pragma once

#include "sdk/net/global_db/zyr_global_db.h"

extern "C" {

uint64_t zyr_global_db_now_ns_internal(void);
// Converts store objects to public records (takes and frees the array); NULL for none.
zyr_global_db_obj_t *zyr_global_db_objs_from_store_internal(zyr_store_obj_t *a_objs, size_t a_count);
// Builds, signs and applies a local record with the new mark plus a_flags; a_ts 0 means now.
int zyr_global_db_write_local_internal(zyr_global_db_instance_t *a_dbi, const char *a_group, const char *a_key,
                                       const void *a_value, size_t a_value_len, uint8_t a_flags, uint64_t a_ts,
                                       bool a_sign_required);
// Applies the records in order, several in one driver transaction. Each record's answer stands
// on its own: one already held, older or refused leaves the others kept; only a failed write
// rolls the whole batch back and is the answer. Else 0 when every record is now held (stored,
// or already held in this or a newer form), or the last refusal's code. One record: its answer.
int zyr_global_db_set_raw_batch_internal(zyr_global_db_instance_t *a_dbi, zyr_store_obj_t *a_objs, size_t a_count);
int zyr_global_db_erase_group_internal(const char *a_group, const void *a_value, size_t a_value_len);
// Runs one channel 'D' packet of a peer at once, in the caller's thread, as the processing
// thread would (for the fuzz target of the packet readers).
void zyr_global_db_ch_run_internal(uint8_t a_type, zyr_stream_node_addr_t a_sender, const void *a_data, size_t a_size);
// Bytes peers' records are counted to hold in the group (for tests).
size_t zyr_global_db_ch_group_bytes_internal(const char *a_group);
// Bytes the sender's records are counted to hold over all groups together (for tests).
size_t zyr_global_db_ch_member_bytes_internal(zyr_stream_node_addr_t a_sender);
// Told by the driver layer of each object it wrote or erased (once its batch holds): a peer's
// record counted under that key whose record is gone (erased, or replaced by one of another
// hash) and every counted record of a group erased whole stop counting.
void zyr_global_db_ch_written_internal(const zyr_store_obj_t *a_obj);
// Drops every count of peers' records (another driver's store is in use).
void zyr_global_db_ch_forget_internal(void);
// Counted records of peers over all groups (for tests).
size_t zyr_global_db_ch_held_count_internal(void);
// True when the channel has no job waiting and none running (for tests).
bool zyr_global_db_ch_idle_internal(void);
// Bytes the sender has waiting for the processing threads, and the bound all senders' waiting
// bytes share (for tests).
size_t zyr_global_db_ch_waiting_bytes_internal(zyr_stream_node_addr_t a_sender);
size_t zyr_global_db_ch_waiting_bound_internal(void);
// Queues one channel 'D' packet for the processing threads as if it came over a link of the
// address group a_link_group (for tests).
void zyr_global_db_ch_queue_internal(uint8_t a_type, zyr_stream_node_addr_t a_sender, const char *a_link_group,
                                     const void *a_data, size_t a_size);
// How many times the heaps were trimmed for memory freed in bulk (for tests).
size_t zyr_global_db_trims_internal(void);
// Trims the heaps when anything was freed since the last trim and that trim is 10 s old: what
// falls short of the sum a trim waits for goes back once the work that freed it is over. The
// clusters' synchronisation step calls it.
void zyr_global_db_memory_settle_internal(void);
// Notes a synchronisation start this node sent the peer, so that the pages it answers with are read.
void zyr_global_db_ch_start_sent_internal(zyr_stream_node_addr_t a_peer, const char *a_group);
int zyr_global_db_del_internal(zyr_global_db_instance_t *a_dbi, const char *a_group, const char *a_key,
                               const void *a_value, size_t a_value_len);
// Installs the link manager's hot list kept in the database's local groups (false: takes it away).
void zyr_global_db_hot_list_install_internal(bool a_installed);
}

// A user of clusters: the lookups in an instance's cluster list and every use of a cluster found
// there happen while one of these lives. Adding and deleting a cluster take the same lock
// exclusively, so a delete waits until no apply, timer tick or channel callback still holds the
// cluster it frees. Nested users on one thread lock once.
class zyr_global_db_clusters_use {
public:
    zyr_global_db_clusters_use();
    ~zyr_global_db_clusters_use();
    zyr_global_db_clusters_use(const zyr_global_db_clusters_use &) = delete;
    zyr_global_db_clusters_use &operator=(const zyr_global_db_clusters_use &) = delete;
};
