// The certificate record: one row of the certificates screen's list
// (ZyrGenericModel<ZyrCertificateItem>, the source of the screen's filter proxy). A plain
// value record: no hash, so the model matches its rows by searching for the first equal one.
// Two records are equal when completeBaseName and directory are; the other fields are data.
#pragma once

#include "app/ui/models/zyr_generic_bridge.h"
#include "app/ui/models/zyr_generic_item.h"
#include "app/ui/models/zyr_generic_model.h"

#include <QMetaType>
#include <QVariantList>

struct ZyrCertificateItem {
    // The field table's order (roles 256 to 270).
    QString fileName;
    QString completeBaseName;
    QString filePath;
    QString directory;
    qint64 accessKeyType = 0;
    QString signature;
    qint64 privateKeySize = 0;
    qint64 publicKeySize = 0;
    qint64 metaSectionCount = 0;
    qint64 signatureChainSize = 0;
    QVariantList metadata;
    bool isDetailed = false;
    QString privacy;
    QString ownership;
    QString publicKey;

    static std::span<const ZyrField<ZyrCertificateItem>> fieldTable();

    QVariant getFieldValue(const QString& name) const;
    bool setFieldValue(const QString& name, const QVariant& value);
    bool operator==(const ZyrCertificateItem& other) const;
};

// Its members are implicitly shared Qt values, which may be moved in memory as they are: a
// row shift in the model is one memmove instead of a member-wise move per row.
Q_DECLARE_TYPEINFO(ZyrCertificateItem, Q_RELOCATABLE_TYPE);
Q_DECLARE_METATYPE(ZyrCertificateItem)

extern template class ZyrGenericModel<ZyrCertificateItem>;
extern template class ZyrGenericBridge<ZyrCertificateItem>;
using ZyrCertificatesModel = ZyrGenericModel<ZyrCertificateItem>;
