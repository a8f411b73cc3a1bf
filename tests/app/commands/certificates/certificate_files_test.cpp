// Copy, delete and the public-copy exports, in the certificate folders of the test's home and
// in folders of its own; the exported image is checked byte for byte against one built by hand.
#include "certificate_test_util.h"

#include <QDir>
#include <QFile>

#include <atomic>
#include <cstring>
#include <sys/stat.h>
#include <thread>

using namespace CertTest;
namespace Files = ZyrCertificateFiles;

namespace {

using CertificateFiles = Fixture;

unsigned s_mode(const std::string& path)
{
    struct stat st {};
    // A file that cannot be examined gives 0, so a missing file fails the 0600 checks without a
    // separate existence test.
    return stat(path.c_str(), &st) == 0 ? (st.st_mode & 0777) : 0;
}

}  // namespace

TEST_F(CertificateFiles, CopyLandsOnlyInACertificateFolderAndNeverOverAFile)
{
    const std::string source = m_dir + "/c.vcert";
    makeCertFile(source, "c", true);
    // Left without its closing brace, so that each use can either close it or add a distPathCert
    // first.
    const std::string params = R"({"certName":"label","pathCert":)" + jsonQuote(source);

    const Answer a = runA("CopyCertificateCommand", params + "}");  // the node's folder, made now
    ASSERT_EQ(a.member, "result");
    ASSERT_EQ(a.status, "OK") << a.message;
    // The answer repeats certName, while the file keeps the name of its source: "label" is
    // reported but c.vcert is written.
    EXPECT_EQ(ZyrJsonDocument(a.data).toJson(), R"({"fileName":"label"})");
    const std::string target = Files::nodePrivateDir() + "/c.vcert";
    EXPECT_EQ(readBytes(target), readBytes(source));
    EXPECT_EQ(s_mode(target), 0600u);

    struct Row {
        std::string params;
        std::string message;
    };
    const std::string missing = m_dir + "/missing.vcert";
    writeBytes(m_dir + "/junk.vcert", "not a certificate");
    // The first two rows collide with the c.vcert copied above, and the second does so although
    // its source does not exist. The path ending in "/../../.." begins with the text of a
    // certificate folder but leads out of it, so comparing the beginning of the path would not be
    // enough. Junk content is found before anything is written to the destination.
    const Row rows[] = {
        {params + "}", "Certificate name already exists"},
        {R"({"certName":"c","pathCert":)" + jsonQuote(m_dir + "/other/c.vcert") + "}",
         "Certificate name already exists"},  // decided before the source is looked at
        {R"({"certName":"m","pathCert":)" + jsonQuote(missing) + R"(,"distPathCert":)" +
             jsonQuote(Files::walletShareDir()) + "}",
         "File not found."},
        {R"({"certName":"j","pathCert":)" + jsonQuote(m_dir + "/junk.vcert") + "}", "Certificate not copied."},
        {params + R"(,"distPathCert":)" + jsonQuote(m_dir + "/elsewhere") + "}",
         "Destination is not a certificate directory: " + m_dir + "/elsewhere"},
        {params + R"(,"distPathCert":)" + jsonQuote(Files::nodePrivateDir() + "/../../..") + "}",
         "Destination is not a certificate directory: " + Files::nodePrivateDir() + "/../../.."},
        {R"({"certName":"a..b","pathCert":)" + jsonQuote(source) + "}", "Invalid certificate name provided"},
    };
    for (const Row& r : rows) {
        const Answer b = runA("CopyCertificateCommand", r.params);
        // Refusals of this command stand under "result" with status FAIL, unlike those of the
        // delete command, which stand under "error".
        EXPECT_EQ(b.member, "result") << r.params;
        EXPECT_EQ(b.status, "FAIL") << r.params;
        EXPECT_EQ(b.message, r.message) << r.params;
    }
    // A refused destination must not be created as a side effect, and a source that fails to parse
    // must leave no file behind.
    EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(m_dir + "/elsewhere")));
    EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(Files::nodePrivateDir() + "/junk.vcert")));
}

