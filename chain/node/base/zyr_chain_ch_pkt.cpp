// Chain packets of channel 'C': building, naming and writing them.
#include "chain/node/base/zyr_chain_ch_pkt.h"

#include <atomic>

#include <cstdlib>
#include <cstring>
#include <memory>

#include "sdk/core/zyr_log.h"

// Builds a chain packet as one contiguous buffer, header then payload, and either returns it to
// the caller or passes it to a stream write. The sending functions share s_with_packet, which
// assembles the buffer, runs the caller's lambda on it and releases it on return. Each sender
// presets its result to a failure value, which stands when the packet cannot be built. The only
// mutable state shared between calls is the request notifier, an atomic pointer.
#define LOG_TAG "zyr_chain_ch_pkt"

// These packed structs are the wire layout, so a field added or widened must stop the build. The
// header adds up as 1 + 1 + 2 + 4 + 3 * 8 = 32.
static_assert(sizeof(zyr_chain_ch_pkt_hdr_t) == 32, "chain packet header");
static_assert(sizeof(zyr_chain_ch_sync_request_t) == 40, "sync request");
static_assert(sizeof(zyr_chain_ch_summary_t) == 144, "summary");
static_assert(sizeof(zyr_chain_ch_miss_info_t) == 72, "miss info");
static_assert(sizeof(zyr_chain_ch_ack_t) == 8, "acknowledgement");

namespace {
std::atomic<zyr_chain_ch_pkt_request_notifier_t> s_request_notifier{nullptr};
}  // namespace
static_assert(sizeof(zyr_chain_ch_update_element_t) == 36, "update element");
static_assert(sizeof(zyr_chain_ch_sync_request_legacy_t) == 88, "legacy request");

namespace {

// Limits the whole packet, header included: a payload of 16351 bytes still fits on the stack, one
// of 16352 goes to the heap.
constexpr size_t c_stack_max = 16383;

// Indexed by zyr_chain_ch_error_type_t, codes 0 to 12, so the order must follow the enum and a new
// code's text goes at the matching place.
const char *const c_error_texts[] = {
    "SYNC_REQUEST_ALREADY_IN_PROCESS", "INCORRECT_SYNC_SEQUENCE", "SYNCHRONIZATION_TIMEOUT",
    "INVALID_PACKET_SIZE",             "INVALID_NET_ID",          "CHAIN_NOT_FOUND",
    "ATOM_NOT_FOUND",                  "UNKNOWN_CHAIN_PACKET_TYPE", "NET_IS_OFFLINE",
    "OUT_OF_MEMORY",                   "INTERNAL_ERROR",          "GLOBAL_DB_INTERNAL_SAVING_ERROR",
    "INVALID_LEGACY_PACKET_SIZE",
};

void s_fill_hdr(zyr_chain_ch_pkt_hdr_t *h, uint64_t net_id, uint64_t chain_id, uint64_t cell_id, size_t data_size,
                uint8_t version)
{
    // The buffer arrives uninitialised. Clearing it also zeroes the atom number, which stays 0
    // unless zyr_chain_ch_pkt_set_num is called afterwards.
    memset(h, 0, sizeof(*h));
    h->version = version;
    // A 100-byte payload gives 0 in version 1 and 100 in any other version. The cast loses nothing
    // because both callers have already refused sizes that do not fit.
    h->data_size = version == ZYR_CHAIN_CH_PKT_VERSION_LEGACY ? 0 : (uint32_t)data_size;
    h->net_id = net_id;
    h->chain_id = chain_id;
    h->cell_id = cell_id;
}

// Assembles the packet (on the stack when small) and hands it to a_write; false when it cannot
// be built.
template <class F>
bool s_with_packet(uint64_t net_id, uint64_t chain_id, uint64_t cell_id, const void *data, size_t data_size,
                   uint8_t version, uint64_t atom_num_plus1, F &&a_write)
{
    // Keeps header plus payload within 32 bits, so neither the sum below nor the header's size
    // field can wrap. The largest payload accepted is 4294967263 bytes.
    if (data_size > UINT32_MAX - sizeof(zyr_chain_ch_pkt_hdr_t)) {
        zyr_log_alloc_error();
        return false;
    }
    size_t l_total = sizeof(zyr_chain_ch_pkt_hdr_t) + data_size;
    // Takes about 16 KB of the calling thread's stack even when the packet ends up on the heap.
    alignas(8) uint8_t l_stack[c_stack_max];
    std::unique_ptr<uint8_t, decltype(&free)> l_heap(nullptr, &free);
    uint8_t *l_buf = l_stack;
    if (l_total > c_stack_max) {
        l_heap.reset((uint8_t *)malloc(l_total));
        if (!(l_buf = l_heap.get())) {
            zyr_log_alloc_error();
            return false;
        }
    }
    auto *l_pkt = (zyr_chain_ch_pkt_t *)l_buf;
    s_fill_hdr(&l_pkt->hdr, net_id, chain_id, cell_id, data_size, version);
    // Zero means no atom number, which is why callers pass the number plus one: atom 0 arrives as
    // 1. This must follow s_fill_hdr, which would wipe the number.
    if (atom_num_plus1)
        zyr_chain_ch_pkt_set_num(&l_pkt->hdr, atom_num_plus1 - 1);
    if (data && data_size)
        memcpy(l_pkt->data, data, data_size);
    // The buffer dies when this function returns, so a_write must be finished with it by then. Its
    // own outcome is not seen here: true means only that the packet was built.
    a_write(l_pkt, l_total);
    return true;
}

}  // namespace

