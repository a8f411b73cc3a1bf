// Five nodes an operator starts from their folders alone: four validators of one TESSAL chain
// and a full node. Their node files say "auto_online", their network files name each other as
// peers, their chain files name the signing certificate and the validators (by the authority
// list, or by stake delegations that the network's root approved: three in the founders' chain
// "zero" before, validator a's made once the other three make blocks, as its operator makes
// it), and no control op starts a network, a session or a round. With stake delegations, the
// founders' chain also declares the delegated token (mZORB) and gives validator a's operator
// stake and fees in a wallet of its node's; the operator delegates its key with the node's own
// command ("srv_stake delegate"), the TESSAL chain's blocks carry that transaction, the root's
// holder approves it with the node's own command ("srv_stake approve", on the full node, which
// holds the root's certificate), and the root's anchor of that decree is placed into the
// TESSAL chain's mempool as a datum (no node command makes an anchor). Each validator's
// operator places its stake order with the node's own command; from then on the validators
// make blocks by themselves, every node takes them, and the transfers placed on one node are
// carried everywhere. Each validator killed with SIGKILL (the other three carry a transfer
// meanwhile) and started again over its folder keeps its chain, its ledger, its decrees, its
// stake order and its session (validator a's blocks signed after its delegation in the TESSAL
// chain load with it), takes the block it missed, and signs the next blocks.
#include <gtest/gtest.h>

#include <signal.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <regex>
#include <string>
#include <vector>

#include "chain/common/zyr_chain_block.h"
#include "sdk/crypto/zyr_cert.h"
#include "sdk/crypto/zyr_sign.h"
#include "tests/chain/node/net/decree_test_support.h"
#include "tests/chain/node/testnode/seeded_chain.h"
#include "tests/chain/node/testnode/test_node_client.h"
#include "tests/sdk/net/global_db/gdb_test_support.h"
#include "tests/support/zyr_test_resident.h"
#include "tests/support/zyr_test_time.h"

namespace {

using namespace seeded_chain;

constexpr size_t c_validators = 4, c_full = 4;  // nodes 0..3 validate, node 4 follows
// A further full node from its own folder, started only where a test asks for a member that is
// none of the five (so that the full node is measured as one of its peers).
constexpr size_t c_member = 5;
constexpr uint32_t c_payments = 30;
constexpr uint64_t c_fee = 25;
constexpr char c_root_name[] = "dunmoor.root.0", c_root_seed[] = "dunmoor-root-seed";
const char *const c_names[] = {"a", "b", "c", "d", "e", "f"};
const std::string c_net = R"("net":"Dunmoor")";
// Validator a's operator's wallet on its node: the stake (10 mZORB, all of it delegated) and the
// ZORB its fees take.
constexpr char c_stake_wallet[] = "dunmoor_stake_a", c_stake_seed[] = "dunmoor-stake-a-seed";
constexpr uint64_t c_stake = 10000000000000000000ULL, c_stake_fees = 1000;

std::string cert_name(size_t i) { return "dunmoor.validator." + std::to_string(i); }
std::string cert_seed(size_t i) { return "dunmoor-validator-seed-" + std::to_string(i); }

// The certificate of validator i, made from its seed (the caller deletes it).
zyr_cert_t *validator_cert(size_t i)
{
    const std::string seed = cert_seed(i);
    return zyr_cert_generate_mem_with_seed(cert_name(i).c_str(), ZYR_ENC_KEY_TYPE_SIG_DILITHIUM, seed.data(),
                                           seed.size());
}

std::vector<uint8_t> unhex(const std::string &text)
{
    std::vector<uint8_t> bytes;
    for (size_t i = 0; i + 1 < text.size(); i += 2)
        bytes.push_back((uint8_t)std::stoi(text.substr(i, 2), nullptr, 16));
    return bytes;
}

// The first hash ("0x" and 64 hexadecimal digits) a command's reply names after `after`, or "".
std::string hash_after(const std::string &text, const std::string &after)
{
    const size_t at = text.find(after);
    std::smatch m;
    static const std::regex c_hash("0x[0-9A-Fa-f]{64}");
    if (at == std::string::npos || !std::regex_search(text.begin() + (std::ptrdiff_t)at, text.end(), m, c_hash))
        return {};
    return m.str();
}

// The founders' datums that give the staker its funds: the delegated token's declaration, and
// emissions of c_stake mZORB and c_stake_fees ZORB to the staker, each taken by a transaction
// the staker signs.
void add_stake_funds(chain_datums &zero, zyr_enc_key_t *staker)
{
    zyr_enc_key_t *owner = gdb_test::sign_key("dunmoor-zorb-owner");
    ASSERT_NE(owner, nullptr);
    zyr_chain_addr_t to = {};
    EXPECT_EQ(zyr_chain_addr_fill_from_key(&to, staker, c_dunmoor), 0);
    ledger_test::token_datum decl;
    decl.ticker = "mZORB";
    decl.total_supply = 0;  // unlimited
    decl.signers = {owner};
    zero.datums.emplace_back(ZYR_CHAIN_DATUM_TOKEN, decl.build());
    for (const auto &[ticker, value] : {std::pair<const char *, uint64_t>{"mZORB", c_stake}, {"ZORB", c_stake_fees}}) {
        ledger_test::emission_datum ems;
        ems.ticker = ticker;
        ems.to = to;
        ems.value = value;
        ems.signers = {owner};
        const ledger_test::bytes ems_bytes = ems.build();
        zero.datums.emplace_back(ZYR_CHAIN_DATUM_TOKEN_EMISSION, ems_bytes);
        zyr_hash_fast_t ems_hash;
        zyr_hash_fast(ems_bytes.data(), ems_bytes.size(), &ems_hash);
        node_test::tx_builder take;
        ledger_test::add_in_ems(take, ticker, ems_hash);
        take.out_std(to, value, ticker);
        EXPECT_EQ(zyr_chain_datum_tx_add_sign_item(&take.tx, staker), 1);
        const uint8_t *b = (const uint8_t *)take.tx;
        zero.datums.emplace_back(ZYR_CHAIN_DATUM_TX, ledger_test::bytes(b, b + zyr_chain_datum_tx_get_size(take.tx)));
    }
    zyr_enc_key_delete(owner);
}

class NodeFromFolder : public ::testing::Test {
protected:
    // The folders of the five nodes, started. pos: the validators are those the stake
    // delegations of the chain "zero" name (approved by the network's root, anchored), else the
    // chain's authority list.
    // With `member`, node f (c_member) is started too, a full node like e.
    void start(bool pos, bool member = false)
    {
        m_count = member ? c_member + 1 : c_member;
        m_seed = make_independent_payments(c_payments, c_fee);
        chain_datums zero = m_seed;
        zero.datums.resize(3);  // the declaration, the emission and its take
        for (size_t i = 0; i < c_validators; i++) {
            zyr_cert_t *cert = validator_cert(i);
            ASSERT_NE(cert, nullptr);
            ASSERT_EQ(zyr_cert_get_pkey_hash(cert, &m_signers[i]), 0);
            ASSERT_EQ(zyr_chain_addr_fill_from_key(&m_signing[i], cert->enc_key, c_dunmoor), 0);
            zyr_cert_delete(cert);
        }
        for (size_t i = 0; i < m_count; i++)
            m_nodes.add(c_names[i]);
        if (pos) {
            // Validator a's operator's wallet, which "zero" funds.
            zyr_enc_key_t *staker = m_nodes.addWallet(0, c_stake_wallet, c_stake_seed);
            ASSERT_NE(staker, nullptr);
            EXPECT_EQ(zyr_chain_addr_fill_from_key(&m_staker, staker, c_dunmoor), 0);
            add_stake_funds(zero, staker);
            zyr_enc_key_delete(staker);
            ASSERT_FALSE(HasFatalFailure());
            // The root's approvals of b, c and d in "zero": 10 coins of stake for each
            // validator's key and node (a's comes from its operator, in the TESSAL chain).
            zyr_cert_t *root = root_cert();
            ASSERT_NE(root, nullptr);
            for (size_t i = 1; i < c_validators; i++) {
                zyr_hash_fast_t stake_tx = {};
                stake_tx.raw[0] = (uint8_t)(i + 1);
                stake_tx.raw[31] = 0x5E;
                auto datums = decree_test::stake_approve_datums(stake_tx, node_test::u(c_stake), m_signing[i],
                                                                m_nodes.addr(i), root, 1, c_dunmoor);
                for (auto &d : datums)
                    zero.datums.push_back(std::move(d));
            }
            zyr_cert_delete(root);
        }
        const std::vector<std::vector<uint8_t>> blocks = make_blocks(zero);
        m_zero_blocks = blocks.size();
        std::string addrs;
        for (size_t i = 0; i < c_validators; i++)
            addrs += (i ? "," : "") + m_nodes.addrText(i);
        for (size_t i = 0; i < m_count; i++) {
            const std::string dir = m_nodes.folder(i);
            // A chain's first block may come from the round: every node takes it.
            // Its shared database is a file in its folder (the node's SQLite driver), kept across restarts.
            {
                std::ifstream in(dir + "/node.cfg");
                std::string cfg((std::istreambuf_iterator<char>(in)), {});
                const size_t at = cfg.find("driver=memory");
                ASSERT_NE(at, std::string::npos);
                cfg.replace(at, 13, "driver=sqlite\npath=" + dir + "/var/lib/global_db");
                std::ofstream(dir + "/node.cfg", std::ios::trunc) << cfg;
            }
            m_nodes.addGeneral(i, "auto_online=true");
            m_nodes.addGeneral(i, "seed_mode=true");
            std::ofstream(dir + "/node.cfg", std::ios::app) << "[chain]\nsync_timeout=5\n";
            std::ofstream(dir + "/network/Dunmoor.cfg")
                << "[general]\nid=0x000000000000D0E1\nname=Dunmoor\nnative_ticker=ZORB\nnode-role="
                << (i < c_validators ? "master" : "full") << "\n";
            std::filesystem::create_directories(dir + "/network/Dunmoor");
            std::ofstream(dir + "/network/Dunmoor/zero.cfg")
                << "[chain]\nid=1\nname=zero\nload_priority=1\nconsensus=none\n"
                   "datum_types=[token,emission,transaction,decree,anchor]\n"
                   "default_datum_types=[token,emission]\n[files]\nstorage_dir="
                << dir << "/cells/zero\n[blocks]\nstatic_genesis_block=" << genesis_text(blocks[0])
                << "\n[tessal]\nauth_certs_prefix=dunmoor.root\nauth_certs_count=1\n";
            write_cell(dir, "zero", 1, blocks, "cells/zero");
            ASSERT_FALSE(HasFatalFailure());
            std::ofstream main(dir + "/network/Dunmoor/main.cfg");
            // The TESSAL chain is the network's chain for transactions (and, with stake
            // delegations, for decrees and anchors: the stake commands place theirs there).
            const char *kinds = pos ? "[transaction,decree,anchor]" : "[transaction]";
            main << "[chain]\nid=2\nname=main\nload_priority=2\nconsensus=tessal\ndatum_types=" << kinds
                 << "\ndefault_datum_types=" << kinds << "\nmempool_auto_types=" << kinds << "\n[files]\nstorage_dir="
                 << dir << "/cells/main\n[tessal]\nmin_validators_count=3\nnew_round_delay=1\n"
                            "round_start_sync_timeout=2\nround_attempts_max=3\nround_attempt_timeout=2\ndebug=true\n";
            if (pos)
                main << "poa_mode=false\n";
            else
                main << "poa_mode=true\nauth_certs_prefix=dunmoor.validator\nauth_certs_count=" << c_validators
                     << "\nvalidators_addrs=[" << addrs << "]\n";
            if (i < c_validators)
                main << "blocks-sign-cert=" << cert_name(i) << "\n";
            main.close();
            // The root's and the other validators' certificates are public ones; a validator
            // holds its own signing key, the full node the root's.
            if (pos && i == c_full)
                m_nodes.addCert(i, c_root_name, c_root_seed);
            else
                m_nodes.addPublicCert(i, c_root_name, c_root_seed);
            for (size_t v = 0; v < c_validators; v++) {
                if (v == i)
                    m_nodes.addCert(i, cert_name(v), cert_seed(v));
                else
                    m_nodes.addPublicCert(i, cert_name(v), cert_seed(v));
            }
        }
        m_nodes.peerPairwise();
        ASSERT_TRUE(m_nodes.startAll()) << m_nodes.error();
    }

