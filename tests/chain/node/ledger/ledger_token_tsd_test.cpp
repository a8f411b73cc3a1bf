// The TSD sections of token datums: the walk's bounds, signer keys and the signatures needed,
// flags, the address lists, supply, delegation, description and the UTXO sections, through
// real declarations and updates added to a ledger.
#include "chain/node/ledger/ledger_token_test_support.h"

namespace {

using namespace ledger_test;

// The base set-up runs first and create(0x0101) on top of it. The static helpers give addresses as
// text in list order, so one EXPECT_EQ checks contents and order together.
class LedgerTokenTsdTest : public TokenFixture {
protected:
    void SetUp() override
    {
        TokenFixture::SetUp();
        create(0x0101);
    }
    // Declares ZORB signed by the keys given.
    zyr_ledger_token_item_t *declare(std::vector<int> a_signers = {0}, uint16_t a_flags = 0, uint64_t a_total = 1000)
    {
        token_datum d = decl("ZORB", a_signers);
        d.flags = a_flags;
        d.total_supply = a_total;
        // EXPECT and not ASSERT: the fatal gtest macros return without a value, which a function
        // returning a pointer cannot do. A refused declaration is reported here and the test goes
        // on.
        EXPECT_EQ(add(d.build()), 0);
        return token();
    }
    static std::vector<std::string> list_of(const zyr_ledger_detail::addr_list_t &a_list)
    {
        std::vector<std::string> out;
        for (auto &e : a_list)
            out.push_back(zyr_chain_addr_to_str_static_(&e.addr).s);
        return out;
    }
    static std::vector<std::string> texts(std::initializer_list<zyr_chain_addr_t> a_addrs)
    {
        std::vector<std::string> out;
        for (auto &a : a_addrs)
            out.push_back(zyr_chain_addr_to_str_static_(&a).s);
        return out;
    }
};

// Feeds raw section areas straight to the walk. The last argument of walk() chooses between a
// trial (false) and applying (true). Expected codes: 2 for a size that does not fit, 4 for an
// unknown type, 1 for applying without a record.
TEST_F(LedgerTokenTsdTest, WalkStaysInsideTheArea)
{
    zyr_ledger_token_item_t *t = declare();
    token_datum five = upd();
    // A section header takes 6 bytes, 2 of type and 4 of size, so five bytes cannot hold one.
    five.tsd = {1, 0, 2, 0, 0};
    EXPECT_EQ(walk(t, five, false), 2);
    EXPECT_TRUE(m_log.has("Incorrect TSD section size, less than header"));
    token_datum short_data = upd();
    // The header promises 10 bytes and only 8 follow. The message counts the header too: 6 + 10 =
    // 16, against 14 bytes present.
    short_data.tsd = cat({le16(DESCRIPTION), le32(10), bytes(8, 'a')});
    EXPECT_EQ(walk(t, short_data, false), 2);
    EXPECT_TRUE(m_log.has("Wrong TSD size 16, exiting TSD parse"));
    token_datum huge = upd();
    // The largest 32-bit size: adding the 6-byte header in 32 bits would wrap to 5, which would
    // seem to fit into the 8 bytes present. Code 2 shows that the bounds check does not fall for
    // the wrap.
    huge.tsd = cat({le16(DESCRIPTION), le32(0xFFFFFFFF), bytes(2, 0)});
    EXPECT_EQ(walk(t, huge, false), 2);
    token_datum unknown = upd();
    unknown.section(0x0010, {});
    EXPECT_EQ(walk(t, unknown, false), 4);
    EXPECT_TRUE(m_log.has("Unexpected TSD type 16"));
    // Applying needs a record.
    token_datum empty = upd();
    empty.section(SET_FLAGS, le16(1));
    EXPECT_EQ(walk(nullptr, empty, true), 1);
    // A wrong size of a fixed section names the size with its header.
    token_datum sized = upd();
    sized.section(SET_FLAGS, le32(1));
    EXPECT_EQ(walk(t, sized, false), 2);
    EXPECT_TRUE(m_log.has("Wrong SET_FLAGS TSD size 10, exiting TSD parse"));
}

// One record goes through all the updates, changed in place, so t stays in use throughout.
// auth_pkeys, auth_pkey_hashes and auth_signs_total have to move together.
TEST_F(LedgerTokenTsdTest, SignerKeysAndSignaturesNeeded)
{
    zyr_ledger_token_item_t *t = declare({0, 1});
    ASSERT_EQ(t->auth_signs_total, 2u);
    // Three needed with a third key added passes; without it 8, the old value kept.
    token_datum without = upd("ZORB", {0, 1});
    without.section(SIGNS_VALID, le16(3));
    EXPECT_EQ(add(without.build()), 8);
    EXPECT_EQ(t->auth_signs_valid, 2u);
    token_datum with = upd("ZORB", {0, 1});
    // The need of three stands before the section that adds the third key, yet the update passes:
    // the need is compared with the keys left after all sections, not where SIGNS_VALID is read.
    with.section(SIGNS_VALID, le16(3)).section(PKEYS_ADD, pkey_bytes(m_keys[2], ZYR_SIGN_TYPE_DILITHIUM));
    EXPECT_EQ(add(with.build()), 0);
    EXPECT_EQ(t->auth_signs_valid, 3u);
    ASSERT_EQ(t->auth_pkeys.size(), 3u);
    EXPECT_EQ(t->auth_signs_total, 3u);
    EXPECT_EQ(t->auth_pkeys[2]->header.type, ZYR_PKEY_TYPE_SIGN_DILITHIUM); // sign type 0x0102 stored as 0x0903
    EXPECT_TRUE(same(t->auth_pkey_hashes[2], pkey_hash(m_keys[2])));
    // The network view's entry follows the record.
    const zyr_chain_token_entry_t *e = zyr_ledger_token_entry_find(ledger(), "ZORB");
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->auth_pkeys_count, 3u);
    EXPECT_EQ(e->auth_signs_valid, 3u);