extern "C" const char *zyr_chain_ch_error_type_to_str(int error)
{
    // Code 12 gives the last text; 13 and -1 both give the fallback.
    return error >= 0 && error < (int)(sizeof(c_error_texts) / sizeof(*c_error_texts)) ? c_error_texts[error]
                                                                                       : "UNDEFINED ERROR";
}

extern "C" const char *zyr_chain_ch_pkt_type_to_str(uint8_t type)
{
    switch (type) {
    case ZYR_CHAIN_CH_PKT_TYPE_CHAIN_OLD: return "ZYR_CHAIN_CH_PKT_TYPE_CHAIN_OLD";
    case ZYR_CHAIN_CH_PKT_TYPE_SYNCED_CHAINS: return "ZYR_CHAIN_CH_PKT_TYPE_SYNCED_CHAINS";
    case ZYR_CHAIN_CH_PKT_TYPE_UPDATE_CHAINS_REQ: return "ZYR_CHAIN_CH_PKT_TYPE_UPDATE_CHAINS_REQ";
    case ZYR_CHAIN_CH_PKT_TYPE_UPDATE_GLOBAL_DB_REQ: return "ZYR_CHAIN_CH_PKT_TYPE_UPDATE_GLOBAL_DB_REQ";
    case ZYR_CHAIN_CH_PKT_TYPE_GLOBAL_DB: return "ZYR_CHAIN_CH_PKT_TYPE_GLOBAL_DB";
    case ZYR_CHAIN_CH_PKT_TYPE_SYNCED_GLOBAL_DB: return "ZYR_CHAIN_CH_PKT_TYPE_SYNCED_GLOBAL_DB";
    case ZYR_CHAIN_CH_PKT_TYPE_FIRST_CHAIN: return "ZYR_CHAIN_CH_PKT_TYPE_FIRST_CHAIN";
    case ZYR_CHAIN_CH_PKT_TYPE_FIRST_GLOBAL_DB: return "ZYR_CHAIN_CH_PKT_TYPE_FIRST_GLOBAL_DB";
    case ZYR_CHAIN_CH_PKT_TYPE_UPDATE_CHAINS_START: return "ZYR_CHAIN_CH_PKT_TYPE_UPDATE_CHAINS_START";
    case ZYR_CHAIN_CH_PKT_TYPE_UPDATE_GLOBAL_DB_START: return "ZYR_CHAIN_CH_PKT_TYPE_UPDATE_GLOBAL_DB_START";
    case ZYR_CHAIN_CH_PKT_TYPE_UPDATE_CHAINS: return "ZYR_CHAIN_CH_PKT_TYPE_UPDATE_CHAINS";
    case ZYR_CHAIN_CH_PKT_TYPE_UPDATE_GLOBAL_DB: return "ZYR_CHAIN_CH_PKT_TYPE_UPDATE_GLOBAL_DB";
    case ZYR_CHAIN_CH_PKT_TYPE_UPDATE_CHAINS_END: return "ZYR_CHAIN_CH_PKT_TYPE_UPDATE_CHAINS_END";
    case ZYR_CHAIN_CH_PKT_TYPE_UPDATE_GLOBAL_DB_END: return "ZYR_CHAIN_CH_PKT_TYPE_UPDATE_GLOBAL_DB_END";
    case ZYR_CHAIN_CH_PKT_TYPE_CHAIN: return "ZYR_CHAIN_CH_PKT_TYPE_CHAIN";
    case ZYR_CHAIN_CH_PKT_TYPE_ERROR: return "ZYR_CHAIN_CH_PKT_TYPE_ERROR";
    // Some defined types, CHAIN_REQ and CHAIN_ACK among them, have no case above, so this name in
    // a log does not prove that the type is undefined.
    default: return "ZYR_CHAIN_CH_PKT_TYPE_UNKNOWN";
    }
}

