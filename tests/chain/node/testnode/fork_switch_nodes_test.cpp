// A network that splits heals when its halves meet: four test node processes, validators a, b, c
// and d of one TESSAL list with a minimum of 2. Each names the other three in its network file and
// takes their links on its listener, but the halves a-b and c-d start cut off from each other at
// the sockets (each refuses to connect to the other half's hosts, as a firewall would). Each half
// makes blocks on its own (a-b more of them), each carrying a transfer placed in that half. Then
// the cut is lifted, and nothing else is done: the link managers dial the other half, every
// node's synchronisation asks the new links by itself, and
// within a bound scaled by the harness every node stands on one head, each transfer is in every
// ledger once (the shorter half's, taken out with its block, came back through the mempool),
// balances agree, and the nodes that switched hold the blocks they left as a fork branch. A node's
// "block" reply counts its fork branches.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <string>
#include <vector>

#include "tests/chain/node/testnode/outside_peer.h"
#include "tests/chain/node/testnode/seeded_chain.h"
#include "tests/chain/node/testnode/test_node_client.h"
#include "tests/support/zyr_test_time.h"


namespace {

using seeded_chain::c_dunmoor;
const char *const c_four[] = {"a", "b", "c", "d"};
constexpr size_t c_zero_blocks = 3;  // declaration, emission, the take that splits it
constexpr uint64_t c_fee = 25;

class ForkSwitchNodes : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_seed = seeded_chain::make_independent_payments(m_payments, c_fee);
        const std::vector<std::vector<uint8_t>> blocks = seeded_chain::make_blocks(m_seed, c_zero_blocks);
        for (const char *n : c_four)
            m_nodes.add(n);
        // Every node names the other three as its peers and listens for them; the halves a-b
        // and c-d start cut off from each other, as a firewall between them would part them.
        m_nodes.peerPairwise();
        for (size_t x : {0, 1})
            for (size_t y : {2, 3})
                m_nodes.block(x, y);
        for (size_t i = 0; i < m_nodes.size(); i++) {
            m_nodes.addNetwork(i, "Dunmoor", c_dunmoor, "ZORB", {"zero", "main"});
            if (i < 2)
                m_nodes.addGeneral(i, "seed_mode=true");  // a and b make main's first block
            std::ofstream(m_nodes.folder(i) + "/node.cfg", std::ios::app)
                << "[chain]\nsync_timeout=5\n[chain_net]\nsync_period=1\n";
            seeded_chain::write_chain_cfg(m_nodes.folder(i), "zero", 1, seeded_chain::genesis_text(blocks[0]));
            seeded_chain::write_cell(m_nodes.folder(i), "zero", 1, blocks);
            ASSERT_FALSE(HasFatalFailure());
            std::ofstream(m_nodes.folder(i) + "/network/Dunmoor/main.cfg")
                << "[chain]\nid=2\nname=main\nconsensus=tessal\ndatum_types=[transaction]\n"
                   "default_datum_types=[transaction]\nmempool_auto_types=[transaction]\n[tessal]\n"
                   "min_validators_count="
                << (m_lone && i == m_lone ? 1 : 2) << "\ndebug=true\nnew_round_delay=1\nround_start_sync_timeout=2\n"
                   "round_attempts_max=3\nround_attempt_timeout=2\n"
                << validators_cfg() << "[files]\nstorage_dir=" << m_nodes.folder(i) << "/cells_main\n";
            // The validators' public certificates: the keys their sessions sign with.
            for (size_t v = 0, k = 0; v < m_nodes.size(); v++)
                if (v != m_full)
                    m_nodes.addPublicCert(i, "dunmoor.validator." + std::to_string(k++), std::string("validator-") + c_four[v]);
        }
        for (size_t i = 0; i < m_nodes.size(); i++)
            if (i != m_full)
                m_validators += std::string(m_validators.empty() ? "" : ",") + R"({"key":"validator-)" + c_four[i] +
                                R"(","addr":")" + m_nodes.addrText(i) + "\"}";
        m_validators = "[" + m_validators + "]";
        // a and b make the chain's first block; c and d start from it, read from their cells.
        for (size_t i : {0, 1})
            ASSERT_TRUE(m_nodes.start(i)) << m_nodes.error();
        for (size_t i : {0, 1})
            ASSERT_NO_FATAL_FAILURE(begin(i));
        ASSERT_TRUE(rounds(0, 1) && rounds(1, 1));
        ASSERT_TRUE(wait_atoms(0, 1, 60000) && wait_atoms(1, 1, 60000));
        ASSERT_TRUE(go(0, "OFFLINE") && go(1, "OFFLINE"));
        const std::vector<std::string> atoms = command(0, R"({"op":"chain_atoms","net":"Dunmoor","chain":"main"})").list("atoms");
        ASSERT_FALSE(atoms.empty());
        std::vector<uint8_t> first;
        for (size_t k = 0; k + 1 < atoms[0].size(); k += 2)
            first.push_back((uint8_t)std::stoi(atoms[0].substr(k, 2), nullptr, 16));
        const std::string first_hash = seeded_chain::genesis_text(first);
        for (size_t i : {2, 3}) {
            // A block read from the cells before the session knows its validators is taken as
            // the network's known first block.
            std::ofstream(m_nodes.folder(i) + "/network/Dunmoor/main.cfg", std::ios::app)
                << "[blocks]\nstatic_genesis_block=" << first_hash << "\nhard_accept_list=[" << first_hash << "]\n";
            seeded_chain::write_cell(m_nodes.folder(i), "main", 2, {first}, "cells_main");
            ASSERT_FALSE(HasFatalFailure());
            ASSERT_TRUE(m_nodes.start(i)) << m_nodes.error();
            ASSERT_NO_FATAL_FAILURE(begin(i));
            ASSERT_EQ(chain(i).num("atoms"), 1);
        }
    }
    // The chain file's validators, by their certificates and node addresses: a node verifies
    // the blocks it reads from its cells at its start (a node restarted keeps the branch it
    // held), before any session is started.
    std::string validators_cfg()
    {
        std::string addrs;
        size_t count = 0;
        for (size_t v = 0; v < m_nodes.size(); v++)
            if (v != m_full) {
                addrs += (addrs.empty() ? "" : ",") + m_nodes.addrText(v);
                count++;
            }
        return "poa_mode=true\nauth_certs_prefix=dunmoor.validator\nauth_certs_count=" + std::to_string(count) +
               "\nvalidators_addrs=[" + addrs + "]\n";
    }
    // Node i's network ONLINE and its TESSAL session started with the validators (the full
    // node's with a key of no validator: it knows them, and makes no block).
    void begin(size_t i)
    {
        ASSERT_TRUE(go(i, "ONLINE"));
        const std::string key = i == m_full ? std::string("observer-") + c_four[i] : std::string("validator-") + c_four[i];
        ZyrTestNodeReply r = command(i, R"({"op":"tessal_start","net":"Dunmoor","chain":"main","key":")" + key +
                                            R"(","validators":)" + m_validators + "}");
        ASSERT_TRUE(r.ok()) << r.text();
    }
    ZyrTestNodeReply command(size_t i, const std::string &line) { return m_nodes.command(i, line); }
    ZyrTestNodeReply chain(size_t i) { return command(i, R"({"op":"chain_info","net":"Dunmoor","chain":"main"})"); }
    bool rounds(size_t i, int empty_block_every)
    {
        return command(i, R"({"op":"tessal_round","net":"Dunmoor","chain":"main","empty_block_every":)" +
                              std::to_string(empty_block_every) + "}")
            .ok();
    }
    bool go(size_t i, const char *state)
    {
        return command(i, std::string(R"({"op":"net_go","net":"Dunmoor","state":")") + state + "\"}").ok();
    }
    bool wait_atoms(size_t i, int64_t atoms, int ms)
    {
        return m_nodes.waitFor(i, R"({"op":"chain_info","net":"Dunmoor","chain":"main"})",
                               [atoms](const ZyrTestNodeReply &r) { return r.num("atoms") >= atoms; }, ms);
    }
    // Transfer t of the seed (datum 3 + t) placed in node i's mempool; its hash.
    std::string place(size_t i, size_t t)
    {
        const auto &[kind, payload] = m_seed.datums[c_zero_blocks + t];
        ZyrTestNodeReply r = command(i, R"({"op":"mempool_add_datum","net":"Dunmoor","chain":"main","kind":)" +
                                            std::to_string(kind) + ",\"payload\":\"" +
                                            seeded_chain::hex(payload.data(), payload.size()) + "\"}");
        EXPECT_TRUE(r.ok()) << r.text();
        return r.str("hash");
    }
    bool in_ledger(size_t i, const std::string &hash)
    {
        return command(i, R"({"op":"ledger_tx","net":"Dunmoor","hash":")" + hash + "\"}").flag("found");
    }
    std::string zorb(size_t i, const zyr_chain_addr_t &addr)
    {
        return command(i, std::string(R"({"op":"balance","net":"Dunmoor","ticker":"ZORB","addr":")") +
                              zyr_chain_addr_to_str_static_(&addr).s + "\"}")
            .str("balance");
    }

    int64_t atoms(size_t i) { return chain(i).num("atoms"); }
    // Whether a block of node i's chain "main" carries transfer t (its bytes).
    bool carries(size_t i, size_t t)
    {
        const auto &payload = m_seed.datums[c_zero_blocks + t].second;
        const std::string bytes = seeded_chain::hex(payload.data(), payload.size());
        for (const std::string &a : command(i, R"({"op":"chain_atoms","net":"Dunmoor","chain":"main"})").list("atoms"))
            if (a.find(bytes) != std::string::npos)
                return true;
        return false;
    }
    // Every node on one head, each of the transfers in every ledger, and the same balances.
    bool one_head_with(const std::vector<std::string> &a_transfers)
    {
        const std::string head = chain(0).str("last_hash");
        const std::string alice = zorb(0, m_seed.alice), bob = zorb(0, m_seed.bob);
        for (size_t i = 0; i < m_nodes.size(); i++) {
            if (chain(i).str("last_hash") != head || zorb(i, m_seed.alice) != alice || zorb(i, m_seed.bob) != bob)
                return false;
            for (const std::string &t : a_transfers)
                if (!in_ledger(i, t))
                    return false;
        }
        return true;
    }
    // Node i's network no longer counts a live link to node j.
    bool link_down(size_t i, size_t j)
    {
        return m_nodes.waitFor(i, R"({"op":"net_links","net":"Dunmoor"})", [&](const ZyrTestNodeReply &r) {
            const std::vector<std::string> links = r.list("links");
            return std::find(links.begin(), links.end(), m_nodes.addrText(j)) == links.end();
        }, 20000);
    }
    // Every running node's network counts a live link to each peer it is not cut off from.
    bool links_up() { return m_nodes.waitPeersUp("Dunmoor", 30000); }

    seeded_chain::chain_datums m_seed;
    ZyrTestNodes m_nodes;
    std::string m_validators;
    size_t m_lone = 0;  // when not 0: that validator's chain asks one signature (it makes blocks alone)
    size_t m_full = SIZE_MAX;  // that node runs no TESSAL session: a full node
    uint32_t m_payments = 2;   // independent transfers of the seed
};

