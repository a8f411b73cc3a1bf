// Shared pieces of the composition tests: a network, addresses, node reply builders, a
// reader of the error entries and a fixture that shares one fake node per suite.
#pragma once

#include <gtest/gtest.h>

#include "chain/common/zyr_chain_datum_tx_out_cond.h"
#include "chain/common/zyr_chain_datum_tx_walk.h"
#include "chain/common/zyr_chain_net_tx.h"
#include "chain/common/zyr_chain_net_tx_from_json.h"
#include "chain/wallet/zyr_chain_tx_compose.h"
#include "tests/chain/wallet/compose_node.h"
#include "sdk/core/zyr_math_convert.h"
#include "tests/fakenode/fakenode_std.h"
#include "tests/sdk/io/reactor_test.h"

#include <json-c/json.h>

#include <cstring>
#include "sdk/core/zyr_tsd.h"
#include <string>
#include <vector>

namespace compose_test {

// Builds the inputs and fake node replies of composition tests and reads the composed transactions
// back. A test registers replies with fix(), runs a composer against the shared fake node with
// transfer() or config(), then gives the JSON reply to read_reply() or read_items(), which parse
// it into a transaction and walk its items. read_back holds copies of the outputs, while tx_items
// holds pointers into the transaction it owns. The reactor and the node live as long as the suite,
// so SetUp() clears the node before a test adds its own replies.
inline constexpr uint64_t c_net_id = 0x0404202200000000ull;
inline constexpr const char *c_net = "Dunmoor";
inline constexpr const char *c_native = "DUN";

// Fills the whole hash with the seed byte, so equal seeds give equal addresses and different seeds
// different ones: 1, 2 and 9 are the fixture's sender, receiver and fee address.
inline zyr_chain_addr_t make_addr(uint8_t seed, uint64_t net_id = c_net_id)
{
    zyr_hash_fast_t h;
    memset(&h, seed, sizeof(h));
    zyr_chain_addr_t a;
    zyr_chain_addr_fill(&a, zyr_sign_type_from_str("sig_dil"), &h, net_id);
    return a;
}

inline std::string addr_str(const zyr_chain_addr_t &a) { return zyr_chain_addr_to_str_static_(&a).s; }

inline uint256_t coins(const char *text) { return zyr_uint256_scan_decimal(text); }

// Lists one unspent output per value. Output i gets i + 1 as its previous hash, zero-padded to 64
// hex digits, and i as its index: {"5","7"} gives 0x0…01 with index 0 and 0x0…02 with index 1. An
// empty vector gives an empty "outs" array.
inline std::string outs_reply(const std::vector<std::string> &values)
{
    std::string outs;
    for (size_t i = 0; i < values.size(); i++) {
        // Needs 67 bytes: "0x", 64 digits and the terminator.
        char hash[80];
        snprintf(hash, sizeof(hash), "0x%064zX", i + 1);
        if (i)
            outs += ",";
        outs += std::string(R"({"value_mivanto":")") + values[i] + R"(","prev_hash":")" + hash +
                R"(","out_prev_idx":)" + std::to_string(i) + "}";
    }
    return R"({"result":[[{"outs":[)" + outs + "]}]]}";
}

// The balance goes in as quoted text without a check, so the caller decides what number text the
// composer has to read.
inline std::string fee_reply(const char *balance, const zyr_chain_addr_t &fee_addr)
{
    return std::string(R"({"result":[{"fees":{"network":{"balance":")") + balance + R"(","addr":")" +
           addr_str(fee_addr) + R"("}}}]})";
}

struct out_seen {
    zyr_chain_addr_t addr;
    uint256_t value;
    std::string ticker;
    uint64_t unlock;
};

// Owns tx and deletes it at the end of its scope, so it must not be copied: both copies would
// delete the same transaction. Use a fresh one per reply, since read_reply() appends to the lists.
struct read_back {
    zyr_chain_datum_tx_t *tx = nullptr;
    std::vector<uint8_t> types;
    std::vector<out_seen> outs;
    uint256_t fee = uint256_0;
    uint32_t receivers_tsd = 0;
    ~read_back() { zyr_chain_datum_tx_delete(tx); }
};

