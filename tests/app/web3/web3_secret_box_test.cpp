// The box that seals stored Web3 tokens: key file rules and what opens.
#include "app/web3/zyr_web3_secret_box.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <functional>

#include <sys/stat.h>

using Web3::ZyrWeb3SecretBox;

TEST(Web3SecretBox, KeyFileIsPrivateAndStable)
{
    QTemporaryDir dir;
    const QString path = dir.path() + "/sub/web3_secrets.key";
    QString sealed;
    {
        ZyrWeb3SecretBox box(path);
        ASSERT_TRUE(box.isReady());
        sealed = box.protect("0xSECRET", "purpose-a");
    }
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    EXPECT_EQ(st.st_size, 32);
    ASSERT_EQ(::stat(QFile::encodeName(dir.path() + "/sub").constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);

    // A later box reads the same key; what was sealed opens only for its purpose.
    ZyrWeb3SecretBox again(path);
    QString clear;
    EXPECT_TRUE(ZyrWeb3SecretBox::isProtected(sealed));
    EXPECT_FALSE(sealed.contains("SECRET"));
    EXPECT_TRUE(again.unprotect(sealed, "purpose-a", &clear));
    EXPECT_EQ(clear, "0xSECRET");
    EXPECT_FALSE(again.unprotect(sealed, "purpose-b", &clear));
    EXPECT_TRUE(clear.isEmpty());
    // Fresh nonces: the same text seals differently each time.
    EXPECT_NE(again.protect("0xSECRET", "purpose-a"), again.protect("0xSECRET", "purpose-a"));

    // Damaged values and values of another key do not open.
    QString damaged = sealed;
    damaged[damaged.size() - 3] = damaged[damaged.size() - 3] == 'A' ? 'B' : 'A';
    for (const QString& bad : {damaged, QStringLiteral("zw1:"), QStringLiteral("zw1:!!!"), QStringLiteral("0xSECRET")})
        EXPECT_FALSE(again.unprotect(bad, "purpose-a", &clear)) << bad.toStdString();
    ZyrWeb3SecretBox other(dir.path() + "/other.key");
    EXPECT_FALSE(other.unprotect(sealed, "purpose-a", &clear));
}

// A key placed in a folder that already exists (possibly shared, like the temporary folder)
// leaves that folder's mode alone; only the key file is private.
TEST(Web3SecretBox, ExistingFolderKeepsItsMode)
{
    QTemporaryDir dir;
    const QByteArray folder = QFile::encodeName(dir.path());
    ASSERT_EQ(::chmod(folder.constData(), 01777), 0);
    ZyrWeb3SecretBox box(dir.path() + "/web3_secrets.key");
    ASSERT_TRUE(box.isReady());
    struct stat st {};
    ASSERT_EQ(::stat(folder.constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 01777u);
    ASSERT_EQ(::stat(QFile::encodeName(dir.path() + "/web3_secrets.key").constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
}

TEST(Web3SecretBox, UnsafeKeyFileIsRefused)
{
    QTemporaryDir dir;
    const QString path = dir.path() + "/web3_secrets.key";
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QByteArray(32, 'k'));
    f.close();
    ::chmod(QFile::encodeName(path).constData(), 0644);
    ZyrWeb3SecretBox box(path);
    EXPECT_FALSE(box.isReady());
    EXPECT_TRUE(box.protect("x", "p").isEmpty());
}

// A key file that is no regular file of ours is no key, and none is made over it: a FIFO (whose
// open waited for a writer for ever), a link to a key, a link that names nothing, a folder.
TEST(Web3SecretBox, AKeyThatIsNoRegularFileIsRefusedAtOnce)
{
    QTemporaryDir dir;
    const QString path = dir.path() + "/web3_secrets.key";
    const QString real = dir.path() + "/real.key";
    {
        ZyrWeb3SecretBox made(real);
        ASSERT_TRUE(made.isReady());
    }
    struct Case {
        const char* name;
        std::function<bool()> make;
    } cases[] = {
        {"a FIFO", [&] { return ::mkfifo(QFile::encodeName(path).constData(), 0600) == 0; }},
        {"a link to a key", [&] { return QFile::link(real, path); }},
        {"a link that names nothing", [&] { return QFile::link(dir.path() + "/nowhere", path); }},
        {"a folder", [&] { return QDir().mkdir(path); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(c.make());
        ZyrWeb3SecretBox box(path);
        EXPECT_FALSE(box.isReady());
        struct stat st {};
        ASSERT_EQ(::lstat(QFile::encodeName(path).constData(), &st), 0);
        EXPECT_FALSE(S_ISREG(st.st_mode)) << "a key was made in its place";
        EXPECT_FALSE(QFileInfo::exists(dir.path() + "/nowhere")) << "the link's target was made";
        if (S_ISDIR(st.st_mode))
            QDir().rmdir(path);
        else
            QFile::remove(path);
    }
}
