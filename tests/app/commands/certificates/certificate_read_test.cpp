// The reading certificate commands: list, dump and the public key (from the file and from
// the node's tool stand-in), on certificate files in the test's own folders.
#include "certificate_test_util.h"

#include "sdk/core/zyr_sha3.h"

#include <QDir>

#include <algorithm>
#include <cstdio>

using namespace CertTest;
namespace Files = ZyrCertificateFiles;

namespace {

// Gives two upper-case digits for each byte, so {0x03, 0xAB} becomes "03AB". The commands' answers
// are compared as text, so the case of the digits matters. The "0x" in front is left to the
// caller.
std::string s_hex(const std::vector<uint8_t>& bytes)
{
    std::string out;
    // Two digits and the terminating null that snprintf writes; a smaller buffer would cut off the
    // second digit.
    char two[3];
    for (uint8_t b : bytes) {
        std::snprintf(two, sizeof two, "%02X", b);
        out += two;
    }
    return out;
}

// Orders the records by file name so that a test can compare them by index without relying on the
// order in which a folder is read. Records with equal file names get no fixed order between them,
// because std::sort is not stable.
std::vector<ZyrJsonObject> s_sortedRecords(const ZyrJsonValue& data)
{
    std::vector<ZyrJsonObject> out;
    const ZyrJsonArray list = data.toArray();
    for (const ZyrJsonValue& v : list.elements())
        out.push_back(v.toObject());
    std::sort(out.begin(), out.end(), [](const ZyrJsonObject& a, const ZyrJsonObject& b) {
        return a.value("fileName").toString() < b.value("fileName").toString();
    });
    return out;
}

using CertificateRead = Fixture;

}  // namespace

TEST_F(CertificateRead, ListWithoutParametersScansTheNodesPrivateThenSharedFolder)
{
    QDir().mkpath(QString::fromStdString(Files::nodePrivateDir()));
    QDir().mkpath(QString::fromStdString(Files::nodeShareDir()));
    // The names run against the alphabet on purpose: "zeta" can come first only if the private
    // folder is listed before the shared one, not if the whole list is sorted by name.
    makeCertFile(Files::nodePrivateDir() + "/zeta.vcert", "zeta", true);
    makeCertFile(Files::nodeShareDir() + "/alpha.vcert", "alpha", false);

    const Answer a = runA("GetCertificateListCommand", "{}");
    EXPECT_EQ(a.member, "result");
    EXPECT_EQ(a.status, "OK");
    const ZyrJsonArray list = a.data.toArray();
    ASSERT_EQ(list.size(), 2);
    const ZyrJsonObject first = list.at(0).toObject(), second = list.at(1).toObject();
    EXPECT_EQ(first.value("fileName").toString(), "zeta.vcert");
    EXPECT_EQ(first.value("directory").toString(), Files::nodePrivateDir());
    EXPECT_EQ(first.value("filePath").toString(), Files::nodePrivateDir() + "/zeta.vcert");
    // accessKeyType is 1 for a file that holds a private key and 0 for one with the public key
    // only.
    EXPECT_EQ(first.value("accessKeyType").toInt(), 1);
    EXPECT_EQ(second.value("fileName").toString(), "alpha.vcert");
    EXPECT_EQ(second.value("accessKeyType").toInt(), 0);

    // The category narrows the scan to one folder, so only alpha.vcert is left.
    EXPECT_EQ(runA("GetCertificateListCommand", R"({"categoryCert":"public"})").data.toArray().size(), 1);
    // An empty list of paths is not the same as no list: it scans nothing, while leaving
    // customPaths out scans the node's folders.
    EXPECT_EQ(runA("GetCertificateListCommand", R"({"customPaths":[]})").data.toArray().size(), 0);
    // A customPaths of the wrong type, null included, acts like an empty list. It neither fails
    // nor falls back to the node's folders.
    for (const char* odd : {R"({"customPaths":"x"})", R"({"customPaths":null})", R"({"customPaths":{}})"}) {
        const Answer b = runA("GetCertificateListCommand", odd);
        EXPECT_EQ(b.status, "OK") << odd;
        EXPECT_TRUE(b.data.isArray() && b.data.toArray().size() == 0) << odd;
    }
}

