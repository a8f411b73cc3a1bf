// Token lookups by ticker and the token's JSON description, over tokens declared in a real
// ledger.
#include "chain/node/ledger/ledger_token_test_support.h"

namespace {

using namespace ledger_test;

class LedgerTokenJsonTest : public TokenFixture {
protected:
    void SetUp() override
    {
        TokenFixture::SetUp();
        create(0x0101);
    }
    // The description as text (the object freed).
    std::string info(const char *a_ticker, int a_version = 2, size_t a_limit = 0)
    {
        json_object *o = zyr_ledger_token_info_by_name(ledger(), a_ticker, a_version, a_limit);
        std::string s = json_object_to_json_string_ext(o, JSON_C_TO_STRING_PLAIN);
        json_object_put(o);
        return s;
    }
    json_object *info_obj(const char *a_ticker, int a_version = 2, size_t a_limit = 0)
    {
        return zyr_ledger_token_info_by_name(ledger(), a_ticker, a_version, a_limit);
    }
    static std::string str(json_object *a_obj, const char *a_key)
    {
        json_object *v = nullptr;
        return json_object_object_get_ex(a_obj, a_key, &v) ? json_object_get_string(v) : "<absent>";
    }
};

TEST_F(LedgerTokenJsonTest, LookupsByExactTicker)
{
    token_datum d = decl("ZORB");
    d.section(ZYR_CHAIN_DATUM_TOKEN_TSD_TYPE_DESCRIPTION, {'Z', 'o', 'r', 'b', 0});
    ASSERT_EQ(add(d.build()), 0);
    ASSERT_EQ(add(decl("FERN").build()), 0);
    EXPECT_NE(zyr_ledger_token_ticker_check(ledger(), "ZORB"), nullptr);
    EXPECT_EQ(zyr_ledger_token_ticker_check(ledger(), "zorb"), nullptr);
    EXPECT_EQ(zyr_ledger_token_ticker_check(ledger(), "ZORB "), nullptr);
    EXPECT_EQ(zyr_ledger_token_ticker_check(ledger(), nullptr), nullptr);
    EXPECT_STREQ(zyr_ledger_get_description_by_ticker(ledger(), "ZORB"), "Zorb");
    EXPECT_EQ(zyr_ledger_get_description_by_ticker(ledger(), "FERN"), nullptr);
    EXPECT_EQ(zyr_ledger_get_description_by_ticker(ledger(), "NONE"), nullptr);
    EXPECT_EQ(info("NONE"), "null");
    EXPECT_EQ(zyr_ledger_token_entry_find(ledger(), "Zorb"), nullptr);

    // The ticker list for no address names every declared token, in declaration order.
    char **tickers = nullptr;
    size_t count = 0;
    zyr_ledger_addr_get_token_ticker_all(ledger(), nullptr, &tickers, &count);
    ASSERT_EQ(count, 2u);
    EXPECT_STREQ(tickers[0], "ZORB");
    EXPECT_STREQ(tickers[1], "FERN");
    for (size_t i = 0; i < count; i++)
        free(tickers[i]);
    free(tickers);
}

TEST_F(LedgerTokenJsonTest, DescriptionKeysAndValues)
{
    token_datum d = decl("ZORB", {0, 1});
    d.total_supply = 1000;
    ASSERT_EQ(add(d.build()), 0);
    zyr_ledger_token_item_t *t = token();
    t->current_supply = u(400);

    json_object *o = info_obj("ZORB");
    std::string keys;
    json_object_object_foreach(o, k, v)
    {
        (void)v;
        keys += std::string(k) + ",";
    }
    EXPECT_EQ(keys, "token_name,subtype,flags,description,supply_current,supply_total,decimals,auth_sig_valid,"
                    "auth_sig_total,sig_pkeys,utxo_blocklist_count,total_emissions,");
    EXPECT_EQ(str(o, "subtype"), "PRIVATE");
    EXPECT_EQ(str(o, "flags"), "NONE");
    EXPECT_EQ(str(o, "description"), "The token description is not set");
    EXPECT_EQ(str(o, "supply_current"), "400");
    EXPECT_EQ(str(o, "supply_total"), "1000");
    json_object *dec = nullptr;
    ASSERT_TRUE(json_object_object_get_ex(o, "decimals", &dec));
    EXPECT_TRUE(json_object_is_type(dec, json_type_string));
    EXPECT_EQ(str(o, "decimals"), "18");
    EXPECT_EQ(str(o, "utxo_blocklist_count"), "0");
    json_object *keys_arr = nullptr;
    ASSERT_TRUE(json_object_object_get_ex(o, "sig_pkeys", &keys_arr));
    ASSERT_EQ(json_object_array_length(keys_arr), 2u);
    json_object *k1 = json_object_array_get_idx(keys_arr, 1);
    EXPECT_EQ(str(k1, "line"), "1");
    EXPECT_EQ(str(k1, "pkey_hash"), hex(pkey_hash(m_keys[1])));
    EXPECT_EQ(str(k1, "pkey_type"), "ZYR_PKEY_TYPE_SIGN_DILITHIUM");
    EXPECT_EQ(str(k1, "pkey_size"), std::to_string(t->auth_pkeys[1]->header.size));
    json_object_put(o);

    // Version 1: the older keys.
    o = info_obj("ZORB", 1);
    json_object_object_foreach(o, k1st, v1st)
    {
        (void)v1st;
        EXPECT_STREQ(k1st, "-->Token name");
        break;
    }
    EXPECT_EQ(str(o, "type"), "PRIVATE");
    EXPECT_EQ(str(o, "Decimals"), "18");
    json_object_put(o);

    // Lists appear when they hold entries; SIMPLE and PUBLIC records show no flags or description.
    t->tx_recv_block.push_back({addr(0x31), 1});
    t->subtype = ZYR_CHAIN_DATUM_TOKEN_SUBTYPE_SIMPLE;
    o = info_obj("ZORB");
    EXPECT_EQ(str(o, "flags"), "<absent>");
    EXPECT_EQ(str(o, "description"), "<absent>");
    EXPECT_EQ(str(o, "tx_send_allow"), "<absent>");
    json_object *blocked = nullptr;
    ASSERT_TRUE(json_object_object_get_ex(o, "tx_recv_block", &blocked));
    zyr_chain_addr_t a = addr(0x31);
    EXPECT_STREQ(json_object_get_string(json_object_array_get_idx(blocked, 0)), zyr_chain_addr_to_str_static_(&a).s);
    json_object_put(o);
}

TEST_F(LedgerTokenJsonTest, BlocklistEntriesShowTheirRecentHistory)
{
    ASSERT_EQ(add(decl().build()), 0);
    zyr_ledger_token_item_t *t = token();
    zyr_hash_fast_t tx = hash(0x0B), upd_hash = hash(0xD0);
    auto at = [&](uint64_t a_time) { ledger()->priv->blockchain_time = a_time; };
    at(10);
    ASSERT_EQ(zyr_ledger_utxo_block_add(t, &tx, 2, 10, &upd_hash, ledger()), 0);
    at(20);
    ASSERT_EQ(zyr_ledger_utxo_block_remove(t, &tx, 2, 25, &upd_hash, ledger()), 0);
    for (uint64_t time : {30, 40, 50}) {
        at(time);
        ASSERT_EQ(zyr_ledger_utxo_block_clear(t, &upd_hash, ledger()), 0);
    }
    json_object *o = info_obj("ZORB", 2, 2);
    EXPECT_EQ(str(o, "utxo_blocklist_count"), "1");
    json_object *list = nullptr;
    ASSERT_TRUE(json_object_object_get_ex(o, "utxo_blocklist", &list));
    ASSERT_EQ(json_object_array_length(list), 1u);
    json_object *e = json_object_array_get_idx(list, 0);
    EXPECT_EQ(str(e, "tx_hash"), hex(tx));
    EXPECT_EQ(str(e, "out_idx"), "2");
    EXPECT_EQ(str(e, "becomes_effective"), "10");
    EXPECT_EQ(str(e, "becomes_unblocked"), "25");
    EXPECT_EQ(str(e, "history_total_count"), "5");
    json_object *recent = nullptr;
    ASSERT_TRUE(json_object_object_get_ex(e, "history_recent", &recent));
    ASSERT_EQ(json_object_array_length(recent), 2u);
    EXPECT_EQ(str(json_object_array_get_idx(recent, 0), "bc_time"), "50");
    EXPECT_EQ(str(json_object_array_get_idx(recent, 1), "bc_time"), "40");
    EXPECT_EQ(str(json_object_array_get_idx(recent, 0), "action"), "CLEAR");
    EXPECT_EQ(str(json_object_array_get_idx(recent, 0), "token_update_hash"), hex(upd_hash));
    json_object_put(o);
    // Without a limit all five, the oldest last.
    o = info_obj("ZORB", 2, 0);
    json_object_object_get_ex(o, "utxo_blocklist", &list);
    json_object_object_get_ex(json_object_array_get_idx(list, 0), "history_recent", &recent);
    ASSERT_EQ(json_object_array_length(recent), 5u);
    EXPECT_EQ(str(json_object_array_get_idx(recent, 4), "action"), "ADD");
    EXPECT_EQ(str(json_object_array_get_idx(recent, 3), "action"), "REMOVE");
    json_object_put(o);
}

} // namespace