// Reads the reply's transaction back and lists what it holds.
inline void read_reply(json_object *reply, read_back &rb)
{
    // A failed ASSERT leaves only this helper; the calling test runs on with the lists still
    // empty.
    ASSERT_TRUE(zyr_chain_tx_compose_reply_ok(reply)) << json_object_to_json_string(reply);
    ASSERT_EQ(zyr_chain_tx_datum_from_json(reply, nullptr, nullptr, &rb.tx, nullptr, nullptr), 0);
    zyr_tx_walk(rb.tx, [&](uint8_t *item, size_t, size_t) {
        rb.types.push_back(*item);
        if (*item == ZYR_CHAIN_TX_ITEM_TYPE_OUT_STD) {
            auto *o = (zyr_chain_tx_out_std_t *)item;
            // The ticker is cut at 10 bytes, so a token field without a terminator is not read
            // past that point.
            rb.outs.push_back({o->addr, o->value, std::string(o->token, strnlen(o->token, 10)), o->ts_unlock});
        } else if (*item == ZYR_CHAIN_TX_ITEM_TYPE_OUT_COND) {
            // The subtype is not looked at, and a later conditional output would overwrite an
            // earlier one.
            rb.fee = ((zyr_chain_tx_out_cond_t *)item)->value;
        } else if (*item == ZYR_CHAIN_TX_ITEM_TYPE_TSD) {
            // Copies the four bytes out because an item's data need not be aligned for a uint32_t.
            memcpy(&rb.receivers_tsd, item + sizeof(zyr_chain_tx_tsd_t) + 6, 4);
        }
        return true;
    });
}

// One mivanto more.
inline uint256_t plus_one(uint256_t v)
{
    // When lo is all ones it wraps to 0 and the carry goes into hi: {hi 0, lo all ones} becomes
    // {hi 1, lo 0}.
    if (!++v.lo)
        ++v.hi;
    return v;
}

inline bool same(uint256_t a, uint256_t b) { return a.hi == b.hi && a.lo == b.lo; }

// Gives code and message pairs in the order of the reply's array. A reply without "errors" gives
// an empty list, so a test can compare either case directly.
inline std::vector<std::pair<int, std::string>> errors_of(json_object *reply)
{
    std::vector<std::pair<int, std::string>> out;
    json_object *errors = nullptr;
    if (!json_object_object_get_ex(reply, "errors", &errors))
        return out;
    for (size_t i = 0; i < json_object_array_length(errors); i++) {
        json_object *e = json_object_array_get_idx(errors, i), *c, *m;
        json_object_object_get_ex(e, "code", &c);
        json_object_object_get_ex(e, "message", &m);
        out.emplace_back(json_object_get_int(c), json_object_get_string(m));
    }
    return out;
}

class ComposeTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        s_reactor = new zyr_test::reactor_scope(1);
        s_node = new ZyrFakeNodeStd();
    }
    static void TearDownTestSuite()
    {
        // Goes in the reverse order of the set-up, so the node does not outlive the reactor it was
        // created under.
        delete s_node;
        delete s_reactor;
    }
    void SetUp() override
    {
        // A fatal failure here makes the framework skip the test body, so no test runs against a
        // node that did not start.
        ASSERT_TRUE(s_node->ok());
        s_node->clear();
        zyr_chain_tx_compose_set_wait_ms(0);
        from = make_addr(1);
        to = make_addr(2);
        fee_addr = make_addr(9);
        port = s_node->port();
    }
    // Sends from the fixture's address. Values, locks and fee stay plain text up to the composer,
    // so a test can also pass text that it has to refuse.
    json_object *transfer(const char *values, const char *locks, const char *fee, const std::string &receivers,
                          const char *ticker = c_native)
    {
        return zyr_chain_tx_compose_tx_create(node_at(c_net_id, c_net, c_native, "127.0.0.1", port, nullptr), ticker,
                                              values, locks, fee, receivers.c_str(), &from);
    }
    static void fix(const std::string &key, const std::string &reply)
    {
        EXPECT_TRUE(s_node->fixture(key, reply)) << reply;
    }
    // The node_at record ends with this statement, before the caller uses the config; the texts it
    // points to are constants and stay.
    zyr_chain_tx_compose_config_t *config()
    {
        return zyr_chain_tx_compose_config_init(node_at(c_net_id, c_net, c_native, "127.0.0.1", port, nullptr));
    }

    static inline zyr_test::reactor_scope *s_reactor = nullptr;
    static inline ZyrFakeNodeStd *s_node = nullptr;
    zyr_chain_addr_t from, to, fee_addr;
    uint16_t port = 0;
};

// The reply's transaction, item by item.
struct tx_items {
    zyr_chain_datum_tx_t *tx = nullptr;
    std::vector<uint8_t *> at;
    ~tx_items() { zyr_chain_datum_tx_delete(tx); }
    std::vector<uint8_t> types() const
    {
        std::vector<uint8_t> t;
        for (auto *i : at)
            t.push_back(*i);
        return t;
    }
    template <class T>
    T *as(size_t i) const
    {
        // Gives null past the last item but does not check the item's type, so callers compare the
        // type field before they trust the others.
        return i < at.size() ? (T *)at[i] : nullptr;
    }
    // Data of a `data` item's TSD record, and its record type.
    const uint8_t *tsd_data(size_t i, uint16_t *type = nullptr) const
    {
        // Has no range check, unlike as(): i must be the index of an existing data item.
        auto *rec = (const zyr_tsd_t *)(at[i] + sizeof(zyr_chain_tx_tsd_t));
        if (type)
            *type = rec->type;
        return rec->data;
    }
};

