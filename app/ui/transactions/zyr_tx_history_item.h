// One row of the transaction history as the user sees it: one transaction (or one queued
// operation not sent yet) of one wallet on one network, every amount already display text.
// The history cache and the transaction explorer module build these records from the
// node's history replies and the transaction queue; ZyrTxHistoryModel holds them.
//
// Key: tx_hash, network and date_to_secs (texts compared exactly), and queue_hash, which is
// empty for every row from the node: two queued operations without a transaction hash yet
// ("UNKNOWN") made in the same second are still two rows. Two records with the same key are
// equal whatever their other fields; hashCode() combines the same fields and lives in memory
// only. Default record: every text empty, date_to_secs 0, queue_position -1.
#pragma once

#include "app/ui/models/zyr_generic_item.h"
#include "app/ui/models/zyr_generic_model.h"

#include <QList>
#include <QMetaType>

class QJsonObject;
class ZyrJsonObject;

class ZyrTxHistoryItem : public ZyrGenericItem {
public:
    // The field table's order (roles 256 to 284).
    QString tx_status;
    QString tx_hash;
    QString atom;
    QString network;
    QString wallet_name;
    QString date;
    qint64 date_to_secs = 0;
    QString time;
    QString address;
    QString status;
    QString token;
    QString direction;
    QString value;
    QString m_value;
    QString m_token;
    QString m_direction;
    QString fee;
    QString fee_token;
    QString fee_net;
    QString fee_validator;
    QString service_fee;
    QString service_fee_token;
    QString queue_hash;
    QString x_value;
    QString x_token;
    QString x_direction;
    QString wallet_addr;
    int queue_position = -1;
    QString failure;  // why a queued operation failed (status "Error"); empty for every other row
    QString note;     // what stands in the way of a pending row's verdict (a silent node); else empty

    static std::span<const ZyrField<ZyrTxHistoryItem>> fieldTable();

    QVariant getFieldValue(const QString& name) const override;
    bool setFieldValue(const QString& name, const QVariant& value) override;
    int getFieldCount() const override;
    bool operator==(const ZyrGenericItem& other) const override;
    quint64 hashCode() const override;
    // The same key equality without the type test, for the list model's searches.
    bool operator==(const ZyrTxHistoryItem& other) const;

    // A record from one history or queue object of texts. A member that is absent or not a
    // string reads as an empty text; "date_to_secs" is decimal text (0 when it does not
    // read), "queue_position" an integer (-1 when absent or not an integer). "fee" is the
    // validator fee; the record's fee is validator fee + network fee, plus the service fee
    // when that has no token of its own or the fee's token. time is date_to_secs in local
    // time, "hh:mm:ss".
    static ZyrTxHistoryItem fromJson(const QJsonObject& object);
    static ZyrTxHistoryItem fromJson(const ZyrJsonObject& object);
};

using ZyrTxHistoryList = QList<ZyrTxHistoryItem>;

Q_DECLARE_TYPEINFO(ZyrTxHistoryItem, Q_RELOCATABLE_TYPE);
Q_DECLARE_METATYPE(ZyrTxHistoryItem)

extern template class ZyrGenericModel<ZyrTxHistoryItem>;
