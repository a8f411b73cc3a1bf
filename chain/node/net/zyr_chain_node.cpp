// Node records and node states; see zyr_chain_node.h.
//
// Records come from other nodes through the replicated database: every size field is checked
// against the stored length before anything behind it is read.
#include "chain/node/net/zyr_chain_node.h"

#include <stdlib.h>
#include <string.h>

#include <atomic>
#include <mutex>
#include <string>
#include <vector>

#include "chain/common/zyr_chain.h"
#include "sdk/core/zyr_config.h"
#include "sdk/core/zyr_log.h"
#include "sdk/core/zyr_time.h"
#include "sdk/io/zyr_events.h"
#include "sdk/net/global_db/zyr_global_db.h"
#include "sdk/net/zyr_link_manager.h"
#include "sdk/net/zyr_stream.h"

#define LOG_TAG "zyr_chain_node"

// Both structs are packed, so their sizes equal the stored heads: 8+8+64+2+1 = 83 and
// 2+16+4+8+8+8+4+4 = 54. The code below casts and copies stored bytes straight into them, so a
// changed field would shift what is read from records that already exist.
static_assert(sizeof(zyr_chain_node_info_record_t) == ZYR_CHAIN_NODE_INFO_HEAD_SIZE, "info head of 83 bytes");
static_assert(sizeof(zyr_chain_node_net_states_info_t) == ZYR_CHAIN_NODE_STATES_HEAD_SIZE, "states head of 54 bytes");

namespace {

constexpr uint64_t c_publish_ms = 10000;
// Two states records stored within this span count as equally fresh in
// zyr_chain_node_states_info_cmp; only a larger gap decides the order by time.
constexpr uint64_t c_ts_window_ns = 1000000000000ull;  // 1000 s
constexpr char c_version[] = "4.7-70";

bool s_debug_more = false;
// Guards s_timer_on and makes starting and stopping one step each, so two concurrent inits cannot
// both create a timer.
std::mutex s_timer_lock;
bool s_timer_on = false;
// Number of the current timer run, raised by each start attempt and each stop. A timer carries the
// number it was made with and ends itself once the two differ.
std::atomic<uint64_t> s_timer_gen{0};

// Gives the key form of an address, used in both the list and the states groups. The result is an
// own copy, so several addresses can be formatted in one expression.
std::string s_addr_text(uint64_t a_addr)
{
    zyr_stream_node_addr_t l_a;
    l_a.uint64 = a_addr;
    return zyr_stream_node_addr_to_str_static_(l_a).s;
}

std::string s_group(const zyr_chain_net_t *a_net, const char *a_suffix)
{
    return std::string(zyr_chain_net_get_gdb_groups_prefix(a_net)) + a_suffix;
}

// A missing chain and a chain without the counting callback both count as 0 atoms.
uint64_t s_chain_atoms(zyr_chain_t *a_chain)
{
    return a_chain && a_chain->cb.callback_count_atom ? a_chain->cb.callback_count_atom(a_chain) : 0;
}

bool s_publish_cb(void *a_arg)
{
    // With init giving 1, deinit 2 and a quick second init 3, the timer made with 1 finds 3 here
    // and stops, so the old and new timers do not publish side by side.
    if ((uint64_t)(uintptr_t)a_arg != s_timer_gen.load())
        return false;
    zyr_chain_node_states_publish();
    return true;
}

// The states record of the address in the network, with its store time; false when absent.
bool s_read_states(zyr_chain_net_t *a_net, uint64_t a_addr, std::vector<uint8_t> *a_out, uint64_t *a_ts)
{
    size_t l_size = 0;
    uint64_t l_ts = 0;
    uint8_t *l_value =
        zyr_global_db_get_sync(s_group(a_net, ".nodes.states").c_str(), s_addr_text(a_addr).c_str(), &l_size, nullptr, &l_ts);
    if (!l_value)
        return false;
    // The value moves into the vector and the database's block is freed at once, so callers can
    // return early without cleaning up.
    a_out->assign(l_value, l_value + l_size);
    free(l_value);
    *a_ts = l_ts;
    return true;
}

// Appends the text form of the node's states in the network; false when nothing was appended.
bool s_states_info_to_str(zyr_chain_net_t *a_net, uint64_t a_addr, std::string *a_out)
{
    std::vector<uint8_t> l_raw;
    uint64_t l_ts = 0;
    const std::string l_addr = s_addr_text(a_addr);
    if (!s_read_states(a_net, a_addr, &l_raw, &l_ts)) {
        log_it(ZYR_LOG_ERROR, "Can't find state of node %s in net %s", l_addr.c_str(), a_net->name);
        return false;
    }
    zyr_chain_node_net_states_info_t l_info;
    uint64_t *l_links = nullptr;
    // On failure the parser leaves l_links null, so this early return has nothing to free.
    if (!zyr_chain_node_states_parse(l_raw.data(), l_raw.size(), &l_info, &l_links)) {
        log_it(ZYR_LOG_ERROR, "Irrelevant size of node %s info", l_addr.c_str());
        return false;
    }
    char l_time[80] = "";
    (void)zyr_nanotime_to_str_rfc822(l_time, sizeof(l_time), l_ts);
    // The stored version may fill all 16 bytes without a terminating zero; the extra zeroed byte
    // ends the text for %s.
    char l_version[sizeof(l_info.version) + 1] = {};
    memcpy(l_version, l_info.version, sizeof(l_info.version));
    char l_buf[1024];
    snprintf(l_buf, sizeof(l_buf),
             "Record timestamp: %s\nRecord version: %u\nNode version: %s\nNode addr: %s\nNet: %s\nRole: %s\n"
             "Events count: %llu\nAtoms count: %llu\nUplinks count: %u\nDownlinks count: %u\n",
             l_time, (unsigned)l_info.version_info, l_version, s_addr_text(l_info.address).c_str(), a_net->name,
             zyr_chain_node_role_to_str(l_info.role), (unsigned long long)l_info.events_count,
             (unsigned long long)l_info.atoms_count, (unsigned)l_info.uplinks_count, (unsigned)l_info.downlinks_count);
    *a_out += l_buf;
    // The table is as long as the longer column. With 3 uplinks and 1 downlink it has 3 rows, the
    // last two with a blank downlink cell.
    uint32_t l_rows = l_info.uplinks_count > l_info.downlinks_count ? l_info.uplinks_count : l_info.downlinks_count;
    static const char c_line[] = "-----------------------------------------------------------------\n";
    if (l_rows) {
        *a_out += c_line;
        *a_out += "|\tUplinks node addrs\t|\tDownlinks node addrs\t|\n";
        *a_out += c_line;
        for (uint32_t i = 0; i < l_rows; i++) {
            std::string l_up = i < l_info.uplinks_count ? s_addr_text(l_links[i]) : "\t\t";
            // Downlinks follow the uplinks in the same array, so their index starts at
            // uplinks_count.
            std::string l_down = i < l_info.downlinks_count ? s_addr_text(l_links[l_info.uplinks_count + i]) : "\t\t";
            *a_out += "|\t" + l_up + "\t|\t" + l_down + "\t|\n";
        }
    }
    *a_out += c_line;
    free(l_links);
    return true;
}

}  // namespace