// Takes a transaction (owned from then on) and lists its items.
inline void take_items(zyr_chain_datum_tx_t *tx, tx_items &it)
{
    it.tx = tx;
    ASSERT_TRUE(tx);
    zyr_tx_walk(it.tx, [&](uint8_t *item, size_t, size_t) {
        it.at.push_back(item);
        return true;
    });
}

// The "type" names of the reply's JSON items.
inline std::vector<std::string> item_names(json_object *reply)
{
    std::vector<std::string> out;
    json_object *items = nullptr;
    if (json_object_object_get_ex(reply, "items", &items))
        for (size_t i = 0; i < json_object_array_length(items); i++) {
            json_object *t = nullptr;
            json_object_object_get_ex(json_object_array_get_idx(items, i), "type", &t);
            // An item without a type still takes a place as "", which keeps the indices equal to
            // those of the JSON array.
            out.push_back(t ? json_object_get_string(t) : "");
        }
    return out;
}

inline void read_items(json_object *reply, tx_items &it)
{
    ASSERT_TRUE(zyr_chain_tx_compose_reply_ok(reply)) << json_object_to_json_string(reply);
    ASSERT_EQ(zyr_chain_tx_datum_from_json(reply, nullptr, nullptr, &it.tx, nullptr, nullptr), 0);
    zyr_tx_walk(it.tx, [&](uint8_t *item, size_t, size_t) {
        it.at.push_back(item);
        return true;
    });
}

// An out_std item's address, value and ticker.
inline void expect_out(const tx_items &it, size_t i, const zyr_chain_addr_t &addr, uint256_t value, const char *ticker)
{
    auto *o = it.as<zyr_chain_tx_out_std_t>(i);
    ASSERT_TRUE(o);
    // Fatal, because the fields below mean something only if the item really is a standard output.
    ASSERT_EQ(o->type, ZYR_CHAIN_TX_ITEM_TYPE_OUT_STD) << "item " << i;
    EXPECT_TRUE(zyr_chain_addr_compare(&o->addr, &addr)) << "item " << i;
    EXPECT_TRUE(same(o->value, value)) << "item " << i;
    EXPECT_STREQ(o->token, ticker) << "item " << i;
}

inline void expect_fee(const tx_items &it, size_t i, uint256_t value)
{
    auto *c = it.as<zyr_chain_tx_out_cond_t>(i);
    ASSERT_TRUE(c);
    ASSERT_EQ(c->item_type, ZYR_CHAIN_TX_ITEM_TYPE_OUT_COND) << "item " << i;
    EXPECT_EQ(c->subtype, ZYR_CHAIN_TX_OUT_COND_SUBTYPE_FEE) << "item " << i;
    EXPECT_TRUE(same(c->value, value)) << "item " << i;
}

inline std::string hex(const zyr_hash_fast_t &h)
{
    char text[ZYR_HASH_FAST_STR_SIZE];
    zyr_chain_hash_fast_to_hex_str(&h, text);
    return text;
}

// Uses the same fill as make_addr(), so hash_of(1) is the hash inside make_addr(1).
inline zyr_hash_fast_t hash_of(uint8_t seed)
{
    zyr_hash_fast_t h;
    memset(&h, seed, sizeof(h));
    return h;
}

// The node's answer with a transaction in JSON form, as "ledger info" and "mempool dump" give
// it; extra members (a JSON object text) are merged into the transaction's object.
inline std::string tx_reply(const zyr_chain_datum_tx_t *tx, const std::string &extra = "{}")
{
    json_object *o = json_object_new_object();
    zyr_chain_net_tx_to_json(tx, o);
    json_object *more = json_tokener_parse(extra.c_str());
    // The add takes over one reference, so json_object_get() makes one for it and the put of
    // `more` below drops the original. A key the transaction already has is replaced.
    json_object_object_foreach(more, k, v) json_object_object_add(o, k, json_object_get(v));
    json_object_put(more);
    std::string text = std::string("{\"result\":[") + json_object_to_json_string_ext(o, JSON_C_TO_STRING_PLAIN) + "]}";
    json_object_put(o);
    return text;
}

// Command lines the node received, in order ("wallet;outputs;-addr;...").
inline std::vector<std::string> commands(ZyrFakeNodeStd &node)
{
    std::vector<std::string> out;
    json_object *recs = node.records();
    for (size_t i = 0; i < json_object_array_length(recs); i++) {
        json_object *body = nullptr;
        json_object_object_get_ex(json_object_array_get_idx(recs, i), "body", &body);
        // The body is itself JSON text and is parsed a second time. Records that do not parse or
        // have no "params" are left out, so indices count commands and not records.
        json_object *parsed = json_tokener_parse(json_object_get_string(body)), *params = nullptr;
        if (parsed && json_object_object_get_ex(parsed, "params", &params))
            out.push_back(json_object_get_string(json_object_array_get_idx(params, 0)));
        json_object_put(parsed);
    }
    json_object_put(recs);
    return out;
}

}  // namespace compose_test