    // The network root's certificate, made from its seed (the caller deletes it).
    static zyr_cert_t *root_cert()
    {
        return zyr_cert_generate_mem_with_seed(c_root_name, ZYR_ENC_KEY_TYPE_SIG_DILITHIUM, c_root_seed,
                                               sizeof(c_root_seed) - 1);
    }
    // A node command line run on node i, its reply as JSON text (the command's result 0).
    std::string cli(size_t i, const std::vector<std::string> &words)
    {
        std::string line = R"({"op":"cli","json":true,"words":[)";
        for (size_t k = 0; k < words.size(); k++)
            line += (k ? ",\"" : "\"") + words[k] + "\"";
        ZyrTestNodeReply r = m_nodes.command(i, line + "]}");
        EXPECT_TRUE(r.ok()) << r.text();
        EXPECT_EQ(r.num("rc"), 0) << r.text();
        return r.str("text");
    }
    // The staker's balance of the ticker in node i's ledger, in mivanto.
    std::string staker_balance(size_t i, const char *ticker)
    {
        return m_nodes
            .command(i, "{\"op\":\"balance\"," + c_net + ",\"addr\":\"" + zyr_chain_addr_to_str_static_(&m_staker).s +
                            "\",\"ticker\":\"" + ticker + "\"}")
            .str("balance");
    }
    ZyrTestNodeReply info(size_t i)
    {
        return m_nodes.command(i, "{\"op\":\"tessal_info\"," + c_net + ",\"chain\":\"main\"}");
    }
    int64_t atoms(size_t i, const char *chain = "main")
    {
        return m_nodes.command(i, "{\"op\":\"chain_info\"," + c_net + ",\"chain\":\"" + chain + "\"}").num("atoms");
    }
    // Validator i's operator places its stake order (the node's own command, signed with the
    // block-signing certificate; the price is the least fee it asks).
    void place_order(size_t i)
    {
        ZyrTestNodeReply r = m_nodes.command(
            i, R"({"op":"cli","words":["srv_stake","order","create","fee","-net","Dunmoor","-value",)"
               R"("0.000000000000000001","-cert",")" +
                   cert_name(i) + "\"]}");
        ASSERT_TRUE(r.ok()) << r.text();
        ASSERT_EQ(r.num("rc"), 0) << r.text();
    }
    // Every validator's order placed, and each running its rounds as a validator.
    void place_orders()
    {
        for (size_t v = 0; v < c_validators; v++)
            place_order(v);
        ASSERT_FALSE(HasFatalFailure());
        for (size_t v = 0; v < c_validators; v++)
            ASSERT_TRUE(m_nodes.waitFor(v, "{\"op\":\"tessal_info\"," + c_net + ",\"chain\":\"main\"}",
                                        [](const ZyrTestNodeReply &r) { return r.num("created") == 0 && r.flag("timer_running"); },
                                        10000));
    }
    // Transfer t of the seed (datum 3 + t) placed in node i's mempool of chain "main".
    void place_transfer(size_t i, size_t t) { place_datum(i, m_seed.datums[3 + t]); }
    // A datum (kind and bytes) placed in node i's mempool of chain "main".
    void place_datum(size_t i, const std::pair<uint16_t, std::vector<uint8_t>> &datum)
    {
        const auto &[kind, payload] = datum;
        ZyrTestNodeReply r = m_nodes.command(
            i, "{\"op\":\"mempool_add_datum\"," + c_net + ",\"chain\":\"main\",\"kind\":" + std::to_string(kind) +
                   ",\"payload\":\"" + hex(payload.data(), payload.size()) + "\"}");
        ASSERT_TRUE(r.ok()) << r.text();
    }
    // The root's anchor of the decree (its hash text), placed in the TESSAL chain's mempool on the
    // full node as a datum.
    void place_anchor(const std::string &a_decree)
    {
        zyr_hash_fast_t decree_hash = {};
        ASSERT_EQ(zyr_chain_hash_fast_from_str(a_decree.c_str(), &decree_hash), 0);
        zyr_cert_t *root = root_cert();
        ASSERT_NE(root, nullptr);
        const auto anchor = decree_test::anchor(decree_hash, {root});
        zyr_cert_delete(root);
        const uint8_t *ab = (const uint8_t *)anchor.get();
        place_datum(c_full, {ZYR_CHAIN_DATUM_ANCHOR, std::vector<uint8_t>(ab, ab + decree_test::size_of(anchor.get()))});
    }
    // How many datums node i's mempool holds, counted by its database: a page a datum, where a
    // list reads every record whole (some 60 MiB a validator during a flood).
    size_t waiting(size_t i)
    {
        return size_t(m_nodes.command(i, "{\"op\":\"mempool_count\"," + c_net + ",\"chain\":\"main\"}").num("count"));
    }
    bool in_ledger(size_t i, size_t t)
    {
        return m_nodes
            .command(i, "{\"op\":\"ledger_tx\"," + c_net + ",\"hash\":\"" + node_test::hex(m_seed.tx_hashes[1 + t]) + "\"}")
            .flag("found");
    }
    // Every validator's ledger holds transfer t (a bound scaled by the harness). The full node
    // takes blocks when its network synchronises (at its start); it follows the chain between
    // starts once the synchronisation runs again on its timer.
    void wait_carried(size_t t, size_t down = SIZE_MAX)  // down: a validator not running
    {
        for (size_t i = 0; i < c_validators; i++)
            if (i != down)
                ASSERT_TRUE(m_nodes.waitFor(i, "{\"op\":\"ledger_tx\"," + c_net + ",\"hash\":\"" +
                                                   node_test::hex(m_seed.tx_hashes[1 + t]) + "\"}",
                                            [](const ZyrTestNodeReply &r) { return r.flag("found"); }, 60000))
                    << "node " << c_names[i] << ", transfer " << t;
    }
    // Whether a block of node i's chain "main" after its first `from` ones carries validator v's signature.
    bool signed_by(size_t i, size_t v, size_t from)
    {
        const std::vector<std::string> list =
            m_nodes.command(i, "{\"op\":\"chain_atoms\"," + c_net + ",\"chain\":\"main\"}").list("atoms");
        for (size_t k = from; k < list.size(); k++) {
            const std::vector<uint8_t> b = unhex(list[k]);
            const auto *block = (const zyr_chain_block_t *)b.data();
            for (uint16_t s = 0; s < zyr_chain_block_get_signs_count(block, b.size()); s++) {
                zyr_hash_fast_t h;
                zyr_sign_t *sign = zyr_chain_block_sign_get(block, b.size(), s);
                if (sign && zyr_sign_get_pkey_hash(sign, &h) && !memcmp(&h, &m_signers[v], sizeof(h)))
                    return true;
            }
        }
        return false;
    }
    // The network's live links on node i hold every other node.
    bool linked_to_all(size_t i)
    {
        return m_nodes.waitFor(i, "{\"op\":\"net_links\"," + c_net + "}", [&](const ZyrTestNodeReply &r) {
            const std::vector<std::string> got = r.list("links");
            for (size_t j = 0; j < m_count; j++)
                if (j != i && std::find(got.begin(), got.end(), m_nodes.addrText(j)) == got.end())
                    return false;
            return true;
        }, 30000);
    }
    // The readiness answer of validator v, asked by the full node over channel 'N'.
    int readiness(size_t v)
    {
        ZyrTestNodeReply r = m_nodes.command(c_full, "{\"op\":\"validator_check\"," + c_net + ",\"addr\":\"" +
                                                         m_nodes.addrText(v) + "\",\"hash\":\"" +
                                                         node_test::hex(m_signers[v]) + "\"}");
        return r.num("rc") == 0 ? (int)r.num("flags") : -1;
    }