TEST_F(ForkSwitchNodes, SplitHalvesOfOneValidatorListMeetOnOneHead)
{
    // Half c-d: one block, carrying the second transfer; then its rounds stop (OFFLINE), and it
    // goes ONLINE again, serving its chain, before the halves meet.
    const std::string on_c = place(2, 1);
    ASSERT_TRUE(rounds(2, 0) && rounds(3, 0));
    ASSERT_TRUE(wait_atoms(2, 2, 60000) && wait_atoms(3, 2, 60000)) << m_nodes.allLogTails(30);
    ASSERT_TRUE(go(2, "OFFLINE") && go(3, "OFFLINE"));
    ASSERT_TRUE(go(2, "ONLINE") && go(3, "ONLINE"));
    const std::string c_head = chain(2).str("last_hash");
    // Half a-b: the first transfer and empty blocks after it, more than the other half holds.
    const std::string on_a = place(0, 0);
    ASSERT_TRUE(go(0, "ONLINE") && go(1, "ONLINE"));
    ASSERT_TRUE(rounds(0, 1) && rounds(1, 1));
    ASSERT_TRUE(wait_atoms(0, 4, 60000) && wait_atoms(1, 4, 60000)) << m_nodes.allLogTails(30);
    EXPECT_NE(chain(0).str("last_hash"), c_head);
    EXPECT_FALSE(in_ledger(0, on_c));
    EXPECT_FALSE(in_ledger(2, on_a));
    // The halves meet: every node links to the other half's two. No state is changed: the
    // links coming up start each node's synchronisation with them.
    for (size_t x : {0, 1})
        for (size_t y : {2, 3})
            ASSERT_TRUE(m_nodes.linkLive(x, y)) << m_nodes.error();
    ASSERT_TRUE(links_up()) << m_nodes.error();
    // a and b go on making blocks, empty ones too, and c and d blocks of what they hold: two
    // branches of one length (each half adding a block at once) stay apart until one grows
    // past the other, which a and b's empty blocks see to.
    ASSERT_TRUE(rounds(0, 1) && rounds(1, 1) && rounds(2, 0) && rounds(3, 0));
    // One head on all four, each transfer in every ledger.
    const bool healed = zyr_test::wait_until(
        [&] {
            const std::string head = chain(0).str("last_hash");
            for (size_t i = 0; i < m_nodes.size(); i++)
                if (chain(i).str("last_hash") != head || !in_ledger(i, on_a) || !in_ledger(i, on_c))
                    return false;
            return true;
        },
        // Under load the two branches can grow side by side for a while before one is ahead
        // by a block that both halves see: the wait is long, the condition ends it.
        std::chrono::seconds(300), std::chrono::milliseconds(200));
    ASSERT_TRUE(healed) << m_nodes.allLogTails(40);
    const std::string alice = zorb(0, m_seed.alice), bob = zorb(0, m_seed.bob);
    EXPECT_EQ(bob, std::to_string(m_seed.bob_got));
    for (size_t i = 0; i < m_nodes.size(); i++) {
        SCOPED_TRACE(std::string("node ") + c_four[i]);
        EXPECT_EQ(zorb(i, m_seed.alice), alice);
        EXPECT_EQ(zorb(i, m_seed.bob), bob);
    }
    // c and d switched: the block they made stays beside the main chain, and they said so.
    for (size_t i : {2, 3}) {
        SCOPED_TRACE(std::string("node ") + c_four[i]);
        const std::string log = m_nodes.logTail(i, 1u << 30);  // the whole log
        // The one block it made (the second transfer's) is replaced; the transfer goes back to
        // the mempool.
        EXPECT_NE(log.find("switched to a fork branch: "), std::string::npos);
        EXPECT_NE(log.find("1 transactions taken out of the ledger (1 back in the mempool, 0 no longer valid)"),
                  std::string::npos);
        EXPECT_GE(chain(i).num("fork_branches"), 1);
    }
}

