/*
 * Manages the ownership of the word tree and converts it to and from JSON. A tree grows through
 * setChild, which sets the parent link and the children entry together, and is handed over whole
 * through install, which frees the previous one. Writing and reading are recursive and mirror each
 * other: empty lists are left out when writing and stay empty when reading. Parent links are not
 * stored, since setChild restores them on loading. Reading does not fail on malformed input but
 * falls back to empty values.
 */
#include "app/ui/console/zyr_help_tree.h"

#include "app/core/zyr_thread_checks.h"

#include <QDebug>

#include <cmath>
#include <limits>

// Frees the whole subtree but does not remove this node from its parent's children, so deleting an
// attached node directly would leave a dangling pointer there.
ZyrHelpTreeNode::~ZyrHelpTreeNode()
{
    qDeleteAll(children);
}

// The child must not still sit in another node's children: it is not detached from there, and two
// owners would both delete it.
void ZyrHelpTreeNode::setChild(const QString& key, ZyrHelpTreeNode* child)
{
    ZYR_ASSERT_MAIN_THREAD();
    ZyrHelpTreeNode* old = children.value(key, nullptr);
    child->parent = this;
    children.insert(key, child);
    // Entering the same child again under its key must not free it, hence the comparison.
    if (old && old != child)
        delete old;
}

bool ZyrHelpTreeNode::holds(const ZyrHelpTreeNode* node) const
{
    // Walks from the node up to its root, so the cost is the depth and not the size of the
    // subtree; a null node gives false.
    for (; node; node = node->parent)
        if (node == this)
            return true;
    return false;
}

ZyrHelpTreeDictionary::~ZyrHelpTreeDictionary()
{
    delete root;
}

void ZyrHelpTreeDictionary::install(ZyrHelpTreeNode* newRoot)
{
    ZYR_ASSERT_MAIN_THREAD();
    // Without this test, installing the tree already held would free it and keep a dangling root.
    if (newRoot == root)
        return;
    delete root;
    root = newRoot;
}

QJsonObject ZyrHelpTreeDictionary::getJSONTree() const
{
    ZYR_ASSERT_MAIN_THREAD();
    QJsonObject out;
    if (!root) {
        qDebug() << "it is not possible to convert to json because a tree has not been created";
        return out;
    }
    for (auto it = root->children.cbegin(); it != root->children.cend(); ++it)
        out.insert(it.key(), recursiveGetJSONTree(it.value()));
    return out;
}

QJsonObject ZyrHelpTreeDictionary::recursiveGetJSONTree(const ZyrHelpTreeNode* node)
{
    QJsonObject out;
    out.insert("name", node->name);
    if (!node->orList.isEmpty())
        out.insert("orList", intMapToJson(node->orList));
    if (!node->optionalList.isEmpty())
        out.insert("optionalList", stringListToJson(node->optionalList));
    if (!node->data.isEmpty())
        out.insert("data", stringListToJson(node->data));
    if (!node->variantList.isEmpty())
        out.insert("variantList", vectorStringListToJson(node->variantList));
    if (!node->children.isEmpty()) {
        QJsonObject children;
        for (auto it = node->children.cbegin(); it != node->children.cend(); ++it)
            children.insert(it.key(), recursiveGetJSONTree(it.value()));
        out.insert("children", children);
    }
    return out;
}

void ZyrHelpTreeDictionary::dictionaryFromJSON(const QJsonObject& dictionary)
{
    ZYR_ASSERT_MAIN_THREAD();
    if (dictionary.isEmpty())
        return;
    // The new tree is completed before install() frees the old one. Members that are not objects
    // become nodes with no name and no content.
    auto* newRoot = new ZyrHelpTreeNode;
    for (auto it = dictionary.constBegin(); it != dictionary.constEnd(); ++it) {
        auto* child = new ZyrHelpTreeNode;
        recursiveTreeNodeFromJson(child, it.value().toObject());
        newRoot->setChild(it.key(), child);
    }
    install(newRoot);
}

// Lists are appended and not replaced, so the node should be fresh. Unknown keys are ignored.
void ZyrHelpTreeDictionary::recursiveTreeNodeFromJson(ZyrHelpTreeNode* node, const QJsonObject& object)
{
    for (auto it = object.constBegin(); it != object.constEnd(); ++it) {
        const QString key = it.key();
        if (key == "name") {
            node->name = it.value().toString();
        } else if (key == "orList") {
            const QMap<QString, int> read = intMapFromJson(it.value().toObject());
            for (auto r = read.cbegin(); r != read.cend(); ++r)
                node->orList.insert(r.key(), r.value());
        } else if (key == "optionalList") {
            node->optionalList.append(stringListFromJson(it.value().toArray()));
        } else if (key == "data") {
            node->data.append(stringListFromJson(it.value().toArray()));
        } else if (key == "variantList") {
            node->variantList.append(vectorStringListFromJson(it.value().toArray()));
        } else if (key == "children") {
            const QJsonObject children = it.value().toObject();
            for (auto c = children.constBegin(); c != children.constEnd(); ++c) {
                auto* child = new ZyrHelpTreeNode;
                recursiveTreeNodeFromJson(child, c.value().toObject());
                // Setting the child by its JSON key, not by its name, keeps the keys the tree was
                // written with.
                node->setChild(c.key(), child);
            }
        }
    }
}

QJsonObject ZyrHelpTreeDictionary::intMapToJson(const QMap<QString, int>& map)
{
    QJsonObject out;
    for (auto it = map.cbegin(); it != map.cend(); ++it)
        out.insert(it.key(), it.value());
    return out;
}

// An unusable number keeps its key with the value 0: 2.5 is not whole and 3000000000 exceeds int,
// so both read as 0.
QMap<QString, int> ZyrHelpTreeDictionary::intMapFromJson(const QJsonObject& object)
{
    QMap<QString, int> out;
    for (auto it = object.constBegin(); it != object.constEnd(); ++it) {
        int value = 0;
        if (it.value().isDouble()) {
            const double d = it.value().toDouble();
            // The range is tested before the cast because converting an out-of-range double to int
            // is undefined behaviour.
            if (std::isfinite(d) && d == std::floor(d) && d >= std::numeric_limits<int>::min()
                && d <= std::numeric_limits<int>::max())
                value = static_cast<int>(d);
        }
        out.insert(it.key(), value);
    }
    return out;
}

QJsonArray ZyrHelpTreeDictionary::stringListToJson(const QList<QString>& list)
{
    QJsonArray out;
    for (const QString& s : list)
        out.append(s);
    return out;
}

QList<QString> ZyrHelpTreeDictionary::stringListFromJson(const QJsonArray& array)
{
    QList<QString> out;
    out.reserve(array.size());
    // A non-string element becomes an empty text and is not skipped, so the length and positions
    // hold: ["a", 5, "b"] still gives three entries.
    for (const QJsonValue& v : array)
        out.append(v.isString() ? v.toString() : QString());
    return out;
}

QJsonArray ZyrHelpTreeDictionary::vectorStringListToJson(const QList<QList<QString>>& list)
{
    QJsonArray out;
    for (const QList<QString>& inner : list)
        out.append(stringListToJson(inner));
    return out;
}

QList<QList<QString>> ZyrHelpTreeDictionary::vectorStringListFromJson(const QJsonArray& array)
{
    QList<QList<QString>> out;
    out.reserve(array.size());
    // An element that is not an array gives an empty inner list, which likewise keeps the number
    // of lines.
    for (const QJsonValue& v : array)
        out.append(stringListFromJson(v.toArray()));
    return out;
}
