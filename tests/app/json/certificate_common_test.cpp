// The certificate interface on real certificates and files, and the common hash and list
// helpers.
#include "app/json/certificate_interface.h"
#include "app/json/common_helpers.h"

#include <gtest/gtest.h>

#include <cctype>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <future>
#include <string>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

using CI = ZyrCertificateInterface;
// A valid key type throughout, so that a refusal in these tests comes from the other argument
// being tried.
const zyr_enc_key_type_t kDil = ZYR_ENC_KEY_TYPE_SIG_DILITHIUM;

// Gives each test a temporary folder of its own, so fixed file names such as signer.vcert cannot
// clash between tests or runs.
class CertificateTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // mkdtemp overwrites the six X characters in place, so the template has to be a writable
        // array and not a pointer to a literal.
        char tmpl[] = "/tmp/zyr-cert-if-XXXXXX";
        // A fatal failure here skips the test body, and m_dir stays unset, so TearDown is never
        // pointed at a folder that this fixture did not create.
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        m_dir = tmpl;
    }
    void TearDown() override { fs::remove_all(m_dir); }
    std::string m_dir;
};

std::vector<uint8_t> bytes(const std::string& s) { return std::vector<uint8_t>(s.begin(), s.end()); }

}  // namespace

TEST_F(CertificateTest, NamesAndPaths)
{
    // The name later becomes a file name inside the save folder, so separators and ".." must be
    // refused at creation. The key type is valid here, which ties the message to the name alone.
    for (const char* bad : {"a..b", "a/b", "a:b", "a|b", "a\"b", "", "a\\b", "a*b"}) {
        auto r = CI::createCertificate(bad, kDil);
        EXPECT_FALSE(r.success) << bad;
        EXPECT_EQ(r.errorMessage, "Invalid certificate name provided") << bad;
        EXPECT_EQ(r.certificate, nullptr);
    }
    // One dot inside a name is allowed; only the double dot is refused.
    EXPECT_TRUE(CI::isValidCertificateName("a.b"));
    // Both the type and the seed are wrong in this call, so the message also fixes the order: the
    // key type is checked before the seed.
    EXPECT_EQ(CI::createCertificateWithSeed("ok", ZYR_ENC_KEY_TYPE_INVALID, "").errorMessage, "Invalid key type");
    EXPECT_EQ(CI::createCertificateWithSeed("ok", kDil, "").errorMessage, "Seed cannot be empty");

    // A slash, a colon after a drive letter or a certificate extension makes the text a path; a
    // bare word, even the single letter "C", is a name.
    for (const char* t : {"my.vcert", "dir/x", "C:x", "x.cert"})
        EXPECT_TRUE(CI::isFilePath(t)) << t;
    for (const char* t : {"mycert", "C", "ab"})
        EXPECT_FALSE(CI::isFilePath(t)) << t;
    // A bare name is looked up rather than opened as a file, hence a different message from the
    // missing file below.
    EXPECT_EQ(CI::loadCertificate("node-cert").errorMessage, "Certificate not found");
    EXPECT_EQ(CI::loadCertificate("").errorMessage, "Certificate path or name is empty");
    EXPECT_EQ(CI::loadCertificateFromFile(m_dir + "/none.vcert").errorMessage, "Certificate file does not exist");
    // The temporary stream is destroyed at the end of the statement, so the empty file is already
    // on disk when the next line loads it.
    std::ofstream(m_dir + "/empty.vcert");
    EXPECT_EQ(CI::loadCertificateFromFile(m_dir + "/empty.vcert").errorMessage, "Certificate file is empty or invalid");
    // 200 bytes get past the check for an empty file, so the failure comes from parsing.
    std::ofstream(m_dir + "/junk.vcert") << std::string(200, '\x5a');
    EXPECT_EQ(CI::loadCertificateFromFile(m_dir + "/junk.vcert").errorMessage,
              "Failed to parse certificate data from file");
    // The key type query has no error text: a file that does not parse and a file that does not
    // exist both read as Invalid.
    EXPECT_EQ(CI::getAccessKeyType(m_dir + "/junk.vcert"), CI::Invalid);
    EXPECT_EQ(CI::getAccessKeyType(m_dir + "/none.vcert"), CI::Invalid);
    EXPECT_EQ(CI::getSupportedSignatureTypes(), (std::vector<std::string>{"sig_dil", "sig_falcon", "dilithium", "falcon"}));
}

