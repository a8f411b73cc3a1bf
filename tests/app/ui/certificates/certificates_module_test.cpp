// The certificates module and its filter model: records and ownership, the filter table,
// the list merge, the requests each action sends (captured at the command client's
// transport, answered by the test), the directory watching and the seed words.
#include "tests/app/command_answer.h"
#include "app/core/zyr_module_host.h"
#include "app/core/zyr_paths.h"
#include "app/node/zyr_node_mode.h"
#include "app/ui/certificates/zyr_certificates_proxy_model.h"
#include "app/ui/wallet/zyr_hash_manager.h"
#include "app/ui/certificates/zyr_module_certificates.h"
#include "app/ui/common/zyr_command_client.h"
#include "sdk/core/zyr_file_write.h"
#include "tests/support/zyr_test_time.h"

#include <gtest/gtest.h>

#include <QClipboard>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

#include <cerrno>
#include <utility>

namespace {

// Drives the certificates module, its filter model and the seed words without a running node: the
// host has no services or engine, and most tests install a transport that records requests instead
// of running them. Such a test calls a module action, inspects the newest entry in Transport::sent
// and answers it through that entry's reply; the module then updates its model and emits signals,
// which QSignalSpy counts. An action refused beforehand shows as an errorMessageSignal with no new
// entry. The CSR test leaves the transport out to reach the real dispatcher, and the copying and
// watching tests work on real folders.
class FakeHost : public ZyrModuleHost {
public:
    ZyrServiceControllerBase* services() const override { return nullptr; }
    QQmlApplicationEngine* engine() const override { return nullptr; }
    int getCountRestart() const override { return 0; }
    // Raises the host's signal by hand, so that a test can play a node-mode change.
    void modeChanged() { emit sigNodeModeChagned(); }
};

// One recorded request together with the callback that answers it. Calling reply runs the module's
// handler within that call, so a test can check the effects on the next line.
struct Sent {
    QString command;
    QVariantMap params;
    ZyrCommandClient::Session session;
    std::function<void(const QVariant&)> reply;
};

// Captures every request; the test answers them.
class Transport {
public:
    // The lambda keeps a pointer to this object, so it must stay in place for as long as it is
    // installed. The error callback is not kept: tests here answer through reply, refusals
    // included.
    Transport()
    {
        ZyrCommandClient::setTransport([this](const QString& c, const QVariantMap& p, ZyrCommandClient::Session s,
                                              std::function<void(const ZyrJsonValue&)> rValue, std::function<void(int, const QString&)>) {
            // Wraps the callback, which takes a parsed value, into one that takes text, so that a
            // test can answer with raw bytes, even ones that are no JSON.
            auto r = zyrTextReply(std::move(rValue));
            sent.push_back({c, p, s, std::move(r)});
        });
    }
    // Removes the lambda that points to this object. Left installed, it would be called on a
    // destroyed object by the next request, and the CSR test would not reach the real dispatcher.
    ~Transport() { ZyrCommandClient::setTransport({}); }
    QStringList commands() const
    {
        QStringList out;
        for (const Sent& s : sent)
            out << s.command;
        return out;
    }
    std::vector<Sent> sent;
};

// (Read when used: the folders are set while the program loads.)
#define kWalletPriv (Zyr::WalletDefines::WalletStorage::DEFAULT_CA_DIR)
#define kWalletShare (Zyr::WalletDefines::WalletStorage::SHARE_CA_DIR)
#define kNodePriv (QString::fromStdString(Zyr::UiSdkDefines::VortelineNode::DEFAULT_CA_DIR))
#define kNodeShare (QString::fromStdString(Zyr::UiSdkDefines::VortelineNode::SHARE_CA_DIR))

// One file as the list command reports it. Access 0 makes the record public, and the default 1
// makes it private.
QJsonObject s_entry(const QString& name, const QString& dir, int access = 1)
{
    return {{"fileName", name + ".vcert"}, {"completeBaseName", name}, {"filePath", dir + "/" + name + ".vcert"},
            {"directory", dir}, {"accessKeyType", access}};
}

// Wraps the entries as a successful command does: the command's own status, errorMessage and data
// sit inside the outer "result".
QByteArray s_list(const QJsonArray& entries)
{
    return QJsonDocument(QJsonObject{{"result", QJsonObject{{"status", "OK"}, {"errorMessage", ""}, {"data", entries}}}})
        .toJson();
}

// Writes each row as name@folder in model order, so one comparison covers both content and
// sorting. The wallet's folders are shortened: alpha in the private one reads "alpha@wp". Other
// folders appear in full.
QStringList s_rows(const ZyrCertificatesModel* m)
{
    QStringList rows;
    for (const ZyrCertificateItem& i : m->getItems())
        rows << i.completeBaseName + "@" + (i.directory == kWalletPriv ? "wp" : i.directory == kWalletShare ? "ws" : i.directory);
    return rows;
}

}  // namespace

