// Wallet operations of the wallet module: the commands it sends for creation, protection and
// activation, removal refused for node wallets, and export and import of wallet files.
#include "tests/app/command_answer.h"
#include "app/core/zyr_paths.h"
#include "app/json/wallet_interface.h"
#include "app/ui/common/zyr_service_controller_base.h"
#include "app/ui/wallet/zyr_data_manager.h"
#include "app/ui/wallet/zyr_module_wallet.h"
#include "app/ui/wallet/zyr_wallet_file_controller.h"
#include "tests/app/ui/wallet/caught_transport.h"
#include "tests/app/ui/wallet/wallet_module_host.h"

#include "app/core/zyr_module_host.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <sys/stat.h>

namespace {

// Drives the wallet module's operations with a transport that records commands instead of reaching
// a node. Creation, activation and removal are judged by the commands sent and the signals
// emitted, while export and import work on real wallet files made by the wallet code. Tests first
// fill the wallets manager with records, because export, removal and activation look a wallet up
// there by name. The fixture deletes the module before the members it points to, and its temporary
// folder goes with it. Imports land in the shared WALLET_PATH folder, which outlives a fixture.
struct OpsFixture {
    CaughtTransport transport;
    WalletTestServices services;
    WalletTestHost host;
    ZyrModuleWallet* module = nullptr;
    QTemporaryDir dir;

    OpsFixture()
    {
        // Must come before the module is built. The host gets no engine here, so the module also
        // has to work without QML.
        services.hub.configureManagers("remote", "/w", "/w/node", {});
        host.m_services = &services;
        module = new ZyrModuleWallet(&host);
    }
    ~OpsFixture() { delete module; }

    void setWallets(const QList<CommonWallet::WalletInfo>& list)
    {
        // Keyed by name, as the manager expects: two records with the same name would leave only
        // the later one.
        QMap<QString, CommonWallet::WalletInfo> map;
        for (const CommonWallet::WalletInfo& w : list)
            map.insert(w.walletName, w);
        services.hub.getWalletManager()->setWalletsInfo(map);
    }
};

// A bare record with no file behind it and no status, which is why the activation test reads an
// empty status until a reply changes it. The path is the folder of the wallet file, not the file
// itself.
CommonWallet::WalletInfo s_record(const QString& name, const QString& path, bool node = false)
{
    CommonWallet::WalletInfo w;
    w.walletName = name;
    w.path = path;
    w.isNodeWallet = node;
    return w;
}

// A real wallet file made by the wallet code itself.
QString s_makeWallet(const QString& folder, const QString& name)
{
    const auto made = ZyrWalletInterface::createWallet(name.toStdString(), folder.toStdString(), "sig_dil",
                                                       "0x" + std::string(64, 'a'), "");
    // An ASSERT would not compile in a function that returns a value. After a failure the path is
    // still returned, so the caller's next use of the file fails too.
    EXPECT_TRUE(made.first) << made.second;
    return folder + "/" + name + ".vwallet";
}

}  // namespace

TEST(WalletOperations, CreateWalletCommands)
{
    OpsFixture f;
    // The entries are name, signature type, seed hash, kind and an optional password. With fewer
    // than four the call ends before a command is sent.
    f.module->createWallet({"w1", "sig_dil", "0xAB"});
    EXPECT_TRUE(f.transport.sent.isEmpty()) << "three entries are not enough";
    f.module->createWallet({"w1", "sig_dil", "0xAB", "Wallet"});
    f.module->createWallet({"w1", "sig_dil", "0xAB", "Wallet", "pw"});
    f.module->createWallet({"w1", "sig_dil", "0xAB", "Node"});
    // The refused call left nothing behind, so index 0 is the plain wallet, 1 the one with a
    // password and 2 the node wallet.
    ASSERT_EQ(f.transport.sent.size(), 3);
    EXPECT_EQ(f.transport.sent[0].command, "ZyrCreateWalletCommand");
    EXPECT_FALSE(f.transport.sent[0].params.contains("wallet_password"));
    EXPECT_EQ(f.transport.sent[0].params.value("hash").toString(), "0xAB");
    // The wallet goes to WALLET_PATH, not to the "/w" folder the hub was configured with.
    EXPECT_EQ(f.transport.sent[0].params.value("wallet_path").toString(),
              Zyr::WalletDefines::WalletStorage::WALLET_PATH);
    EXPECT_EQ(f.transport.sent[1].params.value("wallet_password").toString(), "pw");
    EXPECT_EQ(f.transport.sent[2].command, "ZyrCreateWalletNodeCommand");

    QSignalSpy created(f.module, &ZyrModuleWallet::sigWalletCreate);
    // All four entries are present but the hash is empty. This case also sends no command, but it
    // is answered through sigWalletCreate, so the caller gets an error to show.
    f.module->createWallet({"w1", "sig_dil", "", "Wallet"});
    EXPECT_EQ(f.transport.sent.size(), 3) << "no seed material, no wallet";
    ASSERT_EQ(created.count(), 1);
    // QML reads the answer as a map.
    EXPECT_EQ(created.first().at(0).typeId(), QMetaType::QVariantMap);
    EXPECT_EQ(created.first().at(0).toMap().value("error").toString(), "No seed phrase or recovery file");
}