extern "C" zyr_chain_ch_pkt_t *zyr_chain_ch_pkt_new(uint64_t net_id, uint64_t chain_id, uint64_t cell_id,
                                                    const void *data, size_t data_size, uint8_t version)
{
    // The same bound as in s_with_packet, so both ways of building accept the same payload sizes.
    if (data_size > UINT32_MAX - sizeof(zyr_chain_ch_pkt_hdr_t)) {
        zyr_log_alloc_error();
        return nullptr;
    }
    // Plain malloc, because the caller releases the packet with free.
    auto *l_pkt = (zyr_chain_ch_pkt_t *)malloc(sizeof(zyr_chain_ch_pkt_hdr_t) + data_size);
    if (!l_pkt) {
        zyr_log_alloc_error();
        return nullptr;
    }
    s_fill_hdr(&l_pkt->hdr, net_id, chain_id, cell_id, data_size, version);
    if (data && data_size)
        memcpy(l_pkt->data, data, data_size);
    return l_pkt;
}

extern "C" void zyr_chain_ch_pkt_set_num(zyr_chain_ch_pkt_hdr_t *hdr, uint64_t atom_num)
{
    // Atom number 70000 (0x11170) is split into num_hi 1 and num_lo 4464. Bits above 23 are
    // dropped, so 16777221 is stored as 5.
    hdr->num_lo = (uint16_t)(atom_num & 0xffff);
    hdr->num_hi = (uint8_t)((atom_num >> 16) & 0xff);
}

extern "C" uint64_t zyr_chain_ch_pkt_get_num(const zyr_chain_ch_pkt_hdr_t *hdr)
{
    // 1 and 4464 give 65536 + 4464 = 70000 again. The result is the number modulo 2^24, so a
    // reader needs other knowledge to restore higher bits.
    return ((uint64_t)hdr->num_hi << 16) | hdr->num_lo;
}

extern "C" size_t zyr_chain_ch_pkt_write_unsafe(zyr_stream_ch_t *ch, uint8_t type, uint64_t net_id,
                                                uint64_t chain_id, uint64_t cell_id, const void *data,
                                                size_t data_size, uint8_t version)
{
    size_t l_ret = 0;
    // The 0 before the lambda leaves the header without an atom number; n counts the header as
    // well as the payload.
    s_with_packet(net_id, chain_id, cell_id, data, data_size, version, 0, [&](zyr_chain_ch_pkt_t *p, size_t n) {
        l_ret = zyr_stream_ch_pkt_write_unsafe(ch, type, p, n);
    });
    return l_ret;
}

extern "C" size_t zyr_chain_ch_pkt_write_mt(zyr_stream_worker_t *stream_worker, uint32_t ch_uuid, uint8_t type,
                                            uint64_t net_id, uint64_t chain_id, uint64_t cell_id, const void *data,
                                            size_t data_size, uint8_t version)
{
    size_t l_ret = 0;
    s_with_packet(net_id, chain_id, cell_id, data, data_size, version, 0, [&](zyr_chain_ch_pkt_t *p, size_t n) {
        // The packet lives in a buffer that is released right after this call, while the write is
        // meant for another worker, so the bytes must be taken over before the call returns.
        l_ret = zyr_stream_ch_pkt_write_mt(stream_worker, ch_uuid, type, p, n);
    });
    return l_ret;
}

extern "C" void zyr_chain_ch_pkt_set_request_notifier(zyr_chain_ch_pkt_request_notifier_t notifier)
{
    // A send that has already loaded the previous pointer may still call it after this store, so a
    // replaced notifier has to remain callable.
    s_request_notifier.store(notifier);
}

// The notifier is loaded once into a local and that copy is both tested and called, so a
// concurrent reset to NULL cannot slip in between.
extern "C" int zyr_chain_ch_pkt_send_by_addr(zyr_stream_node_addr_t addr, uint8_t type, uint64_t net_id,
                                             uint64_t chain_id, uint64_t cell_id, const void *data,
                                             size_t data_size, uint8_t version, uint64_t atom_num_plus1)
{
    // The atoms that answer a request come from the peer asked, whatever its role in the network.
    // Told before the request leaves: on loopback the first answer can arrive before the send
    // call returns. (A request that is not sent leaves a note that only lets that peer's atoms in
    // until it goes stale.)
    if (type == ZYR_CHAIN_CH_PKT_TYPE_CHAIN_REQ)
        if (zyr_chain_ch_pkt_request_notifier_t l_note = s_request_notifier.load())
            l_note(addr.uint64, net_id);
    // Stays -1 when the packet cannot be built; otherwise the stream send's result replaces it.
    int l_ret = -1;
    s_with_packet(net_id, chain_id, cell_id, data, data_size, version, atom_num_plus1,
                  [&](zyr_chain_ch_pkt_t *p, size_t n) {
                      l_ret = zyr_stream_ch_pkt_send_by_addr(addr, ZYR_CHAIN_CH_ID, type, p, n);
                  });
    return l_ret;
}