    // Removing a key and adding it back in one update: the re-add is skipped.
    token_datum readd = upd("ZORB", {0, 1, 2});
    // The need is lowered to 1 along with the removal: two keys remain afterwards, fewer than the
    // three signatures needed until now, and a need above the key count is refused with 8. The
    // last section removes a hash that is not listed, which is logged and does not fail the
    // update.
    readd.section(SIGNS_VALID, le16(1))
        .section(PKEYS_REMOVE, hash_bytes(pkey_hash(m_keys[2])))
        .section(PKEYS_ADD, pkey_bytes(m_keys[2]))
        .section(PKEYS_REMOVE, hash_bytes(hash(0x5A)));
    m_log.clear();
    EXPECT_EQ(add(readd.build()), 0);
    EXPECT_TRUE(m_log.has("already present in existing token keys, skipping duplicate"));
    EXPECT_TRUE(m_log.has("thats not present in list, skipping removal"));
    EXPECT_EQ(t->auth_pkeys.size(), 2u);
    EXPECT_EQ(t->auth_pkey_hashes.size(), 2u);
    EXPECT_EQ(t->auth_signs_valid, 1u);

    // One signature is enough from here on, because the update above lowered the need to 1. The
    // log gives 0x0777 in decimal, 1911.
    token_datum bad_kind = upd("ZORB", {0});
    bad_kind.section(PKEYS_ADD, pkey_bytes(m_keys[2], 0x0777));
    EXPECT_EQ(add(bad_kind.build()), 4);
    EXPECT_TRUE(m_log.has("Unknonw public key type 1911"));
    token_datum bad_size = upd("ZORB", {0});
    bytes pk = pkey_bytes(m_keys[2]);
    pk.pop_back();
    bad_size.section(PKEYS_ADD, pk);
    EXPECT_EQ(add(bad_size.build()), 2);
}

