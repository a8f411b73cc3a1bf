// The token balance list: one row per token of a wallet (in one network, or in all of them
// for the exchange screen), kept in token-name order and refreshed by a merge keyed by name.
#pragma once

#include "app/commands/framework/zyr_wallet_info_types.h"
#include "app/ui/models/zyr_field_table_model.h"

class ZyrTokensWalletItem {
public:
        bool isLoad = false;
        QString tokenName;
        QString value;
        QString valueMivanto;
        QString tiker;
        QString network;
        QString availableMivanto;
        QString availableCoins;
        bool unconfirmed = false;  // the node did not confirm the balance at the last refresh
        QString confirmedAt;       // when it last did, local "yyyy-MM-dd hh:mm"; empty when never
};

class ZyrTokensWalletModel : public ZyrFieldTableModel<ZyrTokensWalletModel, ZyrTokensWalletItem> {
    Q_OBJECT
public:
    enum class FieldId {
        invalid = -1,
        isLoad = 0,
        tokenName = 256,
        value = 257,
        valueMivanto = 258,
        tiker = 259,
        network = 260,
        availableMivanto = 261,
        availableCoins = 262,
        unconfirmed = 263,
        confirmedAt = 264
    };
    Q_ENUM(FieldId)

    explicit ZyrTokensWalletModel(QObject* parent = nullptr);

    // Merges a fresh token list: vanished names are removed bottom up, known names are
    // rewritten in place, new names are appended, then the rows are put in name order.
    void updateAllToken(const QList<CommonWallet::WalletTokensInfo>& tokens);
    void setDataFromOtherModel(const QList<Item>& items);
    // Appends one row without sorting.
    void addToken(const CommonWallet::WalletTokensInfo& info);
    void sortTokensByName();

    // Both overloads in one meta-object, so a script's get(number) reaches the row form.
    Q_INVOKABLE QVariant get(int a_index) const { return ZyrFieldTableModelBase::get(a_index); }
    Q_INVOKABLE QVariant get(const QString& tokenName) const;

    static Item fromInfo(const CommonWallet::WalletTokensInfo& info);
    static const ZyrFieldTable& fieldTable();
    static QVariant _getValue(const Item& item, int fieldId);
    static void _setValue(Item& item, int fieldId, const QVariant& value);
    // indexOf(item) matches the ticker; merges and get(name) match the token name.
    static QString keyOf(const Item& item) { return item.tiker; }
    int rowOfToken(const QString& tokenName) const;

protected:
    QObject* makeBridge(int row) const override;

private:
    void merge(const QList<Item>& incoming);
};

class ItemTokensBridge : public ZyrFieldRowBridge {
    Q_OBJECT
    Q_PROPERTY(bool isLoad READ isLoad NOTIFY isLoadChanged)
    Q_PROPERTY(QString tokenName READ tokenName NOTIFY tokenNameChanged)
    Q_PROPERTY(QString value READ value NOTIFY valueChanged)
    Q_PROPERTY(QString valueMivanto READ valueMivanto NOTIFY valueMivantoChanged)
    Q_PROPERTY(QString tiker READ tiker NOTIFY tikerChanged)
    Q_PROPERTY(QString network READ network NOTIFY networkChanged)
    Q_PROPERTY(QString availableMivanto READ availableMivanto NOTIFY availableMivantoChanged)
    Q_PROPERTY(QString availableCoins READ availableCoins NOTIFY availableCoinsChanged)
    Q_PROPERTY(bool unconfirmed READ unconfirmed NOTIFY unconfirmedChanged)
    Q_PROPERTY(QString confirmedAt READ confirmedAt NOTIFY confirmedAtChanged)
public:
    explicit ItemTokensBridge(QObject* parent = nullptr) : ZyrFieldRowBridge(parent) {}
    ItemTokensBridge(const ZyrTokensWalletModel* model, int row);

    bool isLoad() const { return flag(int(ZyrTokensWalletModel::FieldId::isLoad)); }
    QString tokenName() const { return text(int(ZyrTokensWalletModel::FieldId::tokenName)); }
    QString value() const { return text(int(ZyrTokensWalletModel::FieldId::value)); }
    QString valueMivanto() const { return text(int(ZyrTokensWalletModel::FieldId::valueMivanto)); }
    QString tiker() const { return text(int(ZyrTokensWalletModel::FieldId::tiker)); }
    QString network() const { return text(int(ZyrTokensWalletModel::FieldId::network)); }
    QString availableMivanto() const { return text(int(ZyrTokensWalletModel::FieldId::availableMivanto)); }
    QString availableCoins() const { return text(int(ZyrTokensWalletModel::FieldId::availableCoins)); }
    bool unconfirmed() const { return flag(int(ZyrTokensWalletModel::FieldId::unconfirmed)); }
    QString confirmedAt() const { return text(int(ZyrTokensWalletModel::FieldId::confirmedAt)); }

signals:
    void isLoadChanged();
    void tokenNameChanged();
    void valueChanged();
    void valueMivantoChanged();
    void tikerChanged();
    void networkChanged();
    void availableMivantoChanged();
    void availableCoinsChanged();
    void unconfirmedChanged();
    void confirmedAtChanged();
};

