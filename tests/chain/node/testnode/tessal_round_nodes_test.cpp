// A TESSAL round across three test node processes joined pairwise over channel 'E': each is a
// validator of stake 100 with its own session, chain and global database; they agree on one
// block that every chain adds with the three signatures. With one validator silent, a minimum
// of 3 adds nothing and a minimum of 2 lets the other two add it. On a seeded network (ZORB
// declared and emitted on a chain of its own), two transfers placed on one validator reach the
// others' mempools, the block carries them (also one that another validator forms), and every
// ledger ends with them; an observer signing with the submitter's key, as that validator
// catching up, takes the block over channel 'C' and notes its fees as the submitter did. A take
// of a shared fund is carried when both owners sign it and refused when one alone does; a
// purchase of an exchange order is carried, one payment for two orders of one seller refused; a
// partial purchase leaves the seller a remainder that she alone takes back, and a buyer who
// lists his own order first takes nothing that way.
#include <gtest/gtest.h>

#include <signal.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <thread>
#include <string>

#include "chain/common/zyr_chain_block.h"
#include "chain/common/zyr_chain_datum_tx_out_cond.h"
#include "chain/node/services/xchange/zyr_chain_net_srv_xchange.h"
#include "sdk/crypto/zyr_pkey.h"
#include "tests/chain/node/testnode/seeded_chain.h"
#include "tests/chain/node/testnode/test_node_client.h"

