// The notification stream splitter and the notification channel against the fake
// node's notification server.
#include "app/node/notification_channel.h"
#include "app/node/notify_splitter.h"
#include "app/node/vorteline_node.h"
#include "tests/fakenode/fakenode_client.h"
#include "tests/support/zyr_test_listener.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <chrono>
#include <thread>
#include <cstring>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#include <condition_variable>

using namespace Zyr::vorteline_node;
using namespace Zyr::vorteline_node::notify;

namespace {

std::vector<std::string> s_split(const std::vector<std::string>& reads, size_t max = 64,
                                 std::vector<size_t>* overflows = nullptr)
{
    ZyrNotifySplitter splitter(max);
    std::vector<std::string> pieces;
    for (const std::string& r : reads)
        splitter.feed(
            r.data(), r.size(), [&](std::string_view p) { pieces.emplace_back(p); },
            [&](size_t n) {
                if (overflows)
                    overflows->push_back(n);
            });
    return pieces;
}

std::string nul(const char* text)
{
    return std::string(text) + '\0';
}

// Collects what a channel delivers.
struct Sink {
    std::mutex mutex;
    std::condition_variable cv;
    std::vector<std::string> messages;
    std::vector<int> statuses;

    void attach(VortelineNotificationChannel& channel)
    {
        channel.addNotifyDataCallback([this](const std::string& json) {
            std::lock_guard l(mutex);
            messages.push_back(json);
            cv.notify_all();
        });
        channel.addNotifyStatusCallback([this](const E_NOTIFY_STATUS& s) {
            std::lock_guard l(mutex);
            statuses.push_back(s);
            cv.notify_all();
        });
    }
    bool waitMessages(size_t n)
    {
        std::unique_lock l(mutex);
        return cv.wait_for(l, std::chrono::seconds(10), [&] { return messages.size() >= n; });
    }
    // The channel starts connecting as soon as it is opened, so its first "connected"
    // may come before the sink is attached. Statuses are compared without that first 1.
    bool waitStatusesAfterConnect(const std::vector<int>& want)
    {
        std::unique_lock l(mutex);
        return cv.wait_for(l, std::chrono::seconds(10), [&] {
            std::vector<int> seen = statuses;
            if (!seen.empty() && seen.front() == 1)
                seen.erase(seen.begin());
            return seen == want;
        });
    }
};

}  // namespace

TEST(NotifySplitter, MessagesAcrossReads)
{
    using V = std::vector<std::string>;
    EXPECT_EQ(s_split({nul("{\"a\":1}") + nul("{\"b\":2}")}), (V{"{\"a\":1}", "{\"b\":2}"}));
    EXPECT_EQ(s_split({"{\"a\"", ":1", nul("}")}), (V{"{\"a\":1}"}));  // one message, three reads
    EXPECT_EQ(s_split({nul("{\"a\":1}") + "{\"b\"", nul(":2}")}), (V{"{\"a\":1}", "{\"b\":2}"}));
    EXPECT_EQ(s_split({std::string(3, '\0') + nul("\n")}), V{});  // empty pieces and a bare line end
    EXPECT_EQ(s_split({nul("{\"a\":1}\n") + nul("x{\"b\":2}")}), (V{"{\"a\":1}", "{\"b\":2}"}));
    EXPECT_EQ(s_split({"{\"unfinished\""}), V{});  // waits for its NUL
}

TEST(NotifySplitter, OversizedMessageIsDroppedAndTheStreamResynchronises)
{
    std::vector<size_t> overflows;
    const std::string big(50, 'x');
    const auto pieces = s_split({"{" + big, big, big + std::string(1, '\0') + nul("{\"ok\":1}")}, 64, &overflows);
    EXPECT_EQ(pieces, (std::vector<std::string>{"{\"ok\":1}"}));
    ASSERT_EQ(overflows.size(), 1u);
    EXPECT_EQ(overflows[0], 101u);

    // A stream that never sends a NUL keeps at most the bound.
    ZyrNotifySplitter splitter(64);
    for (int i = 0; i < 100; ++i) {
        splitter.feed(big.data(), big.size(), nullptr, nullptr);
        ASSERT_LE(splitter.pending(), 64u);
    }
    // A message of exactly the bound still passes.
    const std::string exact = "{" + std::string(62, 'y') + "}";
    EXPECT_EQ(s_split({exact.substr(0, 30), nul(exact.substr(30).c_str())}), (std::vector<std::string>{exact}));
}

class NotifyChannel : public ZyrFakeNodeSuite {};