    // Whether validator v's session is a validator's with its rounds running (a bound scaled by
    // the harness).
    bool validating(size_t v)
    {
        return m_nodes.waitFor(v, "{\"op\":\"tessal_info\"," + c_net + ",\"chain\":\"main\"}",
                               [](const ZyrTestNodeReply &r) { return r.num("created") == 0 && r.flag("timer_running"); },
                               10000);
    }
    // The full node, where the root's holder runs its commands, holds the validators' head (its
    // ledger knows what their blocks decreed).
    void full_node_on_head()
    {
        const int64_t head = atoms(1);
        ASSERT_TRUE(m_nodes.waitFor(c_full, "{\"op\":\"chain_info\"," + c_net + ",\"chain\":\"main\"}",
                                    [&](const ZyrTestNodeReply &r) { return r.num("atoms") >= head; }, 30000));
    }
    // The root's holder approves a's delegation with the node's own command: the decree goes
    // into the mempool of the network's decree chain, the TESSAL chain, and into a block; its
    // anchor, signed by the root (no node command makes one), goes into the TESSAL chain's mempool
    // as a datum.
    void approve_a()
    {
        full_node_on_head();
        ASSERT_FALSE(HasFatalFailure());
        const int64_t before = atoms(c_full);
        const std::string decree = hash_after(
            cli(c_full, {"srv_stake", "approve", "-net", "Dunmoor", "-poa_cert", c_root_name, "-tx", m_stake_tx}),
            "Approve decree");
        ASSERT_FALSE(decree.empty());
        ASSERT_TRUE(m_nodes.waitFor(c_full, "{\"op\":\"mempool_list\"," + c_net + ",\"chain\":\"main\"}",
                                    [&](const ZyrTestNodeReply &r) {
                                        const std::vector<std::string> waiting = r.list("hashes");
                                        return std::find(waiting.begin(), waiting.end(), decree) == waiting.end() &&
                                               atoms(c_full) > before;
                                    },
                                    60000))
            << m_nodes.allLogTails(20);
        place_anchor(decree);
    }
    // The root's decree revoking validator a's key, and its anchor, placed on the full node.
    void revoke_a()
    {
        full_node_on_head();
        ASSERT_FALSE(HasFatalFailure());
        const std::string decree = hash_after(
            cli(c_full, {"srv_stake", "invalidate", "-net", "Dunmoor", "-poa_cert", c_root_name, "-signing_pkey_hash",
                         node_test::hex(m_signers[0]), "-signing_pkey_type", "sig_dil"}),
            "decree");
        ASSERT_FALSE(decree.empty());
        place_anchor(decree);
    }
    // Validator a delegated while its node runs (PoS; b, c and d make blocks): its operator
    // delegates its key, the root approves it and anchors the decree, and a places its order.
    void delegate_a()
    {
        // Validator a's operator delegates its key with the node's own command, the stake
        // and the fee paid from its wallet: the transaction goes into the TESSAL chain's
        // mempool, and a block of the other three carries it.
        EXPECT_EQ(staker_balance(c_full, "mZORB"), std::to_string(c_stake));
        const std::string stake_tx = hash_after(
            cli(0, {"srv_stake", "delegate", "-net", "Dunmoor", "-w", c_stake_wallet, "-cert", cert_name(0),
                    "-value", "10.0", "-fee", std::to_string(c_fee)}),
            "tx_hash");
        ASSERT_FALSE(stake_tx.empty());
        m_stake_tx = stake_tx;
        const std::string in_ledger_op = "{\"op\":\"ledger_tx\"," + c_net + ",\"hash\":\"" + stake_tx + "\"}";
        ASSERT_TRUE(m_nodes.waitFor(c_full, in_ledger_op, [](const ZyrTestNodeReply &r) { return r.flag("found"); },
                                    60000))
            << m_nodes.allLogTails(20);
        EXPECT_EQ(m_nodes.command(c_full, in_ledger_op).str("ticker"), "mZORB");
        EXPECT_EQ(staker_balance(c_full, "mZORB"), "0");
        EXPECT_EQ(staker_balance(c_full, "ZORB"), std::to_string(c_stake_fees - c_fee));
        // The root's holder approves it, and anchors the decree. Then a is delegated and waits
        // for its order.
        approve_a();
        ASSERT_FALSE(HasFatalFailure());
        ASSERT_TRUE(m_nodes.waitFor(0, "{\"op\":\"tessal_info\"," + c_net + ",\"chain\":\"main\"}",
                                    [](const ZyrTestNodeReply &r) { return r.num("created") == -4; }, 60000))
            << info(0).text();
        place_order(0);
        ASSERT_FALSE(HasFatalFailure());
        ASSERT_TRUE(validating(0));
    }

