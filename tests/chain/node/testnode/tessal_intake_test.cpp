// TESSAL messages between three test node processes over loopback links on channel 'E': each
// node's session signs one copy per receiver, the receivers' intake keeps one say per sender and
// candidate, records the sender's protocol version, and parks a START_SYNC that names another
// chain head.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "tests/chain/node/testnode/test_node_client.h"

namespace {

constexpr uint64_t c_dunmoor = 0xD0E1;
constexpr int c_submit = 0x04, c_approve = 0x08, c_reject = 0x12, c_start_sync = 0x32;

class TessalIntakeNodes : public ::testing::Test {
protected:
    void SetUp() override
    {
        const char *names[] = {"a", "b", "c"};
        for (const char *n : names) {
            size_t i = nodes.add(n);
            nodes.addNetwork(i, "Dunmoor", c_dunmoor, "ZORB", {"main"});
            // The chain runs TESSAL; without a signing certificate its creation step leaves the
            // session without timers, and the test gives it its key and validators.
            std::ofstream(nodes.folder(i) + "/network/Dunmoor/main.cfg")
                << "[chain]\nid=1\nname=main\nconsensus=tessal\ndatum_types=[transaction]\n"
                   "default_datum_types=[transaction]\n[tessal]\nmin_validators_count=2\n";
        }
        nodes.peerPairwise();
        ASSERT_TRUE(nodes.startAll()) << nodes.error();
        std::string validators = "[";
        for (size_t i = 0; i < nodes.size(); i++)
            validators += std::string(i ? "," : "") + R"({"key":"validator-)" + names[i] + R"(","addr":")" +
                          nodes.addrText(i) + "\"}";
        validators += "]";
        for (size_t i = 0; i < nodes.size(); i++)
            ASSERT_TRUE(nodes.command(i, R"({"op":"net_go","net":"Dunmoor","state":"ONLINE"})").ok());
        // The first message of a test may come from any node.
        ASSERT_TRUE(nodes.waitPeersUp("Dunmoor"));
        for (size_t i = 0; i < nodes.size(); i++) {
            ZyrTestNodeReply r = nodes.command(i, std::string(R"({"op":"tessal_start","net":"Dunmoor","chain":"main","key":"validator-)") +
                                                      names[i] + R"(","validators":)" + validators + "}");
            ASSERT_TRUE(r.ok()) << r.text();
            signer.push_back(r.str("signer"));
        }
    }
    void send(size_t from, int type, int candidate, const std::string &data = "")
    {
        ZyrTestNodeReply r = nodes.command(from, R"({"op":"tessal_send","net":"Dunmoor","chain":"main","type":)" +
                                                     std::to_string(type) + R"(,"candidate":)" + std::to_string(candidate) +
                                                     R"(,"data":")" + data + "\"}");
        ASSERT_TRUE(r.ok()) << r.text();
    }
    void send_start_sync(size_t from, const std::string &attempt_byte)
    {
        ZyrTestNodeReply r = nodes.command(from, R"({"op":"tessal_send","net":"Dunmoor","chain":"main","type":)" +
                                                     std::to_string(c_start_sync) + R"(,"data":")" + attempt_byte + "\"}");
        ASSERT_TRUE(r.ok()) << r.text();
    }
    // The node's kept messages from that signer, as "TYPE" texts.
    std::vector<std::string> from(size_t at, size_t sender)
    {
        std::vector<std::string> out;
        for (const ZyrTestNodeReply &m : info(at).objects("messages"))
            if (m.str("signer") == signer[sender])
                out.push_back(m.str("type"));
        return out;
    }
    ZyrTestNodeReply info(size_t at) { return nodes.command(at, R"({"op":"tessal_info","net":"Dunmoor","chain":"main"})"); }
    bool wait_count(size_t at, size_t sender, size_t n)
    {
        return nodes.waitFor(at, R"({"op":"tessal_info","net":"Dunmoor","chain":"main"})", [&](const ZyrTestNodeReply &r) {
            size_t k = 0;
            for (const ZyrTestNodeReply &m : r.objects("messages"))
                k += m.str("signer") == signer[sender];
            return k == n;
        });
    }
    int version_of(size_t at, size_t peer)
    {
        for (const ZyrTestNodeReply &p : info(at).objects("peers"))
            if (p.str("signer") == signer[peer])
                return (int)p.num("version");
        return 0;
    }

    ZyrTestNodes nodes;
    std::vector<std::string> signer;
};