TEST(WalletOperations, RemovalWithANodeWalletRemovesNothing)
{
    OpsFixture f;
    f.setWallets({s_record("a", "/x"), s_record("n", "/node", true), s_record("c", "/x")});
    QSignalSpy errors(f.module, &ZyrModuleWallet::walletOperationError);
    // The node wallet stands in the middle on purpose. All names have to be checked before the
    // first command goes out; checking one at a time would already have removed "a" when "n" is
    // refused.
    f.module->removeWallet({"a", "n", "c"});
    ASSERT_EQ(errors.count(), 1);
    EXPECT_EQ(errors.last().at(0).toString(), "Remove error");
    EXPECT_TRUE(f.transport.named("ZyrRemoveWalletCommand").isEmpty());
}

TEST(WalletOperations, ActivationRepliesAnswerForTheirOwnWallet)
{
    OpsFixture f;
    f.setWallets({s_record("a", "/x"), s_record("n", "/node", true)});
    // Replies are held back instead of being answered at once, so the test decides their order.
    QList<std::function<void(const QVariant&)>> replies;
    // Takes over from the fixture's transport but still records into its list. The lambda refers
    // to locals of this test, so no command may be sent through it after the test ends.
    ZyrCommandClient::setTransport([&](const QString& command, const QVariantMap& params, ZyrCommandClient::Session,
                                       std::function<void(const ZyrJsonValue&)> onReplyValue,
                                       std::function<void(int, const QString&)>) {
            auto onReply = zyrTextReply(std::move(onReplyValue));
        f.transport.sent.append({command, params});
        replies << onReply;
    });
    f.module->activateOrDeactivateWallet("a", "activate", "pw", "60");
    f.module->activateOrDeactivateWallet("n", "deactivate");
    ASSERT_EQ(replies.size(), 2);
    EXPECT_TRUE(f.transport.sent[0].params.contains("wallet_path"));
    EXPECT_FALSE(f.transport.sent[1].params.contains("wallet_path")) << "a node wallet has no local path";
    // Both requests count as pending, in the order they were made, until their replies arrive.
    EXPECT_EQ(f.module->pendingActivations(), (QStringList{"a", "n"}));

    // The second request's reply comes first: it changes its own wallet only.
    replies[1](QVariant(QByteArray(R"({"result":{"success":true,"cmd":"deactivate"}})")));
    // The reply carries no wallet name, only the success flag and the command. The module has to
    // tie it to the request it belongs to; going by the oldest pending entry would have changed
    // "a" here.
    EXPECT_EQ(f.module->getWalletStatus("n"), "non-Active");
    EXPECT_EQ(f.module->getWalletStatus("a"), "");
    replies[0](QVariant(QByteArray(R"({"result":{"success":false,"cmd":"activate"}})")));
    EXPECT_EQ(f.module->getWalletStatus("a"), "") << "a failed activation changes nothing";
    // A failed reply ends the wait just as a successful one does, otherwise "a" would stay
    // pending.
    EXPECT_TRUE(f.module->pendingActivations().isEmpty());
}