namespace {

using seeded_chain::c_dunmoor;
const char *const c_names[] = {"a", "b", "c"};

class TessalRoundNodes : public ::testing::Test {
protected:
    // With a seed, the network has a chain "zero" holding its first m_zero_blocks blocks
    // (declaration, emission, take, ...) and the TESSAL chain "main" beside it; the sessions note fees to fee_addr.
    // With an observer, a fourth node "d" beside the validators: the same network and stake
    // registry, a session that never runs rounds, its network left OFFLINE; it and validator a
    // name each other as permanent nodes.
    // With linked, the validators name each other as permanent nodes and their networks go
    // ONLINE through the state machine, so channel 'C' serves their chains to each other.
    void start(int min_validators, const seeded_chain::chain_datums *seed = nullptr, const std::string &fee_addr = "",
               bool observer = false, bool linked = false)
    {
        std::vector<std::vector<uint8_t>> blocks;
        if (seed)
            blocks = seeded_chain::make_blocks(*seed, m_zero_blocks);
        for (const char *n : c_names)
            nodes().add(n);
        if (observer)
            nodes().add("d");
        // A round's block may be a chain's first: the seed nodes take it (every node unless
        // the test names them).
        for (size_t i = 0; i < nodes().size(); i++)
            if (m_seeds.empty() || std::find(m_seeds.begin(), m_seeds.end(), i) != m_seeds.end())
                nodes().addGeneral(i, "seed_mode=true");
        for (size_t i = 0; i < nodes().size(); i++) {
            std::string peers =
                observer && (i == 0 || i == 3) ? "permanent_nodes_addrs=[" + nodes().addrText(i ? 0 : 3) + "]\n" : "";
            if (linked)
                peers = "permanent_nodes_addrs=[" + nodes().addrText((i + 1) % 3) + "," + nodes().addrText((i + 2) % 3) + "]\n";
            nodes().addNetwork(i, "Dunmoor", c_dunmoor, "ZORB",
                             seed ? std::vector<std::string>{"zero", "main"} : std::vector<std::string>{"main"}, peers);
            if (!peers.empty())
                std::ofstream(nodes().folder(i) + "/node.cfg", std::ios::app) << "[chain]\nsync_timeout=5\n";
            if (seed) {
                seeded_chain::write_chain_cfg(nodes().folder(i), "zero", 1, seeded_chain::genesis_text(blocks[0]));
                seeded_chain::write_cell(nodes().folder(i), "zero", 1, blocks);
                ASSERT_FALSE(HasFatalFailure());
            }
            std::ofstream(nodes().folder(i) + "/network/Dunmoor/main.cfg")
                << "[chain]\nid=" << (seed ? 2 : 1)
                << "\nname=main\nconsensus=tessal\ndatum_types=[transaction]\n"
                   "default_datum_types=[transaction]\nmempool_auto_types=[transaction]\n[tessal]\nmin_validators_count="
                << min_validators
                << "\ndebug=true\nnew_round_delay=1\nround_start_sync_timeout=2\nround_attempts_max=3\n"
                   "round_attempt_timeout=2\n";
        }
        // The validators name each other as peers, and the observer and validator a each other.
        for (size_t i = 0; i < std::size(c_names); i++)
            for (size_t j = i + 1; j < std::size(c_names); j++)
                nodes().peer(i, j);
        if (observer)
            nodes().peer(0, 3);
        ASSERT_TRUE(nodes().startAll()) << nodes().error();
        std::string validators = "[";
        for (size_t i = 0; i < std::size(c_names); i++)
            validators += std::string(i ? "," : "") + R"({"key":"validator-)" + c_names[i] + R"(","addr":")" +
                          nodes().addrText(i) + "\"}";
        validators += "]";
        const std::string fee = fee_addr.empty() ? "" : R"(,"fee_addr":")" + fee_addr + "\"";
        m_validators = validators;
        m_fee = fee;
        for (size_t i = 0; i < nodes().size(); i++) {
            const bool validator = i < std::size(c_names);
            if (validator)
                ASSERT_TRUE(nodes().command(i, R"({"op":"net_go","net":"Dunmoor","state":"ONLINE"})").ok());
            ZyrTestNodeReply r = nodes().command(
                i, std::string(R"({"op":"tessal_start","net":"Dunmoor","chain":"main","key":")") +
                       (validator ? std::string("validator-") + c_names[i] : std::string("observer-d")) +
                       R"(","validators":)" + validators + fee + "}");
            ASSERT_TRUE(r.ok()) << r.text();
        }
        // The rounds go over the validators' links: each one's network counts the others.
        for (size_t i = 0; i < std::size(c_names); i++)
            ASSERT_TRUE(linked_to_validators(i));
    }
    // The network's live links on node i hold every validator but i.
    bool linked_to_validators(size_t i)
    {
        return nodes().waitFor(i, R"({"op":"net_links","net":"Dunmoor"})", [&](const ZyrTestNodeReply &r) {
            const std::vector<std::string> got = r.list("links");
            for (size_t j = 0; j < std::size(c_names); j++)
                if (j != i && std::find(got.begin(), got.end(), nodes().addrText(j)) == got.end())
                    return false;
            return true;
        }, 20000);
    }
    void run_rounds(const std::vector<size_t> &who, int empty_block_every = 1)
    {
        for (size_t i : who) {
            ZyrTestNodeReply r = nodes().command(i, R"({"op":"tessal_round","net":"Dunmoor","chain":"main","empty_block_every":)" +
                                                      std::to_string(empty_block_every) + "}");
            ASSERT_TRUE(r.ok()) << r.text();
        }
    }
    ZyrTestNodeReply chain(size_t i) { return nodes().command(i, R"({"op":"chain_info","net":"Dunmoor","chain":"main"})"); }
    bool wait_block(size_t i, int ms, int64_t atoms = 1)
    {
        return nodes().waitFor(i, R"({"op":"chain_info","net":"Dunmoor","chain":"main"})",
                             [atoms](const ZyrTestNodeReply &r) { return r.num("atoms") >= atoms; }, ms);
    }
    // The first block's bytes as hexadecimal.
    std::string first_block(size_t i)
    {
        ZyrTestNodeReply r = nodes().command(i, R"({"op":"chain_atoms","net":"Dunmoor","chain":"main"})");
        std::vector<std::string> atoms = r.list("atoms");
        return atoms.empty() ? "" : atoms[0];
    }
    static std::vector<uint8_t> unhex(const std::string &text)
    {
        std::vector<uint8_t> bytes;
        for (size_t i = 0; i + 1 < text.size(); i += 2)
            bytes.push_back((uint8_t)std::stoi(text.substr(i, 2), nullptr, 16));
        return bytes;
    }

    // A datum placed in node i's mempool; its hash.
    std::string place(size_t i, uint16_t kind, const ledger_test::bytes &payload)
    {
        ZyrTestNodeReply r = nodes().command(
            i, R"({"op":"mempool_add_datum","net":"Dunmoor","chain":"main","kind":)" + std::to_string(kind) +
                   ",\"payload\":\"" + seeded_chain::hex(payload.data(), payload.size()) + "\"}");
        EXPECT_TRUE(r.ok()) << r.text();
        return r.str("hash");
    }
    // The two transfers of the seed (its datums 3 and 4) placed in node i's mempool.
    void place_transfers(size_t i, const seeded_chain::chain_datums &seed)
    {
        m_placed.clear();
        for (size_t t = 3; t < 5; t++)
            m_placed.push_back(place(i, seed.datums[t].first, seed.datums[t].second));
    }
    // Every validator's mempool holds what place_transfers placed (a bound scaled by the harness).
    void wait_transfers_everywhere()
    {
        for (size_t i = 0; i < std::size(c_names); i++)
            ASSERT_TRUE(nodes().waitFor(i, R"({"op":"mempool_list","net":"Dunmoor","chain":"main"})",
                                        [&](const ZyrTestNodeReply &r) {
                                            std::vector<std::string> held = r.list("hashes");
                                            for (const std::string &h : m_placed)
                                                if (std::find(held.begin(), held.end(), h) == held.end())
                                                    return false;
                                            return true;
                                        }, 5000))
                << "node " << c_names[i];
    }
    // Once what m_placed names is in every validator's mempool, b and c alone run rounds and add
    // one block: its bytes as hexadecimal, the same on both ("" after a failure).
    std::string block_of_b_and_c()
    {
        wait_transfers_everywhere();
        if (::testing::Test::HasFatalFailure())
            return "";
        run_rounds({1, 2}, 0);
        if (::testing::Test::HasFatalFailure() || !wait_block(1, 40000) || !wait_block(2, 40000)) {
            ADD_FAILURE() << "b and c added no block";
            return "";
        }
        const std::string block = first_block(1);
        EXPECT_EQ(first_block(2), block);
        return block;
    }
    // The transactions a block carries, by the hash of their bytes, sorted.
    static std::vector<std::string> carried(const std::string &block)
    {
        const std::vector<uint8_t> bytes = unhex(block);
        const auto *b = (const zyr_chain_block_t *)bytes.data();
        std::vector<std::string> out;
        size_t offset = 0;
        if (!zyr_chain_block_get_datums_offset(b, bytes.size(), &offset))
            return out;
        offset += sizeof(b->hdr);  // the offset counts from the end of the header
        for (uint16_t d = 0; d < b->hdr.datum_count && offset + sizeof(zyr_chain_datum_header_t) <= bytes.size(); d++) {
            const auto *datum = (const zyr_chain_datum_t *)(bytes.data() + offset);
            zyr_hash_fast_t h;
            zyr_hash_fast(datum->data, datum->header.data_size, &h);
            out.push_back(node_test::hex(h));
            offset += zyr_chain_datum_size(datum);
        }
        std::sort(out.begin(), out.end());
        return out;
    }
    // The two transfers' hashes, sorted.
    static std::vector<std::string> sent(const seeded_chain::chain_datums &seed)
    {
        std::vector<std::string> out = {node_test::hex(seed.tx_hashes[1]), node_test::hex(seed.tx_hashes[2])};
        std::sort(out.begin(), out.end());
        return out;
    }

    // Node i's ZORB balance of the address.
    std::string zorb(size_t i, const zyr_chain_addr_t &addr)
    {
        return nodes().command(i, std::string(R"({"op":"balance","net":"Dunmoor","ticker":"ZORB","addr":")") +
                                      zyr_chain_addr_to_str_static_(&addr).s + "\"}")
            .str("balance");
    }
    // Good and bad placed on validator a; b and c add one block. Bad waits in every mempool when
    // bad_waits (it lacks signatures others may add), else their ledgers refuse it for good and
    // it is refused at their mempools' intake (neither kept nor passed on): it never joins good in
    // their mempools. The block carries good alone, b's and c's ledgers hold good and not bad, and
    // then each(node) runs for b and for c.
    void carry_good_refuse_bad(const ledger_test::bytes &good, const ledger_test::bytes &bad,
                               const std::function<void(size_t)> &each, bool bad_waits = false)
    {
        const std::string bad_hash = place(0, ZYR_CHAIN_DATUM_TX, bad);
        m_placed = {place(0, ZYR_CHAIN_DATUM_TX, good)};
        if (bad_waits)
            m_placed.push_back(bad_hash);
        const std::string block = block_of_b_and_c();
        ASSERT_FALSE(block.empty());
        EXPECT_EQ(carried(block), std::vector<std::string>{hash_of(good)});
        for (size_t i = 1; i < std::size(c_names); i++) {
            SCOPED_TRACE(std::string("node ") + c_names[i]);
            EXPECT_TRUE(in_ledger(i, good));
            EXPECT_FALSE(in_ledger(i, bad));
            const std::vector<std::string> held =
                nodes().command(i, R"({"op":"mempool_list","net":"Dunmoor","chain":"main"})").list("hashes");
            if (!bad_waits)
                EXPECT_EQ(std::find(held.begin(), held.end(), bad_hash), held.end());
            each(i);
        }
    }
    static std::string hash_of(const ledger_test::bytes &b)
    {
        zyr_hash_fast_t h;
        zyr_hash_fast(b.data(), b.size(), &h);
        return node_test::hex(h);
    }
    // Whether node i's ledger holds the transaction of those bytes.
    bool in_ledger(size_t i, const ledger_test::bytes &b)
    {
        return nodes().command(i, R"({"op":"ledger_tx","net":"Dunmoor","hash":")" + hash_of(b) + "\"}").flag("found");
    }

    ZyrTestNodes &nodes() { return *m_nodes; }
    // A fresh set of nodes in a fresh folder; the previous ones end first.
    void renew()
    {
        m_nodes.reset();
        m_nodes.emplace();
    }
    std::optional<ZyrTestNodes> m_nodes{std::in_place};
    std::vector<std::string> m_placed;
    size_t m_zero_blocks = 3;
    std::string m_validators, m_fee;  // the sessions' validator list and fee address, as start() gave them
    std::vector<size_t> m_seeds;      // the nodes start() makes seed nodes (empty: all)
};