TEST_F(TessalIntakeNodes, EveryValidatorKeepsOneSayPerSenderAndCandidate)
{
    send(0, c_submit, 0x11, "candidate block");
    // b and c over their links, a through its own loopback.
    for (size_t at = 0; at < 3; at++)
        ASSERT_TRUE(wait_count(at, 0, 1));
    EXPECT_EQ(from(1, 0), std::vector<std::string>{"SUBMIT"});
    EXPECT_EQ(version_of(1, 0), 9);
    EXPECT_EQ(version_of(2, 0), 9);

    // b rejects, then approves the same candidate: one say; an approval of another one counts.
    send(1, c_reject, 0x11);
    ASSERT_TRUE(wait_count(0, 1, 1));
    send(1, c_approve, 0x11);
    send(1, c_approve, 0x22);
    ASSERT_TRUE(wait_count(0, 1, 2));
    ASSERT_TRUE(wait_count(2, 1, 2));
    EXPECT_EQ(from(0, 1), (std::vector<std::string>{"REJECT", "APPROVE"}));

    // The same SUBMIT again (a new copy, or the same bytes within the second): still one.
    send(0, c_submit, 0x11, "candidate block");
    send(2, c_approve, 0x11);  // a later message from c shows b has handled a's copy by now
    ASSERT_TRUE(wait_count(1, 2, 1));
    EXPECT_EQ(from(1, 0), std::vector<std::string>{"SUBMIT"});
}

TEST_F(TessalIntakeNodes, EachCopyIsInTheVersionItsReceiverSpeaks)
{
    // c speaks the legacy version 8: a records it and answers c in 8, b still in 9.
    ZyrTestNodeReply r = nodes.command(2, R"({"op":"tessal_send","net":"Dunmoor","chain":"main","type":4,"candidate":51,"data":"c","version":8})");
    ASSERT_TRUE(r.ok()) << r.text();
    ASSERT_TRUE(wait_count(0, 2, 1));
    EXPECT_EQ(version_of(0, 2), 8);
    send(0, c_approve, 51);
    ASSERT_TRUE(wait_count(2, 0, 1));
    ASSERT_TRUE(wait_count(1, 0, 1));
    auto version_from = [&](size_t at, size_t sender) {
        for (const ZyrTestNodeReply &m : info(at).objects("messages"))
            if (m.str("signer") == signer[sender])
                return (int)m.num("version");
        return 0;
    };
    EXPECT_EQ(version_from(2, 0), 8);
    EXPECT_EQ(version_from(1, 0), 9);
    EXPECT_EQ(version_from(0, 0), 9);  // its own copy
    // Once c is seen in 9 it stays at 9.
    r = nodes.command(2, R"({"op":"tessal_send","net":"Dunmoor","chain":"main","type":8,"candidate":52,"version":9})");
    ASSERT_TRUE(r.ok()) << r.text();
    ASSERT_TRUE(wait_count(0, 2, 2));
    r = nodes.command(2, R"({"op":"tessal_send","net":"Dunmoor","chain":"main","type":8,"candidate":53,"version":8})");
    ASSERT_TRUE(r.ok()) << r.text();
    ASSERT_TRUE(wait_count(0, 2, 3));
    EXPECT_EQ(version_of(0, 2), 9);
}

TEST_F(TessalIntakeNodes, StartSyncOnAnotherHeadIsParkedWithoutRecordingTheSender)
{
    // c names its own last block; give it another head first by a candidate hash of its choice.
    ZyrTestNodeReply r = nodes.command(2, R"({"op":"tessal_send","net":"Dunmoor","chain":"main","type":50,"candidate":119,"data":"x"})");
    ASSERT_TRUE(r.ok()) << r.text();
    ASSERT_TRUE(nodes.waitFor(0, R"({"op":"tessal_info","net":"Dunmoor","chain":"main"})",
                              [](const ZyrTestNodeReply &i) { return i.num("parked") == 1; }));
    EXPECT_EQ(from(0, 2), std::vector<std::string>{});
    EXPECT_EQ(version_of(0, 2), 0);
    // On the same head it is kept, once per sync attempt.
    send_start_sync(2, "1");
    send_start_sync(2, "2");
    ASSERT_TRUE(wait_count(0, 2, 2));
    EXPECT_EQ(from(0, 2), (std::vector<std::string>{"START_SYNC", "START_SYNC"}));
    EXPECT_EQ(version_of(0, 2), 9);
}

}  // namespace
