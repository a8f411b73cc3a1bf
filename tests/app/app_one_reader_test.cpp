// The one reader of the program's files: whatever lies under a data file's name, it answers at
// once; what is no regular file is set aside and told, and a file it may not read is told and
// left where it is.
#include "app/core/zyr_private_files.h"

#include "tests/support/zyr_other_user.h"
#include "tests/support/zyr_test_time.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cerrno>
#include <cstring>
#include <chrono>
#include <fcntl.h>
#include <functional>
#include <future>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

using Zyr::PrivateFiles::ReadResult;

bool s_socketAt(const QString& path, int* fd)
{
    const QByteArray name = QFile::encodeName(path);
    sockaddr_un addr{};
    if (name.size() >= qsizetype(sizeof addr.sun_path))
        return false;
    *fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    addr.sun_family = AF_UNIX;
    std::memcpy(addr.sun_path, name.constData(), size_t(name.size()));
    return *fd >= 0 && ::bind(*fd, reinterpret_cast<const sockaddr*>(&addr), sizeof addr) == 0 && ::listen(*fd, 1) == 0;
}

mode_t s_type(const QString& path)
{
    struct stat st{};
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 ? (st.st_mode & S_IFMT) : 0;
}

}  // namespace

// A FIFO, a socket (a program's listening socket left under the file's name), a folder, a link
// that names nothing and a link to a device: read at once (a FIFO never holds the thread), told
// as no regular file, and moved aside with its kind kept, so the file is made anew.
TEST(AppOneReaderTest, WhatIsNoRegularFileIsRefusedAtOnceAndSetAside)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // A socket's path is short: the folder's own name is.
    const QString path = dir.filePath("walletconnect-record.json");
    int listening = -1;
    struct Case {
        const char* name;
        std::function<bool()> make;
        mode_t kept;
    } cases[] = {
        {"a FIFO", [&] { return ::mkfifo(QFile::encodeName(path).constData(), 0600) == 0; }, S_IFIFO},
        {"a socket", [&] { return s_socketAt(path, &listening); }, S_IFSOCK},
        {"a folder", [&] { return QDir().mkdir(path); }, S_IFDIR},
        {"a link that names nothing", [&] { return QFile::link(dir.filePath("gone"), path); }, S_IFLNK},
        {"a link to a device", [&] { return QFile::link("/dev/zero", path); }, S_IFLNK},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const QString& e : QDir(dir.path()).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot))
            if (!QFile::remove(dir.filePath(e)))
                QDir(dir.filePath(e)).removeRecursively();
        ASSERT_TRUE(c.make());
        auto read = std::async(std::launch::async, [&] {
            QByteArray bytes;
            QString keptAs;
            const ReadResult r = Zyr::PrivateFiles::readDataFile(path, &bytes, &keptAs, nullptr, 1024);
            return std::make_pair(r, keptAs);
        });
        if (read.wait_for(zyr_test::scaled(std::chrono::milliseconds(10000))) != std::future_status::ready) {
            const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_NONBLOCK);  // let it go
            if (fd >= 0)
                ::close(fd);
            FAIL() << "the read waited";
        }
        const auto [result, keptAs] = read.get();
        EXPECT_EQ(result, ReadResult::NotRegular);
        ASSERT_TRUE(keptAs.startsWith(path + ".damaged-")) << keptAs.toStdString();
        EXPECT_EQ(s_type(keptAs), c.kept);
        EXPECT_EQ(s_type(path), mode_t(0)) << "nothing is left under the file's name";
        if (listening >= 0) {
            ::close(listening);
            listening = -1;
        }
    }
}

// A file its user may not read (mode 000, read by a user other than root): told as a failure
// with its errno, at once, and left in place as it is, never taken for a missing file.
TEST(AppOneReaderTest, AFileWithoutReadRightsIsToldAndLeftInPlace)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath("dapp-signatures.json");
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("held");
    }
    ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0), 0);
    // Root reads it all the same: the reader then runs as another user, to whom the folder and
    // the file belong.
    const auto readAsUser = [&](int writeFd) {
        QByteArray bytes;
        QString keptAs;
        int err = 0;
        const ReadResult r = Zyr::PrivateFiles::readDataFile(path, &bytes, &keptAs, &err);
        const char answer[3] = {char(r), char(err == EACCES), char(keptAs.isEmpty() && bytes.isEmpty())};
        return ::write(writeFd, answer, sizeof answer) == ssize_t(sizeof answer) ? 0 : 1;
    };
    char answer[3] = {};
    if (::geteuid() == 0) {
        if (const std::string why = zyr_test::otherUserSkipReason(); !why.empty())
            GTEST_SKIP() << why;
        const zyr_test::OtherUser user = zyr_test::otherUser();
        ASSERT_EQ(::chmod(QFile::encodeName(dir.path()).constData(), 0700), 0);
        ASSERT_EQ(::chown(QFile::encodeName(dir.path()).constData(), user.uid, user.gid), 0);
        ASSERT_EQ(::chown(QFile::encodeName(path).constData(), user.uid, user.gid), 0);
        // The temporary folder's parent is open to all (the system's temporary folder).
        zyr_test::OtherUserChild child(readAsUser);
        ASSERT_TRUE(child.started());
        ssize_t got = 0;
        while (got < ssize_t(sizeof answer)) {
            const ssize_t n = ::read(child.readFd(), answer + got, sizeof answer - size_t(got));
            if (n <= 0 && !(n < 0 && errno == EINTR))
                break;
            got += n > 0 ? n : 0;
        }
        ASSERT_EQ(got, ssize_t(sizeof answer)) << "the reader as the other user gave no answer";
    } else {
        int fds[2];
        ASSERT_EQ(::pipe(fds), 0);
        ASSERT_EQ(readAsUser(fds[1]), 0);
        ASSERT_EQ(::read(fds[0], answer, sizeof answer), ssize_t(sizeof answer));
        ::close(fds[0]);
        ::close(fds[1]);
    }
    EXPECT_EQ(ReadResult(answer[0]), ReadResult::Failed);
    EXPECT_TRUE(answer[1]) << "the failure's errno is EACCES";
    EXPECT_TRUE(answer[2]) << "nothing read, nothing moved";
    EXPECT_EQ(s_type(path), mode_t(S_IFREG)) << "the file is left where it is";
    ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0600), 0);
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), "held");
}