TEST_F(CertificateRead, ListCustomPathsMatchesTheExtensionExactlyAndReadsEveryFile)
{
    // Of the six entries made here, four are listed. A.VCERT drops out because the extension is
    // compared with its case, and .vcert because it has no name before the extension. The folder
    // sub.vcert stays in, since the listing goes by name.
    makeCertFile(m_dir + "/my.cert.vcert", "my.cert", true);
    makeCertFile(m_dir + "/A.VCERT", "upper", true);
    makeCertFile(m_dir + "/.vcert", "dot", true);
    writeBytes(m_dir + "/junk.vcert", "not a certificate");
    QDir().mkpath(QString::fromStdString(m_dir + "/sub.vcert"));
    // A real certificate grown past the size bound is not read.
    std::vector<uint8_t> big = readBytes(m_dir + "/my.cert.vcert");
    // One byte over the bound is the smallest size that is refused. The front of the file is still
    // a real certificate, so an access type of -1 can come only from the size.
    big.resize(Files::kMaxFileBytes + 1, 0);
    writeBytes(m_dir + "/big.vcert", std::string(big.begin(), big.end()));

    // The three paths test the edges: a trailing slash, which must not show up in the reported
    // directory, an empty path and a missing folder. The last two add no records and do not fail
    // the command.
    const std::string params =
        "{\"customPaths\":[" + jsonQuote(m_dir + "/") + ",\"\"," + jsonQuote(m_dir + "/missing") + "]}";
    const std::vector<ZyrJsonObject> all = s_sortedRecords(runA("GetCertificateListCommand", params).data);
    ASSERT_EQ(all.size(), 4u);
    const char* names[] = {"big.vcert", "junk.vcert", "my.cert.vcert", "sub.vcert"};
    // Runs parallel to names. -1 marks an entry that is listed but could not be read as a
    // certificate, here the oversized file, the junk and the folder.
    const int access[] = {-1, -1, 1, -1};
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(all[i].value("fileName").toString(), names[i]);
        EXPECT_EQ(all[i].value("accessKeyType").toInt(), access[i]) << names[i];
        EXPECT_EQ(all[i].value("directory").toString(), m_dir);
        EXPECT_EQ(all[i].value("filePath").toString(), m_dir + "/" + names[i]);
    }
    // Only the last extension is removed, so the inner dot of "my.cert" stays.
    EXPECT_EQ(all[2].value("completeBaseName").toString(), "my.cert");

    // The text is left without its closing brace so that each call below can add a category.
    // Folders are not merged: four entries listed twice give 8 records. "private" keeps only
    // my.cert.vcert, once for each pass, so 2. "Private" is not a known category and filters
    // nothing, so 8 again.
    const std::string twice = "{\"customPaths\":[" + jsonQuote(m_dir) + "," + jsonQuote(m_dir) + "]";
    EXPECT_EQ(runA("GetCertificateListCommand", twice + ",\"categoryCert\":\"private\"}").data.toArray().size(), 2);
    EXPECT_EQ(runA("GetCertificateListCommand", twice + ",\"categoryCert\":\"Private\"}").data.toArray().size(), 8);
}

TEST_F(CertificateRead, DumpDescribesTheCertificate)
{
    const std::string path = m_dir + "/dumped.vcert";
    // The metadata goes in as b, then a, while the dump is expected to give a, then b: the answer
    // is in key order, not in the order of adding.
    makeCertFile(path, "dumped", true, {{"b", "two"}, {"a", "one"}});
    // pathCert decides which file is read, so certName only has to be a valid name. The name in
    // the answer comes from inside the certificate, and the directory is handed back as it was
    // given.
    const Answer a = runA("DumpCertificateCommand", R"({"certName":"any","categoryCert":"user","pathCert":)" +
                                                        jsonQuote(path) + R"(,"directory":"D1"})");
    ASSERT_EQ(a.member, "result");
    ASSERT_EQ(a.status, "OK");
    const ZyrJsonObject d = a.data.toObject();
    const std::vector<uint8_t> pub = publicKeyOf(path);
    uint8_t hash[32];
    // The dump's publicKey is the SHA3-256 hash of the serialised key, not the key itself: "0x"
    // and 64 digits, whatever the key's size.
    SHA3_256(hash, pub.data(), pub.size());
    EXPECT_EQ(d.value("publicKey").toString(), "0x" + s_hex(std::vector<uint8_t>(hash, hash + 32)));
    EXPECT_EQ(d.value("filePath").toString(), path);
    EXPECT_EQ(d.value("directory").toString(), "D1");
    EXPECT_EQ(d.value("name").toString(), "dumped");
    EXPECT_EQ(d.value("signature").toString(), "sig_dil");
    // The key record's own sizes of its two parts.
    zyr_cert_t* own = zyr_cert_file_load_unregistered(path.c_str());
    // The sizes below are read through this pointer, so a failed load has to end the test here.
    // The test owns the certificate and deletes it only after the last size has been read.
    ASSERT_NE(own, nullptr);
    EXPECT_GT(own->enc_key->private_key_size, 0u);
    EXPECT_EQ(d.value("publicKeySize").toInt64(), static_cast<long long>(own->enc_key->public_key_size));
    EXPECT_EQ(d.value("privateKeySize").toInt64(), static_cast<long long>(own->enc_key->private_key_size));
    zyr_cert_delete(own);
    EXPECT_EQ(d.value("metaSectionCount").toInt64(), 2);
    EXPECT_EQ(d.value("signatureChainSize").toInt64(), 0);
    EXPECT_EQ(ZyrJsonDocument(d.value("metadata")).toJson(),
              R"([{"key":"a","value":"one"},{"key":"b","value":"two"}])");
}

