// The networks manager base and the readers of the networks managers' input: list storage,
// record replacement, state texts, the synchronisation percentage, status records with the
// online memory, and the remote command answers.
#include "app/json/json_document.h"
#include "app/ui/wallet/zyr_network_status_readers.h"
#include "app/ui/wallet/zyr_networks_manager_base.h"

#include <gtest/gtest.h>

#include <QJsonDocument>
#include <QSignalSpy>

using namespace ZyrNetworkStatus;

namespace {

// Text that does not parse, or whose root is no object, gives an empty object and no error, so a
// typing slip in a test's JSON looks like missing fields.
QJsonObject s_object(const char* json)
{
    return QJsonDocument::fromJson(json).object();
}

// Fills the address as well, so that a later record without one can show whether old fields
// survive.
NetworkInfo s_info(const QString& name, const QString& state)
{
    NetworkInfo i;
    i.networkName = name;
    i.networkState = state;
    i.address = QStringLiteral("addr");
    return i;
}

}  // namespace

// Names are compared by letter case, so "dunmoor" and "Dunmoor" are two networks, and capitals
// sort before small letters. The second "Pravon" is dropped.
TEST(NetworksManagerBase, SetNetListDeduplicatesSortsAndAlwaysSignals)
{
    ZyrNetworksManagerBase base(nullptr);
    EXPECT_TRUE(base.getNetList().isEmpty() && base.getNetsInfo().isEmpty() && base.getNetLoadProgress().isEmpty());
    base.netListClearAndUpdate();  // nothing in the base
    QSignalSpy changed(&base, &ZyrNetworksManagerBase::networkListChanged);
    base.setNetList({"Pravon", "dunmoor", "Dunmoor", "Pravon"});
    EXPECT_EQ(base.getNetList(), (QStringList{"Dunmoor", "Pravon", "dunmoor"}));
    EXPECT_EQ(changed.count(), 1);
    base.setNetList({"Pravon", "Dunmoor", "dunmoor"});  // the same list: still signalled
    EXPECT_EQ(changed.count(), 2);
    // Clearing signals too, even when the list is already empty: two calls raise the count from 2
    // to 4.
    base.netListClear();
    base.netListClear();
    EXPECT_TRUE(base.getNetList().isEmpty());
    EXPECT_EQ(changed.count(), 4);
}

TEST(NetworksManagerBase, UpdateNetsInfoReplacesEveryFieldOfTheSameName)
{
    ZyrNetworksManagerBase base(nullptr);
    QSignalSpy info(&base, &ZyrNetworksManagerBase::updateNetworkInfoSignal);
    NetworkInfo full = s_info("Dunmoor", "NET_STATE_ONLINE");
    full.syncPercent = "100";
    full.errorMessage = "none";
    base.updateNetsInfo(full);
    base.updateNetsInfo(s_info("Pravon", "NET_STATE_OFFLINE"));
    base.updateNetsInfo(s_info("dunmoor", "NET_STATE_SYNC_CHAINS"));  // another name by letter case
    // Has no address, percentage or error text. If records were merged field by field, "addr",
    // "100" and "none" would remain from the first one.
    NetworkInfo sparse;
    sparse.networkName = "Dunmoor";
    sparse.networkState = "NET_STATE_OFFLINE";
    base.updateNetsInfo(sparse);
    // Four updates leave three records, because the last one takes the place of the first at index
    // 0 and does not move to the end.
    ASSERT_EQ(base.getNetsInfo().size(), 3);
    EXPECT_EQ(base.getNetsInfo().at(0), sparse) << "empty fields replace filled ones";
    EXPECT_EQ(base.getNetsInfo().at(2).networkName, "dunmoor");
    // updateNetsInfo() stores without announcing; whoever wants listeners told has to emit the
    // signal separately.
    EXPECT_EQ(info.count(), 0);
    base.netListClear();
    EXPECT_EQ(base.getNetsInfo().size(), 3) << "records outlive the list";
}

// The prefix "NET_STATE_" is cut out wherever it stands, so "X_NET_STATE_Y" becomes "X_Y". An
// unknown state keeps its underscores, as in "NEW_THING", while "LINKS ESTABLISHED" is shown with
// a space.
TEST(NetworkStatusReaders, StateTexts)
{
    const std::pair<const char*, const char*> cases[] = {
        {"NET_STATE_ONLINE", "ONLINE"},
        {"NET_STATE_LINKS_ESTABLISHED", "LINKS ESTABLISHED"},
        {"UNDEFINED", "ERROR"},
        {"NET_STATE_NEW_THING", "NEW_THING"},
        {"X_NET_STATE_Y", "X_Y"},
        {"SOMETHING", "SOMETHING"},
        {"", ""},
    };
    for (const auto& [state, text] : cases)
        EXPECT_EQ(convertState(state), QString::fromLatin1(text)) << state;
}

