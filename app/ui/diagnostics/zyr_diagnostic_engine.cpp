// Diagnostics engine and telemetry fetch; see zyr_diagnostic_engine.h.
#include "app/ui/diagnostics/zyr_diagnostic_engine.h"

#include "app/node/zyr_update_server.h"
#include "app/ui/diagnostics/zyr_diag_figures.h"
#include "app/ui/diagnostics/zyr_diagtool_link.h"

#include <QCoreApplication>
#include <QDebug>

#include <chrono>
#include <condition_variable>

namespace {
// Fetches other nodes' figures on a worker thread and takes in the local tool's reports on the
// main thread. A fetch runs from update() through request() to onReply(), which stores the parsed
// reply under a lock; the engine's getters later copy that reply and filter it by the tracked
// nodes, with no signal to announce it. Tool reports arrive as signals, replace the current
// document and go out again through data_updated. Closing, pausing and quitting are atomic flags
// because a fetch reads them while another thread may set them. The statics here are shared by all
// telemetry objects of the process.
std::mutex s_addressLock;
QString s_addressOverride;
std::atomic<int> s_waitMs{65000};
// Set when the application is about to quit: a reply wait then ends at once, so no pool thread
// keeps the exit waiting for a server that may never answer.
std::atomic<bool> s_quitting{false};
} // namespace

// --- ZyrDiagTelemetry

QString ZyrDiagTelemetry::address()
{
    {
        // The lock covers only the override; the configured address is looked up after it is
        // released.
        std::lock_guard<std::mutex> lock(s_addressLock);
        if (!s_addressOverride.isEmpty())
            return s_addressOverride;
    }
    return Zyr::UpdateServer::configured("ZYR_TELEMETRY_SERVER", kSettingsKey, kDefaultAddress);
}

void ZyrDiagTelemetry::setAddress(const QString& addressText)
{
    std::lock_guard<std::mutex> lock(s_addressLock);
    // Text of white space alone trims to empty, which removes the override and brings back the
    // configured address.
    s_addressOverride = addressText.trimmed();
}

// Zero or a negative number restores the default of 65000 ms.
void ZyrDiagTelemetry::setWaitMsForTests(int ms) { s_waitMs = ms > 0 ? ms : 65000; }

void ZyrDiagTelemetry::setClosing() { m_closing = true; }

void ZyrDiagTelemetry::update()
{
    // Test and set in one atomic step: of two callers arriving together, one fetches and the other
    // returns. Each path past this point has to clear the flag, or no later fetch would ever
    // start.
    if (m_running.exchange(true))
        return;
    if (m_closing) {
        m_running = false;
        qDebug() << "Object destroyed, skipping HTTP update";
        return;
    }
    qDebug() << "HTTP update started";
    request(QLatin1String(kKeysPath));
    // Sent whatever became of the keys request, so one reply can be renewed while the other keeps
    // its older content.
    request(QLatin1String(kViewPath));
    m_running = false;
    qDebug() << "HTTP update finished";
}

