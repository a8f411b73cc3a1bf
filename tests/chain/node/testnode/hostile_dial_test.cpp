// A hostile peer that reaches a test node through its listener, as peers do: from one source it
// holds connections that never finish a handshake (past the source's share they are closed at
// accept, and the node's link with its honest peer stays); then it makes the real handshake (its
// own key, the node's signed answer, the stream request, the stream) and writes replayed,
// oversized and garbled packets on its stream. The node drops them, still answers the peer's
// well-formed packets, and its network goes on with the honest peer.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "sdk/net/zyr_stream_server.h"
#include "tests/chain/node/testnode/outside_peer.h"
#include "tests/chain/node/testnode/test_node_client.h"

namespace {

constexpr uint64_t c_dunmoor = 0xD0E1;

// The node closed the connection: a read gives its end within the scaled ms.
bool closed_within(int fd, int ms)
{
    auto end = std::chrono::steady_clock::now() + zyr_test::scaled(std::chrono::milliseconds(ms));
    while (std::chrono::steady_clock::now() < end) {
        pollfd p = {fd, POLLIN, 0};
        if (poll(&p, 1, 20) <= 0)
            continue;
        char c;
        ssize_t n = recv(fd, &c, 1, 0);
        if (n <= 0)
            return true;
    }
    return false;
}

std::string cmd(const char *op, const std::string &extra = "")
{
    return std::string("{\"op\":\"") + op + "\",\"net\":\"Dunmoor\",\"chain\":\"main\"" + extra + "}";
}

TEST(HostileDial, AHandshakenPeerThatMisbehavesHarmsOnlyItself)
{
    ZyrTestNodes nodes;
    const size_t a = nodes.add("a"), b = nodes.add("b");
    for (size_t i : {a, b})
        nodes.addNetwork(i, "Dunmoor", c_dunmoor, "ZORB", {"main"});
    nodes.peer(a, b);
    ASSERT_TRUE(nodes.startAll()) << nodes.error();
    for (size_t i : {a, b})
        ASSERT_TRUE(nodes.command(i, R"({"op":"net_go","net":"Dunmoor","state":"ONLINE"})").ok());
    ASSERT_TRUE(nodes.waitPeersUp("Dunmoor"));
    const std::string listener = nodes.listen(a);

    // Unfinished handshakes from one source: its share is held, the next is closed at once.
    std::vector<int> idle;
    for (unsigned k = 0; k < ZYR_STREAM_SERVER_HALF_OPEN_PER_SOURCE; k++) {
        idle.push_back(outside::connect_to(listener, "127.0.0.250"));
        ASSERT_GE(idle.back(), 0);
    }
    EXPECT_TRUE(zyr_test::wait_until([&] {
        int fd = outside::connect_to(listener, "127.0.0.250");
        const bool closed = fd >= 0 && closed_within(fd, 200);
        if (fd >= 0)
            close(fd);
        return closed;
    }, std::chrono::seconds(5)));
    EXPECT_FALSE(closed_within(idle.front(), 100));

    // The real handshake with a key of the peer's own; the node's answer is signed by a's key.
    zyr_cert_t *x_cert = zyr_cert_generate_mem_with_seed("outside-x", ZYR_ENC_KEY_TYPE_SIG_DILITHIUM, "x", 1);
    ASSERT_NE(x_cert, nullptr);
    zyr_sign_t *probe = zyr_sign_create(x_cert->enc_key, "x", 1);
    const uint64_t x_addr = zyr_stream_node_addr_from_sign(probe).uint64;
    free(probe);
    outside::dialled d = outside::dial(listener, x_cert, nodes.addr(a), "T");
    zyr_cert_delete(x_cert);
    ASSERT_GE(d.fd, 0) << d.error << nodes.logTail(a, 30);
    outside::peer x(d.fd, x_addr, nodes.addr(a), d.stream_key);
    auto pong = [&](const std::string &data) {
        std::vector<outside::received_packet> got;
        auto end = std::chrono::steady_clock::now() + zyr_test::scaled(std::chrono::seconds(5));
        while (std::chrono::steady_clock::now() < end) {
            if (!x.read(50, &got))
                return false;
            for (const auto &p : got)
                if (p.channel == 'T' && p.type == 2 && p.data == data)
                    return true;
        }
        return false;
    };
    x.seq = 1;  // numbers from 1: a number at or below the last one is a replay
    ASSERT_TRUE(x.write(x.data_packet(1, "first")));
    ASSERT_TRUE(pong("first")) << nodes.logTail(a, 30);

    // A packet again under a number it used (a replay), a header announcing more than a packet
    // may hold, and bytes that are no packet: dropped; the stream goes on.
    x.seq--;
    ASSERT_TRUE(x.write(x.data_packet(1, "replayed")));
    ASSERT_TRUE(x.write(x.header(ZYR_STREAM_PKT_PAYLOAD_LIMIT + 1, 0x00)));
    ASSERT_TRUE(x.write(std::string(4096, '\x5A')));
    ASSERT_TRUE(x.write(x.data_packet(1, "after")));
    EXPECT_TRUE(pong("after")) << nodes.logTail(a, 30);
    EXPECT_TRUE(nodes.waitFor(a, R"({"op":"log","lines":2000})", [](const ZyrTestNodeReply &r) {
        return r.text().find("Packet replay detected") != std::string::npos;
    }, 5000));
    ZyrTestNodeReply received = nodes.command(a, R"({"op":"received"})");
    size_t replayed = 0;
    for (const ZyrTestNodeReply &p : received.objects("packets"))
        replayed += p.str("data") == "replayed";
    EXPECT_EQ(replayed, 0u) << received.text();

    // The honest peer's link stayed: a record of b reaches a.
    ZyrTestNodeReply added = nodes.command(b, cmd("mempool_add", R"(,"data":"datum of b")"));
    ASSERT_TRUE(added.ok()) << added.text();
    EXPECT_TRUE(nodes.waitFor(a, cmd("mempool_list"), [&](const ZyrTestNodeReply &r) {
        const std::vector<std::string> held = r.list("hashes");
        return std::find(held.begin(), held.end(), added.str("hash")) != held.end();
    }, 10000));

    for (int fd : idle)
        close(fd);
    for (size_t i : {a, b})
        EXPECT_TRUE(nodes.stop(i)) << nodes.statusText(i);
}

}  // namespace
