// The wallet's staking lines against the node's "srv_stake" handler: the lines the wallet's
// requests send (as the fake node records them) are run by the handler word for word on a
// test network, and the handler's replies, served by the fake node, are read by the wallet's
// staking readers to the keys, rewards and orders the handler wrote.
#include "tests/support/zyr_test_paths.h"
#include "app/commands/staking/zyr_stake_readers.h"
#include "app/json/json_document.h"
#include "app/requests/zyr_requests.h"
#include "tests/chain/node/services/stake/stake_cli_test_support.h"
#include "tests/app/node_agreement/agreement_lines.h"
#include "tests/fakenode/fakenode_client.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include "sdk/net/zyr_stream.h"

namespace {

using namespace stake_cli_test;

// A chain walk over no datums: the rewards report of a chain that holds nothing yet.
zyr_chain_datum_iter_t *s_iter_create(zyr_chain_t *a_chain)
{
    // The braces zero every field, and the chain is the only one set, so the iterator holds no
    // datum from the start.
    auto *it = new zyr_chain_datum_iter_t{};
    it->chain = a_chain;
    return it;
}
// One function fills the first, last, next and prev slots: a null datum ends a walk in either
// direction at its first step.
zyr_chain_datum_t *s_iter_none(zyr_chain_datum_iter_t *) { return nullptr; }
// Pairs with the new in s_iter_create; whoever creates an iterator has to hand it back through
// this callback.
void s_iter_delete(zyr_chain_datum_iter_t *it) { delete it; }
// Agrees with the walk above: a count other than 0 would promise transactions that no iterator can
// deliver.
uint64_t s_count_none(zyr_chain_t *) { return 0; }

// Fixture that joins both sides in one process. sent() captures what a wallet request puts on the
// wire, handle() runs words through the node's handler, and served() plays a handler reply back
// through a wallet request. The fake node lives for the whole suite, while the node address and
// the chain callbacks are set for each test.
class StakeAgreement : public StakeCliTest {
protected:
    // The fake node is shared by all tests of the suite, so its records outlast a test; sent() and
    // served() clear it before they use it.
    static void SetUpTestSuite() { s_node = new ZyrFakeNode; }
    static void TearDownTestSuite()
    {
        delete s_node;
        s_node = nullptr;
    }
    void SetUp() override
    {
        // The base runs first, because the lines below write through its m_chain.
        StakeCliTest::SetUp();
        // g_node_addr is a global of the process, so its old value is kept here and put back in
        // TearDown; otherwise tests that run later would see this address.
        m_saved_node = g_node_addr;
        // Differs from the address two_keys() delegates for: the last group is 00AB here and 000A
        // there, so the validator asked about is not this node itself.
        g_node_addr.uint64 = 0x00010002000300ABull;  // this node's own address
        // The whole set of walk callbacks is replaced together, since an iterator made by
        // s_iter_create holds nothing that another implementation's step or delete function could
        // work with.
        m_chain->cb.callback_datum_iter_create = s_iter_create;
        m_chain->cb.callback_datum_iter_get_first = s_iter_none;
        m_chain->cb.callback_datum_iter_get_last = s_iter_none;
        m_chain->cb.callback_datum_iter_get_next = s_iter_none;
        m_chain->cb.callback_datum_iter_get_prev = s_iter_none;
        m_chain->cb.callback_datum_iter_delete = s_iter_delete;
        m_chain->cb.callback_count_tx = s_count_none;
    }
    void TearDown() override
    {
        // Restored before the base tears down, in the reverse order of SetUp.
        g_node_addr = m_saved_node;
        StakeCliTest::TearDown();
    }
    // The words of the one line the request sent.
    template <class Request> std::vector<std::string> sent(ZyrRequestParams a_params, const char *a_key)
    {
        // Earlier records have to go first, because onlyLineWords reads the record of a single
        // line.
        s_node->clear();
        // The answer only lets the request finish; what the request makes of it is dropped, as the
        // recorded line is all that is wanted.
        s_node->setFixture(QString::fromLatin1(a_key), QJsonObject{{"result", "ok"}});
        // The parameters came by value, so adding the fake node's address does not touch the
        // caller's map.
        a_params["nodeUrl"] = s_node->url();
        Request request{ZyrNodeTarget()};
        (void)request.requestToNode(a_params);
        return node_agreement::onlyLineWords(*s_node);
    }
    // The handler run on the words.
    void handle(reply_t &r, std::vector<std::string> a_words)
    {
        // The pointers refer to the strings of a_words, a copy owned by this call. The handler
        // thus gets writable text that lives until it returns, and a_words must not change once
        // the pointers are taken.
        std::vector<char *> argv;
        for (auto &w : a_words)
            argv.push_back(w.data());
        // Ends the list as in main's argv. The terminator is not counted: "srv_stake list keys
        // -net testnet" gives an argc of 5 and six entries.
        argv.push_back(nullptr);
        r.json = json_object_new_array();
        r.rc = zyr_chain_net_srv_stake_cli((int)a_words.size(), argv.data(), r.json, 2);
    }
    // The handler's reply served by the fake node for that command and fetched by the request:
    // the reply text as the wallet's reader gets it.
    template <class Request> std::string served(const reply_t &a_reply, const char *a_key, ZyrRequestParams a_params)
    {
        // The handler's text goes from json-c to Qt and is wrapped under "result", as a node's
        // answer would be. A refusal is wrapped in the same way. A text that is not a JSON array
        // would become an empty array here.
        s_node->clear();
        s_node->setFixture(QString::fromLatin1(a_key),
                           QJsonObject{{"result", QJsonDocument::fromJson(QByteArray::fromStdString(a_reply.text())).array()}});
        a_params["nodeUrl"] = s_node->url();
        Request request{ZyrNodeTarget()};
        return request.requestToNode(a_params).text;
    }
    // Two delegated keys: the certificate's (full key known) and a bare hash.
    void two_keys()
    {
        // The two delegations differ in everything a reader could mix up: address, transaction
        // hash, value (300 and 100), node address, and whether a full key is given or null.
        zyr_chain_addr_t l_cert = cert_addr(), l_other = node_test::addr(0x42, m_net.id);
        zyr_pkey_t *l_pkey = zyr_pkey_from_enc_key(m_cert->enc_key);
        // Neither hash is the 0x99 one that the check looks up, so that lookup finds nothing even
        // after this helper has run.
        zyr_hash_fast_t l_tx1 = node_test::hash(0x11), l_tx2 = node_test::hash(0x12);
        // As text, the first value is the address the reward requests name: 0x000100020003000A
        // splits into the 16-bit groups 0001::0002::0003::000A.
        zyr_stream_node_addr_t n1{0x000100020003000Aull}, n2{0xBEEF};
        zyr_chain_net_srv_stake_key_delegate(&m_net, &l_cert, &l_tx1, u(300), &n1, l_pkey);
        zyr_chain_net_srv_stake_key_delegate(&m_net, &l_other, &l_tx2, u(100), &n2, nullptr);
        // The key buffer belongs to this helper and is released once both delegations are made.
        free(l_pkey);
    }
    // Declared inline so that the static member needs no separate definition; it is null outside
    // the suite's run.
    static inline ZyrFakeNode *s_node = nullptr;
    zyr_stream_node_addr_t m_saved_node = {};
};

TEST_F(StakeAgreement, TheWalletsLinesAreAcceptedAsTheySendThem)
{
    reply_t keys;
    // sent() runs as an argument, so the request has finished and its line is recorded before the
    // handler starts on the words.
    handle(keys, sent<ZyrSrvStakeListKeysRequest>({{"network", "testnet"}}, "srv_stake list keys"));
    EXPECT_EQ(keys.rc, 0) << keys.text();

    reply_t reward;
    // No key is delegated yet in this test, so the line has to be accepted for a node address that
    // two_keys() fills only later.
    handle(reward, sent<ZyrSrvStakeRewardRequest>({{"network", "testnet"}, {"addr", "0001::0002::0003::000A"}},
                                                  "srv_stake reward"));
    EXPECT_EQ(reward.rc, 0) << reward.text();

    reply_t fee;
    handle(fee, sent<ZyrSrvStakeOrderCreateRequest>(
                    {{"network", "testnet"}, {"fee", "0.5"}, {"certName", "stake-cli-cert"}}, "srv_stake order create"));
    EXPECT_EQ(fee.rc, 0) << fee.text();

    reply_t validator;
    // Has to stay above two_keys(): the same offer is refused once the certificate's key is
    // delegated.
    handle(validator, sent<ZyrSrvStakeOrderCreateValidatorRequest>({{"network", "testnet"},
                                                                     {"valueMin", "100"},
                                                                     {"valueMax", "200"},
                                                                     {"tax", "10.0"},
                                                                     {"certName", "stake-cli-cert"}},
                                                                    "srv_stake order create validator"));
    EXPECT_EQ(validator.rc, 0) << validator.text();
    // Once delegated, the certificate's key cannot offer itself again.
    two_keys();
    reply_t again;
    // Written out by hand with the values of the offer accepted above (100, 200, 10.0 and the same
    // certificate), so the refusal cannot come from a different option value.
    handle(again, {"srv_stake", "order", "create", "validator", "-net", "testnet", "-value_min", "100", "-value_max",
                   "200", "-tax", "10.0", "-cert", "stake-cli-cert"});
    EXPECT_EQ(again.rc, -101) << again.text();

    // The check's options are read: it reaches the ledger, which holds no such delegation.
    std::string l_tx = hex(node_test::hash(0x99));
    reply_t check;
    handle(check, sent<ZyrSrvStakeCheckRequest>({{"network", "testnet"}, {"tx_hash", l_tx.c_str()}}, "srv_stake check"));
    // The code is checked together with the message below, which ties the failure to the ledger
    // lookup; a line refused for its options would not get that far.
    EXPECT_EQ(check.rc, 7) << check.text();
    EXPECT_EQ(check.message(), "Can't find conditional tx");
}

TEST_F(StakeAgreement, TheWalletReadsTheHandlersReplies)
{
    // The delegations must exist before the handler lists them, as the counts and comparisons
    // below rest on two entries.
    two_keys();
    reply_t keys;
    handle(keys, {"srv_stake", "list", "keys", "-net", "testnet"});
    ASSERT_EQ(keys.rc, 0);
    // The reply takes the way through the fake node and the request instead of going straight to
    // the reader, so a change made to the text on that way would show up too.
    std::string text = served<ZyrSrvStakeListKeysRequest>(keys, "srv_stake list keys", {{"network", "testnet"}});
    ZyrJsonObject params;
    params.insert("network", "testnet");
    ZyrJsonObject out = ZyrStakeReaders::listKeys(text, params);
    // Stops the test here, since the comparisons below mean nothing once the reader has reported
    // an error.
    ASSERT_FALSE(out.contains("error")) << ZyrJsonDocument(out).toJson();
    ZyrJsonObject r = out.value("result").toObject();
    ZyrJsonArray list = r.value("keys").toArray();
    // The handler's list also holds a summary object behind the keys, at index 2. The reader has
    // to split it off, so it gives two keys and not three.
    ASSERT_EQ(list.size(), 2) << ZyrJsonDocument(out).toJson();
    json_object *l_keys = keys.at(0);
    // Compared index by index, so the reader must keep the handler's order as well as its values;
    // only the field names change, such as "pkey_hash" to "pKey hash".
    for (int i = 0; i < 2; i++) {
        json_object *k = json_object_array_get_idx(l_keys, (size_t)i);
        ZyrJsonObject o = list.at(i).toObject();
        EXPECT_EQ(o.value("pKey hash").toString(), str(k, "pkey_hash"));
        EXPECT_EQ(o.value("stake value").toString(), str(k, "stake_value"));
        EXPECT_EQ(o.value("related weight").toString(), str(k, "related_weight"));
        EXPECT_EQ(o.value("tx_hash").toString(), str(k, "tx_hash"));
        EXPECT_EQ(o.value("node addr").toString(), str(k, "node_addr"));
        EXPECT_EQ(o.value("sovereign tax").toString(), str(k, "sovereign_tax"));
    }
    json_object *sum = json_object_array_get_idx(l_keys, 2);
    EXPECT_EQ(r.value("total keys").toInt(), 2);
    EXPECT_EQ(r.value("total weight str").toString(), str(sum, "total_weight_str"));
    // This text and the next are fixed here and not taken from the summary, so a change of either
    // value breaks the test even if handler and reader still agree.
    EXPECT_EQ(r.value("key delegating min value ticker").toString(), "mTKN");
    EXPECT_EQ(r.value("each validator max related weight").toString(), "100");

    reply_t reward;
    // Asks for the first node address of two_keys(), so there is a delegated validator to report
    // on.
    handle(reward, {"srv_stake", "reward", "-net", "testnet", "-node_addr", "0001::0002::0003::000A", "-brief"});
    ASSERT_EQ(reward.rc, 0) << reward.text();
    ZyrJsonObject reward_params;
    reward_params.insert("network", "testnet");
    reward_params.insert("addr", "0001::0002::0003::000A");
    out = ZyrStakeReaders::reward(
        served<ZyrSrvStakeRewardRequest>(reward, "srv_stake reward",
                                         {{"network", "testnet"}, {"addr", "0001::0002::0003::000A"}}),
        reward_params);
    ASSERT_FALSE(out.contains("error")) << ZyrJsonDocument(out).toJson() << reward.text();
    r = out.value("result").toObject();
    // Stands for a reply without the field. An empty text here could equal an empty value from the
    // reader and let a missing address pass.
    std::string l_validator = "<absent>";
    // The entry that carries the address is found by its field, not by its position, so the
    // handler may add or move entries.
    for (size_t i = 0; i < json_object_array_length(reward.at(0)); i++)
        if (has(json_object_array_get_idx(reward.at(0), i), "validator_addr"))
            l_validator = str(json_object_array_get_idx(reward.at(0), i), "validator_addr");
    EXPECT_EQ(r.value("validator_addr").toString(), l_validator) << reward.text();
    // Follows from the fixture's callbacks: a chain walk that yields no datum can yield no reward.
    EXPECT_EQ(r.value("reward_list").toArray().size(), 0);
    EXPECT_EQ(r.value("nodeAddr").toString(), "0001::0002::0003::000A");

    reply_t order;
    // The certificate's key is already delegated at this point, which bars it from a validator
    // offer but not from this order.
    handle(order, {"srv_stake", "order", "create", "-net", "testnet", "-value", "0.5", "-cert", "stake-cli-cert"});
    ASSERT_EQ(order.rc, 0) << order.text();
    // Left empty: what the reader returns for an order has to come from the reply alone.
    ZyrJsonObject order_params;
    out = ZyrStakeReaders::stakeOrder(
        served<ZyrSrvStakeOrderCreateRequest>(order, "srv_stake order create",
                                              {{"network", "testnet"}, {"fee", "0.5"}, {"certName", "stake-cli-cert"}}),
        order_params);
    ASSERT_FALSE(out.contains("error")) << ZyrJsonDocument(out).toJson();
    r = out.value("result").toObject();
    EXPECT_TRUE(r.value("success").toBool());
    // The reader renames the field: the handler's "order_hash" is the wallet's "tx_hash".
    EXPECT_EQ(r.value("tx_hash").toString(), str(order.at(0), "order_hash"));

    // A refusal of the handler reaches the wallet as the check's error.
    reply_t check;
    handle(check, {"srv_stake", "check", "-net", "testnet", "-tx", hex(node_test::hash(0x99))});
    ZyrJsonObject check_params;
    check_params.insert("network", "testnet");
    out = ZyrStakeReaders::check(
        served<ZyrSrvStakeCheckRequest>(check, "srv_stake check",
                                        {{"network", "testnet"}, {"tx_hash", hex(node_test::hash(0x99)).c_str()}}),
        check_params);
    // The message arrived inside "result", so the reader itself has to recognise the refusal and
    // turn it into an error.
    EXPECT_EQ(out.value("error").toString(), "Can't find conditional tx") << ZyrJsonDocument(out).toJson();
}

// The fake node's fixtures of these commands have the handler's shape (the robustness entries of
// the check's fixture, with flags written as texts, stay as they are).
TEST_F(StakeAgreement, TheFakeNodesKeyListHasTheHandlersShape)
{
    // Reduces an object to its field names, sorted and joined, so {"b":1,"a":2} becomes "a,b".
    // Values and order do not count, and a mismatch prints both lists.
    auto keysOf = [](const QJsonObject &o) {
        QStringList k = o.keys();
        k.sort();
        return k.join(QLatin1Char(','));
    };
    QFile f(QString::fromStdString(zyr_test::fakenode_dir() + "/fixtures/srv_stake_list_keys.json"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The stored file has the outer "result" object, while the handler's text below starts at the
    // array inside it; from there both take element 0, the key list.
    const QJsonArray stored = QJsonDocument::fromJson(f.readAll()).object().value("result").toArray().at(0).toArray();
    two_keys();
    reply_t keys;
    handle(keys, {"srv_stake", "list", "keys", "-net", "testnet"});
    const QJsonArray handler = QJsonDocument::fromJson(QByteArray::fromStdString(keys.text())).array().at(0).toArray();
    // At least one key and the summary are needed; with a single element, first and last would be
    // the same object.
    ASSERT_GE(stored.size(), 2);
    EXPECT_EQ(keysOf(stored.at(0).toObject()), keysOf(handler.at(0).toObject()));
    // The last element is the summary, whose fields differ from those of a key, so it gets its own
    // comparison.
    EXPECT_EQ(keysOf(stored.last().toObject()), keysOf(handler.last().toObject()));

    reply_t order;
    handle(order, {"srv_stake", "order", "create", "-net", "testnet", "-value", "0.5", "-cert", "stake-cli-cert"});
    QFile fo(QString::fromStdString(zyr_test::fakenode_dir() + "/fixtures/srv_stake_order_create.json"));
    ASSERT_TRUE(fo.open(QIODevice::ReadOnly));
    // An order's reply holds its object directly in the array, without the inner list that the key
    // list has, so one at(0) is enough.
    EXPECT_EQ(keysOf(QJsonDocument::fromJson(fo.readAll()).object().value("result").toArray().at(0).toObject()),
              keysOf(QJsonDocument::fromJson(QByteArray::fromStdString(order.text())).array().at(0).toObject()));
}

} // namespace
