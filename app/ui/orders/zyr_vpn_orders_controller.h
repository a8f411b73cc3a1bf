// ZyrVPNOrdersController: fetches the VPN orders service's document (a JSON array of orders
// with "Name", "Price", "PriceUnits" and "PriceToken") over HTTP and keeps the last one for
// the VPN client screen's order panel. No screen of the running program declares it.
//
// The service's address is unset by default, and then no request leaves the machine: a
// retry reports the error "The VPN orders address is not set". A set address must be http or
// https; a reply larger than 1 MiB, or one that takes more than 15 s, ends the request with
// a readable error. The last document stays as it was after any failure.
//
// A retry while a request runs drops that request (its answer no longer reaches the
// controller). Main thread only.
#pragma once

#include "app/core/zyr_thread_checks.h"
#include <QByteArray>
#include <QNetworkReply>
#include <QObject>
#include <QString>
#include <QUrl>

class QNetworkAccessManager;

class ZyrVPNOrdersController : public QObject {
    Q_OBJECT
    Q_PROPERTY(QUrl ordersUrl READ ordersUrl WRITE setOrdersUrl NOTIFY ordersUrlChanged)
    Q_PROPERTY(QString errorText READ errorText NOTIFY connectionError)
public:
    static constexpr qint64 kMaxReplyBytes = 1024 * 1024;
    static constexpr int kTimeoutMs = 15000;

    ZyrVPNOrdersController();
    ~ZyrVPNOrdersController() override;

    // The type for QML ("VPNOrdersController" 1.0), so the VPN client screen can declare one.
    static void registerQmlType();

    QUrl ordersUrl() const { ZYR_ASSERT_MAIN_THREAD(); return m_url; }
    void setOrdersUrl(const QUrl& url);
    QString errorText() const { ZYR_ASSERT_MAIN_THREAD(); return m_errorText; }

signals:
    void vpnOrdersReceived(QByteArray doc);
    void connectionError();
    void ordersUrlChanged();

public slots:
    void retryConnection();
    void VPNOrdersReplyFinished();
    void connectionError(QNetworkReply::NetworkError code);
    QByteArray getOrdersModel() const { ZYR_ASSERT_MAIN_THREAD(); return m_lastDocument; }
    bool getIsError() const { ZYR_ASSERT_MAIN_THREAD(); return m_isError; }
    bool isTokenInOrders(const QString& tokenName) const;

private:
    void fail(const QString& text);
    void dropReply();

    QNetworkAccessManager* m_manager;
    QNetworkReply* m_reply = nullptr;
    QUrl m_url;
    QByteArray m_lastDocument;
    bool m_isError = false;
    QString m_errorText;
};
