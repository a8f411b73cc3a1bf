// Several test nodes side by side, each its own process with its own node address, global
// database, mempool and network registry, joined as peers their network files name (peers of the
// test's own dial a node's listener with the real handshake): what each keeps to itself, packets
// by node address on the node's own channel 'C', a node killed mid-test, nodes that cannot
// start, malformed control lines, and that no node outlives its test.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <signal.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "chain/common/zyr_chain_common.h"
#include "chain/node/sync/zyr_stream_ch_chain_net_pkt.h"
#include "sdk/core/zyr_clock.h"
#include "sdk/crypto/zyr_cert.h"
#include "sdk/net/global_db/zyr_global_db.h"
#include "sdk/net/zyr_gossip.h"
#include "tests/chain/node/node_test_support.h"
#include "tests/chain/node/testnode/mempool_records.h"
#include "tests/chain/node/testnode/outside_peer.h"
#include "tests/chain/node/testnode/seeded_chain.h"
#include "tests/chain/node/testnode/test_node_client.h"

namespace {

constexpr uint64_t c_dunmoor = 0xD0E1;
constexpr int c_probe_type = 0x70;  // a channel 'C' packet type no node sends of itself
using outside::c_mempool;
using outside::datum_of;
using outside::pack_of;
using outside::record_pkt;
using outside::send_records;

void announce(ZyrTestNodes &nodes, outside::peer &x) { outside::announce(nodes, x, c_dunmoor); }

// Nodes a, b (and c) with network "Dunmoor" and its chain "main", in their own folders.
void add_nodes(ZyrTestNodes &nodes, size_t count)
{
    const char *names[] = {"a", "b", "c"};
    for (size_t i = 0; i < count; i++) {
        size_t n = nodes.add(names[i]);
        nodes.addNetwork(n, "Dunmoor", c_dunmoor, "ZORB", {"main"});
    }
}

std::string net_cmd(const char *op, const std::string &extra = "")
{
    return std::string("{\"op\":\"") + op + "\",\"net\":\"Dunmoor\",\"chain\":\"main\"" + extra + "}";
}

// The process has ended (a zombie not yet reaped by whoever inherited it counts as ended).
bool gone(pid_t pid)
{
    auto end = std::chrono::steady_clock::now() + zyr_test::scaled(std::chrono::seconds(3));
    for (;;) {
        if (kill(pid, 0) != 0)
            return errno == ESRCH;
        std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
        std::string pid_text, comm, state;
        if (stat >> pid_text >> comm >> state && state == "Z")
            return true;
        if (std::chrono::steady_clock::now() > end)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

// The nodes' networks go ONLINE through their state machines, whose link managers dial the
// peers their network files name; then each node's cluster of live links holds every peer of
// its that runs.
void go_online_named(ZyrTestNodes &nodes, const std::vector<size_t> &which)
{
    for (size_t i : which)
        ASSERT_TRUE(nodes.command(i, R"({"op":"net_go","net":"Dunmoor","state":"ONLINE"})").ok());
    ASSERT_TRUE(nodes.waitPeersUp("Dunmoor"));
}

// The nodes' networks go ONLINE (set at once), each announcing itself over its links; then each
// node's cluster of live links holds every other node of the list it has a link to.
void go_online(ZyrTestNodes &nodes, const std::vector<size_t> &which, const std::vector<std::pair<size_t, size_t>> &links = {})
{
    for (size_t i : which)
        ASSERT_TRUE(nodes.command(i, R"({"op":"net_state","net":"Dunmoor","state":"ONLINE"})").ok());
    for (size_t i : which) {
        std::vector<std::string> expected;
        for (size_t j : which) {
            bool linked = links.empty() ||
                          std::find(links.begin(), links.end(), std::make_pair(std::min(i, j), std::max(i, j))) != links.end();
            if (j != i && linked)
                expected.push_back(nodes.addrText(j));
        }
        std::sort(expected.begin(), expected.end());
        ASSERT_TRUE(nodes.waitFor(i, R"({"op":"net_links","net":"Dunmoor"})", [&](const ZyrTestNodeReply &r) {
            return r.list("links") == expected;
        }, 5000)) << "node " << i;
    }
}

// The node's mempool holds the hash.
std::function<bool(const ZyrTestNodeReply &)> holds(const std::string &hash)
{
    return [hash](const ZyrTestNodeReply &r) {
        std::vector<std::string> held = r.list("hashes");
        return std::find(held.begin(), held.end(), hash) != held.end();
    };
}

TEST(MultiNode, EachNodeKeepsItsOwnNetworkDatabaseAndMempool)
{
    ZyrTestNodes nodes;
    add_nodes(nodes, 2);
    nodes.peer(0, 1);
    ASSERT_TRUE(nodes.startAll()) << nodes.error();

    for (size_t i = 0; i < 2; i++) {
        SCOPED_TRACE(i);
        ZyrTestNodeReply info = nodes.command(i, R"({"op":"net_info","net":"Dunmoor"})");
        ASSERT_TRUE(info.ok()) << info.text();
        EXPECT_EQ(info.str("id"), "0x000000000000D0E1");
        EXPECT_EQ(info.str("native_ticker"), "ZORB");
        EXPECT_EQ(info.list("chains"), std::vector<std::string>{"main"});
        EXPECT_EQ(info.str("state"), "OFFLINE");
        ZyrTestNodeReply chain = nodes.command(i, net_cmd("chain_info"));
        ASSERT_TRUE(chain.ok()) << chain.text();
        EXPECT_EQ(chain.num("atoms"), 0);
        EXPECT_EQ(chain.str("last_hash"), "0x" + std::string(64, '0'));
    }

    // A record written into a's global database is not in b's.
    ASSERT_TRUE(nodes.command(0, R"({"op":"gdb_set","group":"Dunmoor.notes","key":"k1","value":"from a"})").ok());
    ZyrTestNodeReply at_a = nodes.command(0, R"({"op":"gdb_get","group":"Dunmoor.notes","key":"k1"})");
    EXPECT_TRUE(at_a.flag("found"));
    EXPECT_EQ(at_a.str("value"), "from a");
    ZyrTestNodeReply at_b = nodes.command(1, R"({"op":"gdb_get","group":"Dunmoor.notes","key":"k1"})");
    ASSERT_TRUE(at_b.ok()) << at_b.text();
    EXPECT_FALSE(at_b.flag("found"));

    // A mempool is the network's: once both networks are up, each node's datum reaches the other.
    ASSERT_NO_FATAL_FAILURE(go_online_named(nodes, {0, 1}));
    ZyrTestNodeReply add_a = nodes.command(0, net_cmd("mempool_add", R"(,"data":"datum of a")"));
    ZyrTestNodeReply add_b = nodes.command(1, net_cmd("mempool_add", R"(,"data":"datum of b")"));
    ASSERT_TRUE(add_a.ok() && add_b.ok()) << add_a.text() << add_b.text();
    EXPECT_NE(add_a.str("hash"), add_b.str("hash"));
    std::vector<std::string> both = {add_a.str("hash"), add_b.str("hash")};
    std::sort(both.begin(), both.end());
    for (size_t i = 0; i < 2; i++)
        EXPECT_TRUE(nodes.waitFor(i, net_cmd("mempool_list"), [&](const ZyrTestNodeReply &r) {
            std::vector<std::string> held = r.list("hashes");
            std::sort(held.begin(), held.end());
            return held == both;
        }, 5000)) << "node " << i;

    // The state of a's network is a's alone (it loses its link to b, and looks for links
    // again); a reload starts it from its file again.
    ASSERT_TRUE(nodes.command(1, R"({"op":"net_state","net":"Dunmoor","state":"OFFLINE"})").ok());
    EXPECT_NE(nodes.command(0, R"({"op":"net_info","net":"Dunmoor"})").str("state"), "OFFLINE");
    EXPECT_EQ(nodes.command(1, R"({"op":"net_info","net":"Dunmoor"})").str("state"), "OFFLINE");
    ASSERT_TRUE(nodes.command(0, R"({"op":"net_load","net":"Dunmoor"})").ok());
    EXPECT_EQ(nodes.command(0, R"({"op":"net_info","net":"Dunmoor"})").str("state"), "OFFLINE");

    // An empty ledger dumps a zero balance; an address that is none is refused.
    zyr_hash_fast_t key_hash;
    memset(&key_hash, 0x5A, sizeof(key_hash));
    zyr_chain_addr_t addr;
    zyr_chain_addr_fill(&addr, 0x102, &key_hash, c_dunmoor);
    const std::string addr_text = zyr_chain_addr_to_str_static_(&addr).s;
    ZyrTestNodeReply bal = nodes.command(1, R"({"op":"balance","net":"Dunmoor","ticker":"ZORB","addr":")" + addr_text + "\"}");
    ASSERT_TRUE(bal.ok()) << bal.text();
    EXPECT_EQ(bal.str("balance"), "0");
    ZyrTestNodeReply no_addr = nodes.command(1, R"({"op":"balance","net":"Dunmoor","ticker":"ZORB","addr":"nowhere"})");
    EXPECT_EQ(no_addr.str("error"), "bad address nowhere");
    // The control channel's own log op.
    ZyrTestNodeReply log = nodes.command(0, R"({"op":"log","lines":200})");
    bool loaded = false;
    for (const std::string &l : log.list("lines"))
        loaded |= l.find("Network Dunmoor (id 0x000000000000d0e1) loaded") != std::string::npos;
    EXPECT_TRUE(loaded) << log.text();

    // Both end cleanly.
    EXPECT_TRUE(nodes.stop(0)) << nodes.statusText(0);
    EXPECT_TRUE(nodes.stop(1)) << nodes.statusText(1);
}

// A datum placed on a reaches c, linked to b only: b passes the announcement on.
TEST(MultiNode, AMempoolDatumReachesEveryNodeOfTheNetwork)
{
    ZyrTestNodes nodes;
    add_nodes(nodes, 3);
    nodes.peer(0, 1);
    nodes.peer(1, 2);
    ASSERT_TRUE(nodes.startAll()) << nodes.error();
    ASSERT_NO_FATAL_FAILURE(go_online_named(nodes, {0, 1, 2}));
    // a and c do not name each other: c is no link of a's network.
    EXPECT_EQ(nodes.command(0, R"({"op":"net_links","net":"Dunmoor"})").list("links"),
              std::vector<std::string>{nodes.addrText(1)});
    ZyrTestNodeReply add = nodes.command(0, net_cmd("mempool_add", R"(,"data":"datum of a")"));
    ASSERT_TRUE(add.ok()) << add.text();
    for (size_t i : {1, 2})
        EXPECT_TRUE(nodes.waitFor(i, net_cmd("mempool_list"), holds(add.str("hash")), 5000)) << "node " << i;
}

// A transaction that waits for its previous one (spending an output nobody made), signed by the
// key of the certificate named, as the hexadecimal payload of a transaction datum.
std::string waiting_tx_payload(const std::string &a_key_name, uint64_t a_n)
{
    zyr_cert_t *cert = zyr_cert_generate_mem_with_seed(a_key_name.c_str(), ZYR_ENC_KEY_TYPE_SIG_DILITHIUM,
                                                       a_key_name.data(), a_key_name.size());
    EXPECT_NE(cert, nullptr);
    if (!cert)
        return "";
    node_test::tx_builder t;
    t.in(node_test::hash((uint8_t)(a_n % 251 + 1)), (uint32_t)a_n);
    zyr_chain_addr_t to;
    const zyr_hash_fast_t to_key = node_test::hash(0x5A);
    zyr_chain_addr_fill(&to, 0x102, &to_key, c_dunmoor);
    t.out(to, a_n + 1);
    EXPECT_EQ(zyr_chain_datum_tx_add_sign_item(&t.tx, cert->enc_key), 1);
    zyr_cert_delete(cert);
    static const char c_hex[] = "0123456789ABCDEF";
    std::string out;
    const uint8_t *b = (const uint8_t *)t.tx;
    for (size_t i = 0; i < zyr_chain_datum_tx_get_size(t.tx); i++) {
        out += c_hex[b[i] >> 4];
        out += c_hex[b[i] & 15];
    }
    return out;
}

// The waiting places are shared out by the link a record came over, between node processes: a,
// with 20 places, takes c's waiting transaction over its link to c and b's floods (21 waiting
// transactions a burst, each under a key of its own, each record written by b) over its link to
// b; after each burst's pass a holds 20, and c's transaction is among them.
TEST(MultiNode, AFloodRelayedByOneNodeLeavesTheTransactionOfAnotherLink)
{
    ZyrTestNodes nodes;
    add_nodes(nodes, 3);
    std::ofstream(nodes.folder(0) + "/node.cfg", std::ios::app) << "[mempool]\nwaiting_max=20\nwaiting_ttl=3600\n";
    std::ofstream(nodes.folder(0) + "/network/Dunmoor/main.cfg", std::ios::app) << "mempool_auto_types=[transaction]\n";
    nodes.peer(0, 1);
    nodes.peer(0, 2);
    ASSERT_TRUE(nodes.startAll()) << nodes.error();
    ASSERT_NO_FATAL_FAILURE(go_online_named(nodes, {0, 1, 2}));
    auto add = [&](size_t a_node, const std::string &a_payload) {
        ZyrTestNodeReply r = nodes.command(
            a_node, net_cmd("mempool_add_datum", R"(,"kind":256,"payload":")" + a_payload + "\""));
        EXPECT_TRUE(r.ok()) << r.text();
        return r.str("hash");
    };
    const std::string honest = add(2, waiting_tx_payload("Dunmoor honest", 1));
    ASSERT_TRUE(nodes.waitFor(0, net_cmd("mempool_list"), holds(honest), 5000));
    ASSERT_TRUE(nodes.command(0, net_cmd("mempool_pass")).ok());
    ASSERT_TRUE(nodes.waitFor(0, net_cmd("mempool_list"), holds(honest), 5000)) << "it waits";
    uint64_t n = 1000;
    for (int burst = 0; burst < 3; burst++) {
        SCOPED_TRACE("burst " + std::to_string(burst));
        std::vector<std::string> flood;
        for (int i = 0; i < 21; i++, n++)
            flood.push_back(add(1, waiting_tx_payload("Dunmoor flood " + std::to_string(n), n)));
        for (const std::string &h : flood)
            ASSERT_TRUE(nodes.waitFor(0, net_cmd("mempool_list"), holds(h), 5000)) << h;
        ASSERT_TRUE(nodes.command(0, net_cmd("mempool_pass")).ok());
        EXPECT_TRUE(nodes.waitFor(0, net_cmd("mempool_list"), [](const ZyrTestNodeReply &r) {
            return r.count("hashes") == 20;
        }, 5000)) << nodes.command(0, net_cmd("mempool_list")).count("hashes");
        EXPECT_TRUE(holds(honest)(nodes.command(0, net_cmd("mempool_list"))));
    }
    ZyrTestNodeReply log = nodes.command(0, R"({"op":"log","lines":400})");
    bool evicted = false;
    for (const std::string &l : log.list("lines"))
        evicted |= l.find("more than the 20 that may wait were deleted from the mempool") != std::string::npos;
    EXPECT_TRUE(evicted) << log.text();
}

zyr_enc_key_t *x_signer()
{
    static zyr_enc_key_t *signer = zyr_enc_key_new_generate(ZYR_ENC_KEY_TYPE_SIG_DILITHIUM, nullptr, 0, "x", 1, 0);
    return signer;
}

std::string record_pack(const std::string &key, const std::string &value)
{
    return pack_of(c_mempool, {record_pkt(c_mempool, key, value, x_signer())});
}

// The next 'D' packet of the type the node sends the peer (packets read before it are dropped,
// later ones stay in got).
outside::received_packet next_d_packet(outside::peer &x, std::vector<outside::received_packet> &got, uint8_t type)
{
    const auto end = std::chrono::steady_clock::now() + zyr_test::scaled(std::chrono::seconds(5));
    while (std::chrono::steady_clock::now() < end) {
        for (size_t i = 0; i < got.size(); i++)
            if (got[i].channel == 'D' && got[i].type == type) {
                outside::received_packet p = got[i];
                got.erase(got.begin(), got.begin() + (long)i + 1);
                return p;
            }
        if (!x.read(50, &got))
            break;
    }
    ADD_FAILURE() << "no packet of type " << (int)type << " on channel 'D'";
    return outside::received_packet();
}

// The hashes a HASHES page lists, and whether it is the last.
std::vector<std::string> page_hashes(const outside::received_packet &p, size_t head, bool *last)
{
    std::vector<std::string> out;
    for (size_t at = head + 16; at + 16 < p.data.size(); at += 16)
        out.push_back(p.data.substr(at, 16));
    *last = !p.data.empty() && p.data.back() == '\1';
    return out;
}

// The gossip hashes (first 16 bytes) of the records of a pack.
std::vector<std::string> pack_hashes(const outside::received_packet &p, size_t head)
{
    std::vector<std::string> out;
    for (size_t at = head; at + ZYR_GLOBAL_DB_PKT_HDR_SIZE <= p.data.size();) {
        uint32_t len = 0;
        memcpy(&len, p.data.data() + at + offsetof(zyr_global_db_pkt_t, data_len), 4);
        zyr_store_obj_t *rec = zyr_global_db_pkt_deserialize(p.data.data() + at, ZYR_GLOBAL_DB_PKT_HDR_SIZE + len);
        if (!rec)
            break;
        zyr_global_db_driver_hash_t h = zyr_global_db_driver_hash_get(rec);
        out.push_back(std::string((const char *)&h, 16));
        zyr_store_obj_free(rec, 1);
        at += ZYR_GLOBAL_DB_PKT_HDR_SIZE + len;
    }
    return out;
}

// A peer of the test's own that dials node i's listener with the real handshake, under a key
// made from the tag, asking for the link manager's channels; not yet announced in the network.
std::unique_ptr<outside::peer> dial_outside(ZyrTestNodes &nodes, size_t i, uint64_t tag)
{
    std::string error;
    std::unique_ptr<outside::peer> p = outside::dial_as(nodes, i, "multi node outsider " + std::to_string(tag), "RCGEND", &error);
    EXPECT_TRUE(p) << error;
    return p;
}

// One node online with a peer x of the test's own on a stream it dialled, x not yet announced
// in the network.
void start_with_outside(ZyrTestNodes &nodes, uint64_t tag, std::unique_ptr<outside::peer> *x)
{
    add_nodes(nodes, 1);
    nodes.listen(0);
    ASSERT_TRUE(nodes.startAll()) << nodes.error();
    go_online(nodes, {0});
    *x = dial_outside(nodes, 0, tag);
    ASSERT_TRUE(*x);
}

// One node with two peers of the test's own on streams they dialled.
void start_with_two_outside(ZyrTestNodes &nodes, uint64_t a_tag, uint64_t b_tag, std::unique_ptr<outside::peer> *a,
                            std::unique_ptr<outside::peer> *b)
{
    add_nodes(nodes, 1);
    nodes.listen(0);
    ASSERT_TRUE(nodes.startAll()) << nodes.error();
    go_online(nodes, {0});
    *a = dial_outside(nodes, 0, a_tag);
    *b = dial_outside(nodes, 0, b_tag);
    ASSERT_TRUE(*a && *b);
}

// The gossip hash a record packet travels under: its record hash, then zeros.
std::string gossip_hash_of(const std::string &rec)
{
    zyr_store_obj_t *obj = zyr_global_db_pkt_deserialize(rec.data(), rec.size());
    if (!obj)
        return {};
    zyr_global_db_driver_hash_t h = zyr_global_db_driver_hash_get(obj);
    zyr_store_obj_free(obj, 1);
    return std::string((const char *)&h, 16) + std::string(16, '\0');
}

// A gossip message of channel 'D' in Dunmoor's links cluster, the sender on its trace.
std::string gossip_message(uint64_t from, const std::string &hash, const std::string &payload)
{
    return std::string("\x01", 1) + "D" + outside::le(0, 2) + outside::le(8, 4) + outside::le(payload.size(), 8) +
           outside::le(c_dunmoor, 8) + outside::le(0, 8) + hash + outside::le(from, 8) + payload;
}

// Node 0's mempool group gets n records "<prefix>0000"… of the value, written locally.
void set_mempool_records(ZyrTestNodes &nodes, const char *prefix, int n, const std::string &value)
{
    char k[16];
    for (int i = 0; i < n; i++) {
        snprintf(k, sizeof k, "%s%04d", prefix, i);
        ASSERT_TRUE(nodes.command(0, R"({"op":"gdb_set","group":")" + c_mempool + R"(","key":")" + k + R"(","value":")" + value +
                                         "\"}").ok());
    }
}

