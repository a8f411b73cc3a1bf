/*
 * Feeds hand-built archives to the zip reader and checks what it lists, what it returns for one
 * entry and what fileDecompression leaves on disk. buildZip makes both good archives and ones with
 * a single bent field, which are read from a file or from a QBuffer. The unpacking tests compare
 * the whole resulting folder tree, so an extra or leftover file fails them as surely as a missing
 * one. Entries that cannot be decoded are tolerated, while an archive that breaks a bound or a
 * checksum is refused as a whole.
 */
#include "app/web3/dapps/zyr_zip.h"
#include "web3/dapps/zip_builder.h"
#include "app_test_util.h"

#include "web3/dapps/dapps_test_util.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>

#include <sys/stat.h>

using namespace zyrtest;

namespace {

// The file is closed by its destructor on return, so the bytes are on disk before a reader opens
// the path.
QString writeArchive(const QTemporaryDir& dir, const QByteArray& bytes, const QString& name = "game.zip") {
    const QString path = dir.filePath(name);
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(bytes);
    return path;
}

// Lists relative paths of everything below root. Hidden and system entries are included so that
// temporary files and broken links show up too, and sorting makes the result independent of the
// directory's own order. A root that does not exist gives an empty list.
QStringList treeOf(const QString& root) {
    QStringList out;
    QDirIterator it(root, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) out.append(QDir(root).relativeFilePath(it.next()));
    out.sort();
    return out;
}

}  // namespace

TEST(ZyrZipTest, EndRecordAloneIsNoZipAndUnpacksToNothing) {
    QTemporaryDir tmp;
    // With no entries the archive is just the 22-byte end record. The reader reports it as no zip,
    // yet unpacking it succeeds and makes an empty destination.
    const QString archive = writeArchive(tmp, buildZip({}));
    MessageCapture log;
    {
        ZyrZip::UnpackZip reader(archive, QIODevice::ReadOnly);
        EXPECT_EQ(reader.count(), 0);
    }
    EXPECT_TRUE(log.contains("ZyrZip: not a zip file!"));
    EXPECT_TRUE(ZyrZip::fileDecompression(archive, tmp.filePath("out")));
    EXPECT_TRUE(QDir(tmp.filePath("out")).exists());
    EXPECT_TRUE(treeOf(tmp.filePath("out")).isEmpty());
}

TEST(ZyrZipTest, LongestCommentIsReadAndEntriesListedFromADevice) {
    // 65535 is the most that the 16-bit comment length can hold. The end record then starts 22 +
    // 65535 = 65557 bytes before the end, the furthest back a reader has to search.
    QByteArray bytes = buildZip({{"game.qml", "Item {}"}}, QByteArray(65535, 'c'));
    QBuffer buf(&bytes);
    ZyrZip::UnpackZip reader(&buf);
    ASSERT_EQ(reader.count(), 1);
    EXPECT_EQ(reader.entryInfoAt(0).filePath, "game.qml");
    EXPECT_EQ(reader.fileData("game.qml"), QByteArray("Item {}"));
    // An index past the last entry gives an invalid info instead of reading out of range.
    EXPECT_FALSE(reader.entryInfoAt(1).isValid());
}

TEST(ZyrZipTest, StoredNamesAreCleaned) {
    // Leading "./", "/" and "../" are removed, backslashes become slashes and a folder's final
    // slash goes. The dot of ".config" belongs to the name and stays.
    const struct { const char* raw; const char* listed; } cases[] = {
        {"./a/b/", "a/b"}, {"/a/b", "a/b"}, {"a\\b", "a/b"}, {".config/x", "config/x"}, {"../x", "x"},
    };
    QList<ZipEntrySpec> entries;
    for (const auto& c : cases) entries.append(ZipEntrySpec{c.raw, "1"});
    QByteArray bytes = buildZip(entries);
    QBuffer buf(&bytes);
    ZyrZip::UnpackZip reader(&buf);
    const auto infos = reader.fileInfoList();
    ASSERT_EQ(infos.size(), int(std::size(cases)));
    for (int i = 0; i < infos.size(); ++i) EXPECT_EQ(infos[i].filePath, cases[i].listed) << cases[i].raw;
}

