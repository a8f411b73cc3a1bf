// Running a certificate command once as the task runner does (fresh object from the worker
// factory, executeCommand once), certificate files made with the SDK, and the local node's
// tool stand-in installed where the path settings look for the node.
#pragma once

#include "app/commands/certificates/register_certificate_commands.h"
#include "app/commands/certificates/zyr_certificate_files.h"
#include "app/commands/framework/zyr_abstract_command.h"
#include "app/commands/framework/zyr_worker_factory.h"
#include "app/json/certificate_interface.h"
#include "app/json/json_document.h"
#include "tests/fakenode/fakenode_client.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace CertTest {

inline ZyrJsonObject run(const std::string& name, const ZyrJsonObject& params)
{
    // Once, before any test thread asks the factory (which has no lock).
    static const bool s_registered = [] {
        registerCertificateCommands(ZyrWorkerFactory::instance());
        return true;
    }();
    (void)s_registered;
    std::unique_ptr<ZyrAbstractCommand> command(ZyrWorkerFactory::instance().createWorker(name));
    EXPECT_NE(command, nullptr) << name;
    return command ? command->executeCommand(params).toObject() : ZyrJsonObject();
}

inline ZyrJsonObject run(const std::string& name, const std::string& paramsJson)
{
    return run(name, ZyrJsonDocument::fromJson(paramsJson).object());
}

// "result" or "error", whichever the answer holds, and its inner result.
struct Answer {
    std::string member;
    std::string status;
    std::string message;
    ZyrJsonValue data;
};

inline Answer answer(const ZyrJsonObject& reply)
{
    Answer a;
    EXPECT_EQ(reply.size(), 1) << ZyrJsonDocument(ZyrJsonValue(reply)).toJson();
    a.member = reply.contains("result") ? "result" : reply.contains("error") ? "error" : "";
    const ZyrJsonObject r = reply.value(a.member).toObject();
    EXPECT_EQ(r.size(), 3);
    a.status = r.value("status").toString();
    a.message = r.value("errorMessage").toString();
    a.data = r.value("data");
    return a;
}

inline Answer runA(const std::string& name, const std::string& paramsJson) { return answer(run(name, paramsJson)); }

inline std::string jsonQuote(const std::string& s) { return ZyrJsonDocument::quote(s); }

inline std::vector<uint8_t> readBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void writeBytes(const std::string& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

// A certificate file made with the SDK: a Dilithium key (private and public, or public only)
// and text metadata.
inline void makeCertFile(const std::string& path, const std::string& name, bool withPrivate = true,
                         const std::vector<std::pair<std::string, std::string>>& meta = {})
{
    zyr_cert_t* cert = zyr_cert_generate_mem(name.c_str(), ZYR_ENC_KEY_TYPE_SIG_DILITHIUM);
    ASSERT_NE(cert, nullptr);
    for (const auto& [k, v] : meta)
        zyr_cert_add_meta(cert, k.c_str(), ZYR_CERT_META_STRING, v.data(), v.size());
    if (!withPrivate) {
        auto pub = ZyrCertificateInterface::createPublicCertificateFromCertificate(cert, name);
        ASSERT_TRUE(pub.success);
        zyr_cert_delete(cert);
        cert = pub.certificate;
    }
    ASSERT_EQ(zyr_cert_file_save(cert, path.c_str()), 0);
    zyr_cert_delete(cert);
}

// The serialised public key of a certificate file.
inline std::vector<uint8_t> publicKeyOf(const std::string& path)
{
    auto r = ZyrCertificateInterface::serializePublicKey(path);
    EXPECT_TRUE(r.first) << path;
    return r.second;
}

inline std::string nodeRoot()
{
    return QDir::cleanPath(QString::fromStdString(ZyrCertificateFiles::nodePrivateDir()) + QStringLiteral("/../../.."))
        .toStdString();
}

// Fresh certificate folders of the node and the wallet, and no node installed.
inline void resetFolders()
{
    for (const std::string& d : {ZyrCertificateFiles::nodePrivateDir(), ZyrCertificateFiles::nodeShareDir(),
                                 ZyrCertificateFiles::walletPrivateDir(), ZyrCertificateFiles::walletShareDir()})
        QDir(QString::fromStdString(d)).removeRecursively();
    QDir(QString::fromStdString(nodeRoot())).removeRecursively();
}

// The node's tool stand-in, installed where the path settings look for the local node.
inline std::unique_ptr<ZyrFakeInstall> installNode()
{
    return std::make_unique<ZyrFakeInstall>(QString::fromStdString(nodeRoot()), 1, 1);
}

// The tool's runs so far, each as its words joined by one blank.
inline std::vector<std::string> toolRuns(const ZyrFakeInstall& install)
{
    std::vector<std::string> out;
    for (const QStringList& call : install.calls())
        if (!call.isEmpty() && call.front() == QStringLiteral("vorteline-node-tool"))
            out.push_back(call.mid(1).join(QLatin1Char(' ')).toStdString());
    return out;
}

// v as n little-endian bytes, appended.
inline void putLE(std::vector<uint8_t>& out, uint64_t v, int n)
{
    for (int i = 0; i < n; ++i)
        out.push_back(uint8_t(v >> (8 * i)));
}

// Fresh certificate folders around each test, and a folder of the test's own (m_dir).
class Fixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        resetFolders();
        ASSERT_TRUE(m_tmp.isValid());
        m_dir = m_tmp.path().toStdString();
    }
    void TearDown() override { resetFolders(); }
    QTemporaryDir m_tmp;
    std::string m_dir;
};

}  // namespace CertTest
