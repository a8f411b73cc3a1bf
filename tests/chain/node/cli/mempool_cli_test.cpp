// The "mempool" and "tx_verify" commands called as the node's command server calls them, over
// the in-memory global database: subcommands, hash forms, holes, the listing's paging, address
// filter and transaction reading, and tx_verify's answers.
#include "tests/chain/node/net/decree_test_support.h"

#include <unistd.h>

#include <json-c/json.h>

#include "chain/common/zyr_chain_datum_token.h"
#include "chain/common/zyr_chain_datum_tx_items.h"
#include "chain/node/cli/token_cli_test_support.h"
#include "chain/node/cli/zyr_chain_node_cli_mempool.h"
#include "chain/node/ledger/zyr_ledger.h"
#include "sdk/core/zyr_base58.h"
#include "sdk/io/zyr_events.h"

namespace {

using namespace decree_test;
using token_cli_test::answer;
using token_cli_test::words;

// Calls the mempool and tx_verify handlers with argument words and checks the return code, the
// error entries and the result object of the JSON reply. Datums reach a chain's mempool through
// store(), or by a direct database write when the key or content must be odd. The transaction
// check is replaced by tx_check, which answers with tx_code, so a test picks the verdict by
// setting that variable before the call. The second fixture adds wallets, so that listed
// transactions have a sender and the address filter has something to match. Its last test removes
// the replacement and lets a ledger decide.
int tx_code = 0;
// The node holds this as a plain function pointer, which can carry no state, so the verdict comes
// from the file-level variable. The arguments are ignored: 0 accepts and another value is the
// refusal code.
int tx_check(zyr_ledger_t *, zyr_chain_datum_tx_t *, size_t, const zyr_hash_fast_t *) { return tx_code; }

class MempoolCliTest : public DecreeFixture {
protected:
    void SetUp() override
    {
        // The base fixture goes first, because the lines after it change the node it provides.
        DecreeFixture::SetUp();
        // The variable outlives a test, so a refusal code left by one would change the verdict in
        // the next.
        tx_code = 0;
        m_node.tx_add_check = tx_check;
        ASSERT_EQ(zyr_proc_thread_init(1), 0);
    }
    void TearDown() override
    {
        // The reverse of SetUp: the threads end before the base fixture is taken down.
        zyr_proc_thread_deinit();
        DecreeFixture::TearDown();
    }
    // The words start with the command's own name. Version 2 is the default, and tests pass 1 to
    // get the older key names.
    answer run(std::vector<std::string> a_words, int a_version = 2)
    {
        // The word list stays alive through the call because argv belongs to it.
        words w(std::move(a_words));
        answer a;
        a.rc = zyr_chain_node_cli_mempool(w.argc(), w.argv.data(), a.reply, a_version);
        return a;
    }
    answer verify_tx(std::vector<std::string> a_words)
    {
        words w(std::move(a_words));
        answer a;
        a.rc = zyr_chain_node_cli_tx_verify(w.argc(), w.argv.data(), a.reply);
        return a;
    }
    // The n-th result object of the reply (errors left out).
    static json_object *result(const answer &a, size_t n = 0)
    {
        for (size_t i = 0; i < json_object_array_length(a.reply); i++) {
            json_object *o = json_object_array_get_idx(a.reply, i);
            // The count goes down only for objects without "errors", since && stops before n-- for
            // the others. With n = 1 the first such object turns n into 0 and the second one is
            // returned.
            if (json_object_is_type(o, json_type_object) && !json_object_object_get_ex(o, "errors", nullptr) && !n--)
                return o;
        }
        return nullptr;
    }
    static json_object *at(json_object *o, const char *k)
    {
        // A missing key and a JSON null both give a null pointer. A test that must tell them apart
        // asks json-c for the key directly.
        json_object *v = nullptr;
        return o && json_object_object_get_ex(o, k, &v) ? v : nullptr;
    }
    static std::string str(json_object *o, const char *k)
    {
        json_object *v = at(o, k);
        // json-c gives the JSON text of values that aren't strings, so numbers and booleans can be
        // compared as text too.
        return v ? json_object_get_string(v) : "<none>";
    }
    std::string group(zyr_chain_t *c)
    {
        char *g = zyr_chain_mempool_group_new(c);
        // The name is copied so that the allocated one can be freed here. A failure gives an empty
        // string.
        std::string s = g ? g : "";
        free(g);
        return s;
    }
    std::string store(zyr_chain_t *c, const zyr_chain_datum_t *d)
    {
        // Gives the key as hex text, or an empty string if the datum was not added. The caller
        // still owns the datum and frees it.
        char *k = zyr_chain_mempool_datum_add(d, c, "hex");
        std::string s = k ? k : "";
        free(k);
        return s;
    }
    // Looks in this chain's group only. A record deleted into a hole counts as absent, which the
    // hole test waits for.
    bool present(zyr_chain_t *c, const std::string &k)
    {
        size_t len = 0;
        uint8_t *v = zyr_global_db_get_sync(group(c).c_str(), k.c_str(), &len, nullptr, nullptr);
        free(v);
        return v != nullptr;
    }
    // The listing's chain object for the chain.
    json_object *listed(const answer &a, const char *a_chain)
    {
        // When the command failed there is no result object, and the nulls pass through to a null
        // return. Callers use that to check that nothing was listed.
        json_object *chains = at(result(a), "chains");
        for (size_t i = 0; chains && i < json_object_array_length(chains); i++)
            if (str(json_object_array_get_idx(chains, i), "name") == a_chain)
                return json_object_array_get_idx(chains, i);
        return nullptr;
    }
    zyr_chain_datum_t *simple_tx(uint8_t a_seed)
    {
        // The seed sets both the address and the amount, so different seeds give different datums
        // and keys. The transaction is unsigned, and the caller frees the datum.
        tx_builder t;
        t.out(addr(a_seed), a_seed);
        return t.datum();
    }
};

TEST_F(MempoolCliTest, SubcommandsAndHashForms)
{
    zyr_chain_datum_t *d = simple_tx(1);
    const std::string key = store(m_chain, d);
    ASSERT_FALSE(key.empty());
    // No subcommand lists.
    answer l = run({"mempool", "-net", "testnet"});
    EXPECT_EQ(l.rc, 0);
    EXPECT_EQ(str(result(l), "net"), "testnet");
    // With no -chain, both chains of the network are listed, the empty one too.
    EXPECT_EQ(json_object_array_length(at(result(l), "chains")), 2u);
    // A Base58 hash is turned into hex text before the lookup; the reply echoes the hex text.
    zyr_hash_fast_t h;
    ASSERT_EQ(zyr_chain_hash_fast_from_hex_str(key.c_str(), &h), 0);
    const std::string b58 = zyr_enc_base58_encode_hash_to_str_static_(&h).text;
    answer c = run({"mempool", "check", "-net", "testnet", "-datum", b58});
    EXPECT_EQ(c.rc, 0);
    EXPECT_EQ(str(result(c), "datum_hash"), key);
    EXPECT_EQ(str(result(c), "source"), "mempool");
    EXPECT_EQ(str(result(c), "chain"), "main");
    EXPECT_NE(at(result(c), "datum"), nullptr);
    // "0X" is kept as given.
    std::string upper = "0X" + key.substr(2);
    answer del = run({"mempool", "delete", "-net", "testnet", "-datum", upper});
    EXPECT_EQ(str(result(del), "datum_hash"), upper);
    EXPECT_EQ(str(result(del), "status"), "datum not found");
    EXPECT_EQ(del.rc, 12);
    // Bad words.
    answer bad = run({"mempool", "flush", "-net", "testnet"});
    EXPECT_EQ(bad.rc, -2);
    EXPECT_STREQ(json_object_get_string(json_object_array_get_idx(bad.reply, 0)),
                 "Invalid sub command specified. Sub command flush is not supported.");
    answer no_net = run({"mempool", "list"});
    EXPECT_EQ(no_net.rc, 102);
    // The last entry repeats the return code, after whatever the parsing of the words reported.
    EXPECT_EQ(no_net.errors().back(), std::make_pair(102, std::string("Request parsing error (code: 102)")));
    EXPECT_EQ(run({"mempool", "delete", "-net", "testnet"}).rc, -3);
    // These four characters are the ones Base58 leaves out, and they aren't hex either, so the
    // word has no readable form. That gives -4, while a missing -datum gives -3.
    EXPECT_EQ(run({"mempool", "check", "-net", "testnet", "-datum", "0OIl"}).rc, -4);
    free(d);
}

TEST_F(MempoolCliTest, AddCaRefusesCertificatesItCannotPlace)
{
    answer no_name = run({"mempool", "add_ca", "-net", "testnet", "-chain", "main"});
    EXPECT_EQ(no_name.rc, 11);
    // One missing name leaves two entries: the one with -3 comes first, then the general message.
    ASSERT_EQ(no_name.errors().size(), 2u);
    EXPECT_EQ(no_name.errors()[0].first, -3);
    EXPECT_EQ(no_name.errors()[1].second, "The network or certificate attribute was not passed.");
    // A name that can't be found returns 11 as well, so the message is what tells the two cases
    // apart.
    answer missing = run({"mempool", "add_ca", "-net", "testnet", "-chain", "main", "-ca_name", "/nowhere/ca.vcert"});
    EXPECT_EQ(missing.rc, 11);
    EXPECT_EQ(missing.errors().at(0).second, "Cert with name '/nowhere/ca.vcert' not found.");
    // A certificate generated here has its private key with it, and the command must refuse to
    // publish that.
    zyr_cert_t *ca = zyr_cert_generate_mem("Dunmoor root", ZYR_ENC_KEY_TYPE_SIG_DILITHIUM);
    ASSERT_EQ(zyr_cert_add(ca), 0);
    answer priv = run({"mempool", "add_ca", "-net", "testnet", "-chain", "main", "-ca_name", "Dunmoor root"});
    EXPECT_EQ(priv.rc, 16);
    EXPECT_EQ(zyr_cert_find_by_name("Dunmoor root"), ca); // a certificate of the store stays
    // The store is shared by the whole process, so the certificate is removed before other tests
    // can find it.
    zyr_cert_delete(ca);
}

TEST_F(MempoolCliTest, DeleteWithoutChainTakesTheFirstChainOnly)
{
    zyr_chain_datum_t *d = simple_tx(2);
    const std::string key = store(m_chain, d);
    // The key comes from the datum's content, so the same datum has the same key in both chains.
    ASSERT_EQ(store(m_decrees, d), key);
    answer a = run({"mempool", "delete", "-net", "testnet", "-datum", key}, 1);
    EXPECT_EQ(a.rc, 0);
    EXPECT_EQ(str(result(a), "chain"), "main");
    // Version 1 names the key "hash", where version 2 says "datum_hash".
    EXPECT_EQ(str(result(a), "hash"), key);
    EXPECT_EQ(json_object_get_int(at(result(a), "retCode")), 0);
    EXPECT_EQ(str(result(a), "status"), "deleted");
    EXPECT_FALSE(present(m_chain, key));
    // The copy in the second chain must survive: the search ends at the first chain that holds the
    // datum.
    EXPECT_TRUE(present(m_decrees, key));
    free(d);
}

TEST_F(MempoolCliTest, CheckOfHolesAndMissingHashes)
{
    zyr_chain_datum_t *d = simple_tx(3);
    const std::string key = store(m_chain, d);
    // Deletes the record and leaves the text "3" in its place. The length 2 counts the digit and
    // its terminating zero. The check below turns this text into the ledger response message.
    ASSERT_EQ(zyr_global_db_del_ex(group(m_chain).c_str(), key.c_str(), "3", 2, nullptr, nullptr), 0);
    // Waits for the deletion to show, at most 500 times 2 ms, about one second. If it never shows,
    // the loop just ends and the status check below fails.
    for (int i = 0; i < 500 && present(m_chain, key); i++)
        usleep(2000);
    answer a = run({"mempool", "check", "-net", "testnet", "-chain", "main", "-datum", key});
    EXPECT_EQ(a.rc, 0);
    json_object *o = result(a);
    EXPECT_TRUE(json_object_get_boolean(at(o, "find")));
    EXPECT_EQ(str(o, "source"), "mempool");
    EXPECT_EQ(str(o, "status"), "hole");
    EXPECT_EQ(str(o, "ledger_response_code"), "Datum already cached in ledger");
    // The hole is reported as found, but the datum's bytes are gone, so there is nothing to
    // describe.
    EXPECT_EQ(at(o, "datum"), nullptr);
    // The hole is counted.
    answer count = run({"mempool", "count", "-net", "testnet", "-chain", "main"});
    EXPECT_EQ(json_object_get_int(at(json_object_array_get_idx(at(result(count), "chains"), 0), "count")), 1);

    answer m = run({"mempool", "check", "-net", "testnet", "-datum", hex(hash(0x99))});
    EXPECT_EQ(m.rc, 15);
    EXPECT_FALSE(json_object_get_boolean(at(result(m), "find")));
    // json-c holds a JSON null as a null pointer, and json_object_is_type takes that for
    // json_type_null.
    EXPECT_TRUE(json_object_is_type(at(result(m), "chain"), json_type_null));
    // A hash that isn't found is an ordinary result with "find" false, not an error entry, though
    // the return code is 15.
    EXPECT_TRUE(m.errors().empty());
    free(d);
}

TEST_F(MempoolCliTest, DumpSearchesEveryChainInOrder)
{
    zyr_chain_datum_t *d = simple_tx(4);
    // The datum lies only in the second chain, so the search has to pass main first.
    const std::string key = store(m_decrees, d);
    answer a = run({"mempool", "dump", "-net", "testnet", "-datum", key});
    EXPECT_EQ(a.rc, 0);
    // The miss in main stays in the reply as an error entry even though the command succeeds.
    // result() skips it and finds the datum's object.
    ASSERT_EQ(a.errors().size(), 1u);
    EXPECT_EQ(a.errors()[0].first, 11);
    EXPECT_EQ(a.errors()[0].second, "Error! Can't find datum " + key + " in " + group(m_chain));
    EXPECT_NE(at(result(a), "datum"), nullptr);
    free(d);
}

TEST_F(MempoolCliTest, ProcAndProcAll)
{
    // A record stored under another datum's key.
    zyr_chain_datum_t *d = simple_tx(5);
    const std::string wrong = hex(hash(0x55));
    // Written straight to the database, because store() would work out the right key. The datum
    // itself is sound and only its key is wrong.
    ASSERT_EQ(zyr_global_db_set_sync(group(m_chain).c_str(), wrong.c_str(), d, zyr_chain_datum_size(d), false), 0);
    answer bad = run({"mempool", "proc", "-net", "testnet", "-datum", wrong});
    EXPECT_EQ(bad.rc, 17);
    // The datum must be turned away before it is handed on for processing.
    EXPECT_TRUE(s_taken().empty());

    const std::string key = store(m_chain, d);
    // The check now refuses. The datum must stay in the mempool, since the next call processes it
    // under the same key.
    tx_code = 24;
    answer refused = run({"mempool", "proc", "-net", "testnet", "-datum", key});
    EXPECT_EQ(refused.rc, 18);
    EXPECT_FALSE(json_object_get_boolean(at(at(result(refused), "verify"), "processed")));
    EXPECT_EQ(str(at(result(refused), "verify"), "error"), "No previous transaction found");
    tx_code = 0;
    answer ok = run({"mempool", "proc", "-net", "testnet", "-datum", key}, 1);
    EXPECT_EQ(ok.rc, 0);
    EXPECT_EQ(str(at(result(ok), "datum"), "type"), "DATUM_TX");
    // Version 1 says "isProcessed" where version 2 says "processed".
    EXPECT_TRUE(json_object_get_boolean(at(at(result(ok), "verify"), "isProcessed")));
    EXPECT_EQ(str(at(result(ok), "verify"), "notice"), "Removed datum from mempool.");
    // Of the three calls so far only the accepted one handed a datum on.
    EXPECT_EQ(s_taken().size(), 1u);
    // A full node gets 11 for the command that a master has just carried out. The role is put back
    // before proc_all runs.
    m_node.node_role = NODE_ROLE_FULL;
    EXPECT_EQ(run({"mempool", "proc", "-net", "testnet", "-datum", key}).rc, 11);
    m_node.node_role = NODE_ROLE_MASTER;

    // proc_all has no default chain: the network alone is not enough, unlike for list, count or
    // delete.
    answer all_no_chain = run({"mempool", "proc_all", "-net", "testnet"});
    EXPECT_EQ(all_no_chain.rc, -2);
    EXPECT_EQ(all_no_chain.errors().at(0).second, "The net and chain argument is not set");
    answer all = run({"mempool", "proc_all", "-net", "testnet", "-chain", "main"});
    EXPECT_EQ(all.rc, 0);
    EXPECT_EQ(str(result(all), "result"), "The entire mempool has been processed in testnet.main.");
    free(d);
}

TEST_F(MempoolCliTest, CountOfAnEmptyMempool)
{
    zyr_chain_datum_t *d = simple_tx(6);
    store(m_chain, d);
    answer a = run({"mempool", "count", "-net", "testnet"});
    EXPECT_EQ(a.rc, 0);
    json_object *chains = at(result(a), "chains");
    ASSERT_EQ(json_object_array_length(chains), 2u);
    EXPECT_EQ(json_object_get_int(at(json_object_array_get_idx(chains, 0), "count")), 1);
    EXPECT_EQ(str(json_object_array_get_idx(chains, 1), "name"), "decrees");
    // An empty mempool is listed with the count 0 and not left out, so the array's positions
    // follow the chains.
    EXPECT_EQ(json_object_get_int(at(json_object_array_get_idx(chains, 1), "count")), 0);
    free(d);
}

TEST_F(MempoolCliTest, ListingPagesAndTrashRecords)
{
    zyr_chain_datum_t *a = simple_tx(7), *b = simple_tx(8);
    store(m_chain, a);
    store(m_chain, b);
    // A datum without data: counted in the total, never described.
    zyr_chain_datum_t *empty = zyr_chain_datum_create(ZYR_CHAIN_DATUM_CUSTOM, nullptr, 0);
    zyr_hash_fast_t he;
    // The key is the datum's real hash, so the missing data is the only thing wrong with this
    // record.
    zyr_chain_datum_calc_hash(empty, &he);
    ASSERT_EQ(zyr_global_db_set_sync(group(m_chain).c_str(), hex(he).c_str(), empty, 15, false), 0);

    // Three records are stored, so offset 3 starts right after the last one: no datums and no
    // pages, but the total and the "removed" key are still given.
    answer end = run({"mempool", "list", "-net", "testnet", "-chain", "main", "-offset", "3"});
    json_object *c = listed(end, "main");
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(json_object_array_length(at(c, "datums")), 0u);
    EXPECT_EQ(at(c, "pages"), nullptr);
    EXPECT_EQ(str(c, "total"), "testnet.main: 3");
    EXPECT_NE(at(c, "removed"), nullptr);

    // A limit of 0 means no limit. Of the three records two are described, and the one without
    // data only leaves a line in the log.
    answer all = run({"mempool", "list", "-net", "testnet", "-chain", "main", "-limit", "0"});
    c = listed(all, "main");
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(json_object_array_length(at(c, "datums")), 2u);
    EXPECT_EQ(str(json_object_array_get_idx(at(c, "pages"), 0), "limit"), "unlimit");
    EXPECT_TRUE(m_log.has("Trash datum in GDB"));

    answer one = run({"mempool", "list", "-net", "testnet", "-chain", "main", "-limit", "1", "-offset", "1", "-brief"});
    c = listed(one, "main");
    ASSERT_NE(c, nullptr);
    // Records are ordered by their hash keys, so the single place on this page may fall to the
    // record without data. Then nothing is described, hence "at most one".
    EXPECT_LE(json_object_array_length(at(c, "datums")), 1u);
    json_object *page = json_object_array_get_idx(at(c, "pages"), 0);
    EXPECT_EQ(json_object_get_int(at(page, "offset")), 1);
    EXPECT_EQ(json_object_get_int(at(page, "limit")), 1);
    // All three were created by this test and are freed here, while the database held their
    // records.
    for (zyr_chain_datum_t *d : {a, b, empty})
        free(d);
}

// Transactions read for who pays whom, and the address filter.
class MempoolListTxTest : public MempoolCliTest {
protected:
    void SetUp() override
    {
        MempoolCliTest::SetUp();
        // The address belongs to the first wallet, which sign() uses by default. Outputs to
        // m_sender are thus payments of a signer to itself.
        ASSERT_EQ(zyr_chain_addr_fill_from_key(&m_sender, m_wallet[0]->enc_key, c_net_id), 0);
    }
    void sign(tx_builder &t, size_t a_wallet = 0)
    {
        // The signature is made over the transaction as it stands, so this must be the last item
        // added.
        zyr_chain_tx_sign_t *s = zyr_chain_datum_tx_item_sign_create(m_wallet[a_wallet]->enc_key, t.tx);
        ASSERT_NE(s, nullptr);
        // The transaction is passed by address because adding an item can move it.
        EXPECT_EQ(zyr_chain_datum_tx_add_item(&t.tx, s), 1);
        free(s);
    }
    zyr_chain_datum_t *emission_to(const zyr_chain_addr_t &a_to)
    {
        // The buffer is only as large as the emission's header and starts zeroed, so fields not
        // set below are zero and no signatures follow.
        std::vector<uint8_t> e(ZYR_CHAIN_DATUM_EMISSION_SIZE, 0);
        auto *em = (zyr_chain_datum_token_emission_t *)e.data();
        em->hdr.version = 2;
        em->hdr.type = 2;
        memcpy(em->hdr.ticker, "ZORB", 4);
        // The address filter compares this field, as an emission has no outputs.
        em->hdr.address = a_to;
        em->hdr.value = u(100);
        return zyr_chain_datum_create(ZYR_CHAIN_DATUM_TOKEN_EMISSION, e.data(), e.size());
    }
    // Gives null when the chain wasn't listed or the datum was left out. The filter test relies on
    // the second case.
    json_object *datum_by_key(json_object *c, const std::string &k)
    {
        json_object *ds = at(c, "datums");
        for (size_t i = 0; ds && i < json_object_array_length(ds); i++)
            if (str(json_object_array_get_idx(ds, i), "datum_hash") == k)
                return json_object_array_get_idx(ds, i);
        return nullptr;
    }
    // The first wallet is the sender. The second signs a transaction that must not match the
    // filter.
    certs m_wallet{{"Dunmoor wallet", "Pravon wallet"}};
    zyr_chain_addr_t m_sender = {};
};

TEST_F(MempoolListTxTest, OutputsByKind)
{
    const zyr_hash_fast_t ems = hash(0xE1);
    tx_builder t;
    // The input is an emission and not an earlier transaction, which makes ZORB the emitted token.
    zyr_chain_tx_in_ems_t *in = zyr_chain_datum_tx_item_in_ems_create(1, &ems, "ZORB");
    ASSERT_NE(in, nullptr);
    EXPECT_EQ(zyr_chain_datum_tx_add_item(&t.tx, in), 1);
    free(in);
    // One output for each list: 40 ZORB back to the sender goes to "to_from_emi", 3 KELP to the
    // sender to "change", 60 ZORB to another address to "to", and the 7 to "fee".
    t.out_std(m_sender, 40, "ZORB").out_std(m_sender, 3, "KELP").out_std(addr(0x21), 60, "ZORB").fee(7);
    sign(t);
    zyr_chain_datum_t *d = t.datum();
    const std::string key = store(m_chain, d);
    answer a = run({"mempool", "list", "-net", "testnet", "-chain", "main"});
    json_object *o = datum_by_key(listed(a, "main"), key);
    ASSERT_NE(o, nullptr) << json_object_to_json_string(a.reply);
    EXPECT_EQ(str(o, "datum_type"), "DATUM_TX");
    char *sender = zyr_chain_addr_to_str(&m_sender);
    // The sender is worked out from the signature's key.
    EXPECT_EQ(str(o, "from"), sender);
    free(sender);
    json_object *emi = at(o, "to_from_emi");
    ASSERT_NE(emi, nullptr);
    ASSERT_EQ(json_object_array_length(emi), 1u);
    EXPECT_EQ(str(json_object_array_get_idx(emi, 0), "token_emission_hash"), hex(ems));
    EXPECT_EQ(str(at(json_object_array_get_idx(emi, 0), "money"), "value"), "40");
    ASSERT_EQ(json_object_array_length(at(o, "change")), 1u);
    EXPECT_EQ(str(at(json_object_array_get_idx(at(o, "change"), 0), "money"), "token"), "KELP");
    ASSERT_EQ(json_object_array_length(at(o, "to")), 1u);
    EXPECT_EQ(str(at(json_object_array_get_idx(at(o, "to"), 0), "money"), "token"), "ZORB");
    ASSERT_EQ(json_object_array_length(at(o, "fee")), 1u);
    // The fee item names no token, so the reply gives the network's own, TKN.
    EXPECT_EQ(str(json_object_array_get_idx(at(o, "fee"), 0), "token"), "TKN");
    EXPECT_EQ(str(json_object_array_get_idx(at(o, "fee"), 0), "value"), "7");
    // This key is expected although the transaction has no such output, while srv_pay is left out
    // when there is none.
    EXPECT_NE(at(o, "srv_stake_ext_lock"), nullptr);
    EXPECT_EQ(at(o, "srv_pay"), nullptr);
    EXPECT_EQ(str(o, "batching"), "false");
    free(d);
}

TEST_F(MempoolListTxTest, AddressFilter)
{
    tx_builder to_other, unrelated;
    to_other.out_std(addr(0x21), 60, "ZORB");
    sign(to_other);
    // Neither the receiver 0x22 nor the second wallet is the address asked for.
    unrelated.out_std(addr(0x22), 1, "ZORB");
    sign(unrelated, 1);
    zyr_chain_datum_t *d_to = to_other.datum(), *d_unrelated = unrelated.datum();
    // A token datum offers the filter no address to match, so it must drop out of a filtered
    // listing.
    zyr_chain_datum_t *token = zyr_chain_datum_create(ZYR_CHAIN_DATUM_TOKEN, "ZORB-declaration", 16);
    zyr_chain_datum_t *ems_mine = emission_to(addr(0x21)), *ems_other = emission_to(addr(0x23));
    std::string k_to = store(m_chain, d_to), k_unrelated = store(m_chain, d_unrelated), k_token = store(m_chain, token),
                k_mine = store(m_chain, ems_mine), k_other = store(m_chain, ems_other);
    zyr_chain_addr_t target = addr(0x21);
    char *target_text = zyr_chain_addr_to_str(&target);
    answer a = run({"mempool", "list", "-net", "testnet", "-chain", "main", "-addr", target_text});
    free(target_text);
    json_object *c = listed(a, "main");
    ASSERT_NE(c, nullptr);
    EXPECT_NE(datum_by_key(c, k_to), nullptr);
    EXPECT_NE(datum_by_key(c, k_mine), nullptr);
    EXPECT_EQ(datum_by_key(c, k_unrelated), nullptr);
    EXPECT_EQ(datum_by_key(c, k_token), nullptr);
    EXPECT_EQ(datum_by_key(c, k_other), nullptr);
    // The total counts all five stored records, though the filter lets only two through.
    EXPECT_EQ(str(c, "total"), "testnet.main: 5");

    answer bad = run({"mempool", "list", "-net", "testnet", "-chain", "main", "-addr", "nonsense"});
    // An unreadable address stops the listing. Ignoring the filter would show datums the caller
    // didn't ask for.
    EXPECT_EQ(bad.errors().at(0).first, 107);
    EXPECT_EQ(listed(bad, "main"), nullptr);
    // "-addr" ends the line and has no value, which is answered with -3 and not with an unfiltered
    // listing.
    answer last = run({"mempool", "list", "-net", "testnet", "-addr"});
    EXPECT_EQ(last.rc, -3);
    for (zyr_chain_datum_t *d : {d_to, d_unrelated, token, ems_mine, ems_other})
        free(d);
}

TEST_F(MempoolCliTest, TxVerify)
{
    zyr_chain_datum_t *d = simple_tx(9);
    const std::string key = store(m_chain, d);
    zyr_hash_fast_t h;
    ASSERT_EQ(zyr_chain_hash_fast_from_hex_str(key.c_str(), &h), 0);
    const std::string b58 = zyr_enc_base58_encode_hash_to_str_static_(&h).text;
    answer ok = verify_tx({"tx_verify", "-net", "testnet", "-tx", b58});
    EXPECT_EQ(ok.rc, 0);
    // tx_verify repeats the hash as it was given, here in Base58, while "mempool check" answers
    // with the hex text.
    EXPECT_EQ(str(result(ok), "hash"), b58);
    EXPECT_TRUE(json_object_get_boolean(at(result(ok), "verify")));
    EXPECT_TRUE(json_object_is_type(at(result(ok), "error"), json_type_null));
    // at() gives null for a missing key as well, so this line makes sure that "error" is there and
    // holds null.
    EXPECT_TRUE(json_object_object_get_ex(result(ok), "error", nullptr));

    tx_code = 24;
    answer refused = verify_tx({"tx_verify", "-net", "testnet", "-tx", key});
    EXPECT_EQ(refused.rc, 16);
    EXPECT_FALSE(json_object_get_boolean(at(result(refused), "verify")));
    // The check's own code goes into the error object, while the command returns 16 for any
    // refusal.
    EXPECT_EQ(json_object_get_int(at(at(result(refused), "error"), "code")), 24);
    EXPECT_EQ(str(at(result(refused), "error"), "message"), "No previous transaction found");

    // A network with neither a ledger nor a check of its own has nothing to accept against.
    tx_code = 0;
    auto *own_check = m_node.tx_add_check;
    m_node.tx_add_check = nullptr;
    // Makes sure of the premise: with a ledger present, that would answer instead.
    ASSERT_EQ(m_node.ledger, nullptr);
    answer no_ledger = verify_tx({"tx_verify", "-net", "testnet", "-tx", key});
    // Put back right after the call so that the later ones meet the usual check.
    m_node.tx_add_check = own_check;
    EXPECT_EQ(no_ledger.rc, 16);
    EXPECT_FALSE(json_object_get_boolean(at(result(no_ledger), "verify")));
    EXPECT_NE(json_object_get_int(at(at(result(no_ledger), "error"), "code")), 0);

    // The payload is no real decree. The type in the datum's header is enough for the answer.
    zyr_chain_datum_t *dec = zyr_chain_datum_create(ZYR_CHAIN_DATUM_DECREE, "decree", 6);
    const std::string k_dec = store(m_chain, dec);
    answer not_tx = verify_tx({"tx_verify", "-net", "testnet", "-tx", k_dec});
    EXPECT_EQ(not_tx.rc, 15);
    EXPECT_EQ(not_tx.errors().at(0).second,
              "Based on the specified hash, the type DATUM_DECREE was found and not a transaction.");
    // Each fault in the words has its own code: 11 without -tx, 13 for an unreadable hash, 14 for
    // a hash not in the mempool and 12 without -net.
    EXPECT_EQ(verify_tx({"tx_verify", "-net", "testnet"}).rc, 11);
    EXPECT_EQ(verify_tx({"tx_verify", "-net", "testnet", "-tx", "not a hash"}).rc, 13);
    EXPECT_EQ(verify_tx({"tx_verify", "-net", "testnet", "-tx", hex(hash(0x98))}).rc, 14);
    EXPECT_EQ(verify_tx({"tx_verify", "-tx", key}).rc, 12);
    free(d);
    free(dec);
}

TEST_F(MempoolListTxTest, TxVerifyAgainstTheNetworksLedger)
{
    ASSERT_EQ(zyr_ledger_init(), 0);
    m_node.ledger = zyr_ledger_create(&m_node, 0x0101);
    ASSERT_NE(m_node.ledger, nullptr);
    m_node.tx_add_check = nullptr; // the ledger itself answers
    tx_builder spend;
    // The input names a transaction that was never stored in this ledger, so the ledger itself
    // must come to 24, the code the replaced check was told to give in the test above.
    spend.in(hash(0x61), 0).out_std(addr(0x21), 10, "TKN");
    sign(spend);
    zyr_chain_datum_t *d = spend.datum();
    const std::string key = store(m_chain, d);
    answer a = verify_tx({"tx_verify", "-net", "testnet", "-tx", key});
    EXPECT_EQ(a.rc, 16);
    EXPECT_FALSE(json_object_get_boolean(at(result(a), "verify")));
    EXPECT_EQ(json_object_get_int(at(at(result(a), "error"), "code")), 24);
    EXPECT_EQ(str(at(result(a), "error"), "message"), "No previous transaction found");
    free(d);
    // The ledger was made by this test, so it is freed here. Clearing the pointer keeps the base
    // fixture's teardown from meeting a freed ledger.
    zyr_ledger_handle_free(m_node.ledger);
    m_node.ledger = nullptr;
}

} // namespace
