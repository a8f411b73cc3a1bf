// Stand-ins for the objects the DEX page reads besides the DEX module: the wallet module
// (one wallet with its balances, address and fees), the modules controller (node link and
// approval answers), the application (node mode, clipboard) and the transaction explorer's
// link. Main thread only.
#pragma once

#include <QObject>
#include <QString>
#include <QVariantMap>

class DexWalletStub : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString currentWalletName READ currentWalletName NOTIFY currentWalletChanged)
    Q_PROPERTY(QString currentNetworkName READ currentNetworkName CONSTANT)
public:
    QString wallet = QStringLiteral("w1");
    QString address = QStringLiteral("addrMine");
    QVariantMap balances{{QStringLiteral("ZORB"), QStringLiteral("100.0")}, {QStringLiteral("QAV"), QStringLiteral("50.0")}};
    QVariantMap fee{{QStringLiteral("validator_fee"), QStringLiteral("0.05")},
                    {QStringLiteral("network_fee"), QStringLiteral("0.01")},
                    {QStringLiteral("fee_ticker"), QStringLiteral("ZORB")},
                    {QStringLiteral("min_validator_fee"), QStringLiteral("0.01")},
                    {QStringLiteral("max_validator_fee"), QStringLiteral("1.0")}};

    QString currentWalletName() const { return wallet; }
    QString currentNetworkName() const { return QStringLiteral("Dunmoor"); }
    Q_INVOKABLE QString getTokenBalance(const QString&, const QString& token, const QString& = QString()) const
    {
        return balances.value(token).toString();
    }
    Q_INVOKABLE QString getAddressWallet(const QString&, const QString& = QString()) const { return address; }
    Q_INVOKABLE QVariantMap getFee(const QString&) const { return fee; }
    QString status = QStringLiteral("Active");
    Q_INVOKABLE QString getWalletStatus(const QString&) const { return status; }
    Q_INVOKABLE void updateFee(const QString&) {}

signals:
    void currentWalletChanged();
    void sigFeeUpdated();
    void tokenModelChanged();
    void rcvActivateOrDeactivateReply(const QVariant& reply);
};

class DexControllerStub : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool nodeIsConnected READ nodeIsConnected CONSTANT)
public:
    bool nodeIsConnected() const { return true; }
signals:
    void operationApproved(bool isApprove);
};

class DexAppStub : public QObject {
    Q_OBJECT
    Q_PROPERTY(int nodeMode READ nodeMode CONSTANT)
public:
    QString clipboard;
    int nodeMode() const { return 1; }
    Q_INVOKABLE void setClipboardText(const QString& text) { clipboard = text; }
};

// The transaction explorer module's link to the block explorer, with an invented address.
class DexExplorerStub : public QObject {
    Q_OBJECT
public:
    Q_INVOKABLE QString explorerUrl(const QString& hash, const QString& network) const
    {
        return QStringLiteral("https://scan.invalid/datum-details/") + hash + QStringLiteral("?net=") + network;
    }
};
