/*
 * Parses the usage lines of command help texts into a tree and keeps that tree, with its version,
 * in a JSON file. A build splits each line into command words, plain parameters, optional parts
 * and choice groups, attaches them through LineBuilder, installs the tree and then tries to save
 * it. A load goes the opposite way, from the file's bytes to the tree. Two versions steer the
 * updates: the one the tree belongs to and the one set for the node, which must be known before a
 * build.
 */
#include "app/ui/console/zyr_help_dictionary_builder.h"

#include "app/core/zyr_json_parses.h"
#include "app/core/zyr_private_files.h"
#include "app/core/zyr_thread_checks.h"
#include "app/ui/console/zyr_help_tree.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonObject>

namespace {

// One usage line being taken into the tree: the attach rule moves `current` and `level`.
struct LineBuilder {
    ZyrHelpTreeNode* root;
    ZyrHelpTreeNode* current;
    ZyrHelpTreeNode* start = nullptr;  // the node at which the line's command words end
    int level = 0;

    // Attaches `node` (owned from now on) with text `text` at level `target`.
    ZyrHelpTreeNode* attach(ZyrHelpTreeNode* node, const QString& text, int target, int alternative)
    {
        node->name = text.trimmed();
        ZyrHelpTreeNode* parent = nullptr;
        if (target == level) {
            parent = current->parent ? current->parent : root;
        } else if (target > level) {
            parent = current;
        } else {
            ZyrHelpTreeNode* reached = current;
            for (int steps = level - target; steps > 0; --steps) {
                if (!reached->parent) {
                    qWarning() << "Probably an attempt to access a non-existent value";
                    break;
                }
                reached = reached->parent;
            }
            parent = reached->parent ? reached->parent : root;
        }
        // Never release the subtree that holds the line's own command words: keep that node
        // and drop the new one instead, so no pointer of this line dangles.
        ZyrHelpTreeNode* old = parent->children.value(node->name, nullptr);
        if (old && start && old->holds(start)) {
            delete node;
            node = old;
        } else {
            parent->setChild(node->name, node);
        }
        level = target;
        current = node;
        if (alternative != 0)
            parent->orList.insert(text, alternative);
        return parent;
    }
};

void addTrimmed(QList<QString>& variant, const QString& text)
{
    const QString t = text.trimmed();
    if (!t.isEmpty())
        variant.append(t);
}

}  // namespace

ZyrHelpDictionaryBuilder::ZyrHelpDictionaryBuilder(const QString& dictionaryPath, QObject* parent)
    : QObject(parent), m_dictionary(new ZyrHelpTreeDictionary), m_dictionaryPath(dictionaryPath)
{
    ZYR_ASSERT_MAIN_THREAD();
    init();
}

ZyrHelpDictionaryBuilder::~ZyrHelpDictionaryBuilder()
{
    // The header only forward-declares this type, so the delete has to be here, where the type is
    // complete.
    delete m_dictionary;
}

void ZyrHelpDictionaryBuilder::init()
{
    // The file's version also serves as the node version until setNodeVersion supplies one, so
    // tryTestVersions stays quiet after a load.
    if (!m_dictionary->root && loadDictionary())
        m_nodeVersion = m_dictionaryVersion;
}

void ZyrHelpDictionaryBuilder::onInit()
{
    ZYR_ASSERT_MAIN_THREAD();
    init();
}

QJsonDocument ZyrHelpDictionaryBuilder::getJsonDictionary()
{
    ZYR_ASSERT_MAIN_THREAD();
    if (m_dictionary->root || loadDictionary())
        return QJsonDocument(m_dictionary->getJSONTree());
    return QJsonDocument();
}

void ZyrHelpDictionaryBuilder::setNodeVersion(const QString& version, bool check)
{
    ZYR_ASSERT_MAIN_THREAD();
    m_nodeVersion = version;
    if (check && m_dictionaryVersion != m_nodeVersion)
        emit dictionaryNeedsUpdate();
}

void ZyrHelpDictionaryBuilder::tryTestVersions()
{
    ZYR_ASSERT_MAIN_THREAD();
    if (m_dictionaryVersion != m_nodeVersion)
        emit dictionaryNeedsUpdate();
}

QJsonDocument ZyrHelpDictionaryBuilder::buildDictionaryFromRawData(const QMap<QString, QString>& helpTexts)
{
    ZYR_ASSERT_MAIN_THREAD();
    if (helpTexts.isEmpty()) {
        qWarning() << "Empty raw data for dictionary build";
        return QJsonDocument();
    }
    if (!buildAndSave(helpTexts))
        return QJsonDocument();
    return QJsonDocument(m_dictionary->getJSONTree());
}

