// The network list, state and status commands against the fake node.
#include "app/commands/network/zyr_network_records.h"
#include "app/node/vorteline_node_http_client.h"
#include "app/requests/zyr_network_responses.h"
#include "tests/app/commands/log_capture.h"
#include "tests/app/commands/network/network_test_util.h"
#include "tests/support/zyr_test_time.h"

#include <QElapsedTimer>

using namespace NetworkCommandTest;

namespace {

// Covers the three queries that read networks: the list, the state records of several networks and
// the status record of one. The state command may first ask for the list and then sends one status
// request per network, so the tests compare both the answer and the order of the recorded lines.
// Replies come from the fixture files unless a test plants one, and a switch on a full line makes
// a single network fail or stall.
class NetworkCommands : public ZyrFakeNodeSuite {
protected:
    void SetUp() override
    {
        s_node->clear();
        // The first assertions of several tests count on the fixture files, which a reply planted
        // earlier under these keys would hide.
        for (const char* key : {"net list", "net get status"})
            s_node->removeFixture(QString::fromLatin1(key));
    }
    std::string url() const { return s_node->url(); }
};

// A status reply of `name`; `links` and `processed` are spliced in as they stand.
QString statusReply(const std::string& name, const std::string& links, const std::string& processed)
{
    // The states are fixed at SYNC_CHAINS with the target ONLINE. `links` has to be a complete
    // JSON value, while `processed` follows a closed member and so must be empty or start with its
    // own comma.
    return QString::fromStdString(R"({"result":[{"status":{"net":")" + name +
                                  R"(","current_addr":"AAAA::0000::0000::0001","links":)" + links +
                                  R"(,"states":{"current":"NET_STATE_SYNC_CHAINS","target":"NET_STATE_ONLINE"})" +
                                  processed + "}}]}");
}

}  // namespace

// Null means the list could not be read; an empty array means it was read and held no names. The
// two must stay apart for callers.
TEST_F(NetworkCommands, ListAnswersTheNamesOfTheFirstElement)
{
    // The default fixture.
    EXPECT_EQ(run("ZyrGetListNetworksCommand", "{}", url()), R"({"result":["Dunmoor","Pravon"]})");
    EXPECT_EQ(lines(*s_node), std::vector<std::string>{"net list"});

    struct Case {
        const char* reply;
        const char* answer;
    };
    // If the first element is no object, the answer is null. If it is an object without a
    // "networks" array, the answer is an empty list. The members of a real array are passed on as
    // they are, so 5 and the empty text survive. A node error counts as unreadable, though it
    // comes inside an object.
    const Case cases[] = {
        {R"({"result":[]})", "null"},
        {R"({"result":["Dunmoor"]})", "null"},
        {R"({"result":{"networks":["Dunmoor"]}})", "null"},
        {R"({"result":[{"other":1}]})", R"({"result":[]})"},
        {R"({"result":[{"networks":"Dunmoor"}]})", R"({"result":[]})"},
        {R"({"result":[{"networks":["Dunmoor",5,""]}]})", R"({"result":["Dunmoor",5,""]})"},
        {R"({"result":[{"errors":[{"code":2,"message":"no nets"}]}]})", "null"},  // a failure, not "none"
        {"not json", "null"},
    };
    for (const Case& c : cases) {
        s_node->setRawFixture(QStringLiteral("net list"), QString::fromUtf8(c.reply));
        EXPECT_EQ(run("ZyrGetListNetworksCommand", "{}", url()), c.answer) << c.reply;
    }
}

TEST_F(NetworkCommands, ListAsksTheOperationsNodeNeverTheCallers)
{
    // A second live node stands for the address the caller names. Since it would answer if asked,
    // its empty record shows that it was not.
    ZyrFakeNode other;
    const std::string callerUrl = R"({"nodeUrl":")" + other.url() + R"("})";
    EXPECT_EQ(run("ZyrGetListNetworksCommand", callerUrl, url()), R"({"result":["Dunmoor","Pravon"]})");
    // One request is enough for the list, with no second try.
    EXPECT_EQ(lines(*s_node).size(), 1u);
    EXPECT_EQ(other.records().size(), 0);
    // Without a node address of its own the command sends nothing at all.
    EXPECT_EQ(run("ZyrGetListNetworksCommand", callerUrl, ""), "null");
    // The answer is null although the caller named a node that works.
    EXPECT_EQ(other.records().size(), 0);
}

