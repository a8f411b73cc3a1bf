// The shared-funds list: one row per shared fund of one network of one wallet, with a
// placeholder row ("Loading...") for a wallet whose networks have not arrived yet.
#pragma once

#include <QAbstractTableModel>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>

// A flat table held in m_items, where the list position is the row number. Each row is one Item,
// and FieldId addresses the same fields as Qt roles. ZyrSharedFundsReplies builds the fund rows
// from the node's list reply, and ZyrSharedFundsProxyModel sorts and filters them by reading whole
// records through getItem() instead of going through data() field by field. The count property is
// size(), announced by sizeChanged.
class ZyrSharedFundsModel : public QAbstractTableModel {
    Q_OBJECT
    Q_PROPERTY(int count READ size NOTIFY sizeChanged)
public:
    // These values double as item roles. publicKeyHash sits on Qt::DisplayRole (0), so a plain
    // view shows that field. The others count up from Qt::UserRole (256): walletName is 256,
    // walletPath 257, network 258. Inserting a name in the middle shifts the ones after it.
    enum FieldId {
        invalid = -1,
        publicKeyHash = Qt::DisplayRole,
        walletName = Qt::UserRole,
        walletPath,
        network,
        txHash,
        txHashFinal,
        tag,
        balance,
        token,
        creator,
        addr,
        creatorAddr,
        signatureThreshold,
        verificators,
        waitingOperationsCount,
        waitingOperationsHashes,
        ownerHashes,
        ownerAddrs,
        haveFunds,
    };
    Q_ENUM(FieldId)

    struct Item {
        QString publicKeyHash;
        QString walletName;
        // The list reader does not fill this, so a row built from a reply has an empty path unless
        // another step sets it.
        QString walletPath;
        QString network;
        QString txHash;
        QString txHashFinal;
        // The reply may carry several tags; the reader keeps the first one, or an empty text when
        // there are none.
        QString tag;
        // Kept as the reply's own text, such as "2.0", and not as a number, so no digits are lost
        // to floating point. The list reader lets in only texts that pass isCoinText().
        QString balance;
        QString token;
        QString creator;
        QString addr;
        QString creatorAddr;
        int signatureThreshold = 0;
        // The list reader sets this to the length of ownerHashes, so three owner hashes give 3; it
        // is not a field of the reply.
        int verificators = 0;
        // Read from its own reply field, independently of waitingOperationsHashes, so the two need
        // not agree.
        int waitingOperationsCount = 0;
        QStringList waitingOperationsHashes;
        QStringList ownerHashes;
        QStringList ownerAddrs;
        // True on rows read from a list reply. A row left at false is dropped by the proxy as soon
        // as a wallet or network filter is set, and is shown only while both are empty.
        bool haveFunds = false;
    };

    static const QString loadingText;  // "Loading..."

    explicit ZyrSharedFundsModel(QObject* parent = nullptr);

    void addItem(const Item& item);
    void addItems(const QList<Item>& items);
    void createWalletStructure(const QString& publicKeyHash, const QString& walletName, const QString& walletPath);
    void addNetworkAndAccounts(const QString& publicKeyHash, const QString& network, const QStringList& accounts);
    void replaceNetworkItems(const QString& publicKeyHash, const QString& network, const QList<Item>& items);
    void updateAccountDetails(const QString& txHash, const QString& network, const QVariantMap& details);
    void updateSingleItem(int index, const Item& item);
    void removeWalletItems(const QString& publicKeyHash);
    void removeNetworkItems(const QString& network);
    void clear();
    // Returns the record by value: changing the result leaves the row as it was, and
    // updateSingleItem() takes a changed record for an index.
    Item getItem(int index) const;
    Q_INVOKABLE QVariant get(int index) const;
    QStringList getCurrentWalletNetworks(const QString& publicKeyHash) const;
    QStringList getCurrentWalletPublicKeys() const;
    // Qt's list size is wider than int, while rows and the count property are int, hence the cast.
    int size() const { return static_cast<int>(m_items.size()); }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    Q_INVOKABLE QVariantMap getVariantListItem(int index) const;
    Q_INVOKABLE QString getJsonStringItem(int index) const;

    // The value of one field of a record, as the roles give it.
    static QVariant fieldValue(const Item& item, int fieldId);

signals:
    // The notifier of count. Bindings on count refresh on this signal and not on sigSizeChanged,
    // so a change in the number of rows has to emit it.
    void sizeChanged();
    void sigSizeChanged();
    void selectedWalletPublicKeyChanged();
    void accountDetailsUpdated(QString txHash, QString network, QVariantMap details);

private:
    enum class Match { wallet, network };
    void removeMatching(Match field, const QString& value);

    QList<Item> m_items;
};