bool ZyrHelpDictionaryBuilder::buildAndSave(const QMap<QString, QString>& helpTexts)
{
    ZYR_ASSERT_MAIN_THREAD();
    // The file records a version with the tree, so nothing is built until the node version is
    // known.
    if (m_nodeVersion.isEmpty())
        return false;
    m_dictionary->install(creatDictionary(helpTexts));
    // A failed save does not fail the build: the new tree is installed and usable, and just the
    // copy on disk is missing or old.
    if (!saveDictionary())
        qWarning() << "Dictionary is not saved";
    m_dictionaryVersion = m_nodeVersion;
    return true;
}

bool ZyrHelpDictionaryBuilder::saveDictionary()
{
    ZYR_ASSERT_MAIN_THREAD();
    QJsonObject top;
    top.insert("data", m_dictionary->getJSONTree());
    top.insert("version", m_nodeVersion);
    // Written whole through the checked write (owner-only, like every file of the data
    // folder): a crash or a full disk never leaves half a file, and a failure is said.
    QDir().mkpath(QFileInfo(m_dictionaryPath).absolutePath());
    return Zyr::PrivateFiles::writeWhole(m_dictionaryPath, QJsonDocument(top).toJson(QJsonDocument::Indented)) == 0;
}

void ZyrHelpDictionaryBuilder::setAsideFile(const QString& why)
{
    qWarning().noquote() << "Dictionary file set aside:" << why;
    const QString aside = m_dictionaryPath + ".bad";
    // QFile::rename does not overwrite, so an earlier .bad file has to go first.
    QFile::remove(aside);
    QFile::rename(m_dictionaryPath, aside);
}

bool ZyrHelpDictionaryBuilder::loadDictionary()
{
    ZYR_ASSERT_MAIN_THREAD();
    // A FIFO or any other file that is not a regular one would block or mislead the read: the
    // reader sets it aside.
    Zyr::PrivateFiles::tighten(m_dictionaryPath);  // one an older version left 0644
    QByteArray bytes;
    if (Zyr::PrivateFiles::readDataFile(m_dictionaryPath, &bytes, nullptr, nullptr, kMaxFileBytes) !=
        Zyr::PrivateFiles::ReadResult::Read) {
        qDebug() << "File not opened";
        return false;
    }
    if (bytes.size() > kMaxFileBytes) {
        setAsideFile(QStringLiteral("larger than %1 bytes").arg(kMaxFileBytes));
        return false;
    }
    return loadFromBytes(bytes, true);
}

bool ZyrHelpDictionaryBuilder::loadFromBytes(const QByteArray& bytes, bool setAside)
{
    ZYR_ASSERT_MAIN_THREAD();
    const QJsonDocument doc = Zyr::JsonParses::fromQtJson(bytes);
    if (doc.isNull()) {
        qDebug() << "Error when reading a JSON document from a file";
        if (setAside)
            setAsideFile(QStringLiteral("not JSON"));
        return false;
    }
    if (!doc.isObject()) {
        qDebug() << "A JSON document is not an object";
        if (setAside)
            setAsideFile(QStringLiteral("not an object"));
        return false;
    }
    const QJsonObject top = doc.object();
    // This warns without stopping: data without a version still loads, while missing data reads as
    // an empty object and ends at the check below.
    if (!top.contains("data") || !top.contains("version"))
        qWarning() << "Data is broken";
    m_dictionaryVersion = top.value("version").toString();
    const QJsonObject data = top.value("data").toObject();
    if (data.isEmpty()) {
        m_nodeVersion = m_dictionaryVersion;
        return false;
    }
    m_dictionary->dictionaryFromJSON(data);
    return true;
}