// A peer whose link is not among the network's links is no member of its mempool's cluster:
// what it sends is refused, although well signed; once it has announced itself in the network
// the same record is taken.
TEST(MultiNode, ARecordFromANodeOutsideTheNetworkIsRefused)
{
    ZyrTestNodes nodes;
    add_nodes(nodes, 2);
    nodes.peer(0, 1);
    ASSERT_TRUE(nodes.startAll()) << nodes.error();
    ASSERT_NO_FATAL_FAILURE(go_online_named(nodes, {0, 1}));
    std::unique_ptr<outside::peer> yp = dial_outside(nodes, 0, 7);
    ASSERT_TRUE(yp);
    outside::peer &y = *yp;
    const uint64_t x_addr = y.self;
    std::string key;
    const std::string datum = datum_of("datum of x", &key);
    const std::string pack = record_pack(key, datum);
    ASSERT_FALSE(pack.empty());
    ASSERT_TRUE(y.write(y.data_packet(ZYR_GLOBAL_DB_PKT_RECORD_PACK, pack, 'D')));
    ASSERT_TRUE(zyr_test::wait_until([&] {
        return outside::log_count(nodes, 0, "Node with addr " + outside::addr_text(x_addr) +
                                                " is not a member of cluster Dunmoor") > 0;
    }, std::chrono::seconds(5), std::chrono::milliseconds(50))) << nodes.logTail(0, 30);
    EXPECT_FALSE(holds(key)(nodes.command(0, net_cmd("mempool_list"))));

    // The same record, once x has announced itself in the network (channel 'N').
    ASSERT_TRUE(y.write(y.data_packet(ZYR_STREAM_CH_CHAIN_NET_PKT_TYPE_ANNOUNCE,
                                      std::string("\x01\x00\x00\x00", 4) + outside::le(c_dunmoor, 8), 'N')));
    ASSERT_TRUE(nodes.waitFor(0, R"({"op":"net_links","net":"Dunmoor"})", [&](const ZyrTestNodeReply &r) {
        std::vector<std::string> l = r.list("links");
        return std::find(l.begin(), l.end(), outside::addr_text(x_addr)) != l.end();
    }));
    ASSERT_TRUE(y.write(y.data_packet(ZYR_GLOBAL_DB_PKT_RECORD_PACK, pack, 'D')));
    EXPECT_TRUE(nodes.waitFor(0, net_cmd("mempool_list"), holds(key), 5000));
}