TEST(WalletFileExport, ExportAndImport)
{
    OpsFixture f;
    // The source has a folder of its own, so the exported copies cannot collide with it.
    const QString home = f.dir.filePath("src");
    QDir().mkpath(home);
    const QString file = s_makeWallet(home, "w1");
    f.setWallets({s_record("w1", home), s_record("nodeW", "/node", true)});

    QSignalSpy ok(f.module, &ZyrModuleWallet::walletOperationSuccess);
    QSignalSpy bad(f.module, &ZyrModuleWallet::walletOperationError);
    QVariantMap r = f.module->exportWallet("w1", "file://" + f.dir.filePath("copy"));
    EXPECT_TRUE(r.value("success").toBool()) << r.value("error").toString().toStdString();
    QFile a(file), b(f.dir.filePath("copy.vwallet"));
    ASSERT_TRUE(a.open(QIODevice::ReadOnly) && b.open(QIODevice::ReadOnly));
    EXPECT_EQ(a.readAll(), b.readAll());
    // The ending is recognised in any letter case and kept as typed; a second .vwallet is not
    // appended.
    EXPECT_TRUE(f.module->exportWallet("w1", f.dir.filePath("Again.VWALLET")).value("success").toBool());
    EXPECT_TRUE(QFile::exists(f.dir.filePath("Again.VWALLET")));
    // Three different refusals: a node wallet, a destination that is not a local file, and a name
    // the manager does not know. The first two share one message, the last names the wallet.
    EXPECT_EQ(f.module->exportWallet("nodeW", f.dir.filePath("n")).value("error").toString(), "Export error");
    EXPECT_EQ(f.module->exportWallet("w1", "content://docs/w1").value("error").toString(), "Export error");
    EXPECT_EQ(f.module->exportWallet("ghost", f.dir.filePath("g")).value("error").toString(),
              "Wallet 'ghost' not found");
    // The successes are "copy" and "Again.VWALLET". Each refusal is also signalled, which gives
    // three errors.
    EXPECT_EQ(ok.count(), 2);
    EXPECT_EQ(bad.count(), 3);

    // Import: a file URL in, then the same file again.
    r = f.module->importWallet("file://" + f.dir.filePath("copy.vwallet"));
    EXPECT_TRUE(r.value("success").toBool()) << r.value("error").toString().toStdString();
    EXPECT_TRUE(QFile::exists(Zyr::WalletDefines::WalletStorage::WALLET_PATH + "/copy.vwallet"));
    EXPECT_TRUE(f.module->importWallet(f.dir.filePath("copy.vwallet"))
                    .value("error")
                    .toString()
                    .contains("a wallet named copy already exists"));

    // The first body is turned away by its file name, the second has the right ending and is
    // turned away by its content. Neither may leave a file in the wallet folder.
    struct Case {
        QByteArray body;
        const char* name;
        const char* error;
    } cases[] = {
        {"text", "w.txt", "Invalid file format"},
        {"not a wallet at all", "junk.vwallet", "The file is not a wallet file"},
    };
    for (const Case& c : cases) {
        QFile out(f.dir.filePath(c.name));
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(c.body);
        out.close();
        EXPECT_EQ(f.module->importWallet(f.dir.filePath(c.name)).value("error").toString(), c.error) << c.name;
        EXPECT_FALSE(QFile::exists(Zyr::WalletDefines::WalletStorage::WALLET_PATH + "/" + c.name));
    }
    // A file that does not exist gets the same message as one with the wrong ending.
    EXPECT_EQ(f.module->importWallet(f.dir.filePath("missing.vwallet")).value("error").toString(),
              "Invalid file format");
}

