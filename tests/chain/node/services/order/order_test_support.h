// Fixture of the service-order tests: a registered network "Dunmoor" (native ZORB) whose order
// groups sit in a writable cluster of the in-memory global database, a signing key, and helpers
// that compose, re-sign, store and list orders.
#pragma once

#include <gtest/gtest.h>

#include <json-c/json.h>

#include <map>
#include <string>
#include <vector>

#include "chain/node/net/zyr_chain_net_start.h"
#include "chain/node/services/order/zyr_chain_net_srv_order.h"
#include "chain/node/node_test_support.h"
#include "sdk/core/zyr_base58.h"
#include "sdk/core/zyr_math_convert.h"
#include "sdk/crypto/zyr_sign.h"
#include "sdk/net/global_db/zyr_global_db.h"

namespace order_test {

using node_test::hex;
using node_test::u;

constexpr uint64_t c_order_net = 0x0D0D;

// The order's key text: the hash of its bytes.
inline std::string key_of(const void *a_bytes, size_t a_size)
{
    zyr_hash_fast_t h;
    zyr_hash_fast(a_bytes, a_size, &h);
    return hex(h);
}

inline std::vector<uint8_t> bytes_of(const zyr_chain_net_srv_order_t *a_order)
{
    size_t n = zyr_chain_net_srv_order_get_size(a_order, SIZE_MAX);
    return std::vector<uint8_t>((const uint8_t *)a_order, (const uint8_t *)a_order + n);
}

// The order (freed) with another creation time, signed again by the key: a new allocation.
inline zyr_chain_net_srv_order_t *resign(zyr_chain_net_srv_order_t *a_order, uint64_t a_ts, zyr_enc_key_t *a_key)
{
    a_order->ts_created = a_ts;
    size_t l_signed = sizeof(zyr_chain_net_srv_order_t) + a_order->ext_size;
    zyr_sign_t *l_sign = zyr_sign_create(a_key, a_order, l_signed);
    EXPECT_NE(l_sign, nullptr);
    size_t l_sign_size = (size_t)zyr_sign_get_size(l_sign);
    auto *l_out = (zyr_chain_net_srv_order_t *)malloc(l_signed + l_sign_size);
    memcpy(l_out, a_order, l_signed);
    memcpy((uint8_t *)l_out + l_signed, l_sign, l_sign_size);
    free(l_sign);
    free(a_order);
    return l_out;
}

// A network "Dunmoor" (native ZORB) registered, its order groups in a writable cluster, and a
// signing key.
class OrderFixture : public gdb_test::GdbFixture {
protected:
    void SetUp() override
    {
        gdb_test::GdbFixture::SetUp();
        ASSERT_NE(add_cluster("Dunmoor.*", 0), nullptr);
        m_net.id = c_order_net;
        m_net.name = "Dunmoor";
        m_net.native_ticker = "ZORB";
        m_net.state = NET_STATE_ONLINE;
        ASSERT_EQ(zyr_chain_net_register(&m_net), 0);
        m_signer = gdb_test::sign_key("order-signer");
        ASSERT_NE(m_signer, nullptr);
    }
    void TearDown() override
    {
        zyr_enc_key_delete(m_signer);
        zyr_chain_net_unregister(c_order_net);
        gdb_test::GdbFixture::TearDown();
    }
    // A signed order (owned by the caller) of the service uid at the price.
    zyr_chain_net_srv_order_t *compose(uint64_t a_uid, uint256_t a_price, uint8_t a_dir = SERV_DIR_SELL,
                                       const char *a_ticker = "ZORB", zyr_enc_key_t *a_key = nullptr,
                                       const char *a_region = nullptr, int8_t a_continent = 0)
    {
        zyr_hash_fast_t l_blank = {};
        return zyr_chain_net_srv_order_compose(&m_net, a_dir, a_uid, 0, &l_blank, &a_price, SERV_UNIT_SEC, a_ticker,
                                               nullptr, 0, 1, a_region, a_continent, a_key ? a_key : m_signer);
    }
    // Writes bytes under a key into a group, as replication would.
    void put(bool a_common, const std::string &a_key, const std::vector<uint8_t> &a_bytes)
    {
        std::string l_group = std::string("Dunmoor") + (a_common ? ".orders" : ".service.orders");
        ASSERT_EQ(zyr_global_db_set_sync(l_group.c_str(), a_key.c_str(), a_bytes.data(), a_bytes.size(), false), 0);
    }
    bool stored(bool a_common, const std::string &a_key)
    {
        std::string l_group = std::string("Dunmoor") + (a_common ? ".orders" : ".service.orders");
        uint8_t *v = zyr_global_db_get_sync(l_group.c_str(), a_key.c_str(), nullptr, nullptr, nullptr);
        free(v);
        return v != nullptr;
    }
    // The keys of the listing with those filters.
    std::vector<std::string> list(uint8_t a_dir = 0, uint64_t a_uid = 0, const char *a_ticker = nullptr,
                                  uint256_t a_min = uint256_0, uint256_t a_max = uint256_0)
    {
        zyr_list_t *l_list = nullptr;
        size_t l_count = 99;
        EXPECT_EQ(zyr_chain_net_srv_order_find_all_by(&m_net, a_dir, a_uid, 0, a_ticker, a_min, a_max, &l_list,
                                                      &l_count),
                  0);
        std::vector<std::string> l_keys;
        for (zyr_list_t *it = l_list; it; it = it->next) {
            auto *o = (const zyr_chain_net_srv_order_t *)it->data;
            l_keys.push_back(key_of(o, zyr_chain_net_srv_order_get_size(o, SIZE_MAX)));
        }
        EXPECT_EQ(l_count, l_keys.size());
        zyr_list_free_full(l_list, free);
        return l_keys;
    }
    zyr_chain_net_t m_net = {};
    zyr_enc_key_t *m_signer = nullptr;
};

inline std::string json_text(json_object *o, const char *k)
{
    json_object *v = nullptr;
    return json_object_object_get_ex(o, k, &v) ? json_object_get_string(v) : "(absent)";
}

} // namespace order_test
