// Certificate creation through the node's tool stand-in and in this process. The in-process
// file is checked byte for byte against an image built by hand from the field table.
#include "certificate_test_util.h"

#include "tests/app/commands/log_capture.h"

#include <QDir>
#include <QFileInfo>

#include <cstring>
#include <sys/stat.h>

using namespace CertTest;
namespace Files = ZyrCertificateFiles;

namespace {

// Holds blanks and a part that starts with a hyphen. If the command line were split into words
// anywhere on the way, the seed would arrive as several arguments, one of them looking like an
// option.
const char kSeed[] = "0x5EEDC0FFEE 0123 -tricky";

using CertificateCreate = Fixture;

// One metadata record: key, NUL, u32 length, u8 kind, value.
void s_meta(std::vector<uint8_t>& out, const char* key, uint8_t kind, std::vector<uint8_t> value)
{
    // The + 1 takes the terminating NUL along, which ends the key in the file. The length that
    // follows counts the value alone: key "b" with a four-byte value gives 2 + 4 + 1 + 4 = 11
    // bytes with 4 in the length field.
    out.insert(out.end(), key, key + std::strlen(key) + 1);
    putLE(out, value.size(), 4);
    out.push_back(kind);
    out.insert(out.end(), value.begin(), value.end());
}

}  // namespace

TEST_F(CertificateCreate, ThroughTheNodeHandsEveryValueOverAsOneWordAndLogsNoSeed)
{
    const auto install = installNode();
    // Set up before the command runs, so that the log checks below see its output.
    LogCapture log;
    const Answer a =
        runA("CreateCertificateCommand",
             std::string(R"({"certName":"n","signCert":"sig_dil","categoryCert":"private","seed":)") +
                 jsonQuote(kSeed) + R"(,"metaData":{"flag":true,"empty":null,"list":[1],"text":"two words"}})");
    ASSERT_EQ(a.member, "result") << a.message;
    const std::string target = Files::nodePrivateDir() + "/n.vcert";
    // accessKeyType is 1 for a file with a private key; the export tests expect 0 for a public
    // copy.
    EXPECT_EQ(ZyrJsonDocument(a.data).toJson(),
              R"({"accessKeyType":1,"completeBaseName":"n","dirType":0,"fileName":"n.vcert","filePath":)" +
                  jsonQuote(target) + "}");
    // Keeps the runs of the node's tool and drops the program name. The arguments stay a list,
    // because a joined string would hide whether the seed or a metadata item was handed over as
    // one word.
    const std::vector<QStringList> runs = [&] {
        std::vector<QStringList> out;
        for (const QStringList& c : install->calls())
            if (c.front() == QStringLiteral("vorteline-node-tool"))
                out.push_back(c.mid(1));
        return out;
    }();
    // One run creates the certificate and one follows for each of the four metadata items. The
    // assertion also guards the indexing below.
    ASSERT_EQ(runs.size(), 5u);
    EXPECT_EQ(runs[0], (QStringList{"cert", "create", "n", "sig_dil", "-seed", kSeed}));
    // Metadata in key order, each item one word: key:0:length:value.
    EXPECT_EQ(runs[1], (QStringList{"cert", "add_metadata", "n", "empty:0:0:"}));
    // Values travel as text: true becomes the four characters "true", and "two words" counts 9
    // with its blank. Null and the array have no text form here and go over with length 0.
    EXPECT_EQ(runs[2], (QStringList{"cert", "add_metadata", "n", "flag:0:4:true"}));
    EXPECT_EQ(runs[3], (QStringList{"cert", "add_metadata", "n", "list:0:0:"}));
    EXPECT_EQ(runs[4], (QStringList{"cert", "add_metadata", "n", "text:0:9:two words"}));
    EXPECT_EQ(log.count("0x5EEDC0FFEE"), 0);
    // Shows that the command line was logged, up to the signature type. Without this, the zero
    // count for the seed could also come from an empty log.
    EXPECT_EQ(log.count("[CreateCertificateCommand] command: cert create n sig_dil"), 1);

    // The file is there now: refused without a run.
    install->clearCalls();
    const Answer again = runA("CreateCertificateCommand", R"({"certName":"n","signCert":"sig_dil"})");
    EXPECT_EQ(again.member, "error");
    EXPECT_EQ(again.message, "Certificate is exists");
    EXPECT_TRUE(toolRuns(*install).empty());
}