TEST_F(LedgerTokenTsdTest, DeclarationKeysComeFromItsSignatures)
{
    // The trial starts with no keys: two needed and none added is refused.
    token_datum needs = decl("ZORB", {0, 1});
    needs.section(SIGNS_VALID, le16(2));
    EXPECT_EQ(check(needs.build()), 8);
    // A declaration adding its own signer's key skips it.
    token_datum own = decl("ZORB", {0});
    // The signer's key comes in through the signature, so the first section is skipped and the
    // second adds a new key. The record ends with two keys, the signer's at index 0 and the added
    // one at index 1.
    own.section(PKEYS_ADD, pkey_bytes(m_keys[0])).section(PKEYS_ADD, pkey_bytes(m_keys[1]));
    EXPECT_EQ(add(own.build()), 0);
    EXPECT_TRUE(m_log.has("(will be added via signature), skipping duplicate"));
    zyr_ledger_token_item_t *t = token();
    ASSERT_EQ(t->auth_pkeys.size(), 2u);
    EXPECT_TRUE(same(t->auth_pkey_hashes[0], pkey_hash(m_keys[0])));
    EXPECT_TRUE(same(t->auth_pkey_hashes[1], pkey_hash(m_keys[1])));
}

TEST_F(LedgerTokenTsdTest, FlagSections)
{
    zyr_ledger_token_item_t *t = declare();
    token_datum same_flags = upd();
    same_flags.section(SET_FLAGS, le16(0x0400)).section(UNSET_FLAGS, le16(0x0400));
    EXPECT_EQ(add(same_flags.build()), 0);
    EXPECT_EQ(t->flags, 0u);
    token_datum set = upd();
    // Both sections write into the same flags field. UTXO_FLAGS adds its bits and does not replace
    // the field: 0x0400 and then 0x01 give 0x0401.
    set.section(SET_FLAGS, le16(0x0400)).section(UTXO_FLAGS, le32(0x01));
    EXPECT_EQ(add(set.build()), 0);
    EXPECT_EQ(t->flags, 0x0401u);
    EXPECT_TRUE(m_log.has("Applied UTXO flags 0x00000001 to token ZORB (total flags: 0x00000401)"));
}

