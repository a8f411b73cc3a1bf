// The help dictionary: a tree of command words built from the node's own help texts, and its
// JSON form, which is the contract between the builder (ZyrHelpDictionaryBuilder) and the
// completion queries (ZyrHelpDictionaryQueries) and the content of the stored dictionary file.
//
// Invariants: every node except the root has a parent and sits in its parent's children under
// its key; a node owns its children and destroys them with itself; `parent` never owns.
// Main thread only.
#pragma once

#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QString>

struct ZyrHelpTreeNode {
    QString name;
    QHash<QString, ZyrHelpTreeNode*> children;  // owned
    ZyrHelpTreeNode* parent = nullptr;          // borrowed
    QMap<QString, int> orList;                  // token as written -> alternative group (never 0)
    QList<QString> optionalList;
    QList<QString> data;                        // value description of a word that takes a value
    QList<QList<QString>> variantList;          // usage lines ending at this node

    ZyrHelpTreeNode() = default;
    ZyrHelpTreeNode(const ZyrHelpTreeNode&) = delete;
    ZyrHelpTreeNode& operator=(const ZyrHelpTreeNode&) = delete;
    ~ZyrHelpTreeNode();

    // Enters `child` (owned from now on) under `key`, releasing the subtree that was there.
    void setChild(const QString& key, ZyrHelpTreeNode* child);
    // True when `node` is this node or lies below it.
    bool holds(const ZyrHelpTreeNode* node) const;
};

// Holds one tree under `root` (owned; null until built or loaded).
class ZyrHelpTreeDictionary {
public:
    ZyrHelpTreeDictionary() = default;
    ZyrHelpTreeDictionary(const ZyrHelpTreeDictionary&) = delete;
    ZyrHelpTreeDictionary& operator=(const ZyrHelpTreeDictionary&) = delete;
    ~ZyrHelpTreeDictionary();

    ZyrHelpTreeNode* root = nullptr;

    // Installs `newRoot` (owned from now on), destroying the tree held before.
    void install(ZyrHelpTreeNode* newRoot);

    // One member per child of the root; the root itself is not stored. Empty without a tree.
    QJsonObject getJSONTree() const;
    static QJsonObject recursiveGetJSONTree(const ZyrHelpTreeNode* node);
    // An empty object keeps the tree held now; otherwise a new tree replaces it.
    void dictionaryFromJSON(const QJsonObject& dictionary);
    static void recursiveTreeNodeFromJson(ZyrHelpTreeNode* node, const QJsonObject& object);

    static QJsonObject intMapToJson(const QMap<QString, int>& map);
    static QMap<QString, int> intMapFromJson(const QJsonObject& object);
    static QJsonArray stringListToJson(const QList<QString>& list);
    static QList<QString> stringListFromJson(const QJsonArray& array);
    static QJsonArray vectorStringListToJson(const QList<QList<QString>>& list);
    static QList<QList<QString>> vectorStringListFromJson(const QJsonArray& array);
};