    // The whole run: online by themselves, validators once their orders are placed, every
    // transfer carried, each validator killed and started again.
    void run(bool pos)
    {
        start(pos);
        ASSERT_FALSE(HasFatalFailure());
        // Online from the configuration: every node dialled its peers and counts them.
        for (size_t i = 0; i < m_count; i++) {
            ASSERT_TRUE(linked_to_all(i)) << "node " << c_names[i];
            EXPECT_NE(m_nodes.command(i, "{\"op\":\"net_info\"," + c_net + "}").str("state"), "OFFLINE");
            EXPECT_EQ(atoms(i, "zero"), (int64_t)m_zero_blocks);
        }
        // Before its order, a validator waits (its network holds no order of its key yet; with
        // PoS, validator a is not delegated yet either); the full node never validates (it has
        // no signing certificate) and runs no rounds.
        for (size_t v = 0; v < c_validators; v++) {
            ZyrTestNodeReply r = info(v);
            EXPECT_EQ(r.num("created"), pos && !v ? -6 : -4) << r.text();
            EXPECT_TRUE(r.flag("waiting")) << r.text();
        }
        ZyrTestNodeReply full = info(c_full);
        EXPECT_EQ(full.num("created"), -3) << full.text();
        EXPECT_FALSE(full.flag("timer_running")) << full.text();
        for (size_t v = pos ? 1 : 0; v < c_validators; v++)
            place_order(v);
        ASSERT_FALSE(HasFatalFailure());
        for (size_t v = pos ? 1 : 0; v < c_validators; v++)
            ASSERT_TRUE(validating(v)) << "validator " << c_names[v];
        if (pos)
            delegate_a();
        ASSERT_FALSE(HasFatalFailure());
        // Each validator answers the readiness ask: signed with its key, its order found, online
        // by its configuration.
        for (size_t v = 0; v < c_validators; v++)
            EXPECT_EQ(readiness(v) & 0xC6, 0xC6) << "validator " << c_names[v];
        // Two transfers placed on the full node reach the validators' mempools and their blocks.
        size_t next = 0;
        for (; next < 2; next++)
            place_transfer(c_full, next);
        for (size_t t = 0; t < next; t++)
            wait_carried(t);
        ASSERT_FALSE(HasFatalFailure());
        const int64_t first_atoms = atoms(0);
        EXPECT_GE(first_atoms, 1);
        for (size_t i = 0; i < c_validators; i++)
            EXPECT_EQ(atoms(i), first_atoms) << "node " << c_names[i];

        // Each validator in turn killed and started again over its folder.
        for (size_t v = 0; v < c_validators; v++) {
            SCOPED_TRACE(std::string("validator ") + c_names[v] + " restarted");
            const int64_t had = atoms(v);
            ASSERT_TRUE(m_nodes.kill(v, SIGKILL));
            // The other three (the minimum) go on: a transfer is carried while it is down.
            const size_t missed = next++;
            place_transfer(c_full, missed);
            wait_carried(missed, v);
            ASSERT_FALSE(HasFatalFailure());
            ASSERT_TRUE(m_nodes.start(v)) << m_nodes.error();
            // Its chains, its ledger and the decrees in force come back from its folder before
            // any peer speaks.
            EXPECT_EQ(atoms(v, "zero"), (int64_t)m_zero_blocks);
            EXPECT_GE(atoms(v), had) << m_nodes.logTail(v, 30);
            for (size_t t = 0; t < missed; t++)
                EXPECT_TRUE(in_ledger(v, t)) << "transfer " << t;
            // The block it missed comes with its network's synchronisation at its start.
            wait_carried(missed);
            ASSERT_FALSE(HasFatalFailure());
            // Its order is in its database: its session is a validator's again, with no order
            // placed anew.
            ASSERT_TRUE(m_nodes.waitFor(v, "{\"op\":\"tessal_info\"," + c_net + ",\"chain\":\"main\"}",
                                        [](const ZyrTestNodeReply &r) { return r.num("created") == 0 && r.flag("timer_running"); },
                                        20000));
            ASSERT_TRUE(linked_to_all(v));
            // It signs the next blocks: transfers go in until a block after its restart bears its
            // signature (the first rounds may run before it is counted again, or finish with the
            // others' signatures before its own comes on a loaded machine).
            const size_t from = (size_t)atoms(v);
            bool signed_again = false;
            for (int tries = 0; tries < 5 && !signed_again && next < c_payments; tries++) {
                place_transfer(tries ? (v + 1) % c_validators : c_full, next);
                wait_carried(next++);
                ASSERT_FALSE(HasFatalFailure());
                signed_again = signed_by((v + 1) % c_validators, v, from);
            }
            EXPECT_TRUE(signed_again) << m_nodes.allLogTails(20);
            EXPECT_EQ(readiness(v) & 0xC6, 0xC6);
        }
        // The full node killed and started again takes every block at its start: in the end every
        // node holds one chain and every transfer.
        const int64_t end_atoms = atoms(0);
        ASSERT_TRUE(m_nodes.kill(c_full, SIGKILL));
        ASSERT_TRUE(m_nodes.start(c_full)) << m_nodes.error();
        for (size_t i = 0; i < m_count; i++) {
            EXPECT_TRUE(m_nodes.waitFor(i, "{\"op\":\"chain_info\"," + c_net + ",\"chain\":\"main\"}",
                                        [&](const ZyrTestNodeReply &r) { return r.num("atoms") == end_atoms; }, 20000))
                << "node " << c_names[i];
            for (size_t t = 0; t < next; t++)
                EXPECT_TRUE(in_ledger(i, t)) << "node " << c_names[i] << ", transfer " << t;
        }
        if (pos)
            revoked_then_new_full_node(next);
        for (size_t i = 0; i < m_count; i++)
            EXPECT_TRUE(m_nodes.stop(i)) << m_nodes.statusText(i);
    }
    // Validator a's key is revoked by the root's decree and its anchor, which the other three's
    // blocks carry; then the full node, its TESSAL chain's cells and its database gone, takes the
    // whole history from its peers (a's blocks from before its revocation among it) up to the head.
    void revoked_then_new_full_node(size_t next)
    {
        const int64_t before = atoms(c_full);
        revoke_a();
        ASSERT_FALSE(HasFatalFailure());
        // A transfer carried after the anchor's block: the three go on.
        ASSERT_TRUE(m_nodes.waitFor(c_full, "{\"op\":\"mempool_list\"," + c_net + ",\"chain\":\"main\"}",
                                    [&](const ZyrTestNodeReply &r) { return r.list("hashes").empty() && atoms(c_full) > before; },
                                    60000))
            << m_nodes.allLogTails(20);
        ASSERT_LT(next, (size_t)c_payments);
        place_transfer(1, next);
        wait_carried(next);
        ASSERT_FALSE(HasFatalFailure());
        const int64_t head = atoms(1);
        ASSERT_TRUE(m_nodes.kill(c_full, SIGKILL));
        std::error_code ec;
        std::filesystem::remove_all(m_nodes.folder(c_full) + "/cells/main", ec);
        std::filesystem::remove_all(m_nodes.folder(c_full) + "/var/lib/global_db", ec);
        ASSERT_TRUE(m_nodes.start(c_full)) << m_nodes.error();
        EXPECT_TRUE(m_nodes.waitFor(c_full, "{\"op\":\"chain_info\"," + c_net + ",\"chain\":\"main\"}",
                                    [&](const ZyrTestNodeReply &r) { return r.num("atoms") >= head; }, 60000))
            << m_nodes.logTail(c_full, 40);
        // The ledger takes a block's transactions once the block is stored: read once it has.
        (void)zyr_test::wait_until(
            [&] {
                for (size_t t = 0; t <= next; t++)
                    if (!in_ledger(c_full, t))
                        return false;
                return true;
            },
            std::chrono::seconds(20), std::chrono::milliseconds(200));
        for (size_t t = 0; t <= next; t++)
            EXPECT_TRUE(in_ledger(c_full, t)) << "transfer " << t;
    }

    ZyrTestNodes m_nodes;
    size_t m_count = c_member;  // the nodes started: a to e, and f with a member
    chain_datums m_seed;
    size_t m_zero_blocks = 0;
    zyr_hash_fast_t m_signers[c_validators] = {};
    zyr_chain_addr_t m_signing[c_validators] = {};
    zyr_chain_addr_t m_staker = {};  // validator a's operator's wallet (PoS)
    std::string m_stake_tx;          // its delegation's transaction (PoS)
};

// What a member's flood may cost each peer's resident memory while it lasts: its share (64 MiB:
// the gossip messages it brought, kept for passing on, which its records fill first) and 32 MiB
// for what waits for the Global DB channel's processing thread and the copies around it (the
// mempool's pass reads its group in pages, the channel's answers to synchronisation starts 64
// records at a time: 960 at a time they were 30 MiB a start). What waits is bounded at 8 MiB over all senders and
// shared out by address group and sender, so a processing thread that falls behind on two loaded
// cores adds no more than that (with 64 MiB there, a peak of 139 MiB was seen); and what may
// stay once the member has left (its records stay stored, in the database file). The test's own
// readings of a validator's mempool read it in pages too (they read it whole once, 64 MiB more on
// each node they asked).
constexpr uint64_t c_flood_share = (64ull + 32) << 20, c_flood_after = 12ull << 20;
// The member's 32 KiB datums that its share holds (each counted with its key and bookkeeping),
// and nearly as many.
constexpr size_t c_share_datums = (64u << 20) / (15 + 32768 + 66 + 512), c_near_share = 1900;
// A flood opens with a burst past a share, which fills every bound on its way (the gossip kept
// for passing on, what waits for the channel's processing thread, the share itself), and then
// goes on by a hundred datums about a second apart until the validators hold nearly a share:
// they fill at the pace of their synchronisation (its answers are bounded per period), and a
// member flooding as fast as it can meanwhile only takes the processor time they synchronise on
// (the same fill took three times the datums and twice the processor time so).
constexpr size_t c_flood_burst = 2400;
constexpr std::chrono::milliseconds c_flood_step(1000);

