// Wallet seed material: both recovery hash rules on hand-made inputs, the clipboard word
// rule, recovery files (current and former header, size bound, file URLs) and the refusal to
// hash empty material.
#include "app/core/zyr_random_file.h"
#include "app/ui/wallet/zyr_wallet_hash_manager.h"
#include "tests/support/zyr_test_time.h"

#include <gtest/gtest.h>

#include <QClipboard>
#include <QCryptographicHash>
#include <QFile>
#include <QGuiApplication>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

namespace {

// toHex() gives lower-case digits. The prefix is added after the case change, so it stays "0x" in
// both forms.
QString s_hex(const QByteArray& bytes, QCryptographicHash::Algorithm algorithm, bool upper)
{
    const QByteArray hex = QCryptographicHash::hash(bytes, algorithm).toHex();
    return "0x" + QString::fromLatin1(upper ? hex.toUpper() : hex);
}

}  // namespace

// The two versions differ in all steps. Version 1 joins the words without a gap, appends the
// password and gives SHA-256 in lower case: "a", "b", "pw" hash as "abpw". Version 2 joins with a
// space and gives SHA3-256 in upper case: "a b". Changing any step would give existing words
// another hash.
TEST(WalletSeedHash, BothVersionsOnTwoWords)
{
    WalletHashManager seed;
    const QStringList ab{"a", "b"};
    seed.setWalletVersion(1);
    EXPECT_EQ(seed.calculateHash(ab, ""), s_hex("ab", QCryptographicHash::Sha256, false));
    EXPECT_EQ(seed.calculateHash(ab, "pw"), s_hex("abpw", QCryptographicHash::Sha256, false));
    seed.setWalletVersion(2);
    EXPECT_EQ(seed.calculateHash(ab, ""), s_hex("a b", QCryptographicHash::Sha3_256, true));
    EXPECT_EQ(seed.calculateHash(ab, "pw"), seed.calculateHash(ab, "")) << "version 2 ignores the password";
    // Words are UTF-8, whatever the local encoding.
    EXPECT_EQ(seed.calculateHash({"ä"}, ""), s_hex("\xc3\xa4", QCryptographicHash::Sha3_256, true));
    // A version without a rule is stored but gives an empty hash rather than falling back to
    // another rule.
    seed.setWalletVersion(3);
    EXPECT_EQ(seed.calculateHash(ab, ""), "");

    // The version is already 3, so setting it again must not signal.
    QSignalSpy version(&seed, &WalletHashManager::walletVersionChanged);
    seed.setWalletVersion(3);
    EXPECT_EQ(version.count(), 0);
}

TEST(WalletSeedHash, EmptyMaterialGivesNoHash)
{
    WalletHashManager seed;
    QSignalSpy hashes(&seed, &WalletHashManager::setHashString);
    // The signal is sent even without words, carrying an empty string, so a listener replaces the
    // hash it showed before.
    seed.getHashForWords("pw");
    ASSERT_EQ(hashes.count(), 1);
    EXPECT_EQ(hashes.last().at(0).toString(), "") << "no words: no hash, not the digest of nothing";
    seed.setWalletVersion(1);
    EXPECT_EQ(seed.calculateHash({}, "pw"), "") << "a password alone is no seed";
    seed.getHashForFile("pw");
    EXPECT_EQ(hashes.last().at(0).toString(), "");
}

TEST(WalletSeedHash, GeneratedWordsAndFilesHashAtOnce)
{
    WalletHashManager seed;
    seed.setWordsNumber(12);
    QSignalSpy hashes(&seed, &WalletHashManager::setHashString);
    seed.generateNewWords("");
    ASSERT_EQ(seed.words().size(), 12);
    ASSERT_EQ(hashes.count(), 1);
    // No version was set, so this is the default, version 2: the SHA3 rule for words.
    EXPECT_EQ(hashes.last().at(0).toString(), ZyrHashManager::calculateSHA3Hash(seed.words()));

    seed.generateNewFile("pw");
    ASSERT_EQ(seed.recoveryData().size(), 1024);
    // Files do not follow the word rule. Version 2 uses lower-case SHA-256 here as well, and
    // differs from version 1 only by leaving the password out.
    EXPECT_EQ(seed.hash(), s_hex(seed.recoveryData(), QCryptographicHash::Sha256, false)) << "version 2: data only";
    seed.setWalletVersion(1);
    // The hash is computed again after the version change, this time with the password bytes
    // appended to the 1024 bytes of data.
    seed.getHashForFile("pw");
    EXPECT_EQ(seed.hash(), s_hex(seed.recoveryData() + "pw", QCryptographicHash::Sha256, false));
}

