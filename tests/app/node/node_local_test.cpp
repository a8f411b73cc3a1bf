// The node interface for a remote node and for a local node whose programs are the
// fake node's stand-ins: programs run, service state, configuration lookup, commands.
#include "app/node/vorteline_node.h"
#include "app/node/vorteline_node_http_client.h"
#include "tests/fakenode/fakenode_client.h"
#include "tests/support/zyr_test_time.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <chrono>
#include <future>

using namespace Zyr::vorteline_node;

namespace {

// A local node whose running-state cache a test can age.
class AgeableNode : public VortelineNodeWindowsImpl {
public:
    using VortelineNodeWindowsImpl::VortelineNodeWindowsImpl;
    // Moves the time of the last check back by the given nanoseconds, so a test can let the cached
    // state expire without sleeping. It takes stateMutex because the cache fields are shared
    // between threads.
    void ageRunningCache(int64_t ns)
    {
        std::lock_guard lock(stateMutex);
        lastRunningCheck -= ns;
    }
};

class LocalNode : public ZyrFakeNodeSuite {
protected:
    void SetUp() override
    {
        // Client state from an earlier test would otherwise carry over into this one.
        VortelineNodeHttpClient::resetStateForTests();
        setToolTimeoutMs(60000);
        m_root = m_dir.path() + QStringLiteral("/vorteline-node");
        // The install is given the ports of the running fake node, so commands sent by a local
        // node end up at s_node.
        m_install = std::make_unique<ZyrFakeInstall>(m_root, s_node->rpcPort(), s_node->notifyPort());
    }
    // A new node starts with empty caches. Tests build another one whenever the running state or
    // the server address must be looked up afresh.
    std::unique_ptr<AgeableNode> makeNode() const
    {
        return std::make_unique<AgeableNode>(m_install->bin().toStdString(), m_root.toStdString());
    }
    // Counts the recorded runs whose program name and arguments equal the list exactly; a run with
    // one more argument is not counted.
    int runsOf(const QStringList& call) const { return int(m_install->calls().count(call)); }

    QTemporaryDir m_dir;
    QString m_root;
    std::unique_ptr<ZyrFakeInstall> m_install;
};

const QStringList STATUS_CALL{"vorteline-node-config", "-e", "service", "status"};

}  // namespace

TEST(NodeInterface, FactoryAndRemoteAnswers)
{
    // "local" answers one shared object on each call. The match is case-sensitive: "Local" counts
    // as a remote address, and each request for it makes a new object.
    EXPECT_EQ(getVortelineNodeInterface("local").get(), getVortelineNodeInterface("local").get());
    // Both results are held in variables so that they are alive together; otherwise the second
    // object could reuse the first one's address.
    auto a = getVortelineNodeInterface("Local");
    auto b = getVortelineNodeInterface("Local");
    EXPECT_NE(a.get(), b.get());
    EXPECT_NE(a.get(), getVortelineNodeInterface("local").get());

    // A remote node runs nothing: fixed answers and empty texts.
    EXPECT_TRUE(a->nodeInstalled());
    EXPECT_TRUE(a->nodeServiceLoaded());
    EXPECT_TRUE(a->nodeRunning());
    EXPECT_TRUE(a->nodeServiceLoad());
    EXPECT_TRUE(a->nodeProcessStart());
    // Load and start answer true while unload and stop answer false, so a caller never takes a
    // remote node for stopped.
    EXPECT_FALSE(a->nodeServiceUnload());
    EXPECT_FALSE(a->nodeProcessStop());
    EXPECT_EQ(a->configValue("vorteline-node", "cli-server", "listen-address"), "");
    EXPECT_EQ(a->setConfigValue("f", "s", "k", "v"), "");
    EXPECT_EQ(a->toolCommand("cert list"), "");
    EXPECT_EQ(a->configCommand("-e service start"), "");
    EXPECT_EQ(a->getWalletPath(), "");
    EXPECT_EQ(a->nodeCommand("version", false), "");
    EXPECT_TRUE(a->networks().empty());
    EXPECT_EQ(a->openNotificationChannel(), nullptr);
    // Its address "Local" has no usable host: requests fail with an empty reply.
    EXPECT_EQ(a->nodeCommand("version", true), "");
    EXPECT_EQ(getVortelineNodeInterface("")->nodeCommand("version", true), "");
}