TEST(CertificatesModel, RecordsOwnershipAndTheFilterTable)
{
    ZyrCertificateItem shared = ZyrModuleCertificates::createCertificateItem(s_entry("alpha", kWalletShare, 0).toVariantMap());
    EXPECT_EQ(shared.ownership, "wallet");
    EXPECT_EQ(shared.privacy, "public");
    EXPECT_FALSE(shared.isDetailed);
    // Of the values tried, 0 alone means public; a negative one falls on the private side.
    EXPECT_EQ(ZyrModuleCertificates::determinePrivacy(-1), "private");
    EXPECT_EQ(ZyrModuleCertificates::determinePrivacy(1), "private");

    // Directory spellings: a trailing separator and "." segments still match (Linux paths
    // are case-sensitive, so another letter case is another directory here).
    EXPECT_EQ(ZyrModuleCertificates::determineOwnership(kNodePriv + "/"), "node");
    EXPECT_EQ(ZyrModuleCertificates::determineOwnership(kNodeShare + "/./"), "node");
    // The ".." leaves the folder and "private" enters it again, so a match needs the path
    // resolved, not just a trailing separator dropped.
    EXPECT_EQ(ZyrModuleCertificates::determineOwnership(kWalletPriv + "/../private"), "wallet");
    EXPECT_EQ(ZyrModuleCertificates::determineOwnership("/tmp/elsewhere"), "unknown");
    EXPECT_EQ(ZyrModuleCertificates::determineOwnership(""), "unknown");
#if !defined(Q_OS_WIN) && !defined(Q_OS_MACOS)
    EXPECT_EQ(ZyrModuleCertificates::determineOwnership(kWalletPriv.toUpper()), "unknown");
#endif

    // Changes the ownership alone: the copy stays public, so the two lists below differ just by
    // the filters that ask for an owner.
    ZyrCertificateItem unknown = shared;
    unknown.ownership = "unknown";
    const QStringList all = {"all", "w_cert", "n_cert", "pub_w_cert", "priv_w_cert", "pub_n_cert", "priv_n_cert",
                             "all_public", "all_private"};
    QStringList passShared, passUnknown;
    for (const QString& f : all) {
        if (ZyrCertificatesProxyModel::matches(shared, f, ""))
            passShared << f;
        if (ZyrCertificatesProxyModel::matches(unknown, f, ""))
            passUnknown << f;
    }
    // A filter passes when every part it names fits: w_cert asks for the wallet, all_public for
    // the privacy, pub_w_cert for both. Without a known owner the record loses w_cert and
    // pub_w_cert but keeps all_public.
    EXPECT_EQ(passShared, (QStringList{"all", "w_cert", "pub_w_cert", "all_public"}));
    EXPECT_EQ(passUnknown, (QStringList{"all", "all_public"}));
    // An unknown filter name hides nothing, and the name filter matches any part of the name in
    // either letter case: "LPH" is found in "alpha".
    EXPECT_TRUE(ZyrCertificatesProxyModel::matches(shared, "no-such-filter", "LPH"));
    EXPECT_FALSE(ZyrCertificatesProxyModel::matches(shared, "all", "beta"));

    // Details without "publicKey" still make the record detailed.
    ZyrCertificateItem detailed = shared;
    // Planted to show that details replace this field: a reply without a key empties it instead of
    // leaving 0xOLD beside the new signature.
    detailed.publicKey = "0xOLD";
    ZyrModuleCertificates::updateCertificateItemWithDetails(
        detailed, {{"signature", "sig_dil"}, {"publicKeySize", 1312}, {"metadata", QVariantList{QVariantMap{{"key", "a2_domain"}}}}});
    EXPECT_TRUE(detailed.isDetailed);
    EXPECT_EQ(detailed.publicKey, "");
    EXPECT_EQ(detailed.publicKeySize, 1312);
    // The folder is not among the details and must survive them, being half of the record's key.
    EXPECT_EQ(detailed.directory, kWalletShare);
}

