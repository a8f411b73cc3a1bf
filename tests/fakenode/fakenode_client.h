// Starts the fake node (fakenode.py) for a test, drives it and reads its records.
//
//     ZyrFakeNode node;                       // starts it on free loopback ports
//     node.setFixture("wallet info", QJsonObject{{"result", ...}});
//     node.setSwitch("wallet info", "delay", {{"seconds", 2}});
//     ... the code under test posts to node.url() ...
//     QJsonArray recs = node.records();       // every request, in arrival order
//
// At destruction the test fails when the node received a command it has no fixture
// for, unless allowUnknownCommands() was called. The local-node stand-in programs are
// made with ZyrFakeInstall (below). Header only; needs ZYR_PYTHON3 defined (and zyr_test_paths). Use from
// the test's own thread (the calls block on the node's answers).
#pragma once

#include "tests/support/zyr_test_paths.h"
#include <gtest/gtest.h>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QString>
#include <QStringList>

#include <optional>
#include <string>
#include "tests/support/zyr_test_time.h"

class ZyrFakeNode {
public:
    struct Options {
        bool tls = false;
        QStringList fixtureDirs;  // default: tests/fakenode/fixtures
        // Networks announced on the notification port to each client as it connects.
        QStringList announce;
        // The stand-in install (ZyrFakeInstall's root) whose node this is: see linkService.
        QString service;
        // Further command-line words, passed as they are (a recipe's switches, say).
        QStringList extraArgs;
    };

    ZyrFakeNode() : ZyrFakeNode(Options{}) {}
    explicit ZyrFakeNode(const Options& options)
    {
        QStringList args{QString::fromStdString(zyr_test::fakenode_dir() + "/fakenode.py")};
        if (options.tls)
            args << QStringLiteral("--tls");
        for (const QString& d : options.fixtureDirs)
            args << QStringLiteral("--fixtures") << d;
        if (!options.announce.isEmpty())
            args << QStringLiteral("--announce") << options.announce.join(QLatin1Char(','));
        if (!options.service.isEmpty())
            args << QStringLiteral("--service") << options.service;
        args << options.extraArgs;
        m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_process.start(QStringLiteral(ZYR_PYTHON3), args);
        if (!m_process.waitForStarted(zyr_test::scaled_ms(10000))) {
            ADD_FAILURE() << "fake node did not start";
            return;
        }
        const QJsonObject hello = readLine();
        m_rpcPort = hello.value(QStringLiteral("rpc_port")).toInt();
        m_notifyPort = hello.value(QStringLiteral("notify_port")).toInt();
        m_certPath = hello.value(QStringLiteral("cert")).toString();
        if (m_rpcPort <= 0)
            ADD_FAILURE() << "fake node gave no port";
    }

    ~ZyrFakeNode()
    {
        if (m_process.state() != QProcess::Running)
            return;
        if (!m_allowUnknown) {
            for (const QJsonValue& r : records())
                if (r.toObject().value(QStringLiteral("unknown")).toBool())
                    ADD_FAILURE() << "fake node has no fixture for the command: "
                                  << QJsonDocument(r.toObject().value(QStringLiteral("words")).toArray())
                                         .toJson(QJsonDocument::Compact).toStdString();
        }
        command({{QStringLiteral("op"), QStringLiteral("quit")}});
        m_process.closeWriteChannel();
        if (!m_process.waitForFinished(zyr_test::scaled_ms(5000))) {
            m_process.kill();
            m_process.waitForFinished(zyr_test::scaled_ms(2000));
        }
    }

    ZyrFakeNode(const ZyrFakeNode&) = delete;
    ZyrFakeNode& operator=(const ZyrFakeNode&) = delete;

    int rpcPort() const { return m_rpcPort; }
    int notifyPort() const { return m_notifyPort; }
    // The PEM certificate the TLS port presents (TLS only).
    QString certPath() const { return m_certPath; }
    std::string url(const char* path = "") const
    {
        return std::string(m_certPath.isEmpty() ? "http" : "https") + "://127.0.0.1:" + std::to_string(m_rpcPort)
               + path;
    }

    // One control command; its answer.
    QJsonObject command(const QJsonObject& cmd)
    {
        m_process.write(QJsonDocument(cmd).toJson(QJsonDocument::Compact) + "\n");
        m_process.waitForBytesWritten(zyr_test::scaled_ms(5000));
        return readLine();
    }