// Validator c's chain asks one signature: c makes blocks alone.
class ForkSwitchLoneValidator : public ForkSwitchNodes {
protected:
    ForkSwitchLoneValidator() { m_lone = 2; }
};

// One validator's blocks alone, fewer signatures than the minimum of 2 the others ask: c, on its
// own (d ended), makes five blocks after the first one, more than a holds after it; then a links to
// c and synchronises by itself. a's verification refuses c's blocks, no fork branch forms and a's
// main chain stays as it was.
TEST_F(ForkSwitchLoneValidator, ABranchOfOneValidatorsBlocksNeverReplacesTheMainChain)
{
    ASSERT_TRUE(m_nodes.kill(3));
    ASSERT_TRUE(rounds(2, 1));
    ASSERT_TRUE(wait_atoms(2, 6, 60000)) << m_nodes.allLogTails(30);
    ASSERT_TRUE(go(2, "OFFLINE") && go(2, "ONLINE"));  // its rounds stop; it still serves its chain
    ASSERT_TRUE(go(0, "ONLINE") && go(1, "ONLINE"));
    ASSERT_TRUE(rounds(0, 1) && rounds(1, 1));
    ASSERT_TRUE(wait_atoms(0, 3, 60000)) << m_nodes.allLogTails(30);
    ASSERT_TRUE(go(0, "OFFLINE") && go(1, "OFFLINE"));
    ASSERT_TRUE(go(0, "ONLINE"));  // its rounds stop; it still takes what its links bring
    const std::vector<std::string> before =
        command(0, R"({"op":"chain_atoms","net":"Dunmoor","chain":"main"})").list("atoms");
    ASSERT_LT(before.size(), 6u);
    const size_t refused_before = outside::log_count(m_nodes, 0, "rejected by block verificator");
    // The link coming up starts a's synchronisation with c: c's blocks reach a's verification
    // and are refused there.
    ASSERT_TRUE(m_nodes.linkLive(0, 2)) << m_nodes.error();
    EXPECT_TRUE(zyr_test::wait_until(
        [&] { return outside::log_count(m_nodes, 0, "rejected by block verificator") > refused_before; },
        std::chrono::seconds(30), std::chrono::milliseconds(100)))
        << m_nodes.logTail(0, 40);
    EXPECT_NE(m_nodes.logTail(0, 4000).find("not enough signs: 1 of 2"), std::string::npos);
    const std::vector<std::string> after =
        command(0, R"({"op":"chain_atoms","net":"Dunmoor","chain":"main"})").list("atoms");
    EXPECT_EQ(after, before);
    EXPECT_EQ(chain(0).num("fork_branches"), 0);
    EXPECT_NE(chain(0).str("last_hash"), chain(2).str("last_hash"));
}