// A read-only object view of one row. It keeps the model (guarded) and the row's record as it
// was when the bridge was made, so it never reads a row that has since been removed.
class ItemSharedFundsBridge : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString publicKeyHash READ publicKeyHash NOTIFY publicKeyHashChanged)
    Q_PROPERTY(QString walletName READ walletName NOTIFY walletNameChanged)
    Q_PROPERTY(QString walletPath READ walletPath NOTIFY walletPathChanged)
    Q_PROPERTY(QString network READ network NOTIFY networkChanged)
    Q_PROPERTY(QString txHash READ txHash NOTIFY txHashChanged)
    Q_PROPERTY(QString tag READ tag NOTIFY tagChanged)
    Q_PROPERTY(QString balance READ balance NOTIFY balanceChanged)
    Q_PROPERTY(QString token READ token NOTIFY tokenChanged)
    Q_PROPERTY(QString creator READ creator NOTIFY creatorChanged)
    Q_PROPERTY(QString addr READ addr NOTIFY addrChanged)
    Q_PROPERTY(QString creatorAddr READ creatorAddr NOTIFY creatorAddrChanged)
    Q_PROPERTY(int signatureThreshold READ signatureThreshold NOTIFY signatureThresholdChanged)
    Q_PROPERTY(int verificators READ verificators NOTIFY verificatorsChanged)
    Q_PROPERTY(int waitingOperationsCount READ waitingOperationsCount NOTIFY waitingOperationsCountChanged)
    Q_PROPERTY(QString txHashFinal READ txHashFinal NOTIFY txHashFinalChanged)
    Q_PROPERTY(QStringList waitingOperationsHashes READ waitingOperationsHashes NOTIFY waitingOperationsHashesChanged)
    Q_PROPERTY(QStringList ownerHashes READ ownerHashes NOTIFY ownerHashesChanged)
    Q_PROPERTY(QStringList ownerAddrs READ ownerAddrs NOTIFY ownerAddrsChanged)
    Q_PROPERTY(bool haveFunds READ haveFunds NOTIFY haveFundsChanged)
public:
    // Everything the bridge needs, gathered by whoever makes it. The property getters read item
    // alone and do not look at hasItem, so without a record they give the defaults: empty texts, 0
    // and false.
    struct Data {
        // QPointer turns null when the model is destroyed, so test it before use.
        QPointer<const ZyrSharedFundsModel> model;
        ZyrSharedFundsModel::Item item;
        bool hasItem = false;
        // Plain indexes, not persistent ones: Qt does not adjust them when rows are inserted,
        // removed or moved, so they describe the position at creation time only.
        QModelIndex index;
        QModelIndex parentIndex;
    };
    explicit ItemSharedFundsBridge(Data data, QObject* parent = nullptr) : QObject(parent), m_data(std::move(data)) {}
    // QObject cannot be copied, so this starts a fresh object and copies only the data. The copy
    // has no parent, whatever the original had, so its holder must see to its lifetime; signal
    // connections are not carried over.
    ItemSharedFundsBridge(const ItemSharedFundsBridge& other) : QObject(nullptr), m_data(other.m_data) {}

    QString publicKeyHash() const { return m_data.item.publicKeyHash; }
    QString walletName() const { return m_data.item.walletName; }
    QString walletPath() const { return m_data.item.walletPath; }
    QString network() const { return m_data.item.network; }
    QString txHash() const { return m_data.item.txHash; }
    QString tag() const { return m_data.item.tag; }
    QString balance() const { return m_data.item.balance; }
    QString token() const { return m_data.item.token; }
    QString creator() const { return m_data.item.creator; }
    QString addr() const { return m_data.item.addr; }
    QString creatorAddr() const { return m_data.item.creatorAddr; }
    int signatureThreshold() const { return m_data.item.signatureThreshold; }
    int verificators() const { return m_data.item.verificators; }
    int waitingOperationsCount() const { return m_data.item.waitingOperationsCount; }
    QString txHashFinal() const { return m_data.item.txHashFinal; }
    QStringList waitingOperationsHashes() const { return m_data.item.waitingOperationsHashes; }
    QStringList ownerHashes() const { return m_data.item.ownerHashes; }
    QStringList ownerAddrs() const { return m_data.item.ownerAddrs; }
    bool haveFunds() const { return m_data.item.haveFunds; }

signals:
    // These let QML bind to the properties without complaint. No member function changes m_data
    // after construction, so a bound value stays what it was at the start.
    void publicKeyHashChanged();
    void walletNameChanged();
    void walletPathChanged();
    void networkChanged();
    void txHashChanged();
    void tagChanged();
    void balanceChanged();
    void tokenChanged();
    void creatorChanged();
    void addrChanged();
    void creatorAddrChanged();
    void signatureThresholdChanged();
    void verificatorsChanged();
    void waitingOperationsCountChanged();
    void txHashFinalChanged();
    void waitingOperationsHashesChanged();
    void ownerHashesChanged();
    void ownerAddrsChanged();
    void haveFundsChanged();

private:
    Data m_data;
};
