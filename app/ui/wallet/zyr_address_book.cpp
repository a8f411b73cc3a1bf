// The address book; see zyr_address_book.h.
#include "app/ui/wallet/zyr_address_book.h"

#include "app/core/zyr_thread_checks.h"
#include "app/core/config_data_manager.h"
#include "app/json/wallet_interface.h"
#include "app/ui/wallet/zyr_seed_text.h"

#include <QDateTime>
#include <QDebug>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSettings>
#include <QUuid>

namespace {

const QLatin1String kTag("[AddressBook]");

}  // namespace

ZyrAddressBook::ZyrAddressBook(QObject* parent) : QObject(parent)
{
    ZYR_ASSERT_MAIN_THREAD();
    load();
    qInfo().noquote() << kTag << "Loaded" << m_contacts.size() << "contacts";
}

ZyrAddressBook::~ZyrAddressBook()
{
    // Saves through flush rather than save, so that closing the program keeps the guard for an
    // unreadable stored book.
    flush();
}

void ZyrAddressBook::flush()
{
    ZYR_ASSERT_MAIN_THREAD();
    // After a failed load the book in memory is empty, and saving it would replace the stored
    // value. Hence an error without a change writes nothing, while an error followed by one added
    // contact does write, as the user has then begun a new book.
    if (m_loadError.isEmpty() || m_changed)
        save();
}

bool ZyrAddressBook::parseStored(const QByteArray& stored, QJsonArray& out, QString& error)
{
    return ZyrSeedText::parseAddressBook(stored, out, error);
}