TEST_F(CertificateCreate, ThroughTheNodeRefusals)
{
    const auto install = installNode();
    struct Row {
        const char* params;
        const char* message;
    };
    // The last name has 40 characters, one more than allowed: the name field of the file is 40
    // bytes with its terminating zero. "a b", "-seed" and "a/b" pass the base name rule and are
    // stopped by the stricter one for names that go to the tool.
    const Row rows[] = {
        {R"({"certName":"","signCert":""})", "Invalid certificate name. Name cannot be empty or contain '..'"},
        {R"({"certName":"n","signCert":"sig_bliss"})",
         "Unsupported signature type: sig_bliss. Supported types: sig_dil, sig_falcon, sig_sphincs"},
        {R"({"certName":"a b","signCert":"sig_dil"})",
         "Invalid certificate name. Name cannot hold blanks, quotes, control characters or path separators, nor "
         "begin with '-'"},
        {R"({"certName":"-seed","signCert":"sig_dil"})",
         "Invalid certificate name. Name cannot hold blanks, quotes, control characters or path separators, nor "
         "begin with '-'"},
        {R"({"certName":"a/b","signCert":"sig_dil"})",
         "Invalid certificate name. Name cannot hold blanks, quotes, control characters or path separators, nor "
         "begin with '-'"},
        {R"({"certName":"abcdefghijabcdefghijabcdefghijabcdefghij","signCert":"sig_dil"})",
         "Certificate name is longer than 39 characters"},
    };
    for (const Row& r : rows) {
        const Answer a = runA("CreateCertificateCommand", r.params);
        EXPECT_EQ(a.member, "error") << r.params;
        EXPECT_EQ(a.status, "FAIL");
        EXPECT_EQ(a.message, r.message) << r.params;
    }
    // Has to stand before the next step, which does start the tool.
    EXPECT_TRUE(toolRuns(*install).empty());

    // A tool that writes nothing, and no node at all.
    install->setOutput(QStringLiteral("vorteline-node-tool cert create quiet sig_dil"), "refused\n");
    // The outcome is told by whether the file exists, so a tool that ran but wrote nothing gives
    // the same message as a node without its tools.
    EXPECT_EQ(runA("CreateCertificateCommand", R"({"certName":"quiet","signCert":"sig_dil"})").message,
              "Certificate not created");
    QDir(QString::fromStdString(nodeRoot() + "/bin")).removeRecursively();
    const Answer none = runA("CreateCertificateCommand", R"({"certName":"m","signCert":"sig_dil"})");
    EXPECT_EQ(none.member, "error");
    EXPECT_EQ(none.message, "Certificate not created");
}

TEST_F(CertificateCreate, InProcessWritesTheImageAndMetadataExactly)
{
    const std::string dir = m_dir + "/new/sub";  // created with its parents
    const Answer a =
        runA("CreateCertificateDirectCommand",
             R"({"certName":"my.cert","signCert":"sig_dil","seed":"words of a seed","pathCert":)" + jsonQuote(dir) +
                 R"(,"metaData":{"a":true,"b":2.9,"c":-1,"d":"x","e":null,"f":4294967297,"":"dropped"}})");
    ASSERT_EQ(a.member, "result") << a.message;
    const std::string path = dir + "/my.cert.vcert";
    EXPECT_EQ(ZyrJsonDocument(a.data).toJson(),
              R"({"accessKeyType":1,"completeBaseName":"my.cert","dirType":0,"fileName":"my.cert.vcert","filePath":)" +
                  jsonQuote(path) + "}");
    struct stat st {};
    ASSERT_EQ(stat(path.c_str(), &st), 0);
    // The mask keeps the permission bits and drops the file type. Only the owner may read or write
    // a file that holds a private key.
    EXPECT_EQ(st.st_mode & 0777, 0600u);

    // The same seed gives the same key; the image is the header, the name field, the keys
    // and the metadata records in key order.
    zyr_cert_t* expected =
        zyr_cert_generate_mem_with_seed("my.cert", ZYR_ENC_KEY_TYPE_SIG_DILITHIUM, "words of a seed", 15);
    // The last argument, 15, is the length of the seed text without its NUL. Counting the NUL
    // would feed in one byte more than the command did.
    ASSERT_NE(expected, nullptr);
    size_t pubSize = 0, privSize = 0;
    // Both serialised keys are buffers the test owns and releases with free below; the certificate
    // itself goes through zyr_cert_delete.
    uint8_t* pub = zyr_enc_key_serialize_pub_key(expected->enc_key, &pubSize);
    uint8_t* priv = zyr_enc_key_serialize_priv_key(expected->enc_key, &privSize);
    std::vector<uint8_t> meta;
    // How JSON values become records: true is kind 1 with one byte. Numbers are kind 2 with four
    // bytes, so 2.9 is cut to 2, -1 is four 0xFF bytes, and 4294967297, which is 2^32 + 1, keeps
    // its low 32 bits and becomes 1. Text is kind 0, and so is null, with no bytes. The item with
    // the empty key leaves no record.
    s_meta(meta, "a", 1, {1});
    s_meta(meta, "b", 2, {2, 0, 0, 0});
    s_meta(meta, "c", 2, {0xFF, 0xFF, 0xFF, 0xFF});
    s_meta(meta, "d", 0, {'x'});
    s_meta(meta, "e", 0, {});
    s_meta(meta, "f", 2, {1, 0, 0, 0});
    const std::vector<uint8_t> file = readBytes(path);
    // The fixed header is 8 + 4 + 1 + 4 + 8 + 8 + 8 = 41 bytes, and the creation time fills 41 to
    // 48. A shorter file must stop here, as the iterators below would run past its end.
    ASSERT_GE(file.size(), 49u);
    std::vector<uint8_t> image;
    putLE(image, 0x0F300C4711E29380ULL, 8);  // magic
    putLE(image, 1, 4);                      // version
    image.push_back(0x00);                   // holds a private key
    putLE(image, 0x0102, 4);                 // sign type: Dilithium
    putLE(image, pubSize, 8);
    putLE(image, privSize, 8);
    // The six records take 8 + 11 + 11 + 8 + 7 + 11 = 56 bytes.
    putLE(image, meta.size(), 8);
    // The one part taken from the file under test, because the time differs from run to run.
    image.insert(image.end(), file.begin() + 41, file.begin() + 49);  // creation time, whatever it is
    // The initialiser fills the rest of the array with zeros, so the comparison also requires the
    // 33 bytes after the seven characters to be zero.
    const char name[40] = "my.cert";
    image.insert(image.end(), name, name + 40);
    image.insert(image.end(), pub, pub + pubSize);
    image.insert(image.end(), priv, priv + privSize);
    image.insert(image.end(), meta.begin(), meta.end());
    EXPECT_EQ(file, image);
    free(pub);
    free(priv);
    zyr_cert_delete(expected);

    // Without a seed two certificates differ.
    runA("CreateCertificateDirectCommand",
         R"({"certName":"r1","signCert":"sig_dil","pathCert":)" + jsonQuote(m_dir) + "}");
    runA("CreateCertificateDirectCommand",
         R"({"certName":"r2","signCert":"sig_dil","pathCert":)" + jsonQuote(m_dir) + "}");
    // Compares the keys and not the files, which would differ by their names alone.
    EXPECT_NE(publicKeyOf(m_dir + "/r1.vcert"), publicKeyOf(m_dir + "/r2.vcert"));
}