TEST_F(CertificateFiles, DeleteRemovesOnlyANamedCertificateOfACertificateFolder)
{
    // The folder has to exist before a certificate can be placed in it and before the link below
    // can be made.
    QDir().mkpath(QString::fromStdString(Files::walletPrivateDir()));
    const std::string inside = Files::walletPrivateDir() + "/d.vcert";
    makeCertFile(inside, "d", true);
    const std::string outside = m_dir + "/d.vcert";
    makeCertFile(outside, "d", true);
    // A link inside a certificate folder to a file outside it. Its name and place fit the rule, so
    // the refusal must come from its being a link or from where it leads.
    QFile::link(QString::fromStdString(outside), QString::fromStdString(Files::walletPrivateDir() + "/link.vcert"));

    struct Row {
        std::string certName, path, message;
    };
    const std::string refused = "File is not deleted. It is not the certificate file ";
    // Existence is decided first: none.vcert is also outside the folders and does not match the
    // name, yet the message is that it does not exist. After that the path must lie in a
    // certificate folder and its file name must be certName plus ".vcert". The last row is refused
    // although it names an existing file, because the path contains "..".
    const Row rows[] = {
        {"d", m_dir + "/none.vcert", "File does not exist"},
        {"d", "", "File does not exist"},
        {"d", outside, refused + "d.vcert of a certificate directory"},
        {"other", inside, refused + "other.vcert of a certificate directory"},
        {"link", Files::walletPrivateDir() + "/link.vcert", refused + "link.vcert of a certificate directory"},
        {"d", Files::walletPrivateDir() + "/../private/d.vcert", refused + "d.vcert of a certificate directory"},
    };
    for (const Row& r : rows) {
        const Answer a = runA("DeleteCertificateCommand",
                              R"({"certName":)" + jsonQuote(r.certName) + R"(,"pathCert":)" + jsonQuote(r.path) + "}");
        EXPECT_EQ(a.member, "error") << r.path;
        EXPECT_EQ(a.status, "FAIL");
        EXPECT_EQ(a.message, r.message) << r.path;
    }
    // Checked after all rows, so it also covers the target of the link.
    EXPECT_TRUE(QFileInfo::exists(QString::fromStdString(outside)));
    EXPECT_TRUE(QFileInfo::exists(QString::fromStdString(inside)));
    EXPECT_EQ(runA("DeleteCertificateCommand", R"({"certName":"..","pathCert":)" + jsonQuote(inside) + "}").message,
              "Invalid certificate name provided");

    // Comes last, because the rows above need this file to be there.
    const Answer ok = runA("DeleteCertificateCommand", R"({"certName":"d","pathCert":)" + jsonQuote(inside) + "}");
    ASSERT_EQ(ok.member, "result");
    // The data of this command carries a status and an errorMessage of its own, beside those of
    // the surrounding answer.
    EXPECT_EQ(ZyrJsonDocument(ok.data).toJson(),
              R"({"deletedFilePath":)" + jsonQuote(inside) + R"(,"errorMessage":"","status":"OK"})");
    EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(inside)));
}

