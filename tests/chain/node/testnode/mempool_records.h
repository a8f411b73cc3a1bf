// What the test's outside peers write into a test node's shared database: signed record
// packets, record packs of a group on channel 'D', whole datums under their mempool keys, and
// the announcement on channel 'N' that makes the peer a member of the network's clusters.
// Header only, beside outside_peer.h.
#pragma once

#include <gtest/gtest.h>
#include <time.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "chain/common/zyr_chain_common.h"
#include "chain/common/zyr_chain_datum.h"
#include "chain/node/mempool_store/zyr_chain_mempool.h"
#include "chain/node/sync/zyr_stream_ch_chain_net_pkt.h"
#include "sdk/net/global_db/zyr_global_db.h"
#include "sdk/net/global_db/zyr_global_db_pkt.h"
#include "tests/chain/node/testnode/outside_peer.h"

namespace outside {

const std::string c_mempool = "Dunmoor.chain-main.mempool";

// A signed mempool record in a record pack on channel 'D', from the peer at the outside end of a
// link to node a.
// A record packet of a group, signed by the key (none: unsigned), made an hour ago (by
// default) so that a fresh one of the same key is newer.
inline std::string record_pkt(const std::string &group, const std::string &key, const std::string &value,
                              zyr_enc_key_t *signer, uint8_t flags = 0, uint64_t ago_s = 1)
{
    zyr_store_obj_t o = {};
    o.group = (char *)group.c_str();
    o.key = (char *)key.c_str();
    o.value = (uint8_t *)value.data();
    o.value_len = value.size();
    o.flags = flags;
    timespec now;
    clock_gettime(CLOCK_REALTIME, &now);
    o.timestamp = (uint64_t)now.tv_sec * 1000000000ULL + (uint64_t)now.tv_nsec - ago_s * 1000000000ULL;
    o.sign = zyr_store_obj_sign(&o, signer, &o.crc);
    if (signer && !o.sign)
        return {};
    zyr_global_db_pkt_t *pkt = zyr_global_db_pkt_serialize(&o);
    free(o.sign);
    if (!pkt)
        return {};
    std::string out((const char *)pkt, zyr_global_db_pkt_get_size(pkt));
    free(pkt);
    return out;
}

// A pack of record packets of one group.
inline std::string pack_of(const std::string &group, const std::vector<std::string> &records)
{
    std::string out = le(group.size() + 1, 2) + le(records.size(), 4) + group + std::string(1, '\0');
    for (const std::string &r : records)
        out += r;
    return out;
}

// A whole custom datum of the text and its mempool key (its hash).
inline std::string datum_of(const std::string &text, std::string *key)
{
    zyr_chain_datum_t *d = zyr_chain_datum_create(ZYR_CHAIN_DATUM_CUSTOM, text.data(), text.size());
    zyr_hash_fast_t h;
    zyr_chain_datum_calc_hash(d, &h);
    std::string bytes((const char *)d, zyr_chain_datum_size(d));
    free(d);
    char hex[3] = "";
    *key = "0x";
    for (size_t i = 0; i < sizeof(h.raw); i++) {
        snprintf(hex, sizeof(hex), "%02X", h.raw[i]);
        *key += hex;
    }
    return bytes;
}

// x announces itself in the network of that id (channel 'N') and is among node i's links.
inline void announce(ZyrTestNodes &nodes, peer &x, uint64_t net_id, size_t i = 0)
{
    ASSERT_TRUE(x.write(x.data_packet(ZYR_STREAM_CH_CHAIN_NET_PKT_TYPE_ANNOUNCE,
                                      std::string("\x01\x00\x00\x00", 4) + le(net_id, 8), 'N')));
    ASSERT_TRUE(nodes.waitFor(i, R"({"op":"net_links","net":"Dunmoor"})", [&](const ZyrTestNodeReply &r) {
        std::vector<std::string> l = r.list("links");
        return std::find(l.begin(), l.end(), addr_text(x.self)) != l.end();
    }));
}

// Writes a record pack of the group to the node.
inline void send_records(peer &x, const std::string &group, const std::vector<std::string> &records)
{
    for (const std::string &r : records)
        ASSERT_FALSE(r.empty());
    ASSERT_TRUE(x.write(x.data_packet(ZYR_GLOBAL_DB_PKT_RECORD_PACK, pack_of(group, records), 'D')));
}

}  // namespace outside