// An import is named as the list names wallet files, and never takes the place of a wallet
// that is there: "Savings.VWALLET" arrives as "Savings.vwallet" (so it is listed), and a second
// file of that name is refused with the first one's keys kept byte for byte.
TEST(WalletFileExport, ImportIsListedAndNeverReplacesAWallet)
{
    OpsFixture f;
    const QString home = f.dir.filePath("src");
    const QString other = f.dir.filePath("other");
    QDir().mkpath(home);
    QDir().mkpath(other);
    // The wallet code writes the ending in small letters, so the capital form has to be made by
    // renaming.
    ASSERT_TRUE(QFile::rename(s_makeWallet(home, "Savings"), home + "/Savings.VWALLET"));
    // Same name but another seed, so the two files hold different keys and a replacement would
    // show in the bytes compared at the end.
    const auto made = ZyrWalletInterface::createWallet("Savings", other.toStdString(), "sig_dil",
                                                       "0x" + std::string(64, 'b'), "");
    ASSERT_TRUE(made.first) << made.second;

    QVariantMap r = f.module->importWallet(home + "/Savings.VWALLET");
    ASSERT_TRUE(r.value("success").toBool()) << r.value("error").toString().toStdString();
    const QString folder = Zyr::WalletDefines::WalletStorage::WALLET_PATH;
    EXPECT_TRUE(QFile::exists(folder + "/Savings.vwallet"));
    EXPECT_FALSE(QFile::exists(folder + "/Savings.VWALLET"));
    const ZyrJsonArray list =
        ZyrJsonDocument::fromJson(ZyrWalletInterface::getWalletList({folder.toStdString()})).array();
    // Counts matches instead of stopping at the first, so a wallet listed twice would fail as
    // well.
    int listed = 0;
    for (int i = 0; i < list.size(); ++i)
        listed += list.at(i).toObject().value("name").toString() == "Savings";
    EXPECT_EQ(listed, 1);

    QFile kept(folder + "/Savings.vwallet");
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    const QByteArray before = kept.readAll();
    // Closed before the second import and opened again afterwards, so the comparison reads the
    // file anew from its start.
    kept.close();
    EXPECT_TRUE(f.module->importWallet(other + "/Savings.vwallet")
                    .value("error")
                    .toString()
                    .contains("a wallet named Savings already exists"));
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), before);
}

// An import never pushes the user's wallet out of use: a file whose name is one name with a
// wallet of the folder (another letter case, the other composition of "naïve" that an earlier
// version made), or looks like its name (a Cyrillic letter, fullwidth letters), or holds a
// character that cannot be seen or turns the text, is refused with words that say which
// wallet; nothing is copied and the existing wallet stays listed and usable.
TEST(WalletFileExport, AnImportUnderTheNameOfAWalletOrALookAlikeIsRefusedAndTheWalletStaysUsable)
{
    OpsFixture f;
    const QString folder = Zyr::WalletDefines::WalletStorage::WALLET_PATH;
    QDir().mkpath(folder);
    const QString nfd = QString::fromUtf8("nai\xCC\x88ve");  // i, U+0308: as an earlier version stored it
    s_makeWallet(folder, "Holiday");
    // Created under a plain name and then renamed, which puts the decomposed spelling on disk
    // whatever the wallet code does with names.
    ASSERT_TRUE(QFile::rename(s_makeWallet(folder, "naive-old"), folder + "/" + nfd + ".vwallet"));
    s_makeWallet(folder, "olga");
    const QString src = f.dir.filePath("src");
    QDir().mkpath(src);
    // Each case is a copy of this one valid wallet, so a refusal can only be due to the name.
    const QString source = s_makeWallet(src, "any");
    // The first two names equal an existing one once letter case and composition are evened out.
    // The next five only look alike: "0LGA" needs both steps, 0 read as O and then capitals as
    // small letters, to arrive at olga. The last two hold a character the message gives by its
    // code point.
    struct Case {
        const char* name;
        QString file;      // the imported file's name, without ".vwallet"
        const char* says;  // in the refusal
    } cases[] = {
        {"another letter case", "HOLIDAY", "a wallet named Holiday already exists"},
        {"the composed form", QString::fromUtf8("na\xC3\xAFve"), "already exists"},
        {"a Cyrillic letter", QString::fromUtf8("\xD0\xBElga"), "looks like the name of the wallet olga"},
        {"fullwidth letters", QString::fromUtf8("\xEF\xBC\xAFlga"), "looks like the name of the wallet olga"},
        {"a capital I for the l", "oIga", "looks like the name of the wallet olga"},
        {"capitals with a digit 0 for the O", "0LGA", "looks like the name of the wallet olga"},
        {"a digit 0 for the o", "0lga", "looks like the name of the wallet olga"},
        {"a zero-width space", QString::fromUtf8("olga\xE2\x80\x8B"), "(U+200B)"},
        {"a right-to-left override", QString::fromUtf8("ol\xE2\x80\xAEga"), "(U+202E)"},
    };
    // Asks the wallet code afresh on each call. A name missing from the map reads as false, so the
    // checks below fail both for a wallet that vanished and for one marked unreadable.
    const auto listed = [&] {
        QMap<QString, bool> usable;  // name -> listed without a reason it cannot be used
        const ZyrJsonArray list =
            ZyrJsonDocument::fromJson(ZyrWalletInterface::getWalletList({folder.toStdString()})).array();
        for (int i = 0; i < list.size(); ++i)
            usable.insert(QString::fromStdString(list.at(i).toObject().value("name").toString()),
                          !list.at(i).toObject().contains("unreadable"));
        return usable;
    };
    // Taken after the three wallets are made; it may also hold files of earlier tests, so the
    // folder is compared with this list and not with a fixed one.
    const QStringList before = QDir(folder).entryList(QDir::Files);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString file = src + "/" + c.file + ".vwallet";
        // QFile::copy does not overwrite, so a file already there under this name would make the
        // next line fail.
        QFile::remove(file);
        ASSERT_TRUE(QFile::copy(source, file));
        const QVariantMap r = f.module->importWallet(file);
        EXPECT_FALSE(r.value("success").toBool());
        EXPECT_TRUE(r.value("error").toString().contains(QString::fromUtf8(c.says))) << r.value("error").toString().toStdString();
        EXPECT_EQ(QDir(folder).entryList(QDir::Files), before) << "a file was copied in";
        const QMap<QString, bool> usable = listed();
        EXPECT_TRUE(usable.value("Holiday") && usable.value(nfd) && usable.value("olga"));
    }
    // A name of its own is imported as before.
    ASSERT_TRUE(QFile::copy(source, src + "/olgas-spare.vwallet"));
    // The name contains "olga" but is neither equal to it nor a look-alike, so the check must not
    // refuse by partial match.
    EXPECT_TRUE(f.module->importWallet(src + "/olgas-spare.vwallet").value("success").toBool());
    // Removes the import and the three wallets made here, but leaves files that other tests put
    // into the shared folder.
    for (const QString& name : QDir(folder).entryList(QDir::Files))
        if (!before.contains(name) || name.startsWith("Holiday") || name.startsWith("olga") || name.startsWith(nfd))
            QFile::remove(folder + "/" + name);
}