TEST_F(CertificateRead, DumpResolvesThePathByCategoryAndRefusesWhatItCannotRead)
{
    QDir().mkpath(QString::fromStdString(Files::nodePrivateDir()));
    QDir().mkpath(QString::fromStdString(Files::nodeShareDir()));
    // Both files are called n.vcert but carry different names inside, so the name in the answer
    // tells which folder was read.
    makeCertFile(Files::nodePrivateDir() + "/n.vcert", "private-one", true);
    makeCertFile(Files::nodeShareDir() + "/n.vcert", "public-one", false);

    struct Row {
        const char* params;
        const char* name;  // "" when the answer is "Certificate does not exist"
    };
    // With no category the private folder is used. "Private" with a capital is not taken as
    // private and leads to the shared folder, and "user" finds nothing unless a path is given. The
    // last row asks for a name that is in neither folder.
    const Row rows[] = {
        {R"({"certName":"n"})", "private-one"},
        {R"({"certName":"n","categoryCert":"private"})", "private-one"},
        {R"({"certName":"n","categoryCert":"public"})", "public-one"},
        {R"({"certName":"n","categoryCert":"Private"})", "public-one"},
        {R"({"certName":"n","categoryCert":"user"})", ""},
        {R"({"certName":"m"})", ""},
    };
    for (const Row& r : rows) {
        const Answer a = runA("DumpCertificateCommand", r.params);
        if (*r.name) {
            EXPECT_EQ(a.member, "result") << r.params;
            EXPECT_EQ(a.data.toObject().value("name").toString(), r.name) << r.params;
        } else {
            EXPECT_EQ(a.member, "error") << r.params;
            EXPECT_EQ(a.message, "Certificate does not exist") << r.params;
            EXPECT_EQ(ZyrJsonDocument(a.data).toJson(), "{}");
        }
    }
    // A public-only certificate still gives every member: a private key size of 0, and its
    // metadata as an empty list instead of a missing one.
    const Answer pub = runA("DumpCertificateCommand", R"({"certName":"n","categoryCert":"public"})");
    EXPECT_EQ(pub.data.toObject().value("privateKeySize").toInt64(), 0);
    EXPECT_EQ(pub.data.toObject().value("metaSectionCount").toInt64(), 0);
    EXPECT_EQ(ZyrJsonDocument(pub.data.toObject().value("metadata")).toJson(), "[]");
    EXPECT_EQ(pub.data.toObject().value("directory").toString(), "");

    // A name with ".." is refused even with a readable file; junk and over-size files are not read.
    const std::string good = Files::nodePrivateDir() + "/n.vcert";
    // The path leads to a good file, so only the name can cause the refusal. A refused name is
    // answered under "result", while a certificate that cannot be read is answered under "error".
    const Answer bad = runA("DumpCertificateCommand", R"({"certName":"a..b","pathCert":)" + jsonQuote(good) + "}");
    EXPECT_EQ(bad.member, "result");
    EXPECT_EQ(bad.message, "Invalid certificate name provided");
    std::vector<uint8_t> big = readBytes(good);
    big.resize(Files::kMaxFileBytes + 1, 0);
    writeBytes(m_dir + "/big.vcert", std::string(big.begin(), big.end()));
    writeBytes(m_dir + "/junk.vcert", std::string(200, '\x80'));
    // Too large, unreadable and absent all give the same answer, so a caller cannot tell them
    // apart by the message.
    for (const char* file : {"/big.vcert", "/junk.vcert", "/none.vcert"}) {
        const Answer a =
            runA("DumpCertificateCommand", R"({"certName":"n","pathCert":)" + jsonQuote(m_dir + file) + "}");
        EXPECT_EQ(a.member, "error") << file;
        EXPECT_EQ(a.message, "Certificate does not exist") << file;
    }
}