// A FIFO (or any other file that is not regular) under a certificate's name is refused at
// once: a loader that opens it and waits for a writer would hang its thread for good.
TEST_F(CertificateTest, LoadingRefusesAFifoWithoutWaiting)
{
    const std::string fifo = m_dir + "/pipe.vcert";
    // The owner may read and write the FIFO, so the refusal cannot come from its permissions.
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    // The load runs on its own thread so that the test can time it. A future from std::async waits
    // for its task when destroyed, so a stuck load would also hang the exit from this test.
    auto load = std::async(std::launch::async, [&fifo] { return CI::loadCertificateFromFile(fifo); });
    if (load.wait_for(std::chrono::seconds(5)) != std::future_status::ready) {
        // With O_NONBLOCK this open fails at once if no reader is there, and otherwise completes
        // the blocked open on the other side. Closing the writer then gives that reader end of
        // file.
        const int writer = open(fifo.c_str(), O_WRONLY | O_NONBLOCK);  // lets the stuck reader go
        if (writer >= 0)
            close(writer);
        // FAIL returns from the test, and the future's destructor then waits for the load, so the
        // reader has to be released first.
        FAIL() << "loading a FIFO waits for a writer";
    }
    const CI::CertificateResult r = load.get();
    EXPECT_FALSE(r.success);
    EXPECT_EQ(r.certificate, nullptr);
    EXPECT_EQ(r.errorMessage, "Certificate path is not a regular file");
    // A folder takes the same refusal as the FIFO.
    EXPECT_EQ(CI::loadCertificateFromFile(m_dir).errorMessage, "Certificate path is not a regular file");
    // The SDK loader behind it refuses the FIFO on its own too (the file may change between the
    // two checks).
    EXPECT_EQ(zyr_cert_file_load_unregistered(fifo.c_str()), nullptr);

    // A real certificate loads through it and belongs to the caller.
    auto made = CI::createCertificate("fifo-neighbour", kDil);
    ASSERT_TRUE(made.success);
    ASSERT_TRUE(CI::saveCertificate(made.certificate, m_dir).first);
    // The loaded certificate must be an object separate from the one still in memory under the
    // same name, because both are deleted below.
    const CI::CertificateResult loaded = CI::loadCertificateFromFile(m_dir + "/fifo-neighbour.vcert");
    ASSERT_TRUE(loaded.success) << loaded.errorMessage;
    EXPECT_EQ(CI::getPublicKeyHash(loaded.certificate), CI::getPublicKeyHash(made.certificate));
    EXPECT_EQ(CI::getAccessKeyType(m_dir + "/fifo-neighbour.vcert"), CI::Private);
    zyr_cert_delete(loaded.certificate);
    zyr_cert_delete(made.certificate);
}