TEST(ZyrZipTest, KindsAndHostsFromAttributes) {
    ZipEntrySpec fat{"ro.txt", "x"};
    fat.madeBy = 0x0014;  // FAT host
    // A FAT entry carries no Unix mode. With the read-only attribute unset the owner must still be
    // able to write the file, so the permissions cannot simply be taken from the zero mode.
    fat.mode = 0;
    ZipEntrySpec other{"odd.txt", "x"};
    other.madeBy = 0x0514;  // a host the reader does not know
    ZipEntrySpec link{"l", "target"};
    // 0120777 is the Unix mode of a symbolic link; the entry's data is the link's target.
    link.mode = 0120777;
    QByteArray bytes = buildZip({dirEntry("d/"), fat, other, link});
    QBuffer buf(&bytes);
    ZyrZip::UnpackZip reader(&buf);
    const auto infos = reader.fileInfoList();
    ASSERT_EQ(infos.size(), 4);
    EXPECT_TRUE(infos[0].isDir);
    EXPECT_TRUE(infos[1].isFile);
    EXPECT_TRUE(infos[1].permissions & QFileDevice::WriteOwner);
    // An entry from an unknown host comes back invalid but keeps its place, so the indexes of
    // those after it do not shift.
    EXPECT_FALSE(infos[2].isValid());
    EXPECT_TRUE(infos[2].filePath.isEmpty());
    EXPECT_TRUE(infos[3].isSymLink);
}

TEST(ZyrZipTest, VersionEncryptionAndMethodRefusals) {
    ZipEntrySpec v45{"v45", "data"};
    v45.versionNeeded = 45;
    ZipEntrySpec v0314{"v0314", "data"};
    // The low byte holds the version and the high byte a host. 0x0314 has the low byte 0x14, which
    // is 20 for version 2.0, so it must be readable; comparing the whole number would refuse it.
    v0314.versionNeeded = 0x0314;
    ZipEntrySpec enc{"enc", "data"};
    // Bit 0 of the flags marks an encrypted entry.
    enc.flags = 1;
    ZipEntrySpec m12{"m12", "data"};
    m12.method = 12;
    ZipEntrySpec deflated{"big", QByteArray(5000, 'z') + "tail"};
    deflated.method = 8;
    QTemporaryDir tmp;
    const QString archive = writeArchive(tmp, buildZip({v45, v0314, enc, m12, deflated}));
    MessageCapture log;
    {
        ZyrZip::UnpackZip reader(archive, QIODevice::ReadOnly);
        EXPECT_TRUE(reader.fileData("v45").isEmpty());
        EXPECT_TRUE(log.contains("ZyrZip: .ZIP format version 45 implementation is needed to extract the data."));
        EXPECT_EQ(reader.fileData("v0314"), QByteArray("data"));
        EXPECT_TRUE(reader.fileData("enc").isEmpty());
        EXPECT_TRUE(reader.fileData("m12").isEmpty());
        EXPECT_EQ(reader.fileData("big"), deflated.data);
        EXPECT_TRUE(reader.fileData("absent").isEmpty());
    }
    const QString out = tmp.filePath("out");
    // Refused entries do not fail the archive: they are written as empty files, and the entries
    // after them are still unpacked.
    ASSERT_TRUE(ZyrZip::fileDecompression(archive, out));
    EXPECT_EQ(treeOf(out), (QStringList{"big", "enc", "m12", "v0314", "v45"}));
    EXPECT_TRUE(readFile(out + "/enc").isEmpty());
    EXPECT_TRUE(readFile(out + "/m12").isEmpty());
    EXPECT_EQ(readFile(out + "/big"), deflated.data);
}