TEST(CertificatesModel, ProxySignalsAndRowAccess)
{
    FakeHost host;
    Transport transport;
    ZyrModuleCertificates module(&host);
    ZyrCertificatesProxyModel* proxy = module.filterModel();
    // alpha is public and beta private, both in wallet folders, so pub_w_cert hides beta alone.
    module.certificateModel()->insert(0, ZyrModuleCertificates::createCertificateItem(s_entry("alpha", kWalletShare, 0).toVariantMap()));
    module.certificateModel()->insert(1, ZyrModuleCertificates::createCertificateItem(s_entry("beta", kWalletPriv).toVariantMap()));
    EXPECT_EQ(proxy->getCount(), 2);

    QStringList order;
    QObject::connect(proxy, &ZyrCertificatesProxyModel::filterTypeChanged, [&]() { order << "type"; });
    QObject::connect(proxy, &ZyrCertificatesProxyModel::sizeChanged, [&]() { order << "size"; });
    QObject::connect(proxy, &ZyrCertificatesProxyModel::countChanged, [&]() { order << "count"; });
    // "all" is already the filter in force, and setting the same value again emits nothing.
    proxy->setFilterType("all");
    EXPECT_TRUE(order.isEmpty());
    proxy->setFilterType("pub_w_cert");
    // Compared from the first "type" on, so signals sent before it do not matter. After it, size
    // and count must follow once each, in this order.
    EXPECT_EQ(order.mid(order.indexOf("type")), (QStringList{"type", "size", "count"}));
    EXPECT_EQ(proxy->getCount(), 1);
    EXPECT_EQ(proxy->get(0).value("completeBaseName"), "alpha");
    EXPECT_EQ(proxy->get(0).size(), 15);
    EXPECT_TRUE(proxy->get(-1).isEmpty());
    // Rows are counted in the filtered list: beta still sits at row 1 of the source model, but
    // with one row visible, index 1 is past the end.
    EXPECT_TRUE(proxy->get(proxy->getCount()).isEmpty());
    EXPECT_TRUE(proxy->getObject(1).isEmpty());
    // A hidden row is not handed out by its path.
    EXPECT_TRUE(proxy->getObjectByFilePath(kWalletPriv + "/beta.vcert").isEmpty());
    EXPECT_EQ(proxy->getObjectByFilePath(kWalletShare + "/alpha.vcert").value("privacy"), "public");
    EXPECT_TRUE(proxy->getObjectByFilePath("").isEmpty());

    proxy->setNameFilter("ALP");
    // The two filters work together: "all" alone would show both rows, while the name filter still
    // in force leaves alpha.
    proxy->setFilterType("all");
    EXPECT_EQ(proxy->getCount(), 1);
    // Sets both filters in one call; the empty name lifts the "ALP" filter, and beta is back.
    proxy->setFilters("all", "");
    EXPECT_EQ(proxy->getCount(), 2);
}

