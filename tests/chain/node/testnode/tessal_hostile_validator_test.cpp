// A hostile validator against three honest ones (test node processes, minimum 3): the fourth
// delegated key is the test's own, on streams it dials to each node's listener with the real
// handshake. It never submits
// nor approves; first it answers every START_SYNC it is sent with its own at the same sync
// attempt (the quiet pace: a validator that is there and does nothing), then with its own one
// sync attempt ahead and one round on. The honest validators keep at least half the quiet pace.
// An outsider (a key of its own, no stake, no member, no permanent node) on streams it dials to
// three validators floods them with START_SYNCs on heads they lack, well signed, broken
// and Picnic-signed broken: they keep at least half their quiet pace during the flood and after
// it, no request for atoms goes to the outsider, and the atom it sends after its flood is refused.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <random>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "chain/node/base/zyr_chain_ch_pkt.h"
#include "chain/node/consensus/zyr_chain_cs_tessal.h"
#include "sdk/crypto/zyr_cert.h"
#include "sdk/crypto/zyr_sign.h"
#include "tests/chain/node/testnode/outside_peer.h"
#include "tests/chain/node/testnode/seeded_chain.h"
#include "tests/chain/node/testnode/test_node_client.h"
#include "tests/support/zyr_test_time.h"

namespace {

using outside::received_packet;
using outside_peer = outside::peer;
using seeded_chain::c_dunmoor;

constexpr uint8_t c_start_sync = 0x32;

// A peer of the test's own: the node key it dials with, and its address.
struct outside_identity {
    zyr_cert_t *cert;
    uint64_t addr;
    explicit outside_identity(const char *a_name)
        : cert(zyr_cert_generate_mem_with_seed(a_name, ZYR_ENC_KEY_TYPE_SIG_DILITHIUM, a_name, strlen(a_name)))
    {
        zyr_sign_t *probe = zyr_sign_create(cert->enc_key, "x", 1);
        addr = zyr_stream_node_addr_from_sign(probe).uint64;
        free(probe);
    }
    ~outside_identity() { zyr_cert_delete(cert); }
};

// The test's nodes named as each other's peers, their networks taken ONLINE by the state
// machine with their links up; then the peer's streams to each node, dialled through the
// listeners with the channels it speaks.
void start_with_outside(ZyrTestNodes &nodes, const outside_identity &a_id,
                        std::vector<std::unique_ptr<outside_peer>> *a_ends)
{
    ASSERT_TRUE(nodes.startAll()) << nodes.error();
    for (size_t i = 0; i < nodes.size(); i++)
        ASSERT_TRUE(nodes.command(i, R"({"op":"net_go","net":"Dunmoor","state":"ONLINE"})").ok());
    ASSERT_TRUE(nodes.waitPeersUp("Dunmoor"));
    for (size_t i = 0; i < nodes.size(); i++) {
        outside::dialled d = outside::dial(nodes.listen(i), a_id.cert, nodes.addr(i), "CE");
        ASSERT_GE(d.fd, 0) << d.error << nodes.logTail(i, 30);
        a_ends->push_back(std::make_unique<outside_peer>(d.fd, a_id.addr, nodes.addr(i), d.stream_key));
    }
}

std::string addr_text(uint64_t a)
{
    char buf[24];
    std::snprintf(buf, sizeof(buf), "%04X::%04X::%04X::%04X", (unsigned)(a >> 48) & 0xFFFF, (unsigned)(a >> 32) & 0xFFFF,
                  (unsigned)(a >> 16) & 0xFFFF, (unsigned)a & 0xFFFF);
    return buf;
}

// The hostile validator: reads what the nodes send it on its link ends and answers each
// START_SYNC, once `lead` is set, with one `lead` - 1 sync attempts ahead (0: the same
// attempt), in the version and with the database hash the node used (so the node takes it as
// a validator's of its own state).
class hostile_validator {
public:
    hostile_validator(std::vector<std::unique_ptr<outside_peer>> a_peers)
        : m_peers(std::move(a_peers)),
          m_key(zyr_enc_key_new_generate(ZYR_ENC_KEY_TYPE_SIG_DILITHIUM, nullptr, 0, "validator-x", 11, 0))
    {
        m_thread = std::thread([this] { run(); });
    }
    ~hostile_validator()
    {
        m_stop = true;
        m_thread.join();
        zyr_enc_key_delete(m_key);
    }
    std::atomic<int> lead{0};
    std::atomic<int> answered{0};

private:
    void run()
    {
        while (!m_stop)
            for (auto &p : m_peers) {
                std::vector<received_packet> got;
                if (p->fd < 0 || !p->read(20, &got))
                    continue;
                for (const received_packet &c : got)
                    if (c.channel == ZYR_CHAIN_TESSAL_CH_ID && c.type == c_start_sync && lead)
                        answer(*p, c.data, (uint64_t)lead - 1);
            }
    }
    void answer(outside_peer &a_peer, const std::string &a_msg, uint64_t a_ahead)
    {
        zyr_chain_tessal_message_hdr_t h;
        if (a_msg.size() < ZYR_CHAIN_TESSAL_MSG_HDR_SIZE + 24)
            return;
        memcpy(&h, a_msg.data(), sizeof(h));
        if (h.message_size != 24)
            return;
        uint64_t attempt;
        memcpy(&attempt, a_msg.data() + ZYR_CHAIN_TESSAL_MSG_HDR_SIZE, 8);
        h.round_id += a_ahead;
        h.ts_created = (uint64_t)time(nullptr);
        h.recv_addr = a_peer.node;
        h.sign_size = 0;
        attempt += a_ahead;
        std::string m((const char *)&h, sizeof(h));
        m.append((const char *)&attempt, 8);
        m.append(a_msg, ZYR_CHAIN_TESSAL_MSG_HDR_SIZE + 8, 16);
        zyr_sign_t *sig = zyr_sign_create_with_hash_type(m_key, m.data(), m.size(), ZYR_SIGN_HASH_TYPE_DEFAULT);
        if (!sig)
            return;
        h.sign_size = zyr_sign_get_size(sig);
        memcpy(m.data(), &h, sizeof(h));
        m.append((const char *)sig, h.sign_size);
        free(sig);
        if (a_peer.write(a_peer.data_packet(c_start_sync, m, ZYR_CHAIN_TESSAL_CH_ID)))
            answered++;
    }

