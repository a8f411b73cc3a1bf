// Service orders: the record's size and check rules, composition with region extensions, the
// two groups of the store over the in-memory global database, listing filters, and the JSON
// description.
#include <gtest/gtest.h>

#include <json-c/json.h>

#include <map>
#include <string>
#include <vector>

#include "chain/node/services/order/order_test_support.h"
#include "tests/support/zyr_test_packed.h"


namespace {

using namespace order_test;

TEST_F(OrderFixture, SizeRuleAndCheckOfUnsignedRecords)
{
    // 256 + 10 + the four zero bytes of an absent signature.
    std::vector<uint8_t> l_rec(270, 0);
    auto *o = (zyr_chain_net_srv_order_t *)l_rec.data();
    o->version = 3;
    o->ext_size = 10;
    o->direction = SERV_DIR_BUY;
    EXPECT_EQ(zyr_chain_net_srv_order_get_size(o, l_rec.size()), 270u);
    std::string l_key = key_of(l_rec.data(), l_rec.size());
    EXPECT_EQ(zyr_chain_net_srv_order_check(l_key.c_str(), l_rec.data(), l_rec.size()), o);
    EXPECT_FALSE(m_log.has("Sanity check error"));
    // A byte short: too small for any order, refused with a sanity warning.
    EXPECT_EQ(zyr_chain_net_srv_order_check(key_of(l_rec.data(), 269).c_str(), l_rec.data(), 269), nullptr);
    EXPECT_TRUE(m_log.has("Sanity check error"));
    // Each field the rule reads, broken once.
    struct {
        const char *what;
        void (*spoil)(std::vector<uint8_t> &);
    } cases[] = {
        {"version 2", [](std::vector<uint8_t> &b) { ((zyr_chain_net_srv_order_t *)b.data())->version = 2; }},
        {"direction 3", [](std::vector<uint8_t> &b) { ((zyr_chain_net_srv_order_t *)b.data())->direction = 3; }},
        {"ext_size 11", [](std::vector<uint8_t> &b) { ((zyr_chain_net_srv_order_t *)b.data())->ext_size = 11; }},
        {"trailing byte", [](std::vector<uint8_t> &b) { b.push_back(0); }},
    };
    for (auto &c : cases) {
        std::vector<uint8_t> b = l_rec;
        c.spoil(b);
        EXPECT_EQ(zyr_chain_net_srv_order_check(key_of(b.data(), b.size()).c_str(), b.data(), b.size()), nullptr)
            << c.what;
    }
    // The key must be the hash of these bytes: hex or Base58, not another hash, not junk.
    EXPECT_EQ(zyr_chain_net_srv_order_check(hex(node_test::hash(1)).c_str(), l_rec.data(), l_rec.size()), nullptr);
    EXPECT_EQ(zyr_chain_net_srv_order_check("0xZZ", l_rec.data(), l_rec.size()), nullptr);
    EXPECT_EQ(zyr_chain_net_srv_order_check(nullptr, l_rec.data(), l_rec.size()), nullptr);
}

TEST_F(OrderFixture, CompositionRegionsTickerAndSignature)
{
    struct {
        int8_t continent;
        const char *region;
        uint32_t ext_size;
        const char *location;
    } cases[] = {
        {0, nullptr, 0, "None - None"},
        {3, nullptr, 2, "North America - None"},
        {2, "Paris", 8, "Europe - Paris"},
        {-1, "Oslo", 7, "None - Oslo"},
        {9, nullptr, 2, "None - None"},
    };
    for (auto &c : cases) {
        zyr_chain_net_srv_order_t *o = compose(19, u(5), SERV_DIR_SELL, "ZORB", nullptr, c.region, c.continent);
        ASSERT_NE(o, nullptr);
        EXPECT_EQ(zyr_test::value_of(o->ext_size), c.ext_size) << c.location;
        json_object *j = json_object_new_object();
        std::vector<uint8_t> b = bytes_of(o);
        zyr_chain_net_srv_order_dump_to_json(o, b.size(), j, "hex", "ZORB", 2);
        EXPECT_EQ(json_text(j, "node_location"), c.location);
        json_object_put(j);
        // Signed over the header and the extension, and valid under its own hash.
        EXPECT_EQ(zyr_chain_net_srv_order_check(key_of(b.data(), b.size()).c_str(), b.data(), b.size()),
                  (const void *)b.data())
            << c.location;
        free(o);
    }
    zyr_chain_net_srv_order_t *o = compose(19, u(5), SERV_DIR_SELL, "ZORBZORBZORB");
    ASSERT_NE(o, nullptr);
    EXPECT_STREQ(o->price_ticker, "ZORBZORBZ");
    EXPECT_EQ(zyr_test::value_of(o->version), 3);
    EXPECT_EQ(zyr_test::value_of(o->ts_expires), 0u);
    EXPECT_NE(zyr_test::value_of(o->ts_created), 0u);
    // The region extension can be rewritten before signing: the old continent stays for 0.
    ASSERT_TRUE(zyr_chain_net_srv_order_set_continent_region(&o, 5, nullptr));
    ASSERT_TRUE(zyr_chain_net_srv_order_set_continent_region(&o, 0, "Hanoi"));
    char l_cont[32], l_reg[32];
    zyr_chain_net_srv_order_get_continent_region(o, l_cont, sizeof(l_cont), l_reg, sizeof(l_reg));
    EXPECT_STREQ(l_cont, "Southeast Asia");
    EXPECT_STREQ(l_reg, "Hanoi");
    EXPECT_FALSE(zyr_chain_net_srv_order_set_continent_region(&o, 0, nullptr));
    free(o);
    zyr_hash_fast_t l_blank = {};
    uint256_t l_price = u(1);
    EXPECT_EQ(zyr_chain_net_srv_order_compose(nullptr, 1, 19, 0, &l_blank, &l_price, 0, nullptr, nullptr, 0, 0,
                                              nullptr, 0, m_signer),
              nullptr);
    EXPECT_TRUE(m_log.has("Order mast have a network"));
    EXPECT_EQ(zyr_chain_net_srv_order_compose(&m_net, 1, 19, 0, &l_blank, &l_price, 0, nullptr, nullptr, 0, 0,
                                              nullptr, 0, nullptr),
              nullptr);
    EXPECT_TRUE(m_log.has("The key with which the order should be signed is not specified."));
}

TEST_F(OrderFixture, SaveCreateFindAndDelete)
{
    zyr_chain_net_srv_order_t *o = compose(20, u(7));
    ASSERT_NE(o, nullptr);
    std::vector<uint8_t> b = bytes_of(o);
    char *k1 = zyr_chain_net_srv_order_save(&m_net, o, true);
    char *k2 = zyr_chain_net_srv_order_save(&m_net, o, true);
    ASSERT_TRUE(k1 && k2);
    EXPECT_STREQ(k1, k2);
    EXPECT_EQ(std::string(k1), key_of(b.data(), b.size()));
    size_t l_len = 0;
    uint8_t *v = zyr_global_db_get_sync("Dunmoor.orders", k1, &l_len, nullptr, nullptr);
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(std::vector<uint8_t>(v, v + l_len), b);
    free(v);
    EXPECT_FALSE(stored(false, k1));
    // Round trip: found again, described with the key it was stored under.
    zyr_chain_net_srv_order_t *f = zyr_chain_net_srv_order_find_by_hash_str(&m_net, k1);
    ASSERT_NE(f, nullptr);
    json_object *j = json_object_new_object();
    zyr_chain_net_srv_order_dump_to_json(f, b.size(), j, "hex", "ZORB", 2);
    EXPECT_EQ(json_text(j, "order"), k1);
    EXPECT_EQ(json_text(j, "srv_uid"), "0x0000000000000014");
    EXPECT_EQ(json_text(j, "direction"), "SERV_DIR_SELL");
    EXPECT_EQ(json_text(j, "price_mivanto"), "7");
    json_object_put(j);
    free(f);
    EXPECT_EQ(zyr_chain_net_srv_order_delete_by_hash_str_sync(&m_net, k1), 0);
    EXPECT_EQ(zyr_chain_net_srv_order_find_by_hash_str(&m_net, k1), nullptr);
    free(k1);
    free(k2);
    // Create composes, signs and writes into the service group.
    uint256_t l_price = u(9);
    char *k3 = zyr_chain_net_srv_order_create(&m_net, SERV_DIR_SELL, 19, 0, zyr_hash_fast_t{}, &l_price,
                                              SERV_UNIT_SEC, "ZORB", nullptr, 0, 1, nullptr, 0, m_signer);
    ASSERT_NE(k3, nullptr);
    EXPECT_TRUE(stored(false, k3));
    EXPECT_FALSE(stored(true, k3));
    zyr_chain_net_srv_order_t *f3 = zyr_chain_net_srv_order_find_by_hash_str(&m_net, k3);
    ASSERT_NE(f3, nullptr);
    EXPECT_EQ(zyr_test::value_of(f3->price.lo), 9u);
    free(f3);
    free(k3);
    free(o);
}

TEST_F(OrderFixture, ListingFiltersAndDropsDamagedRecords)
{
    std::map<std::string, std::string> keys; // name -> key
    auto save = [&](const char *a_name, zyr_chain_net_srv_order_t *a_order, bool a_common) {
        ASSERT_NE(a_order, nullptr);
        char *k = zyr_chain_net_srv_order_save(&m_net, a_order, a_common);
        ASSERT_NE(k, nullptr);
        keys[a_name] = k;
        free(k);
        free(a_order);
    };
    save("fee", compose(19, u(100)), false);
    save("stake", compose(20, u(200), SERV_DIR_BUY, "mZORB"), true);
    // A record whose stored bytes no longer hash to its key.
    zyr_chain_net_srv_order_t *o = compose(19, u(300));
    std::vector<uint8_t> b = bytes_of(o);
    free(o);
    std::string l_damaged_key = key_of(b.data(), b.size());
    b[90] ^= 1;
    put(false, l_damaged_key, b);
    // Direction 3 under the key of its own bytes.
    o = compose(19, u(400));
    o->direction = 3;
    std::vector<uint8_t> d3 = bytes_of(o);
    free(o);
    std::string l_d3_key = key_of(d3.data(), d3.size());
    put(true, l_d3_key, d3);
    EXPECT_EQ(zyr_chain_net_srv_order_check(l_d3_key.c_str(), d3.data(), d3.size()), nullptr);
    // A signed order changed after signing and stored under the hash of the changed bytes: its
    // key matches, its signature does not.
    o = compose(19, u(500));
    o->price = u(1);
    std::vector<uint8_t> forged = bytes_of(o);
    free(o);
    std::string l_forged_key = key_of(forged.data(), forged.size());
    put(false, l_forged_key, forged);
    EXPECT_EQ(zyr_chain_net_srv_order_find_by_hash_str(&m_net, l_forged_key.c_str()), nullptr);
    EXPECT_TRUE(stored(false, l_forged_key)); // the lookup only refuses
    // An expired (unsigned) order.
    std::vector<uint8_t> expired(270, 0);
    auto *e = (zyr_chain_net_srv_order_t *)expired.data();
    e->version = 3;
    e->srv_uid.uint64 = 19;
    e->ext_size = 10;
    e->ts_expires = 1000;
    std::string l_expired_key = key_of(expired.data(), expired.size());
    put(false, l_expired_key, expired);
    ASSERT_NE(zyr_chain_net_srv_order_check(l_expired_key.c_str(), expired.data(), expired.size()), nullptr);
    EXPECT_EQ(zyr_chain_net_srv_order_find_by_hash_str(&m_net, l_expired_key.c_str()), nullptr);

    // Every valid, unexpired record of both groups, the common group first.
    EXPECT_EQ(list(), (std::vector<std::string>{keys["stake"], keys["fee"]}));
    EXPECT_FALSE(stored(false, l_damaged_key));
    EXPECT_FALSE(stored(true, l_d3_key));
    // The order whose signature fails is skipped, not deleted (the fault may be this node's), and
    // logged once however often it is listed.
    EXPECT_TRUE(stored(false, l_forged_key));
    EXPECT_TRUE(stored(false, l_expired_key)); // valid, only skipped
    EXPECT_TRUE(m_log.has("Sanity check error"));
    EXPECT_EQ(list(), (std::vector<std::string>{keys["stake"], keys["fee"]}));
    EXPECT_EQ(m_log.count("signature does not verify, order skipped"), 1u) << m_log.dump();
    EXPECT_TRUE(stored(false, l_forged_key));

    struct {
        const char *what;
        uint8_t dir;
        uint64_t uid;
        const char *ticker;
        uint256_t min, max;
        std::vector<std::string> expected;
    } cases[] = {
        {"direction", SERV_DIR_BUY, 0, nullptr, uint256_0, uint256_0, {keys["stake"]}},
        {"uid", 0, 19, nullptr, uint256_0, uint256_0, {keys["fee"]}},
        {"ticker", 0, 0, "mZORB", uint256_0, uint256_0, {keys["stake"]}},
        {"ticker case", 0, 0, "zorb", uint256_0, uint256_0, {}},
        {"min equal keeps", 0, 0, nullptr, u(100), uint256_0, {keys["stake"], keys["fee"]}},
        {"min above drops", 0, 0, nullptr, u(101), uint256_0, {keys["stake"]}},
        {"max one below drops", 0, 0, nullptr, uint256_0, u(199), {keys["fee"]}},
        {"max equal keeps", 0, 0, nullptr, uint256_0, u(200), {keys["stake"], keys["fee"]}},
    };
    for (auto &c : cases)
        EXPECT_EQ(list(c.dir, c.uid, c.ticker, c.min, c.max), c.expected) << c.what;
    zyr_list_t *l_list = nullptr;
    size_t l_count = 0;
    EXPECT_EQ(zyr_chain_net_srv_order_find_all_by(nullptr, 0, 0, 0, nullptr, uint256_0, uint256_0, &l_list, &l_count),
              -1);
    // A delete without its network or key.
    EXPECT_EQ(zyr_chain_net_srv_order_delete_by_hash_str_sync(nullptr, keys["fee"].c_str()), -2);
    EXPECT_EQ(zyr_chain_net_srv_order_delete_by_hash_str_sync(&m_net, nullptr), -2);
}

TEST_F(OrderFixture, DumpKeysByVersionAndHashForm)
{
    zyr_chain_net_srv_order_t *o = compose(19, zyr_uint256_scan_decimal("1.5"), SERV_DIR_SELL, "", nullptr, "Paris", 2);
    ASSERT_NE(o, nullptr);
    o->node_addr = 0x0001000200030004ULL; // described as read; the signature is not checked here
    o->tx_cond_hash = node_test::hash(0xAB);
    std::vector<uint8_t> b = bytes_of(o);
    json_object *v1 = json_object_new_object(), *v2 = json_object_new_object();
    zyr_chain_net_srv_order_dump_to_json(o, b.size(), v1, "base58", "ZORB", 1);
    zyr_chain_net_srv_order_dump_to_json(o, b.size(), v2, "hex", "ZORB", 2);
    EXPECT_EQ(json_text(v1, "price coins"), "1.5");
    EXPECT_EQ(json_text(v1, "price mivanto"), "1500000000000000000");
    EXPECT_EQ(json_text(v1, "price token"), "ZORB"); // empty ticker: the native one
    EXPECT_EQ(json_text(v1, "price unit"), "sec");
    EXPECT_EQ(json_text(v1, "price_coins"), "(absent)");
    EXPECT_EQ(json_text(v2, "price_coins"), "1.5");
    EXPECT_EQ(json_text(v2, "price_unit"), "sec");
    EXPECT_EQ(json_text(v2, "price coins"), "(absent)");
    EXPECT_EQ(json_text(v2, "units"), "1");
    EXPECT_EQ(json_text(v2, "node_addr"), "0001::0002::0003::0004");
    EXPECT_EQ(json_text(v2, "node_location"), "Europe - Paris");
    EXPECT_EQ(json_text(v2, "ext_size"), "8");
    EXPECT_EQ(json_text(v2, "tx_cond_hash"), hex(node_test::hash(0xAB)));
    EXPECT_EQ(json_text(v2, "order"), key_of(b.data(), b.size()));
    zyr_hash_fast_t h;
    zyr_hash_fast(b.data(), b.size(), &h);
    EXPECT_EQ(json_text(v1, "order"), zyr_enc_base58_encode_hash_to_str_static_(&h).text);
    // The key hash of the signer, always in hex.
    zyr_hash_fast_t l_pkey_hash;
    ASSERT_TRUE(zyr_sign_get_pkey_hash((const zyr_sign_t *)(o->ext_n_sign + o->ext_size), &l_pkey_hash));
    EXPECT_EQ(json_text(v1, "pkey"), hex(l_pkey_hash));
    json_object_put(v1);
    json_object_put(v2);
    // Nothing past the given bytes is read: a cut record is described without its extension.
    json_object *cut = json_object_new_object();
    zyr_chain_net_srv_order_dump_to_json(o, sizeof(zyr_chain_net_srv_order_t) + 3, cut, "hex", "ZORB", 2);
    EXPECT_EQ(json_text(cut, "node_location"), "None - None");
    EXPECT_EQ(json_text(cut, "order"), hex(zyr_hash_fast_t{}));
    json_object_put(cut);
    free(o);
}

} // namespace