extern "C" const char *zyr_chain_node_role_to_str(uint32_t role)
{
    switch (role) {
    case 0: return "NODE_ROLE_ROOT_MASTER";
    case 1: return "NODE_ROLE_ROOT";
    case 2: return "NODE_ROLE_ARCHIVE";
    case 16: return "NODE_ROLE_CELL_MASTER";
    case 32: return "NODE_ROLE_MASTER";
    case 240: return "NODE_ROLE_FULL";
    case 255: return "NODE_ROLE_LIGHT";
    default: return "UNDEFINED";
    }
}

extern "C" char *zyr_chain_node_list_group(const zyr_chain_net_t *net)
{
    return net ? strdup(s_group(net, ".nodes.list").c_str()) : nullptr;
}

extern "C" char *zyr_chain_node_states_group(const zyr_chain_net_t *net)
{
    return net ? strdup(s_group(net, ".nodes.states").c_str()) : nullptr;
}

// A repeated call while the publisher is on makes no second timer but still reads the
// configuration again. If the timer cannot be made, s_timer_on stays false and a later call can
// try anew.
extern "C" int zyr_chain_node_init(void)
{
    {
        std::lock_guard g(s_timer_lock);
        if (!s_timer_on) {
            uint64_t l_gen = s_timer_gen.fetch_add(1) + 1;
            // The run number travels inside the pointer argument itself, so no memory has to
            // outlive the timer or be freed with it.
            if (zyr_proc_thread_timer_add_pri(zyr_proc_thread_get_auto(), s_publish_cb, (void *)(uintptr_t)l_gen,
                                              c_publish_ms, false, ZYR_QUEUE_MSG_PRIORITY_NORMAL) != 0)
                return -1;
            s_timer_on = true;
        }
    }
    s_debug_more = zyr_config_get_item_bool_default(g_config, "node", "debug_more", false);
    return 0;
}

