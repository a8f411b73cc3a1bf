#include "app/core/zyr_data_folder_check.h"

#include "app/core/zyr_paths.h"
#include "app/core/zyr_user_name.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Zyr {

namespace {

QString s_clean(const QString& path)
{
    return QDir::cleanPath(QDir::fromNativeSeparators(path));
}

QString s_home()
{
    QByteArray home = qgetenv("HOME");
    if (home.isEmpty()) {
        if (const passwd* pw = ::getpwuid(::getuid()); pw && pw->pw_dir)
            home = pw->pw_dir;
    }
    return home.isEmpty() ? QString() : s_clean(QFile::decodeName(home));
}

}  // namespace

QStringList dataFolderChain(const QString& storage, const QString& documents, const QString& home)
{
    const QString data = s_clean(storage);
    const QString docs = s_clean(documents);
    const QString top = s_clean(home);
    QStringList chain{data};
    if (docs.isEmpty() || docs == top)
        return chain;
    chain.prepend(docs);
    if (top.isEmpty() || top == QLatin1String("/") || !docs.startsWith(top + QLatin1Char('/')))
        return chain;
    for (QString folder = docs.left(docs.lastIndexOf(QLatin1Char('/'))); folder.size() > top.size();
         folder = folder.left(folder.lastIndexOf(QLatin1Char('/'))))
        chain.prepend(folder);
    return chain;
}

QString dataFolderOwnershipProblem(const QStringList& chain)
{
    const uid_t self = ::geteuid();
    for (qsizetype i = 0; i < chain.size(); ++i) {
        const QString& folder = chain.at(i);
        struct stat st{};
        if (::stat(QFile::encodeName(folder).constData(), &st) != 0 || !S_ISDIR(st.st_mode))
            continue;  // made by the program (0700), or refused when it cannot be
        const bool isDataFolder = i == chain.size() - 1;
        if (st.st_uid != self && (isDataFolder || st.st_uid != 0))
            return QCoreApplication::translate(
                       "ZyrDataFolderCheck",
                       "the folder %1 belongs to the user \"%2\", not to you: move it away or make it yours "
                       "(chown), then start again")
                .arg(QDir::toNativeSeparators(folder), userName(st.st_uid));
        // A sticky folder above (such as /tmp) lets no one else rename or remove what is ours.
        if ((st.st_mode & (S_IWGRP | S_IWOTH)) && (isDataFolder || !(st.st_mode & S_ISVTX)))
            return QCoreApplication::translate(
                       "ZyrDataFolderCheck",
                       "the folder %1 can be changed by other users (its mode is %2): make it writable by you "
                       "alone (chmod go-w), then start again")
                .arg(QDir::toNativeSeparators(folder), QString::number(st.st_mode & 07777, 8).rightJustified(4, QLatin1Char('0')));
    }
    return {};
}

QString dataFolderOwnershipProblem()
{
    const QString storage = s_clean(WalletDefines::WalletStorage::STORAGE_PATH);
    return dataFolderOwnershipProblem(dataFolderChain(storage, storage.left(storage.lastIndexOf(QLatin1Char('/'))), s_home()));
}

}  // namespace Zyr