// The text loses its "NET_STATE_" prefix, and in the two names of several words listed here the
// underscore becomes a blank. That is no general rule, as A_B keeps its underscore. "UNDEFINED"
// turns into "ERROR", the prefix is matched by case, and a text without it comes back unchanged.
TEST_F(NetworkCommands, DisplayTextsOfStates)
{
    const std::pair<const char*, const char*> cases[] = {
        {"NET_STATE_ONLINE", "ONLINE"},
        {"NET_STATE_OFFLINE", "OFFLINE"},
        {"NET_STATE_LINKS_ESTABLISHED", "LINKS ESTABLISHED"},
        {"NET_STATE_ADDR_REQUEST", "ADDR REQUEST"},
        {"UNDEFINED", "ERROR"},
        {"NET_STATE_A_B", "A_B"},
        {"NET_STATE_", ""},
        {"net_state_online", "net_state_online"},
        {"ONLINE", "ONLINE"},
        {"", ""},
    };
    for (const auto& [state, display] : cases)
        EXPECT_EQ(ZyrNetworkRecords::convertState(state), display) << state;
}

// A non-empty "network" wins over "network_list". If neither gives a name, the node is asked for
// its list first, and then each network in turn. A list that is plain text counts as absent. The
// number 5 is asked as "5", and a repeated name is asked twice, since duplicates are kept.
TEST_F(NetworkCommands, StateChoosesTheNetworksToAsk)
{
    struct Case {
        const char* params;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {R"({"network":"Ostrel","network_list":["Dunmoor"]})", {"net -net Ostrel get status"}},
        {R"({"network":"","network_list":[]})",
         {"net list", "net -net Dunmoor get status", "net -net Pravon get status"}},
        {R"({"network_list":"Dunmoor"})", {"net list", "net -net Dunmoor get status", "net -net Pravon get status"}},
        {R"({"network_list":[5]})", {"net -net 5 get status"}},
        {R"({"network_list":["Pravon","Pravon"]})", {"net -net Pravon get status", "net -net Pravon get status"}},
    };
    for (const Case& c : cases) {
        // Without this the lines of the row before would be compared too.
        s_node->clear();
        run("ZyrGetNetworksStateCommand", c.params, url());
        EXPECT_EQ(lines(*s_node), c.lines) << c.params;
    }
    // A list element that is no text asks for the empty name, which the request refuses.
    s_node->clear();
    // The request is refused before sending, yet a record is still made, so the caller gets one
    // record per list element. The link counts are "0" and the reason is put behind "Error. ".
    EXPECT_EQ(run("ZyrGetNetworksStateCommand", R"({"network_list":[null]})", url()),
              R"({"result":[{"activeLinksCount":"0","displayNetworkState":"","displayTargetState":"",)"
              R"("errorMessage":"Error. The network name is not specified","linksCount":"0","name":"",)"
              R"("networkState":"","nodeAddress":"","syncPercent":0,"syncPercentRaw":"","targetState":""}]})");
    EXPECT_TRUE(lines(*s_node).empty());
}

// A dApp given one network reads the state of that one only, whether it names none or a list.
TEST_F(NetworkCommands, StateForADappOnlyOfTheNetworksItWasGiven)
{
    // The session is given Dunmoor alone, although the node also knows Pravon and the second
    // parameter text asks for it.
    DappCommandSession dapp({}, {"Dunmoor"});
    for (const char* params : {"{}", R"({"network_list":["Pravon","Dunmoor"]})"}) {
        s_node->clear();
        // run() offers no place between making and executing, and the session has to be set there,
        // so both steps are written out.
        const std::unique_ptr<ZyrAbstractCommand> command = make("ZyrGetNetworksStateCommand", url());
        ASSERT_NE(command, nullptr);
        command->setSession(&dapp);
        const ZyrJsonArray records =
            command->executeCommand(ZyrJsonDocument::fromJson(params).object()).toObject().value("result").toArray();
        // The size is asserted first because the next line reads element 0.
        ASSERT_EQ(records.size(), 1) << params;
        EXPECT_EQ(records.at(0).toObject().value("name").toString(), "Dunmoor") << params;
        // Filtering the finished records would not be enough: the other network must not be asked
        // about at all. Whether the list itself is requested is left open.
        for (const std::string& line : lines(*s_node))
            EXPECT_EQ(line.find("Pravon"), std::string::npos) << params << ": " << line;
    }
}

