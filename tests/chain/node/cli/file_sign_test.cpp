// Signing a file with chosen items: the signature must verify against the message built here
// from the file's SHA3-256 hash and the items' texts, and against nothing else.
#include "chain/node/cli/token_cli_test_support.h"

#include "chain/node/cli/zyr_chain_node_cli_file_sign.h"

#include <fstream>
#include <sys/stat.h>
#include <time.h>

namespace {

using namespace token_cli_test;

class FileSignTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        char tmpl[] = "/tmp/zyr-file-sign-XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        m_dir = tmpl;
        m_cert = zyr_cert_generate_mem_with_seed("file-signer", ZYR_ENC_KEY_TYPE_SIG_DILITHIUM, "fs", 2);
        ASSERT_NE(m_cert, nullptr);
        ASSERT_EQ(zyr_cert_add(m_cert), 0);
    }
    void TearDown() override
    {
        zyr_cert_delete(m_cert);
        std::string cmd = "rm -rf '" + m_dir + "'";
        ASSERT_EQ(system(cmd.c_str()), 0);
    }
    std::string write(const std::string &a_name, const std::string &a_content)
    {
        std::string path = m_dir + "/" + a_name;
        std::ofstream(path, std::ios::binary) << a_content;
        return path;
    }
    static bytes message(const std::string &a_content, std::initializer_list<std::string> a_items)
    {
        bytes m(32);
        SHA3_256(m.data(), (const unsigned char *)a_content.data(), a_content.size());
        for (const std::string &i : a_items)
            m.insert(m.end(), i.begin(), i.end());
        m.push_back(0);
        return m;
    }
    static bool verifies(const zyr_sign_t *a_sign, const bytes &a_msg)
    {
        return zyr_sign_verify(a_sign, a_msg.data(), a_msg.size()) == 0;
    }
    static std::string date_of(const std::string &a_path)
    {
        struct stat st = {};
        EXPECT_EQ(stat(a_path.c_str(), &st), 0);
        char buf[64] = {};
        time_t t = st.st_ctime;
        ctime_r(&t, buf);
        return std::string(buf, 24);
    }
    std::string m_dir;
    zyr_cert_t *m_cert = nullptr;
};

TEST_F(FileSignTest, ItemLists)
{
    EXPECT_EQ(zyr_chain_node_cli_file_sign_items("SIGNER_FILENAME,SIGNER_FILESIZE"), 0x05u);
    EXPECT_EQ(zyr_chain_node_cli_file_sign_items("SIGNER_DATE;SIGNER_MIME_MAGIC SIGNER_FILENAME_SHORT"), 0x1Au);
    EXPECT_EQ(zyr_chain_node_cli_file_sign_items("SIGNER_FILENAMES,signer_date"), 0x1Fu);
    EXPECT_EQ(zyr_chain_node_cli_file_sign_items(""), 0x1Fu);
    EXPECT_EQ(zyr_chain_node_cli_file_sign_items(nullptr), 0x1Fu);
    EXPECT_EQ(zyr_chain_node_cli_file_sign_items("SIGNER_ALL_FLAGS"), 0x1Fu);
}

TEST_F(FileSignTest, SignsHashAndChosenItems)
{
    const std::string content = "fern moss lichen";
    const std::string path = write("report.txt", content);
    zyr_sign_t *sign = nullptr;
    ASSERT_EQ(zyr_chain_node_cli_file_sign(path.c_str(), "SIGNER_FILENAME,SIGNER_FILESIZE", "file-signer", &sign), 0);
    ASSERT_NE(sign, nullptr);
    EXPECT_TRUE(verifies(sign, message(content, {path, "16"})));
    EXPECT_FALSE(verifies(sign, message(content, {path})));
    free(sign);

    // No known item: all five, the short name being the path without its extension.
    ASSERT_EQ(zyr_chain_node_cli_file_sign(path.c_str(), "NOTHING_KNOWN", "file-signer", &sign), 0);
    EXPECT_TRUE(verifies(sign, message(content, {path, m_dir + "/report", "16", date_of(path),
                                                 "application/octet-stream"})));
    free(sign);

    // A path without "." has no short name.
    const std::string plain = write("README", content);
    ASSERT_EQ(zyr_chain_node_cli_file_sign(plain.c_str(), "SIGNER_FILENAME_SHORT,SIGNER_FILESIZE", "file-signer", &sign),
              0);
    ASSERT_EQ(plain.find('.'), std::string::npos);
    EXPECT_TRUE(verifies(sign, message(content, {"16"})));
    free(sign);
}

TEST_F(FileSignTest, Refusals)
{
    zyr_sign_t *sign = nullptr;
    const std::string empty = write("empty.bin", "");
    EXPECT_EQ(zyr_chain_node_cli_file_sign(empty.c_str(), nullptr, "file-signer", &sign), -6);
    EXPECT_EQ(zyr_chain_node_cli_file_sign((m_dir + "/missing").c_str(), nullptr, "file-signer", &sign), -6);
    const std::string some = write("some.bin", "x");
    EXPECT_EQ(zyr_chain_node_cli_file_sign(some.c_str(), nullptr, "no-such-signer", &sign), -8);
    EXPECT_EQ(sign, nullptr);
}

} // namespace