TEST_F(CertificateRead, PublicKeyFromTheFileIsTheWholeKeyRecord)
{
    // The path leaves the test's folder and comes back, as in /tmp/x/../x/pk.vcert. Dots that a
    // certificate name may not hold are accepted in a path, and fileName must return the path as
    // given, not a shortened form.
    const std::string path =
        m_dir + "/../" + QFileInfo(QString::fromStdString(m_dir)).fileName().toStdString() + "/pk.vcert";
    makeCertFile(path, "pk", true);
    const std::vector<uint8_t> pub = publicKeyOf(path);
    // Record head: key kind 0x0903 (Dilithium) little-endian, two zero bytes, the key size.
    std::vector<uint8_t> record = {0x03,
                                   0x09,
                                   0x00,
                                   0x00,
                                   uint8_t(pub.size()),
                                   uint8_t(pub.size() >> 8),
                                   uint8_t(pub.size() >> 16),
                                   uint8_t(pub.size() >> 24)};
    // The size goes into the head lowest byte first, so 0x0520 would be written 20 05 00 00. The
    // key's bytes follow directly after these eight.
    record.insert(record.end(), pub.begin(), pub.end());

    const Answer a = runA("ZyrPkeyShowDirectCommand", R"({"pathCert":)" + jsonQuote(path) + "}");
    ASSERT_EQ(a.member, "result");
    EXPECT_EQ(a.data.toObject().value("fileName").toString(), path);
    const std::string hash = a.data.toObject().value("hash").toString();
    // Two characters for "0x", then two digits for each byte of the head and the key. A key of 100
    // bytes would give 2 + 2 * 108 = 218.
    EXPECT_EQ(hash.size(), 2 + 2 * (pub.size() + 8));
    EXPECT_EQ(hash, "0x" + s_hex(record));

    const Answer empty = runA("ZyrPkeyShowDirectCommand", "{}");
    EXPECT_EQ(empty.member, "result");
    EXPECT_EQ(empty.message, "Certificate name or path is required");
    // Missing parameters were answered under "result"; a path that was given but holds no
    // certificate is answered under "error".
    writeBytes(m_dir + "/junk.vcert", "junk");
    const Answer junk = runA("ZyrPkeyShowDirectCommand", R"({"pathCert":)" + jsonQuote(m_dir + "/junk.vcert") + "}");
    EXPECT_EQ(junk.member, "error");
    EXPECT_EQ(junk.message, "No such certificate was found");
}

TEST_F(CertificateRead, PublicKeyThroughTheNodeAcceptsOnlyAKeyLine)
{
    // No node installed: nothing runs and nothing is found.
    const Answer none = runA("PkeyShowCommand", R"({"certName":"n"})");
    EXPECT_EQ(none.member, "error");
    EXPECT_EQ(none.message, "No such certificate was found");

    const auto install = installNode();
    QDir().mkpath(QString::fromStdString(Files::nodePrivateDir()));
    // The content is no certificate, so the key in the answer can come only from the tool's output
    // and not from reading this file.
    writeBytes(Files::nodePrivateDir() + "/n.vcert", "known to the node");
    const Answer a = runA("PkeyShowCommand", R"({"certName":"n"})");
    ASSERT_EQ(a.member, "result");
    EXPECT_EQ(a.data.toObject().value("fileName").toString(), "n");
    EXPECT_EQ(a.data.toObject().value("hash").toString(), "0x6E\n");  // the stand-in's key for "n", line break kept

    // The line holds "0x" in its middle. Output counts as a key only when it is a key line, so a
    // search for "0x" anywhere in the text would wrongly accept this one.
    install->setOutput(QStringLiteral("vorteline-node-tool cert pkey show m"), "error: cert m is not 0x-anything\n");
    const Answer refused = runA("PkeyShowCommand", R"({"certName":"m"})");
    EXPECT_EQ(refused.member, "error");
    EXPECT_EQ(refused.message, "No such certificate was found");
    EXPECT_EQ(runA("PkeyShowCommand", R"({"certName":"unknown"})").member, "error");

    // Forgets the runs made for n, m and unknown, so that the empty list at the end speaks only
    // for the refused names.
    install->clearCalls();
    for (const char* name : {"", "a..b", "a b", "-h"}) {
        const Answer bad = runA("PkeyShowCommand", std::string(R"({"certName":)") + jsonQuote(name) + "}");
        EXPECT_EQ(bad.member, "result") << name;
        EXPECT_EQ(bad.message, "Invalid certificate name provided") << name;
    }
    EXPECT_TRUE(toolRuns(*install).empty());
}