TEST_F(CertificateCreate, InProcessRefusalsAndNoReplace)
{
    writeBytes(m_dir + "/taken.vcert", "someone else's file");
    writeBytes(m_dir + "/plainfile", "x");
    struct Row {
        std::string params;
        const char* member;
        const char* message;
    };
    // Begins with a comma and ends with the closing brace: the rows that use it leave their JSON
    // object open.
    const std::string in = ",\"pathCert\":" + jsonQuote(m_dir) + "}";
    // Refusals by the parameter check come under "result", later ones under "error", and a caller
    // has to look in both. Without pathCert there is no folder to write to, and a pathCert that
    // names an ordinary file cannot become one; both end as "Certificate not created".
    const Row rows[] = {
        {R"({"certName":"","signCert":"sig_dil")" + in, "result",
         "Invalid certificate name. Name cannot be empty or contain '..'"},
        {R"({"certName":"n","signCert":"sig_bliss")" + in, "result",
         "Unsupported signature type: sig_bliss. Supported types: sig_dil, sig_falcon, sig_sphincs"},
        {R"({"certName":"taken","signCert":"sig_dil")" + in, "error", "Certificate is exists"},
        {R"({"certName":"a:b","signCert":"sig_dil")" + in, "error", "Failed to create certificate"},
        {R"({"certName":"abcdefghijabcdefghijabcdefghijabcdefghij","signCert":"sig_dil")" + in, "error",
         "Certificate name is longer than 39 characters"},
        {R"({"certName":"n","signCert":"sig_dil"})", "error", "Certificate not created"},
        {R"({"certName":"n","signCert":"sig_dil","pathCert":)" + jsonQuote(m_dir + "/plainfile") + "}", "error",
         "Certificate not created"},
    };
    for (const Row& r : rows) {
        const Answer a = runA("CreateCertificateDirectCommand", r.params);
        EXPECT_EQ(a.member, r.member) << r.params;
        EXPECT_EQ(a.message, r.message) << r.params;
    }
    // 19 is the length of the text written above, so the refused creation left the file as it was.
    EXPECT_EQ(readBytes(m_dir + "/taken.vcert").size(), 19u);

    // A file that appears between the check and the write is kept: the write never replaces.
    zyr_cert_t* cert = zyr_cert_generate_mem("race", ZYR_ENC_KEY_TYPE_SIG_DILITHIUM);
    writeBytes(m_dir + "/race.vcert", "first");
    // Calls the writer directly, past the command's own existence check, so the refusal must come
    // from the write itself. The certificate still belongs to the caller afterwards and is deleted
    // below.
    EXPECT_EQ(Files::saveNew(cert, m_dir), -5);
    zyr_cert_delete(cert);
    EXPECT_EQ(readBytes(m_dir + "/race.vcert").size(), 5u);
}