// While records land, a validator may hold one past the share for each of its Global DB
// channel's runners (each record is stored before the oldest makes room for it), and on a loaded
// machine the few more whose making room still waits for the database's thread (5 and 8 past it
// were seen on two cores shared with other runs); once they have landed, none past it.
constexpr size_t c_landing_slack = 16;

// Whether every validator holds at most the member's share once the records still landing have
// landed, and at no reading more than c_landing_slack past it, by the count a_held gives.
template <class Held>
::testing::AssertionResult within_share(Held &&a_held)
{
    std::string over, far;
    zyr_test::wait_until(
        [&] {
            over.clear();
            for (size_t v = 0; v < c_validators; v++) {
                const size_t n = a_held(v);
                const std::string what = " validator " + std::string(c_names[v]) + " holds " + std::to_string(n);
                if (n > c_share_datums) over += what;
                if (n > c_share_datums + c_landing_slack && far.empty()) far = what;
            }
            return over.empty() || !far.empty();
        },
        std::chrono::seconds(30), std::chrono::milliseconds(200));
    if (!far.empty())
        return ::testing::AssertionFailure() << "past the share of " << c_share_datums << " by more than "
                                             << c_landing_slack << " records landing:" << far;
    if (over.empty())
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "past the share of " << c_share_datums << ":" << over;
}

TEST_F(NodeFromFolder, PoaValidatorsStartFromTheirFoldersAndComeBackWithTheirChains) { run(false); }

// The floods, a CTest test of their own: they run beside the start-from-folder tests rather than
// after them.
class NodeFromFolderFlood : public NodeFromFolder {};

// One member floods its own database (a burst, then on and on: see c_flood_burst): a sixth node (a
// full node from its own folder) writes 32 KiB custom datums to the chain's mempool (past its
// share), 2,000-byte records of the node list under its own key, datums of the transaction kind
// whose bytes are no transaction, transfers whose signature was spoilt, and transfers whose input
// no transaction made. Every validator holds at most the member's share of its datums and none of
// its junk; every peer's resident memory (the full node's too) stays within c_flood_share of what
// it held before the flood; a transfer placed on a validator during the flood is carried into every
// validator's ledger; once the member has left each peer's memory comes back within c_flood_after
// of its start; and each peer tells an unfunded transfer's missing fee once, not once a round. Each
// node's log line count is sampled during and after.
TEST_F(NodeFromFolderFlood, AMembersFloodCostsItsPeersABoundedShareThatComesBack)
{
    start(false, true);
    ASSERT_FALSE(HasFatalFailure());
    for (size_t i = 0; i < m_count; i++)
        ASSERT_TRUE(linked_to_all(i)) << "node " << c_names[i];
    ASSERT_NO_FATAL_FAILURE(place_orders());
    // The validators at work before the flood: a transfer carried.
    place_transfer(c_full, 0);
    wait_carried(0);
    ASSERT_FALSE(HasFatalFailure());
    constexpr size_t c_peers = c_member;  // a to e: every node but the member
    auto log_lines = [&](size_t i) {
        const std::string log = m_nodes.logTail(i, 1u << 30);
        return (uint64_t)std::count(log.begin(), log.end(), '\n');
    };
    uint64_t start_rss[c_member + 1], peak[c_member + 1], lines_start[c_member + 1], lines_flood[c_member + 1] = {};
    for (size_t i = 0; i <= c_member; i++) {
        start_rss[i] = peak[i] = zyr_test::resident_bytes(m_nodes.pid(i));
        ASSERT_GT(start_rss[i], 0u);
        lines_start[i] = log_lines(i);
    }
    auto sample = [&] {
        for (size_t i = 0; i <= c_member; i++)
            if (m_nodes.running(i))
                peak[i] = std::max(peak[i], zyr_test::resident_bytes(m_nodes.pid(i)));
    };
    // Transfers whose input no transaction made (signed, with no fee to be found): each waits.
    std::vector<std::vector<uint8_t>> unfunded;
    {
        zyr_enc_key_t *key = gdb_test::sign_key("dunmoor-unfunded-member");
        ASSERT_NE(key, nullptr);
        zyr_chain_addr_t to = {};
        EXPECT_EQ(zyr_chain_addr_fill_from_key(&to, key, c_dunmoor), 0);
        for (uint8_t k = 0; k < 20; k++) {
            zyr_hash_fast_t none = {};
            none.raw[0] = 0xFE;
            none.raw[1] = k;
            node_test::tx_builder pay;
            pay.in(none, 0);
            pay.out_std(to, 10 + k, "ZORB");
            EXPECT_EQ(zyr_chain_datum_tx_add_sign_item(&pay.tx, key), 1);
            const uint8_t *b = (const uint8_t *)pay.tx;
            unfunded.emplace_back(b, b + zyr_chain_datum_tx_get_size(pay.tx));
        }
        zyr_enc_key_delete(key);
    }
    const std::string list_group = "Dunmoor.nodes.list", own_key = m_nodes.addrText(c_member);
    size_t n = 0, placed = 0;
    std::vector<std::string> junk_hashes;
    std::set<std::string> flood_hashes;  // the member's own datums
    auto flood = [&](size_t count) {
        for (size_t end = n + count; n < end; n++) {
            std::string data = "flood " + std::to_string(n) + " ";
            data.resize(32 * 1024, 'F');
            ZyrTestNodeReply added = m_nodes.command(
                c_member, "{\"op\":\"mempool_add\"," + c_net + ",\"chain\":\"main\",\"data\":\"" + data + "\"}");
            placed += added.ok();
            if (added.ok())
                flood_hashes.insert(added.str("hash"));
            if (n % 2 == 0) {  // its node list record, written anew under its key
                std::string value = "node list " + std::to_string(n) + " ";
                value.resize(2000, 'L');
                (void)m_nodes.command(c_member, "{\"op\":\"gdb_set\",\"group\":\"" + list_group + "\",\"key\":\"" +
                                                  own_key + "\",\"value\":\"" + value + "\"}");
            } else {
                // A transaction datum whose bytes are no transaction, or a transfer whose
                // signature was spoilt (well formed, the ledger refuses it).
                std::string payload;
                if (n % 4 == 1) {
                    char junk[80];
                    snprintf(junk, sizeof junk, "%016zx%048x", n, 0x5A5A5Au);
                    payload = junk;
                } else {
                    std::vector<uint8_t> tx = m_seed.datums[3 + 2 + (n / 4) % 20].second;
                    tx.back() ^= (uint8_t)(1 + (n / 80) % 255);
                    payload = hex(tx.data(), tx.size());
                }
                ZyrTestNodeReply r = m_nodes.command(c_member, "{\"op\":\"mempool_add_datum\"," + c_net +
                                                                 ",\"chain\":\"main\",\"kind\":256,\"payload\":\"" +
                                                                 payload + "\"}");
                if (r.ok())
                    junk_hashes.push_back(r.str("hash"));
            }
            if (n % 50 == 0)
                sample();
            if (n % 50 == 25 && n / 50 < unfunded.size())
                place_datum(c_member, {ZYR_CHAIN_DATUM_TX, unfunded[n / 50]});
        }
    };
    auto list = [&](size_t v) {
        return m_nodes.command(v, "{\"op\":\"mempool_list\"," + c_net + ",\"chain\":\"main\"}").list("hashes");
    };
    // The member's datums a validator holds: its mempool holds the honest transfers too until
    // they are carried, which are no part of the member's share.
    auto members = [&](const std::vector<std::string> &hashes) {
        return size_t(std::count_if(hashes.begin(), hashes.end(), [&](const std::string &h) { return flood_hashes.count(h) > 0; }));
    };
    // Besides the member's datums a validator's mempool holds at most the two honest transfers and
    // the member's unfunded ones.
    const size_t others = 2 + unfunded.size();
    flood(c_flood_burst);
    place_transfer(0, 1);  // an honest transfer in the middle of the flood
    // The flood goes on until every validator holds nearly its share of the member's datums, and
    // past it: each holds no more than its share (the member's own oldest make room).
    // The peaks are sampled between the member's batches too, while the validators synchronise.
    size_t least = 0;
    auto flooded_at = std::chrono::steady_clock::now() - c_flood_step;
    const bool full = zyr_test::wait_until(
        [&] {
            sample();
            if (std::chrono::steady_clock::now() - flooded_at < c_flood_step)
                return least >= c_near_share;
            flood(100);
            least = SIZE_MAX;
            for (size_t v = 0; v < c_validators; v++) {
                const size_t n_held = waiting(v);
                least = std::min(least, n_held - std::min(n_held, others));
            }
            flooded_at = std::chrono::steady_clock::now();  // the next batch a second after this one
            return least >= c_near_share;
        },
        std::chrono::seconds(120), std::chrono::milliseconds(200));
    ASSERT_TRUE(full) << "the validators took " << least << " of the member's datums at least";
    flood(400);
    EXPECT_EQ(placed, n);
    RecordProperty("flooded", std::to_string(n));
    // No transaction datum of junk was kept or passed on, and the share held. A record is
    // stored before the oldest makes room for it, so while records still land a validator may
    // hold one past the share for each of its runners: the share is judged once they have landed.
    ASSERT_FALSE(junk_hashes.empty());
    // A reading of the list goes in pages in hash order, which is the records' time order: a record
    // that replaces the member's oldest while the pages are read is counted with the oldest it
    // pushed out (read before it went). The group's count is read in one statement and holds the
    // honest transfers besides: each is at least what the member holds, the lower of them the
    // closer (on two loaded cores the list alone read 20 past the share while records landed).
    EXPECT_TRUE(within_share([&](size_t v) { return std::min(members(list(v)), waiting(v)); }));
    for (size_t v = 0; v < c_validators; v++) {
        const std::vector<std::string> got = list(v);
        for (const std::string &h : junk_hashes)
            EXPECT_EQ(std::find(got.begin(), got.end(), h), got.end()) << "validator " << c_names[v] << " keeps " << h;
    }
    // Carried while the flood's records still arrive.
    wait_carried(1);
    ASSERT_FALSE(HasFatalFailure());
    sample();
    for (size_t i = 0; i <= c_member; i++)
        lines_flood[i] = log_lines(i);
    // The member leaves; what its flood took comes back, on every peer, the full node's too.
    ASSERT_TRUE(m_nodes.kill(c_member, SIGKILL));
    uint64_t after[c_peers] = {};
    const bool back = zyr_test::wait_until(
        [&] {
            sample();
            bool all = true;
            for (size_t i = 0; i < c_peers; i++) {
                after[i] = zyr_test::resident_bytes(m_nodes.pid(i));
                all &= !zyr_test::c_resident_tells || after[i] <= start_rss[i] + c_flood_after;
            }
            return all;
        },
        std::chrono::seconds(60), std::chrono::milliseconds(250));
    for (size_t i = 0; i < c_peers; i++) {
        const uint64_t lines_after = log_lines(i);
        RecordProperty(std::string("rss_start_peak_after_") + c_names[i],
                       std::to_string(start_rss[i]) + " " + std::to_string(peak[i]) + " " + std::to_string(after[i]));
        RecordProperty(std::string("log_lines_start_flood_after_") + c_names[i],
                       std::to_string(lines_start[i]) + " " + std::to_string(lines_flood[i]) + " " +
                           std::to_string(lines_after));
        if (!zyr_test::c_resident_tells)
            continue;
        EXPECT_LE(peak[i], start_rss[i] + c_flood_share) << "node " << c_names[i];
        EXPECT_LE(after[i], start_rss[i] + c_flood_after) << "node " << c_names[i];
    }
    // The member's own node holds its own datums (the mempool keeps them, in its database file)
    // and the same working room as a peer: its growth stays within that share too.
    RecordProperty("rss_start_peak_member", std::to_string(start_rss[c_member]) + " " + std::to_string(peak[c_member]));
    if (zyr_test::c_resident_tells)
        EXPECT_LE(peak[c_member], start_rss[c_member] + c_flood_share) << "the member's own node";
    EXPECT_TRUE(back) << m_nodes.allLogTails(10);
    // Rounds go on after the member left (a transfer placed and carried): the unfunded
    // transfers still wait in every mempool, and each was told once on a node, when it started
    // waiting: not once a round (some thirty rounds ran meanwhile), nor again when the member's
    // share gave it back and the synchronisation brought it again.
    place_transfer(2, 2);
    wait_carried(2);
    for (size_t i = 0; i < c_peers; i++) {
        const std::string log = m_nodes.logTail(i, 1u << 30), line = "Can't get fee value from tx ";
        std::map<std::string, size_t> told;
        size_t total = 0;
        for (size_t at = log.find(line); at != std::string::npos; at = log.find(line, at + 1), total++)
            told[log.substr(at + line.size(), 66)]++;
        RecordProperty(std::string("unfunded_told_") + c_names[i], std::to_string(total));
        for (const auto &[hash, times] : told)
            EXPECT_EQ(times, 1u) << "node " << c_names[i] << " told " << hash;
        EXPECT_LE(told.size(), unfunded.size()) << "node " << c_names[i];
    }
    // Each peer forgot the gossip messages the member brought or issued once it left.
    const std::string left = "Node " + own_key + " left: ";
    for (size_t i = 0; i < c_peers; i++)
        EXPECT_NE(m_nodes.logTail(i, 1u << 30).find(left), std::string::npos) << "node " << c_names[i];
    for (size_t i = 0; i < c_peers; i++)
        EXPECT_TRUE(m_nodes.stop(i)) << m_nodes.statusText(i);
}