// Does not cancel the timer or wait for it: raising the number makes the next tick end it, and a
// pass already running goes on to its end.
extern "C" void zyr_chain_node_deinit(void)
{
    std::lock_guard g(s_timer_lock);
    s_timer_on = false;
    s_timer_gen.fetch_add(1);
}

// Writes one record per network under this node's own address, so later passes use the same key.
// It can also be called directly, as it neither needs the timer nor takes its lock.
extern "C" void zyr_chain_node_states_publish(void)
{
    for (zyr_chain_net_t *n = zyr_chain_net_iter_start(); n; n = zyr_chain_net_iter_next(n)) {
        if (zyr_chain_net_get_state(n) == NET_STATE_OFFLINE)
            continue;
        size_t l_up = 0, l_down = 0;
        zyr_stream_node_addr_t *l_addrs = zyr_link_manager_get_net_links_addrs(n->id, &l_up, &l_down, false);
        // Without an address array the counts must not be believed, or the copy loop below would
        // read through null.
        if (!l_addrs)
            l_up = l_down = 0;
        std::vector<uint8_t> l_raw;
        try {
            // Sized for head and links, for example 54 + 8 * (2 + 3) = 94 bytes. The zero fill
            // matters: fields not set below, such as the counts of a network without chain 0, stay
            // 0.
            l_raw.assign(ZYR_CHAIN_NODE_STATES_HEAD_SIZE + 8 * (l_up + l_down), 0);
        } catch (const std::bad_alloc &) {
            // Out of memory ends the whole pass, so the networks after this one are not published
            // until another pass.
            zyr_log_alloc_error();
            free(l_addrs);
            return;
        }
        auto *l_info = (zyr_chain_node_net_states_info_t *)l_raw.data();
        l_info->version_info = 2;
        // Copies at most 15 bytes; the last one stays zero from the fill above.
        strncpy(l_info->version, c_version, sizeof(l_info->version) - 1);
        l_info->role = (uint32_t)zyr_chain_net_get_role(n);
        l_info->address = g_node_addr.uint64;
        l_info->uplinks_count = (uint32_t)l_up;
        l_info->downlinks_count = (uint32_t)l_down;
        // The chain with id 0 supplies the events count, and the one right after it in the array,
        // whatever its id, the atoms count. The order of n->chains therefore matters here; with no
        // chain after it the atoms count is 0.
        for (size_t i = 0; i < n->chains_count; i++)
            if (n->chains[i]->id == 0) {
                l_info->events_count = s_chain_atoms(n->chains[i]);
                l_info->atoms_count = i + 1 < n->chains_count ? s_chain_atoms(n->chains[i + 1]) : 0;
                break;
            }
        // The addresses keep the link manager's order, which readers split by the two counts. They
        // start at offset 54, not a multiple of 8, so they are copied as bytes rather than stored
        // through a uint64_t pointer.
        for (size_t i = 0; i < l_up + l_down; i++)
            memcpy(l_raw.data() + ZYR_CHAIN_NODE_STATES_HEAD_SIZE + 8 * i, &l_addrs[i].uint64, 8);
        free(l_addrs);
        (void)zyr_global_db_set_sync(s_group(n, ".nodes.states").c_str(), s_addr_text(g_node_addr.uint64).c_str(),
                                     l_raw.data(), l_raw.size(), false);
    }
}

// The host length is the last byte of the head, at offset 82. A value of 9 there gives 83 + 1 + 9
// = 93. The result is only what the record claims; callers compare it with the real size.
extern "C" size_t zyr_chain_node_info_expected_size(const void *data, size_t size)
{
    if (!data || size < ZYR_CHAIN_NODE_INFO_HEAD_SIZE)
        return 0;
    return ZYR_CHAIN_NODE_INFO_HEAD_SIZE + 1 + (size_t)((const uint8_t *)data)[ZYR_CHAIN_NODE_INFO_HEAD_SIZE - 1];
}

