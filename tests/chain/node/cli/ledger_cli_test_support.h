// Fixture of the "ledger" command tests: the ledger fixture's network "testnet" with a real
// ledger holding a srv_pay chain c0 -> c1 -> c2 and a transfer x, and the handler called with
// argument words and a JSON reply array as the command server calls it.
//
//   c0  in, out 5 (output 0, spent by x), out_cond srv_pay 100 (output 1, spent by c1); "KELP"
//   c1  in_cond c0:1, out_cond srv_pay 80 (output 0, spent by c2), out_std 20
//   c2  in_cond c1:0, out_cond srv_pay 60 (unspent)
//   x   in c0:0, out_std 5
#pragma once

#include "chain/node/ledger/ledger_test_support.h"

#include "chain/node/cli/token_cli_test_support.h"
#include "chain/node/cli/zyr_chain_node_cli_ledger.h"

#include <json-c/json.h>

#include <string>
#include <vector>

namespace ledger_cli_test {

using namespace ledger_test;
using token_cli_test::answer;
using token_cli_test::words;

class LedgerCliFixture : public LedgerFixture {
protected:
    void SetUp() override
    {
        LedgerFixture::SetUp();
        create(0x0101);
        const zyr_hash_fast_t pkey = hash(0x77);
        auto pay = [&pkey](tx_builder &t, uint64_t a_value) {
            EXPECT_EQ(zyr_chain_datum_tx_add_out_cond_item(&t.tx, &pkey, 5, u(a_value), uint256_0, 0x22, nullptr, 0), 1);
        };
        m_c0.in(hash(0x11), 0).out(addr(0x21, c_ledger_net), 5);
        pay(m_c0, 100);
        c0 = store(m_c0, "KELP");
        m_c1.in_cond(c0, 1);
        pay(m_c1, 80);
        m_c1.out_std(addr(0x22, c_ledger_net), 20, "TKN");
        c1 = store(m_c1);
        m_c2.in_cond(c1, 0);
        pay(m_c2, 60);
        c2 = store(m_c2);
        m_x.in(c0, 0).out_std(addr(0x23, c_ledger_net), 5, "TKN");
        x = store(m_x);
        spend(c0, 1, m_c1);
        spend(c1, 0, m_c2);
        spend(c0, 0, m_x);
    }

    static answer run(std::vector<std::string> a_words, int a_version = 2)
    {
        a_words.insert(a_words.begin(), "ledger");
        words w(std::move(a_words));
        answer out;
        out.rc = zyr_chain_node_cli_ledger(w.argc(), w.argv.data(), out.reply, a_version);
        return out;
    }
    // The "ledger info" line for the hash, as the node's callers send it.
    static std::vector<std::string> info(const std::string &a_hash, bool a_tx_to_json)
    {
        std::vector<std::string> w = {"info", "-hash", a_hash, "-net", "testnet"};
        if (a_tx_to_json)
            w.push_back("-tx_to_json");
        return w;
    }
    // The reply as a node's command server sends it.
    static std::string body(const answer &a_answer)
    {
        return std::string("{\"result\":") + json_object_to_json_string_ext(a_answer.reply, JSON_C_TO_STRING_PLAIN) +
               "}";
    }

    tx_builder m_c0, m_c1, m_c2, m_x;
    zyr_hash_fast_t c0 = {}, c1 = {}, c2 = {}, x = {};
};

} // namespace ledger_cli_test
