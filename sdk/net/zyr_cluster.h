/*
 * Stream clusters: named sets of peer nodes, each member with a role, addressed as a whole by
 * the link manager, the global database and the gossip channel.
 *
 * Registry: registered clusters are found by GUUID and, when named, by mnemonic; role-only
 * clusters (type ZYR_CLUSTER_TYPE_ROLE) are never registered. Lock order: the registry lock
 * before a members lock, never the reverse. on_member_removed runs with the members write lock
 * held and must not call back into the same cluster; on_member_added runs after it is released.
 */
#pragma once

#include <stdbool.h>
#include <stddef.h>
#include <stdint.h>
#include <pthread.h>

#include "sdk/core/zyr_common.h"
#include "sdk/core/zyr_list.h"
#include "sdk/core/zyr_uuid.h"

#ifdef __cplusplus
extern "C" {
#endif

enum {
    ZYR_CLUSTER_TYPE_EMBEDDED = 1,   // link-managed
    ZYR_CLUSTER_TYPE_AUTONOMIC = 2,  // link-managed, with static links
    ZYR_CLUSTER_TYPE_ROLE = 5        // role-only, never registered
};

typedef struct zyr_cluster zyr_cluster_t;
typedef struct zyr_cluster_member zyr_cluster_member_t;
typedef void (*zyr_cluster_member_callback_t)(zyr_cluster_member_t *a_member, void *a_arg);

struct zyr_cluster_member {
    zyr_stream_node_addr_t addr;
    int role;
    void *info;  // owned, freed with the member
    zyr_cluster_t *cluster;
};

typedef struct zyr_cluster_members zyr_cluster_members_t;  // private table

struct zyr_cluster {
    char *mnemonic;  // owned, may be NULL
    zyr_guuid_t guuid;
    int type;
    int status;  // 1 active, 0 inactive
    pthread_rwlock_t member_lock;
    zyr_cluster_members_t *members;
    zyr_cluster_member_callback_t on_member_added;
    zyr_cluster_member_callback_t on_member_removed;
    void *callback_arg;
};

zyr_cluster_t *zyr_cluster_new(const char *a_mnemonic, const zyr_guuid_t *a_guuid, int a_type);
void zyr_cluster_delete(zyr_cluster_t *a_cluster);
zyr_cluster_t *zyr_cluster_find(const zyr_guuid_t *a_guuid);      // borrowed or NULL
zyr_cluster_t *zyr_cluster_by_mnemonim(const char *a_mnemonic);  // borrowed or NULL

// The new member (owned by the cluster) or NULL when the address is already a member. a_info
// passes to the cluster only on success.
zyr_cluster_member_t *zyr_cluster_member_add(zyr_cluster_t *a_cluster, const zyr_stream_node_addr_t *a_addr,
                                             int a_role, void *a_info);
int zyr_cluster_member_delete(zyr_cluster_t *a_cluster, const zyr_stream_node_addr_t *a_addr);  // 0, 1 absent, -1
int zyr_cluster_member_find_role(zyr_cluster_t *a_cluster, const zyr_stream_node_addr_t *a_addr);
// Valid only while nobody deletes that member.
zyr_cluster_member_t *zyr_cluster_member_find_unsafe(zyr_cluster_t *a_cluster, const zyr_stream_node_addr_t *a_addr);
size_t zyr_cluster_members_count(zyr_cluster_t *a_cluster);
void zyr_cluster_members_register(zyr_cluster_t *a_cluster);
void zyr_cluster_delete_all_members(zyr_cluster_t *a_cluster);
// Owned array (free()) or NULL when none match; a_role -1 means any role.
zyr_stream_node_addr_t *zyr_cluster_get_all_members_addrs(zyr_cluster_t *a_cluster, size_t *a_count, int a_role);
zyr_stream_node_addr_t zyr_cluster_get_random_link(zyr_cluster_t *a_cluster);
void zyr_cluster_link_delete_from_all(zyr_list_t *a_clusters, const zyr_stream_node_addr_t *a_addr);
void zyr_cluster_broadcast(zyr_cluster_t *a_cluster, char a_ch_id, uint8_t a_type, const void *a_data, size_t a_size,
                           const zyr_stream_node_addr_t *a_exclude, size_t a_exclude_count);
// Owned text (free()); NULL cluster reports every link.
char *zyr_cluster_get_links_info(zyr_cluster_t *a_cluster);
// Owned json-c object (json_object_put) or NULL.
struct json_object *zyr_cluster_get_links_info_json(zyr_cluster_t *a_cluster);

#ifdef __cplusplus
}
#endif