TEST_F(TessalRoundNodes, ThreeValidatorsAgreeOnOneBlock)
{
    start(3);
    run_rounds({0, 1, 2});
    for (size_t i = 0; i < nodes().size(); i++)
        ASSERT_TRUE(wait_block(i, 30000)) << "node " << c_names[i];
    const std::string block = first_block(0);
    ASSERT_FALSE(block.empty());
    EXPECT_EQ(first_block(1), block);
    EXPECT_EQ(first_block(2), block);
    const std::vector<uint8_t> bytes = unhex(block);
    EXPECT_EQ(zyr_chain_block_get_signs_count((const zyr_chain_block_t *)bytes.data(), bytes.size()), 3);
}

TEST_F(TessalRoundNodes, TransfersPlacedOnOneValidatorReachTheOthersAndTheBlock)
{
    constexpr uint64_t c_fee = 25;
    const seeded_chain::chain_datums seed = seeded_chain::make_independent_payments(2, c_fee);
    const zyr_chain_addr_t collector = node_test::addr(0x7C, c_dunmoor);
    start(3, &seed, zyr_chain_addr_to_str_static_(&collector).s, true);
    const size_t validators = std::size(c_names), observer = 3;
    const std::string net = R"("net":"Dunmoor")";
    auto balance = [&](size_t node, const zyr_chain_addr_t &addr) {
        return nodes().command(node, "{\"op\":\"balance\"," + net + ",\"ticker\":\"ZORB\",\"addr\":\"" +
                                       zyr_chain_addr_to_str_static_(&addr).s + "\"}")
            .str("balance");
    };
    for (size_t i = 0; i < validators; i++)
        ASSERT_EQ(balance(i, seed.alice), std::to_string(seeded_chain::c_emitted)) << "node " << c_names[i];
    // Both transfers go into validator a's mempool only; the network's mempool brings them to b
    // and c.
    place_transfers(0, seed);
    ASSERT_FALSE(HasFatalFailure());
    wait_transfers_everywhere();
    ASSERT_FALSE(HasFatalFailure());
    run_rounds({0, 1, 2}, 0);
    for (size_t i = 0; i < validators; i++)
        ASSERT_TRUE(wait_block(i, 30000)) << "node " << c_names[i];
    EXPECT_EQ(chain(observer).num("atoms"), 0);
    const std::string block = first_block(0);
    EXPECT_EQ(first_block(1), block);
    EXPECT_EQ(first_block(2), block);
    const std::vector<uint8_t> bytes = unhex(block);
    const auto *b = (const zyr_chain_block_t *)bytes.data();
    EXPECT_EQ(zyr_chain_block_get_signs_count(b, bytes.size()), 3);
    EXPECT_EQ(carried(block), sent(seed));

    const std::string block_hash = chain(0).str("last_hash");
    // The submitter, the block's first signer, notes the block's fees for collection.
    const std::string fee_record =
        R"({"op":"gdb_get","group":"local.Dunmoor.fees","key":")" + block_hash + "\"}";
    size_t noted = 0, submitter = 0;
    zyr_test::wait_until([&] {
        for (size_t i = 0; i < validators; i++)
            if (nodes().command(i, fee_record).flag("found")) {
                noted++;
                submitter = i;
            }
        return noted > 0;
    }, std::chrono::seconds(5), std::chrono::milliseconds(100));
    ASSERT_EQ(noted, 1u);
    // The observer is that validator catching up: its session signs with the submitter's key.
    ZyrTestNodeReply r = nodes().command(observer, std::string(R"({"op":"tessal_start","net":"Dunmoor","chain":"main","key":"validator-)") +
                                                       c_names[submitter] + R"(","validators":)" + m_validators + m_fee + "}");
    ASSERT_TRUE(r.ok()) << r.text();

    // The observer takes the block from validator a over channel 'C' and accepts it through the
    // block verification (three known signers, minimum 3). Channel 'C' serves a network its
    // state machine took ONLINE, as a's was for the round.
    ASSERT_TRUE(nodes().command(observer, R"({"op":"net_go","net":"Dunmoor","state":"ONLINE"})").ok());
    ASSERT_TRUE(wait_block(observer, 20000));
    EXPECT_EQ(first_block(observer), block);

    for (size_t i = 0; i < nodes().size(); i++) {
        SCOPED_TRACE(std::string("node ") + (i < validators ? c_names[i] : "d"));
        for (size_t t = 1; t < 3; t++)
            EXPECT_TRUE(nodes().command(i, "{\"op\":\"ledger_tx\"," + net + ",\"hash\":\"" + node_test::hex(seed.tx_hashes[t]) +
                                             "\"}")
                            .flag("found"));
        EXPECT_EQ(balance(i, seed.alice), std::to_string(seed.alice_left));
        EXPECT_EQ(balance(i, seed.bob), std::to_string(seed.bob_got));
        EXPECT_EQ(chain(i).str("last_hash"), block_hash);
    }
    // The block it took over channel 'C' reached its new-block notifier: it notes the same fees.
    EXPECT_TRUE(nodes().waitFor(observer, fee_record, [](const ZyrTestNodeReply &f) { return f.flag("found"); }, 5000))
        << nodes().allLogTails(20);
    EXPECT_EQ(nodes().command(observer, fee_record).str("value"), nodes().command(submitter, fee_record).str("value"));
}