TEST(CertificatesModule, ListMergeKeepsDetailsAndFollowsMoves)
{
    FakeHost host;
    Transport transport;
    ZyrModuleCertificates module(&host);
    ZyrCertificatesModel* model = module.certificateModel();
    module.getCertificateList();
    ASSERT_EQ(transport.sent.size(), 1u);
    EXPECT_EQ(transport.sent[0].command, "GetCertificateListCommand");
    EXPECT_EQ(transport.sent[0].params.value("customPaths").toStringList(), ZyrModuleCertificates::certificateDirectories());

    // gamma is sent first but listed last, as the model sorts by name. The two alphas are separate
    // records, because their folders differ.
    const QJsonArray first = {s_entry("gamma", kWalletPriv), s_entry("alpha", kWalletPriv), s_entry("alpha", kWalletShare, 0)};
    QSignalSpy listed(&module, &ZyrModuleCertificates::getCertificateListResult);
    transport.sent[0].reply(s_list(first));
    EXPECT_EQ(s_rows(model), (QStringList{"alpha@wp", "alpha@ws", "gamma@wp"}));
    ASSERT_EQ(listed.count(), 1);
    EXPECT_EQ(listed.first().at(0).typeId(), QMetaType::QVariantMap);

    // Details, then an identical list: nothing removed or inserted, details kept.
    QSignalSpy dumped(&module, &ZyrModuleCertificates::dumUpdated);
    // After sorting, gamma is row 2, the row whose flag is checked below.
    module.dumpCertificate({{"pathCert", kWalletPriv + "/gamma.vcert"}});
    ASSERT_EQ(transport.sent.back().command, "DumpCertificateCommand");
    transport.sent.back().reply(QJsonDocument(QJsonObject{{"result", QJsonObject{{"status", "OK"}, {"data",
        QJsonObject{{"filePath", kWalletPriv + "/gamma.vcert"}, {"signature", "sig_falcon"}, {"publicKey", "0xAB"}}}}}}).toJson());
    ASSERT_EQ(dumped.count(), 1);
    EXPECT_TRUE(model->at(2).isDetailed);

    // Created after the first list has been merged, so both counters start at 0 and see just the
    // later merges.
    QSignalSpy inserted(model, &QAbstractItemModel::rowsInserted);
    QSignalSpy removed(model, &QAbstractItemModel::rowsRemoved);
    module.getCertificateList();
    transport.sent.back().reply(s_list(first));
    EXPECT_EQ(inserted.count() + removed.count(), 0);
    // List entries carry no signature, so finding it here means the merge kept the old record
    // rather than putting the bare entry in its place.
    EXPECT_EQ(model->at(2).signature, "sig_falcon");

    // gamma moved to the shared directory: one removal, one undetailed insertion.
    module.getCertificateList();
    // gamma's key changes with its folder, so nothing carries over from the old row. Both alphas
    // keep their keys and cause no signal, hence exactly one removal and one insertion.
    transport.sent.back().reply(s_list({s_entry("gamma", kWalletShare, 0), s_entry("alpha", kWalletPriv), s_entry("alpha", kWalletShare, 0)}));
    EXPECT_EQ(removed.count(), 1);
    EXPECT_EQ(inserted.count(), 1);
    EXPECT_EQ(s_rows(model), (QStringList{"alpha@wp", "alpha@ws", "gamma@ws"}));
    EXPECT_FALSE(model->at(2).isDetailed);

    // FAIL, no JSON, a refusal: the list stays and no error message is raised.
    QSignalSpy errors(&module, &ZyrModuleCertificates::errorMessageSignal);
    // Three different failures: a well-formed reply whose own status is FAIL, text that does not
    // parse, and an error reply with a code and no "result".
    for (const QByteArray& bad : {QByteArray(R"({"result":{"status":"FAIL","errorMessage":"x","data":{}}})"),
                                  QByteArray("not json"), QByteArray(R"({"error":"refused","errorCode":-32602})")}) {
        module.getCertificateList();
        transport.sent.back().reply(bad);
    }
    EXPECT_EQ(model->size(), 3);
    EXPECT_EQ(errors.count(), 0);
    // Three good lists and three bad ones: the result signal is sent for a failed listing too, so
    // a receiver has to look at the reply's status.
    EXPECT_EQ(listed.count(), 6);

    // A dump of a file no longer listed changes nothing.
    module.dumpCertificate({});
    transport.sent.back().reply(QJsonDocument(QJsonObject{{"result", QJsonObject{{"status", "OK"}, {"data",
        QJsonObject{{"filePath", kWalletPriv + "/gamma.vcert"}, {"signature", "sig_dil"}}}}}}).toJson());
    // Still the 1 from gamma's first dump: the path in this reply left the list when gamma moved,
    // so no row takes the signature and no signal goes out.
    EXPECT_EQ(dumped.count(), 1);

    // A node-mode change empties the list.
    host.modeChanged();
    EXPECT_EQ(model->size(), 0);
}