TEST(WalletFileExport, ExportReplacesAnOldFileOnlyOnceTheCopyIsWhole)
{
    OpsFixture f;
    const QString home = f.dir.filePath("src");
    const QString out = f.dir.filePath("out");
    QDir().mkpath(home);
    QDir().mkpath(out);
    const QString file = s_makeWallet(home, "w1");
    // "lost" is known to the manager, but its folder does not exist. The export therefore passes
    // the lookup by name and fails only when it needs the file.
    f.setWallets({s_record("w1", home), s_record("lost", f.dir.filePath("nowhere"))});
    const QString destination = out + "/mine.vwallet";
    // The file is closed when the lambda returns, so its content is on disk before the test goes
    // on. A failed assertion leaves only the lambda, not the test.
    const auto write = [](const QString& path, const QByteArray& body) {
        QFile old(path);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write(body);
    };
    // Tells a replaced file from a rewritten one: writing into the old file keeps its inode, while
    // renaming a new file over it brings another. Returns 0 if the file cannot be examined.
    const auto inode = [](const QString& path) {
        struct stat st {};
        return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_ino : ino_t(0);
    };
    write(destination, "the user's older copy");
    const ino_t before = inode(destination);

    // A wallet whose file is gone fails before the old copy is touched.
    EXPECT_EQ(f.module->exportWallet("lost", destination).value("error").toString(), "Source wallet file not found");
    QFile kept(destination);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), "the user's older copy");
    kept.close();

    // The new copy is written beside it and renamed over it: a new file, the wallet's bytes,
    // readable by its owner only, and nothing left behind.
    ASSERT_TRUE(f.module->exportWallet("w1", destination).value("success").toBool());
    // The old file still existed while the new one was written, so the two cannot have shared an
    // inode number.
    EXPECT_NE(inode(destination), before);
    QFile a(file), b(destination);
    ASSERT_TRUE(a.open(QIODevice::ReadOnly) && b.open(QIODevice::ReadOnly));
    EXPECT_EQ(a.readAll(), b.readAll());
    // Masks out all but the group and other read bits and expects none of them to be set.
    EXPECT_EQ(b.permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther), QFileDevice::Permissions());
    // Hidden files are included, so a temporary file whose name begins with a dot would be noticed
    // too.
    EXPECT_EQ(QDir(out).entryList(QDir::Files | QDir::Hidden), QStringList{"mine.vwallet"});
}