TEST_F(NotifyChannel, DeliversSplitJunkAndReconnects)
{
    QTemporaryDir dir;
    const QString root = dir.path() + QStringLiteral("/vorteline-node");
    ZyrFakeInstall install(root, s_node->rpcPort(), s_node->notifyPort());
    VortelineNodeWindowsImpl node(install.bin().toStdString(), root.toStdString());
    Sink sink;  // outlives the channel, whose thread calls into it
    const auto channel = node.openNotificationChannel();
    ASSERT_NE(channel, nullptr);
    sink.attach(*channel);
    ASSERT_EQ(s_node->waitNotifyClients(1), 1);
    for (int i = 0; i < 200 && !channel->status(); i++)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    ASSERT_TRUE(channel->status());

    // Two objects in one read; one indented object across three reads; a junk piece
    // between two good ones.
    s_node->notify({QByteArray("{\"class\":\"a\"}\0{\"class\":\"b\"}\0", 28)});
    s_node->notify({"{\n    \"class\": ", "\"split\",\n    \"n\": 1\n", QByteArray("}\n\0", 3)});
    s_node->notify({QByteArray("not json at all}\0{\"class\":\"after\"}\0", 36)});
    ASSERT_TRUE(sink.waitMessages(4));
    EXPECT_EQ(sink.messages,
              (std::vector<std::string>{R"({"class":"a"})", R"({"class":"b"})", R"({"class":"split","n":1})",
                                        R"({"class":"after"})"}));

    // The server drops the connection: status 0, then the channel connects again.
    s_node->notifyDrop();
    ASSERT_TRUE(sink.waitStatusesAfterConnect({0, 1}));
    ASSERT_EQ(s_node->waitNotifyClients(1), 1);
    s_node->notify({QByteArray("{\"class\":\"again\"}\0", 18)});
    ASSERT_TRUE(sink.waitMessages(5));
    EXPECT_EQ(sink.messages.back(), R"({"class":"again"})");

    // reconnect() reports 0 once on this thread; the next connect reports 1.
    channel->reconnect();
    EXPECT_FALSE(channel->status());
    ASSERT_TRUE(sink.waitStatusesAfterConnect({0, 1, 0, 1}));
    channel->clearAllCallbacks();
    s_node->notifyDrop();
}

// The channel only reads: a node that never reads finds nothing queued to it, even after the
// channel has taken a message (nothing is acknowledged or echoed).
TEST_F(NotifyChannel, WritesNothingToANodeThatNeverReads)
{
    const zyr_test::LoopbackListener listener;
    ASSERT_TRUE(listener.ok());

    Sink sink;
    NotificationChannelTcpSocketImpl channel("127.0.0.1", listener.port());
    sink.attach(channel);
    const int peer = listener.accept();
    ASSERT_GE(peer, 0);
    const std::string message = nul(R"({"class":"wallet","event":"changed"})");
    ASSERT_EQ(::send(peer, message.data(), message.size(), MSG_NOSIGNAL), static_cast<ssize_t>(message.size()));
    ASSERT_TRUE(sink.waitMessages(1));
    char byte = 0;
    EXPECT_EQ(::recv(peer, &byte, 1, MSG_DONTWAIT), -1);
    EXPECT_TRUE(errno == EAGAIN || errno == EWOULDBLOCK);
    channel.clearAllCallbacks();
    ::close(peer);
}

TEST_F(NotifyChannel, ConfigurationChoosesTheServer)
{
    QTemporaryDir dir;
    const QString root = dir.path() + QStringLiteral("/vorteline-node");
    ZyrFakeInstall install(root, s_node->rpcPort(), s_node->notifyPort());
    VortelineNodeWindowsImpl node(install.bin().toStdString(), root.toStdString());
    for (const char* bad : {"127.0.0.1:9", "[127.0.0.1]", "[127.0.0.1:0]", "[127.0.0.1:http]", "[a:1,b:2]"}) {
        install.setConfig("vorteline-node", "notify_server", "listen_address", bad);
        EXPECT_EQ(node.openNotificationChannel(), nullptr) << bad;
    }
    // A listen_path wins over listen_address: a local socket, relative to the
    // configuration folder.
    install.setConfig("vorteline-node", "notify_server", "listen_address",
                      QStringLiteral("[127.0.0.1:%1]").arg(s_node->notifyPort()));
    install.setConfig("vorteline-node", "notify_server", "listen_path", "[../run/notify.sock]");
    QDir().mkpath(root + QStringLiteral("/run"));
    const std::string socketPath = (root + QStringLiteral("/run/notify.sock")).toStdString();
    ASSERT_LT(socketPath.size(), sizeof(sockaddr_un::sun_path));
    const int server = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    std::memcpy(addr.sun_path, socketPath.data(), socketPath.size());
    ASSERT_EQ(::bind(server, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
    ASSERT_EQ(::listen(server, 1), 0);

    // The sink outlives the channel: the channel's thread calls into it until the channel is gone.
    Sink sink;
    const auto channel = node.openNotificationChannel();
    ASSERT_NE(channel, nullptr);
    EXPECT_NE(dynamic_cast<NotificationChannelLocalSocketImpl*>(channel.get()), nullptr);
    sink.attach(*channel);
    pollfd p{server, POLLIN, 0};
    ASSERT_EQ(::poll(&p, 1, zyr_test::scaled_ms(5000)), 1);  // the channel dials from its own thread
    const int client = ::accept(server, nullptr, nullptr);
    ASSERT_GE(client, 0);
    const char message[] = "{\"class\":\"local\"}";  // sent with its NUL
    ASSERT_EQ(::send(client, message, sizeof message, 0), ssize_t(sizeof message));
    ASSERT_TRUE(sink.waitMessages(1));
    EXPECT_EQ(sink.messages.front(), R"({"class":"local"})");
    EXPECT_TRUE(channel->status());
    ::close(client);
    ::close(server);
}