    std::vector<std::unique_ptr<outside_peer>> m_peers;
    zyr_enc_key_t *m_key;
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
};

TEST(TessalHostileValidator, FastForwardingEveryRoundLeavesTheOthersHalfTheirPace)
{
    ZyrTestNodes nodes;
    const char *names[] = {"a", "b", "c"};
    for (const char *n : names) {
        size_t i = nodes.add(n);
        nodes.addGeneral(i, "seed_mode=true");  // the round's block is main's first
        nodes.addNetwork(i, "Dunmoor", c_dunmoor, "ZORB", {"main"});
        std::ofstream(nodes.folder(i) + "/network/Dunmoor/main.cfg")
            << "[chain]\nid=1\nname=main\nconsensus=tessal\ndatum_types=[transaction]\n"
               "default_datum_types=[transaction]\nmempool_auto_types=[transaction]\n[tessal]\nmin_validators_count=3"
               "\ndebug=true\nnew_round_delay=1\nround_start_sync_timeout=2\nround_attempts_max=3\nround_attempt_timeout=2\n";
    }
    nodes.peerPairwise();
    const outside_identity hostile_id("outside-hostile-validator");
    std::vector<std::unique_ptr<outside_peer>> ends;
    start_with_outside(nodes, hostile_id, &ends);
    ASSERT_FALSE(HasFatalFailure());
    hostile_validator x(std::move(ends));
    std::string validators = "[";
    for (size_t i = 0; i < 3; i++)
        validators += std::string(R"({"key":"validator-)") + names[i] + R"(","addr":")" + nodes.addrText(i) + "\"},";
    validators += R"({"key":"validator-x","addr":")" + addr_text(hostile_id.addr) + "\"}]";
    for (size_t i = 0; i < 3; i++) {
        ZyrTestNodeReply r = nodes.command(i, std::string(R"({"op":"tessal_start","net":"Dunmoor","chain":"main","key":"validator-)") +
                                                  names[i] + R"(","validators":)" + validators + "}");
        ASSERT_TRUE(r.ok()) << r.text();
    }
    for (size_t i = 0; i < 3; i++)
        ASSERT_TRUE(nodes.command(i, R"({"op":"tessal_round","net":"Dunmoor","chain":"main","empty_block_every":1})").ok());
    const std::string info = R"({"op":"chain_info","net":"Dunmoor","chain":"main"})";
    auto atoms = [&] { return nodes.command(0, info).num("atoms"); };
    // The first block, then the quiet pace with the fourth validator answering in step.
    x.lead = 1;
    ASSERT_TRUE(nodes.waitFor(0, info, [](const ZyrTestNodeReply &r) { return r.num("atoms") >= 1; },
                              zyr_test::scaled_ms(40000)));
    // A measured span, not a deadline: its length is the same on any machine (a loaded one
    // makes fewer blocks in both spans alike, and the spans are compared with each other).
    auto window = std::chrono::milliseconds(30000);
    // The blocks of a quiet span, then of a span of the fourth validator's leads.
    auto measure = [&](int64_t &quiet, int64_t &hostile) {
        x.lead = 1;
        const int64_t quiet_from = atoms();
        std::this_thread::sleep_for(window);  // a measured span, not a wait for a condition
        quiet = atoms() - quiet_from;
        x.lead = 2;
        const int64_t hostile_from = atoms();
        std::this_thread::sleep_for(window);
        hostile = atoms() - hostile_from;
        x.lead = 0;
    };
    int64_t quiet = 0, hostile = 0;
    measure(quiet, hostile);
    // The two spans compare only under like conditions: where other work on a small machine
    // took the nodes' turns in one of them (rounds then fail their attempts for want of
    // signatures, leads or none), the pair is measured again, and the last pair decides. A
    // fourth validator that does halve the pace halves it in every pair. A quiet span too
    // short for the machine's pace (fewer than two blocks: nothing to halve) is measured again
    // twice as long, at most twice.
    for (int again = 0; again < 2 && (quiet < 2 || hostile * 2 < quiet); again++) {
        RecordProperty("blocks_pair_" + std::to_string(again), std::to_string(quiet) + "/" + std::to_string(hostile));
        if (quiet < 2)
            window *= 2;
        measure(quiet, hostile);
    }
    ASSERT_GE(quiet, 2) << "the honest validators keep no pace to compare with";
    EXPECT_GT(x.answered.load(), 0) << "the fourth validator was sent no START_SYNC";
    EXPECT_GE(hostile * 2, quiet) << "quiet: " << quiet << " blocks, hostile: " << hostile << " blocks";
    RecordProperty("blocks_quiet", std::to_string(quiet));
    RecordProperty("blocks_hostile", std::to_string(hostile));
    // Its leads reached the node and were refused: the bound, not a deaf node, kept the pace.
    EXPECT_NE(nodes.logTail(0, 1u << 30).find("SYNC message is rejected - 1 of the 2 validators a fast-forward needs"),
              std::string::npos);
}