TEST_F(LocalNode, InstalledNeedsTheNodeConfigurationAndToolPrograms)
{
    auto node = makeNode();
    EXPECT_TRUE(node->nodeInstalled());
    EXPECT_EQ(node->getWalletPath(), (m_root + QStringLiteral("/var/lib/wallet")).toStdString());
    // Removing the command-line client does not matter, but removing the tool program does. The
    // same node object notices at once, so the answer is not kept from the earlier call.
    QFile::remove(m_install->bin() + QStringLiteral("/vorteline-node-cli"));
    EXPECT_TRUE(node->nodeInstalled());
    QFile::remove(m_install->bin() + QStringLiteral("/vorteline-node-tool"));
    EXPECT_FALSE(node->nodeInstalled());

    // Clears the recorded runs so that the empty list checked below covers just these queries. The
    // configuration program is still in place, so it is the failed install check that keeps it
    // from running.
    m_install->clearCalls();
    EXPECT_FALSE(node->nodeRunning());
    EXPECT_FALSE(node->nodeServiceLoaded());
    EXPECT_TRUE(node->networks().empty());
    EXPECT_EQ(node->nodeVersion().second, "");
    EXPECT_EQ(node->configValue("vorteline-node", "cli-server", "listen-address"), "");
    EXPECT_EQ(node->toolCommand("cert list"), "");
    EXPECT_EQ(node->nodeCommand("version", true), "");
    EXPECT_TRUE(m_install->calls().isEmpty());
    // Service control does not ask whether the node is installed: the configuration
    // program still runs.
    EXPECT_TRUE(node->nodeProcessStart());
}