TEST_F(LedgerTokenTsdTest, AddressLists)
{
    zyr_ledger_token_item_t *t = declare();
    const zyr_chain_addr_t a1 = addr(1), a2 = addr(2), a3 = addr(3);
    token_datum three = upd();
    three.section(SEND_ALLOW_ADD, addr_bytes(a1)).section(SEND_ALLOW_ADD, addr_bytes(a2)).section(SEND_ALLOW_ADD,
                                                                                                   addr_bytes(a3));
    ASSERT_EQ(add(three.build()), 0);
    EXPECT_EQ(list_of(t->tx_send_allow), texts({a1, a2, a3}));
    EXPECT_NE(t->tx_send_allow[0].added_time, 0u);
    token_datum first_out = upd();
    // Removal moves the last entry into the gap and does not shift the rest: from a1, a2, a3 the
    // list becomes a3, a2.
    first_out.section(SEND_ALLOW_REMOVE, addr_bytes(a1));
    ASSERT_EQ(add(first_out.build()), 0);
    EXPECT_EQ(list_of(t->tx_send_allow), texts({a3, a2}));

    // Added and removed in one update: unchanged.
    token_datum in_out = upd();
    // Type 0x0015 removes from the allowed receivers. The trial has to count the entry added just
    // before it, otherwise the removal would be refused with 52 as naming an address not listed.
    in_out.section(RECV_ALLOW_ADD, addr_bytes(a1)).section(0x0015, addr_bytes(a1));
    ASSERT_EQ(add(in_out.build()), 0);
    EXPECT_TRUE(t->tx_recv_allow.empty());

    // One refused datum per row: the section, the code expected and a part of the log line. Sizes
    // in the lines include the 6-byte header, so 76 bytes show as 82 and 1 byte as 7. Code 52
    // covers both removing an absent address and adding a present one.
    struct row {
        const char *what;
        uint16_t type;
        bytes data;
        int code;
        const char *line;
    } rows[] = {
        {"remove from empty", 0x0018, addr_bytes(a1), 52,
         "TSD param TX_RECEIVER_BLOCKED_REMOVE has address"},
        {"short add", RECV_BLOCK_ADD, bytes(76, 1), 2, "Wrong TX_RECEIVER_BLOCKED_ADD TSD size 82, exiting TSD parse"},
        {"clear with data", RECV_BLOCK_CLEAR, bytes(1, 0), 2, "Wrong TX_RECEIVER_BLOCKED_CLEAR TSD size 7"},
        {"twice in list", SEND_ALLOW_ADD, addr_bytes(a2), 52, "thats already present in list"},
    };
    for (const row &r : rows) {
        token_datum d = upd();
        d.section(r.type, r.data);
        m_log.clear();
        EXPECT_EQ(add(d.build()), r.code) << r.what;
        EXPECT_TRUE(m_log.has(r.line)) << r.what << "\n" << m_log.dump();
    }
    // A bad checksum is refused before the list is touched.
    zyr_chain_addr_t broken = a1;
    broken.checksum.raw[0] ^= 1;
    token_datum bad = upd();
    bad.section(SEND_ALLOW_ADD, addr_bytes(broken));
    EXPECT_EQ(add(bad.build()), 51);
    EXPECT_TRUE(m_log.has("Wrong address checksum in TSD param TX_SENDER_ALLOWED_ADD"));
    EXPECT_EQ(list_of(t->tx_send_allow), texts({a3, a2}));

    // Clear then add again leaves one fresh entry.
    token_datum blocked = upd();
    blocked.section(RECV_BLOCK_ADD, addr_bytes(a1)).section(RECV_BLOCK_ADD, addr_bytes(a2));
    ASSERT_EQ(add(blocked.build()), 0);
    token_datum again = upd();
    // a2 is on the blocked list at this point. Adding it again passes only because the clear
    // before it already counts; otherwise it would be a duplicate, code 52.
    again.section(RECV_BLOCK_CLEAR, {}).section(RECV_BLOCK_ADD, addr_bytes(a2));
    ASSERT_EQ(add(again.build()), 0);
    EXPECT_EQ(list_of(t->tx_recv_block), texts({a2}));

    // Two sender blocks of one address pass the trial and are refused when applied.
    token_datum twice = upd();
    twice.section(SEND_BLOCK_ADD, addr_bytes(a1)).section(SEND_BLOCK_ADD, addr_bytes(a1));
    // The same bytes go to check() and add(), so the answers 0 and 52 come from the two stages and
    // not from two datums. The first of the pair is not left behind when the second is refused.
    bytes b = twice.build();
    EXPECT_EQ(check(b), 0);
    EXPECT_EQ(add(b), 52);
    EXPECT_TRUE(t->tx_send_block.empty());
}

TEST_F(LedgerTokenTsdTest, TotalSupply)
{
    zyr_ledger_token_item_t *t = declare();
    // Set by hand, as if 600 of the 1000 were gone. Raising the total by 500 adds the same 500 to
    // what is left: 400 + 500 = 900.
    t->current_supply = u(400);
    token_datum raise = upd();
    raise.section(TOTAL_SUPPLY, u256_bytes(1500));
    ASSERT_EQ(add(raise.build()), 0);
    EXPECT_EQ(t->total_supply.lo, 1500u);
    EXPECT_EQ(t->current_supply.lo, 900u);
    token_datum same_total = upd();
    same_total.section(TOTAL_SUPPLY, u256_bytes(1500)).section(DESCRIPTION, {0}); // another datum than raise
    EXPECT_EQ(add(same_total.build()), 50);
    EXPECT_TRUE(m_log.has("because the new 'total_supply' can't be smaller than the old one"));
    token_datum lower = upd();
    lower.section(TOTAL_SUPPLY, u256_bytes(10));
    EXPECT_EQ(add(lower.build()), 50);
    // Unlimited: the current supply goes to 0 instead of wrapping.
    token_datum unlimited = upd();
    unlimited.section(TOTAL_SUPPLY, u256_bytes(0));
    ASSERT_EQ(add(unlimited.build()), 0);
    EXPECT_TRUE(zyr_ledger_detail::u256_is_zero(t->total_supply));
    EXPECT_TRUE(zyr_ledger_detail::u256_is_zero(t->current_supply));
    token_datum after = upd();
    after.section(TOTAL_SUPPLY, u256_bytes(5000));
    EXPECT_EQ(add(after.build()), 50);
    EXPECT_TRUE(m_log.has("because the current value is set to infinity."));
    // A declaration cannot carry the section.
    token_datum d = decl("FERN");
    d.section(TOTAL_SUPPLY, u256_bytes(5));
    EXPECT_EQ(check(d.build()), 54);
}

