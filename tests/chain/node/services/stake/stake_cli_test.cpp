// The "srv_stake" command called as the node's command server calls it: argument words and a
// reply array, on a registered network with its real ledger, stake registry and order groups.
#include "chain/node/blocks_test_support.h"
#include "sdk/io/reactor_test.h"
#include "chain/node/services/stake/stake_cli_test_support.h"
#include "tests/support/zyr_test_packed.h"

#include <json-c/json.h>

#include <string.h>
#include <time.h>

namespace {

using namespace stake_cli_test;

// The first two rows put -H where the command belongs: a valid value still leaves -H itself as the
// unknown command (26), while an invalid value is reported first (2).
TEST_F(StakeCliTest, DispatchReadsOnlyPositionOne)
{
    struct {
        std::initializer_list<const char *> words;
        int rc;
        const char *message;
    } cases[] = {
        {{"-H", "base58", "list", "keys", "-net", "testnet"}, 26, "Command -H not recognized"},
        {{"-H", "sha", "list", "keys", "-net", "testnet"}, 2, "Invalid parameter -H, valid values: -H <hex | base58>"},
        {{"keys", "list", "-net", "testnet"}, 26, "Command keys not recognized"},
        {{"list", "order", "-net", "testnet"}, 21, "Subcommand 'order' not recognized"},
        {{}, 26, "Command requires a subcommand"},
        {{"list"}, 21, "Command 'list' requires a subcommand"},
        {{"list", "keys", "-net", "testnet", "-H", "sha"}, 0, ""},  // -H after the word is not read
        {{"check", "-tx", "0x00"}, 3, "Command 'check' requires parameter -net"},
        {{"check", "-net", "Brindle"}, 3, "Network Brindle not found"},
    };
    for (auto &c : cases) {
        reply_t r;
        run(r, c.words);
        EXPECT_EQ(r.rc, c.rc) << r.text();
        EXPECT_EQ(r.message(), c.message) << r.text();
        // A successful reply holds no error entry, so the code inside the reply is compared for
        // failures alone.
        if (c.rc) {
            EXPECT_EQ(r.code(), c.rc);
        }
    }
    EXPECT_NE(std::string(zyr_chain_net_srv_stake_cli_help()).find("\t\t === Commands for work with stake delegate"),
              std::string::npos);
}

TEST_F(StakeCliTest, ListKeysOfAnEmptyRegistry)
{
    reply_t r;
    run(r, {"list", "keys", "-net", "testnet"});
    ASSERT_EQ(r.rc, 0) << r.text();
    // Compared as a whole text, so the order of the fields counts too: an empty registry still
    // answers with one object, the totals.
    EXPECT_EQ(r.text(), "[[{\"total_keys\":0,\"key_delegating_min_value\":\"0.0\",\"key_delegating_min_value_ticker\":"
                        "\"mTKN\",\"each_validator_max_related_weight\":\"100\"}]]");
}

TEST_F(StakeCliTest, ListKeysPrintsEachKeyAndTheTotals)
{
    zyr_chain_addr_t l_cert = cert_addr(), l_other = node_test::addr(0x42, m_net.id);
    zyr_pkey_t *l_pkey = zyr_pkey_from_enc_key(m_cert->enc_key);
    zyr_hash_fast_t l_tx1 = node_test::hash(0x11), l_tx2 = {};
    zyr_stream_node_addr_t n1{0x000100020003000Aull}, n2{0xBEEF};
    // This key is registered with its full public key and the next one with a hash alone; the
    // listing marks the second with a leading dot.
    zyr_chain_net_srv_stake_key_delegate(&m_net, &l_cert, &l_tx1, u(300), &n1, l_pkey);
    zyr_chain_net_srv_stake_key_delegate(&m_net, &l_other, &l_tx2, u(100), &n2, nullptr);
    free(l_pkey);
    // The limit is stored as a fraction and printed in percent: 0.25 appears below as 25.0.
    zyr_chain_net_srv_stake_set_percent_max(m_net.id, zyr_uint256_scan_decimal("0.25"));

    reply_t all;
    run(all, {"list", "keys", "-net", "testnet"});
    ASSERT_EQ(all.rc, 0) << all.text();
    json_object *l_keys = all.at(0);
    // Two keys and, as the last element, the totals.
    ASSERT_EQ(json_object_array_length(l_keys), 3u) << all.text();
    json_object *k1 = json_object_array_get_idx(l_keys, 0), *k2 = json_object_array_get_idx(l_keys, 1),
                *sum = json_object_array_get_idx(l_keys, 2);
    EXPECT_EQ(str(k1, "pkey_hash"), hex(l_cert.hash));
    EXPECT_EQ(str(k2, "pkey_hash"), "." + hex(l_other.hash));  // no full key known
    EXPECT_EQ(str(k1, "tx_hash"), hex(l_tx1));
    EXPECT_EQ(str(k1, "node_addr"), "0001::0002::0003::000A");
    EXPECT_EQ(str(k1, "sovereign_addr"), "null");
    EXPECT_EQ(str(k1, "sovereign_tax"), "0.0");
    // The full key is known for this entry, yet the plain listing leaves it out.
    EXPECT_FALSE(has(k1, "pkey_full"));
    EXPECT_EQ(str(sum, "total_keys"), "2") << all.text();
    EXPECT_EQ(str(sum, "total_weight_str"), "400");
    // Weights count the smallest unit, with 18 decimals to a coin: 300 + 100 = 400 units are 4 *
    // 10^-16 coins.
    EXPECT_EQ(str(sum, "total_weight_coins"), "0.0000000000000004");
    EXPECT_EQ(str(sum, "each_validator_max_related_weight"), "25.0");
    // the two shares add up to 100 %
    uint256_t s = zyr_uint256_scan_decimal(str(k1, "related_weight").c_str());
    uint256_t t = zyr_uint256_scan_decimal(str(k2, "related_weight").c_str());
    EXPECT_EQ(std::string(zyr_uint256_to_char({s.hi + t.hi, s.lo + t.lo}, nullptr)), "100000000000000000000");

    // -cert wins over -pkey; a filtered listing has no key count.
    reply_t one;
    // The two filters name different keys on purpose, so the entry returned tells which one was
    // used.
    run(one, {"list", "keys", "-net", "testnet", "-pkey", hex(l_other.hash).c_str(), "-cert", "stake-cli-cert"});
    ASSERT_EQ(one.rc, 0) << one.text();
    l_keys = one.at(0);
    ASSERT_EQ(json_object_array_length(l_keys), 2u);
    EXPECT_EQ(str(json_object_array_get_idx(l_keys, 0), "pkey_hash"), hex(l_cert.hash));
    EXPECT_FALSE(has(json_object_array_get_idx(l_keys, 1), "total_keys"));

    struct {
        std::initializer_list<const char *> words;
        int rc;
    } errors[] = {
        {{"list", "keys"}, 2},
        {{"list", "keys", "-net", "Brindle"}, 3},
        {{"list", "keys", "-net", "testnet", "-cert", "no-such-cert"}, 14},
        {{"list", "keys", "-net", "testnet", "-pkey", "nothash"}, 5},
        {{"list", "keys", "-net", "testnet", "-pkey", "0x3333333333333333333333333333333333333333333333333333333333333333"}, 4},
        {{"list", "tx"}, 2},
    };
    for (auto &e : errors) {
        reply_t r;
        run(r, e.words);
        EXPECT_EQ(r.rc, e.rc) << r.text();
        EXPECT_EQ(r.code(), e.rc) << r.text();
    }
}

TEST_F(StakeCliTest, ListTxShowsOnlyPendingDelegationsOldestFirst)
{
    zyr_chain_addr_t a = node_test::addr(0x21, m_net.id), b = node_test::addr(0x22, m_net.id), blank = {};
    // The later transaction is stored first; with times 9 and 1 the expected order can't come from
    // the order of insertion.
    zyr_hash_fast_t l_late = stake_test::store_stake_tx(m_net.ledger, a, 0xAB, u(7), nullptr, uint256_0, "mTKN", 9);
    zyr_hash_fast_t l_early = stake_test::store_stake_tx(m_net.ledger, b, 0xAC, u(8), nullptr, uint256_0, "mTKN", 1);
    zyr_hash_fast_t l_known = stake_test::store_stake_tx(m_net.ledger, b, 0xAD, u(9), nullptr, uint256_0, "mTKN", 2);
    // Five stakes are stored and two may appear: this one has a blank signing address, the next
    // has node address 0, and l_known is already in the registry.
    stake_test::store_stake_tx(m_net.ledger, blank, 0xAE, u(9), nullptr, uint256_0, "mTKN", 3);
    stake_test::store_stake_tx(m_net.ledger, a, 0, u(9), nullptr, uint256_0, "mTKN", 4);
    zyr_stream_node_addr_t n{0xAD};
    // Registers l_known as an active delegation, which takes it off the pending list.
    zyr_chain_net_srv_stake_key_delegate(&m_net, &b, &l_known, u(9), &n, nullptr);

    reply_t r;
    run(r, {"list", "tx", "-net", "testnet"});
    ASSERT_EQ(r.rc, 0) << r.text();
    json_object *l_txs = r.at(0);
    ASSERT_EQ(json_object_array_length(l_txs), 2u) << r.text();
    json_object *t0 = json_object_array_get_idx(l_txs, 0);
    EXPECT_EQ(str(t0, "tx_hash"), hex(l_early));
    EXPECT_EQ(str(json_object_array_get_idx(l_txs, 1), "tx_hash"), hex(l_late));
    EXPECT_EQ(str(t0, "sig_pkey_hash"), hex(b.hash));
    EXPECT_EQ(str(t0, "node_addr"), "0000::0000::0000::00AC");
    EXPECT_EQ(str(t0, "value_mivanto"), "8");

    reply_t v1;
    // The last argument asks for the other form of the reply: the same entries under other field
    // names, with the label and a tab inside the node address text.
    run(v1, {"list", "tx", "-net", "testnet"}, 1);
    t0 = json_object_array_get_idx(v1.at(0), 0);
    EXPECT_EQ(str(t0, "node_address"), "node_address:\t0000::0000::0000::00AC");
    EXPECT_EQ(str(t0, "signing_hash"), hex(b.hash));
}

TEST_F(StakeCliTest, OrderCreateListAndRemove)
{
    reply_t empty;
    run(empty, {"order", "list", "-net", "testnet"});
    EXPECT_EQ(empty.text(), "[[\"No orders found\"]]");

    reply_t fee;
    // Without a kind word the order is a fee order; the "order list fee" further down finds
    // exactly this one.
    run(fee, {"order", "create", "-net", "testnet", "-value", "0.5", "-cert", "stake-cli-cert"});
    ASSERT_EQ(fee.rc, 0) << fee.text();
    EXPECT_EQ(str(fee.at(0), "status"), "success");
    std::string l_fee_key = str(fee.at(0), "order_hash");
    // "0x" and 64 hex digits for a 32-byte hash.
    EXPECT_EQ(l_fee_key.size(), 66u);

    // The tax is a percent between 1.0e-16 and 100, both included; the values are not compared.
    struct {
        const char *tax;
        int rc;
    } taxes[] = {{"100.0", 0}, {"0.0000000000000001", 0}, {"100.000000000000000001", 9}, {"0", 9}};
    for (auto &t : taxes) {
        // Empties the stake registry between the attempts. The orders stay: both accepted ones are
        // still listed afterwards.
        zyr_chain_net_srv_stake_purge(&m_net);
        reply_t r;
        // The minimum of 900 is above the maximum of 100, and the order is accepted all the same.
        run(r, {"order", "create", "validator", "-net", "testnet", "-value_min", "900", "-value_max", "100", "-tax",
                t.tax, "-cert", "stake-cli-cert", "-node_addr", "0x00000000000000AB"});
        EXPECT_EQ(r.rc, t.rc) << t.tax << " " << r.text();
        if (t.rc) {
            EXPECT_EQ(r.message(), "Tax must be lower or equal than 100% and higher or equal than 1.0e-16%");
        }
    }

    reply_t list;
    run(list, {"order", "list", "validator", "-net", "testnet"});
    ASSERT_EQ(list.rc, 0) << list.text();
    json_object *l_orders = list.at(0);
    // Two of the four taxes were accepted, and the fee order created earlier is not a validator's
    // order.
    ASSERT_EQ(json_object_array_length(l_orders), 2u) << list.text();
    for (size_t i = 0; i < 2; i++)
        EXPECT_FALSE(has(json_object_array_get_idx(l_orders, i), "timestamp"));
    // json-c lends this pointer without a reference of its own: it lives as long as the reply and
    // is not released here.
    json_object *l_ext = nullptr;
    ASSERT_TRUE(json_object_object_get_ex(json_object_array_get_idx(l_orders, 0), "external_params", &l_ext));
    // The maximum of 100 units shown in coins: 100 * 10^-18 = 10^-16.
    EXPECT_EQ(str(l_ext, "maximum_value"), "0.0000000000000001");

    reply_t fees;
    run(fees, {"order", "list", "fee", "-net", "testnet"});
    ASSERT_EQ(json_object_array_length(fees.at(0)), 1u) << fees.text();

    // Remove takes the key in Base58 as well.
    zyr_hash_fast_t l_hash;
    ASSERT_EQ(zyr_chain_hash_fast_from_str(l_fee_key.c_str(), &l_hash), 0);
    // The helper allocates the text; it serves both removals and is freed after the second.
    char *l_b58 = zyr_enc_base58_encode_to_str(l_hash.raw, sizeof l_hash.raw);
    reply_t rm;
    run(rm, {"order", "remove", "-net", "testnet", "-order", l_b58});
    EXPECT_EQ(rm.rc, 0) << rm.text();
    reply_t again;
    // The same command again now fails with 14, which proves that the first one really removed the
    // order.
    run(again, {"order", "remove", "-net", "testnet", "-order", l_b58});
    EXPECT_EQ(again.rc, 14) << again.text();
    free(l_b58);

    struct {
        std::initializer_list<const char *> words;
        int rc;
    } errors[] = {
        {{"order", "list"}, 2},
        {{"order", "list", "-net", "Brindle"}, 4},
        {{"order", "sell", "-net", "testnet"}, 17},
        {{"order", "create", "-net", "testnet", "-value", "abc", "-cert", "stake-cli-cert"}, 3},
        {{"order", "create", "-net", "testnet", "-value", "5", "-cert", "no-such-cert"}, 5},
        {{"order", "create", "validator", "-net", "testnet", "-value_min", "1", "-value_max", "2", "-tax", "1.0",
          "-cert", "stake-cli-cert", "-node_addr", "nowhere"},
         11},
    };
    // The codes belong to the subcommand: an unknown network is 4 here, but 3 for "list keys".
    for (auto &e : errors) {
        reply_t r;
        run(r, e.words);
        EXPECT_EQ(r.rc, e.rc) << r.text();
    }
}

TEST_F(StakeCliTest, PkeyShowAndRewardArguments)
{
    zyr_chain_addr_t l_cert = cert_addr();
    zyr_pkey_t *l_pkey = zyr_pkey_from_enc_key(m_cert->enc_key);
    zyr_hash_fast_t l_tx = node_test::hash(0x11);
    zyr_stream_node_addr_t n{0xA1};
    zyr_chain_net_srv_stake_key_delegate(&m_net, &l_cert, &l_tx, u(300), &n, l_pkey);
    // Made from the same key object the registry was given, so the reply has to print exactly this
    // text.
    char *l_expected = zyr_pkey_to_str(l_pkey, "hex");
    free(l_pkey);
    std::string l_hash = hex(l_cert.hash);
    reply_t r;
    run(r, {"pkey_show", "-net", "testnet", "-pkey", l_hash.c_str()});
    ASSERT_EQ(r.rc, 0) << r.text();
    EXPECT_EQ(str(r.at(0), "hash"), l_hash);
    EXPECT_EQ(str(r.at(0), "pkey"), l_expected);
    free(l_expected);

    // The code inside the reply and the command's return value are listed apart because they can
    // differ: a missing -pkey reports code 2 and returns -13.
    struct {
        std::initializer_list<const char *> words;
        int code, rc;
    } errors[] = {
        {{"pkey_show", "-pkey", "x"}, 2, 2},
        {{"pkey_show", "-net", "testnet"}, 2, -13},
        {{"pkey_show", "-net", "testnet", "-pkey", "nothash"}, 9, 9},
        {{"pkey_show", "-net", "testnet", "-pkey", "0x4444444444444444444444444444444444444444444444444444444444444444"},
         9, -25},
        {{"reward"}, 27, 27},
        {{"reward", "-net", "Brindle"}, 28, 28},
        {{"reward", "-net", "testnet", "-date_from", "24x101"}, 35, 35},
        {{"reward", "-net", "testnet", "-node_addr", "nowhere"}, 29, 29},
        {{"reward", "-node_addr", "0x00000000000000A1"}, 33, 33},
        {{"check", "-net", "testnet"}, 2, 2},
        {{"check", "-net", "testnet", "-tx", "nothash"}, 4, 4},
        {{"check", "-net", "testnet", "-tx", "0x4444444444444444444444444444444444444444444444444444444444444444"}, 7,
         7},
    };
    // An unparsable hash and an unknown one share code 9 in "pkey_show"; the return value, 9 or
    // -25, tells them apart.
    for (auto &e : errors) {
        reply_t e_r;
        run(e_r, e.words);
        EXPECT_EQ(e_r.code(), e.code) << e_r.text();
        EXPECT_EQ(e_r.rc, e.rc) << e_r.text();
    }
    // Non-numeric paging reads as 0: the arguments pass and the report itself runs (and
    // refuses this chain, which has no datum walk).
    reply_t rep;
    run(rep, {"reward", "-net", "testnet", "-limit", "many", "-offset", "x", "-date_to", "240101"});
    EXPECT_EQ(rep.code(), -1) << rep.text();
}

TEST_F(StakeCliTest, DecreesNeedARootCertificateAndAnAnchorChain)
{
    // Without an anchor chain the value decrees stop before reading the certificate.
    for (const char *sub : {"min_value", "max_weight"}) {
        reply_t r;
        // No certificate is named here, yet the answer is 22 for the missing chain, so the chain
        // is looked for first.
        run(r, {sub, "-net", "testnet"});
        EXPECT_EQ(r.rc, 22) << sub << r.text();
        EXPECT_EQ(r.message(), "No chain supported anchor datum type");
    }
    // The chain is in place before the next group, so that 22 can no longer hide the certificate's
    // refusal.
    zyr_chain_t *l_zero = add_decree_chain();
    // A certificate outside the root keys is refused by every decree subcommand.
    struct {
        std::initializer_list<const char *> words;
    } not_root[] = {
        {{"approve", "-net", "testnet", "-poa_cert", "stake-cli-cert", "-tx", "0x00"}},
        {{"min_value", "-net", "testnet", "-poa_cert", "stake-cli-cert", "-value", "5"}},
        {{"max_weight", "-net", "testnet", "-poa_cert", "stake-cli-cert", "-percent", "5.0"}},
        {{"pkey_update", "-net", "testnet", "-poa_cert", "stake-cli-cert", "-pkey_hash", "0x00"}},
    };
    // The zero hashes in these rows are placeholders: the certificate is refused before their
    // values matter.
    for (auto &c : not_root) {
        reply_t r;
        run(r, c.words);
        EXPECT_EQ(r.rc, 18) << r.text();
        EXPECT_EQ(r.message(), "Specified certificate is not PoA root one");
    }
    // The same certificate is a root from here on, so the commands below get past the check that
    // just refused them.
    make_root();
    struct {
        const char *percent;
        int rc;
        uint64_t share;  // mivanto of the 18-decimal share
    } weights[] = {{"100", 25, 0}, {"100.0", 25, 0}, {"99.5", 0, 995000000000000000ull}, {"25", 0, 250000000000000000ull},
                 {"0", 2, 0}};
    // The percent becomes a fraction with 18 decimals: 99.5 is 0.995, stored as 995 * 10^15. A
    // full 100 is refused with 25, and 0 with 2.
    for (auto &w : weights) {
        reply_t r;
        run(r, {"max_weight", "-net", "testnet", "-poa_cert", "stake-cli-cert", "-percent", w.percent});
        EXPECT_EQ(r.rc, w.rc) << w.percent << r.text();
        if (w.rc)
            continue;
        EXPECT_EQ(str(r.at(0), "status"), "success");
        // The reply gives the hash alone, so the decree is fetched from the chain's mempool to see
        // what was issued; the test frees the datum.
        zyr_chain_datum_t *d = zyr_chain_mempool_datum_get(l_zero, str(r.at(0), "decree_hash").c_str());
        ASSERT_NE(d, nullptr);
        auto *l_decree = (const zyr_chain_datum_decree_t *)d->data;
        // value_of copies the field out first: gtest takes its arguments by reference, and a field
        // of a packed struct can't be bound to one.
        EXPECT_EQ(zyr_test::value_of(l_decree->sub_type), ZYR_CHAIN_DATUM_DECREE_COMMON_SUBTYPE_VALIDATOR_MAX_WEIGHT);
        uint256_t l_share;
        // The share is the payload of the decree's first parameter, right behind that parameter's
        // header. It may be unaligned and is therefore copied.
        memcpy(&l_share, l_decree->data_n_signs + ZYR_TSD_HEADER_SIZE, sizeof l_share);
        EXPECT_EQ((uint64_t)l_share.lo, w.share);
        free(d);
    }
    reply_t mv;
    run(mv, {"min_value", "-net", "testnet", "-poa_cert", "stake-cli-cert", "-value", "2.5"});
    EXPECT_EQ(mv.rc, 0) << mv.text();

    // A transaction the approval refuses.
    reply_t ap;
    // With the root certificate and the chain in place, the unknown transaction is the one thing
    // left to refuse.
    run(ap, {"approve", "-net", "testnet", "-poa_cert", "stake-cli-cert", "-tx",
             "0x5555555555555555555555555555555555555555555555555555555555555555"});
    EXPECT_EQ(ap.rc, 19) << ap.text();
    EXPECT_EQ(ap.message(), "Approve decree error");
}

TEST_F(StakeCliTest, PkeyUpdateChecksTheKeyBeforeTheAnchorChain)
{
    // The root is set but the anchor chain is not, so a key error and a missing chain give
    // different codes: 15 and 19.
    make_root();
    zyr_chain_addr_t l_cert = cert_addr();
    zyr_hash_fast_t l_tx = node_test::hash(0x11);
    zyr_stream_node_addr_t n{0xA1};
    // Registered by hash alone, which is the state the update is for: the registry does not yet
    // hold the full key.
    zyr_chain_net_srv_stake_key_delegate(&m_net, &l_cert, &l_tx, u(300), &n, nullptr);
    zyr_pkey_t *l_pkey = zyr_pkey_from_enc_key(m_cert->enc_key);
    char *l_full = zyr_pkey_to_str(l_pkey, "hex");
    free(l_pkey);
    std::string l_hash = hex(l_cert.hash);
    // -pkey_hash wins over -pkey_full: no chain knows the key by its hash.
    reply_t both;
    run(both, {"pkey_update", "-net", "testnet", "-poa_cert", "stake-cli-cert", "-pkey_full", l_full, "-pkey_hash",
               l_hash.c_str()});
    EXPECT_EQ(both.rc, 15) << both.text();
    // Every key check passes; there is no anchor chain to issue the decree for.
    reply_t full;
    run(full, {"pkey_update", "-net", "testnet", "-poa_cert", "stake-cli-cert", "-pkey_full", l_full});
    EXPECT_EQ(full.rc, 19) << full.text();
    EXPECT_EQ(full.message(), "pkey update decree error");
    add_decree_chain();
    reply_t ok;
    // The same words as before; the new chain is the sole difference between 19 and success.
    run(ok, {"pkey_update", "-net", "testnet", "-poa_cert", "stake-cli-cert", "-pkey_full", l_full});
    EXPECT_EQ(ok.rc, 0) << ok.text();
    free(l_full);
    reply_t unknown;
    run(unknown, {"pkey_update", "-net", "testnet", "-poa_cert", "stake-cli-cert", "-pkey_full", "nokey"});
    EXPECT_EQ(unknown.rc, 15) << unknown.text();
}

TEST_F(StakeCliTest, DelegateByCertificateAndByValidatorOrder)
{
    // Both tickers are needed: the stake is locked in mTKN and the fee is paid in TKN.
    fund(100000, "mTKN");
    fund(100000, "TKN");
    reply_t r;
    run(r, {"delegate", "-net", "testnet", "-w", "stakeowner", "-cert", "stake-cli-cert", "-value", "300", "-fee", "5",
            "-node_addr", "0001::0002::0003::0004"});
    ASSERT_EQ(r.rc, 0) << r.text();
    EXPECT_EQ(str(r.at(0), "status"), "success");
    // This transaction belongs to the test. l_stake points into it, so the free comes after the
    // last look at the output.
    zyr_chain_datum_tx_t *l_tx = tx_of(m_chain, str(r.at(0), "tx_hash"));
    const zyr_chain_tx_out_cond_t *l_stake = stake_out(l_tx);
    ASSERT_NE(l_stake, nullptr);
    EXPECT_EQ((uint64_t)l_stake->value.lo, 300u);
    EXPECT_EQ(zyr_test::value_of(l_stake->subtype_body.srv_stake_pos_delegate.signer_node_addr), 0x0001000200030004ull);
    EXPECT_EQ(l_stake->subtype_body.srv_stake_pos_delegate.signing_addr.hash.raw[0], cert_addr().hash.raw[0]);
    // Delegating by one's own certificate involves no tax, so the output carries no address to pay
    // it to.
    EXPECT_EQ(zyr_tsd_find(l_stake->tsd, l_stake->tsd_size, ZYR_CHAIN_TX_OUT_COND_TSD_ADDR), nullptr);
    free(l_tx);

    // A validator's order: its minimum and maximum are accepted, one mivanto beyond is not.
    reply_t order;
    run(order, {"order", "create", "validator", "-net", "testnet", "-value_min", "100", "-value_max", "200", "-tax",
                "10.0", "-cert", "stake-cli-cert", "-node_addr", "0x00000000000000AB"});
    ASSERT_EQ(order.rc, 0) << order.text();
    std::string l_order = str(order.at(0), "order_hash");
    struct {
        const char *value;
        int rc;
    } values[] = {{"100", 0}, {"200", 0}, {"99", 22}, {"201", 23}};
    // Both bounds are included: 100 and 200 pass, 99 is refused as too small (22) and 201 as too
    // large (23).
    for (auto &v : values) {
        reply_t d;
        // Neither a certificate nor a node address is given: the order supplies the key and the
        // node.
        run(d, {"delegate", "-net", "testnet", "-w", "stakeowner", "-order", l_order.c_str(), "-value", v.value, "-fee",
                "5"});
        EXPECT_EQ(d.rc, v.rc) << v.value << d.text();
        if (v.rc)
            continue;
        l_tx = tx_of(m_chain, str(d.at(0), "tx_hash"));
        l_stake = stake_out(l_tx);
        ASSERT_NE(l_stake, nullptr);
        // the order's node, the order's tax as a fraction, the tax to the wallet's address
        EXPECT_EQ(zyr_test::value_of(l_stake->subtype_body.srv_stake_pos_delegate.signer_node_addr), 0xABull);
        const zyr_tsd_t *l_tax = zyr_tsd_find(l_stake->tsd, l_stake->tsd_size, ZYR_CHAIN_TX_OUT_COND_TSD_VALUE);
        ASSERT_NE(l_tax, nullptr);
        uint256_t l_fraction;
        memcpy(&l_fraction, l_tax->data, sizeof l_fraction);
        // 10.0 percent is the fraction 0.1, which is 10^17 with 18 decimals.
        EXPECT_EQ((uint64_t)l_fraction.lo, 100000000000000000ull);
        const zyr_tsd_t *l_addr = zyr_tsd_find(l_stake->tsd, l_stake->tsd_size, ZYR_CHAIN_TX_OUT_COND_TSD_ADDR);
        ASSERT_NE(l_addr, nullptr);
        EXPECT_EQ(memcmp(l_addr->data, &m_owner, sizeof m_owner), 0);
        free(l_tx);
    }

    // An order rewritten by someone else (here: a higher tax) no longer verifies and names no key.
    zyr_chain_net_srv_order_t *l_stored = zyr_chain_net_srv_order_find_by_hash_str(&m_net, l_order.c_str());
    ASSERT_NE(l_stored, nullptr);
    // The size is needed twice: for the hash of the changed order and for storing it.
    size_t l_size = zyr_chain_net_srv_order_get_size(l_stored, SIZE_MAX);
    l_stored->ext_n_sign[0] ^= 0x01;
    zyr_hash_fast_t l_forged_hash;
    // The changed order is stored under the hash of its new bytes, so the lookup by key matches
    // and the broken signature is what remains to refuse it.
    zyr_hash_fast(l_stored, l_size, &l_forged_hash);
    std::string l_forged = hex(l_forged_hash);
    ASSERT_EQ(zyr_global_db_set_sync("testnet.orders", l_forged.c_str(), l_stored, l_size, false), 0);
    free(l_stored);
    reply_t forged;
    run(forged, {"delegate", "-net", "testnet", "-w", "stakeowner", "-order", l_forged.c_str(), "-value", "150",
                 "-fee", "5"});
    EXPECT_EQ(forged.rc, 11) << forged.text();
    EXPECT_EQ(forged.message(), "Specified order not found");

    // A validator's order priced in the native ticker.
    uint8_t l_ext[64] = {};
    uint256_t l_tax = zyr_uint256_scan_decimal("10.0"), l_max = u(1000), l_price = u(100);
    // The parameters start with the tax, and the maximum follows at byte 32.
    memcpy(l_ext, &l_tax, sizeof l_tax);
    memcpy(l_ext + 32, &l_max, sizeof l_max);
    zyr_hash_fast_t l_blank = {};
    // Composed directly to get the ticker "TKN" into a properly signed order.
    zyr_chain_net_srv_order_t *l_native = zyr_chain_net_srv_order_compose(
        &m_net, SERV_DIR_SELL, ZYR_CHAIN_NET_SRV_STAKE_ORDER_UID, 0xAB, &l_blank, &l_price, 34, "TKN", l_ext,
        sizeof l_ext, 1, nullptr, 0, m_cert->enc_key);
    ASSERT_NE(l_native, nullptr);
    char *l_native_key = zyr_chain_net_srv_order_save(&m_net, l_native, true);
    free(l_native);
    ASSERT_NE(l_native_key, nullptr);
    reply_t native;
    // The value of 100 equals the order's price and is below its maximum of 1000, so the refusal
    // with 12 comes from the ticker.
    run(native, {"delegate", "-net", "testnet", "-w", "stakeowner", "-order", l_native_key, "-value", "100", "-fee",
                 "5"});
    // The key's text is the test's to free, after the command has used it.
    free(l_native_key);
    EXPECT_EQ(native.rc, 12) << native.text();

    struct {
        std::initializer_list<const char *> words;
        int rc;
    } errors[] = {
        {{"delegate", "-net", "testnet", "-w", "stakeowner", "-value", "5"}, 2},
        {{"delegate", "-net", "testnet", "-w", "stakeowner", "-cert", "stake-cli-cert"}, 2},
        {{"delegate", "-net", "testnet", "-w", "stakeowner", "-pkey_full", "nokey", "-value", "5"}, 9},
        {{"delegate", "-net", "testnet", "-w", "stakeowner", "-cert", "stake-cli-cert", "-value", "5", "-node_addr",
          "here"},
         10},
        {{"delegate", "-net", "testnet", "-w", "stakeowner", "-cert", "stake-cli-cert", "-value", "5", "-node_addr",
          "0xAB"},
         2},  // no -fee
        {{"delegate", "-net", "testnet", "-w", "nobody", "-cert", "stake-cli-cert", "-value", "5", "-node_addr",
          "0xAB", "-fee", "1"},
         5},
        {{"delegate", "-net", "testnet", "-w", "stakeowner", "-order", "0x00", "-value", "5", "-fee", "1"}, 11},
    };
    // The row with the address "here" lacks a fee as well and still gets 10, so the node address
    // is parsed before the missing fee is noticed.
    for (auto &e : errors) {
        reply_t er;
        run(er, e.words);
        EXPECT_EQ(er.rc, e.rc) << er.text();
    }
}

// Creating a staker's order already locks the tokens, so the delegation has to spend that output
// and not the wallet's coins.
TEST_F(StakeCliTest, DelegateOnAStakersOrderTakesItsLockedValue)
{
    fund(100000, "mTKN");
    fund(100000, "TKN");
    reply_t order;
    run(order, {"order", "create", "staker", "-net", "testnet", "-w", "stakeowner", "-value", "400", "-fee", "5",
                "-tax", "100.0", "-cert", "stake-cli-cert"});
    ASSERT_EQ(order.rc, 0) << order.text();
    // Puts the order's transaction in the ledger; its hash is what the delegation's conditional
    // input must name below.
    zyr_hash_fast_t l_cond = settle(str(order.at(0), "tx_hash"));
    reply_t listed;
    run(listed, {"order", "list", "staker", "-net", "testnet"});
    json_object *l_params = nullptr;
    ASSERT_TRUE(json_object_object_get_ex(json_object_array_get_idx(listed.at(0), 0), "conditional_tx_params",
                                          &l_params))
        << listed.text();
    EXPECT_EQ(str(l_params, "sovereign_tax"), "100.0");  // the fraction 1.0 shown in percent

    reply_t d;
    // The value of 7 differs from the order's 400 on purpose: the result shows that the locked
    // value is taken and this argument is not.
    run(d, {"delegate", "-net", "testnet", "-w", "stakeowner", "-order", str(order.at(0), "order_hash").c_str(),
            "-cert", "stake-cli-cert", "-value", "7", "-fee", "5", "-node_addr", "0x00000000000000AB"});
    ASSERT_EQ(d.rc, 0) << d.text();
    zyr_chain_datum_tx_t *l_tx = tx_of(m_chain, str(d.at(0), "tx_hash"));
    const zyr_chain_tx_out_cond_t *l_stake = stake_out(l_tx);
    ASSERT_NE(l_stake, nullptr);
    EXPECT_EQ((uint64_t)l_stake->value.lo, 400u);
    auto *l_in = (const zyr_chain_tx_in_cond_t *)zyr_chain_datum_tx_item_get_nth(l_tx, ZYR_CHAIN_TX_ITEM_TYPE_IN_COND, 0);
    ASSERT_NE(l_in, nullptr);
    // The input points at the order's transaction, which proves that the 400 come from there.
    EXPECT_EQ(memcmp(&l_in->prev_hash, &l_cond, sizeof l_cond), 0);
    free(l_tx);
}

TEST_F(StakeCliTest, UpdateChecksTheMinimumAndTheTransaction)
{
    fund(100000, "mTKN");
    // The fee below is 0.5 coin, or 5 * 10^17 units, so the wallet gets a whole coin of 10^18
    // units.
    fund(1000000000000000000ull, "TKN");
    zyr_hash_fast_t l_stake = settled_stake();
    std::string l_hash = hex(l_stake);
    // 250 units are the 0.00000000000000025 coins quoted in the expected message; the rows below
    // try 249 and 250.
    zyr_chain_net_srv_stake_set_allowed_min_value(m_net.id, u(250));
    struct {
        const char *tx, *value;
        int code, rc;
        const char *message;
    } cases[] = {
        {l_hash.c_str(), "249", 3, -25, "New delegation value should be not less than service required minimum "
                                         "0.00000000000000025"},
        {"nothash", "300", 11, -21, "Transaction nothash not found"},
        {l_hash.c_str(), "250", -1, 0, ""},
    };
    // The table keeps pointers into l_hash, which therefore has to outlive it. A code of -1 stands
    // for a reply without an error.
    for (auto &c : cases) {
        reply_t r;
        run(r, {"update", "-net", "testnet", "-w", "stakeowner", "-tx", c.tx, "-value", c.value, "-fee", "0.5"});
        EXPECT_EQ(r.rc, c.rc) << r.text();
        EXPECT_EQ(r.code(), c.code) << r.text();
        EXPECT_EQ(r.message(), c.message);
        if (c.rc)
            continue;
        EXPECT_EQ(str(r.at(0), "message"), "Delegated m-tokens value will change");
        // The update is a new transaction in the mempool, while the settled stake itself stays as
        // it is.
        zyr_chain_datum_tx_t *l_tx = tx_of(m_chain, str(r.at(0), "hash"));
        ASSERT_NE(l_tx, nullptr);
        EXPECT_EQ((uint64_t)stake_out(l_tx)->value.lo, 250u);
        // "0.5" is a coin amount: the fee item holds 5 * 10^17 mivanto.
        const zyr_chain_tx_out_cond_t *l_fee =
            zyr_chain_datum_tx_out_cond_get(l_tx, ZYR_CHAIN_TX_OUT_COND_SUBTYPE_FEE, nullptr);
        ASSERT_NE(l_fee, nullptr);
        EXPECT_EQ((uint64_t)l_fee->value.lo, 500000000000000000ull);
        free(l_tx);
    }
    // Without a stake context the minimum is 0 and an update by certificate finds no key.
    zyr_chain_net_srv_stake_net_remove(m_net.id);
    reply_t by_cert;
    run(by_cert, {"update", "-net", "testnet", "-w", "stakeowner", "-cert", "stake-cli-cert", "-value", "1", "-fee", "1"});
    EXPECT_EQ(by_cert.code(), 9) << by_cert.text();
    EXPECT_EQ(by_cert.rc, -25);
    // Puts a context back, so the fixture is left with the one it had set up.
    ASSERT_EQ(zyr_chain_net_srv_stake_net_add(m_net.id, uint256_0, uint256_0), 0);
}

TEST_F(StakeCliTest, InvalidateReturnsTheStakeToItsOwner)
{
    fund(100000, "mTKN");
    fund(100000, "TKN");
    // A stake of 300 that the ledger already knows, which is the value the owner has to get back
    // at the end.
    zyr_hash_fast_t l_stake = settled_stake();
    std::string l_hash = hex(l_stake);
    zyr_chain_addr_t l_signing = cert_addr();
    zyr_stream_node_addr_t n{0xAB};

    // Still delegated: the key must be revoked first.
    zyr_chain_net_srv_stake_key_delegate(&m_net, &l_signing, &l_stake, u(300), &n, nullptr);
    reply_t active;
    run(active, {"invalidate", "-net", "testnet", "-w", "stakeowner", "-fee", "5", "-tx", l_hash.c_str()});
    EXPECT_EQ(active.rc, 15) << active.text();
    // The decree form removes it: it names the key and node of the registry record.
    add_decree_chain();
    make_root();
    reply_t decree;
    // Needs no wallet and no fee, because a decree is signed by the root certificate and moves no
    // coins.
    run(decree, {"invalidate", "-net", "testnet", "-poa_cert", "stake-cli-cert", "-cert", "stake-cli-cert"});
    ASSERT_EQ(decree.rc, 0) << decree.text();
    EXPECT_EQ(str(decree.at(0), "decree").size(), 66u);
    reply_t no_record;
    run(no_record, {"invalidate", "-net", "testnet", "-poa_cert", "stake-cli-cert", "-tx", l_hash.c_str()});
    EXPECT_EQ(no_record.rc, 28) << no_record.text();
    // The test drops the registry record itself, so that the commands below meet a key that is no
    // longer delegated.
    zyr_chain_net_srv_stake_key_invalidate(&l_signing);

    reply_t absent;
    // A certificate is looked up through the registry, which no longer has its key; the
    // transaction hash used next still works.
    run(absent, {"invalidate", "-net", "testnet", "-w", "stakeowner", "-fee", "5", "-cert", "stake-cli-cert"});
    EXPECT_EQ(absent.rc, 11) << absent.text();

    reply_t r;
    // With both a wallet and a root certificate given, the wallet form is taken: the reply names a
    // transaction and not a decree.
    run(r, {"invalidate", "-net", "testnet", "-w", "stakeowner", "-poa_cert", "stake-cli-cert", "-fee", "5", "-tx",
            l_hash.c_str()});
    ASSERT_EQ(r.rc, 0) << r.text();
    EXPECT_EQ(str(r.at(0), "message"), "All m-tokens successfully returned to owner");
    EXPECT_TRUE(has(r.at(0), "sign"));
    zyr_chain_datum_tx_t *l_tx = tx_of(m_chain, str(r.at(0), "tx_hash"));
    ASSERT_NE(l_tx, nullptr);
    // The first standard output is the returned stake: all 300 in mTKN to the owner, with the fee
    // not taken from it.
    auto *l_back = (const zyr_chain_tx_out_std_t *)zyr_chain_datum_tx_item_get_nth(l_tx, ZYR_CHAIN_TX_ITEM_TYPE_OUT_STD, 0);
    ASSERT_NE(l_back, nullptr);
    EXPECT_EQ((uint64_t)l_back->value.lo, 300u);
    EXPECT_STREQ(l_back->token, "mTKN");
    EXPECT_EQ(memcmp(&l_back->addr, &m_owner, sizeof m_owner), 0);
    free(l_tx);

    reply_t unknown;
    run(unknown, {"invalidate", "-net", "testnet", "-w", "stakeowner", "-fee", "5", "-tx", "nothash"});
    EXPECT_EQ(unknown.rc, 12) << unknown.text();
    EXPECT_EQ(unknown.message(), "Transaction nothash not found");
}

TEST_F(StakeCliTest, PkeyShowOfAHashOnlyKeyAsksTheBlocksChain)
{
    zyr_chain_t *l_blocks = zyr_chain_create("testnet", "blocks", m_net.id, 3);
    ASSERT_NE(l_blocks, nullptr);
    m_chains.push_back(l_blocks);
    // push_back may move the vector's storage, so the network's pointer and count are set again
    // after the chain was added.
    m_net.chains = m_chains.data();
    m_net.chains_count = m_chains.size();
    node_test::BlockChainScope l_scope(l_blocks);
    // A block without this key's signature comes first, so the search has to go on to the next
    // block.
    l_scope.add({}, nullptr);
    l_scope.add({}, m_cert->enc_key);  // the key signed a block
    zyr_chain_addr_t l_cert = cert_addr();
    zyr_hash_fast_t l_tx = node_test::hash(0x11);
    zyr_stream_node_addr_t n{0xA1};
    // With nullptr for the full key the registry can't answer by itself, and the text expected
    // below has to come from the signed block.
    zyr_chain_net_srv_stake_key_delegate(&m_net, &l_cert, &l_tx, u(300), &n, nullptr);  // hash only
    zyr_pkey_t *l_pkey = zyr_pkey_from_enc_key(m_cert->enc_key);
    char *l_expected = zyr_pkey_to_str(l_pkey, "hex");
    free(l_pkey);
    std::string l_hash = hex(l_cert.hash);
    reply_t r;
    run(r, {"pkey_show", "-net", "testnet", "-pkey", l_hash.c_str()});
    ASSERT_EQ(r.rc, 0) << r.text();
    EXPECT_EQ(str(r.at(0), "pkey"), l_expected);
    free(l_expected);
}

TEST_F(StakeCliTest, CheckReportsTheValidatorCheckFailures)
{
    ASSERT_NE(add_cluster("testnet.nodes.*", 0), nullptr);
    zyr_chain_addr_t l_key = cert_addr();
    zyr_hash_fast_t l_stake = stake_test::store_stake_tx(m_net.ledger, l_key, 0x00010002000300AAull, u(5), nullptr,
                                                         uint256_0, "mTKN");
    reply_t r;
    run(r, {"check", "-net", "testnet", "-tx", hex(l_stake).c_str()});
    EXPECT_EQ(r.rc, 9) << r.text();
    EXPECT_EQ(r.message(), "Node not found in base");

    // A node record of a port nobody listens on: no answer within the connect time.
    std::vector<uint8_t> l_rec(84 + 9, 0);
    memcpy(l_rec.data() + 83, "127.0.0.1", 9);
    l_rec[82] = 9;
    const uint16_t l_port = 1;
    memcpy(l_rec.data() + 80, &l_port, 2);
    ASSERT_EQ(zyr_global_db_set_sync("testnet.nodes.list", "0001::0002::0003::00AA", l_rec.data(), l_rec.size(), false),
              0);
    // A connection needs a running reactor; whatever an earlier test left behind is stopped before
    // a new one starts.
    zyr_events_stop_all();
    zyr_proc_thread_deinit();
    {
        zyr_test::reactor_scope l_reactor;
        ASSERT_TRUE(l_reactor.ok);
        reply_t late;
        run(late, {"check", "-net", "testnet", "-tx", hex(l_stake).c_str()});
        EXPECT_EQ(late.rc, 12) << late.text();
        EXPECT_EQ(late.message(), "No response from node");
    }
}

TEST_F(StakeCliTest, InvalidateAfterAnUpdateReturnsTheUpdatedValue)
{
    fund(100000, "mTKN");
    fund(100000, "TKN");
    zyr_hash_fast_t l_first = settled_stake("300");
    std::string l_first_text = hex(l_first);
    reply_t up;
    run(up, {"update", "-net", "testnet", "-w", "stakeowner", "-tx", l_first_text.c_str(), "-value", "250", "-fee", "5"});
    ASSERT_EQ(up.rc, 0) << up.text();
    // From here on the stake lives in the update's transaction, and the first one is just its
    // origin.
    zyr_hash_fast_t l_update = settle(str(up.at(0), "hash"));
    int l_idx = 0;
    // Called for l_idx: the position of the stake output in the first transaction, which the next
    // step marks as spent.
    ASSERT_NE(zyr_chain_datum_tx_out_cond_get(zyr_ledger_tx_find_datum_by_hash(m_net.ledger, &l_first, nullptr, false),
                                              ZYR_CHAIN_TX_OUT_COND_SUBTYPE_SRV_STAKE_POS_DELEGATE, &l_idx),
              nullptr);
    // The test records the spending itself, naming the update as the spender; that link leads from
    // the old hash to the current stake.
    ASSERT_EQ(zyr_ledger_pvt_tx_out_spend(m_net.ledger, &l_first, l_idx, &l_update, 1700000100), 0);

    reply_t r;
    // The caller still gives the first hash. The command has to follow the chain of updates and
    // spend its last output.
    run(r, {"invalidate", "-net", "testnet", "-w", "stakeowner", "-fee", "5", "-tx", l_first_text.c_str()});
    ASSERT_EQ(r.rc, 0) << r.text();
    zyr_chain_datum_tx_t *l_tx = tx_of(m_chain, str(r.at(0), "tx_hash"));
    ASSERT_NE(l_tx, nullptr);
    auto *l_in = (const zyr_chain_tx_in_cond_t *)zyr_chain_datum_tx_item_get_nth(l_tx, ZYR_CHAIN_TX_ITEM_TYPE_IN_COND, 0);
    ASSERT_NE(l_in, nullptr);
    EXPECT_EQ(memcmp(&l_in->prev_hash, &l_update, sizeof l_update), 0);
    auto *l_back = (const zyr_chain_tx_out_std_t *)zyr_chain_datum_tx_item_get_nth(l_tx, ZYR_CHAIN_TX_ITEM_TYPE_OUT_STD, 0);
    ASSERT_NE(l_back, nullptr);
    // 250 and not the original 300: the value of the update is what is locked now.
    EXPECT_EQ((uint64_t)l_back->value.lo, 250u);
    EXPECT_EQ(memcmp(&l_back->addr, &m_owner, sizeof m_owner), 0);
    free(l_tx);
}

// The transaction chain's datums as its chain type would iterate them (rewards report).
std::vector<zyr_chain_datum_t *> g_cli_datums;
// The public iterator must stay the first member: the callbacks receive its address and cast it
// back to this struct to reach the position.
struct cli_iter {
    zyr_chain_datum_iter_t iter;
    size_t pos;
};
// Every move goes through here. The position is stored even when it is past the end; then nullptr
// is returned and the current datum stays unchanged.
zyr_chain_datum_t *s_cli_at(zyr_chain_datum_iter_t *a_it, size_t a_pos)
{
    ((cli_iter *)a_it)->pos = a_pos;
    return a_pos < g_cli_datums.size() ? (a_it->cur = g_cli_datums[a_pos]) : nullptr;
}
zyr_chain_datum_iter_t *s_cli_create(zyr_chain_t *a_chain)
{
    // The braces zero the fields not set here. s_cli_delete casts back to this type, so the delete
    // matches this new.
    auto *t = new cli_iter{};
    t->iter.chain = a_chain;
    t->iter.token_ticker = "TKN";
    return &t->iter;
}
zyr_chain_datum_t *s_cli_first(zyr_chain_datum_iter_t *it) { return s_cli_at(it, 0); }
// On an empty list size() - 1 wraps to the largest size_t, and the bound test in s_cli_at turns
// that into nullptr.
zyr_chain_datum_t *s_cli_last(zyr_chain_datum_iter_t *it) { return s_cli_at(it, g_cli_datums.size() - 1); }
zyr_chain_datum_t *s_cli_next(zyr_chain_datum_iter_t *it) { return s_cli_at(it, ((cli_iter *)it)->pos + 1); }
zyr_chain_datum_t *s_cli_prev(zyr_chain_datum_iter_t *it)
{
    // At position 0 there is nothing before; returning early keeps p - 1 from wrapping.
    size_t p = ((cli_iter *)it)->pos;
    return p ? s_cli_at(it, p - 1) : nullptr;
}
void s_cli_delete(zyr_chain_datum_iter_t *it) { delete (cli_iter *)it; }
uint64_t s_cli_count(zyr_chain_t *) { return g_cli_datums.size(); }

// Local time of that day at h:m:s.
uint64_t local_time(int a_year, int a_month, int a_day, int a_h, int a_m, int a_s)
{
    struct tm t = {};
    // struct tm counts years from 1900 and months from 0: January 2024 is 124 and 0.
    t.tm_year = a_year - 1900;
    t.tm_mon = a_month - 1;
    t.tm_mday = a_day;
    t.tm_hour = a_h;
    t.tm_min = a_m;
    t.tm_sec = a_s;
    // -1 lets mktime find out whether daylight saving time applies, so the hour is right in any
    // time zone.
    t.tm_isdst = -1;
    return (uint64_t)mktime(&t);
}

TEST_F(StakeCliTest, RewardEndDateIsTheNextDaysFirstSecond)
{
    // With these callbacks the chain has a datum walk, which the rewards report needs before it
    // can list anything.
    m_chain->cb.callback_datum_iter_create = s_cli_create;
    m_chain->cb.callback_datum_iter_get_first = s_cli_first;
    m_chain->cb.callback_datum_iter_get_last = s_cli_last;
    m_chain->cb.callback_datum_iter_get_next = s_cli_next;
    m_chain->cb.callback_datum_iter_get_prev = s_cli_prev;
    m_chain->cb.callback_datum_iter_delete = s_cli_delete;
    m_chain->cb.callback_count_tx = s_cli_count;
    // Reward collections at the edges of the bound: midnight of 2 January is still inside.
    std::vector<std::pair<uint64_t, bool>> l_times = {{local_time(2024, 1, 1, 12, 0, 0), true},
                                                      {local_time(2024, 1, 2, 0, 0, 0), true},
                                                      {local_time(2024, 1, 2, 0, 0, 1), false}};
    std::vector<std::string> l_in, l_out;
    for (size_t i = 0; i < l_times.size(); i++) {
        node_test::tx_builder t;
        // A different hash for each transaction, so that the three reward inputs are distinct.
        t.in_reward(node_test::hash((uint8_t)(0x30 + i)));
        // The time is set before tx_hash() is called, since the hash covers the header and would
        // otherwise belong to another transaction.
        t.tx->header.ts_created = l_times[i].first;
        (l_times[i].second ? l_in : l_out).push_back(hex(t.tx_hash()));
        g_cli_datums.push_back(t.datum());
    }
    reply_t r;
    // Both dates name 1 January. The end reaches up to and including 2 January 00:00:00, so one
    // second later is outside.
    run(r, {"reward", "-net", "testnet", "-date_from", "240101", "-date_to", "240101", "-brief"});
    // Freed before the first ASSERT, which could leave the test early; the reply holds its own
    // text by now.
    for (zyr_chain_datum_t *d : g_cli_datums)
        free(d);
    g_cli_datums.clear();
    ASSERT_EQ(r.rc, 0) << r.text();
    for (auto &h : l_in)
        EXPECT_NE(r.text().find(h), std::string::npos) << h << r.text();
    // The excluded transaction is searched for by its hash, so a report that ignored the end date
    // would fail here.
    for (auto &h : l_out)
        EXPECT_EQ(r.text().find(h), std::string::npos) << h << r.text();
}

} // namespace