// A member x that announced itself in the network and then writes to the mempool as a hostile
// member would. Under the key of a datum the node has not seen, x's tombstone (stored nowhere,
// also where no record follows), x's junk, another
// datum and unsigned junk newer than the honest record are all refused, and the honest record
// that follows is stored; x's tombstone of it (x did not sign it) is refused too. Records of
// groups next to the mempool's are not stored, and a HASHES page the node never asked for gets
// no records.
TEST(MultiNode, AHostileMemberNeitherBlocksNorWidensTheMempool)
{
    ZyrTestNodes nodes;
    std::unique_ptr<outside::peer> x;
    ASSERT_NO_FATAL_FAILURE(start_with_outside(nodes, 11, &x));
    ASSERT_NO_FATAL_FAILURE(announce(nodes, *x));
    outside::peer &y = *x;
    static zyr_enc_key_t *honest = zyr_enc_key_new_generate(ZYR_ENC_KEY_TYPE_SIG_DILITHIUM, nullptr, 0, "h", 1, 0);
    std::string key, other_key, marker_key, junk_key, ghost_key;
    const std::string datum = datum_of("honest transfer", &key), other = datum_of("another datum", &other_key);
    (void)datum_of("never sent", &ghost_key);
    const std::string marker = datum_of("marker", &marker_key), junk = datum_of("junk group", &junk_key);
    auto send = [&](const std::string &group, const std::vector<std::string> &records) { send_records(y, group, records); };
    send(c_mempool, {record_pkt(c_mempool, ghost_key, "", x_signer(), ZYR_GLOBAL_DB_RECORD_DEL, 3),
                     record_pkt(c_mempool, key, "", x_signer(), ZYR_GLOBAL_DB_RECORD_DEL, 3),
                     record_pkt(c_mempool, key, "junk", x_signer(), 0, 3), record_pkt(c_mempool, key, other, x_signer(), 0, 3),
                     record_pkt(c_mempool, key, "junk", nullptr, 0, 0)});
    for (const std::string &group : {c_mempool + "JUNK", std::string("Dunmoor.chain-main"), std::string("Dunmoor")})
        send(group, {record_pkt(group, junk_key, junk, x_signer())});
    send(c_mempool, {record_pkt(c_mempool, key, datum, honest, 0, 2)});
    EXPECT_TRUE(nodes.waitFor(0, net_cmd("mempool_list"), holds(key), 5000)) << nodes.logTail(0, 40);
    // x's tombstone of the honest record, then a marker: once the marker is stored, the
    // tombstone has been judged.
    send(c_mempool, {record_pkt(c_mempool, key, "", x_signer(), ZYR_GLOBAL_DB_RECORD_DEL, 0)});
    send(c_mempool, {record_pkt(c_mempool, marker_key, marker, honest, 0, 0)});
    ASSERT_TRUE(nodes.waitFor(0, net_cmd("mempool_list"), holds(marker_key), 5000)) << nodes.logTail(0, 40);
    EXPECT_TRUE(holds(key)(nodes.command(0, net_cmd("mempool_list"))));
    // x's tombstone under a key with no record here was not taken: nothing is stored there.
    const ZyrTestNodeReply ghost = nodes.command(0, R"({"op":"gdb_get","group":")" + c_mempool + R"(","key":")" + ghost_key + "\"}");
    EXPECT_FALSE(ghost.flag("found"));
    EXPECT_EQ(ghost.num("del_ts"), 0) << ghost.text();
    for (const std::string &group : {c_mempool + "JUNK", std::string("Dunmoor.chain-main"), std::string("Dunmoor")})
        EXPECT_FALSE(nodes.command(0, R"({"op":"gdb_get","group":")" + group + R"(","key":")" + junk_key + "\"}").flag("found"))
            << group;

    // An empty last HASHES page from the blank hash that no start of the node asked for.
    y.drain();
    const std::string page = outside::le(c_mempool.size() + 1, 2) + outside::le(0, 4) + c_mempool + std::string(1, '\0') +
                             std::string(16, '\0') + std::string(1, '\1');
    ASSERT_TRUE(y.write(y.data_packet(ZYR_GLOBAL_DB_PKT_HASHES, page, 'D')));
    ASSERT_TRUE(zyr_test::wait_until([&] {
        return outside::log_count(nodes, 0, "GLOBAL_DB_HASHES page of group " + c_mempool + " this node did not ask for") > 0;
    }, std::chrono::seconds(5), std::chrono::milliseconds(50))) << nodes.logTail(0, 30);
    std::vector<outside::received_packet> got;
    y.read(0, &got);
    for (const auto &p : got)
        EXPECT_FALSE(p.channel == 'D' && p.type == ZYR_GLOBAL_DB_PKT_RECORD_PACK) << "records sent unasked";
}

