// Arbitrage transactions: the TSD marker, the token they move, the owner-signature rule and
// the fee-address rule; transaction membership of an address.
#include "chain/common/zyr_chain_arbitrage.h"
#include "dump_test_support.h"

#include "sdk/crypto/zyr_pkey.h"

#include <cstring>

using namespace chain_test;

namespace {

// Appends a heap-allocated item and then frees it, so a caller can pass the result of a create
// call straight in and must not use it afterwards. A null item fails the first check. An ASSERT
// here leaves only this helper; the calling test goes on.
void add(zyr_chain_datum_tx_t **tx, void *item)
{
    ASSERT_TRUE(item);
    ASSERT_EQ(zyr_chain_datum_tx_add_item(tx, item), 1);
    free(item);
}

// A data item holding the given TSD records.
bytes_t data_item(const bytes_t &records)
{
    // Sixteen bytes of header come before the records: the type byte, seven zero bytes and the
    // records' size as eight little-endian bytes. With no records the item is just those 16 bytes
    // with size 0, as in the last case of MarkerInAnyRecordOfADataItem.
    bytes_t b = {0x80};
    put_zero(b, 7);
    put_le(b, records.size(), 8);
    put(b, records);
    return b;
}

// Owns the three keys and the public key made from one of them. Members are initialised in the
// order declared, so owner must stay ahead of owner_pkey. Use one local instance and do not copy
// it: the token points at a member of this object, and the destructor frees the keys.
struct Fixture {
    zyr_enc_key_t *wallet = dilithium_key(1), *owner = dilithium_key(2), *other = dilithium_key(3);
    zyr_pkey_t *owner_pkey = zyr_pkey_from_enc_key(owner);
    zyr_chain_token_entry_t token = {};
    zyr_chain_net_view_t net = {};
    zyr_chain_addr_t fee = test_addr(0x60), user = test_addr(0x70);

    Fixture()
    {
        strcpy(token.ticker, "GOLD");
        // The address of the single pointer serves as an array of one, hence the count of 1.
        token.auth_pkeys = &owner_pkey;
        token.auth_pkeys_count = 1;
        token.auth_signs_valid = 1;
        net.id = 0x0404202200000000ull;
        net.native_ticker = "FERN";
        net.fee_addr = fee;
    }
    ~Fixture()
    {
        free(owner_pkey);
        zyr_enc_key_delete(wallet);
        zyr_enc_key_delete(owner);
        zyr_enc_key_delete(other);
    }
    // Arbitrage of GOLD to `to`, signed by the keys in order.
    zyr_chain_datum_tx_t *tx(const zyr_chain_addr_t &to, std::initializer_list<zyr_enc_key_t *> signers)
    {
        // The marker item goes in first, then the two outputs, then one signature per signer. The
        // caller deletes the result. An empty signer list gives an unsigned transaction.
        zyr_chain_datum_tx_t *t = zyr_chain_datum_tx_create();
        bytes_t records;
        put_tsd(records, ZYR_CHAIN_ARBITRAGE_TSD_TYPE, {});
        bytes_t item = data_item(records);
        EXPECT_EQ(zyr_chain_datum_tx_add_item(&t, item.data()), 1);
        add(&t, zyr_chain_datum_tx_item_out_std_create(&to, u256(10), "GOLD", 0));
        // The FERN output goes to the fee address whatever the recipient argument is, so with
        // another recipient only the GOLD output breaks the fee-address rule.
        add(&t, zyr_chain_datum_tx_item_out_ext_create(&fee, u256(1), "FERN"));
        for (auto *k : signers)
            EXPECT_EQ(zyr_chain_datum_tx_add_sign_item(&t, k), 1);
        return t;
    }
};

} // namespace