// The outsider: one thread per link end reads what the node sends (counting its requests for
// atoms) and, while `flooding`, writes START_SYNCs naming random heads, each round of writes one
// well signed (its own Dilithium key), one with a broken signature and one with a broken Picnic
// signature (Picnic checks cost the most), every 25 ms on each link: 40 of each kind a second.
class outsider {
public:
    outsider(std::vector<std::unique_ptr<outside_peer>> a_peers)
        : m_peers(std::move(a_peers)),
          m_key(zyr_enc_key_new_generate(ZYR_ENC_KEY_TYPE_SIG_DILITHIUM, nullptr, 0, "outsider", 8, 0)),
          m_picnic(zyr_enc_key_new_generate(ZYR_ENC_KEY_TYPE_PICNIC, nullptr, 0, "outsider picnic", 15, 0))
    {
        for (auto &p : m_peers)
            m_threads.emplace_back([this, peer = p.get()] { run(*peer); });
    }
    ~outsider()
    {
        m_stop = true;
        for (std::thread &t : m_threads)
            t.join();
        zyr_enc_key_delete(m_key);
        zyr_enc_key_delete(m_picnic);
    }
    std::atomic<bool> flooding{false};
    std::atomic<int> chain_requests{0}, sent{0};
    // Set: each link sends one CHAIN packet (an atom of its own, as if it had been asked).
    std::atomic<int> atoms_due{0};

private:
    // A START_SYNC to the peer's node on a random head, signed by key over its own bytes, or
    // over other bytes when broken.
    std::string message(const outside_peer &a_peer, std::mt19937_64 &a_rng, zyr_enc_key_t *a_key, bool a_broken)
    {
        zyr_chain_tessal_message_hdr_t h = {};
        h.version = ZYR_CHAIN_TESSAL_PROTOCOL_VERSION;
        h.type = c_start_sync;
        h.message_size = 24;
        h.ts_created = (uint64_t)time(nullptr);
        h.net_id = c_dunmoor;
        h.chain_id = 1;
        h.recv_addr = a_peer.node;
        for (auto &b : h.candidate_hash.raw)
            b = (uint8_t)a_rng();
        std::string m((const char *)&h, sizeof(h));
        m.append(24, '\0');
        m[ZYR_CHAIN_TESSAL_MSG_HDR_SIZE] = 1;  // sync attempt 1
        std::string signed_bytes = m;
        if (a_broken)
            signed_bytes[ZYR_CHAIN_TESSAL_MSG_HDR_SIZE + 8] ^= 1;
        zyr_sign_t *sig = zyr_sign_create_with_hash_type(a_key, signed_bytes.data(), signed_bytes.size(),
                                                         ZYR_SIGN_HASH_TYPE_DEFAULT);
        if (!sig)
            return "";
        h.sign_size = zyr_sign_get_size(sig);
        memcpy(m.data(), &h, sizeof(h));
        m.append((const char *)sig, h.sign_size);
        free(sig);
        return m;
    }
    void run(outside_peer &a_peer)
    {
        std::mt19937_64 rng(a_peer.node);
        // The broken Picnic message is signed once and sent with ever new heads: it stays broken.
        std::string picnic = message(a_peer, rng, m_picnic, true);
        int atoms_sent = 0;
        while (!m_stop) {
            if (atoms_sent < atoms_due.load()) {
                zyr_chain_ch_pkt_hdr_t h = {};
                h.version = 2;
                h.data_size = 64;
                h.net_id = c_dunmoor;
                h.chain_id = 1;
                zyr_chain_ch_pkt_set_num(&h, 1);
                a_peer.write(a_peer.data_packet(ZYR_CHAIN_CH_PKT_TYPE_CHAIN,
                                                std::string((const char *)&h, sizeof(h)) + std::string(64, 'o'), 'C'));
                atoms_sent++;
            }
            std::vector<received_packet> got;
            if (a_peer.fd < 0 || !a_peer.read(flooding ? 0 : 20, &got))
                break;
            for (const received_packet &c : got)
                chain_requests += c.channel == 'C' && c.type == ZYR_CHAIN_CH_PKT_TYPE_CHAIN_REQ;
            if (!flooding)
                continue;
            for (int kind = 0; kind < 3; kind++) {
                std::string m = kind == 0 ? message(a_peer, rng, m_key, false)
                                : kind == 1 ? message(a_peer, rng, m_key, true)
                                            : picnic;
                if (kind == 2 && !picnic.empty())
                    for (int i = 0; i < 32; i++)
                        m[offsetof(zyr_chain_tessal_message_hdr_t, candidate_hash) + i] = (char)rng();
                if (!m.empty() && a_peer.write(a_peer.data_packet(c_start_sync, m, ZYR_CHAIN_TESSAL_CH_ID)))
                    sent++;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(25));
        }
    }