TEST_F(CertificateTest, MetadataSaveLoadAndPublicCopy)
{
    // The name has 44 characters, five more than are kept, so it ends up as
    // "a-certificate-name-longer-than-39-chara". Creation still succeeds.
    auto r = CI::createCertificateWithSeed("a-certificate-name-longer-than-39-characters", kDil, "seed bytes");
    ASSERT_TRUE(r.success) << r.errorMessage;
    zyr_cert_t* cert = r.certificate;
    EXPECT_EQ(std::string(cert->name), std::string("a-certificate-name-longer-than-39-characters").substr(0, 39));

    // One entry of each value kind, plus one with an empty key. That entry is left out without
    // making the call fail.
    CI::MetadataMap meta{{"text", std::string("hello")},
                         {"flag", true},
                         {"num", -7},
                         {"big", 1234567890123LL},
                         {"raw", std::vector<uint8_t>{1, 2, 3}},
                         {"", std::string("skipped")}};
    EXPECT_TRUE(CI::addMetadata(cert, meta).first);
    EXPECT_EQ(CI::addMetadata(nullptr, meta).second, "Certificate pointer is null");
    // Values come back as text whatever kind went in: -7 as "-7", true as "true". Raw bytes are
    // replaced by a fixed marker, so their content cannot be recovered from this map.
    const std::map<std::string, std::string> expected{
        {"big", "1234567890123"}, {"flag", "true"}, {"num", "-7"}, {"raw", "[binary data]"}, {"text", "hello"}};
    EXPECT_EQ(CI::getMetadata(cert), expected);

    // None of these three nested folders exists yet; saving has to create the whole chain.
    const std::string folder = m_dir + "/made/on/demand";
    EXPECT_TRUE(CI::saveCertificate(cert, folder).first);
    // The file name comes from the stored, shortened name and not from the text passed at
    // creation.
    const std::string file = folder + "/" + cert->name + ".vcert";
    ASSERT_TRUE(fs::exists(file));
    // An ordinary file stands where the folder should be, so the folder can neither be used nor
    // created.
    std::ofstream(m_dir + "/plain") << "x";
    EXPECT_EQ(CI::saveCertificate(cert, m_dir + "/plain").second, "Invalid or non-writable directory path");
    EXPECT_EQ(CI::getAccessKeyType(file), CI::Private);

    // The text contains slashes, so loadCertificate treats it as a path and not as a name to look
    // up.
    auto loaded = CI::loadCertificate(file);
    ASSERT_TRUE(loaded.success) << loaded.errorMessage;
    EXPECT_EQ(CI::getPublicKeyHash(loaded.certificate), CI::getPublicKeyHash(cert));
    EXPECT_EQ(CI::getMetadata(loaded.certificate), expected);
    zyr_cert_delete(loaded.certificate);

    // The copy keeps the public key and the metadata under a new name and drops the private key.
    // Equal hashes show it is the same key, and the null private key shows that the copy cannot
    // sign.
    auto pub = CI::createPublicCertificateFromCertificate(cert, "public-copy");
    ASSERT_TRUE(pub.success) << pub.errorMessage;
    EXPECT_EQ(CI::getPublicKeyHash(pub.certificate), CI::getPublicKeyHash(cert));
    EXPECT_EQ(CI::getMetadata(pub.certificate), expected);
    EXPECT_EQ(CI::getPrivateKeyFromCertificate(pub.certificate), nullptr);
    EXPECT_EQ(CI::serializePublicKey(pub.certificate).second, CI::serializePublicKey(cert).second);
    ASSERT_TRUE(CI::saveCertificate(pub.certificate, m_dir).first);
    EXPECT_EQ(CI::getAccessKeyType(m_dir + "/public-copy.vcert"), CI::Public);
    // The key read through the saved public file must match the one taken directly from the
    // original in memory.
    EXPECT_EQ(CI::getPublicKeyFromPath(m_dir + "/public-copy.vcert", "hex"), CI::getPublicKey(cert, "hex"));
    EXPECT_EQ(CI::createPublicCertificateFromCertificate(cert, "bad/name").errorMessage, "Invalid new certificate name");
    EXPECT_EQ(CI::createPublicCertificateFromCertificate(nullptr, "x").errorMessage, "Source certificate is null");
    zyr_cert_delete(pub.certificate);

    // The returned key is the caller's to delete, separately from the certificate. Deleting both
    // would free it twice if the getter handed out the certificate's own key.
    zyr_enc_key_t* key = CI::getPrivateKeyFromCertificate(cert);
    ASSERT_NE(key, nullptr);
    zyr_enc_key_delete(key);
    zyr_cert_delete(cert);
}

TEST_F(CertificateTest, SignAndVerify)
{
    auto r = CI::createCertificate("signer", kDil);
    ASSERT_TRUE(r.success);
    auto other = CI::createCertificate("other", kDil);
    ASSERT_TRUE(other.success);
    // Signing takes a path, so the signer has to be on disk; the other certificate is only used in
    // memory.
    ASSERT_TRUE(CI::saveCertificate(r.certificate, m_dir).first);
    const std::string path = m_dir + "/signer.vcert";
    const std::vector<uint8_t> data = bytes("payload");

    std::vector<uint8_t> sig;
    // These three calls share one output vector, and the check after them shows that a refused
    // signing leaves it empty. A missing file gives the general signing message, not the loader's
    // own text.
    EXPECT_EQ(CI::signData("", data, sig).second, "Certificate path is empty");
    EXPECT_EQ(CI::signData(path, {}, sig).second, "Data is empty");
    EXPECT_EQ(CI::signData(m_dir + "/none.vcert", data, sig).second, "createSignature failed");
    EXPECT_TRUE(sig.empty());
    ASSERT_TRUE(CI::signData(path, data, sig).first);

    // Verification gives the same answer for a certificate in memory and for its file.
    EXPECT_TRUE(CI::verifySignature(r.certificate, data, sig));
    EXPECT_TRUE(CI::verifySignature(path, data, sig));
    EXPECT_FALSE(CI::verifySignature(other.certificate, data, sig));  // another signer
    EXPECT_FALSE(CI::verifySignature(r.certificate, bytes("changed"), sig));
    // Only the last byte is dropped, so the start of the signature is intact and the length check
    // has to catch it.
    std::vector<uint8_t> cut(sig.begin(), sig.end() - 1);  // sizes in the header no longer fit
    EXPECT_FALSE(CI::verifySignature(r.certificate, data, cut));
    EXPECT_FALSE(CI::verifySignature(r.certificate, data, std::vector<uint8_t>(sig.begin(), sig.begin() + 13)));

    const std::string hash = CI::getPublicKeyHash(r.certificate);
    // "0x" and 64 hex digits, that is a hash of 32 bytes.
    ASSERT_EQ(hash.size(), 66u);
    std::string lower = hash;
    // Starts at 2 to leave the "0x" prefix alone. The cast is needed because tolower is undefined
    // for negative char values.
    for (size_t i = 2; i < lower.size(); i++)
        lower[i] = static_cast<char>(std::tolower(static_cast<unsigned char>(lower[i])));
    // This overload gets no certificate, only the hash of the expected public key. The hash is
    // compared as exact text, so the same digits in lower case are refused, and so is an empty
    // hash.
    EXPECT_TRUE(CI::verifySignature(sig.data(), sig.size(), data.data(), data.size(), hash));
    EXPECT_FALSE(CI::verifySignature(sig.data(), sig.size(), data.data(), data.size(), lower));
    EXPECT_FALSE(CI::verifySignature(sig.data(), 14, data.data(), data.size(), hash));
    EXPECT_FALSE(CI::verifySignature(cut.data(), cut.size(), data.data(), data.size(), hash));
    EXPECT_FALSE(CI::verifySignature(sig.data(), sig.size(), data.data(), data.size(), ""));

    zyr_cert_delete(r.certificate);
    zyr_cert_delete(other.certificate);
}