// The answers on channel 'D' to a member x at the outside end of a link: a greets x with its
// start for the mempool group it holds records of; a start is answered with the hashes a holds
// (one page, the last); a request with the records asked for; a hash page that lists nothing
// with every record of the page's range; malformed packets are dropped and a goes on.
TEST(MultiNode, ADatabasePeerIsAnsweredWithHashPagesAndRecords)
{
    ZyrTestNodes nodes;
    add_nodes(nodes, 1);
    nodes.listen(0);
    ASSERT_TRUE(nodes.startAll()) << nodes.error();
    go_online(nodes, {0});
    std::vector<std::string> keys;
    for (const char *d : {"first", "second"}) {
        ZyrTestNodeReply r = nodes.command(0, net_cmd("mempool_add", std::string(R"(,"data":")") + d + "\""));
        ASSERT_TRUE(r.ok()) << r.text();
        keys.push_back(r.str("hash"));
    }
    std::sort(keys.begin(), keys.end());
    std::unique_ptr<outside::peer> xp = dial_outside(nodes, 0, 9);
    ASSERT_TRUE(xp);
    outside::peer &x = *xp;
    const std::string group = "Dunmoor.chain-main.mempool";
    const std::string name = outside::le(group.size() + 1, 2);
    const std::string head_tail = group + std::string(1, '\0');
    std::vector<outside::received_packet> got;
    auto next_d = [&](uint8_t type) { return next_d_packet(x, got, type); };
    ASSERT_TRUE(x.write(x.data_packet(ZYR_STREAM_CH_CHAIN_NET_PKT_TYPE_ANNOUNCE,
                                      std::string("\x01\x00\x00\x00", 4) + outside::le(c_dunmoor, 8), 'N')));
    // The greeting: a start from the first record for the group a holds records of.
    outside::received_packet start = next_d(ZYR_GLOBAL_DB_PKT_SYNC_START);
    EXPECT_EQ(start.data, std::string(16, '\0') + name + head_tail);

    const struct {
        const char *what;
        uint8_t type;
        std::string data;
    } bad[] = {
        {"short start", ZYR_GLOBAL_DB_PKT_SYNC_START, std::string(10, '\0')},
        {"start name longer than the packet", ZYR_GLOBAL_DB_PKT_SYNC_START, std::string(16, '\0') + outside::le(200, 2) + head_tail},
        {"start name without its zero", ZYR_GLOBAL_DB_PKT_SYNC_START, std::string(16, '\0') + name + group + "x"},
        {"hashes count past the data", ZYR_GLOBAL_DB_PKT_HASHES, name + outside::le(5, 4) + head_tail + std::string(17, '\0')},
        {"request count past the data", ZYR_GLOBAL_DB_PKT_REQUEST, name + outside::le(1000000, 4) + head_tail},
        {"record pack of a cut record", ZYR_GLOBAL_DB_PKT_RECORD_PACK, name + outside::le(1, 4) + head_tail + std::string(40, '\x7f')},
        {"unknown type", 9, "x"},
    };
    for (const auto &b : bad)
        ASSERT_TRUE(x.write(x.data_packet(b.type, b.data, 'D'))) << b.what;

    // A start: one page of both hashes, from the blank hash, the last.
    ASSERT_TRUE(x.write(x.data_packet(ZYR_GLOBAL_DB_PKT_SYNC_START, std::string(16, '\0') + name + head_tail, 'D')));
    outside::received_packet page = next_d(ZYR_GLOBAL_DB_PKT_HASHES);
    const std::string page_head = name + outside::le(2, 4) + head_tail + std::string(16, '\0');
    ASSERT_EQ(page.data.size(), page_head.size() + 2 * 16 + 1);
    EXPECT_EQ(page.data.substr(0, page_head.size()), page_head);
    EXPECT_EQ(page.data.back(), '\x01');
    const std::string first_hash = page.data.substr(page_head.size(), 16);
    // A request for the first, three times over: a record pack of that record once.
    ASSERT_TRUE(x.write(x.data_packet(ZYR_GLOBAL_DB_PKT_REQUEST,
                                      name + outside::le(3, 4) + head_tail + first_hash + first_hash + first_hash, 'D')));
    outside::received_packet pack = next_d(ZYR_GLOBAL_DB_PKT_RECORD_PACK);
    const std::string pack_head = name + outside::le(1, 4) + head_tail;
    ASSERT_GT(pack.data.size(), pack_head.size());
    EXPECT_EQ(pack.data.substr(0, pack_head.size()), pack_head);
    zyr_store_obj_t *rec = zyr_global_db_pkt_deserialize(pack.data.data() + pack_head.size(), pack.data.size() - pack_head.size());
    ASSERT_NE(rec, nullptr);
    zyr_global_db_driver_hash_t h = zyr_global_db_driver_hash_get(rec);
    EXPECT_EQ(std::string((const char *)&h, 16), first_hash);
    EXPECT_TRUE(std::find(keys.begin(), keys.end(), rec->key) != keys.end()) << rec->key;
    zyr_store_obj_free(rec, 1);
    // A page that lists nothing (the answer of a peer that holds nothing): a sends both records.
    ASSERT_TRUE(x.write(x.data_packet(ZYR_GLOBAL_DB_PKT_HASHES, name + outside::le(0, 4) + head_tail + std::string(16, '\0') + "\x01", 'D')));
    outside::received_packet both = next_d(ZYR_GLOBAL_DB_PKT_RECORD_PACK);
    EXPECT_EQ(both.data.substr(0, pack_head.size()), name + outside::le(2, 4) + head_tail);

    for (const char *line : {"Malformed GLOBAL_DB_SYNC_START packet", "Malformed GLOBAL_DB_HASHES packet",
                             "Malformed GLOBAL_DB_REQUEST packet", "Wrong Global DB record packet rejected",
                             "Unknown Global DB packet type 9"})
        EXPECT_GE(outside::log_count(nodes, 0, line), 1u) << line;
    EXPECT_EQ(outside::log_count(nodes, 0, "Malformed GLOBAL_DB_SYNC_START packet"), 3u);
    EXPECT_TRUE(nodes.running(0));
}


