// Diagnostics screen module; see zyr_module_diagnostics.h.
#include "app/ui/diagnostics/zyr_module_diagnostics.h"

#include "app/core/zyr_thread_checks.h"
#include "app/core/config_data_manager.h"
#include "app/ui/diagnostics/zyr_diagnostic_engine.h"
#include "app/ui/diagnostics/zyr_diagnostic_model.h"

#include <QCoreApplication>
#include <QPointer>
#include <QSettings>
#include <QThreadPool>
#include <QTimer>

#include <atomic>

namespace {
// Read only when processing starts, so a new value does not alter a timer that is already running.
std::atomic<int> s_refreshMs{ZyrModuleDiagnostics::kRefreshMs};

// Case-insensitive substring match on "mac": "aB" finds "00:AB:12". An empty filter keeps every
// entry, and an entry without a "mac" string matches nothing else.
QJsonArray s_filtered(const QJsonDocument& source, const QString& filtr)
{
    const QString needle = filtr.toLower();
    QJsonArray out;
    for (const QJsonValue& v : source.array())
        if (v.toObject().value(QLatin1String("mac")).toString().toLower().contains(needle))
            out.append(v);
    return out;
}
} // namespace

void ZyrModuleDiagnostics::setRefreshMsForTests(int ms) { s_refreshMs = ms > 0 ? ms : kRefreshMs; }

QByteArray ZyrModuleDiagnostics::text(const QJsonDocument& doc)
{
    return doc.isNull() ? QByteArray() : doc.toJson(QJsonDocument::Indented);
}

// The engine is created without a parent, so the destructor has to delete it. The timer is only
// prepared here; setStatusProcessing starts it.
ZyrModuleDiagnostics::ZyrModuleDiagnostics(ZyrModuleHost* controller)
    : ZyrAbstractModule(controller), m_engine(new ZyrAbstractDiagnostic(nullptr)), m_timer(new QTimer(this))
{
    ZYR_ASSERT_MAIN_THREAD();
    {
        ConfigDataManger config;
        m_flagSendData = config.settings->value(QLatin1String(Zyr::SettingsKeys::SEND_DATA)).toBool();
        m_selected = config.settings->value(QLatin1String(Zyr::SettingsKeys::NODE_LIST_SELECTED)).toJsonDocument();
    }
    m_timer->setSingleShot(false);
    connect(m_timer, &QTimer::timeout, this, &ZyrModuleDiagnostics::slot_update_node_list, Qt::QueuedConnection);
}

ZyrModuleDiagnostics::~ZyrModuleDiagnostics()
{
    // Dropped before the engine is deleted, so nothing it emits while being torn down is queued
    // for this module.
    disconnectEngine();
    // The engine tells a running fetch to stop; the fetch holds only its shared part.
    delete m_engine;
}

void ZyrModuleDiagnostics::disconnectEngine()
{
    for (const QMetaObject::Connection& c : std::as_const(m_engineConnections))
        disconnect(c);
    m_engineConnections.clear();
}

void ZyrModuleDiagnostics::setStatusProcessing(bool processing)
{
    ZYR_ASSERT_MAIN_THREAD();
    if (processing) {
        m_engine->resumeDiagnostics();
        m_timer->start(s_refreshMs.load());
        // A second start without a stop between must not double the connections.
        disconnectEngine();
        m_engineConnections << connect(m_engine, &ZyrAbstractDiagnostic::diagtool_socket_change_status, this,
                                       &ZyrModuleDiagnostics::slot_connect_status_changed, Qt::QueuedConnection);
        m_engineConnections << connect(m_engine, &ZyrAbstractDiagnostic::data_updated, this,
                                       &ZyrModuleDiagnostics::slot_diagnostic_data, Qt::QueuedConnection);
        // The engine needs the stored selection before the first refresh, because try_update_data
        // copies the engine's list back into m_selected and would replace the user's choice with
        // whatever the engine held.
        m_engine->set_node_list(m_selected);
        slot_update_node_list();
        m_engine->changeDataSending(m_flagSendData);
        // The link may have come up before the connections above were made, and no signal would
        // report that, so the state is read directly.
        m_socketConnectStatus = m_engine->toolConnected();
        emit socketConnectStatusChanged();
    } else {
        m_engine->pauseDiagnostics();
        m_timer->stop();
        disconnectEngine();
        m_socketConnectStatus = false;
        emit socketConnectStatusChanged();
        setDataIsLoad(false);
    }
    ZyrAbstractModule::setStatusProcessing(processing);
}

void ZyrModuleDiagnostics::refreshFromEngine()
{
    QJsonArray missing;
    const QJsonDocument data = m_engine->get_list_data(missing);
    const QJsonDocument keys = m_engine->get_list_keys(missing);
    try_update_data(keys, data);
}