// Looser than zyr_chain_node_info_read: the terminating zero may be missing and extra bytes may
// follow. With a host length of 9, 92 bytes are enough here, while the read demands exactly 93.
extern "C" bool zyr_chain_node_info_holds_host(const void *data, size_t size)
{
    size_t l_expected = zyr_chain_node_info_expected_size(data, size);
    return l_expected && size >= l_expected - 1;
}

extern "C" zyr_chain_node_info_record_t *zyr_chain_node_info_read(zyr_chain_net_t *net, const zyr_stream_node_addr_t *addr)
{
    if (!net || !addr) {
        zyr_log_sanity();
        return nullptr;
    }
    const std::string l_key = s_addr_text(addr->uint64);
    size_t l_size = 0;
    uint8_t *l_value = zyr_global_db_get_sync(s_group(net, ".nodes.list").c_str(), l_key.c_str(), &l_size, nullptr, nullptr);
    if (!l_value) {
        log_it(ZYR_LOG_NOTICE, "Node with address %s not found in base of %s network", l_key.c_str(), net->name);
        return nullptr;
    }
    size_t l_expected = zyr_chain_node_info_expected_size(l_value, l_size);
    // A value too short to hold its length byte gets the smallest valid size, 84, so the
    // comparison below must fail and the log shows a meaningful number.
    if (!l_expected)
        l_expected = ZYR_CHAIN_NODE_INFO_HEAD_SIZE + 1;
    if (l_size != l_expected) {
        log_it(ZYR_LOG_ERROR, "Bad node \"%s\" record size, %zu != %zu", l_key.c_str(), l_expected, l_size);
        free(l_value);
        return nullptr;
    }
    // The host text ends the record whatever its last byte held.
    l_value[l_size - 1] = 0;
    return (zyr_chain_node_info_record_t *)l_value;
}

// The size written comes from info->ext_host_len, so the caller's block must really hold the host
// text and its terminating zero behind the head.
extern "C" int zyr_chain_node_info_save(zyr_chain_net_t *net, const zyr_chain_node_info_record_t *info)
{
    if (!net || !info || !info->node_addr) {
        log_it(ZYR_LOG_ERROR, "Can't save node info, %s", !info || !net ? "null arg" : "zero address");
        return -1;
    }
    return zyr_global_db_set_sync(s_group(net, ".nodes.list").c_str(), s_addr_text(info->node_addr).c_str(), info,
                                  zyr_chain_node_info_get_size(info), false);
}

extern "C" int zyr_chain_node_info_del(zyr_chain_net_t *net, const zyr_stream_node_addr_t *addr)
{
    if (!net || !addr || !addr->uint64) {
        log_it(ZYR_LOG_ERROR, "Can't delete node info, %s", !addr || !net ? "null arg" : "zero address");
        return -1;
    }
    return zyr_global_db_del_sync(s_group(net, ".nodes.list").c_str(), s_addr_text(addr->uint64).c_str());
}

// Tells the two layouts apart by size alone, then accepts the record only if its link counts
// account for every byte. On false, out may already be partly or wholly filled and must not be
// used.
extern "C" bool zyr_chain_node_states_parse(const void *data, size_t size, zyr_chain_node_net_states_info_t *out,
                                            uint64_t **links)
{
    // Cleared before any check, so a caller may free the array whatever the result.
    if (links)
        *links = nullptr;
    if (!data || !out)
        return false;
    const auto *l_bytes = (const uint8_t *)data;
    size_t l_head;
    *out = {};
    // Current records leave remainder 6 when divided by 8 (54 + 8n), old ones 0 (32 + 8n), so no
    // size fits both. 64 bytes is an old record with 4 links; 70 is a current one with 2.
    bool l_old = size % 8 == 0 && (size < ZYR_CHAIN_NODE_STATES_HEAD_SIZE || (size - ZYR_CHAIN_NODE_STATES_HEAD_SIZE) % 8);
    if (l_old) {
        if (size < ZYR_CHAIN_NODE_STATES_OLD_HEAD_SIZE)
            return false;
        // The old layout has no role or software version; both stay zero from the reset above.
        out->version_info = 1;
        memcpy(&out->address, l_bytes, 8);
        memcpy(&out->events_count, l_bytes + 8, 8);
        memcpy(&out->atoms_count, l_bytes + 16, 8);
        memcpy(&out->uplinks_count, l_bytes + 24, 4);
        memcpy(&out->downlinks_count, l_bytes + 28, 4);
        l_head = ZYR_CHAIN_NODE_STATES_OLD_HEAD_SIZE;
    } else {
        if (size < ZYR_CHAIN_NODE_STATES_HEAD_SIZE)
            return false;
        memcpy(out, l_bytes, ZYR_CHAIN_NODE_STATES_HEAD_SIZE);
        l_head = ZYR_CHAIN_NODE_STATES_HEAD_SIZE;
    }
    // Added in 64 bits, since two large 32-bit counts could wrap to a small sum and pass the
    // check.
    uint64_t l_links = (uint64_t)out->uplinks_count + out->downlinks_count;
    // Comparing with the quotient first bounds l_links, so the multiplication cannot overflow. A
    // 70-byte record has room for (70 - 54) / 8 = 2 links: counts 1 and 1 pass, 2 and 1 fail, and
    // 1 and 0 fail because 8 bytes are left over.
    if (l_links > (size - l_head) / 8 || l_head + 8 * l_links != size)
        return false;
    // A record without links succeeds with *links still null, so null alone does not mean failure.
    if (links && l_links) {
        *links = (uint64_t *)malloc(8 * l_links);
        if (!*links) {
            zyr_log_alloc_error();
            return false;
        }
        memcpy(*links, l_bytes + l_head, 8 * l_links);
    }
    return true;
}

