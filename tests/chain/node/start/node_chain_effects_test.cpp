// What a network's chain files do once the node's start loads them: a FEE decree and its anchor
// in blocks change the network's fee, the chain's time follows its blocks, and an output locked
// until a time is credited only once a block of that time is in the chain.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "chain/common/zyr_chain.h"
#include "chain/common/zyr_chain_net_tx.h"
#include "chain/node/base/zyr_chain_net_hooks.h"
#include "chain/node/ledger/zyr_ledger.h"
#include "chain/node/services/stake/zyr_chain_net_srv_stake_pos_delegate.h"
#include "chain/node/start/zyr_chain_node_start.h"
#include "tests/chain/node/net/decree_test_support.h"
#include "tests/chain/node/net/net_test_folder.h"
#include "tests/chain/node/testnode/seeded_chain.h"
#include "tests/sdk/net/global_db/gdb_test_support.h"

namespace {

using namespace seeded_chain;
using decree_test::bytes;

constexpr uint64_t c_t0 = 1750000000, c_unlock = c_t0 + 1000;

// A block after prev (none: the first) made at the time, holding the datums, signed by the keys.
std::vector<uint8_t> signed_block(const std::vector<uint8_t> *prev, uint64_t time,
                                  const std::vector<std::pair<uint16_t, bytes>> &datums,
                                  const std::vector<zyr_cert_t *> &signers)
{
    zyr_hash_fast_t prev_hash = {};
    if (prev)
        zyr_hash_fast(prev->data(), prev->size(), &prev_hash);
    size_t size = 0;
    zyr_chain_block_t *b = zyr_chain_block_new(prev ? &prev_hash : nullptr, &size);
    b->hdr.ts_created = time;
    for (const auto &[kind, payload] : datums) {
        zyr_chain_datum_t *d = zyr_chain_datum_create(kind, payload.data(), payload.size());
        size = zyr_chain_block_datum_add(&b, size, d, zyr_chain_datum_size(d));
        free(d);
    }
    const size_t image = size;
    for (zyr_cert_t *c : signers) {
        zyr_sign_t *sig = zyr_sign_create(c->enc_key, b, image);
        size = zyr_chain_block_sign_add(&b, size, sig);
        free(sig);
    }
    std::vector<uint8_t> out((uint8_t *)b, (uint8_t *)b + size);
    free(b);
    return out;
}

// A block offered to the chain as the synchronisation takes a peer's: added as a new atom, and
// once accepted handed to the network as an added one. The verdict.
zyr_chain_atom_verdict_t offer(zyr_chain_t *chain, std::vector<uint8_t> block)
{
    zyr_hash_fast_t hash;
    zyr_hash_fast(block.data(), block.size(), &hash);
    const zyr_chain_atom_verdict_t v = chain->cb.callback_atom_add(chain, block.data(), block.size(), &hash, true);
    if (v == ATOM_ACCEPT)
        if (auto *added = zyr_chain_net_hooks_get()->atom_added)
            added(chain, block.data(), block.size(), &hash);
    return v;
}

// Validators of Dunmoor: their certificates, the signing addresses their keys stand for, and
// their node addresses (0x1111, 0x2222, ...).
struct validators {
    decree_test::certs keys;
    std::vector<zyr_chain_addr_t> signing;
    std::vector<uint64_t> nodes;
    explicit validators(const std::vector<std::string> &a_names) : keys(a_names), signing(a_names.size())
    {
        for (size_t i = 0; i < a_names.size(); i++) {
            EXPECT_EQ(zyr_chain_addr_fill_from_key(&signing[i], keys[i]->enc_key, c_dunmoor), 0);
            nodes.push_back(0x1111 * (i + 1));
        }
    }
};

class NodeChainEffects : public gdb_test::GdbFixture {
protected:
    void SetUp() override
    {
        GdbFixture::SetUp();
        runtime.start();
        owner = zyr_cert_generate_mem_with_seed("dunmoor.root.0", ZYR_ENC_KEY_TYPE_SIG_DILITHIUM, "root", 4);
        ASSERT_NE(owner, nullptr);
        ASSERT_EQ(zyr_cert_add(owner), 0);
        folder.net("Dunmoor", "id=0xD0E1\nnode-role=full\nnative_ticker=ZORB\n");
        std::filesystem::create_directories(folder.path + "/network/Dunmoor");

        // ZORB, its emission to alice and its take; then alice pays bob 5 locked until c_unlock.
        seeder s;
        {
            node_test::tx_builder take;
            ledger_test::add_in_ems(take, "ZORB", s.emission_hash);
            take.out_std(s.out.alice, c_emitted, "ZORB");
            s.push_tx(take);
        }
        {
            node_test::tx_builder pay;
            pay.in(s.out.tx_hashes.back(), 0);
            pay.out_std(s.out.bob, 5, "ZORB", c_unlock);
            pay.out_std(s.out.alice, c_emitted - 5, "ZORB");
            s.push_tx(pay);
        }
        datums = s.out;
        // A FEE decree of 1500 to the fee wallet, signed by the chain's authority, and its anchor.
        for (auto &d : decree_test::fee_decree_datums(1500, datums.bob, owner, 1, c_dunmoor))
            datums.datums.push_back(std::move(d));
        // The last block comes at the unlock time.
        node_test::tx_builder late;
        late.in(datums.tx_hashes.back(), 1);
        late.out_std(datums.alice, c_emitted - 5, "ZORB");
        s.push_tx(late);
        datums.datums.push_back(s.out.datums.back());
        std::vector<uint64_t> times;
        for (size_t i = 0; i + 1 < datums.datums.size(); i++)
            times.push_back(c_t0 + i);
        times.push_back(c_unlock);
        blocks = make_blocks(datums, SIZE_MAX, &times);
        write_authority_chain("main", 1, "cells", blocks[0]);
    }
    // The file of chain `name` (id `id`) under no consensus, taking every kind of datum, whose
    // decrees the root's `owners` certificates sign; its cells in the folder's `cells`, its
    // genesis the block given.
    void write_authority_chain(const std::string &name, uint64_t id, const std::string &cells,
                               const std::vector<uint8_t> &genesis, unsigned owners = 1)
    {
        std::ofstream(folder.path + "/network/Dunmoor/" + name + ".cfg")
            << "[chain]\nid=" << id << "\nname=" << name << "\nload_priority=" << id << "\nconsensus=none\n"
            << "datum_types=[token,emission,transaction,decree,anchor]\n"
               "default_datum_types=[token,emission,transaction,decree,anchor]\n[files]\nstorage_dir="
            << folder.path << "/" << cells << "\n[blocks]\nstatic_genesis_block=" << genesis_text(genesis)
            << "\n[tessal]\nauth_certs_prefix=dunmoor.root\nauth_certs_count=" << owners << "\n";
    }
    void TearDown() override
    {
        zyr_chain_node_stop();
        runtime.stop();
        zyr_cert_delete(owner);
        GdbFixture::TearDown();
    }
    // Starts the node over the first n blocks; the network.
    zyr_chain_net_t *start(size_t n)
    {
        std::filesystem::remove_all(folder.path + "/cells");
        write_cell(folder.path, "main", 1, std::vector<std::vector<uint8_t>>(blocks.begin(), blocks.begin() + n));
        EXPECT_EQ(zyr_config_init(folder.path.c_str()), 0);
        EXPECT_EQ(zyr_chain_node_start(), 0);
        return zyr_chain_net_by_name("Dunmoor");
    }
    // Starts the node over a decree chain "zero" (id 1, no consensus) and a PoS TESSAL chain
    // "tsl" (id 2, loaded after it, taking decrees and anchors too) holding the blocks given;
    // the TESSAL chain, its network in *net.
    zyr_chain_t *start_with_tessal(const std::vector<std::vector<uint8_t>> &zero,
                                   const std::vector<std::vector<uint8_t>> &tsl, zyr_chain_net_t **net)
    {
        std::filesystem::remove_all(folder.path + "/cells");
        std::filesystem::remove(folder.path + "/network/Dunmoor/main.cfg");
        write_cell(folder.path, "zero", 1, zero, "cells/zero");
        write_cell(folder.path, "tsl", 2, tsl, "cells/tsl");
        write_authority_chain("zero", 1, "cells/zero", zero[0]);
        std::ofstream(folder.path + "/network/Dunmoor/tsl.cfg")
            << "[chain]\nid=2\nname=tsl\nload_priority=2\nconsensus=tessal\ndatum_types=[transaction,decree,anchor]\n"
               "default_datum_types=[transaction]\n[files]\nstorage_dir="
            << folder.path << "/cells/tsl\n[blocks]\nstatic_genesis_block=" << genesis_text(tsl[0])
            << "\n[tessal]\npoa_mode=false\nmin_validators_count=1\n";
        EXPECT_EQ(zyr_config_init(folder.path.c_str()), 0);
        EXPECT_EQ(zyr_chain_node_start(), 0);
        *net = zyr_chain_net_by_name("Dunmoor");
        return *net ? zyr_chain_net_get_chain_by_name(*net, "tsl") : nullptr;
    }
    // Stops the node and starts it again over its folder; the TESSAL chain (NULL when missing).
    zyr_chain_t *restart(zyr_chain_net_t **net)
    {
        zyr_chain_node_stop();
        EXPECT_EQ(zyr_config_init(folder.path.c_str()), 0);
        EXPECT_EQ(zyr_chain_node_start(), 0);
        *net = zyr_chain_net_by_name("Dunmoor");
        return *net ? zyr_chain_net_get_chain_by_name(*net, "tsl") : nullptr;
    }
    uint64_t balance(zyr_chain_net_t *n, const zyr_chain_addr_t &a)
    {
        return (uint64_t)zyr_ledger_calc_balance(n->ledger, &a, "ZORB").lo;
    }