TEST(CertificatesModule, ActionsSendTheirCommandsOrRefuseFirst)
{
    FakeHost host;
    Transport transport;
    ZyrModuleCertificates module(&host);
    // The name is taken in a node folder, and the import below goes to the wallet: names are
    // compared across folders, not just within the destination.
    module.certificateModel()->insert(0, ZyrModuleCertificates::createCertificateItem(s_entry("taken", kNodePriv).toVariantMap()));
    QSignalSpy errors(&module, &ZyrModuleCertificates::errorMessageSignal);

    // Import of a listed name: refused before any command.
    module.copyCertificate("/tmp/import/taken.vcert", "Wallet");
    ASSERT_EQ(errors.count(), 1);
    // takeFirst also removes the entry, so each later takeFirst reads the error of the call just
    // before it.
    EXPECT_EQ(errors.takeFirst().at(0).toString(), "Certificate name already exists");
    module.copyCertificate("/tmp/import/note.txt", "Wallet");
    EXPECT_EQ(errors.takeFirst().at(0).toString(), "Incorrect certificate path");
    // The suffix is right but no name stands before it, which counts as a bad path.
    module.removeCertificate("/tmp/.vcert");
    EXPECT_EQ(errors.takeFirst().at(0).toString(), "Incorrect certificate path");
    EXPECT_FALSE(module.dataCheck({}));
    EXPECT_EQ(errors.takeFirst().at(0).toString(), "The certificate name is not specified.");
    // Covers all four refusals above: none of them sent a command.
    EXPECT_TRUE(transport.sent.empty());

    // A file URL is accepted and becomes a local path. The suffix may be in capitals, "Fresh"
    // keeps its letter case as the certificate name, and "Node" becomes the node's private folder.
    module.copyCertificate(QUrl::fromLocalFile("/tmp/import/Fresh.VCERT").toString(), "Node");
    ASSERT_EQ(transport.sent.size(), 1u);
    EXPECT_EQ(transport.sent[0].command, "CopyCertificateCommand");
    EXPECT_EQ(transport.sent[0].params,
              (QVariantMap{{"certName", "Fresh"}, {"pathCert", "/tmp/import/Fresh.VCERT"}, {"distPathCert", kNodePriv}}));
    EXPECT_EQ(transport.sent[0].session, ZyrCommandClient::Session::UI);

    module.createCertificate({{"certName", "n1"}, {"signCert", "sig_dil"}});  // no storage: the wallet
    EXPECT_EQ(transport.sent.back().command, "CreateCertificateDirectCommand");
    EXPECT_EQ(transport.sent.back().params.value("pathCert"), kWalletPriv);
    // For the wallet, the storage choice shows in the command and in pathCert, and the key itself
    // is not passed on.
    EXPECT_FALSE(transport.sent.back().params.contains("storage"));
    // Node storage uses the other command, which gets no folder from the module.
    module.createCertificate({{"certName", "n2"}, {"storage", "Node"}});
    EXPECT_EQ(transport.sent.back().command, "CreateCertificateCommand");
    EXPECT_FALSE(transport.sent.back().params.contains("pathCert"));

    // The folder of the source picks the command. From the node's private folder no destination is
    // sent; from its shared folder the direct command is used, with the wallet's shared folder as
    // destination.
    module.exportCertificate(kNodePriv + "/mine.vcert");
    EXPECT_EQ(transport.sent.back().command, "ExportPublicCertificateToFileCommand");
    EXPECT_FALSE(transport.sent.back().params.contains("distPathCert"));
    module.exportCertificate(kNodeShare + "/theirs.vcert");
    EXPECT_EQ(transport.sent.back().command, "ExportPublicCertificateToFileDirectCommand");
    EXPECT_EQ(transport.sent.back().params.value("distPathCert"), kWalletShare);

    module.removeCertificate(kWalletPriv + "/old.vcert");
    EXPECT_EQ(transport.sent.back().params,
              (QVariantMap{{"certName", "old"}, {"pathCert", kWalletPriv + "/old.vcert"}}));

    // Replies leave unchanged through their signals, as maps QML reads; a refusal too.
    QSignalSpy removed(&module, &ZyrModuleCertificates::removeCertificateResult);
    // A FAIL status arrives through the action's result signal, with the command's message inside
    // the map.
    transport.sent.back().reply(R"({"result":{"status":"FAIL","errorMessage":"gone","data":{}}})");
    ASSERT_EQ(removed.count(), 1);
    ASSERT_EQ(removed.first().at(0).typeId(), QMetaType::QVariantMap);
    const QVariantMap reply = removed.first().at(0).toMap();
    EXPECT_EQ(reply.value("result").toMap().value("errorMessage").toString(), "gone");
}