extern "C" char *zyr_chain_node_states_info_read(zyr_chain_net_t *net, uint64_t addr)
{
    if (!addr)
        addr = g_node_addr.uint64;
    const char *l_label = addr == g_node_addr.uint64 ? "my" : "";
    const std::string l_addr = s_addr_text(addr);
    std::string l_out;
    if (net) {
        // A failed lookup becomes part of the returned text, so callers cannot tell it from
        // success by a null result.
        if (!s_states_info_to_str(net, addr, &l_out))
            l_out += std::string("Can't find state of ") + l_label + " node " + l_addr + " in net " + net->name;
    } else {
        bool l_any = false;
        std::string l_names;
        for (zyr_chain_net_t *n = zyr_chain_net_iter_start(); n; n = zyr_chain_net_iter_next(n)) {
            // The call stands left of || on purpose: the other way round, the first success would
            // skip the remaining networks.
            l_any = s_states_info_to_str(n, addr, &l_out) || l_any;
            l_names += (l_names.empty() ? "" : ", ") + std::string(n->name);
        }
        // Added only when no network had usable states; if some did, the failures of the others
        // appear just in the log.
        if (!l_any)
            l_out += std::string("Can't find state of ") + l_label + " node " + l_addr + " in nets " + l_names;
    }
    return strdup(l_out.c_str());
}

extern "C" int zyr_chain_node_states_info_cmp(const zyr_chain_node_states_info_t *a, const zyr_chain_node_states_info_t *b)
{
    // The window is added to the older side because subtracting unsigned times could wrap. A
    // record stored 1100 s later wins outright; one 800 s later leaves the choice to the heights
    // below. A node without states has time 0 and so falls behind those with recent records.
    if (a->timestamp > b->timestamp + c_ts_window_ns)
        return -1;
    if (b->timestamp > a->timestamp + c_ts_window_ns)
        return 1;
    if (a->events_count != b->events_count)
        return a->events_count > b->events_count ? -1 : 1;
    // Atom counts up to 10 apart count as equal: 110 against 100 decides nothing, 111 does. Event
    // counts above have no such margin.
    if (a->atoms_count > b->atoms_count + 10)
        return -1;
    if (b->atoms_count > a->atoms_count + 10)
        return 1;
    // Between a root node and one of another role, the root goes last, even if it has fewer
    // downlinks.
    if (a->role == NODE_ROLE_ROOT)
        return 1;
    if (b->role == NODE_ROLE_ROOT)
        return -1;
    // Fewer downlinks go first, which steers new links to less loaded nodes.
    if (a->downlinks_count != b->downlinks_count)
        return a->downlinks_count < b->downlinks_count ? -1 : 1;
    return 0;
}

