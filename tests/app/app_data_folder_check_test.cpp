// The data folder and the folders above it must be the user's alone before the wallet uses
// them; the folders the wallet makes are 0700 whatever the umask.
#include "app/core/zyr_data_folder_check.h"
#include "app/core/zyr_private_files.h"

#include "tests/support/zyr_other_user.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <string>

#include <sys/stat.h>
#include <unistd.h>

namespace {

mode_t s_mode(const QString& path)
{
    struct stat st{};
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? (st.st_mode & 07777) : 0;
}

void s_chmod(const QString& path, mode_t mode)
{
    ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), mode), 0) << path.toStdString();
}

// A folder `name` of the other user's in `root` (0755): a home of that user.
QString s_homeOfOtherUser(const QTemporaryDir& root, const char* name)
{
    const QString home = root.filePath(name);
    const zyr_test::OtherUser other = zyr_test::otherUser();
    EXPECT_TRUE(QDir().mkpath(home));
    EXPECT_EQ(::chown(QFile::encodeName(home).constData(), other.uid, other.gid), 0);
    EXPECT_EQ(::chmod(QFile::encodeName(home).constData(), 0755), 0);
    return home;
}

}  // namespace

TEST(DataFolderCheck, ChainRunsFromBelowTheHomeFolderToTheDataFolder)
{
    struct Case {
        const char* storage;
        const char* documents;
        const char* home;
        QStringList chain;
    };
    const Case cases[] = {
        {"/h/.local/share/Vorteline-Wallet", "/h/.local/share", "/h",
         {"/h/.local", "/h/.local/share", "/h/.local/share/Vorteline-Wallet"}},
        // What ZYR_DOCUMENTS_DIR names outside the home folder: that folder and the data folder.
        {"/srv/w/docs/Vorteline-Wallet", "/srv/w/docs", "/h", {"/srv/w/docs", "/srv/w/docs/Vorteline-Wallet"}},
        {"/h/Vorteline-Wallet", "/h", "/h", {"/h/Vorteline-Wallet"}},
        {"/h/docs/Vorteline-Wallet/", "/h/docs/", "/h/", {"/h/docs", "/h/docs/Vorteline-Wallet"}},
        // A home folder whose name is the start of another's is not above it.
        {"/home/ab/d/Vorteline-Wallet", "/home/ab/d", "/home/a", {"/home/ab/d", "/home/ab/d/Vorteline-Wallet"}},
        {"/d/Vorteline-Wallet", "/d", "", {"/d", "/d/Vorteline-Wallet"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Zyr::dataFolderChain(c.storage, c.documents, c.home), c.chain) << c.storage;
}

TEST(DataFolderCheck, FoldersOthersMayChangeAreNamedWithWhatToChange)
{
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    const QString local = root.filePath(".local");
    const QString share = local + "/share";
    const QString data = share + "/Vorteline-Wallet";
    ASSERT_TRUE(QDir().mkpath(data));
    const QStringList chain{local, share, data};
    for (const QString& folder : chain)
        s_chmod(folder, 0700);
    EXPECT_EQ(Zyr::dataFolderOwnershipProblem(chain), QString());

    struct Case {
        QString folder;
        mode_t mode;
        const char* said;  // empty: accepted
    };
    const Case cases[] = {
        {share, 0775, "(its mode is 0775): make it writable by you alone (chmod go-w)"},
        {share, 0757, "(its mode is 0757)"},
        {data, 0777, "(its mode is 0777)"},
        {data, 01777, "(its mode is 1777)"},
        {local, 0755, ""},  // readable by others, writable by the user alone
        {local, 01777, ""},  // a sticky folder above: nobody else renames what is ours
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.folder.toStdString() + " " + std::to_string(c.mode));
        s_chmod(c.folder, c.mode);
        const QString problem = Zyr::dataFolderOwnershipProblem(chain);
        if (*c.said) {
            EXPECT_TRUE(problem.contains("the folder " + c.folder + " can be changed by other users"))
                << problem.toStdString();
            EXPECT_TRUE(problem.contains(c.said)) << problem.toStdString();
        } else {
            EXPECT_EQ(problem, QString());
        }
        s_chmod(c.folder, 0700);
    }
    // The outermost folder at fault is named first.
    s_chmod(local, 0777);
    s_chmod(data, 0777);
    EXPECT_TRUE(Zyr::dataFolderOwnershipProblem(chain).contains("the folder " + local + " "));
    s_chmod(local, 0700);
    s_chmod(data, 0700);
    // Folders not made yet are the program's to make.
    EXPECT_EQ(Zyr::dataFolderOwnershipProblem({local, share, data + "/not-yet"}), QString());
}

TEST(DataFolderCheck, AFolderOfAnotherUserIsRefused)
{
    if (const std::string reason = zyr_test::otherUserSkipReason(); !reason.empty())
        GTEST_SKIP() << reason;
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    const QString docs = root.filePath("docs");
    const QString data = docs + "/Vorteline-Wallet";
    ASSERT_TRUE(QDir().mkpath(data));
    const zyr_test::OtherUser other = zyr_test::otherUser();
    // Another user's data folder, even one writable by nobody else.
    ASSERT_EQ(::chown(QFile::encodeName(data).constData(), other.uid, other.gid), 0);
    s_chmod(data, 0700);
    // Root is told to start as that user, never to take the folder (chown).
    const QString problem = Zyr::dataFolderOwnershipProblem({docs, data});
    EXPECT_TRUE(problem.contains("the folder " + data +
                                 " belongs to the user \"nobody\": started as root with another user's home: start it "
                                 "as that user"))
        << problem.toStdString();
    EXPECT_FALSE(problem.contains("chown"));
    // A folder above it of another user is refused too; one of root's is not.
    ASSERT_EQ(::chown(QFile::encodeName(data).constData(), ::geteuid(), ::getegid()), 0);
    ASSERT_EQ(::chown(QFile::encodeName(docs).constData(), other.uid, other.gid), 0);
    EXPECT_TRUE(Zyr::dataFolderOwnershipProblem({docs, data}).contains("the folder " + docs + " belongs to"));
    ASSERT_EQ(::chown(QFile::encodeName(docs).constData(), 0, 0), 0);
    EXPECT_EQ(Zyr::dataFolderOwnershipProblem({docs, data}), QString());
}

TEST(DataFolderCheck, FoldersTheProgramMakesAre0700UnderAnyUmask)
{
    for (const mode_t mask : {mode_t(022), mode_t(002), mode_t(0)}) {
        SCOPED_TRACE(std::to_string(mask));
        QTemporaryDir root;
        ASSERT_TRUE(root.isValid());
        const mode_t before = ::umask(mask);
        const bool made = Zyr::PrivateFiles::makeFolder(root.filePath(".local/share/Vorteline-Wallet"));
        ::umask(before);
        ASSERT_TRUE(made);
        for (const char* folder : {".local", ".local/share", ".local/share/Vorteline-Wallet"})
            EXPECT_EQ(s_mode(root.filePath(folder)), mode_t(0700)) << folder;
    }
    // A folder that is there already keeps its mode (a home folder the user chose 0755).
    QTemporaryDir root;
    s_chmod(root.path(), 0755);
    ASSERT_TRUE(Zyr::PrivateFiles::makeFolder(root.filePath("d")));
    EXPECT_EQ(s_mode(root.path()), mode_t(0755));
}

// The home folder and what the program keeps in it (the data folder's parents, the
// configuration and cache folders) are the user's: root with another user's HOME is refused
// before it makes anything there, and a user is refused a home root made folders in. A folder
// whose owner cannot be told (below one of another user, 0700) is a refusal with its reason.
TEST(DataFolderCheck, AHomeOfAnotherUserAndFoldersThatCannotBeExaminedAreRefused)
{
    if (const std::string reason = zyr_test::otherUserSkipReason(); !reason.empty())
        GTEST_SKIP() << reason;
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    s_chmod(root.path(), 0755);
    const zyr_test::OtherUser other = zyr_test::otherUser();
    const QString home = s_homeOfOtherUser(root, "home");
    const QString data = home + "/.local/share/Vorteline-Wallet";
    const QStringList chain = Zyr::dataFolderChain(data, home + "/.local/share", home);

    // Root with the user's fresh home: nothing of the walk is there yet, the home is refused.
    const QString rootStart = Zyr::dataFolderOwnershipProblem(chain, home);
    EXPECT_TRUE(rootStart.contains("the folder " + home +
                                   " belongs to the user \"nobody\": started as root with another user's home: start "
                                   "it as that user"))
        << rootStart.toStdString();
    EXPECT_FALSE(rootStart.contains("chown"));
    // The configuration folder beside it counts as much.
    ASSERT_EQ(::chown(QFile::encodeName(home).constData(), 0, 0), 0);
    EXPECT_EQ(Zyr::dataFolderOwnershipProblem(chain, home), QString());
    ASSERT_TRUE(QDir().mkpath(home + "/.config"));
    ASSERT_EQ(::chown(QFile::encodeName(home + "/.config").constData(), other.uid, other.gid), 0);
    EXPECT_TRUE(Zyr::dataFolderOwnershipProblem(chain, home, {home + "/.config"})
                    .contains("the folder " + home + "/.config belongs to the user \"nobody\": started as root"));
    ASSERT_EQ(::chown(QFile::encodeName(home).constData(), other.uid, other.gid), 0);

    // The user after such a start: root's ~/.local (0700) in the user's home.
    ASSERT_TRUE(QDir().mkpath(data));
    ASSERT_EQ(::chown(QFile::encodeName(home + "/.local/share").constData(), other.uid, other.gid), 0);
    s_chmod(home + "/.local", 0700);
    // Outside the home: a documents folder of root's (allowed above the data folder) that
    // only root may enter, and a file where a folder should be.
    const QString docs = root.filePath("docs");
    ASSERT_TRUE(QDir().mkpath(docs + "/Vorteline-Wallet"));
    s_chmod(docs, 0700);
    const QString file = root.filePath("file");
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    QString said[3];
    {
        zyr_test::OtherUserChild child([&](int fd) {
            const QString texts[3] = {Zyr::dataFolderOwnershipProblem(chain, home),
                                      Zyr::dataFolderOwnershipProblem({docs, docs + "/Vorteline-Wallet"}),
                                      Zyr::dataFolderOwnershipProblem({file, file + "/Vorteline-Wallet"})};
            for (const QString& text : texts) {
                const QByteArray line = text.toUtf8() + '\n';
                if (::write(fd, line.constData(), size_t(line.size())) != line.size())
                    return 1;
            }
            return 0;
        });
        ASSERT_TRUE(child.started());
        QByteArray all;
        char buf[4096];
        for (ssize_t n; (n = ::read(child.readFd(), buf, sizeof buf)) > 0;)
            all.append(buf, n);
        const QList<QByteArray> lines = all.split('\n');
        ASSERT_GE(lines.size(), 3) << all.toStdString();
        for (int i = 0; i < 3; ++i)
            said[i] = QString::fromUtf8(lines[i]);
    }
    EXPECT_TRUE(said[0].contains("the folder " + home + "/.local belongs to the user \"root\", not to you: move it "
                                 "away or make it yours (chown)"))
        << said[0].toStdString();
    EXPECT_TRUE(said[1].contains("the folder " + docs + "/Vorteline-Wallet cannot be examined (Permission denied)"))
        << said[1].toStdString();
    EXPECT_TRUE(said[2].contains(file + " is not a folder")) << said[2].toStdString();
}

// sudo without -E: HOME is root's own, but ZYR_DOCUMENTS_DIR or an XDG folder kept from the
// user's session still names a place in the user's home that is not there yet. Root would
// make its own folders there; the nearest folder that is there names whose home it is.
TEST(DataFolderCheck, RootWithItsOwnHomeIsRefusedFoldersNotYetMadeInAnotherUsersHome)
{
    if (const std::string reason = zyr_test::otherUserSkipReason(); !reason.empty())
        GTEST_SKIP() << reason;
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    s_chmod(root.path(), 0755);
    const QString rootHome = root.filePath("root");
    ASSERT_TRUE(QDir().mkpath(rootHome));
    s_chmod(rootHome, 0700);
    const QString userHome = s_homeOfOtherUser(root, "user");

    const QString docs = userHome + "/.local/share";
    const QString data = docs + "/Vorteline-Wallet";
    const QStringList chain = Zyr::dataFolderChain(data, docs, rootHome);
    const QString said = Zyr::dataFolderOwnershipProblem(chain, rootHome);
    EXPECT_TRUE(said.contains("the folder " + userHome +
                              " belongs to the user \"nobody\": started as root with another user's home: start it "
                              "as that user"))
        << said.toStdString();
    // The configuration folder kept in the user's home is refused as much, even with the data
    // folder in root's own home.
    const QStringList own = Zyr::dataFolderChain(rootHome + "/.local/share/Vorteline-Wallet", rootHome + "/.local/share",
                                                 rootHome);
    EXPECT_EQ(Zyr::dataFolderOwnershipProblem(own, rootHome), QString());
    EXPECT_TRUE(Zyr::dataFolderOwnershipProblem(own, rootHome, {userHome + "/.config"})
                    .contains("the folder " + userHome + " belongs to the user \"nobody\": started as root"));
    // Nothing was made on the way.
    EXPECT_FALSE(QFileInfo::exists(userHome + "/.local"));
    EXPECT_FALSE(QFileInfo::exists(rootHome + "/.local"));
    // Root's own folders, not made yet, in a folder of root's: a pass.
    EXPECT_EQ(Zyr::dataFolderOwnershipProblem({root.filePath("srv/docs"), root.filePath("srv/docs/Vorteline-Wallet")},
                                              rootHome),
              QString());
}