// A synced chain counts 100, a loading one its percent text, and anything else 0. For "synced"
// with "50.5 %" the mean is 150.5 / 2 = 75.25, shown as "75"; a lone "12.5%" rounds up to "13". A
// percent without a status counts 0, so "80" beside a synced chain gives 50. Results stay within 0
// and 100: "350" gives "100" and "-20" gives "0".
TEST(NetworkStatusReaders, SyncPercentIsTheMeanOfTheChainsAtMostHundred)
{
    const std::pair<const char*, const char*> cases[] = {
        {R"({})", "0"},
        {R"({"main":{"status":"synced"}})", "100"},
        {R"({"main":{"status":"synced"},"zero":{"status":"synced"}})", "100"},
        {R"({"a":{"status":"synced"},"b":{"status":"synced"},"c":{"status":"synced"}})", "100"},
        {R"({"main":{"status":"synced"},"zero":{"status":"loading","percent":"50.5 %"}})", "75"},
        {R"({"main":{"status":"not synced"},"zero":{"status":"synced"}})", "50"},
        {R"({"main":{"status":"loading","percent":"100%"}})", "100"},
        {R"({"main":{"status":"loading","percent":" 12.5% "}})", "13"},
        {R"({"main":{"status":"loading","percent":"350"}})", "100"},
        {R"({"main":{"status":"loading","percent":"-20"}})", "0"},
        {R"({"main":{"status":"loading","percent":40}})", "0"},  // not text
        {R"({"main":{"status":"loading","percent":"inf"}})", "0"},
        {R"({"main":{"status":"loading"}})", "0"},
        {R"({"main":{"percent":"80"},"zero":{"status":"synced"}})", "50"},
        {R"({"main":"synced"})", "0"},
    };
    for (const auto& [json, percent] : cases)
        EXPECT_EQ(convertProgress(s_object(json)), QString::fromLatin1(percent)) << json;
}

TEST(NetworkStatusReaders, LocalStatusRecordAndOnlineMemory)
{
    // One memory is passed to all the calls below, and their order is what is tested: once a
    // network was online, a later SYNC_CHAINS is still reported as online, until an OFFLINE status
    // makes the memory forget it.
    OnlineMemory online;
    // Link counts may come as numbers or texts, so 3 and "5" are both read. The error message must
    // be text, and 7 is read as empty.
    const NetworkInfo first = readLocalStatus("Dunmoor", s_object(R"({"current_addr":"AB::CD","errorMessage":7,
        "links":{"active":3,"required":"5"},"processed":{"main":{"status":"synced"}},
        "states":{"current":"NET_STATE_ONLINE","target":"NET_STATE_ONLINE"}})"), online);
    EXPECT_EQ(first.address, "AB::CD");
    EXPECT_EQ(first.errorMessage, "");
    EXPECT_EQ(first.activeLinksCount, "3");
    EXPECT_EQ(first.linksCount, "5");
    EXPECT_EQ(first.syncPercent, "100");
    EXPECT_EQ(first.displayNetworkState, "ONLINE");

    const QJsonObject syncing = s_object(R"({"links":{"required":2.5},
        "states":{"current":"NET_STATE_SYNC_CHAINS","target":"UNDEFINED"}})");
    NetworkInfo second = readLocalStatus("Dunmoor", syncing, online);
    // The memory overrides the raw state as well as the displayed one, so code that compares
    // networkState sees "NET_STATE_ONLINE" too. The target state is left as it was received.
    EXPECT_EQ(second.networkState, "NET_STATE_ONLINE");
    EXPECT_EQ(second.displayNetworkState, "ONLINE");
    EXPECT_EQ(second.targetState, "UNDEFINED");
    EXPECT_EQ(second.displayTargetState, "ERROR");
    EXPECT_EQ(second.activeLinksCount, "") << "a links object without \"active\"";
    EXPECT_EQ(second.linksCount, "2.5");
    EXPECT_EQ(second.syncPercent, "0");

    // Called for its effect on the memory; the record it returns is not needed.
    readLocalStatus("Dunmoor", s_object(R"({"states":{"current":"NET_STATE_OFFLINE"}})"), online);
    second = readLocalStatus("Dunmoor", syncing, online);
    EXPECT_EQ(second.networkState, "NET_STATE_SYNC_CHAINS");
    EXPECT_EQ(second.displayNetworkState, "SYNC CHAINS");

    // With no links object at all both counts are "0", unlike the case above, where the object is
    // there but lacks "active" and the count is empty.
    const NetworkInfo bare = readLocalStatus("Pravon", QJsonObject(), online);
    EXPECT_EQ(bare.activeLinksCount, "0");
    EXPECT_EQ(bare.linksCount, "0");
    EXPECT_EQ(bare.syncPercent, "0");
    // The local reader turns other values into text, so 7 becomes "7". The remote list reader
    // tested next gives an empty name for a number.
    EXPECT_EQ(readNetListNames(QJsonDocument::fromJson(R"(["A",7,true])").array()), (QStringList{"A", "7", "true"}));
}