// Joins each node-list record with its states record and inserts the result at its sorted place.
// Nodes without states are kept, while those with malformed ones are left out. The list can also
// be empty, and thus null, when every record was skipped.
extern "C" zyr_list_t *zyr_chain_node_get_states_list_sort(zyr_chain_net_t *net, const zyr_stream_node_addr_t *ignored,
                                                           size_t ignored_count)
{
    if (!net || (ignored_count && !ignored)) {
        zyr_log_sanity();
        return nullptr;
    }
    size_t l_count = 0;
    zyr_global_db_obj_t *l_objs = zyr_global_db_get_all_sync(s_group(net, ".nodes.list").c_str(), &l_count);
    if (!l_objs || !l_count) {
        log_it(ZYR_LOG_ERROR, "Node list in net %s is empty", net->name);
        zyr_global_db_objs_delete(l_objs, l_count);
        return nullptr;
    }
    zyr_list_t *l_list = nullptr;
    for (size_t i = 0; i < l_count; i++) {
        const zyr_global_db_obj_t &o = l_objs[i];
        // A value must hold its head and the host text its length names.
        if (!zyr_chain_node_info_holds_host(o.value, o.value_len)) {
            log_it(ZYR_LOG_ERROR, "Invalid record, key %s", o.key ? o.key : "");
            continue;
        }
        zyr_chain_node_info_record_t l_rec;
        // Copies just the 83-byte head; the flexible host array is not part of sizeof, so the host
        // is taken from o.value below.
        memcpy(&l_rec, o.value, sizeof(l_rec));
        bool l_skip = false;
        for (size_t j = 0; j < ignored_count && !l_skip; j++)
            l_skip = ignored[j].uint64 == l_rec.node_addr;
        if (l_skip) {
            if (s_debug_more)
                log_it(ZYR_LOG_DEBUG, "Link to %s ignored", s_addr_text(l_rec.node_addr).c_str());
            continue;
        }
        auto *l_item = (zyr_chain_node_states_info_t *)calloc(1, sizeof(zyr_chain_node_states_info_t));
        if (!l_item) {
            log_it(ZYR_LOG_ERROR, "%s", c_error_memory_alloc);
            // Stops at the first failed allocation but still returns the nodes gathered so far, so
            // the list may be incomplete.
            break;
        }
        l_item->address = l_rec.node_addr;
        // A length byte reaches at most 255, so the longest host and its zero exactly fill the
        // 256-byte buffer.
        size_t l_host = l_rec.ext_host_len < sizeof(l_item->host) - 1 ? l_rec.ext_host_len : sizeof(l_item->host) - 1;
        memcpy(l_item->host, o.value + ZYR_CHAIN_NODE_INFO_HEAD_SIZE, l_host);
        l_item->host[l_host] = 0;
        l_item->port = l_rec.ext_port;
        std::vector<uint8_t> l_raw;
        uint64_t l_ts = 0;
        if (s_read_states(net, l_rec.node_addr, &l_raw, &l_ts)) {
            zyr_chain_node_net_states_info_t l_info;
            if (!zyr_chain_node_states_parse(l_raw.data(), l_raw.size(), &l_info, nullptr)) {
                log_it(ZYR_LOG_ERROR, "Irrelevant size of node %s info, ignore it", s_addr_text(l_rec.node_addr).c_str());
                // The item is not in the list yet, so it has to be freed here.
                free(l_item);
                continue;
            }
            l_item->role = l_info.role;
            l_item->events_count = l_info.events_count;
            l_item->atoms_count = l_info.atoms_count;
            l_item->downlinks_count = l_info.downlinks_count;
            l_item->timestamp = l_ts;
        } else {
            // The zeroed item already has time and heights of 0; the largest count also puts it
            // last when the comparison gets as far as downlinks.
            l_item->downlinks_count = UINT32_MAX;
            if (s_debug_more)
                log_it(ZYR_LOG_DEBUG, "Can't find state about %s node, apply low priority",
                       s_addr_text(l_rec.node_addr).c_str());
        }
        l_list = zyr_list_insert_sorted(l_list, l_item, [](zyr_list_t *a, zyr_list_t *b) {
            return zyr_chain_node_states_info_cmp((const zyr_chain_node_states_info_t *)a->data,
                                                  (const zyr_chain_node_states_info_t *)b->data);
        });
    }
    // The items hold their own copies of host and numbers, so the database objects can go before
    // the list is returned.
    zyr_global_db_objs_delete(l_objs, l_count);
    return l_list;
}

// Null arguments are only logged; the result is 0 for them too.
extern "C" int zyr_chain_node_alias_find(zyr_chain_net_t *net, const char *alias)
{
    if (!net || !alias)
        zyr_log_sanity();
    return 0;
}

extern "C" int zyr_chain_node_alias_register(zyr_chain_net_t *, const char *, const zyr_stream_node_addr_t *)
{
    return 0;
}
