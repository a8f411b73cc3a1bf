// The diagnostics screen's module ("diagnosticsModule"): the nodes the telemetry server knows,
// the nodes the user tracks (by MAC address, newest first, kept in the setting
// "s_node_list_selected"), their figures in the process-wide "diagnosticNodeModel", the local
// figures of the diagnostic tool, the state of the tool link, and the user's choice whether the
// local figures are shared (the setting "SendData", passed to the tool only).
//
// Stopped until the screen writes statusProcessing true; while started it refreshes every
// kRefreshMs and after every change of the selection. The telemetry fetch runs on a task of the
// global thread pool that holds only the engine's shared telemetry part; its continuation is
// posted to the main thread and dropped when the module is gone.
//
// Byte-array results and signal arguments are indented JSON text; a null document is empty.
// Main thread only.
#pragma once

#include "app/core/zyr_abstract_module.h"
#include "app/core/zyr_thread_checks.h"

#include <QByteArray>
#include <QJsonArray>
#include <QJsonDocument>
#include <QList>
#include <QMetaObject>

class QTimer;
class ZyrAbstractDiagnostic;

class ZyrModuleDiagnostics : public ZyrAbstractModule {
    Q_OBJECT
    Q_PROPERTY(bool flagSendData READ flagSendData WRITE setflagSendData NOTIFY flagSendDataChanged)
    Q_PROPERTY(bool socketConnectStatus READ socketConnectStatus NOTIFY socketConnectStatusChanged)
    Q_PROPERTY(QByteArray nodeList READ nodeList NOTIFY nodeListChanged)
    Q_PROPERTY(QByteArray nodeListSelected READ nodeListSelected NOTIFY nodeListSelectedChanged)
    Q_PROPERTY(QByteArray dataSelectedNodes READ dataSelectedNodes NOTIFY dataSelectedNodesChanged)
    Q_PROPERTY(int trackedNodesCount READ trackedNodesCount NOTIFY nodesCountChanged)
    Q_PROPERTY(int allNodesCount READ allNodesCount NOTIFY nodesCountChanged)
public:
    static constexpr int kRefreshMs = 10000;

    explicit ZyrModuleDiagnostics(ZyrModuleHost* controller);
    ~ZyrModuleDiagnostics() override;

    Q_INVOKABLE bool flagSendData() const { ZYR_ASSERT_MAIN_THREAD(); return m_flagSendData; }
    Q_INVOKABLE void setflagSendData(bool flagSendData);
    Q_INVOKABLE bool socketConnectStatus() const { ZYR_ASSERT_MAIN_THREAD(); return m_socketConnectStatus; }
    Q_INVOKABLE QByteArray nodeList() const { ZYR_ASSERT_MAIN_THREAD(); return text(m_nodeList); }
    Q_INVOKABLE QByteArray nodeListSelected() const { ZYR_ASSERT_MAIN_THREAD(); return text(m_selected); }
    Q_INVOKABLE QByteArray dataSelectedNodes() const { ZYR_ASSERT_MAIN_THREAD(); return text(m_dataSelected); }
    Q_INVOKABLE QByteArray getDiagData() const;
    Q_INVOKABLE int trackedNodesCount() const { ZYR_ASSERT_MAIN_THREAD(); return int(m_selected.array().size()); }
    Q_INVOKABLE int allNodesCount() const { ZYR_ASSERT_MAIN_THREAD(); return int(m_nodeList.array().size()); }
    Q_INVOKABLE void addNodeToList(const QString& mac);
    Q_INVOKABLE void removeNodeFromList(const QString& mac);
    Q_INVOKABLE void searchSelectedNodes(const QString& filtr);
    Q_INVOKABLE void searchAllNodes(const QString& filtr);

    ZyrAbstractDiagnostic* engine() const { ZYR_ASSERT_MAIN_THREAD(); return m_engine; }
    // Tests shorten the refresh period; 0 restores kRefreshMs.
    static void setRefreshMsForTests(int ms);
    static QByteArray text(const QJsonDocument& doc);

public slots:
    void setStatusProcessing(bool processing) override;

signals:
    void signalDiagnosticData(const QByteArray& data);
    void flagSendDataChanged();
    void nodeListChanged();
    void nodeListSelectedChanged();
    void dataSelectedNodesChanged();
    void nodesCountChanged();
    void socketConnectStatusChanged();
    void filtrSelectedNodesDone(const QByteArray& nodes);
    void filtrAllNodesDone(const QByteArray& nodes);

private slots:
    void slot_diagnostic_data(const QJsonDocument& document);
    void slot_update_node_list();
    void slot_connect_status_changed(bool status);

private:
    void try_update_data(const QJsonDocument& keys, const QJsonDocument& data);
    void updateNode(const QJsonArray& array);
    void refreshFromEngine();
    void disconnectEngine();

    ZyrAbstractDiagnostic* m_engine;
    QTimer* m_timer;
    QJsonDocument m_nodeList;
    QJsonDocument m_selected;
    QJsonDocument m_dataSelected;
    bool m_flagSendData = false;
    bool m_socketConnectStatus = false;
    QList<QMetaObject::Connection> m_engineConnections;
};