TEST(CertificatesModule, CsrRequestsAnswerWithTheDispatchersRefusal)
{
    FakeHost host;
    ZyrModuleCertificates module(&host);  // the real dispatcher: no such command is registered
    QSignalSpy generated(&module, &ZyrModuleCertificates::generateCsrResult);
    QSignalSpy signedCsr(&module, &ZyrModuleCertificates::signCsrResult);
    module.generateCsr();
    module.signCsr();
    // Waits until both answers are in, so the test assumes nothing about their order or timing.
    ASSERT_TRUE(QTest::qWaitFor([&]() { return generated.count() == 1 && signedCsr.count() == 1; }, zyr_test::scaled_ms(5000)));
    for (const QSignalSpy* spy : {&generated, &signedCsr}) {
        const QVariantMap reply = spy->first().at(0).toMap();
        EXPECT_FALSE(reply.value("error").toString().isEmpty());
        EXPECT_NE(reply.value("errorCode").toInt(), 0);
    }
}

TEST(CertificatesModule, CopyToAFolderNeverOverwrites)
{
    FakeHost host;
    Transport transport;
    ZyrModuleCertificates module(&host);
    QTemporaryDir tmp;
    const QString source = tmp.filePath("src/key.vcert");
    QDir().mkpath(tmp.filePath("src"));
    QDir().mkpath(tmp.filePath("out"));
    // The source and a file of the same name in the target folder, with different contents so that
    // an overwrite would show.
    for (const auto& [path, text] : {std::pair{source, "source"}, std::pair{tmp.filePath("out/key.vcert"), "kept"}}) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
    }
    QSignalSpy errors(&module, &ZyrModuleCertificates::errorMessageSignal);
    QSignalSpy exported(&module, &ZyrModuleCertificates::exportCertificateResult);
    module.exportCertificateToDirectory(source, QUrl::fromLocalFile(tmp.filePath("out")).toString());
    ASSERT_EQ(errors.count(), 1);
    EXPECT_EQ(errors.takeFirst().at(0).toString(), "Destination file already exists");
    // Read back from disk: the error message alone would not prove that the old contents survived.
    QFile kept(tmp.filePath("out/key.vcert"));
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), "kept");

    // A plain path works as well as a URL. Neither "new" nor "deeper" exists yet, so the export
    // has to create both.
    module.exportCertificateToDirectory(source, tmp.filePath("new/deeper"));
    ASSERT_EQ(exported.count(), 1);
    const QVariantMap result = exported.first().at(0).toMap().value("result").toMap();
    EXPECT_EQ(result.value("status").toString(), "OK");
    EXPECT_EQ(result.value("data").toMap().value("filePath").toString(), tmp.filePath("new/deeper/key.vcert"));
    module.exportCertificateToDirectory(tmp.filePath("src/none.vcert"), tmp.filePath("out"));
    EXPECT_EQ(errors.takeFirst().at(0).toString(), "Source certificate file does not exist");
    module.exportCertificateToDirectory("", tmp.filePath("out"));
    EXPECT_EQ(errors.takeFirst().at(0).toString(), "Invalid source or destination path");
    // Exports to a folder are done by the module itself, with no command sent, whether they
    // succeed or fail.
    EXPECT_TRUE(transport.sent.empty());

    // A disk that fills (or a sync that fails) midway leaves no short copy at the destination.
    for (auto [writeErr, syncErr] : {std::pair{ENOSPC, 0}, std::pair{0, EIO}}) {
        // Starts each round with an empty folder, so a file left by the first cannot be mistaken
        // for one of the second.
        QDir(tmp.filePath("full")).removeRecursively();
        QDir().mkpath(tmp.filePath("full"));
        zyr_file_fault_set(writeErr, 3);
        zyr_file_fault_sync_set(syncErr, 0);
        module.exportCertificateToDirectory(source, tmp.filePath("full"));
        // Both faults are lifted before the checks: a failing ASSERT leaves the test at once and
        // would otherwise pass them on to later tests.
        zyr_file_fault_set(0, 0);
        zyr_file_fault_sync_set(0, 0);
        ASSERT_FALSE(errors.isEmpty());
        EXPECT_EQ(errors.takeFirst().at(0).toString(), "Failed to copy certificate");
        // Hidden files are listed too, so a leftover temporary file with a leading dot would also
        // be found.
        EXPECT_TRUE(QDir(tmp.filePath("full")).entryList(QDir::Files | QDir::Hidden).isEmpty());
    }
    // Still the one success, into new/deeper: the failed copies emit no result.
    EXPECT_EQ(exported.count(), 1);
}

