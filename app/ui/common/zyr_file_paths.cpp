// File-dialog results as local paths; see zyr_file_paths.h.
#include "app/ui/common/zyr_file_paths.h"

#include <QDir>
#include <QFileInfo>
#include <QQmlEngine>
#include <QStandardPaths>

// Tries the forms in order: a file URL, then a URL without a scheme, read as typed text. An empty
// result means no local path could be formed, as for a URL with any other scheme.
QString ZyrFilePaths::localPath(const QUrl& selected, const QUrl& folder)
{
    if (selected.isEmpty())
        return {};
    if (selected.isLocalFile())
        return QDir::cleanPath(selected.toLocalFile());
    if (!selected.scheme().isEmpty())
        return {};
    QString path = selected.path();
    if (path.isEmpty())
        return {};
    // "<folder>//<typed absolute path>": the typed path is what the user meant.
    const qsizetype doubled = path.lastIndexOf(QStringLiteral("//"));
    // Keeps the second slash so the typed part stays absolute and skips the join below:
    // "/home/a//tmp/x.txt" has the pair at 7, and mid(8) gives "/tmp/x.txt".
    if (doubled >= 0)
        path = path.mid(doubled + 1);
    if (QDir::isRelativePath(path)) {
        const QString base = folder.isLocalFile() ? folder.toLocalFile() : folder.path();
        if (base.isEmpty())
            return {};
        path = base + QLatin1Char('/') + path;
    }
    return QDir::cleanPath(path);
}

namespace {

QString s_folderPath(const QUrl& folder)
{
    const QString path = folder.isLocalFile() ? folder.toLocalFile() : folder.path();
    return path.isEmpty() ? QString() : QDir::cleanPath(path);
}

}  // namespace

QString ZyrFilePaths::savePath(const QUrl& folder, const QString& name, const QString& suffix)
{
    if (!saveProblem(folder, name).isEmpty())
        return {};
    QString file = name.trimmed();
    // Any dot counts as a suffix already given: with suffix "txt", "report" becomes "report.txt"
    // but "report.v2" stays as it is.
    if (!suffix.isEmpty() && !file.contains(QLatin1Char('.')))
        file += QLatin1Char('.') + suffix;
    return QDir(s_folderPath(folder)).filePath(file);
}

// Compares path text, so the file need not exist and links are not resolved. Only direct children
// match: "/a/b/c.txt" is in "/a/b", not in "/a".
bool ZyrFilePaths::isInFolder(const QString& path, const QUrl& folder)
{
    const QString base = s_folderPath(folder);
    if (path.isEmpty() || base.isEmpty() || QFileInfo(path).isDir())
        return false;
    return QFileInfo(QDir::cleanPath(path)).absolutePath() == QFileInfo(base).absoluteFilePath();
}

QUrl ZyrFilePaths::startFolder()
{
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (!documents.isEmpty() && QFileInfo(documents).isDir())
        return QUrl::fromLocalFile(QDir::cleanPath(documents));
    return QUrl::fromLocalFile(QDir::homePath());
}

QUrl ZyrFilePaths::existingFolder(const QUrl& folder)
{
    QString path = s_folderPath(folder);
    if (path.isEmpty() || QDir::isRelativePath(path))
        return startFolder();
    // Climbs to the nearest directory that exists. The root is its own parent, so the equality
    // test below is what ends the loop when even the root is missing.
    while (!QFileInfo(path).isDir()) {
        const QString above = QFileInfo(path).absolutePath();
        if (above == path)
            return startFolder();
        path = above;
    }
    return QUrl::fromLocalFile(path);
}

// Returns a key for the first problem found, or an empty string when there is none. The name is
// tested before the disk is touched, and savePath relies on these tests to join a bare file name.
QString ZyrFilePaths::saveProblem(const QUrl& folder, const QString& name)
{
    const QString trimmed = name.trimmed();
    if (trimmed.isEmpty())
        return QStringLiteral("empty");
    if (trimmed.contains(QLatin1Char('/')) || trimmed.contains(QLatin1Char('\\')))
        return QStringLiteral("folder");
    if (trimmed == QLatin1String(".") || trimmed == QLatin1String(".."))
        return QStringLiteral("dots");
    const QString base = s_folderPath(folder);
    const QFileInfo info(base);
    if (base.isEmpty() || !info.isDir())
        return QStringLiteral("missing");
    if (!info.isWritable())
        return QStringLiteral("readonly");
    return {};
}

QUrl ZyrFilePaths::parentFolder(const QUrl& folder)
{
    QDir dir(s_folderPath(folder));
    // At the root cdUp fails and leaves the directory unchanged, so the root's parent is the root.
    dir.cdUp();
    return QUrl::fromLocalFile(dir.absolutePath());
}

bool ZyrFilePaths::fileExists(const QString& path)
{
    const QFileInfo info(path);
    // QFileInfo follows links, so a link whose target is gone counts as no file.
    return !path.isEmpty() && info.exists() && !info.isDir();
}

QString ZyrFilePaths::fileName(const QString& path)
{
    return QFileInfo(path).fileName();
}

void ZyrFilePaths::registerQmlType()
{
    // The static's initializer runs once, so repeated calls do not register the type again.
    static const bool registered = [] {
        // The QML engine owns the object this callback returns and deletes it.
        qmlRegisterSingletonType<ZyrFilePaths>("Quorvex", 1, 0, "ZyrFiles",
                                               [](QQmlEngine*, QJSEngine*) -> QObject* { return new ZyrFilePaths; });
        return true;
    }();
    (void)registered;
}
