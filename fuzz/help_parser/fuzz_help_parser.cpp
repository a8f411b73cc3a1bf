// Feeds arbitrary text to the help line tokenizer and the help text parser, as the node's help
// texts are outside input: the text is cut into help texts of a few commands, built into a tree,
// which must convert to JSON and back, and answer a completion query over its own lines.
#include "app/ui/console/zyr_help_dictionary_builder.h"
#include "app/ui/console/zyr_help_dictionary_queries.h"
#include "app/ui/console/zyr_help_tokenizer.h"
#include "app/ui/console/zyr_help_tree.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QtGlobal>

#include <cstdint>
#include <cstdlib>
#include <memory>

namespace {
void quiet(QtMsgType, const QMessageLogContext&, const QString&) {}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    qInstallMessageHandler(quiet);
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));

    QString line = text;
    QList<QString> path;
    QList<ZyrHelpEntry> entries;
    ZyrHelpTokenizer::mainParamParce(line, path, entries, true, 0, 0);
    ZyrHelpTokenizer::releaseEntries(entries);
    QString fragment = text;
    ZyrHelpTokenizer::mainParamParce(fragment, path, entries, false, 1, 3);
    ZyrHelpTokenizer::releaseEntries(entries);
    QString brackets = text;
    ZyrHelpTokenizer::findSubstrings(brackets, '{', '}');

    // "\x01" separates commands; each command's name is the first word of its first usage line.
    QMap<QString, QString> help;
    for (const QString& part : text.split(QChar(1))) {
        const QList<QString> lines = part.split('\n');
        const QString name = lines.size() > 1 ? lines[1].section(' ', 0, 0) : QString();
        help.insert(name, part);
    }
    ZyrHelpDictionaryBuilder builder(QStringLiteral("/nonexistent/fuzz/dictionary.bin"), nullptr);
    std::unique_ptr<ZyrHelpTreeNode> root(builder.creatDictionary(help));
    ZyrHelpTreeDictionary dict;
    dict.install(root.release());
    const QJsonObject stored = dict.getJSONTree();
    ZyrHelpDictionaryQueries queries;
    queries.setDictionary(stored);
    queries.setData(QJsonObject{{"wallets", QJsonArray{"alpha"}}, {"networks", QJsonArray{"netA"}}});
    for (const QString& l : text.split('\n').mid(0, 8))
        queries.getListVariants(l.left(200));
    return 0;
}
