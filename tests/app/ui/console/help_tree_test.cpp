// The help dictionary tree and its JSON form.
#include "app/ui/console/zyr_help_tree.h"

#include <QJsonDocument>

#include <gtest/gtest.h>

namespace {

// Invalid JSON turns into an empty object here, and reading {} leaves a dictionary as it is, so a
// broken sample would look like a tree that was never read.
QJsonObject json(const char* text)
{
    return QJsonDocument::fromJson(text).object();
}

// Hangs a new node under the parent, with the same text as key and name. The tree owns the node;
// the returned pointer is only for filling it in or adding further children.
ZyrHelpTreeNode* addChild(ZyrHelpTreeNode* parent, const QString& name)
{
    auto* n = new ZyrHelpTreeNode;
    n->name = name;
    parent->setChild(name, n);
    return n;
}

// Compares two trees node by node. Equal child counts, together with every key of a being found in
// b, mean equal key sets. A failed ASSERT ends only the current level of the recursion. The path
// in "where", such as "/wallet/list", tells which node differs.
void expectSame(const ZyrHelpTreeNode* a, const ZyrHelpTreeNode* b, const QString& where)
{
    EXPECT_EQ(a->name, b->name) << where.toStdString();
    EXPECT_EQ(a->orList, b->orList) << where.toStdString();
    EXPECT_EQ(a->optionalList, b->optionalList) << where.toStdString();
    EXPECT_EQ(a->data, b->data) << where.toStdString();
    EXPECT_EQ(a->variantList, b->variantList) << where.toStdString();
    ASSERT_EQ(a->children.keys().size(), b->children.keys().size()) << where.toStdString();
    for (auto it = a->children.cbegin(); it != a->children.cend(); ++it) {
        ASSERT_TRUE(b->children.contains(it.key())) << (where + "/" + it.key()).toStdString();
        // Parent links are not part of the JSON form, so reading has to set them again.
        EXPECT_EQ(b->children.value(it.key())->parent, b);
        expectSame(it.value(), b->children.value(it.key()), where + "/" + it.key());
    }
}

TEST(HelpTree, StoredForm)
{
    ZyrHelpTreeDictionary dict;
    EXPECT_TRUE(dict.getJSONTree().isEmpty());  // no tree yet

    dict.install(new ZyrHelpTreeNode);
    EXPECT_TRUE(dict.getJSONTree().isEmpty());  // a root without children
    // The pointer is remembered to show that the very same tree survives, not an equal one built
    // anew.
    ZyrHelpTreeNode* installed = dict.root;
    dict.dictionaryFromJSON({});
    EXPECT_EQ(dict.root, installed);  // reading {} keeps the installed tree

    addChild(dict.root, "net");
    // Empty lists and tables are left out of the stored form, so a bare node consists of its name
    // alone.
    EXPECT_EQ(dict.getJSONTree(), json(R"({"net":{"name":"net"}})"));
}

TEST(HelpTree, LenientReading)
{
    ZyrHelpTreeDictionary dict;
    // Nearly each member here has a wrong type somewhere. Reading must replace the bad value by an
    // empty or zero one and still keep the node.
    dict.dictionaryFromJSON(json(R"({
        "wallet": {"name": "purse", "orList": {"a": 2.5, "b": "2", "c": 3, "d": 1e12, "e": null},
                   "optionalList": ["x", 7, "y"], "data": "notalist",
                   "variantList": [["p", 1], "bad"], "children": {"k": 5, "m": {"name": 9}}},
        "odd": []})"));
    ASSERT_NE(dict.root, nullptr);
    const ZyrHelpTreeNode* w = dict.root->children.value("wallet");
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->name, "purse");  // found under its key, keeps the stored name
    // Only a whole number that fits an int is kept, so 3 survives. 2.5, the text "2", null and
    // 1e12, which is beyond the int range, all become 0, but their keys stay.
    const QMap<QString, int> ors = {{"a", 0}, {"b", 0}, {"c", 3}, {"d", 0}, {"e", 0}};
    EXPECT_EQ(w->orList, ors);
    // A wrong item becomes an empty string instead of being dropped, so the items after it keep
    // their positions.
    EXPECT_EQ(w->optionalList, (QList<QString>{"x", "", "y"}));
    EXPECT_TRUE(w->data.isEmpty());
    // The same holds one level down: 1 becomes an empty string, and "bad", which is no list,
    // becomes an empty list.
    EXPECT_EQ(w->variantList, (QList<QList<QString>>{{"p", ""}, {}}));
    ASSERT_EQ(w->children.size(), 2);
    // A child that is not an object still gets its node under its key, just without a name.
    EXPECT_TRUE(w->children.value("k")->name.isEmpty());
    EXPECT_TRUE(w->children.value("m")->name.isEmpty());
    EXPECT_TRUE(dict.root->children.value("odd")->name.isEmpty());
}

TEST(HelpTree, RoundTripKeepsEveryNodeBelowTheRoot)
{
    ZyrHelpTreeDictionary dict;
    auto* root = new ZyrHelpTreeNode;
    root->variantList.append(QList<QString>{"not", "stored"});
    ZyrHelpTreeNode* wallet = addChild(root, "wallet");
    wallet->variantList = {{"wallet", "list", "-net"}, {"wallet", "new", "-w"}};
    // The leading space in " new" is deliberate: keys must come back untrimmed. The repeated
    // "-net" and the empty string between "a" and "b" below check in the same way that lists are
    // neither deduplicated nor compacted.
    wallet->orList = {{"list", 1}, {" new", 1}};
    ZyrHelpTreeNode* list = addChild(wallet, "list");
    list->optionalList = {"-net", "-net"};
    addChild(list, "-net")->data = {"<net_name>"};
    addChild(wallet, "new")->data = {"a", "", "b"};
    addChild(root, "help");
    dict.install(root);

    const QJsonObject stored = dict.getJSONTree();
    ZyrHelpTreeDictionary back;
    // The object goes through JSON text and back, so the test also covers what a file would hold.
    back.dictionaryFromJSON(QJsonDocument::fromJson(QJsonDocument(stored).toJson()).object());
    ASSERT_NE(back.root, nullptr);
    // This has to be checked before the next line fills the list in for the comparison.
    EXPECT_TRUE(back.root->variantList.isEmpty());
    back.root->variantList = root->variantList;  // root lists are not stored
    expectSame(dict.root, back.root, "");
}

}  // namespace