bool ZyrDiagTelemetry::request(const QString& path)
{
    if (m_closing)
        return false;
    // Tested only before sending: a request already waiting when the pause begins runs on, and its
    // reply is still stored.
    if (m_paused) {
        qDebug() << "Diagnostics paused - skipping HTTP request for method:" << path;
        return false;
    }
    Zyr::UpdateServer::Target target;
    // An address given to the constructor wins over the override and the settings. Without one the
    // lookup is repeated here, so a changed setting takes effect at the next request.
    if (!Zyr::UpdateServer::parse(m_address.isEmpty() ? address() : m_address, target)) {
        qWarning() << "HTTP request failed: no usable telemetry server address";
        return false;
    }

    // The wait ends early when this object or the application closes.
    const Zyr::UpdateServer::Reply reply = Zyr::UpdateServer::get(
        target, path, s_waitMs.load(), [this] { return m_closing.load() || s_quitting.load(); });
    const bool done = reply.done, failed = reply.failed;
    const int status = reply.status, errorCode = reply.errorCode;
    const QString errorText = reply.errorText;
    const QByteArray& body = reply.body;
    // The fetch repeats every few seconds while the screen is open: a failure is a warning
    // when it starts, and only a debug line while it lasts.
    const auto fail = [this](const QString& text) {
        // exchange returns the previous state, so only the change from working to failing warns.
        // Three failures followed by a success log one warning, two debug lines and one info line.
        if (!m_failing.exchange(true))
            qWarning().noquote() << text;
        else
            qDebug().noquote() << text;
    };
    if (failed) {
        fail(QStringLiteral("HTTP error: %1 %2; HTTP request failed").arg(errorCode).arg(errorText));
        return false;
    }
    if (!done) {
        fail(QStringLiteral("HTTP request failed: no reply"));
        return false;
    }
    if (status != 200) {
        fail(QStringLiteral("HTTP error: status %1").arg(status));
        return false;
    }
    if (m_failing.exchange(false))
        qInfo() << "Telemetry server answers again";
    qDebug() << "HTTP request successful for method:" << path;
    // Closing may have been set during the wait, so it is tested again before the reply is stored.
    if (m_closing) {
        qDebug() << "Object destroyed, skipping data processing";
        return false;
    }
    onReply(path, body);
    return true;
}

void ZyrDiagTelemetry::onReply(const QString& path, const QByteArray& body)
{
    qDebug() << "[url] [AbstractDiagnostic] [on_reply_finished]";
    if (body.isEmpty())
        return;
    if (path == QLatin1String(kViewPath)) {
        QJsonObject map;
        // Parsed into a local before the lock is taken: readers are not held up by parsing, and a
        // bad body leaves the last good reply in place.
        if (!ZyrDiagFigures::readViewReply(body, map))
            return;
        std::lock_guard<std::mutex> lock(m_lock);
        m_view = QJsonDocument(map);
    } else if (path == QLatin1String(kKeysPath)) {
        QJsonArray keys;
        if (!ZyrDiagFigures::readKeysReply(body, keys))
            return;
        std::lock_guard<std::mutex> lock(m_lock);
        m_keys = QJsonDocument(keys);
    }
}

QJsonDocument ZyrDiagTelemetry::keys() const
{
    std::lock_guard<std::mutex> lock(m_lock);
    return m_keys;
}

QJsonDocument ZyrDiagTelemetry::viewMap() const
{
    // The lock is held while the return value is copied. QJsonDocument shares its data implicitly,
    // so the copy is cheap and a later reply does not alter it.
    std::lock_guard<std::mutex> lock(m_lock);
    return m_view;
}

// --- ZyrAbstractDiagnostic

ZyrAbstractDiagnostic::ZyrAbstractDiagnostic(QObject* parent)
    : QObject(parent),
      m_link(new ZyrDiagtoolConnectCotroller(this)),
      m_current(initJsonTmpl()),
      m_telemetry(std::make_shared<ZyrDiagTelemetry>(QString()))
{
    // The wallet uptime in each report counts from here, the construction of the engine.
    m_clock.start();
    connect(m_link, &ZyrDiagtoolConnectCotroller::signalDataRcv, this, &ZyrAbstractDiagnostic::rcv_diag_data);
    connect(m_link, &ZyrDiagtoolConnectCotroller::signalSocketChangeStatus, this,
            &ZyrAbstractDiagnostic::diagtool_socket_change_status);
    // With the engine as context object the connection ends when the engine does. The flag is
    // process-wide, so it ends the waits of every telemetry object, not just this engine's.
    if (QCoreApplication* app = QCoreApplication::instance())
        connect(app, &QCoreApplication::aboutToQuit, this, [] {
            qDebug() << "Application shutting down";
            s_quitting = true;
        });
}

ZyrAbstractDiagnostic::~ZyrAbstractDiagnostic()
{
    // A running fetch may hold the telemetry beyond this destructor; the flag ends its wait and
    // keeps its reply from being stored.
    m_telemetry->setClosing();
    disconnect(this, nullptr, nullptr, nullptr);
}