// Refreshes twice: at once from what the engine already holds, then again when the fetch has
// finished, so the screen does not wait for the network.
void ZyrModuleDiagnostics::slot_update_node_list()
{
    refreshFromEngine();
    // The fetch blocks on its pool thread; it never holds the module or the engine.
    std::shared_ptr<ZyrDiagTelemetry> telemetry = m_engine->telemetry();
    // The pool task only carries this pointer along. It is tested and used on the main thread,
    // where the module is also destroyed, so the module cannot vanish between the test and the
    // call.
    QPointer<ZyrModuleDiagnostics> self(this);
    QThreadPool::globalInstance()->start([telemetry, self]() mutable {
        telemetry->update();
        // The application object is the receiver, so the pool thread never has to touch a module
        // that may be gone.
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [self]() {
                if (self)
                    self->refreshFromEngine();
            },
            Qt::QueuedConnection);
    });
}

void ZyrModuleDiagnostics::try_update_data(const QJsonDocument& keys, const QJsonDocument& data)
{
    // Documents are compared as text, and a signal goes out only for a real difference, so a
    // periodic refresh with unchanged data does not make the views reload.
    if (text(keys) != text(m_nodeList)) {
        m_nodeList = keys;
        emit nodeListChanged();
    }
    // The engine's list wins over the local copy; this is why each change of the selection must
    // reach the engine before a refresh.
    const QJsonDocument tracked(m_engine->nodeList());
    if (text(tracked) != text(m_selected)) {
        m_selected = tracked;
        emit nodeListSelectedChanged();
    }
    if (text(data) != text(m_dataSelected)) {
        // The member is assigned first because the model writer is given a pointer to it.
        m_dataSelected = data;
        emit dataSelectedNodesChanged();
        ZyrDiagnosticModel writer;
        writer.setModel(&m_dataSelected);
    }
    emit nodesCountChanged();
}

// Single path for changes to the selection by the user: keep it, save it, pass it to the engine,
// then refresh. Refreshing before set_node_list would read the engine's old list back and undo the
// change.
void ZyrModuleDiagnostics::updateNode(const QJsonArray& array)
{
    m_selected = QJsonDocument(array);
    {
        ConfigDataManger config;
        config.settings->setValue(QLatin1String(Zyr::SettingsKeys::NODE_LIST_SELECTED), QVariant::fromValue(m_selected));
    }
    m_engine->set_node_list(m_selected);
    emit nodeListSelectedChanged();
    slot_update_node_list();
}

void ZyrModuleDiagnostics::addNodeToList(const QString& mac)
{
    ZYR_ASSERT_MAIN_THREAD();
    QJsonArray list = m_selected.array();
    // Only an exact match counts as a duplicate, so "AA" and "aa" become two entries although the
    // search treats them alike. A duplicate returns before anything is saved or fetched.
    for (const QJsonValue& v : std::as_const(list)) {
        const QJsonValue m = v.toObject().value(QLatin1String("mac"));
        if (m.isString() && m.toString() == mac)
            return;
    }
    list.prepend(QJsonObject{{QStringLiteral("mac"), mac}});
    updateNode(list);
}

void ZyrModuleDiagnostics::removeNodeFromList(const QString& mac)
{
    ZYR_ASSERT_MAIN_THREAD();
    QJsonArray kept;
    // Drops every entry with this address. The list is saved and a fetch started even when nothing
    // matched.
    for (const QJsonValue& v : m_selected.array())
        if (v.toObject().value(QLatin1String("mac")).toString() != mac)
            kept.append(v);
    updateNode(kept);
}

void ZyrModuleDiagnostics::searchSelectedNodes(const QString& filtr)
{
    ZYR_ASSERT_MAIN_THREAD();
    // The answer comes through the signal, before this call returns for directly connected
    // receivers. No match gives the text of an empty JSON array, not empty text.
    emit filtrSelectedNodesDone(text(QJsonDocument(s_filtered(m_selected, filtr))));
}

void ZyrModuleDiagnostics::searchAllNodes(const QString& filtr)
{
    ZYR_ASSERT_MAIN_THREAD();
    emit filtrAllNodesDone(text(QJsonDocument(s_filtered(m_nodeList, filtr))));
}

void ZyrModuleDiagnostics::setflagSendData(bool flag)
{
    ZYR_ASSERT_MAIN_THREAD();
    // Writing the current value again neither touches the settings nor notifies, which also ends
    // any binding loop.
    if (flag == m_flagSendData)
        return;
    m_flagSendData = flag;
    {
        ConfigDataManger config;
        config.settings->setValue(QLatin1String(Zyr::SettingsKeys::SEND_DATA), flag);
    }
    m_engine->changeDataSending(flag);
    emit flagSendDataChanged();
}

void ZyrModuleDiagnostics::slot_connect_status_changed(bool status)
{
    m_socketConnectStatus = status;
    // The engine is told the user's choice again for each new link, so a choice made while the
    // tool was away still takes effect.
    if (status)
        m_engine->changeDataSending(m_flagSendData);
    emit socketConnectStatusChanged();
}

void ZyrModuleDiagnostics::slot_diagnostic_data(const QJsonDocument& document)
{
    // The first figures from the tool mark the data as loaded; stopping the module clears the mark
    // again.
    setDataIsLoad(true);
    emit signalDiagnosticData(text(document));
}

QByteArray ZyrModuleDiagnostics::getDiagData() const { ZYR_ASSERT_MAIN_THREAD(); return text(m_engine->diagnosticData()); }