TEST_F(CertificateFiles, ExportInProcessWritesThePublicImageOnceAndKeepsTheFirstFile)
{
    const std::string source = m_dir + "/wallet.key.vcert";
    // The name inside the certificate, wallet-key, differs on purpose from the file name
    // wallet.key. The export must be named after the file, as the checks on target and on the name
    // field show.
    makeCertFile(source, "wallet-key", true, {{"role", "master"}});
    const std::string dir = Files::walletShareDir();
    const std::string params =
        R"({"certName":"wallet.key","pathCert":)" + jsonQuote(source) + R"(,"distPathCert":)" + jsonQuote(dir) + "}";
    // The share folder was not prepared in this test, and the target name is the complete base
    // name, with its inner dot, plus "_public".
    const Answer a = runA("ExportPublicCertificateToFileDirectCommand", params);
    ASSERT_EQ(a.member, "result") << a.message;
    const std::string target = dir + "/wallet.key_public.vcert";
    EXPECT_EQ(
        ZyrJsonDocument(a.data).toJson(),
        R"({"accessKeyType":0,"completeBaseName":"wallet.key_public","dirType":0,"fileName":"wallet.key_public.vcert","filePath":)" +
            jsonQuote(target) + "}");
    EXPECT_EQ(s_mode(target), 0600u);

    // Header (public only: type 0xF0, no private part), name field, public key, metadata.
    const std::vector<uint8_t> file = readBytes(target);
    const std::vector<uint8_t> pub = publicKeyOf(source);
    // One record by hand: "role" and its NUL are 5 bytes, then the length 6 in four bytes, kind 0
    // for text and the 6 characters of "master", 16 bytes in all.
    std::vector<uint8_t> meta = {'r', 'o', 'l', 'e', 0, 6, 0, 0, 0, 0, 'm', 'a', 's', 't', 'e', 'r'};
    // Keeps the copy of the creation time, bytes 41 to 48, inside the file.
    ASSERT_GE(file.size(), 49u);
    std::vector<uint8_t> image;
    putLE(image, 0x0F300C4711E29380ULL, 8);
    putLE(image, 1, 4);
    image.push_back(0xF0);
    putLE(image, 0x0102, 4);
    putLE(image, pub.size(), 8);
    // A private size of 0 means that the metadata follows directly after the public key.
    putLE(image, 0, 8);
    putLE(image, meta.size(), 8);
    image.insert(image.end(), file.begin() + 41, file.begin() + 49);
    // Zeroed first, because strcpy writes just the 17 characters and one NUL. The other 22 bytes
    // would otherwise be undefined and the comparison could fail by chance.
    char name[40] = {};
    std::strcpy(name, "wallet.key_public");
    image.insert(image.end(), name, name + 40);
    image.insert(image.end(), pub.begin(), pub.end());
    image.insert(image.end(), meta.begin(), meta.end());
    EXPECT_EQ(file, image);

    const Answer again = runA("ExportPublicCertificateToFileDirectCommand", params);
    EXPECT_EQ(again.member, "error");
    EXPECT_EQ(again.message, "Target file already exists: " + target);
    // Compares with the bytes read before the second call, so it would notice a rewrite with a new
    // creation time as well.
    EXPECT_EQ(readBytes(target), file);

    // A public-only source keeps its key under the new name.
    const Answer pubAgain =
        runA("ExportPublicCertificateToFileDirectCommand", R"({"certName":"x","pathCert":)" + jsonQuote(target) +
                                                               R"(,"distPathCert":)" + jsonQuote(m_dir + "/out") + "}");
    ASSERT_EQ(pubAgain.member, "result") << pubAgain.message;
    // certName was "x" here and does not show in the result: the name comes from the source path,
    // and a second export adds "_public" a second time.
    EXPECT_EQ(publicKeyOf(m_dir + "/out/wallet.key_public_public.vcert"), pub);
}

TEST_F(CertificateFiles, ExportInProcessRefusals)
{
    writeBytes(m_dir + "/junk.vcert", "junk");
    // The source name itself has 34 characters and fits. Only the seven added by "_public" take it
    // over 39, so the limit must be tested on the new name.
    const std::string longName = m_dir + "/abcdefghijabcdefghijabcdefghijabcd.vcert";  // + "_public": 41
    makeCertFile(longName, "long", true);
    // Starts with a comma and closes the object, for rows that leave theirs open.
    const std::string to = R"(,"distPathCert":)" + jsonQuote(m_dir + "/out") + "}";
    struct Row {
        std::string params;
        const char* member;
        const char* message;
    };
    // Failures found while checking the parameters or looking for the source come under "result";
    // those met while loading or writing come under "error". In the third row the source "p" does
    // not exist either, yet the destination is reported, so all parameters are checked before the
    // source is looked for.
    const Row rows[] = {
        {R"({"certName":"a..b","pathCert":"p")" + to, "result", "Invalid certificate name provided"},
        {R"({"certName":"n")" + to, "result", "Source certificate path is required"},
        {R"({"certName":"n","pathCert":"p"})", "result", "Destination path is required"},
        {R"({"certName":"n","pathCert":)" + jsonQuote(m_dir + "/none.vcert") + to, "result",
         "Source certificate file not found"},
        {R"({"certName":"n","pathCert":)" + jsonQuote(m_dir + "/junk.vcert") + to, "error",
         "Export failed: Failed to load source certificate: Failed to parse certificate data from file"},
        {R"({"certName":"n","pathCert":)" + jsonQuote(longName) + to, "error",
         "Certificate name is longer than 39 characters"},
    };
    for (const Row& r : rows) {
        const Answer a = runA("ExportPublicCertificateToFileDirectCommand", r.params);
        EXPECT_EQ(a.member, r.member) << r.params;
        EXPECT_EQ(a.message, r.message) << r.params;
    }
}