void ZyrAddressBook::load()
{
    ZYR_ASSERT_MAIN_THREAD();
    ConfigDataManger config;
    // Without settings the book simply starts empty; no load error is set, as nothing was found
    // unreadable.
    if (!config.settings)
        return;
    const QByteArray stored = config.settings->value(QLatin1String(SETTINGS_KEY)).toByteArray();
    // A missing key reads as an empty value too. This is the normal first start, so it must not
    // count as a parse failure, which would leave a copy and an error behind.
    if (stored.isEmpty()) {
        qInfo().noquote() << kTag << "No saved contacts, starting empty";
        return;
    }
    QJsonArray contacts;
    QString error;
    if (!parseStored(stored, contacts, error)) {
        // Kept aside, so neither this run nor a later one loses what the user had.
        const QString aside = QStringLiteral("%1_unreadable_%2")
                                  .arg(QLatin1String(SETTINGS_KEY),
                                       QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMddTHHmmss")));
        // The bytes are copied exactly as stored, under a second key; the value under the main key
        // stays where it is until the next save.
        config.settings->setValue(aside, stored);
        m_loadError = error;
        m_keptAs = aside;
        qWarning().noquote() << kTag << error << "- the stored book was kept under" << aside;
        // Leaves m_contacts empty and m_changed false, the pair that together with m_loadError
        // makes flush hold back.
        return;
    }
    m_contacts = contacts;
}

// Writes the whole array over the stored value without looking at m_loadError. The guard is in
// flush alone, so call this directly only after a real change to the book, as the methods below
// do.
void ZyrAddressBook::save()
{
    ZYR_ASSERT_MAIN_THREAD();
    ConfigDataManger config;  // written to its file when released
    if (config.settings)
        config.settings->setValue(QLatin1String(SETTINGS_KEY),
                                  QJsonDocument(m_contacts).toJson(QJsonDocument::Compact));
}

// Linear search; the position holds only until the array next changes, so callers use it at once
// and hand out ids instead. A contact without an id reads as having an empty one.
int ZyrAddressBook::indexOf(const QString& id) const
{
    for (int i = 0; i < m_contacts.size(); ++i)
        if (m_contacts.at(i).toObject().value(QStringLiteral("id")).toString() == id)
            return i;
    return -1;
}

QVariantList ZyrAddressBook::getContacts() const
{
    ZYR_ASSERT_MAIN_THREAD();
    return m_contacts.toVariantList();
}

QVariantList ZyrAddressBook::getContactsByNetwork(const QString& network) const
{
    ZYR_ASSERT_MAIN_THREAD();
    QVariantList out;
    for (const QJsonValue& c : m_contacts)
        if (c.toObject().value(QStringLiteral("network")).toString() == network)
            out << c.toObject().toVariantMap();
    return out;
}

// An unknown id gives an empty map, not an error.
QVariantMap ZyrAddressBook::getContact(const QString& id) const
{
    ZYR_ASSERT_MAIN_THREAD();
    const int at = indexOf(id);
    return at < 0 ? QVariantMap() : m_contacts.at(at).toObject().toVariantMap();
}

// The text must match exactly, letter case and spaces included; an empty result means that no
// contact has the address or that its name is empty.
QString ZyrAddressBook::findContactName(const QString& address) const
{
    ZYR_ASSERT_MAIN_THREAD();
    for (const QJsonValue& c : m_contacts)
        if (c.toObject().value(QStringLiteral("address")).toString() == address)
            return c.toObject().value(QStringLiteral("name")).toString();
    return QString();
}

bool ZyrAddressBook::isAddressValid(const QString& address)
{
    if (address.size() != kAddressLength)
        return false;
    // isDigit also accepts decimal digits of other scripts, such as U+0661, so the limit of 128
    // keeps to ASCII. After this loop each character is one byte in the string handed to the
    // parser.
    for (const QChar c : address)
        if (!(c.isDigit() && c.unicode() < 128) && !((c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z')))
            return false;
    // The parser has the last word: a negative version means it does not take the text as an
    // address.
    return ZyrWalletInterface::getAddressVersion(address.toStdString()) >= 0;
}

QString ZyrAddressBook::otherNetworkOf(const QString& address, const QString& network)
{
    // The address is trimmed here, unlike in isAddressValid, where one stray space makes the
    // length 105 and the text is refused.
    return QString::fromStdString(ZyrWalletInterface::otherNetworkOf(address.trimmed().toStdString(), network.toStdString()));
}

bool ZyrAddressBook::isAddressDuplicate(const QString& address, const QString& excludeId) const
{
    ZYR_ASSERT_MAIN_THREAD();
    for (const QJsonValue& c : m_contacts) {
        const QJsonObject o = c.toObject();
        // An update passes the contact's own id, so keeping its address unchanged is no duplicate.
        // New contacts pass none, and then any stored contact with an id counts.
        if (o.value(QStringLiteral("address")).toString() == address &&
            o.value(QStringLiteral("id")).toString() != excludeId)
            return true;
    }
    return false;
}

bool ZyrAddressBook::addContact(const QString& name, const QString& address, const QString& network,
                                const QString& notes)
{
    ZYR_ASSERT_MAIN_THREAD();
    // All checks come before the first change, so a refused contact leaves the book, the settings
    // and the listeners untouched. The address is stored as given, while name and notes are
    // trimmed.
    if (name.trimmed().isEmpty()) {
        qWarning().noquote() << kTag << "Cannot add contact with empty name";
        return false;
    }
    if (!isAddressValid(address)) {
        qWarning().noquote() << kTag << "Invalid address length/format:" << address.size();
        return false;
    }
    if (isAddressDuplicate(address)) {
        qWarning().noquote() << kTag << "Address already exists in address book";
        return false;
    }
    const QString id = QUuid::createUuid().toString(QUuid::WithoutBraces);
    m_contacts.append(QJsonObject{{"id", id},
                                  {"name", name.trimmed()},
                                  {"address", address},
                                  {"network", network},
                                  {"notes", notes.trimmed()}});
    // From here on flush may write even after a failed load. The book is saved before the signals
    // go out, so a slot that reads it, or the settings, finds the new contact.
    m_changed = true;
    save();
    qInfo().noquote() << kTag << "Contact added, id:" << id;  // the name is the user's, not the log's
    emit contactAdded(id);
    emit contactsChanged();
    return true;
}

bool ZyrAddressBook::keepRecipient(const QString& address, const QString& network)
{
    ZYR_ASSERT_MAIN_THREAD();
    if (!isAddressValid(address) || isAddressDuplicate(address))
        return false;
    // Counts the contacts that still carry the mark; a missing mark reads as false. With two of
    // them the next is named Recipient 3. The number is only a label, as contacts are told apart
    // by id.
    int kept = 0;
    for (const QJsonValue& c : std::as_const(m_contacts))
        kept += c.toObject().value(QStringLiteral("keptByWallet")).toBool() ? 1 : 0;
    // The network read from the address itself wins over the caller's, which serves only when no
    // name is found.
    const QString own = QString::fromStdString(ZyrWalletInterface::networkOf(address.toStdString()));
    const QString id = QUuid::createUuid().toString(QUuid::WithoutBraces);
    m_contacts.append(QJsonObject{{"id", id},
                                  {"name", tr("Recipient %1 (kept by the wallet)").arg(kept + 1)},
                                  {"address", address},
                                  {"network", own.isEmpty() ? network : own},
                                  {"notes", QString()},
                                  {"keptByWallet", true}});
    m_changed = true;
    save();
    qInfo().noquote() << kTag << "Recipient kept, id:" << id;
    emit contactAdded(id);
    emit contactsChanged();
    return true;
}

bool ZyrAddressBook::updateContact(const QString& id, const QString& name, const QString& address,
                                   const QString& network, const QString& notes)
{
    ZYR_ASSERT_MAIN_THREAD();
    if (name.trimmed().isEmpty()) {
        qWarning().noquote() << kTag << "Cannot update contact with empty name";
        return false;
    }
    if (!isAddressValid(address)) {
        qWarning().noquote() << kTag << "Invalid address for update";
        return false;
    }
    if (isAddressDuplicate(address, id)) {
        qWarning().noquote() << kTag << "Address already used by another contact";
        return false;
    }
    const int at = indexOf(id);
    if (at < 0) {
        qWarning().noquote() << kTag << "Contact not found for update, id:" << id;
        return false;
    }
    // toObject returns a copy, so the edits reach the book only through replace below. The id is
    // not touched and the position stays, so views keep the contact's place and identity.
    QJsonObject contact = m_contacts.at(at).toObject();
    contact.insert("name", name.trimmed());
    contact.insert("address", address);
    contact.insert("network", network);
    contact.insert("notes", notes.trimmed());
    contact.remove("keptByWallet");  // edited by the user: the user's contact from now on
    m_contacts.replace(at, contact);
    m_changed = true;
    save();
    qInfo().noquote() << kTag << "Contact updated, id:" << id;
    emit contactUpdated(id);
    emit contactsChanged();
    return true;
}

bool ZyrAddressBook::removeContact(const QString& id)
{
    ZYR_ASSERT_MAIN_THREAD();
    const int at = indexOf(id);
    if (at < 0) {
        qWarning().noquote() << kTag << "Contact not found for removal, id:" << id;
        return false;
    }
    // Later contacts move up by one, which is why the signals carry the id and not a position.
    m_contacts.removeAt(at);
    m_changed = true;
    save();
    qInfo().noquote() << kTag << "Contact removed, id:" << id;
    emit contactRemoved(id);
    // The signal for the one contact comes first, then the general one, which also tells QML to
    // read count again.
    emit contactsChanged();
    return true;
}