    // The reply to the command words `key` (words joined by one blank, options left out).
    void setFixture(const QString& key, const QJsonValue& reply)
    {
        command({{QStringLiteral("op"), QStringLiteral("fixture")}, {QStringLiteral("key"), key},
                 {QStringLiteral("reply"), reply}});
    }
    void setRawFixture(const QString& key, const QString& raw)
    {
        command({{QStringLiteral("op"), QStringLiteral("fixture")}, {QStringLiteral("key"), key},
                 {QStringLiteral("raw"), raw}});
    }
    // Replies for `key` one request at a time, in order, before any fixture or the mempool
    // mode; an empty entry answers with an empty body (no reply in it). Once they are
    // used up the key answers as before. clear() drops what is left.
    void setScript(const QString& key, const QList<std::optional<QString>>& replies)
    {
        QJsonArray list;
        for (const std::optional<QString>& r : replies)
            list.append(r ? QJsonValue(*r) : QJsonValue(QJsonValue::Null));
        command({{QStringLiteral("op"), QStringLiteral("script")}, {QStringLiteral("key"), key},
                 {QStringLiteral("replies"), list}});
    }
    // Drops a fixture set at run time; the key is then answered as before it was set.
    void removeFixture(const QString& key)
    {
        command({{QStringLiteral("op"), QStringLiteral("unfixture")}, {QStringLiteral("key"), key}});
    }
    // mode: "error", "empty", "nonjson", "status", "drop", "delay" (any mode takes
    // "seconds" to wait first), "off" removes it; key "*" matches every command.
    void setSwitch(const QString& key, const QString& mode, const QJsonObject& extra = {})
    {
        QJsonObject cmd = extra;
        cmd[QStringLiteral("op")] = QStringLiteral("switch");
        cmd[QStringLiteral("key")] = key;
        cmd[QStringLiteral("mode")] = mode;
        command(cmd);
    }
    // A file served to GET requests of `path`.
    void setFile(const QString& path, const QByteArray& data, const QString& contentType = QStringLiteral("text/plain"),
                 bool chunked = false, int status = 200)
    {
        command({{QStringLiteral("op"), QStringLiteral("file")}, {QStringLiteral("path"), path},
                 {QStringLiteral("data"), QString::fromLatin1(data.toBase64())},
                 {QStringLiteral("content_type"), contentType}, {QStringLiteral("chunked"), chunked},
                 {QStringLiteral("status"), status}});
    }
    QJsonArray records()
    {
        return command({{QStringLiteral("op"), QStringLiteral("records")}}).value(QStringLiteral("records")).toArray();
    }
    QStringList recordedBodies()
    {
        QStringList bodies;
        for (const QJsonValue& r : records())
            bodies << r.toObject().value(QStringLiteral("body")).toString();
        return bodies;
    }
    void clear() { command({{QStringLiteral("op"), QStringLiteral("clear")}}); }

    // Mempool mode: "mempool_add" keeps its tx_obj and answers its hash and `addr`;
    // "mempool check" / "mempool dump" answer from what is kept until mempoolDrop. With
    // `chainAfter` >= 0 (as --chain-after N) a kept transaction goes to the chain by itself
    // after that many "mempool check" looks at it.
    void setMempoolMode(bool on, const QString& addr = QString(), bool reset = true, int chainAfter = -1)
    {
        command({{QStringLiteral("op"), QStringLiteral("mempool")}, {QStringLiteral("on"), on},
                 {QStringLiteral("addr"), addr}, {QStringLiteral("reset"), reset},
                 {QStringLiteral("chain_after"), chainAfter}});
    }
    // Publication mode: after a "node add -net N", "node list -net N" answers a list with the
    // node's own address (the status fixture's AAAA::0000::0000::0001), from the list request
    // after `after` more on (a node the network lists a while after it was added); before
    // that, and for other networks, the list answers as before. clear() ends it.
    void setListsAddedNodes(bool on, int after = 0)
    {
        command({{QStringLiteral("op"), QStringLiteral("published")}, {QStringLiteral("on"), on},
                 {QStringLiteral("after"), after}});
    }
    // History mode: "tx_history -addr <addr>" answers the page of `items` (the node's
    // transaction elements, newest first) that its "-limit" and "-offset" ask for, after the
    // node's paging record; "mempool list -addr <addr>" answers an empty mempool. A null
    // items array forgets the address.
    void setHistory(const QString& addr, const QJsonArray& items)
    {
        command({{QStringLiteral("op"), QStringLiteral("history")}, {QStringLiteral("addr"), addr},
                 {QStringLiteral("items"), items}});
    }
    void clearHistory(const QString& addr)
    {
        command({{QStringLiteral("op"), QStringLiteral("history")}, {QStringLiteral("addr"), addr},
                 {QStringLiteral("items"), QJsonValue(QJsonValue::Null)}});
    }
    // The kept transaction leaves the mempool (later checks find it in a chain).
    bool mempoolDrop(const QString& hash)
    {
        return command({{QStringLiteral("op"), QStringLiteral("mempool_drop")}, {QStringLiteral("hash"), hash}})
            .value(QStringLiteral("ok"))
            .toBool();
    }
    // hash -> tx_obj of every transaction still kept.
    QJsonObject mempoolKept()
    {
        return command({{QStringLiteral("op"), QStringLiteral("mempool_kept")}}).value(QStringLiteral("kept")).toObject();
    }
    void allowUnknownCommands() { m_allowUnknown = true; }