// A validator SIGKILLed during a member's flood and started again over its folder holds one share
// of the member's datums, not a second one beside what its database kept: the member goes on
// flooding past the share while it is down and after it is back. Once the member has left, the
// restarted validator's resident memory comes back within c_flood_after of what it held before
// the flood.
TEST_F(NodeFromFolderFlood, AValidatorKilledDuringAFloodHoldsOneShareAfterItsRestart)
{
    start(false);
    ASSERT_FALSE(HasFatalFailure());
    for (size_t i = 0; i < m_count; i++)
        ASSERT_TRUE(linked_to_all(i)) << "node " << c_names[i];
    size_t n = 0;
    auto flood = [&](size_t count) {  // the member's 32 KiB datums
        for (size_t end = n + count; n < end; n++) {
            std::string data = "flood " + std::to_string(n) + " ";
            data.resize(32 * 1024, 'F');
            (void)m_nodes.command(c_full, "{\"op\":\"mempool_add\"," + c_net + ",\"chain\":\"main\",\"data\":\"" + data + "\"}");
        }
    };
    // The member's datums are all a validator's mempool holds here.
    auto held = [&](size_t v) { return waiting(v); };
    constexpr size_t c_killed = 1;
    // What the validator to be killed, and validator a, hold before the flood.
    const uint64_t pre_flood = zyr_test::resident_bytes(m_nodes.pid(c_killed)), pre_a = zyr_test::resident_bytes(m_nodes.pid(0));
    flood(1200);
    ASSERT_TRUE(m_nodes.kill(c_killed, SIGKILL));
    flood(600);
    ASSERT_TRUE(m_nodes.start(c_killed)) << m_nodes.error();
    ASSERT_TRUE(linked_to_all(c_killed));
    // Past a share again after its start: it takes the member's newest in place of its oldest.
    const bool full = zyr_test::wait_until(
        [&] {
            flood(100);
            return held(c_killed) >= c_near_share;
        },
        std::chrono::seconds(120), c_flood_step);
    ASSERT_TRUE(full) << "the restarted validator took " << held(c_killed) << " of the member's datums";
    flood(600);
    RecordProperty("flooded", std::to_string(n));
    // Judged once the records in flight have landed (see the flood test above): a count read
    // afterwards may again catch a record the synchronisation brings back before the member's
    // oldest makes room for it.
    EXPECT_TRUE(within_share(held)) << m_nodes.logTail(c_killed, 20);
    EXPECT_NE(m_nodes.logTail(c_killed, 1u << 30).find("counted against their shares"), std::string::npos);
    // For the record (no bound of its own): the restarted validator's resident size and heap
    // (in use, free in the arenas) with its share held, beside a validator that ran through.
    for (size_t v : {c_killed, size_t(0)}) {
        const ZyrTestNodeReply heap = m_nodes.command(v, "{\"op\":\"mem_info\"}");
        RecordProperty(std::string("rss_in_use_free_") + c_names[v],
                       std::to_string(zyr_test::resident_bytes(m_nodes.pid(v))) + " " +
                           std::to_string(heap.num("in_use")) + " " + std::to_string(heap.num("free")));
    }
    // The member leaves: within 60 s the restarted validator is back within c_flood_after of what
    // it held before the flood (before its restart), as a validator that ran through is.
    ASSERT_TRUE(m_nodes.kill(c_full, SIGKILL));
    uint64_t after[2] = {};
    const bool back = zyr_test::wait_until(
        [&] {
            after[0] = zyr_test::resident_bytes(m_nodes.pid(c_killed));
            after[1] = zyr_test::resident_bytes(m_nodes.pid(0));
            return !zyr_test::c_resident_tells ||
                   (after[0] <= pre_flood + c_flood_after && after[1] <= pre_a + c_flood_after);
        },
        std::chrono::seconds(60), std::chrono::milliseconds(500));
    RecordProperty("rss_before_after_restarted", std::to_string(pre_flood) + " " + std::to_string(after[0]));
    RecordProperty("rss_before_after_a", std::to_string(pre_a) + " " + std::to_string(after[1]));
    EXPECT_TRUE(back) << "the restarted validator holds " << after[0] << " bytes, " << pre_flood
                      << " before the flood; validator a " << after[1] << ", " << pre_a;
    for (size_t i = 0; i < m_count; i++)
        if (i != c_full)
            EXPECT_TRUE(m_nodes.stop(i)) << m_nodes.statusText(i);
}

