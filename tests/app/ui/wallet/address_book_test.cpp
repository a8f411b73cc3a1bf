// The address book: chain addresses only, one contact per address, persistence in order with
// the same ids, an unreadable stored book kept aside and never overwritten by the empty one.
#include "app/core/config_data_manager.h"
#include "app/core/zyr_paths.h"
#include "app/json/wallet_interface.h"
#include "app/ui/wallet/zyr_address_book.h"
#include "sdk/core/zyr_file_write.h"

#include <gtest/gtest.h>

#include <QSettings>
#include <QDir>
#include <QFile>
#include <QSignalSpy>

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Addresses built from a public-key hash by the wallet code: valid checksums.
QString s_address(char digit, const char* network = "Dunmoor")
{
    return QString::fromStdString(
        ZyrWalletInterface::getAddressFromHash("0x" + std::string(64, digit), "sig_dil", network));
}

void s_store(const QVariant& value)
{
    ConfigDataManger config;
    for (const QString& key : config.settings->allKeys())
        if (key.startsWith("address_book"))
            config.settings->remove(key);
    if (value.isValid())
        config.settings->setValue(ZyrAddressBook::SETTINGS_KEY, value);
}

QStringList s_keys()
{
    ConfigDataManger config;
    return config.settings->allKeys().filter("address_book");
}

}  // namespace

