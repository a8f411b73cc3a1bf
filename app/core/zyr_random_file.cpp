// Recovery file and word list; see zyr_random_file.h.
#include "app/core/zyr_random_file.h"

#include "app/core/zyr_private_files.h"

#include "sdk/core/zyr_file_write.h"
#include "sdk/core/zyr_rand.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Zyr {

// Both header constants end in the line end, because loadDataFromFile compares them with the first
// line including its '\n'.
const QByteArray RandomFile::kHeader = QByteArrayLiteral("VorteLine-Wallet wallet recovery file\n");
const QByteArray RandomFile::kFormerHeader = QByteArrayLiteral("VorteLine-Dashboard wallet recovery file\n");

namespace {

const char kWordList[] = ":/otherQrc/otherQrc/english_words.txt";
const char kTempMark[] = ".tmp.";

bool s_writeAll(int fd, const QByteArray& bytes)
{
    return zyr_file_write_full(fd, bytes.constData(), static_cast<size_t>(bytes.size())) == 0;
}

// Makes the rename durable: fsync on a file does not cover its entry in the folder, so after a
// power loss the old name could return. Errors are ignored, since the file is already in place.
void s_syncFolder(const QByteArray& folder)
{
    const int fd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

// Temporaries of an interrupted earlier save of the same file ("<name>.tmp.XXXXXX").
void s_removeStaleTemporaries(const QFileInfo& target)
{
    QDir folder = target.absoluteDir();
    // The six '?' stand for the six characters mkstemp fills in, so for "a.txt" this finds
    // "a.txt.tmp.Ab12Cd". Hidden is needed for targets whose name starts with a dot.
    const QStringList stale =
        folder.entryList({target.fileName() + QLatin1String(kTempMark) + QStringLiteral("??????")}, QDir::Files | QDir::Hidden);
    for (const QString& name : stale)
        folder.remove(name);
}

// One random value below n from the system source: low bits of 64-bit draws, redrawn
// while out of range, so every index is equally likely. False when the source fails.
bool s_uniformIndex(quint64 n, quint64& index)
{
    // n must be at least 1. With 0, n - 1 wraps round, no draw is below n and the loop never ends;
    // getRandomWords refuses an empty list first.
    int bits = 0;
    for (quint64 top = n - 1; top; top >>= 1)
        ++bits;
    // For n = 5, n - 1 = 4 needs 3 bits, the mask is 7, and draws of 5, 6 and 7 are thrown away; a
    // modulo would favour the low indexes instead. For n = 2048 the mask is 2047 and no draw is
    // lost. The 64-bit case is separate because shifting by the full width is undefined.
    const quint64 mask = bits >= 64 ? ~quint64(0) : ((quint64(1) << bits) - 1);
    for (;;) {
        quint64 value = 0;
        if (randombytes(&value, sizeof value) != 0)
            return false;
        value &= mask;
        if (value < n) {
            index = value;
            return true;
        }
    }
}

QStringList s_loadWords(const QString& path)
{
    QByteArray bytes = Zyr::PrivateFiles::readResource(path);
    if (!path.startsWith(QLatin1String(":/")))
        Zyr::PrivateFiles::readRegular(path, &bytes);
    // Without this, each word of a list with CRLF line ends would keep a trailing '\r'.
    bytes.replace("\r\n", "\n");
    // A final line end leaves an empty entry behind; it is never a word.
    return QString::fromUtf8(bytes).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

}  // namespace

QByteArray RandomFile::generateRandomData()
{
    QByteArray data(1024, Qt::Uninitialized);
    if (randombytes(data.data(), static_cast<uint32_t>(data.size())) != 0) {
        qWarning() << "[RandomFile] the system random source failed";
        return {};
    }
    return data;
}

bool RandomFile::saveDataToFile(const QString& path, const QByteArray& data)
{
    qDebug() << "[RandomFile] header" << kHeader.trimmed();
    if (data.isEmpty() || path.isEmpty())
        return false;
    const QFileInfo target(path);
    // Must run before mkstemp, as the pattern would also match the temporary of this save.
    s_removeStaleTemporaries(target);
    const QByteArray finalPath = QFile::encodeName(target.absoluteFilePath());
    // The temporary lies beside the target because rename replaces a file atomically only within
    // one file system. mkstemp writes the chosen name into this buffer, which the rename and
    // unlink below then use.
    QByteArray temp = finalPath + kTempMark + "XXXXXX";
    const int fd = ::mkstemp(temp.data());  // created 0600
    if (fd < 0) {
        qWarning() << "[RandomFile] cannot create a file beside" << path;
        return false;
    }
    ::fchmod(fd, S_IRUSR | S_IWUSR);
    QByteArray body = data.toBase64();
    bool ok = s_writeAll(fd, kHeader) && s_writeAll(fd, body);
    // Clears the encoded copy of the secret before its memory is released; the caller's data is
    // left as it was.
    body.fill('\0');
    // The close stands first so that the descriptor is released even after a failed write. The
    // rename follows only a successful sync, or a crash could leave the new name on incomplete
    // content.
    ok = zyr_file_sync_close(fd) == 0 && ok;
    if (ok)
        ok = ::rename(temp.constData(), finalPath.constData()) == 0;
    if (!ok) {
        ::unlink(temp.constData());
        qWarning() << "[RandomFile] could not write" << path;
        return false;
    }
    s_syncFolder(QFile::encodeName(target.absolutePath()));
    return QFile::exists(path);
}

QByteArray RandomFile::loadDataFromFile(const QString& path)
{
    // A recovery file is a few kilobytes: a longer one is none.
    constexpr qint64 kMaxBytes = 1024 * 1024;
    QByteArray bytes;
    if (Zyr::PrivateFiles::readRegular(path, &bytes, nullptr, kMaxBytes) != Zyr::PrivateFiles::ReadResult::Read ||
        bytes.size() > kMaxBytes)
        return {};
    bytes.replace("\r\n", "\n");
    // The header keeps its '\n'. A file without any line end is compared whole and refused, since
    // both known headers end in one.
    const qsizetype eol = bytes.indexOf('\n');
    const QByteArray header = eol < 0 ? bytes : bytes.left(eol + 1);
    if (header != kHeader && header != kFormerHeader)
        return {};
    // Only the first line after the header counts. A file from saveDataToFile has no second line
    // end, so -1 takes the rest; in an edited file the included '\n' does no harm, as fromBase64
    // skips characters outside its alphabet.
    const qsizetype bodyEnd = bytes.indexOf('\n', header.size());
    const QByteArray body = bytes.mid(header.size(), bodyEnd < 0 ? -1 : bodyEnd - header.size() + 1);
    if (body.isEmpty())
        return {};
    return QByteArray::fromBase64(body);
}

RandomWords::RandomWords() : m_words(s_loadWords(QString::fromLatin1(kWordList))) {}

RandomWords::RandomWords(const QString& listPath) : m_words(s_loadWords(listPath)) {}

QStringList RandomWords::getRandomWords(int count) const
{
    QStringList drawn;
    if (m_words.isEmpty() || count <= 0)
        return drawn;
    drawn.reserve(count);
    for (int i = 0; i < count; ++i) {
        quint64 index = 0;
        if (!s_uniformIndex(static_cast<quint64>(m_words.size()), index)) {
            qWarning() << "[RandomWords] the system random source failed";
            // Drops the words drawn so far, so a caller gets either count words or none, never a
            // shorter phrase.
            return {};
        }
        drawn.append(m_words.at(static_cast<qsizetype>(index)));
    }
    return drawn;
}

}  // namespace Zyr