    net_test::QuietRuntime runtime;
    net_test::ConfigFolder folder;
    zyr_cert_t *owner = nullptr;
    chain_datums datums;
    std::vector<std::vector<uint8_t>> blocks;
};

TEST_F(NodeChainEffects, DecreesAnchorsAndTimeTakeEffectFromTheChain)
{
    // Without the last block: the decree is in force, the chain's time is the anchor's block's,
    // and bob's locked 5 is not his yet.
    zyr_chain_net_t *n = start(blocks.size() - 1);
    ASSERT_NE(n, nullptr);
    ASSERT_EQ(zyr_chain_net_get_state(n), NET_STATE_OFFLINE);
    uint256_t fee;
    zyr_chain_addr_t fee_addr;
    ASSERT_TRUE(zyr_chain_net_tx_get_fee(c_dunmoor, &fee, &fee_addr));
    EXPECT_EQ((uint64_t)fee.lo, 1500u);
    EXPECT_TRUE(zyr_chain_addr_compare(&fee_addr, &datums.bob));
    EXPECT_EQ(zyr_ledger_get_blockchain_time(n->ledger), c_t0 + blocks.size() - 2);
    EXPECT_EQ(balance(n, datums.bob), 0u);

    // With the block of the unlock time the output is credited.
    zyr_chain_node_stop();
    n = start(blocks.size());
    ASSERT_NE(n, nullptr);
    EXPECT_EQ(zyr_ledger_get_blockchain_time(n->ledger), c_unlock);
    EXPECT_EQ(balance(n, datums.bob), 5u);
    ASSERT_TRUE(zyr_chain_net_tx_get_fee(c_dunmoor, &fee, &fee_addr));
    EXPECT_EQ((uint64_t)fee.lo, 1500u);
}

// A network of two owners takes a decree signed by both. A decree in the chain files that one
// owner signed alone, or nobody, is not entered at the load, so the anchor that owner signed
// by himself enacts nothing: neither the network's fee nor a stranger's validator key.
TEST_F(NodeChainEffects, ADecreeWithoutTheOwnersQuorumTakesNoEffectFromTheChain)
{
    zyr_cert_t *second = zyr_cert_generate_mem_with_seed("dunmoor.root.1", ZYR_ENC_KEY_TYPE_SIG_DILITHIUM, "root1", 5);
    ASSERT_NE(second, nullptr);
    ASSERT_EQ(zyr_cert_add(second), 0);
    zyr_cert_t *stranger = zyr_cert_generate_mem_with_seed("stranger", ZYR_ENC_KEY_TYPE_SIG_DILITHIUM, "stranger", 8);
    ASSERT_NE(stranger, nullptr);
    zyr_chain_addr_t signing;
    ASSERT_EQ(zyr_chain_addr_fill_from_key(&signing, stranger->enc_key, c_dunmoor), 0);
    const struct {
        const char *what;
        std::vector<zyr_cert_t *> signers;
        bool takes;
    } cases[] = {
        {"signed by one owner", {owner}, false},
        {"signed by nobody", {}, false},
        {"signed by both owners", {owner, second}, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // The FEE and STAKE_APPROVE decrees so signed, each with its anchor by the first owner.
        bytes fee_data = decree_test::tsd_u256(ZYR_CHAIN_DATUM_DECREE_TSD_TYPE_FEE, node_test::u(1500));
        const bytes wallet = decree_test::tsd(ZYR_CHAIN_DATUM_DECREE_TSD_TYPE_FEE_WALLET, &datums.bob, sizeof datums.bob);
        fee_data.insert(fee_data.end(), wallet.begin(), wallet.end());
        const zyr_hash_fast_t stake_tx = decree_test::hash_of("stake", 5);
        const uint64_t node = 0x1234;
        bytes stake_data = decree_test::tsd(ZYR_CHAIN_DATUM_DECREE_TSD_TYPE_HASH, &stake_tx, sizeof stake_tx);
        for (const bytes &item :
             {decree_test::tsd_u256(ZYR_CHAIN_DATUM_DECREE_TSD_TYPE_STAKE_VALUE, node_test::u(1000)),
              decree_test::tsd(ZYR_CHAIN_DATUM_DECREE_TSD_TYPE_STAKE_SIGNING_ADDR, &signing, sizeof signing),
              decree_test::tsd(ZYR_CHAIN_DATUM_DECREE_TSD_TYPE_NODE_ADDR, &node, sizeof node)})
            stake_data.insert(stake_data.end(), item.begin(), item.end());
        chain_datums d = datums;
        d.datums.clear();
        for (const auto &p : datums.datums) {
            if (p.first == ZYR_CHAIN_DATUM_ANCHOR)
                continue;
            if (p.first != ZYR_CHAIN_DATUM_DECREE) {
                d.datums.push_back(p);
                continue;
            }
            for (const auto &[subtype, data] : {std::pair{ZYR_CHAIN_DATUM_DECREE_COMMON_SUBTYPE_FEE, fee_data},
                                                std::pair{ZYR_CHAIN_DATUM_DECREE_COMMON_SUBTYPE_STAKE_APPROVE, stake_data}}) {
                auto dec = decree_test::decree(subtype, data, c.signers, 1, ZYR_CHAIN_DATUM_DECREE_TYPE_COMMON, c_dunmoor);
                auto anc = decree_test::anchor(decree_test::hash_of(dec.get()), {owner});
                const uint8_t *db = (const uint8_t *)dec.get(), *ab = (const uint8_t *)anc.get();
                d.datums.push_back({ZYR_CHAIN_DATUM_DECREE, bytes(db, db + decree_test::size_of(dec.get()))});
                d.datums.push_back({ZYR_CHAIN_DATUM_ANCHOR, bytes(ab, ab + decree_test::size_of(anc.get()))});
            }
        }
        blocks = make_blocks(d);
        write_authority_chain("main", 1, "cells", blocks[0], 2);
        zyr_chain_net_t *n = start(blocks.size());
        ASSERT_NE(n, nullptr);
        EXPECT_EQ(n->chains[0]->cb.callback_count_atom(n->chains[0]), blocks.size());
        uint256_t fee = uint256_0;
        zyr_chain_addr_t fee_addr;
        const bool fee_set = zyr_chain_net_tx_get_fee(c_dunmoor, &fee, &fee_addr) && fee.lo == 1500;
        EXPECT_EQ(fee_set, c.takes);
        EXPECT_EQ(zyr_chain_net_srv_stake_key_delegated(&signing) != 0, c.takes);
        zyr_chain_node_stop();
    }
    zyr_cert_delete(stranger);
    zyr_cert_delete(second);
}

// Confirmations a chain reports, in order.
struct confirmed_log {
    std::vector<std::pair<zyr_hash_fast_t, uint64_t>> seen;
    static void hook(void *a_arg, zyr_chain_t *, uint64_t, const zyr_hash_fast_t *a_hash, void *, size_t,
                     uint64_t a_time)
    {
        ((confirmed_log *)a_arg)->seen.push_back({*a_hash, a_time});
    }
};

// A block joining the chain is reported confirmed even when it is not newer than the newest
// block (made within the same second, or before it); the time reported is the chain's, which
// never goes back.
TEST_F(NodeChainEffects, EveryJoinedBlockIsConfirmedAtTheChainsTime)
{
    const size_t n_blocks = blocks.size();
    const uint64_t newest = c_t0 + n_blocks - 2;  // the time of the block before the last
    struct {
        const char *name;
        uint64_t last_time;
    } cases[] = {{"same second as the newest", newest}, {"before the newest", c_t0}};
    for (const auto &tc : cases) {
        SCOPED_TRACE(tc.name);
        // The last block again, made at the case's time after the same parent.
        zyr_hash_fast_t prev;
        zyr_hash_fast(blocks[n_blocks - 2].data(), blocks[n_blocks - 2].size(), &prev);
        size_t size = 0;
        zyr_chain_block_t *b = zyr_chain_block_new(&prev, &size);
        ASSERT_NE(b, nullptr);
        b->hdr.ts_created = tc.last_time;
        const auto &[kind, payload] = datums.datums.back();
        zyr_chain_datum_t *d = zyr_chain_datum_create(kind, payload.data(), payload.size());
        size = zyr_chain_block_datum_add(&b, size, d, zyr_chain_datum_size(d));
        free(d);
        blocks.back().assign((uint8_t *)b, (uint8_t *)b + size);
        free(b);
        zyr_chain_net_t *n = start(n_blocks - 1);
        ASSERT_NE(n, nullptr);
        zyr_chain_t *c = zyr_chain_net_get_chain_by_name(n, "main");
        ASSERT_NE(c, nullptr);
        ASSERT_EQ(zyr_ledger_get_blockchain_time(n->ledger), newest);
        confirmed_log log;
        zyr_chain_atom_confirmed_notify_add(c, confirmed_log::hook, &log, 0);

        // The last block arrives as one taken from a peer does: added to the chain, then announced.
        std::vector<uint8_t> last = blocks.back();
        zyr_hash_fast_t hash;
        zyr_hash_fast(last.data(), last.size(), &hash);
        ASSERT_EQ(c->cb.callback_atom_add(c, last.data(), last.size(), &hash, true), ATOM_ACCEPT);
        zyr_chain_net_hooks_get()->atom_added(c, last.data(), last.size(), &hash);

        ASSERT_EQ(log.seen.size(), 1u);
        EXPECT_EQ(memcmp(&log.seen[0].first, &hash, sizeof hash), 0);
        EXPECT_EQ(log.seen[0].second, newest);
        EXPECT_EQ(zyr_ledger_get_blockchain_time(n->ledger), newest);
        zyr_chain_node_stop();
    }
}

// A TESSAL chain's stored blocks are judged at the load by the validators in force where each
// stands: a key delegated by a decree the chain itself carries signs the blocks after it, and a
// key revoked later by the decree chain signed the blocks made before its revocation; a block it
// signed after its revocation is refused (the load keeps the blocks before it).
TEST_F(NodeChainEffects, StoredBlocksAreJudgedByTheValidatorsInForceWhereTheyStand)
{
    const validators v({"dunmoor-validator-1", "dunmoor-validator-2"});
    const decree_test::certs &keys = v.keys;
    const std::vector<zyr_chain_addr_t> &signing = v.signing;
    const std::vector<uint64_t> &nodes = v.nodes;
    constexpr uint64_t c_revoked = c_t0 + 100;
    auto approve = [&](size_t v, uint64_t chain_id) {
        return decree_test::stake_approve_datums(decree_test::hash_of("stake", v), node_test::u(1000), signing[v],
                                                 nodes[v], owner, chain_id, c_dunmoor);
    };
    const auto block = signed_block;
    // The decree chain: both keys approved, then (at c_revoked) the second one's revocation.
    std::vector<std::vector<uint8_t>> zero;
    for (size_t v = 0; v < 2; v++) {
        const auto datums = approve(v, 1);
        zero.push_back(block(zero.empty() ? nullptr : &zero.back(), c_t0 + v, datums, {}));
    }
    const bytes revoke = decree_test::tsd(ZYR_CHAIN_DATUM_DECREE_TSD_TYPE_STAKE_SIGNING_ADDR, &signing[1], sizeof signing[1]);
    const auto revocation = decree_test::decree_datums(ZYR_CHAIN_DATUM_DECREE_COMMON_SUBTYPE_STAKE_INVALIDATE, revoke,
                                                       owner, 1, c_dunmoor);
    std::vector<std::vector<uint8_t>> zero_revoked = zero;
    zero_revoked.push_back(block(&zero.back(), c_revoked, revocation, {}));

    struct step {
        uint64_t time;
        bool approves_third;          // carries the approval of a third key
        std::vector<size_t> signers;  // the keys' indices, 2: the third key
    };
    decree_test::certs third({"dunmoor-validator-3"});
    zyr_chain_addr_t third_addr;
    ASSERT_EQ(zyr_chain_addr_fill_from_key(&third_addr, third[0]->enc_key, c_dunmoor), 0);
    const struct {
        const char *what;
        bool revoked;             // the decree chain holds the revocation
        std::vector<step> steps;  // the TESSAL chain's blocks
        size_t loaded;            // how many of them the load keeps
    } cases[] = {
        {"a key delegated by the chain's own block signs the blocks after it", false,
         {{c_t0 + 10, false, {0}}, {c_t0 + 11, true, {0}}, {c_t0 + 12, false, {2}}, {c_t0 + 13, false, {2}}}, 4},
        {"a key revoked later signed the blocks before its revocation", true,
         {{c_t0 + 10, false, {0}}, {c_t0 + 20, false, {1}}, {c_revoked, false, {1}}, {c_revoked + 1, false, {0}}}, 4},
        {"a block a revoked key signed after its revocation is refused", true,
         {{c_t0 + 10, false, {0}}, {c_t0 + 20, false, {1}}, {c_revoked + 1, false, {1}}, {c_revoked + 2, false, {0}}}, 2},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::vector<uint8_t>> tsl;
        for (const step &st : c.steps) {
            std::vector<std::pair<uint16_t, bytes>> datums;
            if (st.approves_third)
                datums = decree_test::stake_approve_datums(decree_test::hash_of("stake", 3), node_test::u(1000),
                                                           third_addr, 0x3333, owner, 2, c_dunmoor);
            std::vector<zyr_cert_t *> signers;
            for (size_t k : st.signers)
                signers.push_back(k == 2 ? third[0] : keys[k]);
            tsl.push_back(block(tsl.empty() ? nullptr : &tsl.back(), st.time, datums, signers));
        }
        const std::vector<std::vector<uint8_t>> &zero_blocks = c.revoked ? zero_revoked : zero;
        zyr_chain_net_t *n = nullptr;
        zyr_chain_t *chain = start_with_tessal(zero_blocks, tsl, &n);
        ASSERT_NE(chain, nullptr);
        // The start's load, then a purge's reload of the same cells, judge alike.
        for (int pass = 0; pass < 2; pass++) {
            SCOPED_TRACE(pass ? "after a purge" : "at the start");
            EXPECT_EQ(chain->cb.callback_count_atom(chain), c.loaded);
            // The list in force at the end: the revoked key is no validator any more.
            EXPECT_NE(zyr_chain_net_srv_stake_key_delegated(&signing[0]), 0);
            EXPECT_EQ(zyr_chain_net_srv_stake_key_delegated(&signing[1]) != 0, !c.revoked);
            if (!pass)
                ASSERT_EQ(zyr_chain_net_purge(n), 0);
        }
        zyr_chain_node_stop();
    }
}

// Who is a validator after a restart is who was one before it, whichever chain holds the
// approval and the revocation: a key the TESSAL chain's own block approved and the decree chain
// (loaded and synchronised first) revoked later stays revoked, at the load as from a peer, its
// blocks before the revocation still counting at the load; a
// block never makes its own signer a validator, neither from the cells nor from a peer, and a
// peer's block by a revoked key is refused whatever time it claims.
TEST_F(NodeChainEffects, TheValidatorsAfterALoadAreThoseInForceBeforeIt)
{
    const validators v({"dunmoor-validator-1", "dunmoor-validator-2", "dunmoor-validator-3"});
    const decree_test::certs &keys = v.keys;
    const std::vector<zyr_chain_addr_t> &signing = v.signing;
    const std::vector<uint64_t> &nodes = v.nodes;
    constexpr uint64_t c_revoked = c_t0 + 100;
    // Key v's approval in the chain of the id given.
    auto approve = [&](size_t v, uint64_t chain_id) {
        return decree_test::stake_approve_datums(decree_test::hash_of("stake", v), node_test::u(1000), signing[v],
                                                 nodes[v], owner, chain_id, c_dunmoor);
    };
    auto revoke = [&](size_t v) {
        const bytes data = decree_test::tsd(ZYR_CHAIN_DATUM_DECREE_TSD_TYPE_STAKE_SIGNING_ADDR, &signing[v], sizeof signing[v]);
        return decree_test::decree_datums(ZYR_CHAIN_DATUM_DECREE_COMMON_SUBTYPE_STAKE_INVALIDATE, data, owner, 1,
                                          c_dunmoor);
    };
    // The decree chain: the first two keys approved, then (at c_revoked) the third key's revocation.
    std::vector<std::vector<uint8_t>> zero;
    for (size_t v = 0; v < 2; v++)
        zero.push_back(signed_block(zero.empty() ? nullptr : &zero.back(), c_t0 + v, approve(v, 1), {}));
    zero.push_back(signed_block(&zero.back(), c_revoked, revoke(2), {}));

    struct step {
        uint64_t time;
        bool approves_third;  // carries the third key's approval
        size_t signer;
    };
    const struct {
        const char *what;
        std::vector<step> steps;  // the TESSAL chain's blocks
        size_t loaded;            // how many of them the load keeps
    } cases[] = {
        {"approved by the TESSAL chain, revoked later by the decree chain",
         {{c_t0 + 10, false, 0}, {c_t0 + 11, true, 0}, {c_t0 + 12, false, 2}, {c_t0 + 50, false, 2}}, 4},
        {"a block that approves its own signer",
         {{c_t0 + 10, false, 0}, {c_t0 + 11, true, 2}, {c_t0 + 12, false, 0}}, 1},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::vector<uint8_t>> tsl;
        for (const step &st : c.steps)
            tsl.push_back(signed_block(tsl.empty() ? nullptr : &tsl.back(), st.time,
                                       st.approves_third ? approve(2, 2) : std::vector<std::pair<uint16_t, bytes>>{},
                                       {keys[st.signer]}));
        zyr_chain_net_t *n = nullptr;
        zyr_chain_t *chain = start_with_tessal(zero, tsl, &n);
        ASSERT_NE(chain, nullptr);
        for (int pass = 0; pass < 2; pass++) {
            SCOPED_TRACE(pass ? "after a purge" : "at the start");
            EXPECT_EQ(chain->cb.callback_count_atom(chain), c.loaded);
            EXPECT_NE(zyr_chain_net_srv_stake_key_delegated(&signing[0]), 0);
            EXPECT_EQ(zyr_chain_net_srv_stake_key_delegated(&signing[2]), 0);
            if (!pass)
                ASSERT_EQ(zyr_chain_net_purge(n), 0);
        }
        zyr_chain_node_stop();
    }

    // From a peer, over a chain of one block and a decree chain that revoked the third key, then
    // the second: a block that approves its own signer is refused; a block that carries the third
    // key's approval, older than its revocation, is taken and leaves it revoked; once a block made
    // after the revocations stands in the chain, a block by a revoked key at or past its place is
    // refused whatever time it claims, at the tip and as a fork.
    zero.push_back(signed_block(&zero.back(), c_revoked + 1, revoke(1), {}));
    std::vector<std::vector<uint8_t>> tsl{signed_block(nullptr, c_t0 + 10, {}, {keys[0]})};
    zyr_chain_net_t *n = nullptr;
    zyr_chain_t *chain = start_with_tessal(zero, tsl, &n);
    ASSERT_NE(chain, nullptr);
    ASSERT_EQ(zyr_chain_net_srv_stake_key_delegated(&signing[1]), 0);
    ASSERT_NE(chain, nullptr);
    {
        const zyr_chain_atom_verdict_t v = offer(chain, signed_block(&tsl[0], c_t0 + 11, approve(2, 2), {keys[2]}));
        EXPECT_NE(v, ATOM_ACCEPT);
        EXPECT_NE(v, ATOM_FORK);
        EXPECT_EQ(chain->cb.callback_count_atom(chain), 1u);
        EXPECT_EQ(zyr_chain_net_srv_stake_key_delegated(&signing[2]), 0);
    }
    const std::vector<uint8_t> approval = signed_block(&tsl[0], c_t0 + 11, approve(2, 2), {keys[0]});
    EXPECT_EQ(offer(chain, approval), ATOM_ACCEPT);
    EXPECT_EQ(chain->cb.callback_count_atom(chain), 2u);
    EXPECT_EQ(zyr_chain_net_srv_stake_key_delegated(&signing[2]), 0);
    const std::vector<uint8_t> after = signed_block(&approval, c_revoked + 5, {}, {keys[0]});
    EXPECT_EQ(offer(chain, after), ATOM_ACCEPT);
    const struct {
        const char *what;
        std::vector<uint8_t> block;
    } offered[] = {
        {"backdated at the tip", signed_block(&after, c_t0 + 12, {}, {keys[1]})},
        {"backdated as a fork", signed_block(&approval, c_t0 + 12, {}, {keys[1]})},
    };
    for (const auto &o : offered) {
        SCOPED_TRACE(o.what);
        const zyr_chain_atom_verdict_t v = offer(chain, o.block);
        EXPECT_NE(v, ATOM_ACCEPT);
        EXPECT_NE(v, ATOM_FORK);
        EXPECT_EQ(chain->cb.callback_count_atom(chain), 3u);
    }
    zyr_chain_node_stop();

    // As it happens: the TESSAL chain approves the third key, which signs; the revocation comes
    // later with the decree chain; the node is stopped and started again over its folder.
    zero.resize(2);
    tsl.push_back(signed_block(&tsl[0], c_t0 + 11, approve(2, 2), {keys[0]}));
    tsl.push_back(signed_block(&tsl[1], c_t0 + 12, {}, {keys[2]}));
    chain = start_with_tessal(zero, tsl, &n);
    ASSERT_NE(chain, nullptr);
    ASSERT_NE(zyr_chain_net_srv_stake_key_delegated(&signing[2]), 0);
    zyr_chain_t *decrees = zyr_chain_net_get_chain_by_name(n, "zero");
    ASSERT_NE(decrees, nullptr);
    ASSERT_EQ(offer(decrees, signed_block(&zero.back(), c_revoked, revoke(2), {})), ATOM_ACCEPT);
    ASSERT_EQ(zyr_chain_net_srv_stake_key_delegated(&signing[2]), 0);
    chain = restart(&n);
    ASSERT_NE(chain, nullptr);
    EXPECT_EQ(chain->cb.callback_count_atom(chain), 3u);
    EXPECT_EQ(zyr_chain_net_srv_stake_key_delegated(&signing[2]), 0);

    // A fork switch away from the approval's block and back to it again: the key stays revoked.
    std::vector<std::vector<uint8_t>> fork{tsl[0]}, back{tsl[2]};
    for (uint64_t t = c_t0 + 13; t < c_t0 + 16; t++) {
        fork.push_back(signed_block(&fork.back(), t, {}, {keys[0]}));
        EXPECT_NE(offer(chain, fork.back()), ATOM_REJECT);
    }
    ASSERT_EQ(chain->cb.callback_count_atom(chain), 4u);
    for (uint64_t t = c_t0 + 16; t < c_t0 + 18; t++) {
        back.push_back(signed_block(&back.back(), t, {}, {keys[0]}));
        EXPECT_NE(offer(chain, back.back()), ATOM_REJECT);
    }
    ASSERT_EQ(chain->cb.callback_count_atom(chain), 5u);
    EXPECT_EQ(zyr_chain_net_srv_stake_key_delegated(&signing[2]), 0);
}

// A node that takes a network's history from a peer (its chain of one block, the rest offered
// block by block as the synchronisation takes them) follows it past a revocation: the blocks a
// since-revoked key signed before its revocation took effect are taken, those after it are not,
// whatever time they claim. Revoked in the TESSAL chain itself, the place is the enacting
// block's; revoked by the decree chain (read first), it is the TESSAL chain's first block made
// after the revocation.
TEST_F(NodeChainEffects, ANewNodeFollowsAHistoryThatHoldsARevocation)
{
    const validators v({"dunmoor-validator-1", "dunmoor-validator-2"});
    const decree_test::certs &keys = v.keys;
    const std::vector<zyr_chain_addr_t> &signing = v.signing;
    const std::vector<uint64_t> &nodes = v.nodes;
    auto revoke = [&](uint64_t chain_id) {
        const bytes data = decree_test::tsd(ZYR_CHAIN_DATUM_DECREE_TSD_TYPE_STAKE_SIGNING_ADDR, &signing[1], sizeof signing[1]);
        return decree_test::decree_datums(ZYR_CHAIN_DATUM_DECREE_COMMON_SUBTYPE_STAKE_INVALIDATE, data, owner, chain_id,
                                          c_dunmoor);
    };
    std::vector<std::vector<uint8_t>> zero;
    for (size_t v = 0; v < 2; v++)
        zero.push_back(signed_block(zero.empty() ? nullptr : &zero.back(), c_t0 + v,
                                    decree_test::stake_approve_datums(decree_test::hash_of("stake", v), node_test::u(1000),
                                                                      signing[v], nodes[v], owner, 1, c_dunmoor),
                                    {}));
    constexpr uint64_t c_revoked = c_t0 + 100;
    const std::vector<std::vector<uint8_t>> tsl{signed_block(nullptr, c_t0 + 10, {}, {keys[0]})};

    {
        SCOPED_TRACE("revoked by the decree chain");
        std::vector<std::vector<uint8_t>> zero_revoked = zero;
        zero_revoked.push_back(signed_block(&zero.back(), c_revoked, revoke(1), {}));
        zyr_chain_net_t *n = nullptr;
        zyr_chain_t *chain = start_with_tessal(zero_revoked, tsl, &n);
        ASSERT_NE(chain, nullptr);
        ASSERT_EQ(zyr_chain_net_srv_stake_key_delegated(&signing[1]), 0);
        std::vector<std::vector<uint8_t>> peer{tsl[0]};
        for (uint64_t t : {c_t0 + 20, c_t0 + 30}) {  // the revoked key's blocks before the revocation
            peer.push_back(signed_block(&peer.back(), t, {}, {keys[1]}));
            EXPECT_EQ(offer(chain, peer.back()), ATOM_ACCEPT) << t;
        }
        peer.push_back(signed_block(&peer.back(), c_revoked + 5, {}, {keys[0]}));
        EXPECT_EQ(offer(chain, peer.back()), ATOM_ACCEPT);
        const zyr_chain_atom_verdict_t v = offer(chain, signed_block(&peer.back(), c_t0 + 40, {}, {keys[1]}));
        EXPECT_NE(v, ATOM_ACCEPT);
        EXPECT_NE(v, ATOM_FORK);
        EXPECT_EQ(chain->cb.callback_count_atom(chain), 4u);
        zyr_chain_node_stop();
    }
    {
        SCOPED_TRACE("revoked in the TESSAL chain");
        zyr_chain_net_t *n = nullptr;
        zyr_chain_t *chain = start_with_tessal(zero, tsl, &n);
        ASSERT_NE(chain, nullptr);
        ASSERT_NE(zyr_chain_net_srv_stake_key_delegated(&signing[1]), 0);
        std::vector<std::vector<uint8_t>> peer{tsl[0]};
        peer.push_back(signed_block(&peer.back(), c_t0 + 20, {}, {keys[1]}));
        EXPECT_EQ(offer(chain, peer.back()), ATOM_ACCEPT);
        peer.push_back(signed_block(&peer.back(), c_t0 + 30, revoke(2), {keys[0]}));
        EXPECT_EQ(offer(chain, peer.back()), ATOM_ACCEPT);
        EXPECT_EQ(zyr_chain_net_srv_stake_key_delegated(&signing[1]), 0);
        // After the enacting block, however early it claims to be.
        const zyr_chain_atom_verdict_t v = offer(chain, signed_block(&peer.back(), c_t0 + 25, {}, {keys[1]}));
        EXPECT_NE(v, ATOM_ACCEPT);
        EXPECT_NE(v, ATOM_FORK);
        EXPECT_EQ(chain->cb.callback_count_atom(chain), 3u);
        // A restart judges the stored blocks alike: the revoked key's block before its revocation stays.
        chain = restart(&n);
        ASSERT_NE(chain, nullptr);
        EXPECT_EQ(chain->cb.callback_count_atom(chain), 3u);
        EXPECT_EQ(zyr_chain_net_srv_stake_key_delegated(&signing[1]), 0);
        zyr_chain_node_stop();
    }
}

// Which side of a revocation a block falls on, in the chain that enacts it: the enacting block
// itself and any block at its place or before it were signed while the key was delegated (a
// fork beside the enacting block is taken), a block past it is not; an approval the enacting
// block holds after the revocation stands. A block whose place is not known is judged by the
// time it claims only when it is one of the node's own stored blocks: a synchronised one
// claiming an old time proves nothing.
TEST_F(NodeChainEffects, ARevocationsOwnBlockStandsBeforeItAndAnUnplacedBlockProvesNothing)
{
    const validators v({"dunmoor-validator-1", "dunmoor-validator-2", "dunmoor-validator-3"});
    const decree_test::certs &keys = v.keys;
    const std::vector<zyr_chain_addr_t> &signing = v.signing;
    const std::vector<uint64_t> &nodes = v.nodes;
    std::vector<std::vector<uint8_t>> zero;
    for (size_t v = 0; v < 3; v++)
        zero.push_back(signed_block(zero.empty() ? nullptr : &zero.back(), c_t0 + v,
                                    decree_test::stake_approve_datums(decree_test::hash_of("stake", v), node_test::u(1000),
                                                                      signing[v], nodes[v], owner, 1, c_dunmoor),
                                    {}));
    auto revoke_of = [&](size_t k) {
        const bytes data = decree_test::tsd(ZYR_CHAIN_DATUM_DECREE_TSD_TYPE_STAKE_SIGNING_ADDR, &signing[k], sizeof signing[k]);
        return decree_test::decree_datums(ZYR_CHAIN_DATUM_DECREE_COMMON_SUBTYPE_STAKE_INVALIDATE, data, owner, 2, c_dunmoor);
    };
    const auto revoke = revoke_of(1);
    std::vector<std::vector<uint8_t>> peer{signed_block(nullptr, c_t0 + 10, {}, {keys[0]})};
    zyr_chain_net_t *n = nullptr;
    zyr_chain_t *chain = start_with_tessal(zero, peer, &n);
    ASSERT_NE(chain, nullptr);
    peer.push_back(signed_block(&peer.back(), c_t0 + 20, {}, {keys[0]}));
    ASSERT_EQ(offer(chain, peer.back()), ATOM_ACCEPT);
    peer.push_back(signed_block(&peer.back(), c_t0 + 30, revoke, {keys[0]}));  // number 2 enacts it
    ASSERT_EQ(offer(chain, peer.back()), ATOM_ACCEPT);
    ASSERT_EQ(zyr_chain_net_srv_stake_key_delegated(&signing[1]), 0);
    const zyr_chain_atom_verdict_t past = offer(chain, signed_block(&peer[2], c_t0 + 25, {}, {keys[1]}));
    EXPECT_TRUE(past != ATOM_ACCEPT && past != ATOM_FORK) << "a block past it";
    const struct {
        const char *what;
        bool placed;
        uint64_t number, time;
        bool loading, valid;
    } asked[] = {
        {"before the enacting block", true, 1, c_t0 + 20, false, true},
        {"the enacting block's place", true, 2, c_t0 + 30, false, true},
        {"the enacting block's place, read from the cells", true, 2, c_t0 + 30, true, true},
        {"past it, claiming an old time", true, 3, c_t0 + 20, false, false},
        {"no place, synchronised, claiming an old time", false, 0, c_t0 + 20, false, false},
        {"no place, a stored block of its time", false, 0, c_t0 + 20, true, true},
        {"no place, a stored block made after it", false, 0, c_t0 + 31, true, false},
    };
    for (const auto &a : asked) {
        SCOPED_TRACE(a.what);
        EXPECT_EQ(zyr_chain_net_srv_stake_key_valid_at(&signing[1], a.placed, chain->id, a.number, a.time, a.loading),
                  a.valid);
    }
    // An approval read in the enacting block itself, after the revocation, is not one it ended.
    std::vector<std::pair<uint16_t, bytes>> again = revoke_of(2);
    for (auto &d : decree_test::stake_approve_datums(decree_test::hash_of("stake", 3), node_test::u(1000), signing[2],
                                                     nodes[2], owner, 2, c_dunmoor))
        again.push_back(std::move(d));
    peer.push_back(signed_block(&peer.back(), c_t0 + 40, again, {keys[0]}));
    ASSERT_EQ(offer(chain, peer.back()), ATOM_ACCEPT);
    EXPECT_NE(zyr_chain_net_srv_stake_key_delegated(&signing[2]), 0) << "approved after its revocation in one block";
    // Last, as it may take the chain's place: a fork beside the enacting block is taken.
    const zyr_chain_atom_verdict_t beside = offer(chain, signed_block(&peer[1], c_t0 + 31, {}, {keys[1]}));
    EXPECT_TRUE(beside == ATOM_ACCEPT || beside == ATOM_FORK) << beside;
    zyr_chain_node_stop();
}

}  // namespace
