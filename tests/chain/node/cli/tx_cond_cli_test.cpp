// The "tx_cond" command called as the node's command server calls it, over srv_pay chains
// stored in a real ledger and a wallet of the suite's wallets folder: the option checks of
// create, refill, remove and unspent_find, the walk of a chain by refill and remove, and the
// list, info and history reports of a chain created, refilled, spent and removed.
#include "chain/node/cli/tx_cond_test_support.h"

#include <json-c/json.h>

#include "chain/node/cli/token_cli_test_support.h"
#include "chain/node/cli/zyr_chain_node_cli_tx_cond.h"
#include "chain/common/zyr_chain_datum_tx_items.h"
#include "chain/wallet/zyr_chain_wallet_net.h"
#include "sdk/core/zyr_base58.h"
#include "sdk/net/global_db/zyr_global_db.h"

namespace {

using namespace ledger_test;
using tx_cond_test::c_uid;
using token_cli_test::answer;
using token_cli_test::words;


// Runs the command in process and reads its JSON reply. run() builds the argument list, first()
// picks the result object out of the reply, and at() and str() read fields from it. The inherited
// SetUp has already stored two chains, with their hashes in a[0..3] and b[0..1], so a test starts
// with chain A removed and chain B open at b[1] with 70 left. The literal sums, counts and
// statuses below follow from those steps, so a change to the fixture's amounts or steps has to be
// carried over here.
class TxCondCliTest : public tx_cond_test::TxCondChains {
protected:
    answer run(std::vector<std::string> a_words)
    {
        // The command name takes index 0, so the subcommand lands at argv[1].
        a_words.insert(a_words.begin(), "tx_cond");
        // The strings move into w, which has to stay alive until the command returns because argv
        // is taken from it.
        words w(std::move(a_words));
        answer out;
        out.rc = zyr_chain_node_cli_tx_cond(w.argc(), w.argv.data(), out.reply, 2);
        return out;
    }
    // An element with an "errors" key is skipped, so a reply that mixes complaints and a result
    // still yields the result; with errors alone the answer is nullptr. The object is borrowed
    // from the reply and must not be released by the caller.
    static json_object *first(const answer &a_answer)
    {
        for (size_t i = 0; i < json_object_array_length(a_answer.reply); i++) {
            json_object *o = json_object_array_get_idx(a_answer.reply, i);
            if (!json_object_object_get_ex(o, "errors", nullptr))
                return o;
        }
        return nullptr;
    }
    // Accepts a null object so that lookups can be nested: at(first(r), "total") gives nullptr
    // when either level is absent. A key that holds JSON null gives nullptr too.
    static json_object *at(json_object *o, const char *k)
    {
        json_object *v = nullptr;
        return o && json_object_object_get_ex(o, k, &v) ? v : nullptr;
    }
    static std::string str(json_object *o, const char *k)
    {
        json_object *v = at(o, k);
        return v ? json_object_get_string(v) : "<none>";
    }
    static std::string hex(const zyr_hash_fast_t &h) { return node_test::hex(h); }
    std::vector<int> codes(const answer &a_answer)
    {
        std::vector<int> out;
        for (auto &[c, m] : a_answer.errors())
            out.push_back(c);
        return out;
    }
};

// Only return codes are compared here. They are numbered per subcommand: 22 is a bad value for
// create, while refill gives it for a chain that has already been removed.
TEST_F(TxCondCliTest, OptionChecks)
{
    const std::string pkey = hex(hash(0x77));
    // A complete create command, kept as option and value pairs so that a row can spoil one value
    // and leave the rest valid.
    const std::vector<std::string> create = {"create", "-token", "TKN", "-w", "payer", "-pkey", pkey, "-value", "1.5",
                                             "-fee", "0.1", "-net", "testnet", "-unit", "PCS", "-srv_uid", "5"};
    // Works on a copy, so rows do not affect each other. An option that is not in the list would
    // return the command unchanged.
    auto with = [&](const char *a_opt, const char *a_value) {
        std::vector<std::string> w = create;
        // Stopping one word early keeps w[i + 1] inside the vector.
        for (size_t i = 0; i + 1 < w.size(); i++)
            if (w[i] == a_opt)
                w[i + 1] = a_value;
        return w;
    };
    struct row {
        std::vector<std::string> words;
        int rc;
    };
    // For remove, 24 means that no listed text is a hash, and 25 that the hashes parse but none
    // can be taken: a[1] is already spent, "stranger" does not own b[1], and uid 6 differs from
    // the fixture's 5. A fee of 70 equals all that b[1] holds, 70 - 70 = 0, hence 26. Service uids
    // in hexadecimal form are refused by both create and unspent_find.
    const std::vector<row> rows = {
        {{}, 12},
        {{"make"}, 12},
        {{"create", "-H", "b64"}, 11},
        {{"create"}, 12},
        {with("-unit", "sec"), 21},
        {with("-srv_uid", "0x10"), 20},
        {with("-value", "zero"), 22},
        {with("-fee", "0"), 23},
        {with("-net", "nowhere"), 24},
        {with("-pkey", "not-a-hash"), 26},
        {with("-w", "nobody"), 25},
        {{"refill", "-net", "testnet", "-w", "payer", "-tx", "bad", "-value", "1", "-fee", "1"}, 19},
        {{"refill", "-net", "testnet", "-w", "payer", "-tx", hex(a[0]), "-value", "1", "-fee", "1"}, 22},
        {{"refill", "-net", "testnet", "-w", "stranger", "-tx", hex(b[0]), "-value", "1", "-fee", "1"}, 24},
        {{"remove", "-w", "payer", "-fee", "1", "-net", "testnet", "-hashes", "zz, ,0x12", "-srv_uid", "5"}, 24},
        {{"remove", "-w", "payer", "-fee", "1", "-net", "testnet", "-hashes", hex(a[1]), "-srv_uid", "5"}, 25},
        {{"remove", "-w", "stranger", "-fee", "1", "-net", "testnet", "-hashes", hex(b[1]), "-srv_uid", "5"}, 25},
        {{"remove", "-w", "payer", "-fee", "1", "-net", "testnet", "-hashes", hex(b[1]), "-srv_uid", "6"}, 25},
        {{"remove", "-w", "payer", "-fee", "70", "-net", "testnet", "-hashes", hex(b[1]), "-srv_uid", "5"}, 26},
        {{"unspent_find", "-w", "payer", "-net", "testnet", "-srv_uid", "0x1"}, 15},
    };
    for (const row &r : rows) {
        answer got = run(r.words);
        // A non-fatal check, so one wrong row does not hide the ones after it; the printed reply
        // shows which check answered.
        EXPECT_EQ(got.rc, r.rc) << json_object_to_json_string(got.reply);
    }
}

TEST_F(TxCondCliTest, CreateAndRefillReachTheComposition)
{
    // The payer holds nothing: the composition refuses, which the reply reports without an error.
    const std::string pkey = hex(hash(0x77));
    // The -pkey given here is usable, yet the command still fails: it is no fallback for a
    // certificate that cannot be found.
    answer made = run({"create", "-token", "TKN", "-w", "payer", "-cert", "no-such-cert", "-pkey", pkey, "-value",
                       "1.5", "-fee", "1", "-net", "testnet", "-unit", "PCS", "-srv_uid", "5"});
    EXPECT_EQ(made.rc, 26) << "-cert is tried first";
    answer failed = run({"create", "-token", "TKN", "-w", "payer", "-pkey", pkey, "-value", "1500000000000000000",
                         "-fee", "1", "-net", "testnet", "-unit", "PCS", "-srv_uid", "5"});
    EXPECT_EQ(failed.rc, 28);
    // This refusal shows only in the return code and in a false flag, so the reply has a result
    // object and no error element.
    EXPECT_TRUE(failed.errors().empty());
    ASSERT_NE(first(failed), nullptr);
    // The plain format has no spaces, so the exact comparison also proves that the object has no
    // other key.
    EXPECT_STREQ(json_object_to_json_string_ext(first(failed), JSON_C_TO_STRING_PLAIN), R"({"create_tx_cond":false})");
    // Refill through the first transaction of chain B passes every check (the final one is
    // unspent and the payer opened it): only the composition is left to refuse.
    answer refill = run({"refill", "-net", "testnet", "-w", "payer", "-tx", hex(b[0]), "-value", "1", "-fee", "1"});
    EXPECT_EQ(refill.rc, 22);
    ASSERT_EQ(refill.errors().size(), 1u);
    // The text matters because refill also answers 22 for a removed chain, which would not show
    // that the composition was reached.
    EXPECT_EQ(refill.errors()[0].second, "Can't create refill transaction");
}

// The list is cut at commas and the unreadable entry is skipped. b[0] is followed to the end of
// its chain and so names the same output as b[1]; without merging the two, one transaction would
// spend that output twice.
TEST_F(TxCondCliTest, RemoveTakesEachFinalTransactionOnce)
{
    answer got = run({"remove", "-w", "payer", "-fee", "1", "-net", "testnet", "-hashes",
                      "nonsense, " + hex(b[0]) + "," + hex(b[1]), "-srv_uid", "5"});
    ASSERT_EQ(got.rc, 0) << json_object_to_json_string(got.reply);
    EXPECT_EQ(str(first(got), "tx_create"), "true");
    // The reply only names the transaction, so its inputs are read from the mempool record stored
    // under the returned hash. The group name is allocated and is freed after the lookup.
    char *group = zyr_chain_mempool_group_new(m_chain);
    size_t len = 0;
    uint8_t *rec = zyr_global_db_get_sync(group, str(first(got), "hash").c_str(), &len, nullptr, nullptr);
    free(group);
    ASSERT_NE(rec, nullptr);
    // tx points into rec, so the record may be freed only after the last read through tx.
    auto *tx = (zyr_chain_datum_tx_t *)((zyr_chain_datum_t *)rec)->data;
    int count = 0;
    zyr_list_t *ins = zyr_chain_datum_tx_items_get(tx, ZYR_CHAIN_TX_ITEM_TYPE_IN_COND, &count);
    EXPECT_EQ(count, 1);
    ASSERT_NE(ins, nullptr);
    // The single input spends the final step, although b[0] came first in the list.
    EXPECT_EQ(hex(((zyr_chain_tx_in_cond_t *)ins->data)->prev_hash), hex(b[1]));
    zyr_list_free(ins);
    free(rec);
}

// Chain A is left out because its last step holds no srv_pay output, and b[0] because b[1] has
// spent it.
TEST_F(TxCondCliTest, UnspentFindListsTheOpenChainOnly)
{
    answer got = run({"unspent_find", "-w", "payer", "-net", "testnet", "-srv_uid", "5"});
    ASSERT_EQ(got.rc, 0);
    json_object *list = at(first(got), "transactions_out_cond");
    ASSERT_EQ(json_object_array_length(list), 1u);
    EXPECT_EQ(str(json_object_array_get_idx(list, 0), "hash"), hex(b[1]));
    // The total is what b[1] holds now, not 40 + 70 over the steps of the chain.
    EXPECT_EQ(str(at(first(got), "total"), "mivanto"), "70");
    EXPECT_EQ(str(at(first(got), "total"), "tx_count"), "1");
    answer none = run({"unspent_find", "-w", "stranger", "-net", "testnet", "-srv_uid", "5"});
    EXPECT_EQ(str(at(first(none), "total"), "tx_count"), "0");
    EXPECT_EQ(str(at(first(none), "total"), "mivanto"), "0");
}

// The six stored transactions fold into two elements, one for chain A and one for chain B.
TEST_F(TxCondCliTest, ListOneElementPerChain)
{
    answer both = run({"list", "-net", "testnet", "-w", "payer"});
    ASSERT_EQ(both.rc, 0) << json_object_to_json_string(both.reply);
    EXPECT_EQ(str(first(both), "total_count"), "2");
    json_object *items = at(first(both), "transactions");
    ASSERT_EQ(json_object_array_length(items), 2u);
    // The indexes rely on the listing order: chain A, stored first and with the earlier
    // timestamps, comes first.
    json_object *chain_a = json_object_array_get_idx(items, 0), *chain_b = json_object_array_get_idx(items, 1);
    EXPECT_EQ(str(chain_a, "tx_first"), hex(a[0]));
    EXPECT_EQ(str(chain_a, "status"), "spent");
    EXPECT_EQ(str(chain_b, "tx_last"), hex(b[1]));
    EXPECT_EQ(str(chain_b, "value"), "70");
    EXPECT_EQ(str(chain_b, "ts_expires"), "never");

    // total_count follows the filter: with chain A left out it drops from 2 to 1.
    answer open = run({"list", "-net", "testnet", "-w", "payer", "-status", "unspent"});
    EXPECT_EQ(str(first(open), "total_count"), "1");
    answer none = run({"list", "-net", "testnet", "-w", "stranger", "-status", "unspent"});
    EXPECT_EQ(str(first(none), "total_count"), "0");
    // -pkey_cert also takes a hash as text. Both chains were built for the payer's own key, so
    // this other hash matches neither.
    answer other = run({"list", "-net", "testnet", "-w", "payer", "-pkey_cert", hex(hash(0x78))});
    EXPECT_EQ(str(first(other), "total_count"), "0");

    const zyr_chain_addr_t someone = addr(1, c_ledger_net);
    const std::string addr_text = zyr_chain_addr_to_str_static_(&someone).s;
    // Giving both -w and -addr is refused with the same code as giving neither on the next line.
    EXPECT_EQ(run({"list", "-net", "testnet", "-w", "payer", "-addr", addr_text}).rc, 14);
    EXPECT_EQ(run({"list", "-net", "testnet"}).rc, 14);
    EXPECT_EQ(run({"list", "-w", "payer"}).rc, 17);
    EXPECT_EQ(run({"list", "-net", "testnet", "-w", "payer", "-status", "open"}).rc, 11);
}

// The report does not depend on which step is asked for: from a[2], say, it goes back to a[0] and
// forward to a[3].
TEST_F(TxCondCliTest, InfoFromAnyHashOfTheChain)
{
    for (const zyr_hash_fast_t &h : a) {
        answer got = run({"info", "-net", "testnet", "-tx", hex(h)});
        ASSERT_EQ(got.rc, 0) << json_object_to_json_string(got.reply);
        EXPECT_EQ(str(first(got), "tx_first"), hex(a[0]));
        EXPECT_EQ(str(first(got), "tx_last"), hex(a[3]));
        EXPECT_EQ(str(first(got), "status"), "spent");
        // The removal returned the last 120, so the balance is zero and there is no open output to
        // describe under "out_cond".
        EXPECT_EQ(str(at(first(got), "balance"), "mivanto"), "0");
        EXPECT_EQ(at(first(got), "out_cond"), nullptr);
        EXPECT_EQ(str(first(got), "ts_expires"), "never");
        EXPECT_EQ(str(first(got), "owner_pkey_hash"), hex(m_pkey));
    }
    // -H changes only how hashes are written in the reply; the -tx argument is still given in
    // hexadecimal.
    answer open = run({"info", "-net", "testnet", "-tx", hex(b[0]), "-H", "base58"});
    ASSERT_EQ(open.rc, 0);
    EXPECT_EQ(str(first(open), "status"), "unspent");
    EXPECT_EQ(str(first(open), "tx_last"), zyr_enc_base58_encode_hash_to_str_static_(&b[1]).text);
    EXPECT_EQ(str(first(open), "owner_pkey_hash"), zyr_enc_base58_encode_hash_to_str_static_(&m_pkey).text);
    // The fixture stores the unit as 0x22, which is 34 in the decimal form printed here.
    EXPECT_EQ(str(at(first(open), "out_cond"), "unit"), "34");
    // A malformed hash and an absent -tx have codes of their own, 19 and 14.
    EXPECT_EQ(run({"info", "-net", "testnet", "-tx", "bad"}).rc, 19);
    EXPECT_EQ(run({"info", "-net", "testnet"}).rc, 14);
}

// A step is named by how the held value changes: 100 opens the chain, 100 to 150 is a refill, 150
// to 120 a spend, and a step with no srv_pay output after it a removal.
TEST_F(TxCondCliTest, HistoryClassifiesEachStep)
{
    auto actions = [&](const answer &r) {
        std::vector<std::string> out;
        // If the history is absent, h is null and the list stays empty, so the comparison fails
        // without a crash.
        json_object *h = at(first(r), "history");
        for (size_t i = 0; h && i < json_object_array_length(h); i++)
            out.push_back(str(json_object_array_get_idx(h, i), "action"));
        return out;
    };
    answer all = run({"history", "-net", "testnet", "-tx", hex(a[2])});
    ASSERT_EQ(all.rc, 0) << json_object_to_json_string(all.reply);
    EXPECT_EQ(actions(all), (std::vector<std::string>{"create", "refill", "spend", "remove"}));
    json_object *remove = json_object_array_get_idx(at(first(all), "history"), 3);
    // The removal's change is the whole remaining 120, written without a sign.
    EXPECT_EQ(str(remove, "change_mivanto"), "120");
    EXPECT_EQ(str(remove, "balance_mivanto"), "0");
    answer refill = run({"history", "-net", "testnet", "-tx", hex(a[0]), "-action", "refill"});
    EXPECT_EQ(actions(refill), std::vector<std::string>{"refill"});
    // The chain length counts the four stored steps whatever the filter, while total_entries
    // counts only those that passed it.
    EXPECT_EQ(str(first(refill), "total_chain_length"), "4");
    EXPECT_EQ(str(first(refill), "total_entries"), "1");
    answer spend = run({"history", "-net", "testnet", "-tx", hex(a[3]), "-action", "spend"});
    // The spend filter lets removals through as well, but the entry keeps its own name.
    EXPECT_EQ(actions(spend), (std::vector<std::string>{"spend", "remove"}));
    answer b58 = run({"history", "-net", "testnet", "-tx", hex(a[0]), "-H", "base58"});
    EXPECT_EQ(str(first(b58), "tx_first"), zyr_enc_base58_encode_hash_to_str_static_(&a[0]).text);
    // Without a filter, index 1 is the refill a[1]; the hashes inside the entries follow -H just
    // like the one at the top.
    EXPECT_EQ(str(json_object_array_get_idx(at(first(b58), "history"), 1), "tx_hash"),
              zyr_enc_base58_encode_hash_to_str_static_(&a[1]).text);
    EXPECT_EQ(run({"history", "-net", "testnet", "-tx", hex(a[0]), "-action", "all-of-it"}).rc, 11);
    // A well-formed hash that the ledger does not hold is refused as well.
    EXPECT_EQ(run({"history", "-net", "testnet", "-tx", hex(hash(0x99))}).rc, 19);
}

} // namespace