TEST_F(CertificateFiles, ExportThroughTheNode)
{
    makeCertFile(m_dir + "/n.vcert", "n", true);
    // Runs before installNode, so there is no tool to make the public copy.
    const Answer none = runA("ExportPublicCertificateToFileCommand",
                             R"({"certName":"n","pathCert":)" + jsonQuote(m_dir + "/n.vcert") + "}");
    EXPECT_EQ(none.member, "error");
    EXPECT_EQ(none.message, "Failed to create public key");

    const auto install = installNode();
    makeCertFile(nodeRoot() + "/template_public.vcert", "wallet.key_public", false);
    QDir().mkpath(QString::fromStdString(Files::nodePrivateDir()));
    const std::string source = Files::nodePrivateDir() + "/wallet.key.vcert";
    makeCertFile(source, "wallet.key", true);

    const Answer a = runA("ExportPublicCertificateToFileCommand",
                          R"({"certName":"wallet.key","pathCert":)" + jsonQuote(source) + "}");
    ASSERT_EQ(a.member, "result") << a.message;
    const std::string target = Files::nodePrivateDir() + "/wallet.key_public.vcert";
    EXPECT_EQ(
        ZyrJsonDocument(a.data).toJson(),
        R"({"accessKeyType":0,"completeBaseName":"wallet.key_public","dirType":0,"fileName":"wallet.key_public.vcert","filePath":)" +
            jsonQuote(target) + "}");
    // The tool receives names and no paths, so the exported file appears in the node's own folder
    // beside the source.
    EXPECT_EQ(toolRuns(*install), (std::vector<std::string>{"cert create_cert_pkey wallet.key wallet.key_public"}));

    // A copy the wallet cannot read is described with access key type -1.
    QFile::remove(QString::fromStdString(nodeRoot() + "/template_public.vcert"));
    const std::string other = Files::nodePrivateDir() + "/other.vcert";
    makeCertFile(other, "other", true);
    const Answer unreadable =
        runA("ExportPublicCertificateToFileCommand", R"({"certName":"other","pathCert":)" + jsonQuote(other) + "}");
    // The export still counts as a success when the new file exists but cannot be parsed; the -1
    // is the one sign a caller gets.
    EXPECT_EQ(unreadable.member, "result");
    EXPECT_EQ(unreadable.data.toObject().value("accessKeyType").toInt(), -1);

    // Drops the two successful runs, so the final check counts only what the refusals below start.
    install->clearCalls();
    EXPECT_EQ(
        runA("ExportPublicCertificateToFileCommand", R"({"certName":"unknown","pathCert":)" + jsonQuote(source) + "}")
            .message,
        "Failed to create public key");
    const Answer gone = runA("ExportPublicCertificateToFileCommand",
                             R"({"certName":"wallet.key","pathCert":)" + jsonQuote(m_dir + "/none.vcert") + "}");
    EXPECT_EQ(gone.member, "error");
    EXPECT_EQ(gone.message, "Source certificate not found");
    // "a b" is refused here with the same general text as an empty name, while the creation
    // command has a longer message for it.
    for (const char* bad : {R"({"certName":"a b","pathCert":"p"})", R"({"certName":"","pathCert":"p"})"})
        EXPECT_EQ(runA("ExportPublicCertificateToFileCommand", bad).message, "Invalid certificate name provided");
    EXPECT_EQ(runA("ExportPublicCertificateToFileCommand", R"({"certName":"n"})").message,
              "Export file path is required");
    // The two names come from different parameters: the first is certName, the second is the base
    // name of pathCert plus "_public". That single run belongs to the unknown certificate; the
    // missing source, the bad names and the absent path were refused before the tool started.
    EXPECT_EQ(toolRuns(*install), (std::vector<std::string>{"cert create_cert_pkey unknown wallet.key_public"}));
}