// The node's resident memory: now and at its peak, in bytes (0 when it cannot be read).
std::pair<uint64_t, uint64_t> resident(pid_t a_pid)
{
    std::ifstream f("/proc/" + std::to_string(a_pid) + "/status");
    uint64_t now = 0, peak = 0;
    for (std::string l; std::getline(f, l);) {
        if (!l.compare(0, 6, "VmRSS:"))
            now = std::stoull(l.substr(6)) * 1024;
        else if (!l.compare(0, 6, "VmHWM:"))
            peak = std::stoull(l.substr(6)) * 1024;
    }
    return {now, peak};
}

// A hostile peer x, linked to validator a only, floods it with 125 self-signed 1 MiB messages
// of a key no stake list holds (SUBMITs and START_SYNCs naming other chain heads), then 200
// more signed with the key of a fourth delegated validator that never takes part; the round
// that a, b and c start during the flood still adds its block everywhere, and a's peak resident
// memory grows by less than what the intake's byte bounds let these two keys fill: the other
// keys' pools (8 + 4 MiB), one validator's shares (32 + 8 MiB) and the queue (64 MiB), 116 MiB,
// with room for the process's own growth (160 MiB; 104 MiB measured, as with 800 MiB of flood).
// Each kind is several times its own share and the whole flood twice the 160 MiB: without the
// queue's bound a grew by 255 MiB here. A larger flood only slows the round and the test node's
// control replies on a loaded machine.
TEST_F(TessalRoundNodes, FloodOfSignedMessagesStaysWithinTheByteBound)
{
    const char *names[] = {"a", "b", "c", "x"};
    for (const char *n : names)
        nodes().add(n);
    for (size_t i = 0; i < nodes().size(); i++) {
        nodes().addGeneral(i, "seed_mode=true");
        nodes().addNetwork(i, "Dunmoor", c_dunmoor, "ZORB", {"main"});
        std::ofstream(nodes().folder(i) + "/network/Dunmoor/main.cfg")
            << "[chain]\nid=1\nname=main\nconsensus=tessal\ndatum_types=[transaction]\n"
               "default_datum_types=[transaction]\nmempool_auto_types=[transaction]\n[tessal]\nmin_validators_count=3"
               "\nnew_round_delay=1\nround_start_sync_timeout=2\nround_attempts_max=4\nround_attempt_timeout=2\n";
    }
    nodes().peer(0, 1);
    nodes().peer(0, 2);
    nodes().peer(1, 2);
    nodes().peer(0, 3);
    ASSERT_TRUE(nodes().startAll()) << nodes().error();
    // d (x's address) is a delegated validator of the network that never syncs.
    std::string validators = "[";
    for (size_t i = 0; i < 4; i++)
        validators += std::string(i ? "," : "") + R"({"key":"validator-)" + std::string(i < 3 ? names[i] : "d") +
                      R"(","addr":")" + nodes().addrText(i) + "\"}";
    validators += "]";
    for (size_t i = 0; i < nodes().size(); i++)
        ASSERT_TRUE(nodes().command(i, R"({"op":"net_go","net":"Dunmoor","state":"ONLINE"})").ok());
    ASSERT_TRUE(nodes().waitPeersUp("Dunmoor"));
    for (size_t i = 0; i < nodes().size(); i++) {
        // x's session knows only a, the one it floods.
        const std::string list = i < 3 ? validators : R"([{"key":"validator-a","addr":")" + nodes().addrText(0) + "\"}]";
        ZyrTestNodeReply r = nodes().command(i, std::string(R"({"op":"tessal_start","net":"Dunmoor","chain":"main","key":")") +
                                                  (i < 3 ? std::string("validator-") + names[i] : std::string("validator-d")) +
                                                  R"(","validators":)" + list + "}");
        ASSERT_TRUE(r.ok()) << r.text();
    }
    const auto [before, before_peak] = resident(nodes().pid(0));
    ASSERT_GT(before, 0u);
    (void)before_peak;
    constexpr uint64_t c_bound = 160ull << 20;
    auto flood = [&](const char *key, int type, int first, int count) {
        for (int k = first; k < first + count; k += 25) {
            const std::string line = std::string(R"({"op":"tessal_flood","net":"Dunmoor","chain":"main","key":")") + key +
                                     R"(","type":)" + std::to_string(type) + R"(,"count":25,"first":)" +
                                     std::to_string(k) + R"(,"size":1048576})";
            // x sends to the validators of its current round, or to those it was started with
            // while it has none, as fast as its link to a takes the bytes; a batch that went
            // nowhere (the link not up yet) is tried again (for at most 20 s).
            ZyrTestNodeReply r = nodes().command(3, line);
            for (auto until = std::chrono::steady_clock::now() + zyr_test::scaled(std::chrono::seconds(20));
                 r.ok() && r.num("sent") == 0 && std::chrono::steady_clock::now() < until;) {
                std::this_thread::sleep_for(std::chrono::milliseconds(100));
                r = nodes().command(3, line);
            }
            ASSERT_TRUE(r.ok()) << r.text();
            ASSERT_EQ(r.num("sent"), 25) << r.text();
        }
    };
    constexpr int c_submit = 0x04, c_start_sync = 0x32, c_other = 0x7E;
    // x's link to a is up once a small message goes out.
    const std::string probe = R"({"op":"tessal_flood","net":"Dunmoor","chain":"main","key":"intruder","type":4,"first":9999})";
    ASSERT_TRUE(nodes().waitFor(3, probe, [](const ZyrTestNodeReply &r) { return r.num("sent") == 1; }, 20000))
        << nodes().error();
    flood("intruder", c_submit, 0, 50);
    run_rounds({0, 1, 2});
    flood("intruder", c_submit, 50, 50);
    flood("intruder", c_start_sync, 0, 25);
    flood("validator-d", c_other, 0, 150);
    flood("validator-d", c_start_sync, 100, 50);
    // The round's messages reach a behind the flood (325 messages of 1 MiB) and its attempts time
    // out until that is through.
    for (size_t i = 0; i < 3; i++)
        ASSERT_TRUE(wait_block(i, 90000)) << "node " << names[i] << "\n" << nodes().error();
    const std::string block = first_block(0);
    EXPECT_EQ(first_block(1), block);
    EXPECT_EQ(first_block(2), block);
    const auto [after, peak] = resident(nodes().pid(0));
    EXPECT_LT(peak - before, c_bound) << "resident before " << before << ", peak " << peak << ", now " << after;
    RecordProperty("resident_growth_peak", std::to_string(peak - before));
}

