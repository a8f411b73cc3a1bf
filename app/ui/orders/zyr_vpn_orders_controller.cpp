// The VPN orders controller; see zyr_vpn_orders_controller.h.
#include "app/ui/orders/zyr_vpn_orders_controller.h"

#include "app/core/zyr_thread_checks.h"

#include <QDebug>
#include <QMetaEnum>
#include <QNetworkAccessManager>
#include <QNetworkRequest>
#include <QQmlEngine>

ZyrVPNOrdersController::ZyrVPNOrdersController() : m_manager(new QNetworkAccessManager(this)) {}

ZyrVPNOrdersController::~ZyrVPNOrdersController()
{
    // Cuts the reply off first, so that aborting it cannot call slots of an object being
    // destroyed.
    dropReply();
}

void ZyrVPNOrdersController::registerQmlType()
{
    qmlRegisterType<ZyrVPNOrdersController>("VPNOrdersController", 1, 0, "VPNOrdersController");
}

void ZyrVPNOrdersController::setOrdersUrl(const QUrl& url)
{
    ZYR_ASSERT_MAIN_THREAD();
    if (url == m_url)
        return;
    // Only stores the address; the next retryConnection() uses it.
    m_url = url;
    emit ordersUrlChanged();
}

bool ZyrVPNOrdersController::isTokenInOrders(const QString& tokenName) const
{
    ZYR_ASSERT_MAIN_THREAD();
    // A case-sensitive text search without parsing. A failed request leaves the last document in
    // place, so answers then still come from the earlier one.
    return QString::fromUtf8(m_lastDocument).contains(tokenName);
}

void ZyrVPNOrdersController::dropReply()
{
    if (!m_reply)
        return;
    QNetworkReply* reply = m_reply;
    // Cleared and disconnected before abort(), because abort() emits the reply's signals at once
    // and they would be reported as a failure.
    m_reply = nullptr;
    reply->disconnect(this);
    reply->abort();
    reply->deleteLater();
}

void ZyrVPNOrdersController::fail(const QString& text)
{
    m_isError = true;
    m_errorText = text;
    qWarning() << "[vpn_url]" << text;
    emit connectionError();
}

void ZyrVPNOrdersController::retryConnection()
{
    ZYR_ASSERT_MAIN_THREAD();
    qDebug() << "[vpn_url] get reply";
    // At most one request runs at a time; an older one ends silently.
    dropReply();
    m_isError = false;
    m_errorText.clear();
    if (m_url.isEmpty()) {
        fail(tr("The VPN orders address is not set"));
        return;
    }
    // QNetworkAccessManager also opens schemes such as file, so others are refused here. An
    // address typed without a scheme fails too.
    const QString scheme = m_url.scheme().toLower();
    if (!m_url.isValid() || (scheme != QLatin1String("http") && scheme != QLatin1String("https"))) {
        fail(tr("The VPN orders address is not an http or https address"));
        return;
    }
    QNetworkRequest request(m_url);
    request.setTransferTimeout(kTimeoutMs);
    request.setMaximumRedirectsAllowed(3);
    m_reply = m_manager->get(request);
    connect(m_reply, &QNetworkReply::finished, this, &ZyrVPNOrdersController::VPNOrdersReplyFinished);
    connect(m_reply, &QNetworkReply::errorOccurred, this,
            qOverload<QNetworkReply::NetworkError>(&ZyrVPNOrdersController::connectionError));
    connect(m_reply, &QNetworkReply::downloadProgress, this, [this](qint64 received, qint64 total) {
        // The total is -1 while the size is unknown, so the received count is needed as well.
        if (received > kMaxReplyBytes || total > kMaxReplyBytes) {
            // Dropped before fail(), whose signal may lead a listener to call retryConnection();
            // the new reply must not be the one dropped.
            dropReply();
            fail(tr("The VPN orders reply is larger than 1 MiB"));
        }
    });
}

void ZyrVPNOrdersController::VPNOrdersReplyFinished()
{
    ZYR_ASSERT_MAIN_THREAD();
    qDebug() << "[vpn_url] reply finished";
    auto* reply = qobject_cast<QNetworkReply*>(sender());
    // Ignores a reply that has since been replaced, and direct calls without a sender.
    if (!reply || reply != m_reply)
        return;
    m_reply = nullptr;
    reply->disconnect(this);
    reply->deleteLater();
    if (reply->error() != QNetworkReply::NoError)
        return; // reported by connectionError
    // Asking for one byte over the limit tells a body of exactly the limit, which is accepted,
    // from a larger one.
    const QByteArray body = reply->read(kMaxReplyBytes + 1);
    if (body.size() > kMaxReplyBytes) {
        fail(tr("The VPN orders reply is larger than 1 MiB"));
        return;
    }
    emit vpnOrdersReceived(body);
    m_lastDocument = body;
}

void ZyrVPNOrdersController::connectionError(QNetworkReply::NetworkError code)
{
    ZYR_ASSERT_MAIN_THREAD();
    qDebug() << "[vpn_url] reply error";
    QString text;
    if (auto* reply = qobject_cast<QNetworkReply*>(sender())) {
        if (reply != m_reply)
            return;
        // dropReply() disconnects before it aborts, so a cancellation arriving here comes from the
        // transfer timeout.
        text = code == QNetworkReply::OperationCanceledError ? tr("The VPN orders service did not answer within 15 s")
                                                             : reply->errorString();
        // With the reply disconnected, its later finished signal is not handled a second time.
        m_reply = nullptr;
        reply->disconnect(this);
        reply->deleteLater();
    }
    qDebug().noquote() << "QNetworkReply::NetworkError "
                       << QMetaEnum::fromType<QNetworkReply::NetworkError>().valueToKey(code) << "received";
    fail(text.isEmpty() ? tr("The VPN orders request failed") : text);
}