TEST_F(LocalNode, ServiceStateIsReadExactlyAndCachedForThirtySeconds)
{
    // A value counts only if it is the whole rest of its line: "not running" and "running (pid
    // 12)" are both refused, while a carriage return at the end is tolerated. The first "service:"
    // line decides, so "disabled" followed by "enabled" gives false. The two states are
    // independent of each other.
    struct Case {
        const char* status;
        bool loaded, running;
    } cases[] = {
        {"service: enabled\nprocess: running\n", true, true},
        {"service: enabled\r\nprocess: stopped\r\n", true, false},
        {"service: enabled\nprocess: not running\n", true, false},
        {"process: running\n", false, true},
        {"service: disabled\nservice: enabled\n", false, false},
        {"service: not enabled\nprocess: running (pid 12)\n", false, false},
        {"", false, false},
    };
    for (const Case& c : cases) {
        m_install->setOutput(STATUS_CALL.join(' '), c.status);
        // A new node for each case, because the running state cached by the previous one would
        // hide the new output.
        auto node = makeNode();
        EXPECT_EQ(node->nodeServiceLoaded(), c.loaded) << c.status;
        EXPECT_EQ(node->nodeRunning(), c.running) << c.status;
    }

    m_install->setOutput(STATUS_CALL.join(' '), "service: enabled\nprocess: running\n");
    auto node = makeNode();
    // Starts the count at zero so that the totals of 1 and 2 below belong to this node alone.
    m_install->clearCalls();
    EXPECT_TRUE(node->nodeRunning());
    m_install->setOutput(STATUS_CALL.join(' '), "service: enabled\nprocess: stopped\n");
    EXPECT_TRUE(node->nodeRunning());  // cached
    EXPECT_EQ(runsOf(STATUS_CALL), 1);
    // 31 s is just past the 30 s life of the cached state, so the next question runs the program
    // again and sees "stopped".
    node->ageRunningCache(31'000'000'000);
    EXPECT_FALSE(node->nodeRunning());
    EXPECT_EQ(runsOf(STATUS_CALL), 2);
}

TEST_F(LocalNode, VersionNetworksServiceControlAndPassThrough)
{
    auto node = makeNode();
    const NodeVersion v = node->nodeVersion();
    EXPECT_EQ(v.first, "vorteline-node");
    EXPECT_EQ(v.second, "5.3.1");
    EXPECT_EQ(v.third, "build 42");
    // The reply is split at the commas and the last field keeps its line end.
    EXPECT_EQ(v.fourth, "linux-x86_64\n");
    // Fewer than four fields give an empty version. With five, the first four are taken and "e" is
    // dropped. The same node sees each new output, so the version is not cached.
    m_install->setOutput(QStringLiteral("vorteline-node -version"), "a, b, c");
    EXPECT_EQ(node->nodeVersion().second, "");
    m_install->setOutput(QStringLiteral("vorteline-node -version"), "a, b, c, d, e");
    EXPECT_EQ(node->nodeVersion().fourth, "d");

    // The second line has a blank after "state:" and does not fit the pattern, so it is skipped
    // without ending the parse. Order and duplicates are kept: four lines give three entries, with
    // Dunmoor twice.
    m_install->setOutput(QStringLiteral("vorteline-node-config -e net_list"),
                         "name: Dunmoor state:on\nname: Bad state: on\nname: Ostrel state:off\nname: Dunmoor state:on\n");
    const std::vector<std::pair<std::string, bool>> expected{{"Dunmoor", true}, {"Ostrel", false}, {"Dunmoor", true}};
    EXPECT_EQ(node->networks(), expected);
    // Callers run these on worker threads of their own.
    EXPECT_EQ(std::async(std::launch::async, [&] { return node->networks(); }).get(), expected);

    EXPECT_TRUE(node->nodeServiceLoad());
    EXPECT_TRUE(node->nodeServiceUnload());
    EXPECT_TRUE(node->nodeProcessStart());
    EXPECT_TRUE(node->nodeProcessStop());
    // Success is judged by the text the program prints, so a different wording counts as a
    // failure.
    m_install->setOutput(QStringLiteral("vorteline-node-config -e service stop"), "service: stopped\n");
    EXPECT_FALSE(node->nodeProcessStop());  // the program's own word is "stoped"

    m_install->clearCalls();
    EXPECT_EQ(node->toolCommand("cert list"), "vorteline-node-tool: cert list\n");
    // An empty command still runs the program, with no arguments, as the one-element list in
    // calls[1] shows.
    EXPECT_EQ(node->toolCommand(""), "vorteline-node-tool: \n");
    // Quotes keep "two words" together as one argument. The echoed text would look the same if it
    // were split, so the recorded argument lists below are what prove it.
    EXPECT_EQ(node->configCommand("-e service \"two words\""), "vorteline-node-config: -e service two words\n");
    const QList<QStringList> calls = m_install->calls();
    // An ASSERT, because the indexing that follows would read past the end of a shorter list.
    ASSERT_EQ(calls.size(), 3);
    EXPECT_EQ(calls[0], (QStringList{"vorteline-node-tool", "cert", "list"}));
    EXPECT_EQ(calls[1], (QStringList{"vorteline-node-tool"}));
    EXPECT_EQ(calls[2], (QStringList{"vorteline-node-config", "-e", "service", "two words"}));

    // Output of a program that fails is still returned.
    m_install->setOutput(QStringLiteral("vorteline-node-tool fail"), "reason\n", 1);
    EXPECT_EQ(node->toolCommand("fail"), "reason\n");
}

TEST_F(LocalNode, HungProgramIsEndedAndCountsAsFailure)
{
    // Set after SetUp, which had just chosen 60 s for ordinary tests.
    setToolTimeoutMs(700);
    m_install->setHang(QStringLiteral("vorteline-node-config"));
    auto node = makeNode();
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(node->configCommand("-e net_list"), "");
    EXPECT_FALSE(node->nodeRunning());
    // Two runs, each ended after 700 ms, take about 1.4 s. The limit of 5 s leaves room for
    // starting processes and is scaled for slower runs.
    EXPECT_LT(std::chrono::steady_clock::now() - start, zyr_test::scaled(std::chrono::seconds(5)));
}

TEST_F(LocalNode, ConfigurationValuesAndCommandServerAddress)
{
    auto node = makeNode();
    const std::string file = "vorteline-node";
    // Spaces, tabs and line ends around the value are cut, while the blank inside "my node" stays.
    m_install->setConfig("vorteline-node", "general", "name", " \t my node \r\n");
    EXPECT_EQ(node->configValue(file, "general", "name"), "my node");
    EXPECT_EQ(node->configValue(file, "general", "missing"), "");
    EXPECT_EQ(node->setConfigValue(file, "general", "debug", "true"), "true");
    EXPECT_EQ(m_install->config("vorteline-node", "general", "debug"), QStringLiteral("true"));
    // The reply is split at each "=" and the second piece is the value, so "multi=a=b" gives "a".
    m_install->setOutput(QStringLiteral("vorteline-node-config -e config vorteline-node general multi get"), "multi=a=b\n");
    EXPECT_EQ(node->configValue(file, "general", "multi"), "a");

    // The address must be a bracketed list with exactly one entry; an empty second entry after a
    // comma is tolerated. A set but unusable address gives an empty result and does not fall back
    // to the socket path. The path counts only when no address is set and is resolved from the etc
    // folder: <root>/etc with ../run/cli.sock gives <root>/run/cli.sock.
    struct Case {
        const char* address;  // nullptr: not set
        const char* path;
        std::string expected;
        bool localSocket;
    } cases[] = {
        {"[127.0.0.1:12345]", nullptr, "http://127.0.0.1:12345", false},
        {"[127.0.0.1:12345,]", "[../run/cli.sock]", "http://127.0.0.1:12345", false},
        {"127.0.0.1:12345", "[../run/cli.sock]", "", false},
        {"[127.0.0.1:12345,127.0.0.1:12346]", nullptr, "", false},
        {nullptr, "[../run/cli.sock]", (m_root + QStringLiteral("/run/cli.sock")).toStdString(), true},
        {nullptr, nullptr, "", false},
    };
    for (const Case& c : cases) {
        // Both entries are removed first, so that a value from the previous case cannot stand in
        // for one this case leaves unset.
        m_install->removeConfig("vorteline-node", "cli-server", "listen-address");
        m_install->removeConfig("vorteline-node", "cli-server", "listen-path");
        if (c.address)
            m_install->setConfig("vorteline-node", "cli-server", "listen-address", c.address);
        if (c.path)
            m_install->setConfig("vorteline-node", "cli-server", "listen-path", c.path);
        // Declared inside the loop, so the "true" of the socket case does not carry over into the
        // next one.
        bool localSocket = false;
        EXPECT_EQ(get_node_rpc_address(node.get(), (m_root + QStringLiteral("/etc")).toStdString(), localSocket),
                  c.expected)
            << (c.address ? c.address : "-") << (c.path ? c.path : "-");
        EXPECT_EQ(localSocket, c.localSocket);
    }
}

TEST_F(LocalNode, CommandsGoToTheConfiguredServerFoundOnce)
{
    // The server is shared by the suite, so replies and requests left by other tests are dropped
    // before anything is counted.
    s_node->clear();
    s_node->setFixture(QStringLiteral("wallet info"), QJsonObject{{"result", QJsonObject{{"name", "my_wallet"}}}});
    s_node->setFixture(QStringLiteral("mempool_add"), QJsonObject{{"result", "added"}});
    auto node = makeNode();
    // Together with the reset of the request ids, this gives the exact bodies and run counts below
    // a known start.
    m_install->clearCalls();
    resetRequestIdsForTests();
    // The first word becomes the method, and all words, joined with ";", become the single
    // parameter.
    EXPECT_EQ(node->nodeCommand("wallet info -w my_wallet -net Dunmoor", true), R"({"result": {"name": "my_wallet"}})");
    // The map form passes its arguments on as a JSON object under "arguments" instead of a joined
    // "params" text.
    EXPECT_EQ(node->nodeCommand_MAP({{"method", "mempool_add"}, {"arguments", R"({"net":"Dunmoor"})"}}),
              R"({"result": "added"})");
    EXPECT_EQ(node->nodeCommand("wallet info -w other", true), R"({"result": {"name": "my_wallet"}})");
    // Ids count separately for each method: the two wallet requests carry 0 and 1, and mempool_add
    // between them starts at 0 as well.
    EXPECT_EQ(s_node->recordedBodies(),
              (QStringList{R"({"method":"wallet","params":["wallet;info;-w;my_wallet;-net;Dunmoor"],"id":0,"version":"2"})",
                           R"({"method":"mempool_add","arguments":{"net":"Dunmoor"},"id":0,"version":"2"})",
                           R"({"method":"wallet","params":["wallet;info;-w;other"],"id":1,"version":"2"})"}));
    // Three commands, but one lookup of the address and one status check: the node keeps both
    // answers.
    EXPECT_EQ(runsOf({"vorteline-node-config", "-e", "config", "vorteline-node", "cli-server", "listen-address", "get"}), 1);
    EXPECT_EQ(runsOf(STATUS_CALL), 1);

    // The text form goes to the command-line client; an empty command line sends nothing.
    EXPECT_EQ(node->nodeCommand("net list", false), "vorteline-node-cli: net list\n");
    EXPECT_EQ(node->nodeCommand("   ", true), "");
    // Still three: neither the client program's run nor the blank command reached the server.
    EXPECT_EQ(s_node->records().size(), 3);

    // A node that is not running is not asked at all.
    m_install->setOutput(STATUS_CALL.join(' '), "service: enabled\nprocess: stopped\n");
    // The first node still holds "running" in its cache, so a new one is needed to see the stop.
    auto stopped = makeNode();
    EXPECT_EQ(stopped->nodeCommand("wallet info", true), "");
    EXPECT_EQ(s_node->records().size(), 3);

    // A remote node asks its own address; its version is the whole reply.
    auto remote = getVortelineNodeInterface(s_node->url());
    EXPECT_EQ(remote->nodeVersion().second, "{\"result\": [{\"status\": \"vorteline-node version 5.3.1\"}]}\n");
}