TEST(ZyrZipTest, EntriesStayInsideTheDestinationAndLinksAreNeverWritten) {
    ZipEntrySpec link{"game/l", "/etc"};
    link.mode = 0120777;
    QTemporaryDir tmp;
    const QString archive = writeArchive(
        tmp, buildZip({dirEntry("game/"), {"game/game.qml", "Item {}"}, {"../x", "x"}, {"a/../../y", "y"}, link}));
    const QString out = tmp.filePath("dapps");
    ASSERT_TRUE(ZyrZip::fileDecompression(archive, out));
    // "../x" is cleaned to "x" and lands inside. "a/../../y" climbs out from the middle of the
    // path and is dropped altogether, without even a folder "a", and the link is skipped.
    EXPECT_EQ(treeOf(out), (QStringList{"game", "game/game.qml", "x"}));
    // This is where "a/../../y" would end up if it were resolved against the destination:
    // tmp/dapps/a/../../y is tmp/y.
    EXPECT_FALSE(QFile::exists(tmp.filePath("y")));
}

TEST(ZyrZipTest, FailuresLeaveNothingHalfWritten) {
    ZipEntrySpec badCrc{"game/b.qml", "corrupted"};
    badCrc.badCrc = true;
    ZipEntrySpec bomb{"game/bomb", "tiny"};
    // Four bytes of data claim a size of almost 2 GiB, so the declared size alone must be enough
    // for a refusal.
    bomb.declaredSize = 0x7FFFFFFF;
    // 17 MiB of zeros packs into a few KiB: far above the allowed ratio.
    ZipEntrySpec zeros{"game/zeros", QByteArray(17 << 20, '\0')};
    zeros.method = 8;
    ZipEntrySpec liar = zeros;
    // The same 17 MiB stream now declares 100 bytes. The declared size passes the bounds, so the
    // output has to be limited while it is being produced.
    liar.declaredSize = 100;
    QList<ZipEntrySpec> many{dirEntry("game/")};
    // Together with the folder entry this makes kMaxEntries + 1 entries, one above the bound.
    for (int i = 0; i < ZyrZip::kMaxEntries; ++i) many.append({"game/f" + QByteArray::number(i), "x"});
    const struct { const char* what; QList<ZipEntrySpec> entries; } cases[] = {
        {"bad CRC", {dirEntry("game/"), {"game/a.qml", "fine"}, badCrc}},
        {"declared size over the bound", {dirEntry("game/"), bomb}},
        {"compression ratio over the bound", {dirEntry("game/"), zeros}},
        {"more produced than declared", {dirEntry("game/"), liar}},
        {"more entries than the bound", many},
    };
    for (const auto& c : cases) {
        QTemporaryDir tmp;
        const QString archive = writeArchive(tmp, buildZip(c.entries));
        const QString out = tmp.filePath("dapps");
        QString why;
        EXPECT_FALSE(ZyrZip::fileDecompression(archive, out, &why)) << c.what;
        EXPECT_FALSE(why.isEmpty()) << c.what;  // every refusal says why
        // In the bad CRC case game/a.qml is sound and comes before the broken entry, yet it must
        // be gone too, as must the folder: a refusal leaves nothing of the archive.
        EXPECT_TRUE(treeOf(out).isEmpty()) << c.what << treeOf(out).join(',').toStdString();
    }
}

// Archives as many zip tools write them, with no entries for folders: a file's folders are
// made as it is unpacked.
TEST(ZyrZipTest, FilesWithoutFolderEntriesGetTheirFolders) {
    QTemporaryDir tmp;
    const QString archive =
        writeArchive(tmp, buildZip({{"game/game.qml", "Item {}"}, {"game/img/a/b.png", "png"}, {"top.txt", "t"}}));
    const QString out = tmp.filePath("dapps");
    QString why;
    ASSERT_TRUE(ZyrZip::fileDecompression(archive, out, &why)) << why.toStdString();
    // No entry names a folder, and b.png needs three of them, one inside the other.
    EXPECT_EQ(treeOf(out), (QStringList{"game", "game/game.qml", "game/img", "game/img/a", "game/img/a/b.png", "top.txt"}));
    EXPECT_EQ(readFile(out + "/game/img/a/b.png"), QByteArray("png"));
}