TEST(ChainArbitrage, MarkerInAnyRecordOfADataItem)
{
    // Each record carries two payload bytes, so in the first case the search has to get past the
    // 0x0001 record and its payload before it meets 0x00A1.
    struct Case {
        std::vector<uint16_t> types;
        bool arbitrage;
    } cases[] = {{{0x0001, 0x00A1}, true}, {{0x0001}, false}, {{0x00A1}, true}, {{}, false}};
    for (const auto &c : cases) {
        bytes_t records;
        for (uint16_t t : c.types)
            put_tsd(records, t, {1, 2});
        zyr_chain_datum_tx_t *tx = zyr_chain_datum_tx_create();
        bytes_t item = data_item(records);
        ASSERT_EQ(zyr_chain_datum_tx_add_item(&tx, item.data()), 1);
        EXPECT_EQ(zyr_chain_arbitrage_tx_is_arbitrage(tx), c.arbitrage) << c.types.size();
        zyr_chain_datum_tx_delete(tx);
    }
    EXPECT_FALSE(zyr_chain_arbitrage_tx_is_arbitrage(nullptr));
}

TEST(ChainArbitrage, TokenTickerSkipsFeePayments)
{
    Fixture f;
    zyr_chain_datum_tx_t *tx = zyr_chain_datum_tx_create();
    // Both outputs carry the same ticker and amount and differ only in address, so the change from
    // null to FERN below comes from the address alone.
    add(&tx, zyr_chain_datum_tx_item_out_ext_create(&f.fee, u256(1), "FERN"));
    EXPECT_EQ(zyr_chain_arbitrage_tx_get_token_ticker(&f.net, tx), nullptr);
    add(&tx, zyr_chain_datum_tx_item_out_ext_create(&f.user, u256(1), "FERN"));
    EXPECT_STREQ(zyr_chain_arbitrage_tx_get_token_ticker(&f.net, tx), "FERN");
    zyr_chain_datum_tx_delete(tx);
}

