// The engine of the diagnostics screen: the local figures that the diagnostic tool reports
// (sizes turned into text, the wallet's uptime added) and the other nodes' figures that the
// telemetry server publishes (its node keys and its per-node view), filtered by the nodes the
// user tracks.
//
// The wallet only reads from the telemetry server (two GETs without extra headers); whether
// the local figures are shared is the user's "SendData" choice, passed to the local tool and
// nowhere else. An https address is reached over TLS with the peer's certificate checked,
// never downgraded to plain HTTP.
//
// Threads: the engine and its tool link live on the main thread. The telemetry fetch runs on a
// worker thread (a task of the global pool) through ZyrDiagTelemetry, which the engine shares
// with the task: the task never holds the engine, so the engine may be deleted while a fetch
// still waits; the fetch then sees `closing` and drops what it got. The stored replies are
// replaced and copied under the telemetry's lock.
#pragma once

#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QObject>
#include <QString>

#include <atomic>
#include <memory>
#include <mutex>

class ZyrDiagtoolConnectCotroller;

// The telemetry server's two replies and the fetch that renews them. Any thread.
class ZyrDiagTelemetry {
public:
    static constexpr char kViewPath[] = "/diag?method=view";
    static constexpr char kKeysPath[] = "/diag?method=keys";
    // The server's address: ZYR_TELEMETRY_SERVER, else "telemetry_server" in the settings,
    // else the built-in address. setAddress replaces it for the process (tests).
    static constexpr char kSettingsKey[] = "telemetry_server";
    static constexpr char kDefaultAddress[] = "https://telemetry.vorteline.network";
    static QString address();
    static void setAddress(const QString& address);
    // Longest wait for one reply; the HTTP client's own time-out normally ends it first.
    static void setWaitMsForTests(int ms);

    // An empty address: the configured one, looked up at every request.
    explicit ZyrDiagTelemetry(const QString& address = QString()) : m_address(address) {}

    // Fetches the keys, then the view. Returns at once when a fetch already runs or the
    // engine is closing. Blocks the calling thread: never call it on the main thread.
    void update();
    // One GET of path; true when a 200 reply was handed to onReply.
    bool request(const QString& path);
    // A reply body of one of the two paths renews the stored reply; an empty or unparsable
    // body, or another path, changes nothing.
    void onReply(const QString& path, const QByteArray& body);

    // Copies; null documents until the first usable reply.
    QJsonDocument keys() const;
    QJsonDocument viewMap() const;

    void setClosing();
    void setPaused(bool paused) { m_paused = paused; }
    bool paused() const { return m_paused; }
    bool running() const { return m_running; }

private:
    const QString m_address;
    std::atomic<bool> m_running{false};
    std::atomic<bool> m_closing{false};
    std::atomic<bool> m_failing{false}; // the last request failed
    // Paused until the screen first opens: no request leaves before anyone looks.
    std::atomic<bool> m_paused{true};
    mutable std::mutex m_lock;
    QJsonDocument m_keys;
    QJsonDocument m_view;
};

class ZyrAbstractDiagnostic : public QObject {
    Q_OBJECT
public:
    explicit ZyrAbstractDiagnostic(QObject* parent = nullptr);
    ~ZyrAbstractDiagnostic() override;

    // The tracked nodes: an array of {"mac": key}; anything else is taken as none.
    void set_node_list(const QJsonDocument& nodes);
    // The tracked nodes' data (null before the first view reply); keys of tracked nodes
    // without data are appended to missing.
    QJsonDocument get_list_data(QJsonArray& missing) const;
    // The known keys that are not tracked, as {"mac": key} (null before the first keys reply).
    QJsonDocument get_list_keys(QJsonArray& missing) const;
    // Blocking fetch of both replies; see ZyrDiagTelemetry::update.
    void update_full_data() { m_telemetry->update(); }
    // Tells the tool whether to share the local figures; nothing while the link is down.
    void changeDataSending(bool flag);
    void pauseDiagnostics();
    void resumeDiagnostics(); // starts the tool link without waiting for it

    const QJsonDocument& diagnosticData() const { return m_current; }
    const QJsonArray& nodeList() const { return m_tracked; }
    bool toolConnected() const;
    ZyrDiagtoolConnectCotroller* toolLink() const { return m_link; }
    // Shared with the fetch task, so that a fetch never holds the engine.
    std::shared_ptr<ZyrDiagTelemetry> telemetry() const { return m_telemetry; }

    // The default local document shown until the tool's first report.
    static QJsonDocument initJsonTmpl();

signals:
    void data_updated(const QJsonDocument& document);
    void diagtool_socket_change_status(bool status);

private slots:
    void rcv_diag_data(const QJsonDocument& diagData);

private:
    ZyrDiagtoolConnectCotroller* m_link;
    QElapsedTimer m_clock;
    QString m_walletUptime = QStringLiteral("00:00:00");
    QJsonDocument m_current;
    QJsonArray m_tracked;
    std::shared_ptr<ZyrDiagTelemetry> m_telemetry;
};
