// Shared pieces of the transaction command tests: a test wallet file, transactions built
// with the chain SDK and reading a transaction text back into its datum.
#pragma once

#include "app/commands/transactions/zyr_abstract_transaction_command.h"
#include "app/json/json_document.h"
#include "app/json/wallet_interface.h"
#include "chain/common/zyr_chain_datum_tx.h"
#include "chain/common/zyr_chain_datum_tx_items.h"
#include "chain/common/zyr_chain_datum_tx_out_cond.h"
#include "chain/common/zyr_chain_datum_tx_walk.h"
#include "chain/common/zyr_chain_net_tx.h"
#include "chain/common/zyr_chain_net_tx_from_json.h"
#include "sdk/core/zyr_math_convert.h"
#include "sdk/core/zyr_tsd.h"
#include "tests/chain/wallet/compose_test_support.h"

#include <gtest/gtest.h>
#include <json-c/json.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace txtest {

// Addresses, amounts and the fake node's composition replies are the composition tests' own.
using compose_test::addr_str;
using compose_test::coins;
using compose_test::fee_reply;
using compose_test::make_addr;
using compose_test::outs_reply;
using compose_test::same;

// One standard output of a test transaction: the seed of its address (make_addr), its amount
// as coins text, its token.
struct TestOut {
    uint8_t addressSeed;
    const char* amount;
    const char* ticker;
};

// An unsigned transaction of standard outputs (by default one, 1.5 ZORB to make_addr(2)), as
// the pipeline receives it.
inline std::string simpleTx(std::initializer_list<TestOut> outputs = {{2, "1.5", "ZORB"}})
{
    zyr_chain_datum_tx_t* tx = zyr_chain_datum_tx_create();
    for (const TestOut& t : outputs) {
        const zyr_chain_addr_t to = make_addr(t.addressSeed);
        zyr_chain_tx_out_std_t* out = zyr_chain_datum_tx_item_out_std_create(&to, coins(t.amount), t.ticker, 0);
        EXPECT_EQ(zyr_chain_datum_tx_add_item(&tx, out), 1);
        free(out);
    }
    json_object* o = json_object_new_object();
    zyr_chain_net_tx_to_json(tx, o);
    std::string text = json_object_to_json_string(o);
    json_object_put(o);
    zyr_chain_datum_tx_delete(tx);
    return text;
}

// The datum of a transaction text, read the way a node reads it (signatures verified).
struct ReadBack {
    zyr_chain_datum_tx_t* tx = nullptr;
    int rc = -1;
    std::vector<uint8_t*> items;
    explicit ReadBack(const std::string& text)
    {
        json_object* json = json_tokener_parse(text.c_str());
        rc = zyr_chain_tx_datum_from_json(json, nullptr, nullptr, &tx, nullptr, nullptr);
        json_object_put(json);
        if (tx)
            zyr_tx_walk(tx, [&](uint8_t* item, size_t, size_t) {
                items.push_back(item);
                return true;
            });
    }
    ~ReadBack() { zyr_chain_datum_tx_delete(tx); }
    size_t count(uint8_t type) const
    {
        size_t n = 0;
        for (uint8_t* i : items)
            n += *i == type;
        return n;
    }
    template <class T>
    std::vector<T*> all(uint8_t type) const
    {
        std::vector<T*> out;
        for (uint8_t* i : items)
            if (*i == type)
                out.push_back(reinterpret_cast<T*>(i));
        return out;
    }
};

// A wallet file "<name>.vwallet" without a password in a fresh folder, removed at the end.
struct TestWallet {
    std::string dir;
    std::string name = "txw";
    TestWallet()
    {
        char tmpl[] = "/tmp/zyr-txw-XXXXXX";
        dir = mkdtemp(tmpl);
        const auto made = ZyrWalletInterface::createWallet(name, dir, "sig_dil", "0x" + std::string(64, 'c'), "");
        EXPECT_TRUE(made.first) << made.second;
    }
    ~TestWallet() { std::filesystem::remove_all(dir); }
    std::string address(const std::string& network = "Dunmoor") const
    {
        unsigned int status = 0;
        return ZyrWalletInterface::getWalletAddress(name, dir, network, status);
    }
};

inline ZyrJsonObject obj(const std::string& json) { return ZyrJsonDocument::fromJson(json).object(); }

}  // namespace txtest

namespace txtest {

// The SDK's event reactor, which the in-process composition's node requests run on; started
// once for the test process, as the application starts it.
inline void ensureReactor()
{
    static zyr_test::reactor_scope* s_reactor = new zyr_test::reactor_scope(1);
    ASSERT_TRUE(s_reactor->ok);
}

// The standard outputs of a transaction text: address text, value, ticker.
struct Out {
    std::string addr;
    uint256_t value;
    std::string ticker;
};
inline std::vector<Out> outs(const ReadBack& rb)
{
    std::vector<Out> out;
    for (auto* o : rb.all<zyr_chain_tx_out_std_t>(ZYR_CHAIN_TX_ITEM_TYPE_OUT_STD))
        out.push_back({addr_str(o->addr), o->value, std::string(o->token, strnlen(o->token, sizeof(o->token)))});
    return out;
}
// The value of the validator-fee output.
inline uint256_t validatorFee(const ReadBack& rb)
{
    for (auto* c : rb.all<zyr_chain_tx_out_cond_t>(ZYR_CHAIN_TX_ITEM_TYPE_OUT_COND))
        if (c->subtype == ZYR_CHAIN_TX_OUT_COND_SUBTYPE_FEE)
            return c->value;
    return uint256_0;
}

}  // namespace txtest
