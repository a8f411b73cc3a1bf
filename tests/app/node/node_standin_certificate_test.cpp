// The stand-in install's certificates: with its certificate maker linked in (as
// local_install.sh links it), "vorteline-node-tool cert ..." writes real certificates that the
// wallet loads and signs with (the stake of a Master Node walk by hand needs one), the public
// copy holds the same key without the private part, and "cert pkey show" names that key's hash.
#include "tests/support/zyr_test_paths.h"
#include "sdk/core/zyr_sha3.h"
#include "sdk/crypto/zyr_cert.h"
#include "tests/fakenode/fakenode_client.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <string>

namespace {

QString s_run(const QString& program, const QStringList& arguments)
{
    QProcess p;
    p.start(program, arguments);
    EXPECT_TRUE(p.waitForFinished(30000)) << program.toStdString();
    return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
}

std::string s_hash(const zyr_cert_t* cert)
{
    zyr_hash_fast_t hash;
    char text[ZYR_HASH_FAST_STR_SIZE] = {};
    if (zyr_cert_get_pkey_hash(cert, &hash) != 0 || zyr_chain_hash_fast_to_hex_str(&hash, text) <= 0)
        return {};
    return text;
}

}  // namespace

TEST(StandInInstall, TheNodesToolWritesRealCertificatesWithTheMakerLinkedIn)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    ZyrFakeInstall install(dir.filePath("node"), 1, 2);
    ASSERT_TRUE(QFile::link(QString::fromStdString(zyr_test::standin_cert_binary()), install.bin() + "/zyr-standin-cert"));
    const QString tool = install.bin() + "/vorteline-node-tool";
    const QString ca = install.root() + "/var/lib/ca/";

    EXPECT_EQ(s_run(tool, {"cert", "create", "Dunmoor.master", "sig_dil"}), "Cert Dunmoor.master created");
    zyr_cert_t* cert = zyr_cert_file_load_unregistered((ca + "Dunmoor.master.vcert").toUtf8().constData());
    ASSERT_NE(cert, nullptr) << "the certificate the walk signs its stake with does not load";
    ASSERT_NE(cert->enc_key, nullptr);
    EXPECT_GT(cert->enc_key->private_key_size, 0u);
    const std::string hash = s_hash(cert);
    ASSERT_FALSE(hash.empty());

    EXPECT_EQ(s_run(tool, {"cert", "create_cert_pkey", "Dunmoor.master", "Dunmoor.master_public"}),
              "Cert Dunmoor.master_public with public key has been created");
    zyr_cert_t* pub = zyr_cert_file_load_unregistered((ca + "Dunmoor.master_public.vcert").toUtf8().constData());
    ASSERT_NE(pub, nullptr);
    ASSERT_NE(pub->enc_key, nullptr);
    EXPECT_EQ(pub->enc_key->private_key_size, 0u);
    EXPECT_EQ(s_hash(pub), hash);

    EXPECT_EQ(s_run(tool, {"cert", "pkey", "show", "Dunmoor.master"}).toStdString(), hash);
    EXPECT_EQ(s_run(tool, {"cert", "pkey", "show", "nothing"}), "Can't find cert nothing");

    // A second creation under the name makes a new key (a walk run again from its start).
    EXPECT_EQ(s_run(tool, {"cert", "create", "Dunmoor.master", "sig_dil"}), "Cert Dunmoor.master created");
    zyr_cert_t* again = zyr_cert_file_load_unregistered((ca + "Dunmoor.master.vcert").toUtf8().constData());
    ASSERT_NE(again, nullptr);
    EXPECT_NE(s_hash(again), hash);
    zyr_cert_delete(cert);
    zyr_cert_delete(pub);
    zyr_cert_delete(again);
}
