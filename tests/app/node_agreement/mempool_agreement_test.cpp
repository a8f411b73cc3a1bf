// The wallet's mempool lines against the node's "mempool" handler: the lines ZyrMempoolListRequest
// and ZyrMempoolCheckRequest send (as the fake node records them) are run word for word by the
// handler over a mempool holding a transfer, and the handler's replies, served back by the fake
// node, are read by ZyrMempoolListCommand and MempoolCheckCommand to the entries and statuses the
// wallet reads from the fake node's own replies: "mempool" while the transfer waits, "chain" once
// it has been processed into its chain.
#include "tests/support/zyr_test_paths.h"
#include "app/commands/wallet/zyr_mempool_check_command.h"
#include "app/commands/wallet/zyr_transaction_list_commands.h"
#include "app/json/json_document.h"
#include "chain/common/zyr_chain_datum_tx_items.h"
#include "chain/node/cli/zyr_chain_node_cli_mempool.h"
#include "chain/node/net/zyr_chain_net_start.h"
#include "chain/node/node_test_support.h"
#include "sdk/crypto/zyr_cert.h"
#include "tests/fakenode/fakenode_client.h"

#include <json-c/json.h>

#include <QFile>

#include <map>
#include <string>
#include <vector>

namespace {

constexpr uint64_t c_net = 0xD017;

// Datums the chain took, by hash: the chain's find-datum answers from them.
std::map<std::string, std::vector<uint8_t>> &taken()
{
    static std::map<std::string, std::vector<uint8_t>> m;
    return m;
}
size_t add_datums(zyr_chain_t *, zyr_chain_datum_t **a_datums, size_t a_count)
{
    for (size_t i = 0; i < a_count; i++) {
        zyr_hash_fast_t h;
        zyr_chain_datum_calc_hash(a_datums[i], &h);
        const uint8_t *p = (const uint8_t *)a_datums[i];
        taken()[node_test::hex(h)] = std::vector<uint8_t>(p, p + zyr_chain_datum_size(a_datums[i]));
    }
    return a_count;
}
zyr_chain_datum_t *find_datum(zyr_chain_t *, const zyr_hash_fast_t *a_hash, zyr_hash_fast_t *a_atom, int *a_rc)
{
    auto it = taken().find(node_test::hex(*a_hash));
    if (it == taken().end())
        return nullptr;
    memset(a_atom, 0xAB, sizeof *a_atom);
    *a_rc = 0;
    return (zyr_chain_datum_t *)it->second.data();
}
int accept_all(zyr_ledger_t *, zyr_chain_datum_tx_t *, size_t, const zyr_hash_fast_t *) { return 0; }

template <class Command>
ZyrJsonObject runCommand(const char *a_name, const ZyrJsonObject &a_params)
{
    Command command(a_name);
    command.setOperationContext(CommandExecution::OperationContext());
    return command.executeCommand(a_params).toObject();
}

std::string textOf(const ZyrJsonValue &a_value) { return ZyrJsonDocument(a_value).toJson(); }

class MempoolAgreement : public gdb_test::GdbFixture {
protected:
    static void SetUpTestSuite() { s_node = new ZyrFakeNode; }
    static void TearDownTestSuite()
    {
        delete s_node;
        s_node = nullptr;
    }
    void SetUp() override
    {
        gdb_test::GdbFixture::SetUp();
        ASSERT_NE(add_cluster("Dunmoor.chain-*", 0), nullptr);
        m_chain = zyr_chain_create("Dunmoor", "main", c_net, 1);
        ASSERT_NE(m_chain, nullptr);
        node_test::set_chain_kinds(m_chain, CHAIN_TYPE_TX);
        m_chain->cb.callback_add_datums = add_datums;
        m_chain->cb.callback_datum_find_by_hash = find_datum;
        m_net.id = c_net;
        m_net.name = "Dunmoor";
        m_net.native_ticker = "ZORB";
        m_net.chains = &m_chain;
        m_net.chains_count = 1;
        m_net.state = NET_STATE_ONLINE;
        m_net.node_role = NODE_ROLE_MASTER;
        m_net.tx_add_check = accept_all;
        ASSERT_EQ(zyr_chain_net_register(&m_net), 0);
        taken().clear();
        s_node->clear();
        s_node->setRawFixture(QStringLiteral("net"), R"({"result":[]})");

        m_wallet = zyr_cert_generate_mem_with_seed("Dunmoor sender", ZYR_ENC_KEY_TYPE_SIG_DILITHIUM, "sender", 6);
        ASSERT_NE(m_wallet, nullptr);
        ASSERT_EQ(zyr_chain_addr_fill_from_key(&m_sender, m_wallet->enc_key, c_net), 0);
        char *text = zyr_chain_addr_to_str(&m_sender);
        m_senderText = text;
        free(text);
        // The transfer: 60 to the recipient, 30 back, a fee of 5, signed by the sender.
        node_test::tx_builder t;
        t.out_std(node_test::addr(0x21, c_net), 60, "ZORB").out_std(m_sender, 30, "ZORB");
        zyr_chain_tx_out_cond_t *fee = zyr_chain_datum_tx_item_out_cond_create_fee(node_test::u(5));
        ASSERT_NE(fee, nullptr);
        ASSERT_EQ(zyr_chain_datum_tx_add_item(&t.tx, fee), 1);
        free(fee);
        zyr_chain_tx_sign_t *sig = zyr_chain_datum_tx_item_sign_create(m_wallet->enc_key, t.tx);
        ASSERT_NE(sig, nullptr);
        ASSERT_EQ(zyr_chain_datum_tx_add_item(&t.tx, sig), 1);
        free(sig);
        zyr_chain_datum_t *d = t.datum();
        char *key = zyr_chain_mempool_datum_add(d, m_chain, "hex");
        free(d);
        ASSERT_NE(key, nullptr);
        m_hash = key;
        free(key);
    }
    void TearDown() override
    {
        zyr_cert_delete(m_wallet);
        zyr_chain_net_unregister(c_net);
        zyr_chain_delete(m_chain);
        gdb_test::GdbFixture::TearDown();
    }
    // The words of the last line the fake node received whose words begin with `first`.
    std::vector<std::string> lastLine(const std::string &a_first)
    {
        std::vector<std::string> out;
        for (const QJsonValue &r : s_node->records()) {
            std::vector<std::string> words;
            for (const QJsonValue &w : r.toObject().value(QStringLiteral("words")).toArray())
                words.push_back(w.toString().toStdString());
            if (!words.empty() && words[0] == a_first)
                out = words;
        }
        return out;
    }
    // The handler's reply to those words, as the node would send it ({"result": reply}); the
    // handler's return code goes to *rc.
    QString handle(std::vector<std::string> a_words, int *a_rc, int a_version = 2)
    {
        std::vector<char *> argv;
        for (std::string &w : a_words)
            argv.push_back(w.data());
        argv.push_back(nullptr);
        json_object *reply = json_object_new_array();
        *a_rc = zyr_chain_node_cli_mempool((int)a_words.size(), argv.data(), reply, a_version);
        std::string body = std::string("{\"result\": ") + json_object_to_json_string(reply) + "}";
        json_object_put(reply);
        return QString::fromStdString(body);
    }
    // The command's parameters: the network, the node and one more (the address or the hash).
    ZyrJsonObject params(const char *a_key, const std::string &a_value) const
    {
        ZyrJsonObject p;
        p.insert("network", "Dunmoor");
        p.insert(a_key, a_value);
        p.insert("nodeUrl", s_node->url());
        return p;
    }
    ZyrJsonObject listParams() const { return params("addr", m_senderText); }
    ZyrJsonObject checkParams() const { return params("tx_hash", m_hash); }