TEST_F(TessalRoundNodes, SilentValidatorAndTheMinimum)
{
    m_seeds = {0, 1};  // c takes no first block of a round it never starts
    start(3);
    run_rounds({0, 1});  // c never starts its rounds
    // Nothing may happen: the time in which two validators would have added blocks, scaled as
    // their rounds slow down on a loaded machine.
    std::this_thread::sleep_for(zyr_test::scaled(std::chrono::seconds(8)));
    EXPECT_EQ(chain(0).num("atoms"), 0);
    EXPECT_EQ(chain(1).num("atoms"), 0);
}

TEST_F(TessalRoundNodes, TwoOfThreeWithMinimumTwo)
{
    start(2);
    run_rounds({0, 1});
    ASSERT_TRUE(wait_block(0, 40000));
    ASSERT_TRUE(wait_block(1, 40000));
    EXPECT_EQ(first_block(0), first_block(1));
}

// The transfers placed on validator a, which takes no part in the rounds, reach b and c, and the
// block that one of them forms carries them.
TEST_F(TessalRoundNodes, ABlockOfAnotherValidatorCarriesTheTransfersPlacedOnOne)
{
    const seeded_chain::chain_datums seed = seeded_chain::make_independent_payments(2, 25);
    m_seeds = {1, 2};  // a takes no first block of rounds it never starts
    start(2, &seed);
    place_transfers(0, seed);
    const std::string block = block_of_b_and_c();
    ASSERT_FALSE(block.empty());
    EXPECT_EQ(chain(0).num("atoms"), 0);  // a formed nothing
    EXPECT_EQ(carried(block), sent(seed));
}

// A fund alice and bob share, two outputs of 100 ZORB that only both may take, is opened on the
// seeded chain. A take of one that both sign, placed on validator a, reaches b and c and the
// block carries it; a take of the other that alice alone signs, placed beside it, is refused by
// the fund's check: no block carries it and no ledger holds it.
TEST_F(TessalRoundNodes, ASharedFundTakeOfBothOwnersIsCarriedAndOneOfAloneIsRefused)
{
    seeded_chain::chain_datums seed;
    ledger_test::bytes good, bad;
    {
        seeded_chain::seeder s;
        node_test::tx_builder take;
        ledger_test::add_in_ems(take, "ZORB", s.emission_hash);
        take.out_std(s.out.alice, seeded_chain::c_emitted, "ZORB");
        s.push_tx(take);
        zyr_hash_fast_t owners[2];
        for (int k = 0; k < 2; k++) {
            zyr_pkey_t *pk = zyr_pkey_from_enc_key(k ? s.bob_key() : s.alice_key());
            ASSERT_TRUE(pk && zyr_pkey_get_hash(pk, &owners[k]));
            free(pk);
        }
        node_test::tx_builder open;
        open.in(s.out.tx_hashes.back(), 0);
        for (int k = 0; k < 2; k++) {
            zyr_chain_tx_out_cond_t *fund =
                zyr_chain_datum_tx_item_out_cond_create_wallet_shared_ext(7, node_test::u(100), 2, nullptr, 0, owners, 2,
                                                                          "fund");
            ASSERT_NE(fund, nullptr);
            EXPECT_EQ(zyr_chain_datum_tx_add_item(&open.tx, fund), 1);
            free(fund);
        }
        open.out_std(s.out.alice, seeded_chain::c_emitted - 200, "ZORB");
        s.push_tx(open);
        const zyr_hash_fast_t fund_tx = s.out.tx_hashes.back();
        auto take_of = [&](uint32_t idx, bool both) {
            node_test::tx_builder t;
            t.in_cond(fund_tx, idx).out_std(s.out.bob, 75, "ZORB").fee(25);
            EXPECT_EQ(zyr_chain_datum_tx_add_sign_item(&t.tx, s.alice_key()), 1);
            if (both)
                EXPECT_EQ(zyr_chain_datum_tx_add_sign_item(&t.tx, s.bob_key()), 1);
            const uint8_t *b = (const uint8_t *)t.tx;
            return ledger_test::bytes(b, b + zyr_chain_datum_tx_get_size(t.tx));
        };
        good = take_of(0, true);
        bad = take_of(1, false);
        seed = s.out;
    }
    m_zero_blocks = 4;
    start(2, &seed);
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_EQ(zorb(0, seed.bob), "0");
    carry_good_refuse_bad(good, bad, [&](size_t i) { EXPECT_EQ(zorb(i, seed.bob), "75"); }, true);
}

