// Withdrawals from shared funds that wait for the owners' signatures, with the votes seen so
// far, and the view of them that the screens use (one fund, optionally only the user's).
#pragma once

#include <QAbstractTableModel>
#include <QDateTime>
#include <QList>
#include <QMap>
#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <QSortFilterProxyModel>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <QVariantMap>

class ZyrSharedFundsWaitingOperationsModel : public QAbstractTableModel {
    Q_OBJECT
    Q_PROPERTY(int count READ size NOTIFY sizeChanged)
public:
    enum FieldId {
        invalid = -1,
        operationHash = Qt::DisplayRole,
        operationType = Qt::UserRole,
        operationData,
        outputs,
        createdTimestamp,
        votingStatus,
        votingStatusString,
        requiredSignatures,
        currentSignatures,
        parentSharedFundHash,
        network,
        createdDate,
        createdTime,
        isLoad,
    };
    Q_ENUM(FieldId)

    struct WaitingOperationItem {
        QString operationHash;
        QString operationType;
        QString parentSharedFundHash;
        QString network;
        QVariantMap operationData;
        QVariantList outputs;
        QMap<QString, bool> votingStatus;
        QString votingStatusString;
        int requiredSignatures = 0;
        int currentSignatures = 0;
        QDateTime createdTimestamp = QDateTime::currentDateTime();
        QString createdDate;
        QString createdTime;
        bool isLoad = false;
    };

    explicit ZyrSharedFundsWaitingOperationsModel(QObject* parent = nullptr) : QAbstractTableModel(parent) {}

    void addOperation(const WaitingOperationItem& item);
    void removeOperation(const QString& operationHash);
    void updateOperation(const QString& operationHash, const WaitingOperationItem& item);
    void updateOperationVoting(const QString& operationHash, const QString& ownerKeyHash, bool isSigned);
    bool hasUserVoted(const QString& operationHash, const QString& ownerKeyHash) const;
    WaitingOperationItem getOperationByHash(const QString& operationHash) const;
    QList<WaitingOperationItem> getOperationsForSharedFund(const QString& fundTxHash) const;
    WaitingOperationItem getItem(int index) const;
    QVariant get(int index) const { return QVariant(getVariantListItem(index)); }
    void clear();
    int size() const { return static_cast<int>(m_items.size()); }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    Q_INVOKABLE QVariantMap getVariantListItem(int index) const;
    Q_INVOKABLE QString getJsonStringItem(int index) const;

    // "A:1,B:0": each owner in key order with 1 when signed.
    static QString votingText(const QMap<QString, bool>& votes);

signals:
    void sizeChanged();
    void operationAdded(QString operationHash);
    void operationUpdated(QString operationHash);
    void operationRemoved(QString operationHash);

private:
    int rowOf(const QString& operationHash) const;
    QList<WaitingOperationItem> m_items;
};

// A read-only object view of one operation; nothing hands one out yet, QML may still name it.
class WaitingOperationBridge : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString operationHash READ operationHash NOTIFY operationHashChanged)
    Q_PROPERTY(QString operationType READ operationType NOTIFY operationTypeChanged)
    Q_PROPERTY(QVariantMap operationData READ operationData NOTIFY operationDataChanged)
    Q_PROPERTY(QDateTime createdTimestamp READ createdTimestamp NOTIFY createdTimestampChanged)
    Q_PROPERTY(QVariantMap votingStatus READ votingStatus NOTIFY votingStatusChanged)
    Q_PROPERTY(int requiredSignatures READ requiredSignatures NOTIFY requiredSignaturesChanged)
    Q_PROPERTY(int currentSignatures READ currentSignatures NOTIFY currentSignaturesChanged)
    Q_PROPERTY(QString parentSharedFundHash READ parentSharedFundHash NOTIFY parentSharedFundHashChanged)
public:
    struct Data {
        QPointer<const ZyrSharedFundsWaitingOperationsModel> model;
        ZyrSharedFundsWaitingOperationsModel::WaitingOperationItem item;
        bool hasItem = false;
        QModelIndex index;
        QModelIndex parentIndex;
    };
    explicit WaitingOperationBridge(QObject* parent = nullptr) : QObject(parent) {}
    explicit WaitingOperationBridge(Data data, QObject* parent = nullptr) : QObject(parent), m_data(std::move(data)) {}

    QString operationHash() const { return m_data.item.operationHash; }
    QString operationType() const { return m_data.item.operationType; }
    QVariantMap operationData() const { return m_data.item.operationData; }
    QDateTime createdTimestamp() const { return m_data.hasItem ? m_data.item.createdTimestamp : QDateTime(); }
    QVariantMap votingStatus() const;
    int requiredSignatures() const { return m_data.item.requiredSignatures; }
    int currentSignatures() const { return m_data.item.currentSignatures; }
    QString parentSharedFundHash() const { return m_data.item.parentSharedFundHash; }

signals:
    void operationHashChanged();
    void operationTypeChanged();
    void operationDataChanged();
    void createdTimestampChanged();
    void votingStatusChanged();
    void requiredSignaturesChanged();
    void currentSignaturesChanged();
    void parentSharedFundHashChanged();

private:
    Data m_data;
};

class ZyrSharedFundsWaitingOperationsProxyModel : public QSortFilterProxyModel {
    Q_OBJECT
    Q_PROPERTY(QString userPublicKeyHash READ userPublicKeyHash WRITE setUserPublicKeyHash NOTIFY userPublicKeyHashChanged)
    Q_PROPERTY(bool showOnlyUserOperations READ showOnlyUserOperations WRITE setShowOnlyUserOperations NOTIFY showOnlyUserOperationsChanged)
    Q_PROPERTY(QString txHash READ txHash WRITE setTxHash NOTIFY txHashChanged)
public:
    static constexpr int userNotVotedRole = Qt::UserRole + 5000;

    explicit ZyrSharedFundsWaitingOperationsProxyModel(QObject* parent = nullptr);

    QString userPublicKeyHash() const { return m_userPublicKeyHash; }
    void setUserPublicKeyHash(const QString& value);
    bool showOnlyUserOperations() const { return m_showOnlyUserOperations; }
    void setShowOnlyUserOperations(bool value);
    QString txHash() const { return m_txHash; }
    void setTxHash(const QString& value);

    void setSourceModel(QAbstractItemModel* model) override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

signals:
    void userPublicKeyHashChanged();
    void showOnlyUserOperationsChanged();
    void txHashChanged();

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const override;

private:
    void refreshUserNotVoted();

    QString m_userPublicKeyHash;
    QString m_txHash;
    bool m_showOnlyUserOperations = false;
    QMetaObject::Connection m_sourceConnection;
};