ZyrHelpTreeNode* ZyrHelpDictionaryBuilder::creatDictionary(const QMap<QString, QString>& helpTexts)
{
    ZYR_ASSERT_MAIN_THREAD();
    using namespace ZyrHelpTokenizer;
    auto* root = new ZyrHelpTreeNode;
    // Runs on across the whole build, so two choice groups never share a number; counting up
    // before use keeps 0 for nodes outside a choice.
    int groupCounter = 0;
    for (auto it = helpTexts.cbegin(); it != helpTexts.cend(); ++it) {
        const QString& command = it.key();
        QString help = it.value();
        if (help.size() > kMaxHelpBytes) {
            qWarning().noquote() << "Help text of" << command << "cut to" << kMaxHelpBytes << "characters";
            help.truncate(kMaxHelpBytes);
        }
        const QList<QString> lines = help.split('\n');
        for (qsizetype ln = 1; ln < lines.size(); ++ln) {
            QString line = lines[ln];
            if (!line.startsWith(command))
                continue;

            QList<QString> path;
            QList<ZyrHelpEntry> entries;
            mainParamParce(line, path, entries, true, 0, 0);
            const auto optional = findSubstrings(line, '[', ']');
            const auto groups = findSubstrings(line, '{', '}');

            LineBuilder b{root, root};
            int depth = 0;
            QList<QString> variant = path;
            // Words already in the tree are walked without changing depth or level, so both count
            // from the last node found. If "wallet" exists and "list" does not, list is attached
            // at depth 1 below wallet. The increment after the loop makes depth 2, one more than
            // the level, so the first parameter lands below list.
            for (const QString& word : path) {
                if (ZyrHelpTreeNode* found = b.current->children.value(word, nullptr)) {
                    b.current = found;
                    continue;
                }
                ++depth;
                b.attach(new ZyrHelpTreeNode, word, depth, 0);
            }
            ++depth;
            // From here on attach() will not replace a subtree that holds this node, which is
            // still needed for the variant lists at the end.
            b.start = b.current;

            for (ZyrHelpEntry& e : entries) {
                b.attach(e.node, e.text, depth, 0);
                // attach() has either put the node into the tree or deleted it, so the entry must
                // let go of the pointer.
                e.node = nullptr;
                addTrimmed(variant, e.text);
            }

            // Nesting adds to the level: with depth 2, an outermost part lands at 2 and a part
            // nested once at 3. Just the outermost texts join the variant.
            for (qsizetype k = optional.size() - 1; k >= 0; --k) {
                QString part = optional[k].first;
                const int nesting = optional[k].second;
                QList<QString> unusedPath;
                QList<ZyrHelpEntry> partEntries;
                mainParamParce(part, unusedPath, partEntries, false, 0, 0);
                for (ZyrHelpEntry& e : partEntries) {
                    ZyrHelpTreeNode* parent = b.attach(e.node, e.text, depth + nesting, 0);
                    e.node = nullptr;
                    parent->optionalList.append(e.text);
                    if (nesting == 0)
                        addTrimmed(variant, e.text);
                }
            }

            // The walk runs from the back because an inner group is looked up one place before the
            // group around it. Its text is cut out of the outer text, so that its words are not
            // parsed twice.
            for (qsizetype k = groups.size() - 1; k >= 0; --k) {
                QString text = groups[k].first;
                if (text.contains('{')) {
                    if (k > 0 && text.contains(groups[k - 1].first))
                        text.remove(text.indexOf(groups[k - 1].first), groups[k - 1].first.size());
                    else
                        qWarning().noquote() << "Has a probem in help for " + command;
                }
                const int alternative = ++groupCounter;
                QList<ZyrHelpEntry> groupEntries;
                for (QString part : text.split('|')) {
                    const bool nested = part.contains('{');
                    QList<QString> unusedPath;
                    mainParamParce(part, unusedPath, groupEntries, false, 0, alternative);
                    if (nested && k > 0) {
                        // Uses up the inner group so that the outer loop does not attach it again.
                        // With the inner group at 0 and the outer at 1, k drops to 0 here and then
                        // to -1, which ends the loop.
                        --k;
                        QString inner = groups[k].first;
                        // A lone inner item shares the outer group's number; an inner list of
                        // choices gets its own, such as 6 inside group 5.
                        if (!inner.contains('|')) {
                            mainParamParce(inner, unusedPath, groupEntries, false, 1, alternative);
                        } else {
                            const int innerAlternative = ++groupCounter;
                            for (QString innerPart : inner.split('|'))
                                mainParamParce(innerPart, unusedPath, groupEntries, false, 1, innerAlternative);
                        }
                    }
                }
                for (ZyrHelpEntry& e : groupEntries) {
                    // The offset puts inner items below the outer item before them. With depth 2,
                    // "a" goes to level 2, an inner "b" with offset 1 to level 3 below it, and a
                    // following "c" with offset 0 climbs back to stand beside "a".
                    b.attach(e.node, e.text, depth + e.levelOffset, e.alternative);
                    e.node = nullptr;
                    variant.append(e.text);
                }
            }

            // The usage line belongs to the node where its command words end, and also to
            // the command's own node above it.
            ZyrHelpTreeNode* named = b.start;
            // For the command "wallet" and the path wallet, list, the climb from list finds
            // wallet, and both nodes get the variant. If the path ends at the command's own node,
            // the check below keeps the variant from being added twice.
            while (named && named->name != command)
                named = named->parent;
            if (named && named != b.start)
                named->variantList.append(variant);
            // A line without command words leaves start at root, which collects no variants.
            if (b.start != root)
                b.start->variantList.append(variant);
        }
    }
    return root;
}