// Alice opens three exchange orders on the seeded chain, each selling 100 ZORB for ZORB at 1 to
// 1, and gives bob 500 ZORB. Bob's purchase of the first order, paying alice 100, placed on
// validator a, reaches b and c and the block carries it; his purchase of the other two in one
// transaction, paying alice 100 once for both, placed beside it, is refused by the exchange
// check of their ledgers: no block carries it and no ledger holds it. Each ledger ends with
// alice paid 100 and bob holding the first order's 100.
TEST_F(TessalRoundNodes, AnExchangePurchaseIsCarriedAndOnePaymentForTwoOrdersIsRefused)
{
    seeded_chain::chain_datums seed;
    ledger_test::bytes good, bad;
    constexpr uint64_t c_order = 100, c_to_bob = 500, c_fee = 25;
    {
        seeded_chain::seeder s;
        node_test::tx_builder take;
        ledger_test::add_in_ems(take, "ZORB", s.emission_hash);
        take.out_std(s.out.alice, seeded_chain::c_emitted, "ZORB");
        s.push_tx(take);
        node_test::tx_builder open;
        open.in(s.out.tx_hashes.back(), 0);
        for (uint8_t k = 0; k < 3; k++) {
            // Each order carries its number as its parameters: three orders, not one three times.
            zyr_chain_tx_out_cond_t *order = zyr_chain_datum_tx_item_out_cond_create_srv_xchange(
                ZYR_CHAIN_NET_SRV_XCHANGE_UID, seeded_chain::c_dunmoor, node_test::u(c_order), seeded_chain::c_dunmoor,
                "ZORB", {0, (uint128_t)1000000000000000000ULL}, &s.out.alice, &k, 1);
            ASSERT_NE(order, nullptr);
            EXPECT_EQ(zyr_chain_datum_tx_add_item(&open.tx, order), 1);
            free(order);
        }
        open.out_std(s.out.bob, c_to_bob, "ZORB");  // output 3
        open.out_std(s.out.alice, seeded_chain::c_emitted - 3 * c_order - c_to_bob, "ZORB");
        s.push_tx(open);
        const zyr_hash_fast_t orders_tx = s.out.tx_hashes.back();
        // Bob buys the orders given and pays alice `paid` for them.
        auto purchase = [&](std::initializer_list<uint32_t> a_orders, uint64_t a_paid) {
            node_test::tx_builder t;
            for (uint32_t o : a_orders)
                t.in_cond(orders_tx, o);
            t.in(orders_tx, 3);
            const uint64_t bought = a_orders.size() * c_order;
            t.out_std(s.out.alice, a_paid, "ZORB")
                .out_std(s.out.bob, bought + c_to_bob - a_paid - c_fee, "ZORB")
                .fee(c_fee);
            EXPECT_EQ(zyr_chain_datum_tx_add_sign_item(&t.tx, s.bob_key()), 1);
            const uint8_t *b = (const uint8_t *)t.tx;
            return ledger_test::bytes(b, b + zyr_chain_datum_tx_get_size(t.tx));
        };
        good = purchase({0}, c_order);
        bad = purchase({1, 2}, c_order);
        seed = s.out;
    }
    m_zero_blocks = 4;
    start(2, &seed);
    ASSERT_FALSE(HasFatalFailure());
    const uint64_t alice_before = seeded_chain::c_emitted - 3 * c_order - c_to_bob;
    ASSERT_EQ(zorb(0, seed.bob), std::to_string(c_to_bob));
    carry_good_refuse_bad(good, bad, [&](size_t i) {
        EXPECT_EQ(zorb(i, seed.alice), std::to_string(alice_before + c_order));
        EXPECT_EQ(zorb(i, seed.bob), std::to_string(c_to_bob - c_fee));  // the order's 100 for 100 paid
    });
}