    // Notification server: sends the pieces to every connected client, pausing between
    // them so that each arrives in its own read.
    void notify(const QList<QByteArray>& pieces, int pauseMs = 100)
    {
        QJsonArray chunks;
        for (const QByteArray& p : pieces)
            chunks.append(QString::fromLatin1(p.toBase64()));
        command({{QStringLiteral("op"), QStringLiteral("notify")}, {QStringLiteral("chunks"), chunks},
                 {QStringLiteral("pause_ms"), pauseMs}});
    }
    int waitNotifyClients(int count, double timeoutSeconds = 5)
    {
        return command({{QStringLiteral("op"), QStringLiteral("notify_clients")},
                        {QStringLiteral("wait_for"), count}, {QStringLiteral("timeout"), timeoutSeconds * zyr_test::time_factor()}})
            .value(QStringLiteral("count"))
            .toInt();
    }
    void notifyDrop() { command({{QStringLiteral("op"), QStringLiteral("notify_drop")}}); }

    // Makes this node the node process of the stand-in install in `root`, as a service runs a
    // node: the install's "vorteline-node-config -e service status" reports whether it runs,
    // "... service stop" and "exit" on the command port stop it (both ports then refuse
    // connections, the notification clients are dropped), "... service start" starts it
    // again on the same ports. An empty root unlinks it, running again.
    void linkService(const QString& root)
    {
        command({{QStringLiteral("op"), QStringLiteral("service")}, {QStringLiteral("root"), root},
                 {QStringLiteral("restart_ms"), 0}});
    }
    // After an "exit", start again by itself after `ms` milliseconds, as a service manager
    // restarting its node does (0, the default: only the service start starts it).
    void setServiceRestartsAfter(int ms)
    {
        command({{QStringLiteral("op"), QStringLiteral("service")}, {QStringLiteral("restart_ms"), ms}});
    }
    // Stops or starts it as the service would.
    void setServiceRunning(bool running)
    {
        command({{QStringLiteral("op"), QStringLiteral("service")}, {QStringLiteral("running"), running}});
    }
    // Whether it serves; with `waitFor`, after waiting up to the seconds for that state.
    bool serviceRunning(std::optional<bool> waitFor = std::nullopt, double timeoutSeconds = 5)
    {
        QJsonObject cmd{{QStringLiteral("op"), QStringLiteral("service")}};
        if (waitFor) {
            cmd[QStringLiteral("wait_running")] = *waitFor;
            cmd[QStringLiteral("timeout")] = timeoutSeconds * zyr_test::time_factor();
        }
        return command(cmd).value(QStringLiteral("running")).toBool();
    }

private:
    QJsonObject readLine()
    {
        while (!m_process.canReadLine())
            if (!m_process.waitForReadyRead(zyr_test::scaled_ms(30000))) {
                ADD_FAILURE() << "fake node did not answer";
                return {};
            }
        return QJsonDocument::fromJson(m_process.readLine()).object();
    }

    QProcess m_process;
    int m_rpcPort = 0;
    int m_notifyPort = 0;
    QString m_certPath;
    bool m_allowUnknown = false;
};

