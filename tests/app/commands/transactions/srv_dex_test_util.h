// DEX transactions as a node would compose them, built item by item with the chain SDK, and the
// node facts the check reads (the wallet's unspent outputs, the network fee).
#pragma once

#include "app/commands/transactions/zyr_srv_dex_tx_check.h"
#include "tests/app/commands/transactions/transaction_test_util.h"

#include <cstdio>
#include <map>

namespace dextest {

using txtest::addr_str;
using txtest::coins;
using txtest::make_addr;

// The hash of the wallet's unspent output number n ("0x" and 64 digits).
inline std::string utxoHash(int n)
{
    char text[80];
    std::snprintf(text, sizeof(text), "0x%064X", n);
    return text;
}

inline zyr_hash_fast_t hashOf(const std::string& text)
{
    zyr_hash_fast_t h{};
    EXPECT_EQ(zyr_chain_hash_fast_from_str(text.c_str(), &h), 0) << text;
    return h;
}

struct DexTx {
    zyr_chain_datum_tx_t* tx = zyr_chain_datum_tx_create();
    ~DexTx() { zyr_chain_datum_tx_delete(tx); }
    DexTx& add(void* item)
    {
        EXPECT_NE(item, nullptr);
        EXPECT_EQ(zyr_chain_datum_tx_add_item(&tx, item), 1);
        free(item);
        return *this;
    }
    DexTx& in(int n, uint32_t idx = 0)
    {
        const zyr_hash_fast_t h = hashOf(utxoHash(n));
        return add(zyr_chain_datum_tx_item_in_create(&h, idx));
    }
    DexTx& inCond(int n) { return inCond(hashOf(utxoHash(0x100 + n))); }
    DexTx& inCond(const zyr_hash_fast_t& prev, uint32_t idx = 0)
    {
        return add(zyr_chain_datum_tx_item_in_cond_create(&prev, idx, 0));
    }
    zyr_hash_fast_t hash() const
    {
        zyr_hash_fast_t h{};
        EXPECT_TRUE(zyr_chain_datum_tx_get_hash(tx, &h));
        return h;
    }
    DexTx& out(const zyr_chain_addr_t& to, const char* value, const char* token)
    {
        return add(zyr_chain_datum_tx_item_out_std_create(&to, coins(value), token, 0));
    }
    DexTx& fee(const char* value) { return add(zyr_chain_datum_tx_item_out_cond_create_fee(coins(value))); }
    DexTx& order(const zyr_chain_addr_t& seller, const char* value, const char* buyToken, const char* rate)
    {
        return add(zyr_chain_datum_tx_item_out_cond_create_srv_dex(0x1A, 0x0404202200000000ull, coins(value),
                                                                   0x0404202200000000ull, buyToken, coins(rate),
                                                                   &seller, nullptr, 0, 1, 0, 1, nullptr, 0));
    }
    std::string json() const
    {
        json_object* o = json_object_new_object();
        EXPECT_EQ(zyr_chain_net_tx_to_json(tx, o), 0);
        std::string text = json_object_to_json_string(o);
        json_object_put(o);
        return text;
    }
};

inline std::string hashText(const zyr_hash_fast_t& h)
{
    char text[67] = {0};
    zyr_chain_hash_fast_to_hex_str(&h, text);
    return text;
}

// The node's ledger lookup of the transaction `t` on `network`, and its "-tx_to_json" reply.
inline std::string ledgerLine(const DexTx& t, const std::string& network)
{
    return "ledger info -hash " + hashText(t.hash()) + " -net " + network + " -tx_to_json";
}
inline std::string ledgerReply(const DexTx& t) { return R"({"result":[)" + t.json() + "]}"; }

// The wallet's unspent outputs: ZORB number 1 (100 coins) and 3 (5 coins), KELP number 2 (50
// coins).
inline std::map<std::string, std::vector<zyr_srv_dex::Unspent>> walletUnspent()
{
    return {{"ZORB", {{utxoHash(1), 0, coins("100.0")}, {utxoHash(3), 0, coins("5.0")}}},
            {"KELP", {{utxoHash(2), 0, coins("50.0")}}}};
}

// The reply of "wallet outputs" for one token's list above.
inline std::string unspentReply(const std::vector<zyr_srv_dex::Unspent>& list)
{
    std::string outs;
    for (const zyr_srv_dex::Unspent& u : list) {
        if (!outs.empty())
            outs += ",";
        char* value = zyr_uint256_uninteger_to_char(u.value);
        outs += R"({"prev_hash":")" + u.prevHash + R"(","out_prev_idx":)" + std::to_string(u.prevIdx) +
                R"(,"value_mivanto":")" + value + "\"}";
        free(value);
    }
    return R"({"result":[[{"outs":[)" + outs + "]}]]}";
}

}  // namespace dextest