// d runs no TESSAL session: a full node linked to every validator.
class ForkSwitchFullNode : public ForkSwitchNodes {
protected:
    ForkSwitchFullNode() { m_full = 3; }
};

// A full node follows the validators by itself: while a, b and c make a block every round, d,
// linked to all three, is never more than two blocks behind the head a held just before.
TEST_F(ForkSwitchFullNode, AFullNodeFollowsTheValidators)
{
    ASSERT_TRUE(go(0, "ONLINE") && go(1, "ONLINE"));
    for (size_t v : {0, 1})
        for (size_t y : {2, 3})
            ASSERT_TRUE(m_nodes.linkLive(v, y)) << m_nodes.error();
    ASSERT_TRUE(links_up()) << m_nodes.error();
    ASSERT_TRUE(rounds(0, 1) && rounds(1, 1) && rounds(2, 1));
    ASSERT_TRUE(wait_atoms(3, 3, 60000)) << m_nodes.allLogTails(30);
    const int64_t start = atoms(0);
    size_t behind = 0, samples = 0;
    std::string worst;
    const bool ran = zyr_test::wait_until(
        [&] {
            const int64_t head = atoms(0), full = atoms(3);
            samples++;
            if (full + 2 < head) {
                behind++;
                worst = "a " + std::to_string(head) + ", d " + std::to_string(full);
            }
            return head >= start + 12;
        },
        std::chrono::seconds(180), std::chrono::milliseconds(250));
    ASSERT_TRUE(ran) << "the validators made too few blocks\n" << m_nodes.allLogTails(30);
    EXPECT_EQ(behind, 0u) << behind << " of " << samples << " samples more than two blocks behind (" << worst
                          << ")\n" << m_nodes.logTail(3, 60);
    // The full node's ledger is the validators'.
    EXPECT_TRUE(zyr_test::wait_until(
        [&] { return chain(3).str("last_hash") == chain(0).str("last_hash") || atoms(3) + 2 >= atoms(0); },
        std::chrono::seconds(30), std::chrono::milliseconds(200)));
}