TEST_F(LedgerTokenTsdTest, DelegationAndDescription)
{
    declare();
    // Builds a native declaration with a DELEGATE section: the base ticker from offset 0, ended by
    // the zero fill, and the rate in the 32 bytes from offset 10. a_size sets the length of the
    // data.
    auto delegate = [&](const char *a_ticker, const char *a_base, uint64_t a_rate, size_t a_size = 46) {
        token_datum d = decl(a_ticker);
        d.subtype = ZYR_CHAIN_DATUM_TOKEN_SUBTYPE_NATIVE;
        bytes data(a_size, 0);
        memcpy(data.data(), a_base, strlen(a_base));
        uint256_t rate = {0, a_rate};
        memcpy(data.data() + 10, &rate, 32);
        d.section(DELEGATE, data);
        return d.build();
    };
    // Each refused datum breaks one rule: the ticker must be "m" plus the base ticker (55), the
    // base must be a declared token (9), the rate must not be zero (10) and the data must hold 46
    // bytes (2). Longer data is accepted, as the 302 bytes show.
    EXPECT_EQ(add(delegate("mZORBX", "ZORB", 2)), 55);
    EXPECT_TRUE(m_log.has("Unexpected delegated token ticker mZORBX (expected mZORB)"));
    EXPECT_EQ(add(delegate("mFERN", "FERN", 2)), 9);
    EXPECT_EQ(add(delegate("mZORB", "ZORB", 0)), 10);
    EXPECT_EQ(add(delegate("mZORB", "ZORB", 2, 45)), 2);
    ASSERT_EQ(add(delegate("mZORB", "ZORB", 2, 302)), 0);
    zyr_ledger_token_item_t *m = token("mZORB");
    ASSERT_NE(m, nullptr);
    EXPECT_TRUE(m->is_delegated);
    EXPECT_STREQ(m->delegated_from, "ZORB");
    EXPECT_EQ(m->emission_rate.lo, 2u);
    token_datum priv = decl("mFERN");
    // The data is all zeros, with no base ticker and no rate, and the answer is still 54: the
    // declaration is not marked native, and that is judged before the contents.
    priv.section(DELEGATE, bytes(46, 0));
    EXPECT_EQ(check(priv.build()), 54);

    token_datum empty = upd();
    empty.section(DESCRIPTION, {0});
    ASSERT_EQ(add(empty.build()), 0);
    ASSERT_NE(token()->description, nullptr);
    EXPECT_STREQ(token()->description, "");
    token_datum unterminated = upd();
    unterminated.section(DESCRIPTION, {'a', 'b'});
    EXPECT_EQ(add(unterminated.build()), 2);
    EXPECT_TRUE(m_log.has("Wrong TOKEN_DESCRIPTION TSD format or size 8, exiting TSD parse"));
    EXPECT_STREQ(zyr_ledger_get_description_by_ticker(ledger(), "ZORB"), "");
    // A text handed out stays readable after an update replaces it.
    const char *before = zyr_ledger_get_description_by_ticker(ledger(), "ZORB");
    token_datum replaced = upd();
    replaced.section(DESCRIPTION, {'n', 'e', 'w', 0});
    ASSERT_EQ(add(replaced.build()), 0);
    EXPECT_STREQ(zyr_ledger_get_description_by_ticker(ledger(), "ZORB"), "new");
    EXPECT_STREQ(before, "");
}