// An empty text, null or a refused command is a failure, but an object without the expected array
// is a valid empty list. Order and duplicates are kept here; setNetList() is what sorts and
// removes them.
TEST(NetworkStatusReaders, RemoteListAnswer)
{
    struct Case {
        bool ok;
        const char* result;  // JSON of the answer's result
        bool failed;
        QStringList names;
    } cases[] = {
        {true, R"(["Dunmoor","Pravon","Dunmoor"])", false, {"Dunmoor", "Pravon", "Dunmoor"}},
        {true, R"(["Dunmoor",5])", false, {"Dunmoor", ""}},
        {true, R"([])", false, {}},
        {true, R"({"other":1})", false, {}},  // no "result" array: an empty list
        {true, R"("")", true, {}},
        {true, R"(null)", true, {}},
        {false, R"(["Dunmoor"])", true, {}},
    };
    for (const Case& c : cases) {
        const NetworkListReply reply = readNetworkListReply(c.ok, ZyrJsonDocument::fromJson(c.result).root());
        EXPECT_EQ(reply.failed, c.failed) << c.result;
        EXPECT_EQ(reply.names, c.names) << c.result;
    }
}

TEST(NetworkStatusReaders, RemoteStatesAnswerReadsTextOnly)
{
    OnlineMemory online;
    // The percentage is a number here and the raw one a text, to show that the reader takes
    // neither a converted 45 nor the raw "100". The trailing 7 checks that a bad element keeps its
    // place in the result.
    const char* online1 = R"([{"name":"Dunmoor","networkState":"NET_STATE_ONLINE","displayNetworkState":"ONLINE",
        "targetState":"NET_STATE_ONLINE","displayTargetState":"ONLINE","nodeAddress":"AB::CD","activeLinksCount":"2",
        "linksCount":"3","syncPercent":45.0,"syncPercentRaw":"100","errorMessage":""}, 7])";
    const QList<NetworkInfo> first = readNetworkStatesReply(ZyrJsonDocument::fromJson(online1).root(), online);
    ASSERT_EQ(first.size(), 2);
    EXPECT_EQ(first[0].address, "AB::CD");
    EXPECT_EQ(first[0].syncPercent, "") << "a number is not text";
    EXPECT_EQ(first[0].activeLinksCount, "2");
    EXPECT_EQ(first[1], NetworkInfo()) << "an element that is no object gives an empty record";

    const char* syncing = R"([{"name":"Dunmoor","networkState":"NET_STATE_SYNC_CHAINS",
        "displayNetworkState":"SYNC CHAINS"}])";
    // value(0) gives an empty record if the list is empty, so a failed read shows up as a failed
    // check and not as an access out of range.
    NetworkInfo again = readNetworkStatesReply(ZyrJsonDocument::fromJson(syncing).root(), online).value(0);
    EXPECT_EQ(again.networkState, "NET_STATE_ONLINE");
    EXPECT_EQ(again.displayNetworkState, "ONLINE");
    // Reads an offline state to clear the memory, which the same syncing answer then shows: before
    // this call it read as online, after it as "SYNC CHAINS".
    readNetworkStatesReply(ZyrJsonDocument::fromJson(R"([{"name":"Dunmoor","networkState":"NET_STATE_OFFLINE"}])").root(),
                           online);
    again = readNetworkStatesReply(ZyrJsonDocument::fromJson(syncing).root(), online).value(0);
    EXPECT_EQ(again.displayNetworkState, "SYNC CHAINS");
    EXPECT_TRUE(readNetworkStatesReply(ZyrJsonDocument::fromJson(R"({"a":1})").root(), online).isEmpty());
}
