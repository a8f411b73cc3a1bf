// The help text parser and the stored dictionary file.
#include "app/ui/console/zyr_help_dictionary_builder.h"
#include "app/ui/console/zyr_help_tree.h"
#include "app_test_util.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using Lists = QList<QList<QString>>;

// The first line of each help text is its description and the rest are usage lines. "Wallet
// commands" therefore leaves no trace in the trees built below, while the two "wallet ..." lines
// do.
const QMap<QString, QString> kWalletHelp = {
    {"wallet", "Wallet commands\nwallet list [-net <net_name>]\nwallet new -w <wallet_name> [-sign <sign_type>]\n"}};

// Each test gets its own temporary directory, so no dictionary file exists until the test or a
// builder writes one, and both disappear with the fixture.
class HelpBuilder : public ::testing::Test {
protected:
    QString path() const { return dir.filePath("dictionary.bin"); }
    void writeFile(const QByteArray& bytes) const
    {
        // The file is a local, so it is flushed and closed on return, before a builder opens the
        // same path. A failed ASSERT here leaves only this helper; the calling test goes on.
        QFile f(path());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    QTemporaryDir dir;
};

// Follows the keys down through the children tables and gives nullptr as soon as one is absent, so
// a failed lookup shows up as a null result. An empty key list returns the start node itself. The
// result is borrowed from the tree and is valid only while the root lives.
const ZyrHelpTreeNode* at(const ZyrHelpTreeNode* node, const QStringList& keys)
{
    for (const QString& k : keys) {
        if (!node || !node->children.contains(k))
            return nullptr;
        node = node->children.value(k);
    }
    return node;
}

TEST_F(HelpBuilder, WorkedExampleBuildsItsTree)
{
    ZyrHelpDictionaryBuilder b(path(), nullptr);
    // The caller owns the returned tree. The nodes fetched below point into it, so the root has to
    // stay in scope until the last check.
    std::unique_ptr<ZyrHelpTreeNode> root(b.creatDictionary(kWalletHelp));
    ASSERT_EQ(root->children.keys(), QList<QString>{"wallet"});
    const ZyrHelpTreeNode* wallet = at(root.get(), {"wallet"});
    // A usage line is stored as its words alone, with brackets and placeholders dropped: "wallet
    // new -w <wallet_name> [-sign <sign_type>]" becomes wallet, new, -w, -sign. The order of the
    // words and of the lines is kept.
    EXPECT_EQ(wallet->variantList, (Lists{{"wallet", "list", "-net"}, {"wallet", "new", "-w", "-sign"}}));
    EXPECT_EQ(wallet->children.size(), 2);
    const ZyrHelpTreeNode* list = at(wallet, {"list"});
    EXPECT_EQ(list->optionalList, QList<QString>{"-net"});
    // A subcommand holds just the usage lines that pass through it, still written from the top
    // command down.
    EXPECT_EQ(list->variantList, (Lists{{"wallet", "list", "-net"}}));
    EXPECT_EQ(at(list, {"-net"})->data, QList<QString>{"<net_name>"});
    EXPECT_EQ(at(list, {"-net"})->parent, list);
    const ZyrHelpTreeNode* made = at(wallet, {"new"});
    // "-w" stands outside the brackets, so it is a child of "new" but not listed as optional;
    // "-sign" is both.
    EXPECT_EQ(made->optionalList, QList<QString>{"-sign"});
    EXPECT_EQ(made->variantList, (Lists{{"wallet", "new", "-w", "-sign"}}));
    EXPECT_EQ(made->children.size(), 2);
    EXPECT_EQ(at(made, {"-w"})->data, QList<QString>{"<wallet_name>"});
    EXPECT_EQ(at(made, {"-sign"})->data, QList<QString>{"<sign_type>"});
    // The sample has no braces, so no node may carry alternatives.
    for (const ZyrHelpTreeNode* n : {wallet, list, made})
        EXPECT_TRUE(n->orList.isEmpty());
}

TEST_F(HelpBuilder, AlternativesAndIgnoredLines)
{
    ZyrHelpDictionaryBuilder b(path(), nullptr);
    // QMap sorts its keys, so "mempool" comes ahead of "net" however the entries are written here.
    // The group numbers checked below depend on that order.
    const QMap<QString, QString> help = {
        {"mempool", "Mempool\nmempool {list | check}\nnot a usage line\n"},
        {"net", "Network\nnet -net <net_name> go {online | offline}\nnet sync {all | chains}"},
        {"solo", "only a description"},
        {"other", "Other\nsomething else"},
    };
    std::unique_ptr<ZyrHelpTreeNode> root(b.creatDictionary(help));
    // "solo" has no line after its description, and the second line of "other" does not begin with
    // the command's name. Without a usage line a command gets no node at all.
    EXPECT_FALSE(root->children.contains("solo"));
    EXPECT_FALSE(root->children.contains("other"));
    const ZyrHelpTreeNode* mempool = at(root.get(), {"mempool"});
    ASSERT_NE(mempool, nullptr);
    // Words that exclude each other share a group number, here 1 for both. The line "not a usage
    // line" adds nothing to the table.
    EXPECT_EQ(mempool->orList, (QMap<QString, int>{{"list", 1}, {"check", 1}}));
    EXPECT_NE(at(mempool, {"list"}), nullptr);
    EXPECT_NE(at(mempool, {"check"}), nullptr);
    // "go" takes its choices as a value; "sync" is followed by a plain group set aside.
    const ZyrHelpTreeNode* net = at(root.get(), {"net"});
    EXPECT_EQ(at(net, {"go"})->data, (QList<QString>{"online", "offline"}));
    EXPECT_EQ(at(net, {"sync"})->data, (QList<QString>{"all", "chains"}));
    // Group numbers keep growing across the commands of one build: mempool got 1.
    EXPECT_EQ(mempool->orList.value("list"), 1);
}

TEST_F(HelpBuilder, RebuildSaveLoadAndVersions)
{
    MessageCapture log;
    {
        ZyrHelpDictionaryBuilder b(path(), nullptr);
        // With no file on disk the builder starts with an empty dictionary instead of failing.
        EXPECT_TRUE(b.getJsonDictionary().isEmpty());
        EXPECT_TRUE(b.buildDictionaryFromRawData({}).isEmpty());
        EXPECT_TRUE(log.contains("Empty raw data for dictionary build"));
        // Without a node version nothing is built.
        EXPECT_TRUE(b.buildDictionaryFromRawData(kWalletHelp).isEmpty());
        EXPECT_EQ(b.dictionary().root, nullptr);
        EXPECT_FALSE(QFile::exists(path()));

        // The version has to be set before the build. It is stamped on the dictionary in memory
        // and written to the file next to the tree.
        b.setNodeVersion("5.3-100", false);
        const QJsonDocument doc = b.buildDictionaryFromRawData(kWalletHelp);
        EXPECT_TRUE(doc.object().contains("wallet"));
        EXPECT_EQ(b.dictionaryVersion(), "5.3-100");
    }
    QFile f(path());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QJsonObject top = QJsonDocument::fromJson(f.readAll()).object();
    // The file wraps the tree in "data" beside "version". QJsonObject returns its keys sorted, so
    // this comparison does not depend on the order of writing.
    EXPECT_EQ(top.keys(), (QStringList{"data", "version"}));
    EXPECT_EQ(top.value("version").toString(), "5.3-100");

    // The constructor reads the file. Both the tree and the node version are there without any
    // call to setNodeVersion.
    ZyrHelpDictionaryBuilder again(path(), nullptr);
    ASSERT_NE(again.dictionary().root, nullptr);
    EXPECT_EQ(again.nodeVersion(), "5.3-100");
    // getJsonDictionary gives the bare tree, without the wrapper that carries the version.
    EXPECT_EQ(again.getJsonDictionary().object(), top.value("data").toObject());
    QSignalSpy spy(&again, &ZyrHelpDictionaryBuilder::dictionaryNeedsUpdate);
    // The version equals the stored one, so no update is asked for. "5.4-7" differs and raises the
    // signal once; as nothing is rebuilt in between, tryTestVersions finds the same difference and
    // raises it again, which makes two.
    again.setNodeVersion("5.3-100", true);
    EXPECT_EQ(spy.count(), 0);
    again.setNodeVersion("5.4-7", true);
    EXPECT_EQ(spy.count(), 1);
    again.tryTestVersions();
    EXPECT_EQ(spy.count(), 2);
}

TEST_F(HelpBuilder, DamagedFiles)
{
    // The capture is created ahead of the builders because the warning checked below is logged
    // while a constructor reads the file.
    MessageCapture log;
    // An empty tree counts as no tree, yet the version beside it is still taken over.
    writeFile(R"({"data": {}, "version": "9"})");
    {
        ZyrHelpDictionaryBuilder b(path(), nullptr);
        EXPECT_EQ(b.dictionary().root, nullptr);
        EXPECT_EQ(b.nodeVersion(), "9");
    }
    // The reverse case: a tree without a version is reported as broken, but it is installed all
    // the same and the version stays empty.
    writeFile(R"({"data": {"net": {"name": "net"}}})");
    {
        ZyrHelpDictionaryBuilder b(path(), nullptr);
        EXPECT_TRUE(log.contains("Data is broken"));
        EXPECT_NE(b.dictionary().root, nullptr);
        EXPECT_TRUE(b.dictionaryVersion().isEmpty());
    }
    // Not JSON, or larger than the bound: set aside, never a crash; a rebuild writes afresh.
    for (const QByteArray& bad : {QByteArray("\x01\x02 not json"),
                                  QByteArray(ZyrHelpDictionaryBuilder::kMaxFileBytes + 1, ' ')}) {
        // On the second pass the rebuilt dictionary and the ".bad" copy of the first pass are both
        // still there. Opening for writing truncates the former, and setting the file aside has to
        // work although a ".bad" file already exists.
        writeFile(bad);
        ZyrHelpDictionaryBuilder b(path(), nullptr);
        EXPECT_EQ(b.dictionary().root, nullptr);
        EXPECT_FALSE(QFile::exists(path()));
        EXPECT_TRUE(QFile::exists(path() + ".bad"));
        b.setNodeVersion("1", false);
        EXPECT_FALSE(b.buildDictionaryFromRawData(kWalletHelp).isEmpty());
        EXPECT_TRUE(QFile::exists(path()));
    }
}

TEST_F(HelpBuilder, LongHelpTextIsCut)
{
    MessageCapture log;
    ZyrHelpDictionaryBuilder b(path(), nullptr);
    // The prefix "Long\nbig " has nine characters, so the text is nine over the bound and must be
    // cut.
    QString help = "Long\nbig " + QString(ZyrHelpDictionaryBuilder::kMaxHelpBytes, 'x');
    std::unique_ptr<ZyrHelpTreeNode> root(b.creatDictionary({{"big", help}}));
    EXPECT_TRUE(log.contains("Help text of"));
    // The cut keeps the beginning of the text, where the usage line starts, so the command still
    // gets its node.
    EXPECT_NE(at(root.get(), {"big"}), nullptr);
}

}  // namespace