// Four independent transfers: two for each half.
class ForkSwitchPartition : public ForkSwitchNodes {
protected:
    ForkSwitchPartition() { m_payments = 4; }
    // Every node linked to the other half's two.
    void join()
    {
        for (size_t x : {0, 1})
            for (size_t y : {2, 3})
                ASSERT_TRUE(m_nodes.linkLive(x, y)) << m_nodes.error();
        ASSERT_TRUE(links_up()) << m_nodes.error();
    }
};

// A partition made at the links and lifted heals with nothing else done: the four validators,
// linked, stand on one head; the links between the halves {a,b} and {c,d} are cut at their
// sockets, and each half goes on making blocks (an empty one every round) and takes two
// transfers of its own, until each half holds more than twenty blocks past the head they
// shared; then the halves are linked again. Every node comes to stand on one head with all four
// transfers in its ledger and the same balances.
TEST_F(ForkSwitchPartition, APartitionCutAtTheLinksHealsByItself)
{
    ASSERT_TRUE(go(0, "ONLINE") && go(1, "ONLINE"));
    ASSERT_NO_FATAL_FAILURE(join());
    for (size_t i = 0; i < m_nodes.size(); i++)
        ASSERT_TRUE(rounds(i, 1));
    ASSERT_TRUE(zyr_test::wait_until([&] { return atoms(0) >= 3 && one_head_with({}); }, std::chrono::seconds(120),
                                     std::chrono::milliseconds(200)))
        << m_nodes.allLogTails(30);
    for (size_t x : {0, 1})
        for (size_t y : {2, 3})
            ASSERT_TRUE(m_nodes.cut(x, y)) << m_nodes.error();
    for (size_t x : {0, 1})
        for (size_t y : {2, 3})
            ASSERT_TRUE(link_down(x, y) && link_down(y, x));
    const int64_t shared = std::max(atoms(0), atoms(2));
    const std::vector<std::string> transfers = {place(0, 0), place(1, 1), place(2, 2), place(3, 3)};
    const bool apart = zyr_test::wait_until(
        [&] {
            for (size_t i = 0; i < m_nodes.size(); i++)
                if (atoms(i) < shared + 21)
                    return false;
            return in_ledger(0, transfers[0]) && in_ledger(0, transfers[1]) && in_ledger(2, transfers[2]) &&
                   in_ledger(2, transfers[3]);
        },
        std::chrono::seconds(240), std::chrono::milliseconds(250));
    ASSERT_TRUE(apart) << m_nodes.allLogTails(30);
    EXPECT_NE(chain(0).str("last_hash"), chain(2).str("last_hash"));
    EXPECT_FALSE(in_ledger(0, transfers[2]));
    EXPECT_FALSE(in_ledger(2, transfers[0]));
    ASSERT_NO_FATAL_FAILURE(join());
    const bool healed = zyr_test::wait_until([&] { return one_head_with(transfers); }, std::chrono::seconds(240),
                                             std::chrono::milliseconds(250));
    ASSERT_TRUE(healed) << m_nodes.allLogTails(40);
    EXPECT_EQ(zorb(0, m_seed.bob), std::to_string(m_seed.bob_got));
}

