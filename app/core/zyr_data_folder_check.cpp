#include "app/core/zyr_data_folder_check.h"

#include "app/core/zyr_paths.h"
#include "app/core/zyr_user_name.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <algorithm>
#include <cerrno>
#include <cstring>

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

namespace {

bool s_inside(const QString& folder, const QString& home)
{
    return !home.isEmpty() && home != QLatin1String("/") &&
           (folder == home || folder.startsWith(home + QLatin1Char('/')));
}

// What is wrong with one folder of the walk (empty: nothing). `ownOnly`: it must be this
// user's (root's will not do); `noSticky`: writable by no one else even when sticky;
// `modeToo`: its mode counts at all (a home folder's mode is its user's choice, as before).
QString s_folderProblem(const QString& folder, bool ownOnly, bool noSticky, bool modeToo = true)
{
    struct stat st{};
    if (::stat(QFile::encodeName(folder).constData(), &st) != 0) {
        const int error = errno;
        if (error == ENOENT)
            return {};  // made by the program (0700) below a folder that passed
        // Whose it is cannot be told (a folder of another user, 0700, above it): not a pass.
        return QCoreApplication::translate("ZyrDataFolderCheck",
                                           "the folder %1 cannot be examined (%2), so whose it is cannot be told")
            .arg(QDir::toNativeSeparators(folder), QString::fromLocal8Bit(::strerror(error)));
    }
    if (!S_ISDIR(st.st_mode))
        return QCoreApplication::translate("ZyrDataFolderCheck", "%1 is not a folder: move it away, then start again")
            .arg(QDir::toNativeSeparators(folder));
    const uid_t self = ::geteuid();
    if (st.st_uid != self && (ownOnly || st.st_uid != 0)) {
        // Root told to make the folder its own would take it from its user.
        if (self == 0)
            return QCoreApplication::translate("ZyrDataFolderCheck",
                                               "the folder %1 belongs to the user \"%2\": started as root with another "
                                               "user's home: start it as that user")
                .arg(QDir::toNativeSeparators(folder), userName(st.st_uid));
        return QCoreApplication::translate(
                   "ZyrDataFolderCheck",
                   "the folder %1 belongs to the user \"%2\", not to you: move it away or make it yours "
                   "(chown), then start again")
            .arg(QDir::toNativeSeparators(folder), userName(st.st_uid));
    }
    // A sticky folder above (such as /tmp) lets no one else rename or remove what is ours.
    if (modeToo && (st.st_mode & (S_IWGRP | S_IWOTH)) && (noSticky || !(st.st_mode & S_ISVTX)))
        return QCoreApplication::translate(
                   "ZyrDataFolderCheck",
                   "the folder %1 can be changed by other users (its mode is %2): make it writable by you "
                   "alone (chmod go-w), then start again")
            .arg(QDir::toNativeSeparators(folder), QString::number(st.st_mode & 07777, 8).rightJustified(4, QLatin1Char('0')));
    return {};
}

// The nearest folder above `folder` that is there, when `folder` itself is not (else empty).
QString s_nearestExisting(const QString& folder)
{
    struct stat st{};
    if (::stat(QFile::encodeName(folder).constData(), &st) == 0 || errno != ENOENT)
        return {};
    QString above = folder;
    while (above.size() > 1) {
        const qsizetype slash = above.lastIndexOf(QLatin1Char('/'));
        if (slash < 0)
            return {};
        above = slash == 0 ? QStringLiteral("/") : above.left(slash);
        if (::stat(QFile::encodeName(above).constData(), &st) == 0 || errno != ENOENT)
            return above;
    }
    return {};
}

}  // namespace

QString dataFolderOwnershipProblem(const QStringList& chain, const QString& home, const QStringList& beside)
{
    const QString top = s_clean(home);
    QStringList folders;
    for (const QString& folder : chain)
        folders << s_clean(folder);
    const QString data = folders.isEmpty() ? QString() : folders.last();
    // The configuration and cache folders the program writes besides, wherever they are
    // (root's run whose XDG_CONFIG_HOME still names a user's folder would write root's files
    // there).
    for (const QString& folder : beside)
        folders << s_clean(folder);
    // The home folder itself first, when the program keeps anything in it.
    if (std::any_of(folders.cbegin(), folders.cend(), [&top](const QString& f) { return s_inside(f, top); }) &&
        !folders.contains(top))
        folders.prepend(top);
    for (const QString& folder : std::as_const(folders)) {
        // In the home folder everything is this user's: what root made there the user can no
        // longer use, and what root would make there would be root's.
        const bool isDataFolder = folder == data;
        if (QString problem = s_folderProblem(folder, isDataFolder || s_inside(folder, top), isDataFolder, folder != top);
            !problem.isEmpty())
            return problem;
        // A folder not there yet is made in the nearest one that is: whose that one is counts
        // as much (root with HOME=/root but ZYR_DOCUMENTS_DIR or an XDG folder kept pointing
        // into a user's home would make root's folders there).
        const QString above = s_nearestExisting(folder);
        if (above.isEmpty() || folders.contains(above))
            continue;
        if (QString problem = s_folderProblem(above, s_inside(above, top), false, above != top); !problem.isEmpty())
            return problem;
    }
    return {};
}

QString dataFolderOwnershipProblem()
{
    const QString storage = s_clean(WalletDefines::WalletStorage::STORAGE_PATH);
    const QString home = s_home();
    // Without ZYR_DOCUMENTS_DIR the settings and the QML cache are kept in the user's
    // configuration and cache folders: whose they are counts as much.
    QStringList beside;
    if (qEnvironmentVariableIsEmpty("ZYR_DOCUMENTS_DIR") && !home.isEmpty()) {
        const auto xdg = [&home](const char* name, const char* fallback) {
            const QString set = s_clean(qEnvironmentVariable(name));
            return set.startsWith(QLatin1Char('/')) ? set : home + QLatin1Char('/') + QLatin1String(fallback);
        };
        beside << xdg("XDG_CONFIG_HOME", ".config") << xdg("XDG_CACHE_HOME", ".cache");
    }
    return dataFolderOwnershipProblem(
        dataFolderChain(storage, storage.left(storage.lastIndexOf(QLatin1Char('/'))), home), home, beside);
}

}  // namespace Zyr