TEST(WalletSeedWords, ClipboardRule)
{
    // Digits and punctuation are dropped and hyphens stay. Dropping does not split a word, so
    // "x1y" becomes "xy", and a piece with nothing left, such as "42", gives no word. A maximum of
    // 0 gives none at all.
    struct Case {
        QString text;
        int max;
        QStringList words;
    } cases[] = {
        {"  apple,\nBanana    cherry-pie 42", 24, {"apple", "Banana", "cherry-pie"}},
        {"one two", 0, {}},
        {"x1y \t z", 24, {"xy", "z"}},
        {"", 24, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ZyrHashManager::parseWords(c.text, c.max), c.words) << c.text.toStdString();
    QStringList thirty;
    // The words differ by a letter because digits would be stripped, which would turn "w0" and
    // "w1" both into "w".
    for (int i = 0; i < 30; ++i)
        thirty << QString("w%1").arg(QChar('a' + i % 26));
    EXPECT_EQ(ZyrHashManager::parseWords(thirty.join(' '), 24).size(), 24);

    WalletHashManager seed;
    // Writing to position 5 of an empty list fills positions 0 to 4 with empty strings.
    seed.updateWord("five", 5);
    EXPECT_EQ(seed.words(), (QStringList{"", "", "", "", "", "five"}));
    QClipboard* clipboard = QGuiApplication::clipboard();
    clipboard->setText("  apple, Banana cherry-pie 42");
    // Some platforms do not keep clipboard text. The parser checks above have run by then, so only
    // the paste is skipped.
    if (clipboard->text().isEmpty())
        GTEST_SKIP() << "no clipboard on this platform";
    QSignalSpy hashes(&seed, &WalletHashManager::setHashString);
    EXPECT_TRUE(seed.pasteClipboardWords());
    // A paste replaces the whole list, so the padded entries and "five" are gone.
    EXPECT_EQ(seed.words(), (QStringList{"apple", "Banana", "cherry-pie"}));
    EXPECT_EQ(hashes.last().at(0).toString(), "") << "pasting starts from an empty hash";
}

TEST(WalletSeedFile, SaveOpenHeadersAndBounds)
{
    QTemporaryDir dir;
    WalletHashManager seed;
    seed.generateNewFile("");
    const QByteArray data = seed.recoveryData();
    QSignalSpy named(&seed, &WalletHashManager::setFileName);
    QSignalSpy errors(&seed, &WalletHashManager::fileError);
    const QString path = dir.filePath("one.walletbackup");
    seed.saveFile("file://" + path);  // a file URL from the dialog
    ASSERT_EQ(named.count(), 1);
    EXPECT_EQ(named.last().at(0).toString(), path);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), Zyr::RandomFile::kHeader + data.toBase64());
    file.close();

    WalletHashManager other;
    other.openFile("file://" + path, "ignored");
    EXPECT_EQ(other.recoveryData(), data);

    const QString former = dir.filePath("former.walletbackup");
    QFile f(former);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The header line differs from kHeader, but the file must still open, or recovery files
    // written with it could no longer be restored.
    f.write("VorteLine-Dashboard wallet recovery file\n" + QByteArray("xyz").toBase64());
    f.close();
    other.openFile(former, "");
    EXPECT_EQ(other.recoveryData(), "xyz");

    const QString big = dir.filePath("big.walletbackup");
    QFile b(big);
    ASSERT_TRUE(b.open(QIODevice::WriteOnly));
    // 'A' is a valid base64 character and the header is right, so the size is the one thing wrong
    // with this file.
    b.write(Zyr::RandomFile::kHeader + QByteArray(70 * 1024, 'A'));
    b.close();
    QSignalSpy otherErrors(&other, &WalletHashManager::fileError);
    other.openFile(big, "");
    other.openFile(dir.filePath("missing"), "");
    // One error for the file that is too large and one for the missing file.
    EXPECT_EQ(otherErrors.count(), 2);
    EXPECT_EQ(other.recoveryData(), "xyz") << "a refused file keeps the data held";

    WalletHashManager empty;
    QSignalSpy emptyErrors(&empty, &WalletHashManager::fileError);
    empty.saveFile(dir.filePath("none.walletbackup"));
    EXPECT_EQ(emptyErrors.count(), 1) << "no data, no file";
}