// Alice's two exchange orders of 100 ZORB for ZORB at 1; bob holds 300, 200 and his own order
// of 50. Bob buys 40 of alice's first order, pays her 40 and leaves 60 in a new order of hers:
// carried. Bob spends his own order first and then alice's second, leaving 60 "for alice" on
// her terms and paying 40: the new order would be bob's (the chain of its first conditional
// input), so nothing stays alice's and the purchase is refused. Then alice takes the 60 back
// and bob's own take of them is refused: the next block carries alice's alone, and every
// validator's ledger agrees on both balances.
TEST_F(TessalRoundNodes, APartialPurchaseLeavesTheSellerARemainderTheBuyerCannotTake)
{
    seeded_chain::chain_datums seed;
    ledger_test::bytes good, bad, sellers_take, buyers_take;
    constexpr uint64_t c_order = 100, c_fee = 25, c_rest = 60, c_paid = 40;
    const uint256_t rate = {0, (uint128_t)1000000000000000000ULL};
    {
        seeded_chain::seeder s;
        node_test::tx_builder take;
        ledger_test::add_in_ems(take, "ZORB", s.emission_hash);
        take.out_std(s.out.alice, seeded_chain::c_emitted, "ZORB");
        s.push_tx(take);
        auto order = [&](const zyr_chain_addr_t &a_seller, uint64_t a_value, uint8_t a_mark) {
            zyr_chain_tx_out_cond_t *o = zyr_chain_datum_tx_item_out_cond_create_srv_xchange(
                ZYR_CHAIN_NET_SRV_XCHANGE_UID, seeded_chain::c_dunmoor, node_test::u(a_value), seeded_chain::c_dunmoor,
                "ZORB", rate, &a_seller, &a_mark, 1);
            EXPECT_NE(o, nullptr);
            return o;
        };
        node_test::tx_builder open;
        open.in(s.out.tx_hashes.back(), 0);
        ledger_test::add_owned(open, order(s.out.alice, c_order, 0));  // output 0
        ledger_test::add_owned(open, order(s.out.alice, c_order, 1));  // output 1
        open.out_std(s.out.bob, 300, "ZORB").out_std(s.out.bob, 200, "ZORB").out_std(s.out.bob, 50, "ZORB");
        open.out_std(s.out.alice, seeded_chain::c_emitted - 2 * c_order - 550, "ZORB");
        s.push_tx(open);
        const zyr_hash_fast_t orders_tx = s.out.tx_hashes.back();
        node_test::tx_builder own;
        own.in(orders_tx, 4);
        ledger_test::add_owned(own, order(s.out.bob, 50, 2));
        s.push_tx(own, s.bob_key());
        const zyr_hash_fast_t bobs_order = s.out.tx_hashes.back();
        auto bytes_of = [](const node_test::tx_builder &t) {
            const uint8_t *b = (const uint8_t *)t.tx;
            return ledger_test::bytes(b, b + zyr_chain_datum_tx_get_size(t.tx));
        };
        // The remainder first among the outputs: the take-backs spend output 0.
        node_test::tx_builder honest;
        honest.in_cond(orders_tx, 0).in(orders_tx, 2);
        ledger_test::add_owned(honest, order(s.out.alice, c_rest, 0));
        honest.out_std(s.out.alice, c_paid, "ZORB")
            .out_std(s.out.bob, c_order + 300 - c_rest - c_paid - c_fee, "ZORB")
            .fee(c_fee);
        EXPECT_EQ(zyr_chain_datum_tx_add_sign_item(&honest.tx, s.bob_key()), 1);
        good = bytes_of(honest);
        const zyr_hash_fast_t honest_hash = honest.tx_hash();
        node_test::tx_builder trick;
        trick.in_cond(bobs_order, 0).in_cond(orders_tx, 1).in(orders_tx, 3);
        ledger_test::add_owned(trick, order(s.out.alice, c_rest, 1));
        trick.out_std(s.out.alice, c_paid, "ZORB")
            .out_std(s.out.bob, 50 + c_order + 200 - c_rest - c_paid - c_fee, "ZORB")
            .fee(c_fee);
        EXPECT_EQ(zyr_chain_datum_tx_add_sign_item(&trick.tx, s.bob_key()), 1);
        bad = bytes_of(trick);
        auto take_back = [&](const zyr_chain_addr_t &a_to, zyr_enc_key_t *a_key) {
            node_test::tx_builder t;
            t.in_cond(honest_hash, 0);
            t.out_std(a_to, c_rest - c_fee, "ZORB").fee(c_fee);
            EXPECT_EQ(zyr_chain_datum_tx_add_sign_item(&t.tx, a_key), 1);
            return bytes_of(t);
        };
        sellers_take = take_back(s.out.alice, s.alice_key());
        buyers_take = take_back(s.out.bob, s.bob_key());
        seed = s.out;
    }
    m_zero_blocks = 5;
    start(2, &seed);
    ASSERT_FALSE(HasFatalFailure());
    const uint64_t alice_before = seeded_chain::c_emitted - 2 * c_order - 550;
    ASSERT_EQ(zorb(0, seed.bob), "500");  // the 50 locked in bob's own order
    carry_good_refuse_bad(good, bad, [&](size_t i) {
        EXPECT_EQ(zorb(i, seed.alice), std::to_string(alice_before + c_paid));
        // 200 untouched, and of the 300 spent what the purchase gave back.
        EXPECT_EQ(zorb(i, seed.bob), std::to_string(200 + c_order + 300 - c_rest - c_paid - c_fee));
    });
    ASSERT_FALSE(HasFatalFailure());
    // The take-backs: the seller's is carried by the next block; the buyer's, which the ledgers
    // refuse for good, is neither kept nor passed on.
    const std::string buyers_hash = place(0, ZYR_CHAIN_DATUM_TX, buyers_take);
    m_placed = {place(0, ZYR_CHAIN_DATUM_TX, sellers_take)};
    for (size_t i = 1; i < std::size(c_names); i++)
        ASSERT_TRUE(wait_block(i, 40000, 2)) << "node " << c_names[i];
    for (size_t i = 1; i < std::size(c_names); i++) {
        SCOPED_TRACE(std::string("node ") + c_names[i]);
        EXPECT_TRUE(zyr_test::wait_until([&] { return in_ledger(i, sellers_take); }, std::chrono::seconds(20),
                                         std::chrono::milliseconds(100)));
        EXPECT_FALSE(in_ledger(i, buyers_take));
        const std::vector<std::string> held =
            nodes().command(i, R"({"op":"mempool_list","net":"Dunmoor","chain":"main"})").list("hashes");
        EXPECT_EQ(std::find(held.begin(), held.end(), buyers_hash), held.end());
        EXPECT_EQ(zorb(i, seed.alice), std::to_string(alice_before + c_paid + c_rest - c_fee));
    }
}

