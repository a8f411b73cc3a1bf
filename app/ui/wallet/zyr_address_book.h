// The user's named recipient addresses ("addressBook"), optionally tied to a network, kept in
// insertion order in the settings file under "address_book" as a compact JSON array of
// {"address", "id", "name", "network", "notes"}. Ids are random UUIDs fixed at creation.
//
// Only chain addresses that parse (checksum included) are accepted, and an address appears
// once in the book. A stored book that cannot be read is copied aside under a dated key
// ("address_book_unreadable_<UTC time>") and reported (loadError); the unreadable value is
// then never overwritten by the empty book: the book is saved again only after the user
// changes it. Main thread only.
#pragma once

#include "app/core/zyr_thread_checks.h"
#include <QJsonArray>
#include <QObject>
#include <QString>
#include <QVariantList>
#include <QVariantMap>

class ZyrAddressBook : public QObject {
    Q_OBJECT
    Q_PROPERTY(int count READ count NOTIFY contactsChanged)
    Q_PROPERTY(QString loadError READ loadError CONSTANT)
public:
    static constexpr char SETTINGS_KEY[] = "address_book";
    static constexpr int kAddressLength = 104;

    explicit ZyrAddressBook(QObject* parent = nullptr);
    ~ZyrAddressBook() override;

    Q_INVOKABLE QVariantList getContacts() const;
    Q_INVOKABLE QVariantList getContactsByNetwork(const QString& network) const;
    Q_INVOKABLE QVariantMap getContact(const QString& id) const;
    Q_INVOKABLE QString findContactName(const QString& address) const;
    Q_INVOKABLE bool addContact(const QString& name, const QString& address, const QString& network,
                                const QString& notes = QString());
    Q_INVOKABLE bool updateContact(const QString& id, const QString& name, const QString& address,
                                   const QString& network, const QString& notes = QString());
    Q_INVOKABLE bool removeContact(const QString& id);
    // A recipient the wallet keeps by itself after a transfer went out: named as the wallet's
    // own ("Recipient N (kept by the wallet)"), marked "keptByWallet", and filed under the
    // network its address is of (`network` when the wallet knows no name for that id); false
    // when it is no address or is in the book already.
    Q_INVOKABLE bool keepRecipient(const QString& address, const QString& network);
    // 104 letters and digits that parse as a chain address with a valid checksum.
    Q_INVOKABLE static bool isAddressValid(const QString& address);
    Q_INVOKABLE bool isAddressDuplicate(const QString& address, const QString& excludeId = QString()) const;
    // The network `address` is of when that is not `network`: its name where the wallet knows
    // its id, else the id ("0x…"); empty when it is of `network`, when it is no address, or
    // when the wallet knows no id for `network` (nothing to tell it by).
    Q_INVOKABLE static QString otherNetworkOf(const QString& address, const QString& network);
    int count() const { ZYR_ASSERT_MAIN_THREAD(); return m_contacts.size(); }
    // Why the stored book could not be read at start; empty when it could.
    QString loadError() const { ZYR_ASSERT_MAIN_THREAD(); return m_loadError; }
    // The settings key the unreadable book was kept under at start; empty when none was.
    QString keptAs() const { ZYR_ASSERT_MAIN_THREAD(); return m_keptAs; }

    void load();
    void save();
    // Writes the book as it is unless that could lose a stored book it could not read (see
    // above): the last save before the program ends, which ends without destructors; a change
    // a full disk refused earlier is written then.
    void flush();

    // The contacts of a stored value; false (and `error`) for a value that is no JSON array.
    static bool parseStored(const QByteArray& stored, QJsonArray& out, QString& error);

signals:
    void contactsChanged();
    void contactAdded(const QString& id);
    void contactRemoved(const QString& id);
    void contactUpdated(const QString& id);

private:
    int indexOf(const QString& id) const;

    QJsonArray m_contacts;
    QString m_loadError;
    QString m_keptAs;
    bool m_changed = false;  // changed since load: saving cannot lose a stored book
};
