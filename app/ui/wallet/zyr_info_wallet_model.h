// The networks of the current wallet: one row per network with the wallet's address there and
// a token balance model of its tokens, which the screens show as a nested list (role 259).
//
// Every token model is a child of this model, so the script engine never takes it over and
// never frees it while a row still lists it; a dropped row's token model is released only
// after its removal has been announced. Names that no row carries get one shared empty
// token model.
#pragma once

#include "app/commands/framework/zyr_wallet_info_types.h"
#include "app/ui/models/zyr_field_table_model.h"
#include "app/ui/wallet/zyr_tokens_wallet_model.h"

#include <QMap>
#include <QStringList>

struct ZyrInfoWalletItem {
    QString networkName;
    QString address;
    QString walletSign;
    bool isLoad = false;
    ZyrTokensWalletModel* networkTokensModel = nullptr;
};

class ZyrInfoWalletModel : public ZyrFieldTableModel<ZyrInfoWalletModel, ZyrInfoWalletItem> {
    Q_OBJECT
public:
    enum class FieldId {
        invalid = -1,
        networkName = 0,
        address = 256,
        walletSign = 257,
        isLoad = 258,
        networkTokensModel = 259
    };
    Q_ENUM(FieldId)

    explicit ZyrInfoWalletModel(QObject* parent = nullptr);

    // Merges a wallet's network map: known networks are refreshed in place, new ones
    // appended, networks missing from the map removed bottom up.
    void updateModel(const QMap<QString, CommonWallet::WalletNetworkInfo>& networks);
    // Appends an empty, unloaded row for the network.
    void addClearNetwork(const QString& networkName);
    Q_INVOKABLE void remove(int a_index);
    Q_INVOKABLE void clear();

    Q_INVOKABLE ZyrTokensWalletModel* getModel(int index) const;
    Q_INVOKABLE ZyrTokensWalletModel* getModel(const QString& networkName) const;
    // The tickers of the network's token rows that equal token1 or token2, in row order.
    Q_INVOKABLE QStringList getFilterModel(const QString& networkName, const QString& token1,
                                           const QString& token2) const;
    ZyrTokensWalletModel* emptyTokens() const { return m_emptyTokens; }

    static const ZyrFieldTable& fieldTable();
    static QVariant _getValue(const Item& item, int fieldId);
    static void _setValue(Item& item, int fieldId, const QVariant& value);
    static QString keyOf(const Item& item) { return item.networkName; }

protected:
    QObject* makeBridge(int row) const override;

private:
    ZyrTokensWalletModel* newTokens();
    void release(ZyrTokensWalletModel* tokens);

    ZyrTokensWalletModel* m_emptyTokens;
};

class ItemItemBridge : public ZyrFieldRowBridge {
    Q_OBJECT
    Q_PROPERTY(QString networkName READ networkName NOTIFY networkNameChanged)
    Q_PROPERTY(QString address READ address NOTIFY addressChanged)
    Q_PROPERTY(QString walletSign READ walletSign NOTIFY walletSignChanged)
    Q_PROPERTY(bool isLoad READ isLoad NOTIFY isLoadChanged)
    Q_PROPERTY(ZyrTokensWalletModel* networkTokensModel READ networkTokensModel NOTIFY networkTokensChanged)
public:
    explicit ItemItemBridge(QObject* parent = nullptr) : ZyrFieldRowBridge(parent) {}
    ItemItemBridge(const ZyrInfoWalletModel* model, int row);

    QString networkName() const { return text(int(ZyrInfoWalletModel::FieldId::networkName)); }
    QString address() const { return text(int(ZyrInfoWalletModel::FieldId::address)); }
    QString walletSign() const { return text(int(ZyrInfoWalletModel::FieldId::walletSign)); }
    bool isLoad() const { return flag(int(ZyrInfoWalletModel::FieldId::isLoad)); }
    // The row's token model; the model's shared empty one when the row has gone.
    ZyrTokensWalletModel* networkTokensModel() const;

signals:
    void networkNameChanged();
    void addressChanged();
    void walletSignChanged();
    void isLoadChanged();
    void networkTokensChanged();
};

