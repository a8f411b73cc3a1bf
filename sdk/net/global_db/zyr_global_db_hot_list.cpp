// The link manager's hot list in the global database: per network the local group
// "local.nodes.heated.0x<network id, 16 hex digits>", one record a node tried (its address text
// the key, an empty value, the record's time when it was tried). Installed into the link manager
// with the default instance (zyr_global_db_instance_set_default), which the link manager, on a
// floor below the database, reaches only through zyr_link_manager_hot_list_t.
#include "sdk/net/global_db/zyr_global_db_internal.h"

#include <stdio.h>
#include <stdlib.h>

#include <string>

#include "sdk/core/zyr_clock.h"
#include "sdk/core/zyr_log.h"
#include "sdk/net/zyr_link_manager.h"

#define LOG_TAG "zyr_link_manager"

namespace {

const char s_heated_group_local_prefix[] = "local.nodes.heated.0x";
constexpr uint64_t c_hot_ns = 900ULL * 1000000000ULL;

std::string s_heated_group(uint64_t a_net_id) {
    char l_buf[64];
    snprintf(l_buf, sizeof(l_buf), "%s%016llx", s_heated_group_local_prefix, (unsigned long long)a_net_id);
    return l_buf;
}

void s_hot_clear(void) {
    zyr_list_t *l_groups = zyr_global_db_driver_get_groups_by_mask(s_heated_group_local_prefix);
    for (zyr_list_t *l_it = l_groups; l_it; l_it = l_it->next) zyr_global_db_erase_table_sync((const char *)l_it->data);
    zyr_list_free_full(l_groups, free);
}

void s_hot_add(uint64_t a_net_id, const zyr_stream_node_addr_t *a_addr) {
    zyr_global_db_set_sync(s_heated_group(a_net_id).c_str(), zyr_stream_node_addr_to_str_static_(*a_addr).s, nullptr,
                           0, false);
}

zyr_stream_node_addr_t *s_hot_read(uint64_t a_net_id, size_t *a_count) {
    *a_count = 0;
    std::string l_group = s_heated_group(a_net_id);
    size_t l_count = 0;
    zyr_global_db_obj_t *l_objs = zyr_global_db_get_all_sync(l_group.c_str(), &l_count);
    if (!l_objs) {
        log_it(ZYR_LOG_DEBUG, "Hot list is empty");
        return nullptr;
    }
    uint64_t l_now = zyr_clock_wall_ns();
    zyr_stream_node_addr_t *l_ret = (zyr_stream_node_addr_t *)calloc(l_count, sizeof(zyr_stream_node_addr_t));
    size_t l_n = 0;
    for (size_t i = 0; i < l_count; i++) {
        if (!l_objs[i].key) continue;
        if (l_objs[i].timestamp + c_hot_ns < l_now) {
            zyr_global_db_del_sync(l_group.c_str(), l_objs[i].key);
            continue;
        }
        unsigned short w[4];
        zyr_stream_node_addr_t l_addr = {0};
        unsigned long long l_raw = 0;
        if (sscanf(l_objs[i].key, "%4hX::%4hX::%4hX::%4hX", &w[3], &w[2], &w[1], &w[0]) == 4) {
            for (int k = 0; k < 4; k++) l_addr.words[k] = w[k];
        } else if (sscanf(l_objs[i].key, "0x%16llx", &l_raw) == 1) {
            l_addr.uint64 = l_raw;
        } else {
            continue;
        }
        if (l_ret) l_ret[l_n++] = l_addr;
    }
    zyr_global_db_objs_delete(l_objs, l_count);
    if (!l_n) {
        log_it(ZYR_LOG_DEBUG, "Hot list cleared");
        free(l_ret);
        return nullptr;
    }
    *a_count = l_n;
    return l_ret;
}

const zyr_link_manager_hot_list_t c_hot_list = {s_hot_clear, s_hot_add, s_hot_read};

}  // namespace

void zyr_global_db_hot_list_install_internal(bool a_installed) { zyr_link_manager_set_hot_list(a_installed ? &c_hot_list : nullptr); }