// Channel 'D''s rules against a member x, one by one: a node that is no member is answered
// nothing; a start is answered in pages of 960 hashes, each naming where the last ended; a page
// x sends in answer to the node's own start brings x the records of that page's range only;
// x may not write the validators' group, and x's tombstone of its own record removes it.
TEST(MultiNode, ChannelDAnswersAMemberByItsRules)
{
    ZyrTestNodes nodes;
    std::unique_ptr<outside::peer> xp;
    ASSERT_NO_FATAL_FAILURE(start_with_outside(nodes, 13, &xp));
    outside::peer &x = *xp;
    const uint64_t x_addr = x.self;
    ASSERT_NO_FATAL_FAILURE(set_mempool_records(nodes, "k", 961, "v"));
    const std::string name = outside::le(c_mempool.size() + 1, 2), head_tail = c_mempool + std::string(1, '\0');
    const std::string start = std::string(16, '\0') + name + head_tail;
    std::vector<outside::received_packet> got;

    // No member yet: neither its start nor its request is answered.
    ASSERT_TRUE(x.write(x.data_packet(ZYR_GLOBAL_DB_PKT_SYNC_START, start, 'D')));
    ASSERT_TRUE(x.write(x.data_packet(ZYR_GLOBAL_DB_PKT_REQUEST, name + outside::le(1, 4) + head_tail + std::string(16, '\1'), 'D')));
    ASSERT_TRUE(zyr_test::wait_until([&] {
        return outside::log_count(nodes, 0, "Node with addr " + outside::addr_text(x_addr) + " is not a member of cluster") >= 2;
    }, std::chrono::seconds(5), std::chrono::milliseconds(50))) << nodes.logTail(0, 30);
    x.read(0, &got);
    for (const auto &p : got)
        EXPECT_NE(p.channel, 'D') << "a non-member was answered with type " << (int)p.type;
    got.clear();

    ASSERT_TRUE(x.write(x.data_packet(ZYR_STREAM_CH_CHAIN_NET_PKT_TYPE_ANNOUNCE,
                                      std::string("\x01\x00\x00\x00", 4) + outside::le(c_dunmoor, 8), 'N')));
    EXPECT_EQ(next_d_packet(x, got, ZYR_GLOBAL_DB_PKT_SYNC_START).data, start);  // the node's own start
    // A member's request for records it was never offered (it sent no start) is not answered.
    ASSERT_TRUE(x.write(x.data_packet(ZYR_GLOBAL_DB_PKT_REQUEST, name + outside::le(1, 4) + head_tail + std::string(16, '\1'), 'D')));
    ASSERT_TRUE(zyr_test::wait_until([&] {
        return outside::log_count(nodes, 0, "asked for records of group " + c_mempool + " this node did not offer it") >= 1;
    }, std::chrono::seconds(5), std::chrono::milliseconds(50))) << nodes.logTail(0, 30);

    // Pages of 960: the first from the blank hash, the second from where it ended, the last.
    ASSERT_TRUE(x.write(x.data_packet(ZYR_GLOBAL_DB_PKT_SYNC_START, start, 'D')));
    const size_t head = name.size() + 4 + head_tail.size();
    bool last = true;
    outside::received_packet p1 = next_d_packet(x, got, ZYR_GLOBAL_DB_PKT_HASHES);
    std::vector<std::string> hashes = page_hashes(p1, head, &last);
    ASSERT_EQ(hashes.size(), 960u);
    EXPECT_FALSE(last);
    EXPECT_EQ(p1.data.substr(head, 16), std::string(16, '\0'));
    outside::received_packet p2 = next_d_packet(x, got, ZYR_GLOBAL_DB_PKT_HASHES);
    std::vector<std::string> rest = page_hashes(p2, head, &last);
    ASSERT_EQ(rest.size(), 1u);
    EXPECT_TRUE(last);
    EXPECT_EQ(p2.data.substr(head, 16), hashes.back());
    hashes.push_back(rest[0]);

    // x answers the node's start: a page listing the second record, not the last, brings the
    // first record only; the next page from there, the last, listing all but the final record,
    // brings that one.
    std::string page = name + outside::le(1, 4) + head_tail + std::string(16, '\0') + hashes[1] + std::string(1, '\0');
    ASSERT_TRUE(x.write(x.data_packet(ZYR_GLOBAL_DB_PKT_HASHES, page, 'D')));
    EXPECT_EQ(pack_hashes(next_d_packet(x, got, ZYR_GLOBAL_DB_PKT_RECORD_PACK), head), std::vector<std::string>{hashes[0]});
    page = name + outside::le(958, 4) + head_tail + hashes[1];
    for (size_t i = 2; i < 960; i++)
        page += hashes[i];
    page += "\1";
    ASSERT_TRUE(x.write(x.data_packet(ZYR_GLOBAL_DB_PKT_HASHES, page, 'D')));
    EXPECT_EQ(pack_hashes(next_d_packet(x, got, ZYR_GLOBAL_DB_PKT_RECORD_PACK), head), std::vector<std::string>{hashes[960]});

    // The validators' group is not x's to write; x's tombstone of its own record removes it.
    std::string key;
    const std::string datum = datum_of("x's own", &key);
    send_records(x, "Dunmoor.validators", {record_pkt("Dunmoor.validators", "v1", "x writes", x_signer())});
    send_records(x, c_mempool, {record_pkt(c_mempool, key, datum, x_signer(), 0, 2)});
    ASSERT_TRUE(nodes.waitFor(0, net_cmd("mempool_list"), holds(key), 5000)) << nodes.logTail(0, 40);
    EXPECT_FALSE(nodes.command(0, R"({"op":"gdb_get","group":"Dunmoor.validators","key":"v1"})").flag("found"));
    send_records(x, c_mempool, {record_pkt(c_mempool, key, "", x_signer(), ZYR_GLOBAL_DB_RECORD_DEL, 1)});
    EXPECT_TRUE(nodes.waitFor(0, net_cmd("mempool_list"), [&](const ZyrTestNodeReply &r) { return !holds(key)(r); }, 5000))
        << nodes.logTail(0, 40);
}


