// The local API as a real browser reaches it: a page served on loopback, opened by headless
// Chromium, whose script speaks to the API. Skipped where no Chromium is installed (set
// ZYR_CHROMIUM to its program to choose one).
#include "app/web3/zyr_http_protocol.h"
#include "web3_test_util.h"
#include "tests/support/zyr_test_time.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

QString chromiumProgram()
{
    const QString chosen = qEnvironmentVariable("ZYR_CHROMIUM");
    if (!chosen.isEmpty())
        return chosen;
    for (const char* name : {"chromium", "chromium-browser", "google-chrome"}) {
        const QString found = QStandardPaths::findExecutable(QString::fromLatin1(name));
        if (!found.isEmpty())
            return found;
    }
    return {};
}

// Whether a process still running names the folder on its command line: Chromium's helpers
// (its zygotes, renderers, network service) are each given the profile folder.
bool anyProcessNames(const QString& folder)
{
    const QByteArray needle = folder.toLocal8Bit();
    for (const QString& pid : QDir("/proc").entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        if (!pid.front().isDigit())
            continue;
        QFile cmdline("/proc/" + pid + "/cmdline");
        if (cmdline.open(QIODevice::ReadOnly) && cmdline.readAll().contains(needle))
            return true;
    }
    return false;
}

// Serves one page at "/" and records the paths of the page's reports ("/report/...").
class PageServer : public QObject {
public:
    explicit PageServer(QByteArray html) : m_html(std::move(html))
    {
        m_server.listen(QHostAddress::LocalHost, 0);
        connect(&m_server, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* socket = m_server.nextPendingConnection()) {
                connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
                    const QByteArray head = socket->peek(8192);
                    if (!head.contains("\r\n\r\n"))
                        return;
                    socket->readAll();
                    const QByteArray path = head.split(' ').value(1);
                    const QByteArray body = path == "/" ? m_html : QByteArray("ok");
                    if (path.startsWith("/report/"))
                        reports << QString::fromUtf8(path);
                    socket->write("HTTP/1.1 200 OK\r\nContent-Type: text/html\r\nConnection: close\r\nContent-Length: " +
                                  QByteArray::number(body.size()) + "\r\n\r\n" + body);
                    socket->disconnectFromHost();
                });
                connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            }
        });
    }
    quint16 port() const { return m_server.serverPort(); }
    QStringList reports;

private:
    QTcpServer m_server;
    QByteArray m_html;
};

struct LogLines {
    static inline QStringList lines;
    static void handler(QtMsgType, const QMessageLogContext&, const QString& msg) { lines << msg; }
    LogLines() { lines.clear(); previous = qInstallMessageHandler(handler); }
    ~LogLines() { qInstallMessageHandler(previous); }
    QtMessageHandler previous;
};

}  // namespace

// Chromium's WebSocket handshake names the page's Origin without any Fetch Metadata; the API
// judges it as that page's and refuses the upgrade: no Connect proposal, no program's place.
TEST(Web3Browser, APagesWebSocketIsRefusedAsThePages)
{
    const QString chromium = chromiumProgram();
    if (chromium.isEmpty())
        GTEST_SKIP() << "no Chromium on this machine (install the chromium package or set ZYR_CHROMIUM)";
    Web3::HttpProtocol protocol(QVariantMap{{"port", 0}});
    protocol.start();
    ASSERT_TRUE(protocol.isRunning());
    const QByteArray api = QByteArray::number(protocol.server()->port());
    PageServer page("<html><body><script>\n"
                    "const report = (what) => fetch('/report/' + what).catch(() => {});\n"
                    "const ws = new WebSocket('ws://127.0.0.1:" + api + "/?method=Connect&name=Page%20socket');\n"
                    "ws.onopen = () => report('open');\n"
                    "ws.onclose = (e) => report('closed-' + e.code);\n"
                    "</script></body></html>");
    const QString origin = QStringLiteral("http://127.0.0.1:%1").arg(page.port());
    QSignalSpy proposals(&protocol, &Web3::IWeb3Protocol::proposalReceived);
    LogLines log;

    QTemporaryDir profile(QDir::tempPath() + "/zyr-web3-browser-XXXXXX");
    ASSERT_TRUE(profile.isValid());
    QProcess browser;
    browser.setProcessChannelMode(QProcess::MergedChannels);
    browser.start(chromium, {"--headless=new", "--no-sandbox", "--disable-gpu", "--no-first-run",
                             "--no-default-browser-check", "--disable-extensions", "--user-data-dir=" + profile.path(),
                             origin + "/"});
    // Asked to end, Chromium ends its helpers and writes its profile first. Killed, its helpers
    // outlived it for a moment, and on a loaded machine its network helper wrote into the
    // profile folder after the folder had been removed (1 run of the command in 3 left one,
    // holding "Default/Network Persistent State"). The folder goes once no helper names it.
    const auto stop = qScopeGuard([&] {
        browser.terminate();
        if (!browser.waitForFinished(zyr_test::scaled_ms(10000))) {
            browser.kill();
            browser.waitForFinished(zyr_test::scaled_ms(10000));
        }
        EXPECT_TRUE(QTest::qWaitFor([&] { return !anyProcessNames(profile.path()); }, zyr_test::scaled_ms(10000)))
            << "a helper of the browser still runs";
    });
    ASSERT_TRUE(browser.waitForStarted(zyr_test::scaled_ms(10000)));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !page.reports.isEmpty(); }, zyr_test::scaled_ms(60000)))
        << "the page never reported: " << browser.readAll().right(2000).toStdString();

    EXPECT_TRUE(page.reports.at(0).startsWith("/report/closed-")) << page.reports.join(' ').toStdString();
    EXPECT_EQ(proposals.count(), 0);
    EXPECT_FALSE(LogLines::lines.filter("Upgrade refused from " + origin).isEmpty())
        << LogLines::lines.join('\n').right(3000).toStdString();
}