TEST_F(LedgerTokenTsdTest, UtxoSections)
{
    zyr_ledger_token_item_t *t = declare();
    ledger()->priv->blockchain_time = 70;
    tx_builder held;
    held.out(addr(4), 5);
    zyr_hash_fast_t h_held = store(held, "ZORB");
    token_datum block = upd();
    // An entry is 32 bytes of hash and 4 of output index, 36 in all, or 44 with the 8 bytes of a
    // start time. The second names an output the transaction lacks and the third a transaction
    // unknown to the ledger; both are logged and still listed, so the count is 3.
    block.section(UTXO_ADD, cat({hash_bytes(h_held), le32(0)}))
        .section(UTXO_ADD, cat({hash_bytes(h_held), le32(7)}))
        .section(UTXO_ADD, cat({hash_bytes(hash(0x31)), le32(1), le64(500)}));
    ASSERT_EQ(add(block.build()), 0);
    EXPECT_TRUE(m_log.has("output index 7 not found in tx"));
    EXPECT_TRUE(m_log.has("not found in ledger (may not exist yet)"));
    EXPECT_EQ(t->utxo_blocklist_count, 3u);
    EXPECT_TRUE(zyr_ledger_utxo_is_blocked(t, &h_held, 0, ledger()));
    // The delayed block does not hold at chain time 70 and does at exactly 500, so its start time
    // is inclusive.
    zyr_hash_fast_t h31 = hash(0x31);
    EXPECT_FALSE(zyr_ledger_utxo_is_blocked(t, &h31, 1, ledger()));
    EXPECT_TRUE(zyr_ledger_utxo_block_get_state_at_time(t, &h31, 1, 500));
    // The history names the update.
    ASSERT_EQ(t->blocklist_order[0]->history.size(), 1u);
    EXPECT_EQ(t->blocklist_order[0]->history[0].bc_time, 70u);
    EXPECT_FALSE(blank(t->blocklist_order[0]->history[0].token_update_hash));

    token_datum unblock = upd();
    unblock.section(UTXO_REMOVE, cat({hash_bytes(hash(0x77)), le32(0)}))
        .section(UTXO_REMOVE, cat({hash_bytes(h_held), le32(0)}));
    m_log.clear();
    ASSERT_EQ(add(unblock.build()), 0);
    EXPECT_TRUE(m_log.has("Failed to remove UTXO from blocklist (may not exist)"));
    EXPECT_FALSE(zyr_ledger_utxo_is_blocked(t, &h_held, 0, ledger()));

    token_datum wrong = upd();
    wrong.section(UTXO_ADD, bytes(40, 0));
    EXPECT_EQ(add(wrong.build()), 2);
    EXPECT_TRUE(m_log.has("Wrong UTXO_BLOCKED_ADD TSD size 46, expected 36 or 44, exiting TSD parse"));

    // Blocking disabled in the same datum: the trial passes, applying refuses the add.
    token_datum late = upd();
    late.section(UTXO_FLAGS, le32(0x01)).section(UTXO_ADD, cat({hash_bytes(hash(0x41)), le32(0)}));
    bytes b = late.build();
    EXPECT_EQ(check(b), 0);
    EXPECT_EQ(add(b), 54);
    // The flag stays set although add() answered 54: the flags section applied before the refused
    // one is not taken back.
    EXPECT_EQ(t->flags & 0x01, 0x01u);
    EXPECT_FALSE(zyr_ledger_utxo_is_blocked_by_ticker(ledger(), "ZORB", &h31, 1));

    // A static blocklist refuses every UTXO section; a declaration's trial reads its header flags.
    for (uint16_t type : {UTXO_ADD, UTXO_REMOVE, UTXO_CLEAR}) {
        token_datum d = decl("FERN");
        d.flags = 0x02;
        d.section(type, type == UTXO_CLEAR ? bytes{} : cat({hash_bytes(hash(1)), le32(0)}));
        EXPECT_EQ(check(d.build()), 54) << type;
    }
    token_datum clean = decl("FERN");
    clean.section(UTXO_ADD, cat({hash_bytes(hash(0x42)), le32(0)}));
    ASSERT_EQ(add(clean.build()), 0);
    EXPECT_EQ(token("FERN")->utxo_blocklist_count, 1u);
    EXPECT_TRUE(blank(token("FERN")->blocklist_order[0]->history[0].token_update_hash));
}

} // namespace