// Four linked validators with a minimum of 2 (half of them) make blocks as fast as their rounds
// go, each transfer of both halves placed at a node of its own; then they make no more (no
// empty blocks, nothing in the mempools). Whatever pairs signed apart meanwhile, at equal
// heights too, every node comes to stand on one head with every transfer, with no fault and
// nothing done to any node.
TEST_F(ForkSwitchPartition, LinkedValidatorsOfAMinimumOfHalfEndOnOneHead)
{
    ASSERT_TRUE(go(0, "ONLINE") && go(1, "ONLINE"));
    ASSERT_NO_FATAL_FAILURE(join());
    for (size_t i = 0; i < m_nodes.size(); i++)
        ASSERT_TRUE(rounds(i, 1));
    const std::vector<std::string> transfers = {place(0, 0), place(1, 1), place(2, 2), place(3, 3)};
    ASSERT_TRUE(wait_atoms(0, 20, 120000) && wait_atoms(2, 20, 120000)) << m_nodes.allLogTails(30);
    for (size_t i = 0; i < m_nodes.size(); i++)
        ASSERT_TRUE(rounds(i, 0));
    const bool one = zyr_test::wait_until([&] { return one_head_with(transfers); }, std::chrono::seconds(180),
                                          std::chrono::milliseconds(250));
    ASSERT_TRUE(one) << m_nodes.allLogTails(40);
    EXPECT_EQ(zorb(0, m_seed.bob), std::to_string(m_seed.bob_got));
}