TEST(ChainArbitrage, OwnerSignatureRules)
{
    Fixture f;
    // Three results are told apart: 0 accepts, -1 refuses, and 8 means the owner signed fewer
    // times than the minimum. The first signature is taken as the wallet's: wallet then owner
    // gives one owner signature, enough for a minimum of 1 but one short of 2, while the owner
    // alone gives none.
    struct Case {
        const char *name;
        std::vector<zyr_enc_key_t *> signers;
        size_t minimum;
        bool to_fee;
        int result;
        const char *log;
    } cases[] = {
        {"wallet then owner", {f.wallet, f.owner}, 1, true, 0, nullptr},
        {"owner alone counts as the wallet", {f.owner}, 1, true, -1, "not signed by token owner"},
        {"minimum of two", {f.wallet, f.owner}, 2, true, 8, "requires 2 owner signatures, found 1"},
        {"output elsewhere", {f.wallet, f.owner}, 1, false, -1, "has outputs to non-fee addresses"},
        {"stranger", {f.wallet, f.other}, 1, true, -1, "not signed by token owner"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        f.token.auth_signs_valid = c.minimum;
        zyr_chain_datum_tx_t *tx = zyr_chain_datum_tx_create();
        bytes_t records;
        put_tsd(records, ZYR_CHAIN_ARBITRAGE_TSD_TYPE, {});
        bytes_t item = data_item(records);
        ASSERT_EQ(zyr_chain_datum_tx_add_item(&tx, item.data()), 1);
        add(&tx, zyr_chain_datum_tx_item_out_std_create(c.to_fee ? &f.fee : &f.user, u256(10), "GOLD", 0));
        for (auto *k : c.signers)
            ASSERT_EQ(zyr_chain_datum_tx_add_sign_item(&tx, k), 1);
        // Opened after the transaction is built, and anew for each case, so the messages searched
        // are those of the check.
        LogCapture log;
        EXPECT_EQ(zyr_chain_arbitrage_tx_check_auth(&f.net, tx, &f.token), c.result);
        if (c.log) {
            EXPECT_TRUE(log.has(c.log));
        }
        zyr_chain_datum_tx_delete(tx);
    }

    // The native token: the first signature counts too.
    f.token.auth_signs_valid = 1;
    // GOLD now matches the native ticker. The lone owner signature that gave -1 in the table
    // therefore reaches the minimum of 1.
    f.net.native_ticker = "GOLD";
    zyr_chain_datum_tx_t *tx = f.tx(f.fee, {f.owner});
    EXPECT_EQ(zyr_chain_arbitrage_tx_check_auth(&f.net, tx, &f.token), 0);
    // The transaction and its signature stay the same; only the token's flags differ, and that
    // alone turns the result back to a refusal.
    f.token.flags = 0x10;
    EXPECT_EQ(zyr_chain_arbitrage_tx_check_auth(&f.net, tx, &f.token), -1);
    zyr_chain_datum_tx_delete(tx);
}

TEST(ChainArbitrage, OutputsGoToTheFeeAddress)
{
    Fixture f;
    // Neither transaction is signed: the output check reaches its verdict without signatures.
    zyr_chain_datum_tx_t *ok = f.tx(f.fee, {}), *bad = f.tx(f.user, {});
    add(&ok, zyr_chain_datum_tx_item_out_cond_create_fee(u256(1))); // conditional outputs are not checked
    EXPECT_EQ(zyr_chain_arbitrage_tx_check_outputs(&f.net, ok, &f.token), 0);
    EXPECT_EQ(zyr_chain_arbitrage_tx_check_outputs(&f.net, bad, &f.token), -1);
    // Clears only the network's copy of the address. The outputs in ok still name the earlier one,
    // so a transaction accepted a moment ago is now refused because of the network's setting.
    memset(&f.net.fee_addr, 0, sizeof(f.net.fee_addr));
    LogCapture log;
    EXPECT_EQ(zyr_chain_arbitrage_tx_check_outputs(&f.net, ok, &f.token), -1);
    EXPECT_TRUE(log.has("network has no fee address configured"));
    zyr_chain_datum_tx_delete(ok);
    zyr_chain_datum_tx_delete(bad);
}

TEST(ChainArbitrage, TransactionMembership)
{
    Fixture f;
    zyr_chain_datum_tx_t *tx = f.tx(f.fee, {f.wallet});
    zyr_chain_addr_t signer, stranger = test_addr(0x11);
    // No output names this address, so the match below can come only from the wallet's signature.
    ASSERT_EQ(zyr_chain_addr_fill_from_key(&signer, f.wallet, f.fee.net_id), 0);
    EXPECT_TRUE(zyr_chain_tx_belongs_to_addr(tx, &f.fee));
    EXPECT_TRUE(zyr_chain_tx_belongs_to_addr(tx, &signer)); // signs only
    EXPECT_FALSE(zyr_chain_tx_belongs_to_addr(tx, &stranger));
    ASSERT_EQ(zyr_chain_addr_fill_from_key(&signer, f.wallet, 0x99), 0);
    EXPECT_TRUE(zyr_chain_tx_belongs_to_addr(tx, &signer)); // the signer's address on any network
    EXPECT_FALSE(zyr_chain_tx_belongs_to_addr(nullptr, &signer));
    zyr_chain_datum_tx_delete(tx);
}

TEST(ChainArbitrage, AllTransactionsBySearchType)
{
    struct Source {
        std::vector<int> visits; // sources asked for
    } src;
    Fixture f;
    f.net.ledger = &src;
    // A lambda without captures converts to a plain function pointer, so the list of visits has to
    // travel through the ledger pointer.
    f.net.tx_for_each = [](void *ledger, zyr_chain_net_tx_source_t source, zyr_chain_net_tx_visit_t visit, void *user) {
        ((Source *)ledger)->visits.push_back(source);
        zyr_hash_fast_t h = seq_hash((uint8_t)source);
        // Hands over a null transaction and a hash made from the source number. The callback given
        // below only counts, so it must not be changed to read the transaction.
        visit(nullptr, &h, user);
    };
    int calls = 0;
    // Eight types are tried but only four requests come out, so at least four types ask no source.
    // The types run upward, so the expected list fixes the order of the requests as well as their
    // number.
    for (int type : {0, 1, 2, 3, 4, 5, 6, 7})
        zyr_chain_net_get_tx_all(&f.net, type,
                                 [](const zyr_chain_net_view_t *, const zyr_chain_datum_tx_t *, const zyr_hash_fast_t *,
                                    void *user) { ++*(int *)user; },
                                 &calls);
    EXPECT_EQ(src.visits, (std::vector<int>{ZYR_CHAIN_NET_TX_SOURCE_LEDGER, ZYR_CHAIN_NET_TX_SOURCE_LEDGER,
                                            ZYR_CHAIN_NET_TX_SOURCE_LEDGER_UNSPENT, ZYR_CHAIN_NET_TX_SOURCE_CHAINS}));
    EXPECT_EQ(calls, 4);
}
