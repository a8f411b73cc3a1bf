// A network's state in words for a person, as both layouts' network rows tell it: the node's
// names (NET_STATE_*, "LINKS CONNECTING") never reach the screen, an unknown state is named as
// the node gave it after words that say so, and the switch button says where it takes the
// network.
#include <gtest/gtest.h>

#include <QQmlComponent>
#include <QQmlEngine>
#include <QVariant>

#include <memory>

namespace {

std::unique_ptr<QObject> s_words(QQmlEngine& engine)
{
    QQmlComponent component(&engine);
    component.setData(R"(
import QtQml
import "qrc:/commonComponents/NetworkWords.js" as Words
QtObject {
    function state(s, shown) { return Words.stateText(s, shown) }
    function target(s, shown) { return Words.targetText(s, shown) }
    function switchLabel(s, t) { return Words.switchText(s, t) }
}
)", QUrl(QStringLiteral("qrc:/network_words_scene.qml")));
    std::unique_ptr<QObject> words(component.create());
    EXPECT_TRUE(words) << component.errorString().toStdString();
    return words;
}

QString s_call(QObject* words, const char* method, const QString& a, const QString& b)
{
    QVariant out;
    EXPECT_TRUE(QMetaObject::invokeMethod(words, method, Q_RETURN_ARG(QVariant, out), Q_ARG(QVariant, a), Q_ARG(QVariant, b)));
    return out.toString();
}

}  // namespace

TEST(NetworkWords, EveryStateReadsAsWordsAndAnUnknownOneIsNamed)
{
    QQmlEngine engine;
    std::unique_ptr<QObject> words = s_words(engine);
    ASSERT_TRUE(words);
    const struct {
        const char* state;
        const char* shown;
        const char* said;
    } cases[] = {
        {"NET_STATE_ONLINE", "ONLINE", "Online"},
        {"NET_STATE_OFFLINE", "OFFLINE", "Offline — not connected to the network"},
        {"NET_STATE_LOADING", "LOADING", "Starting"},
        {"NET_STATE_LINKS_PREPARE", "LINKS PREPARE", "Preparing to connect"},
        {"NET_STATE_LINKS_CONNECTING", "LINKS CONNECTING", "Connecting to other nodes"},
        {"NET_STATE_LINKS_ESTABLISHED", "LINKS ESTABLISHED", "Connected to other nodes"},
        {"NET_STATE_ADDR_REQUEST", "ADDR REQUEST", "Asking for a network address"},
        {"NET_STATE_SYNC_CHAINS", "SYNC CHAINS", "Catching up with the network"},
        {"NET_STATE_SYNC_GDB", "SYNC GDB", "Catching up with the network"},
        {"UNDEFINED", "ERROR", "Not known: the node did not say"},
        {"", "", "Not known: the node did not say"},
        {"NET_STATE_X_Y", "X Y", "Not known (the node says \"X Y\")"},
        {"NET_STATE_X_Y", "", "Not known (the node says \"NET_STATE_X_Y\")"},
    };
    for (const auto& c : cases) {
        const QString said = s_call(words.get(), "state", QString::fromUtf8(c.state), QString::fromUtf8(c.shown));
        EXPECT_EQ(said.toStdString(), c.said) << c.state;
    }
    // The target needs no explanation of what offline means: it is where the user sent it.
    EXPECT_EQ(s_call(words.get(), "target", "NET_STATE_OFFLINE", "OFFLINE"), "Offline");
    EXPECT_EQ(s_call(words.get(), "target", "NET_STATE_ONLINE", "ONLINE"), "Online");
    // The switch offers the way the network is not going.
    EXPECT_EQ(s_call(words.get(), "switchLabel", "NET_STATE_OFFLINE", "NET_STATE_OFFLINE"), "Go online");
    EXPECT_EQ(s_call(words.get(), "switchLabel", "NET_STATE_OFFLINE", "NET_STATE_ONLINE"), "Go offline");
    EXPECT_EQ(s_call(words.get(), "switchLabel", "NET_STATE_ONLINE", "NET_STATE_OFFLINE"), "Go offline");
}
