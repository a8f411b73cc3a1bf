// The new block of the node command "block": "new", "new_datum_add", "new_datum_del" and
// "new_datum_list"; see zyr_chain_node_cli_block_internal.h.
#include <stdlib.h>

#include "sdk/core/json/zyr_json_rpc_reply.h"
#include "sdk/core/zyr_log.h"
#include "chain/common/zyr_chain_block.h"
#include "chain/common/zyr_chain_common.h"
#include "chain/node/base/zyr_chain_net.h"
#include "chain/node/cli/zyr_chain_node_cli_block_internal.h"
#include "chain/node/net/zyr_chain_node_mempool.h"
#include "sdk/net/global_db/zyr_global_db.h"

#define LOG_TAG "zyr_chain_cs_blocks"

namespace zyr_block_cli {

int s_cmd_new(zyr_chain_cs_blocks_t *blocks)
{
    zyr_chain_cs_blocks_state_t *st = blocks->state;
    pthread_rwlock_wrlock(&st->main_lock);
    free(blocks->block_new);
    zyr_chain_block_cache_t *last = st->blocks.empty() ? nullptr : st->blocks.back();
    blocks->block_new = zyr_chain_block_new(last ? &last->block_hash : nullptr, &blocks->block_new_size);
    pthread_rwlock_unlock(&st->main_lock);
    return 0;
}

int s_cmd_new_datum_add(zyr_chain_t *chain, const args &a, json_object *reply)
{
    const char *hash_text = a.val("new_datum_add");
    // A chain of no loaded network has no mempool group: nothing there passes.
    char *group = zyr_chain_net_by_id(chain->net_id) ? zyr_chain_mempool_group_new(chain) : nullptr;
    if (!group && zyr_chain_net_by_id(chain->net_id)) {
        log_it(ZYR_LOG_CRITICAL, "Memory allocation error");
        zyr_json_rpc_error_add(reply, 4, "Out of memory in s_cli_blocks");
        return 4;
    }
    size_t size = 0;
    uint8_t *value = group && hash_text ? zyr_global_db_get_sync(group, hash_text, &size, nullptr, nullptr) : nullptr;
    free(group);
    zyr_chain_datum_t *datum =
        value && size >= sizeof(zyr_chain_datum_t) && zyr_chain_datum_size((zyr_chain_datum_t *)value) == size
            ? (zyr_chain_datum_t *)value
            : nullptr;
    if (!datum || zyr_chain_node_mempool_process(chain, datum, hash_text, nullptr)) {
        free(value);
        zyr_json_rpc_error_add(reply, 5, "Error! Datum %s doesn't pass verifications, examine node log files",
                               hash_text ? hash_text : "");
        return 5;
    }
    free(value);
    log_it(ZYR_LOG_INFO, "Pass datum %s from mempool to block in the new forming round ", hash_text);
    json_object_array_add(reply, json_object_new_string("All datums processed"));
    return 0;
}

int s_cmd_new_datum_del(zyr_chain_cs_blocks_t *blocks, const args &a, json_object *reply)
{
    zyr_chain_cs_blocks_state_t *st = blocks->state;
    pthread_rwlock_wrlock(&st->main_lock);
    if (!blocks->block_new) {
        pthread_rwlock_unlock(&st->main_lock);
        zyr_json_rpc_error_add(reply, 3,
                               "Error! Can't delete datum from hash because no forming new block! Check pls you "
                               "role, it must be MASTER NODE or greater");
        return 3;
    }
    const char *text = a.val("-datum");
    zyr_hash_fast_t h;
    if (text && !zyr_chain_hash_fast_from_str(text, &h))
        blocks->block_new_size = zyr_chain_block_datum_del_by_hash(&blocks->block_new, blocks->block_new_size, &h);
    pthread_rwlock_unlock(&st->main_lock);
    return 0;
}

int s_cmd_new_datum_list(zyr_chain_cs_blocks_t *blocks)
{
    zyr_chain_cs_blocks_state_t *st = blocks->state;
    pthread_rwlock_wrlock(&st->main_lock);
    pthread_rwlock_unlock(&st->main_lock);
    return 0;
}

} // namespace zyr_block_cli