QJsonDocument ZyrAbstractDiagnostic::initJsonTmpl()
{
    const QJsonObject system{
        {QStringLiteral("CPU"), QJsonObject{{QStringLiteral("load"), QStringLiteral("0")}}},
        {QStringLiteral("mac"), QStringLiteral("XX:XX:XX:XX:XX:XX")},
        {QStringLiteral("memory"), QJsonObject{{QStringLiteral("load"), QStringLiteral("0")},
                                               {QStringLiteral("free"), QStringLiteral("0")},
                                               {QStringLiteral("total"), QStringLiteral("0")}}},
        {QStringLiteral("time_update_unix"), 0},
        {QStringLiteral("uptime"), QString()},
        {QStringLiteral("uptime_diagtool"), QString()},
        {QStringLiteral("uptime_wallet"), QString()},
    };
    const QJsonObject process{
        {QStringLiteral("DB_size"), QStringLiteral("0")},
        {QStringLiteral("chain_size"), QStringLiteral("0")},
        {QStringLiteral("log_size"), QStringLiteral("0")},
        {QStringLiteral("memory_use"), 0},
        {QStringLiteral("memory_use_value"), QStringLiteral("0")},
        {QStringLiteral("name"), QStringLiteral("vorteline-node")},
        {QStringLiteral("status"), QStringLiteral("Unknown")},
        {QStringLiteral("uptime"), QStringLiteral("00:00:00")},
        {QStringLiteral("version"), QStringLiteral("-")},
    };
    return QJsonDocument(QJsonObject{{QStringLiteral("system"), system}, {QStringLiteral("process"), process}});
}

void ZyrAbstractDiagnostic::set_node_list(const QJsonDocument& nodes)
{
    m_tracked = nodes.isArray() ? nodes.array() : QJsonArray();
    qInfo() << "AbstractDiagnostic::set_node_list" << QJsonDocument(m_tracked).toJson(QJsonDocument::Compact);
}

QJsonDocument ZyrAbstractDiagnostic::get_list_data(QJsonArray& missing) const
{
    const QJsonDocument view = m_telemetry->viewMap();
    // A null document tells the caller that no view has arrived yet, as opposed to a view without
    // data for the tracked nodes; missing is left untouched in that case.
    if (view.isNull())
        return {};
    return QJsonDocument(ZyrDiagFigures::trackedData(view.object(), m_tracked, missing));
}

QJsonDocument ZyrAbstractDiagnostic::get_list_keys(QJsonArray& /*missing*/) const
{
    const QJsonDocument keys = m_telemetry->keys();
    if (keys.isNull())
        return {};
    return QJsonDocument(ZyrDiagFigures::untrackedKeys(keys.array(), m_tracked));
}

bool ZyrAbstractDiagnostic::toolConnected() const { return m_link->connectionState(); }

void ZyrAbstractDiagnostic::changeDataSending(bool flag)
{
    // The flag is not kept here: after a call without a link, the caller has to call again once
    // the tool is connected.
    if (!m_link->connectionState())
        return;
    const qint64 written = m_link->writeSocket(ZyrDiagFigures::sendDataCommand(flag));
    qDebug() << "[changeDataSending] bytes written: " << written;
}

void ZyrAbstractDiagnostic::pauseDiagnostics()
{
    // Affects requests not yet sent; the stored replies stay readable during the pause.
    m_telemetry->setPaused(true);
    m_link->disconnectFromHost();
    qDebug() << "AbstractDiagnostic operations paused";
}

void ZyrAbstractDiagnostic::resumeDiagnostics()
{
    m_telemetry->setPaused(false);
    m_link->connectToHost();
    qDebug() << "AbstractDiagnostic operations resumed";
}

void ZyrAbstractDiagnostic::rcv_diag_data(const QJsonDocument& diagData)
{
    // Milliseconds to whole seconds, rounded down: 61500 ms counts as 61 s.
    m_walletUptime = ZyrDiagFigures::uptimeString(m_clock.elapsed() / 1000);
    // Stored before the signal, so a slot that reads diagnosticData() sees the same document it
    // was handed.
    m_current = QJsonDocument(ZyrDiagFigures::localDocument(diagData, m_walletUptime));
    emit data_updated(m_current);
}