    std::vector<std::unique_ptr<outside_peer>> m_peers;
    zyr_enc_key_t *m_key, *m_picnic;
    std::atomic<bool> m_stop{false};
    std::vector<std::thread> m_threads;
};

TEST(TessalOutsider, AFloodOfStartSyncsFromAnOutsiderLeavesTheValidatorsTheirPace)
{
    ZyrTestNodes nodes;
    const char *names[] = {"a", "b", "c"};
    for (const char *n : names) {
        size_t i = nodes.add(n);
        nodes.addGeneral(i, "seed_mode=true");  // the round's block is main's first
        nodes.addNetwork(i, "Dunmoor", c_dunmoor, "ZORB", {"main"});
        std::ofstream(nodes.folder(i) + "/network/Dunmoor/main.cfg")
            << "[chain]\nid=1\nname=main\nconsensus=tessal\ndatum_types=[transaction]\n"
               "default_datum_types=[transaction]\nmempool_auto_types=[transaction]\n[tessal]\nmin_validators_count=3"
               "\nnew_round_delay=1\nround_start_sync_timeout=2\nround_attempts_max=3\nround_attempt_timeout=2\n";
    }
    nodes.peerPairwise();
    const outside_identity outsider_id("outside-outsider");
    std::vector<std::unique_ptr<outside_peer>> ends;
    start_with_outside(nodes, outsider_id, &ends);
    ASSERT_FALSE(HasFatalFailure());
    outsider x(std::move(ends));
    std::string validators = "[";
    for (size_t i = 0; i < 3; i++)
        validators += std::string(i ? "," : "") + R"({"key":"validator-)" + names[i] + R"(","addr":")" +
                      nodes.addrText(i) + "\"}";
    validators += "]";
    for (size_t i = 0; i < 3; i++) {
        ZyrTestNodeReply r = nodes.command(i, std::string(R"({"op":"tessal_start","net":"Dunmoor","chain":"main","key":"validator-)") +
                                                  names[i] + R"(","validators":)" + validators + "}");
        ASSERT_TRUE(r.ok()) << r.text();
    }
    for (size_t i = 0; i < 3; i++)
        ASSERT_TRUE(nodes.command(i, R"({"op":"tessal_round","net":"Dunmoor","chain":"main","empty_block_every":1})").ok());
    const std::string info = R"({"op":"chain_info","net":"Dunmoor","chain":"main"})";
    auto atoms = [&] { return nodes.command(0, info).num("atoms"); };
    ASSERT_TRUE(nodes.waitFor(0, info, [](const ZyrTestNodeReply &r) { return r.num("atoms") >= 1; },
                              zyr_test::scaled_ms(40000)));
    // Spans of 5 s in turn: quiet, flood, the span after it, three times, the blocks of each
    // kind summed. In turn, the spans share whatever other work does to the machine; they are
    // measured spans compared with each other, not deadlines, so they do not grow with the load.
    auto window = std::chrono::milliseconds(5000);
    auto blocks_in_window = [&](bool flood) {
        x.flooding = flood;
        const int64_t from = atoms();
        std::this_thread::sleep_for(window);  // a measured span, not a wait for a condition
        x.flooding = false;
        // Right after its START_SYNCs the outsider sends an atom on each link.
        if (flood)
            x.atoms_due++;
        return atoms() - from;
    };
    int64_t quiet = 0, flood = 0, after = 0;
    auto measure = [&] {
        quiet = flood = after = 0;
        for (int turn = 0; turn < 3; turn++) {
            quiet += blocks_in_window(false);
            flood += blocks_in_window(true);
            after += blocks_in_window(false);
        }
    };
    measure();
    // As in the hostile validator's test: where other work of a small machine took the nodes'
    // turns in some spans, the whole is measured again and the last decides; spans too short
    // for the machine's pace (fewer than two quiet blocks) twice as long, at most twice.
    for (int again = 0; again < 2 && (quiet < 2 || flood * 2 < quiet || after * 2 < quiet); again++) {
        RecordProperty("blocks_" + std::to_string(again),
                       std::to_string(quiet) + "/" + std::to_string(flood) + "/" + std::to_string(after));
        if (quiet < 2)
            window *= 2;
        measure();
    }
    RecordProperty("blocks_quiet", std::to_string(quiet));
    RecordProperty("blocks_flood", std::to_string(flood));
    RecordProperty("blocks_after", std::to_string(after));
    ASSERT_GE(quiet, 2) << "the validators keep no pace to compare with";
    EXPECT_GT(x.sent.load(), 0);
    EXPECT_GE(flood * 2, quiet) << "quiet: " << quiet << " blocks, flood: " << flood << " blocks";
    EXPECT_GE(after * 2, quiet) << "quiet: " << quiet << " blocks, after the flood: " << after << " blocks";
    EXPECT_EQ(x.chain_requests.load(), 0) << "requests for atoms sent to the outsider";
    // The door turned its messages away, each node telling it once; its START_SYNCs bought its
    // atoms no way in.
    const std::string refused = "Node with addr " + addr_text(outsider_id.addr) + " isn't a member";
    for (size_t i = 0; i < 3; i++) {
        EXPECT_EQ(outside::log_count(nodes, i, "which is no validator's"), 1u) << "node " << names[i];
        EXPECT_TRUE(zyr_test::wait_until([&] { return outside::log_count(nodes, i, refused) >= (size_t)x.atoms_due.load(); },
                                         std::chrono::seconds(5), std::chrono::milliseconds(100)))
            << "node " << names[i] << ": " << outside::log_count(nodes, i, refused) << " atoms refused";
    }
}

}  // namespace
