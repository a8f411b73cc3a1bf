// The wallet's poll list and poll dump against the node's "poll" handler: the lines the
// wallet's requests send (as the fake node records them) are run by the handler word for word
// over a real ledger, and the handler's replies, served by the fake node, are read by the
// wallet's poll readers to the polls, options and totals the handler wrote.
#include "app/commands/staking/zyr_stake_readers.h"
#include "app/requests/zyr_requests.h"
#include "tests/chain/node/services/voting/voting_test_support.h"
#include "tests/app/node_agreement/agreement_lines.h"
#include "tests/fakenode/fakenode_client.h"

#include <json-c/json.h>

namespace {

using namespace voting_test;

class PollAgreement : public VotingFixture {
protected:
    static void SetUpTestSuite() { s_node = new ZyrFakeNode; }
    static void TearDownTestSuite()
    {
        delete s_node;
        s_node = nullptr;
    }
    void SetUp() override
    {
        VotingFixture::SetUp();
        s_node->clear();
    }

    // The words of the one line the request sent.
    template <class Request> std::vector<std::string> sent(ZyrRequestParams a_params, const char *a_key)
    {
        s_node->clear();
        s_node->setFixture(QString::fromLatin1(a_key), QJsonObject{{"result", "ok"}});
        a_params["nodeUrl"] = s_node->url();
        Request request{ZyrNodeTarget()};
        (void)request.requestToNode(a_params);
        return node_agreement::onlyLineWords(*s_node);
    }
    // The handler run on those words: its code and its reply array as text.
    static std::pair<int, std::string> handle(std::vector<std::string> a_words)
    {
        std::vector<char *> argv;
        for (auto &w : a_words)
            argv.push_back(w.data());
        argv.push_back(nullptr);
        json_object *reply = json_object_new_array();
        int rc = zyr_chain_net_srv_voting_cli((int)a_words.size(), argv.data(), reply, 2);
        std::string text = json_object_to_json_string_ext(reply, JSON_C_TO_STRING_PLAIN);
        json_object_put(reply);
        return {rc, text};
    }
    // The reply served by the fake node as {"result": reply} for the key, fetched by the request.
    template <class Request> Zyr::ZyrJsonResult served(ZyrRequestParams a_params, const char *a_key, const std::string &a_reply)
    {
        s_node->clear();
        QJsonDocument doc = QJsonDocument::fromJson(QByteArray::fromStdString(a_reply));
        EXPECT_TRUE(doc.isArray()) << a_reply;
        s_node->setFixture(QString::fromLatin1(a_key), QJsonObject{{"result", doc.array()}});
        a_params["nodeUrl"] = s_node->url();
        Request request{ZyrNodeTarget()};
        return request.requestToNode(a_params);
    }