TEST(ZyrCommonInterface, HashTexts)
{
    // SHA3 text is in upper case and SHA256 text in lower case, both after "0x", so the two forms
    // must not be mixed when texts are compared.
    EXPECT_EQ(ZyrCommonInterface::calculateSHA3Hash("abc", 3),
              "0x3A985DA74FE225B2045C172D6BD390BD855F086E3E9D525B46BFE24511431532");
    // Empty input gives an empty text here, while SHA256 below gives a bare "0x"; a test for
    // emptiness does not work the same way on both.
    EXPECT_EQ(ZyrCommonInterface::calculateSHA3Hash("", 0), "");
    EXPECT_EQ(ZyrCommonInterface::calculateSHA256Hash("abc", 3),
              "0xba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
    EXPECT_EQ(ZyrCommonInterface::calculateSHA256Hash(nullptr, 0), "0x");
    // The leading zero byte must keep both its digits, so three bytes always give six characters,
    // without a prefix.
    const unsigned char raw[] = {0x00, 0xFF, 0x0A};
    EXPECT_EQ(ZyrCommonInterface::bytesToHex(raw, 3), "00ff0a");
    EXPECT_EQ(ZyrCommonInterface::bytesToHex(raw, 0), "");
}

TEST(ZyrCommonMethods, ListsAndReplies)
{
    // One "b" in the second list removes both from the first. The result is sorted because the
    // test does not rely on its order.
    QList<QString> diff = ZyrCommonMethods::getDifference({"a", "b", "b", "c"}, {"b"});
    std::sort(diff.begin(), diff.end());
    EXPECT_EQ(diff, (QList<QString>{"a", "c"}));
    EXPECT_TRUE(ZyrCommonMethods::getDifference({}, {"a"}).isEmpty());
    // Order and repeats do not count, so a, a, b equals b, a; letter case does.
    EXPECT_TRUE(ZyrCommonMethods::isEqualStringList({"a", "a", "b"}, {"b", "a"}));
    EXPECT_FALSE(ZyrCommonMethods::isEqualStringList({"a"}, {"A"}));
    EXPECT_TRUE(ZyrCommonMethods::isEqualStringList({}, {}));

    // A number as the result and text that is not JSON both give an empty string, so the caller
    // cannot tell them apart by the return value.
    EXPECT_TRUE(ZyrCommonMethods::convertJsonResult(R"({"result": 5})").isEmpty());
    EXPECT_TRUE(ZyrCommonMethods::convertJsonResult("not json").isEmpty());
    // Arrays and objects come back indented with a final newline, while a string comes back bare,
    // without quotes.
    EXPECT_EQ(ZyrCommonMethods::convertJsonResult(R"({"result": []})"), "[\n]\n");
    EXPECT_EQ(ZyrCommonMethods::convertJsonResult(R"({"result": "text"})"), "text");
    EXPECT_EQ(ZyrCommonMethods::convertJsonResult(R"({"result": {"a": 1}})"), "{\n    \"a\": 1\n}\n");
}