TEST(AddressBook, AcceptsOnlyChainAddresses)
{
    s_store({});
    const QString good = s_address('1');
    ASSERT_EQ(good.size(), ZyrAddressBook::kAddressLength);
    QString badChecksum = good;
    badChecksum[50] = badChecksum[50] == 'A' ? 'B' : 'A';
    struct Case {
        QString address;
        bool valid;
    } cases[] = {
        {good, true},
        {good.left(103), false},
        {good + "A", false},
        {good.left(103) + "-", false},
        {good.left(103) + "_", false},
        {good.left(103) + QChar(0xE9), false},
        {QString(104, 'A'), false},  // the right length and alphabet, no address
        {badChecksum, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ZyrAddressBook::isAddressValid(c.address), c.valid) << c.address.toStdString();

    ZyrAddressBook book;
    EXPECT_FALSE(book.addContact("   ", good, "Dunmoor"));
    EXPECT_FALSE(book.addContact("x", good.left(103), "Dunmoor"));
    EXPECT_EQ(book.count(), 0);
}

TEST(AddressBook, DuplicatesAndUpdates)
{
    s_store({});
    ZyrAddressBook book;
    const QString a = s_address('1'), b = s_address('2');
    ASSERT_TRUE(book.addContact("  Ann  ", a, "Dunmoor", " note "));
    ASSERT_TRUE(book.addContact("Bob", b, "Pravon"));
    const QString annId = book.getContacts().at(0).toMap().value("id").toString();
    const QString bobId = book.getContacts().at(1).toMap().value("id").toString();
    EXPECT_EQ(annId.size(), 36);
    EXPECT_EQ(book.getContact(annId).value("name").toString(), "Ann");
    EXPECT_FALSE(book.addContact("Again", a, "Pravon")) << "the network does not matter";
    EXPECT_TRUE(book.isAddressDuplicate(a));
    EXPECT_FALSE(book.isAddressDuplicate(a, annId)) << "its own id is excluded";
    EXPECT_TRUE(book.updateContact(annId, "Anna", a, "Dunmoor"));
    EXPECT_EQ(book.getContact(annId).value("notes").toString(), "");
    EXPECT_FALSE(book.updateContact(bobId, "Bob", a, "Pravon"));
    EXPECT_EQ(book.findContactName(a), "Anna");
    EXPECT_EQ(book.getContactsByNetwork("Pravon").size(), 1);

    QSignalSpy changed(&book, &ZyrAddressBook::contactsChanged);
    EXPECT_FALSE(book.removeContact("no-such-id"));
    EXPECT_EQ(changed.count(), 0);
}

TEST(AddressBook, SurvivesARestartInOrder)
{
    s_store({});
    QStringList ids;
    {
        ZyrAddressBook book;
        ASSERT_TRUE(book.addContact("One", s_address('3'), "Dunmoor"));
        ASSERT_TRUE(book.addContact("Two", s_address('4'), "tolvik"));
        for (const QVariant& c : book.getContacts())
            ids << c.toMap().value("id").toString();
    }
    {
        ConfigDataManger config;
        const QByteArray stored = config.settings->value(ZyrAddressBook::SETTINGS_KEY).toByteArray();
        EXPECT_TRUE(stored.startsWith("[{\"address\":")) << stored.constData();
    }
    ZyrAddressBook again;
    ASSERT_EQ(again.count(), 2);
    EXPECT_EQ(again.getContacts().at(0).toMap().value("id").toString(), ids.at(0));
    EXPECT_EQ(again.getContacts().at(1).toMap().value("name").toString(), "Two");
}

TEST(AddressBook, UnreadableBookIsKeptAsideAndNotOverwritten)
{
    for (const QByteArray& stored : {QByteArray("{\"not\":\"a list\"}"), QByteArray("[{broken")}) {
        s_store(stored);
        QString keptAs;
        {
            ZyrAddressBook book;
            EXPECT_EQ(book.count(), 0);
            EXPECT_FALSE(book.loadError().isEmpty());
            keptAs = book.keptAs();  // what the start-up notice names
        }  // shutdown saves nothing over it
        ConfigDataManger config;
        EXPECT_EQ(config.settings->value(ZyrAddressBook::SETTINGS_KEY).toByteArray(), stored);
        const QStringList aside = s_keys().filter("_unreadable_");
        ASSERT_EQ(aside.size(), 1);
        EXPECT_EQ(config.settings->value(aside.first()).toByteArray(), stored);
        EXPECT_EQ(keptAs, aside.first());
    }
}

TEST(AddressBook, SavesTheSettingsFileWholeThroughARename)
{
    s_store({});
    const QString path = Zyr::WalletDefines::WalletStorage::DATA_PATH + "/config.conf";
    // A second name for the file as it is now: a file renamed over it leaves this one with the
    // old text, and its inode number cannot be handed to a newer file while the name holds it
    // (comparing bare inode numbers failed when a later save reused the number just freed).
    const QString held = Zyr::WalletDefines::WalletStorage::DATA_PATH + "/held-before-save";
    QFile::remove(held);
    ASSERT_EQ(::link(QFile::encodeName(path).constData(), QFile::encodeName(held).constData()), 0);
    const auto inode = [](const QString& name) {
        struct stat st {};
        return ::stat(QFile::encodeName(name).constData(), &st) == 0 ? st.st_ino : ino_t(0);
    };
    QFile before(held);
    ASSERT_TRUE(before.open(QIODevice::ReadOnly));
    const QByteArray oldText = before.readAll();
    before.close();
    {
        ZyrAddressBook book;
        ASSERT_TRUE(book.addContact("One", s_address('5'), "Dunmoor"));
    }
    EXPECT_NE(inode(path), inode(held)) << "a new file renamed over the old, not the old one rewritten in place";
    QFile old(held);
    ASSERT_TRUE(old.open(QIODevice::ReadOnly));
    EXPECT_EQ(old.readAll(), oldText) << "the old file was left as it was";
    old.close();
    QFile::remove(held);
    const QStringList left = QDir(Zyr::WalletDefines::WalletStorage::DATA_PATH)
                                 .entryList(QDir::Files | QDir::Hidden)
                                 .filter("config.conf");
    EXPECT_EQ(left, QStringList{"config.conf"}) << "no temporary file stays behind";
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(file.readAll().contains("address_book")) << "the saved book is in the file";
}

// A contact added while the disk is full is kept and written once the disk has room again:
// by the last save before the program ends (which runs no destructor), or when the book closes.
TEST(AddressBook, AContactAddedOnAFullDiskIsWrittenOnceThereIsRoom)
{
    s_store({});
    const QString address = s_address('7');
    // What the file on disk holds (the settings objects of one process share what they read).
    const auto stored = [] {
        QFile file(Zyr::WalletDefines::WalletStorage::DATA_PATH + "/config.conf");
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    };
    {
        ZyrAddressBook book;
        zyr_file_fault_set(ENOSPC, 0);
        EXPECT_TRUE(book.addContact("Halvern", address, "Dunmoor"));
        zyr_file_fault_set(0, 0);
        EXPECT_FALSE(stored().contains(address.toUtf8())) << "the full disk took nothing";
        book.flush();
        EXPECT_TRUE(stored().contains(address.toUtf8()));
        zyr_file_fault_set(ENOSPC, 0);
        EXPECT_TRUE(book.addContact("Pravon shop", s_address('8'), "Dunmoor"));
        zyr_file_fault_set(0, 0);
    }
    ZyrAddressBook reopened;
    EXPECT_EQ(reopened.findContactName(address), "Halvern");
    EXPECT_EQ(reopened.findContactName(s_address('8')), "Pravon shop");
}