TEST_F(NodeFromFolder, PosValidatorsDelegatedInTheChainStartFromTheirFoldersAndComeBackWithTheirChains) { run(true); }

}  // namespace

// Validator a delegated while its node runs, and never restarted since: its consensus set-up is
// as whole as that of a validator from its start (the penalty group's cluster among it). Its key
// revoked by a decree, its rounds stop within 60 s of the decree's anchor, told once, and a later
// decree approving the key starts them again. With validator d down, the other three exclude it
// by a directive that each of them stores, so their penalty records agree, and they go on making
// blocks (three is the minimum); with d back, blocks go on with all four up.
class NodeFromFolderBlocks : public NodeFromFolder {
protected:
    // The five started, each linked to the other four.
    void start_linked(bool pos)
    {
        start(pos);
        ASSERT_FALSE(HasFatalFailure());
        for (size_t i = 0; i < m_count; i++)
            ASSERT_TRUE(linked_to_all(i)) << "node " << c_names[i];
    }
};

TEST_F(NodeFromFolderBlocks, AValidatorDelegatedWhileRunningStoresAnExclusionAndBlocksGoOn)
{
    start_linked(true);
    ASSERT_FALSE(HasFatalFailure());
    for (size_t v = 1; v < c_validators; v++)
        place_order(v);
    ASSERT_FALSE(HasFatalFailure());
    for (size_t v = 1; v < c_validators; v++)
        ASSERT_TRUE(validating(v)) << "validator " << c_names[v];
    delegate_a();
    ASSERT_FALSE(HasFatalFailure());
    size_t next = 0;
    place_transfer(c_full, next);
    wait_carried(next++);
    ASSERT_FALSE(HasFatalFailure());

    // a's key revoked by the root's decree and its anchor: a's session stops its rounds within
    // 60 s of the anchor and says once why; the other three go on.
    revoke_a();
    ASSERT_FALSE(HasFatalFailure());
    auto since = [](std::chrono::steady_clock::time_point from) {
        return (int)std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - from)
            .count();
    };
    const auto revoked_at = std::chrono::steady_clock::now();
    const std::string info_op = "{\"op\":\"tessal_info\"," + c_net + ",\"chain\":\"main\"}";
    ASSERT_TRUE(m_nodes.waitFor(0, info_op, [](const ZyrTestNodeReply &r) {
        return r.num("created") == -6 && r.flag("waiting") && r.num("start_sync_in") == 0;
    }, 60000));
    RecordProperty("rounds_stopped_after_anchor_ms", since(revoked_at));  // for the record: no bound of its own
    place_transfer(c_full, next);
    wait_carried(next++, 0);
    ASSERT_FALSE(HasFatalFailure());
    auto told = [&](const std::string &what) {
        const std::string log = m_nodes.logTail(0, 1u << 30);
        size_t n = 0;
        for (size_t at = log.find(what); at != std::string::npos; at = log.find(what, at + 1))
            n++;
        return n;
    };
    EXPECT_EQ(told("signing key " + std::string(zyr_chain_addr_to_str_static_(&m_signing[0]).s) + " was revoked"), 1u);
    // A later decree approves its key again: its rounds start again.
    approve_a();
    ASSERT_FALSE(HasFatalFailure());
    const auto approved_at = std::chrono::steady_clock::now();
    ASSERT_TRUE(m_nodes.waitFor(0, info_op, [](const ZyrTestNodeReply &r) {
        return r.num("created") == 0 && r.flag("timer_running");
    }, 60000));
    RecordProperty("rounds_started_after_anchor_ms", since(approved_at));
    EXPECT_EQ(told("this node is a validator now, its rounds start"), 2u);
    place_transfer(c_full, next);
    wait_carried(next++);
    ASSERT_FALSE(HasFatalFailure());

    constexpr size_t c_down = 3;
    ASSERT_TRUE(m_nodes.kill(c_down, SIGKILL));
    // Its misses come to the others' directive, and each of the three stores the exclusion.
    const std::string excluded = R"({"op":"gdb_get","group":"tessal.Dunmoor.penalty","key":")" +
                                 std::string(zyr_chain_addr_to_str_static_(&m_signing[c_down]).s) + "\"}";
    auto held = [](const ZyrTestNodeReply &r) { return r.flag("held"); };
    ASSERT_TRUE(m_nodes.waitFor(1, excluded, held, 90000));
    for (size_t v = 0; v < c_down; v++)
        EXPECT_TRUE(m_nodes.waitFor(v, excluded, held, 10000)) << "validator " << c_names[v];
    // The three go on: a transfer is carried while d is down.
    place_transfer(c_full, next);
    wait_carried(next++, c_down);
    ASSERT_FALSE(HasFatalFailure());
    // With d back, blocks go on with all four up.
    ASSERT_TRUE(m_nodes.start(c_down)) << m_nodes.error();
    place_transfer(c_full, next);
    wait_carried(next++);
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(m_nodes.logTail(0, 1u << 30).find("Can't store the penalty record"), std::string::npos);
    for (size_t i = 0; i < m_count; i++)
        EXPECT_TRUE(m_nodes.stop(i)) << m_nodes.statusText(i);
}

// A validator back from a SIGKILL rejoins the others' current sync attempt. With validator d
// down for good, three of the four are left and the minimum is three: while b is down the other
// two cannot make a round, and each of their rounds after a failed one waits its back-off before
// its START_SYNC. b, back, starts at the first attempt, behind theirs; the next block comes
// within 15 s of its return (one bound for the three ledgers, scaled by the harness), not once
// the others' back-off of 36 s is over. With `late_links`, b's links come up only after its
// first START_SYNC went out (each side refuses to dial the other until then): b sends it again
// as they come up, and does not wait out a back-off of its own.
class NodeFromFolderBack : public NodeFromFolderBlocks {
protected:
    void back_from_a_restart(bool late_links);
};

TEST_F(NodeFromFolderBack, AValidatorBackFromARestartRejoinsTheCurrentAttempt) { back_from_a_restart(false); }

TEST_F(NodeFromFolderBack, AValidatorBackBeforeItsLinksRejoinsTheCurrentAttempt) { back_from_a_restart(true); }

