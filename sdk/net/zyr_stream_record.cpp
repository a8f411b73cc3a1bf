// What every part of the stream reads about it: the packets' signature and this node's
// address, the debug switches, the stream behind a socket (with the client's resolver) and the
// socket being read; see zyr_stream_record.h.
#include "sdk/net/zyr_stream_record.h"

#include <atomic>

const uint8_t c_zyr_stream_sig[8] = {0xA0, 0x95, 0x96, 0xA9, 0x9E, 0x5C, 0xFB, 0xFA};
zyr_stream_node_addr_t g_node_addr = {0};

static_assert(sizeof(zyr_stream_pkt_hdr_t) == ZYR_STREAM_PKT_HDR_SIZE, "stream packet header is 37 bytes");
static_assert(sizeof(zyr_stream_fragment_pkt_t) == ZYR_STREAM_FRAGMENT_HDR_SIZE, "fragment header is 12 bytes");

namespace {

bool s_debug = false;
bool s_dump_packet_headers = false;
// Set by every new client (any thread), read by the workers.
std::atomic<zyr_stream_es_resolver_t> s_client_resolver{nullptr};
thread_local zyr_events_socket_t *s_reading_es = nullptr;

}  // namespace

void zyr_stream_set_debug(bool a_debug, bool a_dump_packet_headers) {
    s_debug = a_debug;
    s_dump_packet_headers = a_dump_packet_headers;
}

bool zyr_stream_get_dump_packet_headers(void) { return s_dump_packet_headers; }

bool zyr_stream_get_debug(void) { return s_debug; }

void zyr_stream_set_client_resolver(zyr_stream_es_resolver_t a_resolver) {
    s_client_resolver.store(a_resolver, std::memory_order_relaxed);
}

zyr_stream_t *zyr_stream_get_from_es(zyr_events_socket_t *a_es) {
    if (!a_es || !a_es->_inheritor) return nullptr;
    if (a_es->type == ZYR_DESCRIPTOR_TYPE_SOCKET_UDP) return (zyr_stream_t *)a_es->_inheritor;
    if (zyr_stream_es_resolver_t l_resolver = s_client_resolver.load(std::memory_order_relaxed)) {
        zyr_stream_t *l_stream = l_resolver(a_es);
        if (l_stream) return l_stream;
    }
    // Sockets that carry a stream of their own (tests, tools) have the stream as their owner.
    zyr_stream_t *l_stream = (zyr_stream_t *)a_es->_inheritor;
    return l_stream->esocket == a_es ? l_stream : nullptr;
}

zyr_events_socket_t *zyr_stream_reading_es(void) { return s_reading_es; }

zyr_events_socket_t *zyr_stream_reading_es_swap(zyr_events_socket_t *a_es) {
    zyr_events_socket_t *l_outer = s_reading_es;
    s_reading_es = a_es;
    return l_outer;
}