// Taking a network OFFLINE stops its round timer; asking for ONLINE again starts it.
TEST_F(TessalRoundNodes, OfflineStopsTheRoundTimerAndOnlineStartsItAgain)
{
    start(2);
    run_rounds({0});
    const std::string info = R"({"op":"tessal_info","net":"Dunmoor","chain":"main"})";
    auto timer = [](bool on) { return [on](const ZyrTestNodeReply &r) { return r.flag("timer_running") == on; }; };
    ASSERT_TRUE(nodes().waitFor(0, info, timer(true), 10000)) << nodes().error();
    // The state was set at once: the state machine is asked for it too, then for OFFLINE.
    ASSERT_TRUE(nodes().command(0, R"({"op":"net_go","net":"Dunmoor","state":"ONLINE"})").ok());
    ASSERT_TRUE(nodes().command(0, R"({"op":"net_go","net":"Dunmoor","state":"OFFLINE"})").ok());
    EXPECT_TRUE(nodes().waitFor(0, info, timer(false), 10000)) << nodes().error();
    auto offline = [](const ZyrTestNodeReply &r) { return r.str("state") == "OFFLINE"; };
    ASSERT_TRUE(nodes().waitFor(0, R"({"op":"net_info","net":"Dunmoor"})", offline, 10000)) << nodes().error();
    ASSERT_TRUE(nodes().command(0, R"({"op":"net_go","net":"Dunmoor","state":"ONLINE"})").ok());
    EXPECT_TRUE(nodes().waitFor(0, info, timer(true), 10000)) << nodes().error();
}

// A validator stops while the other two add a block, then one of those dies: the survivors
// stand on different heads, each parking the other's START_SYNC. The one that lacks the block
// asks its peer for it over channel 'C', takes it, and both add the next block on one head.
TEST_F(TessalRoundNodes, ASurvivorThatMissedABlockTakesItAndBothGoOnOnOneHead)
{
    start(2, nullptr, "", false, true);
    auto online = [](const ZyrTestNodeReply &r) { return r.str("state") == "ONLINE"; };
    for (size_t i = 0; i < 3; i++)
        ASSERT_TRUE(nodes().waitFor(i, R"({"op":"net_info","net":"Dunmoor"})", online, 20000)) << "node " << c_names[i];
    run_rounds({0, 1, 2});
    for (size_t i = 0; i < 3; i++)
        ASSERT_TRUE(wait_block(i, 30000)) << "node " << c_names[i];
    const size_t a = 0, b = 1, c = 2;
    ASSERT_EQ(::kill(nodes().pid(b), SIGSTOP), 0);
    const bool added = wait_block(a, 30000, 2) && wait_block(c, 30000, 2);
    nodes().kill(c);
    ASSERT_EQ(::kill(nodes().pid(b), SIGCONT), 0);
    ASSERT_TRUE(added);
    // b took no part in the second block; its round timer, running since the network went
    // ONLINE, may have it fetch the block from a at once, before anyone asks it.
    // Within a few rounds: the same head on both, and a block after it.
    const int64_t next = chain(a).num("atoms") + 1;
    EXPECT_TRUE(wait_block(b, 40000, next));
    EXPECT_TRUE(wait_block(a, 40000, next));
    const bool same = zyr_test::wait_until([&] {
        ZyrTestNodeReply ra = chain(a), rb = chain(b);
        return ra.num("atoms") == rb.num("atoms") && ra.str("last_hash") == rb.str("last_hash");
    }, std::chrono::seconds(10), std::chrono::milliseconds(100));
    EXPECT_TRUE(same) << nodes().allLogTails(30);
}

// Three validators with minimum 2; one is killed 20 ms after it has every START_SYNC of the
// round, while the pre-commits may be on the way. Whatever the survivors added by then, they
// end on one head and add a block after it. ZYR_TESSAL_KILL_TRIALS sets the number of trials
// (the divergence shows in about one trial of twelve; each trial takes some 10 s).
TEST_F(TessalRoundNodes, SurvivorsOfAValidatorKilledAfterTheStartSyncExchangeMeetOnOneHead)
{
    const char *env = getenv("ZYR_TESSAL_KILL_TRIALS");
    const int trials = env && atoi(env) > 0 ? atoi(env) : 2;
    const std::string info = R"({"op":"tessal_info","net":"Dunmoor","chain":"main"})";
    for (int trial = 0; trial < trials; trial++) {
        SCOPED_TRACE("trial " + std::to_string(trial));
        if (trial)
            renew();
        start(2, nullptr, "", false, true);
        auto online = [](const ZyrTestNodeReply &r) { return r.str("state") == "ONLINE"; };
        for (size_t i = 0; i < 3; i++)
            ASSERT_TRUE(nodes().waitFor(i, R"({"op":"net_info","net":"Dunmoor"})", online, 20000));
        run_rounds({0, 1, 2});
        const size_t a = 0, b = 1, c = 2;
        // Polled without a pause: the kill follows the exchange closely.
        bool exchanged = false;
        for (auto end = std::chrono::steady_clock::now() + zyr_test::scaled(std::chrono::seconds(20));
             !exchanged && std::chrono::steady_clock::now() < end;) {
            size_t syncs = 0;
            for (const ZyrTestNodeReply &m : nodes().command(c, info).objects("messages"))
                syncs += m.str("type") == "START_SYNC";
            exchanged = syncs >= 3;
        }
        ASSERT_TRUE(exchanged);
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        nodes().kill(c);
        bool met = false;
        for (auto end = std::chrono::steady_clock::now() + zyr_test::scaled(std::chrono::seconds(40));
             !met && std::chrono::steady_clock::now() < end;) {
            ZyrTestNodeReply ra = chain(a), rb = chain(b);
            met = ra.num("atoms") >= 2 && ra.num("atoms") == rb.num("atoms") && ra.str("last_hash") == rb.str("last_hash");
            if (!met)
                std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        ASSERT_TRUE(met) << nodes().allLogTails(30);
    }
}

}  // namespace