void NodeFromFolderBack::back_from_a_restart(bool late_links)
{
    start_linked(false);
    ASSERT_FALSE(HasFatalFailure());
    place_orders();
    ASSERT_FALSE(HasFatalFailure());
    size_t next = 0;
    constexpr size_t c_gone = 3, c_back = 1;
    ASSERT_TRUE(m_nodes.kill(c_gone, SIGKILL));
    place_transfer(c_full, next);
    wait_carried(next++, c_gone);
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(m_nodes.kill(c_back, SIGKILL));
    // Down until a's rounds wait their back-off (just begun: most of it is left for b's start).
    const std::string info = "{\"op\":\"tessal_info\"," + c_net + ",\"chain\":\"main\"}";
    ASSERT_TRUE(m_nodes.waitFor(0, info, [](const ZyrTestNodeReply &r) { return r.num("start_sync_in") > 20; }, 30000));
    // The second the first of the others' back-offs ends (a's, or one another validator entered
    // since): before it, nothing but b's return can start a round that synchronises the minimum.
    int64_t waits_end = 0;
    for (size_t v = 0; v < c_validators; v++)
        if (v != c_gone && v != c_back)
            if (const ZyrTestNodeReply r = m_nodes.command(v, info); r.num("start_sync_in") > 5)
                waits_end = waits_end ? std::min(waits_end, r.num("start_sync_at")) : r.num("start_sync_at");
    ASSERT_GT(waits_end, 0) << "a waits for no back-off any more";
    const std::string atoms_op = "{\"op\":\"chain_atoms\"," + c_net + ",\"chain\":\"main\"}";
    const size_t atoms_before = m_nodes.command(0, atoms_op).list("atoms").size();
    std::vector<size_t> peers;  // b's running peers
    for (size_t i = 0; i < m_count; i++)
        if (i != c_gone && i != c_back)
            peers.push_back(i);
    const std::string sent = "Sent START_SYNC pkt";
    auto sent_count = [&] {
        const std::string log = m_nodes.logTail(c_back, 1u << 30);
        size_t n = 0;
        for (size_t at = log.find(sent); at != std::string::npos; at = log.find(sent, at + 1))
            n++;
        return n;
    };
    const size_t sent_before = sent_count();
    if (late_links)
        for (size_t i : peers) {
            m_nodes.block(c_back, i);  // b's side, from its start
            ASSERT_TRUE(m_nodes.command(i, "{\"op\":\"link_block\",\"host\":\"" + m_nodes.listen(c_back) + "\"}").ok());
        }
    ASSERT_TRUE(m_nodes.start(c_back)) << m_nodes.error();
    const auto back_at = std::chrono::steady_clock::now();
    if (late_links) {
        ASSERT_TRUE(zyr_test::wait_until([&] { return sent_count() > sent_before; }, std::chrono::seconds(20),
                                         std::chrono::milliseconds(100)))
            << m_nodes.logTail(c_back, 30);
        for (size_t i : peers)
            ASSERT_TRUE(m_nodes.linkLive(c_back, i)) << m_nodes.error();
    }
    const size_t t = next++;
    place_transfer(c_full, t);
    ASSERT_FALSE(HasFatalFailure());
    // A deadline only (the claim is the block's time below).
    ASSERT_TRUE(zyr_test::wait_until(
        [&] {
            for (size_t v = 0; v < c_validators; v++)
                if (v != c_gone && !in_ledger(v, t))
                    return false;
            return true;
        },
        std::chrono::seconds(40), std::chrono::milliseconds(200)))
        << m_nodes.allLogTails(30);
    // The first block after b's return was made before any of the others' back-offs ended: b
    // joined the attempt they were in, and no one waited out its back-off. (Its time of making
    // is the maker's second on this machine's clock, as is the back-off's end.)
    const std::vector<std::string> atoms = m_nodes.command(0, atoms_op).list("atoms");
    ASSERT_GT(atoms.size(), atoms_before);
    const std::string &first = atoms[atoms_before];
    ASSERT_GE(first.size(), 64u);
    uint64_t made_at = 0;
    for (int i = 7; i >= 0; i--)
        made_at = made_at << 8 | std::stoul(first.substr(48 + 2 * (size_t)i, 2), nullptr, 16);
    EXPECT_LT((int64_t)made_at, waits_end) << "the first block after b's return waited out a back-off";
    RecordProperty("block_before_waits_end_s", std::to_string(waits_end - (int64_t)made_at));
    // For the record (no bound of its own): how long the block took after b's return.
    RecordProperty("block_after_return_ms", (int)std::chrono::duration_cast<std::chrono::milliseconds>(
                                                std::chrono::steady_clock::now() - back_at)
                                                .count());
    for (size_t i = 0; i < m_count; i++)
        if (i != c_gone)
            EXPECT_TRUE(m_nodes.stop(i)) << m_nodes.statusText(i);
}

// The nodes' resident memory over a stretch of work, read from /proc by this process alone (no
// command reaches a validator meanwhile, so that the harness's own reads add nothing to what is
// measured): the five from their folders, a transfer placed on the full node every
// ZYR_SOAK_PACE_S seconds (10), ZYR_SOAK_TRANSFERS of them (the seed's 30 at most), for ZYR_SOAK_S
// seconds. Each node's
// resident size every ZYR_SOAK_SAMPLE_S seconds (30) goes to stdout, and the heap's in-use and
// free bytes (the test node's "mem_info") at both ends: a long run's slope by node, with and
// without a mend. Run by hand (ZYR_SOAK_S unset: skipped). A run of 20 minutes or more holds
// the bound the limits page states: past its first 10 minutes no node's resident size grows by
// more than 0.03 MB a minute (an hour: 0.020-0.024 seen; 0.5-1 MB a minute when the gossip table
// kept its messages' bytes the hour).
class NodeFromFolderSoak : public NodeFromFolderBlocks {};

TEST_F(NodeFromFolderSoak, DISABLED_ResidentMemoryOverAStretchOfWork)
{
    auto env_s = [](const char *name, long fallback) {
        const char *v = getenv(name);
        return v && *v ? std::max(1L, atol(v)) : fallback;
    };
    const long total = env_s("ZYR_SOAK_S", 0), pace = env_s("ZYR_SOAK_PACE_S", 10), every = env_s("ZYR_SOAK_SAMPLE_S", 30);
    const size_t transfers = getenv("ZYR_SOAK_TRANSFERS") ? std::min<size_t>(c_payments, (size_t)atol(getenv("ZYR_SOAK_TRANSFERS"))) : c_payments;
    if (!total)
        GTEST_SKIP() << "ZYR_SOAK_S unset";
    start_linked(false);
    ASSERT_FALSE(HasFatalFailure());
    place_orders();
    ASSERT_FALSE(HasFatalFailure());
    auto heap = [&](const char *when) {
        for (size_t i = 0; i < m_count; i++) {
            const ZyrTestNodeReply r = m_nodes.command(i, "{\"op\":\"mem_info\"}");
            printf("heap %s %s pid=%d in_use=%lld free=%lld arena=%lld mapped=%lld sqlite=%lld\n", when, c_names[i],
                   (int)m_nodes.pid(i), (long long)r.num("in_use"), (long long)r.num("free"),
                   (long long)r.num("arena"), (long long)r.num("mapped"), (long long)r.num("sqlite"));
        }
        fflush(stdout);
    };
    heap("start");
    const auto from = std::chrono::steady_clock::now();
    auto elapsed = [&] { return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now() - from).count(); };
    size_t placed = 0;
    long next_place = 0, next_sample = 0;
    constexpr long c_settled_s = 600;           // the first blocks, the caches warming
    constexpr double c_slope_kib_min = 0.03 * 1024;  // the bound past them, KiB a minute
    std::vector<uint64_t> settled(m_count, 0), last(m_count, 0);
    long settled_t = -1, last_t = -1;
    while (elapsed() < total) {
        const long t = elapsed();
        if (t >= next_place && placed < transfers) {
            place_transfer(c_full, placed++);
            next_place = t + pace;
        }
        if (t >= next_sample) {
            printf("rss t=%ld", t);
            for (size_t i = 0; i < m_count; i++) {
                last[i] = zyr_test::resident_bytes(m_nodes.pid(i)) >> 10;
                if (settled_t < 0 && t >= c_settled_s)
                    settled[i] = last[i];
                printf(" %s=%llu", c_names[i], (unsigned long long)last[i]);
            }
            if (settled_t < 0 && t >= c_settled_s)
                settled_t = t;
            last_t = t;
            printf(" (KiB)\n");
            fflush(stdout);
            next_sample = t + every;
        }
        // Until the next transfer's or reading's time (or the end).
        const long due = std::min({total, next_sample, placed < transfers ? next_place : total});
        (void)zyr_test::wait_until([&] { return elapsed() >= due; }, std::chrono::seconds(every + pace),
                                   std::chrono::milliseconds(250));
    }
    heap("end");
    if (total >= 2 * c_settled_s && settled_t >= 0 && last_t - settled_t >= c_settled_s)
        for (size_t i = 0; i < m_count; i++) {
            const double slope = (double(last[i]) - double(settled[i])) / (double(last_t - settled_t) / 60.0);
            printf("slope %s %.1f KiB a minute from t=%ld to t=%ld\n", c_names[i], slope, settled_t, last_t);
            EXPECT_LE(slope, c_slope_kib_min) << c_names[i] << ": " << settled[i] << " KiB at t=" << settled_t << ", "
                                              << last[i] << " KiB at t=" << last_t;
        }
    for (size_t i = 0; i < m_count; i++)
        EXPECT_TRUE(m_nodes.stop(i)) << m_nodes.statusText(i);
}