    static inline ZyrFakeNode *s_node = nullptr;
    zyr_chain_net_t m_net = {};
    zyr_chain_t *m_chain = nullptr;
    zyr_cert_t *m_wallet = nullptr;
    zyr_chain_addr_t m_sender = {};
    std::string m_senderText, m_hash;
};

TEST_F(MempoolAgreement, ListLineAndReply)
{
    // The line the wallet sends.
    s_node->setRawFixture(QStringLiteral("mempool list"), R"({"result":[{"chains":[]}]})");
    (void)runCommand<ZyrMempoolListCommand>("ZyrMempoolListCommand", listParams());
    std::vector<std::string> line = lastLine("mempool");
    ASSERT_EQ(line, (std::vector<std::string>{"mempool", "list", "-net", "Dunmoor", "-addr", m_senderText}));

    int rc = -99;
    const QString reply = handle(line, &rc);
    ASSERT_EQ(rc, 0) << reply.toStdString();
    EXPECT_EQ(reply.indexOf(QStringLiteral("\"errors\"")), -1) << reply.toStdString();

    s_node->setRawFixture(QStringLiteral("mempool list"), reply);
    const ZyrJsonObject read = runCommand<ZyrMempoolListCommand>("ZyrMempoolListCommand", listParams());
    EXPECT_FALSE(read.contains("error")) << textOf(read);
    const ZyrJsonArray entries = read.value("result").toArray();
    ASSERT_EQ(entries.size(), 1) << textOf(read) << "\n" << reply.toStdString();
    const ZyrJsonObject e = entries.at(0).toObject();
    EXPECT_EQ(e.value("tx_hash").toString(), m_hash);
    EXPECT_EQ(e.value("status").toString(), "Pending");
    EXPECT_EQ(e.value("tx_status").toString(), "PROCESSING");
    EXPECT_EQ(e.value("direction").toString(), "to");
    EXPECT_EQ(e.value("token").toString(), "ZORB");
    EXPECT_EQ(e.value("value").toString(), "0.00000000000000006");
    EXPECT_EQ(e.value("fee").toString(), "0.000000000000000005");
    EXPECT_FALSE(e.value("date").toString().empty()) << textOf(e);
    EXPECT_FALSE(e.value("date_to_secs").toString().empty()) << textOf(e);
}

TEST_F(MempoolAgreement, CheckLineAndReplyWhileWaitingAndOnceProcessed)
{
    s_node->setFixture(QStringLiteral("mempool check"), QJsonObject{{QStringLiteral("result"), QJsonArray()}});
    (void)runCommand<MempoolCheckCommand>("MempoolCheckCommand", checkParams());
    std::vector<std::string> line = lastLine("mempool");
    ASSERT_EQ(line, (std::vector<std::string>{"mempool", "check", "-net", "Dunmoor", "-datum", m_hash}));

    // The fake node's own reply for a waiting datum, as the wallet reads it.
    QFile fixture(QString::fromStdString(zyr_test::fakenode_dir() + "/fixtures/mempool_check.json"));
    ASSERT_TRUE(fixture.open(QIODevice::ReadOnly));
    s_node->setRawFixture(QStringLiteral("mempool check"), QString::fromUtf8(fixture.readAll()));
    const ZyrJsonObject fake = runCommand<MempoolCheckCommand>("MempoolCheckCommand", checkParams())
                                   .value("result").toObject();
    ASSERT_FALSE(fake.isEmpty());

    for (int version : {2, 1}) {
        int rc = -99;
        const QString waiting = handle(line, &rc, version);
        ASSERT_EQ(rc, 0) << waiting.toStdString();
        s_node->setRawFixture(QStringLiteral("mempool check"), waiting);
        const ZyrJsonObject read = runCommand<MempoolCheckCommand>("MempoolCheckCommand", checkParams())
                                       .value("result").toObject();
        // The members the wallet and its queue read, as in the fake node's reply.
        for (const char *key : {"net", "chain", "find", "source"})
            EXPECT_EQ(textOf(read.value(key)), textOf(fake.value(key))) << key << " v" << version;
        EXPECT_EQ(read.value(version == 1 ? "hash" : "datum_hash").toString(), m_hash);
        EXPECT_FALSE(read.contains("ledger_response_code"));
        EXPECT_TRUE(read.value("datum").toObject().contains(version == 1 ? "Datum" : "datum"));
    }

    // Processed into the chain: the same line now answers "chain".
    int rc = -99;
    (void)handle({"mempool", "proc", "-net", "Dunmoor", "-datum", m_hash}, &rc);
    ASSERT_EQ(rc, 0);
    const QString processed = handle(line, &rc);
    ASSERT_EQ(rc, 0) << processed.toStdString();
    s_node->setRawFixture(QStringLiteral("mempool check"), processed);
    const ZyrJsonObject read = runCommand<MempoolCheckCommand>("MempoolCheckCommand", checkParams())
                                   .value("result").toObject();
    EXPECT_EQ(read.value("source").toString(), "chain");
    EXPECT_EQ(read.value("datum_hash").toString(), m_hash);
    EXPECT_EQ(read.value("net").toString(), "Dunmoor");
    EXPECT_EQ(read.value("atom").toObject().value("ledger_response_code").toString(), "No error");
}

}  // namespace