// The percentage is 0.45 times the raw one in these cases: 100 gives 45 and 50 gives 22.5. The
// factor is held in single precision, which is where the digits of 44.999998807907104 and
// 22.499999403953552 come from, so a change to double precision would alter the expected text. The
// share of active links plays no part in these numbers: 2 of 3 and 1 of 4 lead to the same factor.
TEST_F(NetworkCommands, StateRecordsWithDisplayTextsAndSyncPercent)
{
    // The fixture answers in the asked network's name: online, synced, 2 of 3 links.
    EXPECT_EQ(run("ZyrGetNetworksStateCommand", R"({"network":"Dunmoor"})", url()),
              R"({"result":[{"activeLinksCount":"2","displayNetworkState":"ONLINE","displayTargetState":"ONLINE",)"
              R"("errorMessage":"","linksCount":"3","name":"Dunmoor","networkState":"NET_STATE_ONLINE",)"
              R"("nodeAddress":"AAAA::0000::0000::0001","syncPercent":44.999998807907104,"syncPercentRaw":"100",)"
              R"("targetState":"NET_STATE_ONLINE"}]})");

    struct Case {
        std::string links;
        std::string processed;
        const char* active;
        const char* required;
        const char* percent;  // "syncPercent" and "syncPercentRaw"
    };
    // One of the two chains is "synced" in the first row, which makes the raw percentage 50. With
    // no "processed" block the raw text is empty and the percentage 0. Link counts of 0 and absent
    // link counts both read "0".
    const Case cases[] = {
        {R"({"active":1,"required":4})", R"(,"processed":{"main":{"status":"synced"},"zerochain":{"status":"not synced"}})",
         "1", "4", R"("syncPercent":22.499999403953552,"syncPercentRaw":"50")"},
        {R"({"active":0,"required":0})", "", "0", "0", R"("syncPercent":0,"syncPercentRaw":"")"},
        {"{}", "", "0", "0", R"("syncPercent":0,"syncPercentRaw":"")"},
    };
    for (const Case& c : cases) {
        s_node->setRawFixture(QStringLiteral("net get status"), statusReply("Dunmoor", c.links, c.processed));
        const std::string answer = run("ZyrGetNetworksStateCommand", R"({"network":"Dunmoor"})", url());
        // Each row varies the counts and the percentages; the other members are fixed by
        // statusReply(), so the whole record can be compared as one text.
        EXPECT_EQ(answer, std::string(R"({"result":[{"activeLinksCount":")") + c.active +
                              R"(","displayNetworkState":"SYNC CHAINS","displayTargetState":"ONLINE","errorMessage":"",)"
                              R"("linksCount":")" + c.required +
                              R"(","name":"Dunmoor","networkState":"NET_STATE_SYNC_CHAINS",)"
                              R"("nodeAddress":"AAAA::0000::0000::0001",)" + c.percent +
                              R"(,"targetState":"NET_STATE_ONLINE"}]})");
    }

    // Empty link counts: "0" in the state record, but as they are in the status record.
    s_node->setRawFixture(QStringLiteral("net get status"), statusReply("Dunmoor", "{}", ""));
    // The same reply goes through the other command, which does not fill an absent count with "0".
    EXPECT_EQ(run("ZyrGetNetworkStatusCommand", R"({"network":"Dunmoor"})", url()),
              R"({"result":{"activeLinksCount":"","linksCount":"","name":"Dunmoor",)"
              R"("nodeAddress":"AAAA::0000::0000::0001","state":"NET_STATE_SYNC_CHAINS","targetState":"NET_STATE_ONLINE"}})");
}

TEST_F(NetworkCommands, AFailingNetworkKeepsItsRecordAndSparesTheNext)
{
    // The switch is keyed by the full line with its network, so Pravon still gets the normal
    // fixture.
    s_node->setSwitch(QStringLiteral("net -net Dunmoor get status"), QStringLiteral("error"),
                      {{"code", 3}, {"message", "no such net"}});
    // The capture must exist before the command runs, or the message would be gone by the time it
    // is counted.
    LogCapture log;
    const ZyrJsonArray records =
        ZyrJsonDocument::fromJson(run("ZyrGetNetworksStateCommand", R"({"network_list":["Dunmoor","Pravon"]})", url()))
            .object().value("result").toArray();
    ASSERT_EQ(records.size(), 2);
    const ZyrJsonObject first = records.at(0).toObject();
    EXPECT_EQ(first.value("name").toString(), "Dunmoor");
    // The two blanks are right: "Error. " ends in one and the node error text " Code: 3 ..."
    // begins with one.
    EXPECT_EQ(first.value("errorMessage").toString(), "Error.  Code: 3 Message: no such net");
    EXPECT_EQ(first.value("linksCount").toString(), "0");
    const ZyrJsonObject second = records.at(1).toObject();
    EXPECT_EQ(second.value("name").toString(), "Pravon");
    EXPECT_EQ(second.value("errorMessage").toString(), "");
    EXPECT_EQ(second.value("displayNetworkState").toString(), "ONLINE");
    // Two networks were asked and one failed, so the message is logged once.
    EXPECT_EQ(log.count("Error. There are problems in the output."), 1);

    // Replies without a body, or not JSON: the record of that network says so.
    for (const char* mode : {"empty", "nonjson"}) {
        // A single network is asked here, so its record is at index 0 whatever happened to the
        // request.
        s_node->setSwitch(QStringLiteral("net -net Dunmoor get status"), QString::fromLatin1(mode));
        const ZyrJsonObject record =
            ZyrJsonDocument::fromJson(run("ZyrGetNetworksStateCommand", R"({"network":"Dunmoor"})", url()))
                .object().value("result").toArray().at(0).toObject();
        EXPECT_EQ(record.value("name").toString(), "Dunmoor") << mode;
        // The wording is left open; what counts is that the failure can be seen in the record.
        EXPECT_FALSE(record.value("errorMessage").toString().empty()) << mode;
    }

    // No node address: nothing is sent, every asked network reports why.
    s_node->clear();
    const ZyrJsonObject record =
        ZyrJsonDocument::fromJson(run("ZyrGetNetworksStateCommand", R"({"network":"Dunmoor"})", ""))
            .object().value("result").toArray().at(0).toObject();
    // A prefix match leaves room for further words after the reason.
    EXPECT_EQ(record.value("errorMessage").toString().rfind("Error. The node url is not specified", 0), 0u)
        << record.value("errorMessage").toString();
    // With no names in the parameters the command depends on the node's list. That cannot be
    // fetched without an address, so there is no network to report on and the result is empty,
    // with no error in it.
    EXPECT_EQ(run("ZyrGetNetworksStateCommand", "{}", ""), R"({"result":[]})");
    EXPECT_TRUE(lines(*s_node).empty());
}