// The stand-in programs of a locally installed node (standin.sh) in a folder of the
// test's own: root/bin/{vorteline-node, -cli, -config, -tool}. By default the service is
// enabled and running, two networks are listed, and the node's configuration names the
// given command-server and notification ports.
class ZyrFakeInstall {
public:
    ZyrFakeInstall(const QString& root, int rpcPort, int notifyPort) : m_root(root)
    {
        QDir().mkpath(m_root + QStringLiteral("/bin"));
        for (const char* name : {"vorteline-node", "vorteline-node-cli", "vorteline-node-config", "vorteline-node-tool"})
            QFile::link(QString::fromStdString(zyr_test::fakenode_dir() + "/standin.sh"), m_root + QStringLiteral("/bin/") + QLatin1String(name));
        setOutput(QStringLiteral("vorteline-node -version"), "vorteline-node, 5.3.1, build 42, linux-x86_64\n");
        setOutput(QStringLiteral("vorteline-node-config -e service status"), "service: enabled\nprocess: running\n");
        setOutput(QStringLiteral("vorteline-node-config -e service enable"), "service: enabled\n");
        setOutput(QStringLiteral("vorteline-node-config -e service disable"), "service: disabled\n");
        setOutput(QStringLiteral("vorteline-node-config -e service start"), "service: started\n");
        setOutput(QStringLiteral("vorteline-node-config -e service stop"), "service: stoped\n");
        setOutput(QStringLiteral("vorteline-node-config -e net_list"), "name: Dunmoor state:on\nname: Ostrel state:off\n");
        setConfig(QStringLiteral("vorteline-node"), QStringLiteral("cli-server"), QStringLiteral("listen-address"),
                  QStringLiteral("[127.0.0.1:%1]").arg(rpcPort));
        setConfig(QStringLiteral("vorteline-node"), QStringLiteral("notify_server"), QStringLiteral("listen_address"),
                  QStringLiteral("[127.0.0.1:%1]").arg(notifyPort));
    }

    QString root() const { return m_root; }
    QString bin() const { return m_root + QStringLiteral("/bin"); }

    // What "<program> <arguments>" prints, and its exit status.
    void setOutput(const QString& key, const QByteArray& text, int exitCode = 0)
    {
        const QString name = m_root + QStringLiteral("/out/") + QString(key).replace(QLatin1Char('/'), QLatin1Char('%'));
        write(name, text);
        if (exitCode)
            write(name + QStringLiteral(".exit"), QByteArray::number(exitCode));
        else
            QFile::remove(name + QStringLiteral(".exit"));
    }
    void setConfig(const QString& file, const QString& section, const QString& key, const QString& value)
    {
        write(m_root + QStringLiteral("/config/%1/%2/%3").arg(file, section, key), value.toUtf8());
    }
    void removeConfig(const QString& file, const QString& section, const QString& key)
    {
        QFile::remove(m_root + QStringLiteral("/config/%1/%2/%3").arg(file, section, key));
    }
    QString config(const QString& file, const QString& section, const QString& key) const
    {
        QFile f(m_root + QStringLiteral("/config/%1/%2/%3").arg(file, section, key));
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }
    // The program prints a little and then never ends.
    void setHang(const QString& program) { write(m_root + QStringLiteral("/hang/") + program, ""); }

    // Every run so far: program name, then its arguments.
    QList<QStringList> calls() const
    {
        QList<QStringList> result;
        QFile f(m_root + QStringLiteral("/calls.log"));
        if (f.open(QIODevice::ReadOnly))
            for (const QByteArray& line : f.readAll().split('\n'))
                if (!line.isEmpty())
                    result << QString::fromUtf8(line).split(QLatin1Char('\t'));
        return result;
    }
    void clearCalls() { QFile::remove(m_root + QStringLiteral("/calls.log")); }

private:
    static void write(const QString& path, const QByteArray& data)
    {
        QDir().mkpath(QFileInfo(path).path());
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            ADD_FAILURE() << "cannot write " << path.toStdString();
        f.write(data);
    }

    QString m_root;
};

// Base of a test suite that shares one fake node among its tests (Python starts slowly).
class ZyrFakeNodeSuite : public testing::Test {
protected:
    static void SetUpTestSuite() { s_node = new ZyrFakeNode; }
    static void TearDownTestSuite()
    {
        delete s_node;
        s_node = nullptr;
    }
    static inline ZyrFakeNode* s_node = nullptr;
};
