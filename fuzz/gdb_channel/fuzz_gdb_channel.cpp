// Arbitrary bytes as channel 'D' packets of a member against the channel's readers (start, hash
// page, request, record pack), over the in-memory driver and one cluster of group "fz.a" whose
// links cluster holds the sender. A start of this node is noted before each input, so a hash
// page is read as its first page. Answers go nowhere (the sender has no stream).
//
// Input: byte 0 is the packet type (its low two bits pick start 0, request 2, hashes 3, pack 4
// from a table), the rest the packet's data.
#include <stddef.h>
#include <stdint.h>
#include <stdlib.h>
#include <string.h>

#include <vector>

#include "sdk/core/zyr_log.h"
#include "sdk/net/global_db/zyr_global_db.h"
#include "sdk/net/global_db/zyr_global_db_driver.h"
#include "sdk/net/global_db/zyr_global_db_internal.h"

namespace {

const zyr_stream_node_addr_t c_sender = {0xAAAA000000000002ull};
zyr_global_db_driver_callbacks_t s_drv = {};

bool s_setup() {
    zyr_log_level_set(ZYR_LOG_CRITICAL);
    zyr_global_db_driver_mem_init(&s_drv);
    zyr_global_db_driver_register("memory", &s_drv);
    zyr_global_db_instance_t *l_dbi = zyr_global_db_instance_new(0, nullptr, 30);
    zyr_global_db_instance_set_default(l_dbi);
    zyr_guuid_t l_id = {0x667A, 1};
    zyr_global_db_cluster_t *c = zyr_global_db_cluster_add(l_dbi, "local", l_id, "fz.a", 0, true, ZYR_GDB_ROLE_USER, 0);
    if (!c || !zyr_cluster_member_add(c->links_cluster, &c_sender, 0, nullptr)) abort();
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    static bool s_ready = s_setup();
    (void)s_ready;
    if (!size) return 0;
    static const uint8_t c_types[] = {ZYR_GLOBAL_DB_PKT_SYNC_START, ZYR_GLOBAL_DB_PKT_REQUEST, ZYR_GLOBAL_DB_PKT_HASHES,
                                      ZYR_GLOBAL_DB_PKT_RECORD_PACK};
    zyr_global_db_ch_start_sent_internal(c_sender, "fz.a");
    // An exact-size heap copy, so a read past the packet is caught.
    std::vector<uint8_t> l_body(data + 1, data + size);
    zyr_global_db_ch_run_internal(c_types[data[0] & 3], c_sender, l_body.data(), l_body.size());
    return 0;
}