TEST(WalletSeedWords, CopiedWordsLeaveTheClipboardAfterAMinuteOrAtTheEnd)
{
    QClipboard* clipboard = QGuiApplication::clipboard();
    // Writes a text and reads it back to find out whether the platform has a working clipboard.
    clipboard->setText("probe");
    if (clipboard->text() != "probe")
        GTEST_SKIP() << "no clipboard on this platform";
    WalletHashManager seed;
    seed.setWordsNumber(12);
    seed.generateNewWords("");
    // Without words the phrase would be empty, and the checks for an empty clipboard would prove
    // nothing.
    ASSERT_EQ(seed.words().size(), 12);
    const QString phrase = seed.words().join(' ');

    // Copied, the words stay for a minute, then go.
    seed.copyWordsToClipboard();
    EXPECT_EQ(clipboard->text(), phrase);
    // The timer is found as a child of the manager, so it must stay a QTimer owned by it.
    auto* timer = seed.findChild<QTimer*>();
    ASSERT_TRUE(timer);
    EXPECT_TRUE(timer->isActive());
    EXPECT_EQ(timer->interval(), 60000);
    timer->start(10);  // the minute, shortened
    EXPECT_TRUE(QTest::qWaitFor([&] { return clipboard->text().isEmpty(); }, zyr_test::scaled_ms(5000)));

    // The flow ends (the words are cleared) before the minute: they go at once.
    seed.copyWordsToClipboard();
    EXPECT_EQ(clipboard->text(), phrase);
    seed.clearWords();
    EXPECT_TRUE(clipboard->text().isEmpty());
    // The pending clear is cancelled too, not merely overtaken by the early one.
    EXPECT_FALSE(timer->isActive());

    // Pasting the words this wallet copied (a restore right after the copy) still reads them;
    // the paste ends their time on the clipboard.
    seed.generateNewWords("");
    // Kept as a copy, because the paste replaces the list in the manager. The paste also has to
    // read the clipboard before clearing it, or it would find nothing.
    const QStringList copied = seed.words();
    seed.copyWordsToClipboard();
    EXPECT_TRUE(seed.pasteClipboardWords());
    EXPECT_EQ(seed.words(), copied);
    EXPECT_TRUE(clipboard->text().isEmpty());

    // Something else the user copied meanwhile is left alone.
    seed.generateNewWords("");
    seed.copyWordsToClipboard();
    clipboard->setText("the user's own text");
    timer->start(10);
    // Waits for the timer and not for the text, since the text is expected to stay. The timer has
    // fired once it is no longer active.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !timer->isActive(); }, zyr_test::scaled_ms(5000)));
    EXPECT_EQ(clipboard->text(), "the user's own text");
    clipboard->clear();
}

// A restore's words are checked against the word list as written; a place not typed yet is
// no word outside it.
TEST(WalletSeedWords, WordsOutsideTheList)
{
    struct Case {
        QString word;
        bool listed;
    };
    // The lookup is exact: a capital letter, a leading space or one wrong letter is enough to
    // miss.
    for (const Case& c : {Case{"populating", true}, Case{"populatinx", false}, Case{"Populating", false},
                          Case{" populating", false}, Case{"", false}})
        EXPECT_EQ(WalletHashManager::isListWord(c.word), c.listed) << c.word.toStdString();

    WalletHashManager seed;
    seed.updateWord("haze", 0);
    seed.updateWord("populatinx", 1);
    seed.updateWord("", 2);  // not typed yet
    seed.updateWord("clever", 3);
    seed.updateWord("Key", 4);
    // Positions count from 1: "populatinx" at index 1 is reported as 2 and "Key" at index 4 as 5.
    // The blank at index 2 is left out, although isListWord("") is false, so blanks need their own
    // check.
    EXPECT_EQ(seed.wordsOutsideList(), (QVariantList{2, 5}));
    seed.updateWord("populating", 1);
    seed.updateWord("key", 4);
    EXPECT_TRUE(seed.wordsOutsideList().isEmpty());
}
