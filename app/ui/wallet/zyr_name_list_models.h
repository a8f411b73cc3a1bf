// Plain lists of the wallet and exchange screens: a list of names (networks, pair tokens) and
// the light exchange panel's token list. Both are refilled whole, in one reset.
#pragma once

#include "app/ui/models/zyr_field_table_model.h"

#include <QStringList>

struct ZyrStringListItem {
    QString name;
};

class ZyrStringListModel : public ZyrFieldTableModel<ZyrStringListModel, ZyrStringListItem> {
    Q_OBJECT
public:
    enum class FieldId {
        invalid = -1,
        name = 0
    };
    Q_ENUM(FieldId)

    explicit ZyrStringListModel(QObject* parent = nullptr);

    // Replaces every row with the strings, in their order.
    void setStringList(const QStringList& names);

    static const ZyrFieldTable& fieldTable();
    static QVariant _getValue(const Item& item, int fieldId);
    static void _setValue(Item& item, int fieldId, const QVariant& value);
    static QString keyOf(const Item& item) { return item.name; }

protected:
    QObject* makeBridge(int row) const override;
};

struct ZyrTokensItem {
    QString displayText;
    QString token;
    QString rate;
    QString type;
};

class ZyrTokensModel : public ZyrFieldTableModel<ZyrTokensModel, ZyrTokensItem> {
    Q_OBJECT
public:
    enum class FieldId {
        invalid = -1,
        displayText = 0,
        token = 256,
        rate = 257,
        type = 258
    };
    Q_ENUM(FieldId)

    explicit ZyrTokensModel(QObject* parent = nullptr);

    // Replaces every row with the given ones, in their order (the panel lists its "buy"
    // rows first, then its "sell" rows).
    void updateModel(const QList<Item>& rows);

    static const ZyrFieldTable& fieldTable();
    static QVariant _getValue(const Item& item, int fieldId);
    static void _setValue(Item& item, int fieldId, const QVariant& value);
    static QString keyOf(const Item& item) { return item.displayText; }

protected:
    QObject* makeBridge(int row) const override;
};

class ItemStringListBridge : public ZyrFieldRowBridge {
    Q_OBJECT
    Q_PROPERTY(QString name READ name NOTIFY nameChanged)
public:
    explicit ItemStringListBridge(QObject* parent = nullptr) : ZyrFieldRowBridge(parent) {}
    ItemStringListBridge(const ZyrStringListModel* model, int row);

    QString name() const { return text(int(ZyrStringListModel::FieldId::name)); }

signals:
    void nameChanged();
};

class ItemTokensListBridge : public ZyrFieldRowBridge {
    Q_OBJECT
    Q_PROPERTY(QString displayText READ displayText NOTIFY displayTextChanged)
    Q_PROPERTY(QString token READ token NOTIFY tokenChanged)
    Q_PROPERTY(QString rate READ rate NOTIFY rateChanged)
    Q_PROPERTY(QString type READ type NOTIFY typeChanged)
public:
    explicit ItemTokensListBridge(QObject* parent = nullptr) : ZyrFieldRowBridge(parent) {}
    ItemTokensListBridge(const ZyrTokensModel* model, int row);

    QString displayText() const { return text(int(ZyrTokensModel::FieldId::displayText)); }
    QString token() const { return text(int(ZyrTokensModel::FieldId::token)); }
    QString rate() const { return text(int(ZyrTokensModel::FieldId::rate)); }
    QString type() const { return text(int(ZyrTokensModel::FieldId::type)); }

signals:
    void displayTextChanged();
    void tokenChanged();
    void rateChanged();
    void typeChanged();
};