TEST_F(NetworkCommands, ASlowNetworkEndsWithTheNodeLinksTimeOut)
{
    // This wait is set on the class and not on one client, so it holds for later commands too
    // until it is set back below.
    Zyr::vorteline_node::VortelineNodeHttpClient::setWaitTimeoutMs(800);
    // The node holds its reply longer than the bound below, both scaled alike.
    s_node->setSwitch(QStringLiteral("net -net Pravon get status"), QStringLiteral("delay"),
                      {{"seconds", zyr_test::scaled_seconds(3)}});
    QElapsedTimer timer;
    timer.start();
    // The slow network comes first on purpose: the second record then shows that the command went
    // on after the time-out.
    const ZyrJsonArray records =
        ZyrJsonDocument::fromJson(
            run("ZyrGetNetworksStateCommand", R"({"network_list":["Pravon","Dunmoor"]})", url()))
            .object().value("result").toArray();
    // A command that waited for the held reply would need at least 3 seconds before scaling, over
    // the bound of 2.8, so staying below it means that the wait was cut short.
    EXPECT_LT(timer.elapsed(), zyr_test::scaled_ms(2800));
    // The long wait is put back before the ASSERT, because a failing ASSERT leaves the test at
    // once and later tests would keep the 800 ms.
    Zyr::vorteline_node::VortelineNodeHttpClient::setWaitTimeoutMs(90000);
    ASSERT_EQ(records.size(), 2);
    EXPECT_FALSE(records.at(0).toObject().value("errorMessage").toString().empty());
    EXPECT_EQ(records.at(1).toObject().value("errorMessage").toString(), "");
    EXPECT_EQ(records.at(1).toObject().value("networkState").toString(), "NET_STATE_ONLINE");
}

// Besides the normal record, this covers a stop requested before the start and a request without a
// network. Neither of those two may reach the node.
TEST_F(NetworkCommands, StatusCommandStopsBeforeItStarts)
{
    // The record uses "state" and "targetState" with the node's own words; display texts belong to
    // the state command.
    EXPECT_EQ(run("ZyrGetNetworkStatusCommand", R"({"network":"Dunmoor","nodeUrl":"http://127.0.0.1:1"})", url()),
              R"({"result":{"activeLinksCount":"2","linksCount":"3","name":"Dunmoor",)"
              R"("nodeAddress":"AAAA::0000::0000::0001","state":"NET_STATE_ONLINE","targetState":"NET_STATE_ONLINE"}})");
    EXPECT_EQ(lines(*s_node), std::vector<std::string>{"net -net Dunmoor get status"});

    s_node->clear();
    const auto command = make("ZyrGetNetworkStatusCommand", url());
    // The stop comes between making and executing, so the command has to notice it by itself when
    // it starts.
    command->forceStopAllOperations();
    EXPECT_EQ(ZyrJsonDocument(command->executeCommand(ZyrJsonDocument::fromJson(R"({"network":"Dunmoor"})").object()))
                  .toJson(),
              R"({"error":"Network status request aborted - application shutting down"})");
    EXPECT_TRUE(lines(*s_node).empty());

    // A missing network: a record of empty texts, nothing sent.
    EXPECT_EQ(run("ZyrGetNetworkStatusCommand", "{}", url()),
              R"({"result":{"activeLinksCount":"","linksCount":"","name":"","nodeAddress":"","state":"","targetState":""}})");
    // The lines were last cleared before the stopped command, so this covers both runs.
    EXPECT_TRUE(lines(*s_node).empty());
}