namespace {

using namespace ledger_test;

// Many sections in one datum: the lists and keys end as the section-by-section rule says
// (an entry removed takes the last one into its place).
TEST_F(LedgerTokenTsdTest, ManySectionsFollowTheListRule)
{
    zyr_ledger_token_item_t *t = declare();
    std::vector<std::string> model_addrs;
    std::vector<zyr_hash_fast_t> model_keys = t->auth_pkey_hashes;
    token_datum d = upd();
    auto key_bytes = [](uint32_t n) {
        bytes k(32, 0x4B);
        memcpy(k.data(), &n, sizeof n);
        return k;
    };
    // The hash covers the 32 key bytes alone, without the type and size header that the PKEYS_ADD
    // section puts before them.
    auto key_hash = [&](uint32_t n) {
        zyr_hash_fast_t h;
        bytes k = key_bytes(n);
        zyr_hash_fast(k.data(), k.size(), &h);
        return h;
    };
    // Plain form of the list rule: find the value, copy the last entry over it, drop the last. A
    // value not found changes nothing.
    auto remove_model = [](auto &a_model, const auto &a_value, auto a_eq) {
        for (size_t i = 0; i < a_model.size(); i++)
            if (a_eq(a_model[i], a_value)) {
                a_model[i] = a_model.back();
                a_model.pop_back();
                return;
            }
    };
    for (uint32_t n = 0; n < 600; n++) {
        zyr_chain_addr_t a = addr((uint8_t)(n % 200), 0x100 + n / 200);
        d.section(SEND_ALLOW_ADD, addr_bytes(a));
        model_addrs.push_back(zyr_chain_addr_to_str_static_(&a).s);
        d.section(PKEYS_ADD, cat({le16(ZYR_PKEY_TYPE_SIGN_DILITHIUM), le16(0), le32(32), key_bytes(n)}));
        model_keys.push_back(key_hash(n));
    }
    for (uint32_t n = 0; n < 600; n += 3) {
        // 37 shares no factor with 600, so the 200 rounds remove 200 different entries, in jumps
        // and not from front to back: n = 3 removes 111, n = 18 removes 66.
        uint32_t m = (n * 37) % 600;
        zyr_chain_addr_t a = addr((uint8_t)(m % 200), 0x100 + m / 200);
        d.section(SEND_ALLOW_REMOVE, addr_bytes(a));
        remove_model(model_addrs, std::string(zyr_chain_addr_to_str_static_(&a).s),
                     [](const std::string &x, const std::string &y) { return x == y; });
        d.section(PKEYS_REMOVE, hash_bytes(key_hash(m)));
        remove_model(model_keys, key_hash(m), [](const zyr_hash_fast_t &x, const zyr_hash_fast_t &y) { return same(x, y); });
    }
    ASSERT_EQ(add(d.build()), 0);
    EXPECT_EQ(list_of(t->tx_send_allow), model_addrs);
    ASSERT_EQ(t->auth_pkey_hashes.size(), model_keys.size());
    for (size_t i = 0; i < model_keys.size(); i++) {
        EXPECT_TRUE(same(t->auth_pkey_hashes[i], model_keys[i])) << i;
        zyr_hash_fast_t h;
        // The key and the stored hash at one index must belong together; hashing the key again
        // shows whether a removal moved only one of the two.
        zyr_pkey_get_hash(t->auth_pkeys[i], &h);
        EXPECT_TRUE(same(h, model_keys[i])) << i;
    }
    EXPECT_EQ(t->auth_signs_total, model_keys.size());
}

} // namespace