TEST(CertificatesModule, WatchingListsOnceAndRefreshesOnChangesThenRestsWhenQuiet)
{
    FakeHost host;
    Transport transport;
    ZyrModuleCertificates module(&host);
    EXPECT_TRUE(QFileInfo(kWalletPriv).isDir());  // made by the module
    EXPECT_TRUE(QFileInfo(kWalletShare).isDir());
    module.setStatusProcessing(true);
    // Switching on what is already on must not send a second list request.
    module.setStatusProcessing(true);
    EXPECT_EQ(transport.commands(), QStringList{"GetCertificateListCommand"});
    // Listing started by watching runs in the System session, while the import a user asks for
    // runs in the UI session.
    EXPECT_EQ(transport.sent[0].session, ZyrCommandClient::Session::System);
    // Folders that do not exist are not watched, and the node's may be absent on the machine
    // running the test, so the expected list is built from those present.
    QStringList expected;
    for (const QString& d : ZyrModuleCertificates::certificateDirectories())
        if (QFileInfo(d).isDir())
            expected << d;
    EXPECT_EQ(module.watchedDirectories(), expected);

    QFile f(kWalletPriv + "/new-one.vcert");
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    // No request is answered in this test, so a refresh must not wait for the reply to the one
    // before.
    ASSERT_TRUE(QTest::qWaitFor([&]() { return transport.sent.size() >= 2; }, zyr_test::scaled_ms(3000)));
    QTest::qWait(300);  // every notice of that one change
    const size_t afterChange = transport.sent.size();
    // One more read after 5 quiet seconds, then nothing while nothing changes.
    ASSERT_TRUE(QTest::qWaitFor([&]() { return transport.sent.size() > afterChange; }, zyr_test::scaled_ms(12000)));
    const size_t afterQuiet = transport.sent.size();
    // Waits half a second longer than a whole check interval, so a check that still sent requests
    // would show in the count.
    QTest::qWait(ZyrModuleCertificates::kCheckIntervalMs + 500);
    EXPECT_EQ(transport.sent.size(), afterQuiet);

    module.setStatusProcessing(false);
    EXPECT_TRUE(module.watchedDirectories().isEmpty());
    // Tidies up and, being a change in a folder that was watched until now, shows that switching
    // off really stops the requests.
    QFile::remove(kWalletPriv + "/new-one.vcert");
    QTest::qWait(200);
    EXPECT_EQ(transport.sent.size(), afterQuiet);
}

TEST(CertificatesSeed, WordsDigestAndClipboardRule)
{
    ZyrHashManager seed;
    QSignalSpy updated(&seed, &ZyrHashManager::modelUpdated);
    seed.generateWords(12);
    EXPECT_EQ(seed.words().size(), 12);
    EXPECT_EQ(updated.count(), 1);
    // The digest is SHA3-256 over the words joined by single spaces, in UTF-8. As upper-case hex,
    // its 32 bytes give 64 digits, and "0x" makes 66 characters.
    const QByteArray expected = QCryptographicHash::hash(seed.words().join(' ').toUtf8(), QCryptographicHash::Sha3_256);
    EXPECT_EQ(seed.getHash(), "0x" + expected.toHex().toUpper());
    EXPECT_EQ(seed.getHash().size(), 66);

    QClipboard* clipboard = QGuiApplication::clipboard();
    seed.copyWordsToClipboard();
    const QString copied = clipboard->text();
    // Where the platform keeps no clipboard text the rest cannot be checked, so the test ends here
    // as skipped.
    if (copied.isEmpty())
        GTEST_SKIP() << "no clipboard on this platform";
    EXPECT_EQ(copied, seed.words().join(' '));
    seed.clearData();  // the flow ends: the words leave the clipboard
    EXPECT_TRUE(clipboard->text().isEmpty());

    seed.setMaxWordsCount(3);
    // The double space and the line break both act as one separator and give no empty words. Four
    // words are found and the limit of 3 drops "four".
    clipboard->setText("one  two\nthree four");
    EXPECT_TRUE(seed.pasteWordsFromClipboard());
    EXPECT_EQ(seed.words(), (QStringList{"one", "two", "three"}));
    // Index 4 lies past the end of three words, so index 3 is filled with an empty one. The limit
    // that cut the paste does not stop this.
    seed.updateWord("five", 4);
    EXPECT_EQ(seed.words(), (QStringList{"one", "two", "three", "", "five"}));
    // Text the user put there is not ours to clear.
    seed.clearData();
    EXPECT_EQ(clipboard->text(), "one  two\nthree four");
}