// Gossip from a member x: a thousand unasked DATA messages of 256 KiB leave the node's memory
// where it was and reach nothing; an announced hash is asked for once, a DATA whose payload is
// not the record of its hash is dropped (and the hash may be asked again), and the record that
// follows is stored. A message the node announced is sent once to x however often x asks.
TEST(MultiNode, AGossipMemberIsHeardOnlyWhenAskedAndAnsweredOnce)
{
    ZyrTestNodes nodes;
    std::unique_ptr<outside::peer> xp;
    ASSERT_NO_FATAL_FAILURE(start_with_outside(nodes, 15, &xp));
    outside::peer &x = *xp;
    ASSERT_NO_FATAL_FAILURE(announce(nodes, x));
    auto message = [&](const std::string &hash, const std::string &payload) { return gossip_message(x.self, hash, payload); };
    const uint64_t before = outside::resident_peak(nodes.pid(0));
    const std::string junk(256u << 10, 'j');
    for (uint32_t i = 0; i < 1000; i++) {
        std::string hash(32, '\0');
        memcpy(&hash[0], &i, 4);
        ASSERT_TRUE(x.write(x.fragments(ZYR_GOSSIP_PKT_DATA, message(hash, junk), 0, 'G')));
        x.drain();
    }
    ASSERT_TRUE(zyr_test::wait_until([&] { return outside::log_count(nodes, 0, "was not asked for, dropped") >= 1000; },
                                     std::chrono::seconds(30), std::chrono::milliseconds(100)))
        << nodes.logTail(0, 20);
    EXPECT_LT(outside::resident_peak(nodes.pid(0)), before + (48u << 20));

    // x's record: asked for once it is announced; junk under its hash is dropped.
    std::string key;
    const std::string datum = datum_of("gossiped by x", &key);
    const std::string rec = record_pkt(c_mempool, key, datum, x_signer());
    const std::string hash = gossip_hash_of(rec);
    ASSERT_EQ(hash.size(), 32u);
    std::vector<outside::received_packet> got;
    auto requested = [&] {
        const auto end = std::chrono::steady_clock::now() + zyr_test::scaled(std::chrono::seconds(5));
        while (std::chrono::steady_clock::now() < end) {
            for (size_t i = 0; i < got.size(); i++)
                if (got[i].channel == 'G' && got[i].type == ZYR_GOSSIP_PKT_REQUEST && got[i].data == hash) {
                    got.erase(got.begin(), got.begin() + (long)i + 1);
                    return true;
                }
            if (!x.read(50, &got))
                break;
        }
        return false;
    };
    ASSERT_TRUE(x.write(x.data_packet(ZYR_GOSSIP_PKT_HASH, hash, 'G')));
    ASSERT_TRUE(requested());
    ASSERT_TRUE(x.write(x.data_packet(ZYR_GOSSIP_PKT_DATA, message(hash, "not the record"), 'G')));
    ASSERT_TRUE(zyr_test::wait_until([&] { return outside::log_count(nodes, 0, "does not carry the payload of that hash") >= 1; },
                                     std::chrono::seconds(5), std::chrono::milliseconds(50)));
    ASSERT_TRUE(x.write(x.data_packet(ZYR_GOSSIP_PKT_HASH, hash, 'G')));
    ASSERT_TRUE(requested());
    ASSERT_TRUE(x.write(x.data_packet(ZYR_GOSSIP_PKT_DATA, message(hash, rec), 'G')));
    EXPECT_TRUE(nodes.waitFor(0, net_cmd("mempool_list"), holds(key), 5000)) << nodes.logTail(0, 30);

    // The node's own record, announced to x: asked 500 times, sent once.
    ZyrTestNodeReply r = nodes.command(0, net_cmd("mempool_add", R"(,"data":"the node's own")"));
    ASSERT_TRUE(r.ok()) << r.text();
    std::string announced;
    const auto end = std::chrono::steady_clock::now() + zyr_test::scaled(std::chrono::seconds(5));
    while (announced.empty() && std::chrono::steady_clock::now() < end) {
        for (const auto &p : got)
            if (p.channel == 'G' && p.type == ZYR_GOSSIP_PKT_HASH)
                announced = p.data;
        got.clear();
        if (announced.empty() && !x.read(50, &got))
            break;
    }
    ASSERT_EQ(announced.size(), 32u);
    std::string asks;
    for (int i = 0; i < 500; i++)
        asks += x.data_packet(ZYR_GOSSIP_PKT_REQUEST, announced, 'G');
    ASSERT_TRUE(x.write(asks));
    // A marker: the node asks for a hash it never saw once it has read every ask before it.
    const std::string marker(32, '\x99');
    ASSERT_TRUE(x.write(x.data_packet(ZYR_GOSSIP_PKT_HASH, marker, 'G')));
    size_t data = 0;
    bool marked = false;
    const auto until = std::chrono::steady_clock::now() + zyr_test::scaled(std::chrono::seconds(10));
    while (!marked && std::chrono::steady_clock::now() < until) {
        if (!x.read(50, &got))
            break;
        for (const auto &p : got) {
            data += p.channel == 'G' && p.type == ZYR_GOSSIP_PKT_DATA;
            marked = marked || (p.channel == 'G' && p.type == ZYR_GOSSIP_PKT_REQUEST && p.data == marker);
        }
        got.clear();
    }
    ASSERT_TRUE(marked);
    EXPECT_EQ(data, 1u);
}


// A hash asked of a member that answers with junk is asked of the next member that announced
// it: x announces an honest record's hash first and answers the node's REQUEST with junk; y,
// which announced it after x, is asked and its record stored.
TEST(MultiNode, AGossipHashAnsweredWithJunkIsAskedOfTheNextAnnouncer)
{
    ZyrTestNodes nodes;
    std::unique_ptr<outside::peer> xp, yp;
    ASSERT_NO_FATAL_FAILURE(start_with_two_outside(nodes, 23, 24, &xp, &yp));
    outside::peer &x = *xp, &y = *yp;
    const uint64_t x_addr = x.self;
    ASSERT_NO_FATAL_FAILURE(announce(nodes, x));
    ASSERT_NO_FATAL_FAILURE(announce(nodes, y));
    std::string key;
    const std::string datum = datum_of("announced by two", &key);
    const std::string rec = record_pkt(c_mempool, key, datum, x_signer());
    const std::string hash = gossip_hash_of(rec);
    ASSERT_EQ(hash.size(), 32u);
    // Whether the peer is sent a REQUEST for the hash within a few seconds.
    auto requested = [&](outside::peer &p) {
        std::vector<outside::received_packet> got;
        const auto end = std::chrono::steady_clock::now() + zyr_test::scaled(std::chrono::seconds(5));
        while (std::chrono::steady_clock::now() < end) {
            for (const auto &g : got)
                if (g.channel == 'G' && g.type == ZYR_GOSSIP_PKT_REQUEST && g.data == hash)
                    return true;
            got.clear();
            if (!p.read(50, &got))
                break;
        }
        return false;
    };
    x.drain();
    y.drain();
    ASSERT_TRUE(x.write(x.data_packet(ZYR_GOSSIP_PKT_HASH, hash, 'G')));
    ASSERT_TRUE(requested(x));
    ASSERT_TRUE(y.write(y.data_packet(ZYR_GOSSIP_PKT_HASH, hash, 'G')));
    ASSERT_TRUE(x.write(x.data_packet(ZYR_GOSSIP_PKT_DATA, gossip_message(x_addr, hash, "not the record"), 'G')));
    ASSERT_TRUE(requested(y)) << nodes.logTail(0, 20);
    ASSERT_TRUE(y.write(y.data_packet(ZYR_GOSSIP_PKT_DATA, gossip_message(y.self, hash, rec), 'G')));
    EXPECT_TRUE(nodes.waitFor(0, net_cmd("mempool_list"), holds(key), 5000)) << nodes.logTail(0, 30);
}

// A member answering the node's start with empty pages that are not the last: each is dropped,
// and no record is sent for them (each would have had the whole group sent again).
TEST(MultiNode, AMemberCannotReplayAnEmptyPageOfTheNodesStart)
{
    ZyrTestNodes nodes;
    std::unique_ptr<outside::peer> xp;
    ASSERT_NO_FATAL_FAILURE(start_with_outside(nodes, 25, &xp));
    outside::peer &x = *xp;
    ASSERT_NO_FATAL_FAILURE(set_mempool_records(nodes, "e", 50, "v"));
    const std::string name = outside::le(c_mempool.size() + 1, 2), head_tail = c_mempool + std::string(1, '\0');
    std::vector<outside::received_packet> got;
    ASSERT_NO_FATAL_FAILURE(announce(nodes, x));
    (void)next_d_packet(x, got, ZYR_GLOBAL_DB_PKT_SYNC_START);
    const std::string page = name + outside::le(0, 4) + head_tail + std::string(16, '\0') + std::string(1, '\0');
    const std::string refused = "GLOBAL_DB_HASHES page of group " + c_mempool + " this node did not ask for";
    for (int i = 0; i < 20; i++)
        ASSERT_TRUE(x.write(x.data_packet(ZYR_GLOBAL_DB_PKT_HASHES, page, 'D')));
    ASSERT_TRUE(zyr_test::wait_until([&] { return outside::log_count(nodes, 0, refused) >= 20; }, std::chrono::seconds(5),
                                     std::chrono::milliseconds(50)))
        << nodes.logTail(0, 20);
    size_t packs = 0;
    for (;;) {
        got.clear();
        if (!x.read(zyr_test::scaled_ms(500), &got) || got.empty())
            break;
        for (const auto &p : got)
            packs += p.channel == 'D' && p.type == ZYR_GLOBAL_DB_PKT_RECORD_PACK;
    }
    EXPECT_EQ(packs, 0u);
}


// A member that asks for more than its answer budget: 400 records of 100 KiB (40 MiB) asked for
// at once come in packs of at most 256 KiB, and stop within the 32 MiB a peer may draw a period.
// The node counts its budget in periods of 10 s of its monotonic clock (the one clock, the same
// in this process), and an answer that runs past a period's end draws on the next one's budget
// too (a loaded run saw 6 MB in one and 32 MiB in the next): the request goes at a period's start,
// and the bound is judged for each period the answer's packs came in.
TEST(MultiNode, AMemberDrawsNoMoreThanItsAnswerBudget)
{
    constexpr uint64_t c_period_ms = 10000;
    ZyrTestNodes nodes;
    std::unique_ptr<outside::peer> xp;
    ASSERT_NO_FATAL_FAILURE(start_with_outside(nodes, 17, &xp));
    outside::peer &x = *xp;
    const std::string value(100u << 10, 'v');
    ASSERT_NO_FATAL_FAILURE(set_mempool_records(nodes, "big", 400, value));
    ASSERT_NO_FATAL_FAILURE(announce(nodes, x));
    const std::string name = outside::le(c_mempool.size() + 1, 2), head_tail = c_mempool + std::string(1, '\0');
    const size_t head = name.size() + 4 + head_tail.size();
    std::vector<outside::received_packet> got;
    ASSERT_TRUE(x.write(x.data_packet(ZYR_GLOBAL_DB_PKT_SYNC_START, std::string(16, '\0') + name + head_tail, 'D')));
    bool last = false;
    const std::vector<std::string> hashes = page_hashes(next_d_packet(x, got, ZYR_GLOBAL_DB_PKT_HASHES), head, &last);
    ASSERT_EQ(hashes.size(), 400u);
    std::string ask = name + outside::le(400, 4) + head_tail;
    for (const std::string &h : hashes)
        ask += h;
    ASSERT_TRUE(zyr_test::wait_until([] { return zyr_clock_mono_ms() % c_period_ms < 500; }, std::chrono::seconds(11),
                                     std::chrono::milliseconds(5)));
    const uint64_t first_period = zyr_clock_mono_ms() / c_period_ms;
    uint64_t last_period = first_period;
    ASSERT_TRUE(x.write(x.data_packet(ZYR_GLOBAL_DB_PKT_REQUEST, ask, 'D')));
    // The answers are read as they come (a peer that does not read has its link closed at the
    // node's bound of unsent bytes, which a loaded machine can reach before the refusal).
    size_t packs = 0, bytes = 0, largest = 0;
    const auto take = [&](int ms) {
        got.clear();
        const size_t had = x.in.size() + x.frag.size();
        const bool open = x.read(ms, &got);
        for (const auto &p : got)
            if (p.channel == 'D' && p.type == ZYR_GLOBAL_DB_PKT_RECORD_PACK) {
                packs++;
                bytes += p.data.size();
                largest = std::max(largest, p.data.size() - head);
                last_period = zyr_clock_mono_ms() / c_period_ms;  // sent then or a little before
            }
        return open && !(got.empty() && x.in.size() + x.frag.size() == had);
    };
    ASSERT_TRUE(zyr_test::wait_until([&] {
        take(20);
        return outside::log_count(nodes, 0, "asked for more than its share of answers") >= 1;
    }, std::chrono::seconds(20), std::chrono::milliseconds(1))) << nodes.logTail(0, 20);
    // What was sent before the refusal is on its way: read until the link falls quiet.
    while (take(zyr_test::scaled_ms(500))) {
    }
    EXPECT_GE(packs, 100u);
    EXPECT_LE(largest, 256u << 10);
    EXPECT_LE(bytes, (last_period - first_period + 1) * (32u << 20)) << "the packs came in "
                                                                      << last_period - first_period + 1 << " periods";
}


// Two members at the outside ends of two links: f streams whole datums under their hashes, h
// sends one record in the middle of it. The processing thread serves senders in turn, so h's
// record is stored while f's stream still waits; f's records in the group stay within its bound.
TEST(MultiNode, AnHonestRecordIsStoredInTheMiddleOfAFlood)
{
    ZyrTestNodes nodes;
    std::unique_ptr<outside::peer> fp, hp;
    ASSERT_NO_FATAL_FAILURE(start_with_two_outside(nodes, 19, 21, &fp, &hp));
    outside::peer &f = *fp, &h = *hp;
    ASSERT_NO_FATAL_FAILURE(announce(nodes, f));
    ASSERT_NO_FATAL_FAILURE(announce(nodes, h));
    // 600 packs of 16 datums of 16 KiB each (about 150 MiB), written ahead of h's record.
    const std::string filler(16u << 10, 'f');
    std::string burst;
    for (int p = 0; p < 600; p++) {
        std::vector<std::string> recs;
        for (int i = 0; i < 16; i++) {
            std::string key;
            const std::string d = datum_of(std::to_string(p * 16 + i) + filler, &key);
            recs.push_back(record_pkt(c_mempool, key, d, x_signer()));
        }
        burst += f.fragments(ZYR_GLOBAL_DB_PKT_RECORD_PACK, pack_of(c_mempool, recs), 0, 'D');
        if (burst.size() > (8u << 20)) {
            ASSERT_TRUE(f.write(burst));
            burst.clear();
            f.drain();
        }
    }
    ASSERT_TRUE(f.write(burst));
    std::string key;
    const std::string datum = datum_of("h's one record", &key);
    static zyr_enc_key_t *h_signer = zyr_enc_key_new_generate(ZYR_ENC_KEY_TYPE_SIG_DILITHIUM, nullptr, 0, "hh", 2, 0);
    send_records(h, c_mempool, {record_pkt(c_mempool, key, datum, h_signer)});
    EXPECT_TRUE(nodes.waitFor(0, net_cmd("mempool_list"), holds(key), 3000)) << nodes.logTail(0, 20);
    f.drain();
}

// c ends; what a and b take in meanwhile is not c's. c comes back with an empty database and new
// links, and takes every record of its mempool from the others over channel 'D' (nobody
// announces them again).
TEST(MultiNode, ANodeBackFromARestartCatchesUpThroughTheSyncChannel)
{
    ZyrTestNodes nodes;
    add_nodes(nodes, 3);
    nodes.peerPairwise();
    ASSERT_TRUE(nodes.startAll()) << nodes.error();
    ASSERT_NO_FATAL_FAILURE(go_online_named(nodes, {0, 1, 2}));
    ZyrTestNodeReply first = nodes.command(0, net_cmd("mempool_add", R"(,"data":"before the restart")"));
    ASSERT_TRUE(first.ok()) << first.text();
    ASSERT_TRUE(nodes.waitFor(2, net_cmd("mempool_list"), holds(first.str("hash")), 5000));

    ASSERT_TRUE(nodes.stop(2)) << nodes.statusText(2);
    for (size_t i : {0, 1})
        ASSERT_TRUE(nodes.waitFor(i, R"({"op":"net_links","net":"Dunmoor"})", [&](const ZyrTestNodeReply &r) {
            return r.list("links") == std::vector<std::string>{nodes.addrText(1 - i)};
        }, 5000));
    ZyrTestNodeReply from_a = nodes.command(0, net_cmd("mempool_add", R"(,"data":"while c was away, from a")"));
    ZyrTestNodeReply from_b = nodes.command(1, net_cmd("mempool_add", R"(,"data":"while c was away, from b")"));
    ASSERT_TRUE(from_a.ok() && from_b.ok()) << from_a.text() << from_b.text();
    ASSERT_TRUE(nodes.waitFor(1, net_cmd("mempool_list"), holds(from_a.str("hash")), 5000));
    ASSERT_TRUE(nodes.waitFor(0, net_cmd("mempool_list"), holds(from_b.str("hash")), 5000));

    // c starts again from its folder (its database in memory: empty) and dials a and b itself.
    ASSERT_TRUE(nodes.start(2)) << nodes.error();
    EXPECT_EQ(nodes.command(2, net_cmd("mempool_list")).count("hashes"), 0u);
    ASSERT_TRUE(nodes.command(2, R"({"op":"net_go","net":"Dunmoor","state":"ONLINE"})").ok());
    std::vector<std::string> others = {nodes.addrText(0), nodes.addrText(1)};
    std::sort(others.begin(), others.end());
    ASSERT_TRUE(nodes.waitFor(2, R"({"op":"net_links","net":"Dunmoor"})",
                              [&](const ZyrTestNodeReply &r) { return r.list("links") == others; }, 5000));
    std::vector<std::string> all = {first.str("hash"), from_a.str("hash"), from_b.str("hash")};
    std::sort(all.begin(), all.end());
    EXPECT_TRUE(nodes.waitFor(2, net_cmd("mempool_list"), [&](const ZyrTestNodeReply &r) {
        std::vector<std::string> held = r.list("hashes");
        std::sort(held.begin(), held.end());
        return held == all;
    }, 10000));
}

// A channel 'C' packet of a type no node sends of itself, from node `from` to the node at `to`
// by its address, carrying the text.
ZyrTestNodeReply send_chain_pkt(ZyrTestNodes &nodes, size_t from, const std::string &to, const std::string &text)
{
    return nodes.command(from, net_cmd("chain_ch_send", ",\"addr\":\"" + to + "\",\"type\":" +
                                                            std::to_string(c_probe_type) + ",\"payload\":\"" +
                                                            seeded_chain::hex(text.data(), text.size()) + "\""));
}

// The packets of that type node i has captured on channel 'C': who sent each, and its text.
std::vector<std::pair<std::string, std::string>> probes_at(ZyrTestNodes &nodes, size_t i)
{
    std::vector<std::pair<std::string, std::string>> out;
    for (const ZyrTestNodeReply &p : nodes.command(i, R"({"op":"chain_ch_received"})").objects("packets")) {
        if (p.num("type") != c_probe_type)
            continue;
        std::vector<uint8_t> bytes;
        const std::string h = p.str("payload");
        for (size_t k = 0; k + 1 < h.size(); k += 2)
            bytes.push_back((uint8_t)std::stoi(h.substr(k, 2), nullptr, 16));
        out.emplace_back(p.str("from"), std::string(bytes.begin(), bytes.end()));
    }
    return out;
}

// Packets sent by node address on the node's own channel 'C' over links the network files make:
// each reaches the node of that address from the sender's own link, and no other node.
TEST(MultiNode, PacketsGoByNodeAddressOverTheirOwnLink)
{
    ZyrTestNodes nodes;
    add_nodes(nodes, 3);
    nodes.peerPairwise();
    ASSERT_TRUE(nodes.startAll()) << nodes.error();
    ASSERT_NO_FATAL_FAILURE(go_online_named(nodes, {0, 1, 2}));
    const std::string a = nodes.addrText(0), b = nodes.addrText(1), c = nodes.addrText(2);
    for (size_t i = 0; i < 3; i++)
        ASSERT_TRUE(nodes.command(i, R"({"op":"chain_ch_capture"})").ok());
    using probes = std::vector<std::pair<std::string, std::string>>;
    auto count_is = [&](size_t i, size_t n) {
        return nodes.waitFor(i, R"({"op":"chain_ch_received"})", [&](const ZyrTestNodeReply &) {
            return probes_at(nodes, i).size() >= n;
        });
    };

    // A's packet reaches B on the link from A; B's answer to A's address reaches A from B.
    ASSERT_TRUE(send_chain_pkt(nodes, 0, b, "packet from a").ok());
    ASSERT_TRUE(count_is(1, 1));
    EXPECT_EQ(probes_at(nodes, 1), (probes{{a, "packet from a"}}));
    ASSERT_TRUE(send_chain_pkt(nodes, 1, a, "answer to a").ok());
    ASSERT_TRUE(count_is(0, 1));
    EXPECT_EQ(probes_at(nodes, 0), (probes{{b, "answer to a"}}));

    // A's packet for C arrives at C on the A-C link and never travels over B's links: a packet
    // from C to B after it comes in behind anything A had sent B's way.
    ASSERT_TRUE(send_chain_pkt(nodes, 0, c, "for c").ok());
    ASSERT_TRUE(count_is(2, 1));
    EXPECT_EQ(probes_at(nodes, 2), (probes{{a, "for c"}}));
    ASSERT_TRUE(send_chain_pkt(nodes, 2, b, "packet from c").ok());
    ASSERT_TRUE(count_is(1, 2));
    EXPECT_EQ(probes_at(nodes, 1), (probes{{a, "packet from a"}, {c, "packet from c"}}));
    EXPECT_EQ(probes_at(nodes, 0).size(), 1u);

    // To an address with no link: an error, nothing sent.
    ZyrTestNodeReply none = send_chain_pkt(nodes, 0, "0BAD::0000::0000::0001", "x");
    EXPECT_FALSE(none.ok());
    EXPECT_EQ(none.str("error"), "no link to node 0BAD::0000::0000::0001");
}

TEST(MultiNode, OthersNoticeAKilledNodeAndKeepRunning)
{
    ZyrTestNodes nodes;
    add_nodes(nodes, 3);
    nodes.peerPairwise();
    ASSERT_TRUE(nodes.startAll()) << nodes.error();
    ASSERT_NO_FATAL_FAILURE(go_online_named(nodes, {0, 1, 2}));
    const std::string b = nodes.addrText(1);
    auto without_b = [&](const ZyrTestNodeReply &r) {
        const std::vector<std::string> l = r.list("links");
        return r.ok() && std::find(l.begin(), l.end(), b) == l.end();
    };

    ASSERT_TRUE(nodes.kill(1));
    EXPECT_EQ(nodes.statusText(1), "killed by signal 9");
    EXPECT_EQ(nodes.pid(1), 0);
    // Both see the link's loss within their time-outs, and still talk to each other.
    EXPECT_TRUE(nodes.waitFor(0, R"({"op":"net_links","net":"Dunmoor"})", without_b, 3000));
    EXPECT_TRUE(nodes.waitFor(2, R"({"op":"net_links","net":"Dunmoor"})", without_b, 3000));
    ZyrTestNodeReply add = nodes.command(0, net_cmd("mempool_add", R"(,"data":"still here")"));
    ASSERT_TRUE(add.ok()) << add.text();
    EXPECT_TRUE(nodes.waitFor(2, net_cmd("mempool_list"), holds(add.str("hash")), 5000));
    EXPECT_TRUE(nodes.running(0));
    EXPECT_TRUE(nodes.running(2));
    // A command to the dead node fails at once instead of waiting.
    auto t0 = std::chrono::steady_clock::now();
    EXPECT_NONFATAL_FAILURE(nodes.command(1, R"({"op":"links"})"), "killed by signal 9");
    EXPECT_LT(std::chrono::steady_clock::now() - t0, zyr_test::scaled(std::chrono::seconds(1)));
}

TEST(MultiNode, AFailedWaitEndsInItsTimeAndShowsTheNodesLogs)
{
    ZyrTestNodes nodes;
    add_nodes(nodes, 2);
    ASSERT_TRUE(nodes.startAll()) << nodes.error();
    auto t0 = std::chrono::steady_clock::now();
    EXPECT_NONFATAL_FAILURE(
        nodes.waitFor(0, R"({"op":"received"})", [](const ZyrTestNodeReply &r) { return r.count("packets") > 0; }, 300),
        "--- node b (running), last log lines:");
    auto took = std::chrono::steady_clock::now() - t0;
    EXPECT_GE(took, zyr_test::scaled(std::chrono::milliseconds(300)));
    EXPECT_LT(took, zyr_test::scaled(std::chrono::seconds(2)));
}

TEST(MultiNode, ANodeThatCannotStartSaysWhyAndEnds)
{
    const struct {
        const char *what;
        std::function<void(const std::string &folder)> spoil;
        const char *error;
    } cases[] = {
        {"no node.cfg", [](const std::string &f) { std::filesystem::remove(f + "/node.cfg"); }, "no readable node.cfg in "},
        {"bad address",
         [](const std::string &f) { std::ofstream(f + "/node.cfg") << "[general]\nnode_addr=nowhere\n"; },
         "the node did not start (code -2)"},
        {"the address of another key",
         [](const std::string &f) { std::ofstream(f + "/node.cfg") << "[general]\nnode_addr=1111::2222::3333::4444\n"; },
         "the node did not start (code -2)"},
        {"unreadable certificate",
         [](const std::string &f) { std::ofstream(f + "/ca/node-addr.vcert", std::ios::trunc) << "not a certificate"; },
         "the node did not start (code -2)"},
        {"unknown database driver",
         [](const std::string &f) {
             std::ofstream(f + "/node.cfg") << "[global_db]\ndriver=pgsql\n";
         },
         "the node did not start (code -3)"},
        {"network without id",
         [](const std::string &f) { std::ofstream(f + "/network/Dunmoor.cfg") << "[general]\nname=Dunmoor\n"; },
         "a network did not load (0 of 1 loaded)"},
        {"chain without name",
         [](const std::string &f) { std::ofstream(f + "/network/Dunmoor/main.cfg") << "[chain]\nid=1\n"; },
         "a network did not load (0 of 1 loaded)"},
        {"no folder", [](const std::string &f) { std::filesystem::remove_all(f); }, " does not exist"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        ZyrTestNodes nodes;
        add_nodes(nodes, 1);
        c.spoil(nodes.folder(0));
        auto t0 = std::chrono::steady_clock::now();
        EXPECT_FALSE(nodes.start(0));
        EXPECT_LT(std::chrono::steady_clock::now() - t0, zyr_test::scaled(std::chrono::seconds(3)));
        EXPECT_NE(nodes.error().find("node a did not start: exited with status 2: "), std::string::npos) << nodes.error();
        EXPECT_NE(nodes.error().find(c.error), std::string::npos) << nodes.error();
        EXPECT_FALSE(nodes.running(0));
    }
}

TEST(MultiNode, AMalformedControlLineGetsAnErrorAndChangesNothing)
{
    ZyrTestNodes nodes;
    add_nodes(nodes, 1);
    ASSERT_TRUE(nodes.startAll()) << nodes.error();
    const struct {
        const char *line, *error;
    } cases[] = {
        {"not json", "a control line is one JSON object"},
        {"[1,2]", "a control line is one JSON object"},
        {R"({"op":"net_state","net":"Dunmoor","state":"ONLINE"} {"op":"exit"})", "a control line is one JSON object"},
        {R"({"op":5})", "unknown op (none)"},
        {R"({"op":"format"})", "unknown op format"},
        {R"({"op":"mempool_add","net":"Dunmoor","data":"x"})", "\"chain\" is missing"},
        {R"({"op":"mempool_add","net":"Pravon","chain":"main","data":"x"})", "no network Pravon"},
        {R"({"op":"mempool_add","net":"Dunmoor","chain":"side","data":"x"})", "no chain side in network Dunmoor"},
        {R"({"op":"mempool_add","net":"Dunmoor","chain":"main"})", "\"data\" is missing"},
        {R"({"op":"net_state","net":"Dunmoor","state":"online"})", "unknown state online"},
        {R"({"op":"net_load","net":"../b"})", "bad network name \"../b\""},
        {R"({"op":"send","addr":"1111::2222","data":"x"})", "\"addr\" is missing or not a node address"},
        {R"({"op":"gdb_set","group":"Dunmoor.notes","key":"k"})", "\"group\", \"key\" and \"value\" are needed"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.line);
        ZyrTestNodeReply r = nodes.command(0, c.line);
        EXPECT_FALSE(r.ok()) << r.text();
        EXPECT_EQ(r.str("error"), c.error);
    }
    EXPECT_EQ(nodes.command(0, net_cmd("mempool_list")).count("hashes"), 0u);
    EXPECT_EQ(nodes.command(0, R"({"op":"net_info","net":"Dunmoor"})").str("state"), "OFFLINE");
    EXPECT_TRUE(nodes.running(0));
    EXPECT_TRUE(nodes.stop(0));
}

size_t open_fds()
{
    size_t n = 0;
    for ([[maybe_unused]] const auto &e : std::filesystem::directory_iterator("/proc/self/fd"))
        n++;
    return n;
}

TEST(MultiNode, NoNodeOutlivesItsTest)
{
    std::vector<pid_t> pids;
    const size_t fds_before = open_fds();
    {
        // A test that ends early: the helper's destructor ends its nodes, also a stopped one
        // that can no longer answer "exit".
        ZyrTestNodes nodes;
        add_nodes(nodes, 3);
        nodes.peer(0, 1);
        nodes.peer(1, 2);
        ASSERT_TRUE(nodes.startAll()) << nodes.error();
        for (size_t i = 0; i < 3; i++)
            pids.push_back(nodes.pid(i));
        kill(pids[2], SIGSTOP);
    }
    for (pid_t p : pids)
        EXPECT_TRUE(gone(p)) << p;
    // Nor does any of its control channels.
    EXPECT_EQ(open_fds(), fds_before);
}

TEST(MultiNodeDeathTest, AnAbortedTestTakesItsNodesWithIt)
{
    // The aborted process (forked, so it shares this folder's name) never removes its folder:
    // this test does.
    const std::string base = (std::filesystem::temp_directory_path() /
                              ("zyr-test-nodes-abort-" + std::to_string(getpid()))).string();
    const std::string pid_file = base + "/pids";
    EXPECT_DEATH(
        {
            ZyrTestNodes nodes(base);
            add_nodes(nodes, 2);
            nodes.peer(0, 1);
            if (!nodes.startAll())
                _exit(3);
            std::ofstream(pid_file) << nodes.pid(0) << " " << nodes.pid(1) << "\n";
            abort();
        },
        "");
    std::ifstream f(pid_file);
    pid_t p0 = 0, p1 = 0;
    f >> p0 >> p1;
    std::filesystem::remove_all(base);
    ASSERT_GT(p0, 0);
    ASSERT_GT(p1, 0);
    EXPECT_TRUE(gone(p0));
    EXPECT_TRUE(gone(p1));
}

} // namespace