// Dumps, lists and exports of the same files on many threads at once (run under
// ThreadSanitizer to see the certificate lock at work).
TEST_F(CertificateFiles, ParallelDumpsAndExports)
{
    const std::string source = m_dir + "/shared.vcert";
    makeCertFile(source, "shared", true, {{"k", "v"}});
    // Shared by all threads, hence atomic. The threads only count failures, and the one check on
    // the total stands after the join.
    std::atomic<int> failures{0};
    std::vector<std::thread> threads;
    // Six threads with eight rounds of three commands make 144 calls on the same source file.
    for (int t = 0; t < 6; ++t) {
        threads.emplace_back([&, t] {
            for (int i = 0; i < 8; ++i) {
                const Answer d = answer(
                    run("DumpCertificateCommand", R"({"certName":"shared","pathCert":)" + jsonQuote(source) + "}"));
                // Each round exports to a folder of its own, such as out3_5, because a second
                // export to the same folder would be refused as already existing. These folders
                // appear under m_dir while other threads list it.
                const std::string out = m_dir + "/out" + std::to_string(t) + "_" + std::to_string(i);
                const Answer e = answer(run("ExportPublicCertificateToFileDirectCommand",
                                            R"({"certName":"shared","pathCert":)" + jsonQuote(source) +
                                                R"(,"distPathCert":)" + jsonQuote(out) + "}"));
                const Answer l =
                    answer(run("GetCertificateListCommand", R"({"customPaths":[)" + jsonQuote(m_dir) + "]}"));
                if (d.status != "OK" || e.status != "OK" || l.status != "OK")
                    ++failures;
            }
        });
    }
    // The threads use this function's locals by reference, so they must end before it returns.
    // Destroying a thread that was not joined would also end the whole process.
    for (std::thread& th : threads)
        th.join();
    EXPECT_EQ(failures.load(), 0);
}

TEST_F(CertificateFiles, MoveInstallsAPickedFileUnderTheRegistrationsName)
{
    const std::string picked = m_dir + "/picked.vcert";
    makeCertFile(picked, "picked", true);
    const Answer a =
        runA("MoveCertificateCommand", R"({"certName":"dunmoor.master","pathCert":)" + jsonQuote("file://" + picked) + "}");
    ASSERT_EQ(a.status, "OK") << a.message;
    EXPECT_EQ(ZyrJsonDocument(a.data).toJson(), R"({"fileName":"dunmoor.master"})");
    // Named after certName and not after the picked file, the reverse of the copy command.
    const std::string target = Files::nodePrivateDir() + "/dunmoor.master.vcert";
    EXPECT_EQ(readBytes(target), readBytes(picked));
    EXPECT_EQ(s_mode(target), 0600u);
    // Despite the command's name the source stays in place, so the caller still has the picked
    // file.
    EXPECT_TRUE(QFileInfo::exists(QString::fromStdString(picked)));

    writeBytes(m_dir + "/notes.txt", "text");
    writeBytes(m_dir + "/junk.vcert", "not a certificate");
    // Notes.txt exists and is refused for its extension, while junk.vcert has the right extension
    // and fails on its content. "../escape" is stopped by the name rule, which matters here
    // because the name becomes part of the target path.
    struct Row {
        std::string name, path, message;
    } rows[] = {
        {"dunmoor.master", picked, "Certificate name already exists"},
        {"dunmoor.other", m_dir + "/notes.txt", "Only a .vcert certificate file can be installed."},
        {"dunmoor.other", m_dir + "/missing.vcert", "File not found."},
        {"dunmoor.other", m_dir + "/junk.vcert", "Certificate not copied."},
        {"../escape", picked, "Invalid certificate name provided"},
    };
    for (const Row& r : rows) {
        const Answer b =
            runA("MoveCertificateCommand", R"({"certName":)" + jsonQuote(r.name) + R"(,"pathCert":)" + jsonQuote(r.path) + "}");
        // As with the copy command, a refusal is read from the status.
        EXPECT_EQ(b.status, "FAIL") << r.name;
        EXPECT_EQ(b.message, r.message) << r.name;
    }
    EXPECT_EQ(readBytes(target), readBytes(picked));  // the first install is untouched
    // Three of the refused rows aimed at this name; none may leave a partial file behind.
    EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(Files::nodePrivateDir() + "/dunmoor.other.vcert")));
}