// A node restarted on a branch its network left catches up by itself: c and d make blocks apart
// from a and b (more than twenty past the block they share); d ends while it holds that branch; a
// and b make more, c links to them and switches; d, started again from its folder and linked to c,
// steps its asks back from its own head until it meets c's chain, and comes to stand on the head
// with every transfer.
TEST_F(ForkSwitchNodes, ANodeRestartedOnAnAbandonedBranchCatchesUp)
{
    const std::string on_c = place(2, 1);
    ASSERT_TRUE(rounds(2, 1) && rounds(3, 1));
    ASSERT_TRUE(wait_atoms(3, 24, 120000) && wait_atoms(2, 24, 120000)) << m_nodes.allLogTails(30);
    ASSERT_TRUE(in_ledger(3, on_c));
    ASSERT_TRUE(m_nodes.kill(3));
    const int64_t left = atoms(2);
    const std::string on_a = place(0, 0);
    ASSERT_TRUE(go(0, "ONLINE") && go(1, "ONLINE"));
    ASSERT_TRUE(rounds(0, 1) && rounds(1, 1));
    ASSERT_TRUE(wait_atoms(0, left + 6, 120000)) << m_nodes.allLogTails(30);
    for (size_t x : {0, 1})
        ASSERT_TRUE(m_nodes.linkLive(x, 2)) << m_nodes.error();
    ASSERT_TRUE(zyr_test::wait_until(
        [&] { return chain(2).str("last_hash") == chain(0).str("last_hash") && in_ledger(2, on_a); },
        std::chrono::seconds(120), std::chrono::milliseconds(200)))
        << m_nodes.allLogTails(30);
    // d comes back from its folder, still cut off from a and b: it dials c.
    ASSERT_TRUE(m_nodes.start(3)) << m_nodes.error();
    ASSERT_NO_FATAL_FAILURE(begin(3));  // its session again (it runs no rounds)
    // Caught up: every node on one head, both transfers in every ledger (c's, taken out with
    // its branch, came back in a block of the main chain) and the same balances, each read
    // within the wait. Meanwhile d's ledger never holds c's transfer while its chain does not
    // carry it (read before and after the ledger: a block joining or a switch between reads
    // shows in one of them).
    size_t ledger_without_block = 0;
    const bool caught_up = zyr_test::wait_until(
        [&] {
            const bool before = carries(3, 1), held = in_ledger(3, on_c), after = carries(3, 1);
            if (held && !before && !after)
                ledger_without_block++;
            return one_head_with({on_a, on_c});
        },
        std::chrono::seconds(120), std::chrono::milliseconds(200));
    ASSERT_TRUE(caught_up) << m_nodes.logTail(3, 80);
    EXPECT_EQ(ledger_without_block, 0u) << "d's ledger held a transfer its chain did not carry";
    // d started on the branch it held (its cells read whole, their blocks verified by the
    // validators its chain file names) and left it for the main chain.
    EXPECT_EQ(outside::log_count(m_nodes, 3, "is damaged"), 0u);
    EXPECT_GE(outside::log_count(m_nodes, 3, "switched to a fork branch: "), 1u);
    EXPECT_EQ(zorb(3, m_seed.bob), zorb(0, m_seed.bob));
    EXPECT_EQ(zorb(3, m_seed.alice), zorb(0, m_seed.alice));
}

}  // namespace
