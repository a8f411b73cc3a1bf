// Stand-in for the shared-funds controller until that controller is merged: the wallet
// module publishes its five names ("sharedFundsController" and four models) over this
// object and empty models, and calls the four hooks it will have. Every hook does nothing.
// Main thread only.
#pragma once

#include <QObject>
#include <QString>
#include <QStringListModel>

class ZyrSharedFundsStandIn : public QObject {
    Q_OBJECT
public:
    explicit ZyrSharedFundsStandIn(QObject* parent = nullptr)
        : QObject(parent), m_model(this), m_proxy(this), m_selected(this), m_operations(this)
    {
    }

    QObject* model() { return &m_model; }
    QObject* proxyModel() { return &m_proxy; }
    QObject* selectedItemModel() { return &m_selected; }
    QObject* operationsProxyModel() { return &m_operations; }

public slots:
    void smartUpdateWalletsSharedFunds() {}
    void onNetworkListChanged() {}
    void forceFullUpdate() {}
    void removeNetworkItems(const QString& network) { Q_UNUSED(network); }

private:
    QStringListModel m_model;
    QStringListModel m_proxy;
    QStringListModel m_selected;
    QStringListModel m_operations;
};