TEST(ZyrZipTest, NeverWritesThroughALinkOnDisk) {
    QTemporaryDir tmp;
    QDir().mkpath(tmp.filePath("outside"));
    QDir().mkpath(tmp.filePath("dapps"));
    // The archive's folder "game" already exists as a link to a place outside, so a plain write to
    // game/game.qml would land there. The unpacking must fail and leave that place empty.
    ASSERT_TRUE(QFile::link(tmp.filePath("outside"), tmp.filePath("dapps/game")));
    const QString archive = writeArchive(tmp, buildZip({dirEntry("game/"), {"game/game.qml", "Item {}"}}));
    EXPECT_FALSE(ZyrZip::fileDecompression(archive, tmp.filePath("dapps")));
    EXPECT_TRUE(treeOf(tmp.filePath("outside")).isEmpty());

    // A link standing where a file goes is replaced, not followed.
    QFile target(tmp.filePath("outside/keep"));
    target.open(QIODevice::WriteOnly);
    target.write("keep");
    target.close();
    // Here "game" is a real folder and just the last part of the path is a link, so the unpacking
    // may go on once the link itself is replaced.
    QDir().mkpath(tmp.filePath("dapps2/game"));
    ASSERT_TRUE(QFile::link(target.fileName(), tmp.filePath("dapps2/game/game.qml")));
    EXPECT_TRUE(ZyrZip::fileDecompression(archive, tmp.filePath("dapps2")));
    EXPECT_EQ(readFile(target.fileName()), QByteArray("keep"));
    EXPECT_FALSE(QFileInfo(tmp.filePath("dapps2/game/game.qml")).isSymLink());
    EXPECT_EQ(readFile(tmp.filePath("dapps2/game/game.qml")), QByteArray("Item {}"));
}

// A missing archive, and one that is no regular file (a FIFO picked as an archive held the
// unpacking in open() for ever; a folder): an open error, at once.
TEST(ZyrZipTest, MissingArchiveIsAnOpenError) {
    ZyrZip::UnpackZip reader("/nonexistent/zyr/game.zip", QIODevice::ReadOnly);
    EXPECT_EQ(reader.status(), ZyrZip::UnpackZip::FileOpenError);
    EXPECT_FALSE(ZyrZip::fileDecompression("/nonexistent/zyr/game.zip", "/nonexistent/out"));
    QTemporaryDir tmp;
    const QString fifo = tmp.filePath("game.zip");
    // Nothing opens the other end of the FIFO, so a reader that opened it in the usual blocking
    // way would hang here rather than fail.
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    for (const QString& odd : {fifo, tmp.path()}) {
        ZyrZip::UnpackZip other(odd, QIODevice::ReadOnly);
        EXPECT_EQ(other.status(), ZyrZip::UnpackZip::FileOpenError) << odd.toStdString();
        EXPECT_FALSE(ZyrZip::fileDecompression(odd, tmp.filePath("out")));
    }
}

TEST(ZyrZipTest, MsDosDateRoundTrip) {
    uchar b[4];
    // MS-DOS times store seconds in steps of two, so the 26 survives the round trip; an odd second
    // could not come back the same.
    const QDateTime dt(QDate(2025, 3, 14), QTime(15, 9, 26));
    ZyrZip::writeMSDosDate(b, dt);
    EXPECT_EQ(ZyrZip::readMSDosDate(b), dt);
    // An invalid date is written as four zero bytes, so the buffer does not keep the earlier date.
    ZyrZip::writeMSDosDate(b, QDateTime());
    EXPECT_EQ(ZyrZip::readUInt(b), 0u);
    // Owner, group and others have different digits, so a mix-up between them would change the
    // result.
    EXPECT_EQ(ZyrZip::permissionsToMode(ZyrZip::modeToPermissions(0754)), 0754u);
}