    static inline ZyrFakeNode *s_node = nullptr;
};

TEST_F(PollAgreement, ListAndDumpReadWhatTheHandlerWrote)
{
    poll_spec s;
    s.question = "Open the north gate?";
    s.options = {"open", "keep shut"};
    s.token = "ZORB";
    zyr_hash_fast_t p = poll(s);
    poll_spec second;
    second.question = "Second poll";
    zyr_hash_fast_t q = poll(second);
    vote({p, 0, {{coin(1), 0}}, 1});
    vote({p, 1, {{coin(3, "ZORB", m_other), 0}}, 3}, {m_other});
    const std::string ph = zyr_voting::hex(p), qh = zyr_voting::hex(q);
    const ZyrRequestParams net{{"network", "testnet"}};

    // poll list: the line, the handler's reply, the wallet's reading of it.
    std::vector<std::string> words = sent<ZyrPollListRequest>(net, "poll list");
    ASSERT_EQ(words, (std::vector<std::string>{"poll", "list", "-net", "testnet"}));
    auto [rc, list] = handle(words);
    ASSERT_EQ(rc, 0) << list;
    auto [data, error] =
        ZyrRequestBase::getJsonResultDoc(served<ZyrPollListRequest>(net, "poll list", list), "PollAgreement");
    ZyrJsonObject read = ZyrStakeReaders::pollList(data, error);
    ASSERT_FALSE(read.contains("error")) << list;
    ZyrJsonArray polls = read.value("result").toArray();
    ASSERT_EQ(polls.size(), 2) << list;
    EXPECT_EQ(polls.at(0).toObject().value("hash").toString(), ph);
    EXPECT_EQ(polls.at(0).toObject().value("question").toString(), s.question);
    EXPECT_EQ(polls.at(1).toObject().value("hash").toString(), qh);
    EXPECT_EQ(polls.at(1).toObject().value("question").toString(), second.question);

    // poll dump.
    ZyrRequestParams dumped{{"network", "testnet"}, {"tx_hash", ph}};
    words = sent<ZyrPollDumpRequest>(dumped, "poll dump");
    ASSERT_EQ(words, (std::vector<std::string>{"poll", "dump", "-net", "testnet", "-hash", ph}));
    auto [drc, dump] = handle(words);
    ASSERT_EQ(drc, 0) << dump;
    ZyrJsonObject answer = ZyrStakeReaders::pollDump(served<ZyrPollDumpRequest>(dumped, "poll dump", dump).text);
    ASSERT_FALSE(answer.contains("error")) << dump;
    ZyrJsonObject poll = answer.value("result").toObject();
    EXPECT_EQ(poll.value("hash").toString(), ph);
    EXPECT_EQ(poll.value("question").toString(), s.question);
    EXPECT_EQ(poll.value("token").toString(), "ZORB");
    EXPECT_EQ(poll.value("totalNamber").toInt(), 2);
    EXPECT_EQ(poll.value("totalMivanto").toString(), "4");
    EXPECT_EQ(poll.value("totalCoins").toString(), "0.000000000000000004");
    ZyrJsonArray options = poll.value("options").toArray();
    ASSERT_EQ(options.size(), 2) << dump;
    const char *texts[] = {"open", "keep shut"}, *mivanto[] = {"1", "3"}, *share[] = {"25.0", "75.0"};
    for (int i = 0; i < 2; i++) {
        ZyrJsonObject o = options.at(i).toObject();
        EXPECT_EQ(o.value("number").toInt(-1), i);
        EXPECT_EQ(o.value("option").toString(), texts[i]);
        EXPECT_EQ(o.value("votes").toObject().value("count").toInt(), 1);
        EXPECT_EQ(o.value("votes").toObject().value("percent").toInt(), 50);
        EXPECT_EQ(o.value("weight").toObject().value("mivanto").toString(), mivanto[i]);
        EXPECT_EQ(o.value("weight").toObject().value("percent").toString(), share[i]);
    }
}

TEST_F(PollAgreement, EmptyListAndUnknownPoll)
{
    const ZyrRequestParams net{{"network", "testnet"}};
    auto [rc, list] = handle(sent<ZyrPollListRequest>(net, "poll list"));
    ASSERT_EQ(rc, 0);
    auto [data, error] =
        ZyrRequestBase::getJsonResultDoc(served<ZyrPollListRequest>(net, "poll list", list), "PollAgreement");
    ZyrJsonObject read = ZyrStakeReaders::pollList(data, error);
    EXPECT_FALSE(read.contains("error"));
    EXPECT_TRUE(read.value("result").toArray().isEmpty());

    // An unknown poll: the handler refuses with an error object only.
    ZyrRequestParams dumped{{"network", "testnet"}, {"tx_hash", zyr_voting::hex(hash(0x31))}};
    auto [drc, dump] = handle(sent<ZyrPollDumpRequest>(dumped, "poll dump"));
    EXPECT_EQ(drc, -2);
    ZyrJsonObject answer = ZyrStakeReaders::pollDump(served<ZyrPollDumpRequest>(dumped, "poll dump", dump).text);
    EXPECT_TRUE(answer.contains("error")) << dump;
}

} // namespace
