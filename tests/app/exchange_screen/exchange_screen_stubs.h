// Stand-ins for what the exchange page reads besides the exchange module: the wallet module
// (one wallet, its balances and fees, the percent amounts) and the modules controller (the
// node works). Main thread only.
#pragma once

#include <QObject>
#include <QString>
#include <QVariantMap>

class ExchangeWalletStub : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString currentWalletName READ currentWalletName NOTIFY currentWalletChanged)
    Q_PROPERTY(int currentWalletIndex READ currentWalletIndex NOTIFY currentWalletChanged)
public:
    QVariantMap balances;
    QVariantMap fee{{QStringLiteral("validator_fee"), QStringLiteral("0.05")},
                    {QStringLiteral("network_fee"), QStringLiteral("0.01")},
                    {QStringLiteral("fee_ticker"), QStringLiteral("ZORB")}};

    QString currentWalletName() const { return QStringLiteral("w1"); }
    int currentWalletIndex() const { return 0; }
    Q_INVOKABLE QString getTokenBalance(const QString&, const QString& token, const QString& = QString()) const
    {
        return balances.value(token, QStringLiteral("0.0")).toString();
    }
    Q_INVOKABLE QVariantMap getFee(const QString&) const { return fee; }
    Q_INVOKABLE QVariant calculatePrecentAmount(const QVariantMap& params) const
    {
        lastPercent = params;
        return QStringLiteral("5.0");
    }
    mutable QVariantMap lastPercent;

signals:
    void currentWalletChanged();
    void walletsModelChanged(const QString& walletName);
    void listWalletChanged();
};

class ExchangeControllerStub : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool isNodeWorking READ isNodeWorking CONSTANT)
public:
    bool isNodeWorking() const { return true; }
};
