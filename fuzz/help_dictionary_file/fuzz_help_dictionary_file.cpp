// Feeds arbitrary bytes to the dictionary file reader: whatever it accepts must convert back to
// JSON and read again to the same dictionary.
#include "app/ui/console/zyr_help_dictionary_builder.h"
#include "app/ui/console/zyr_help_tree.h"

#include <QtGlobal>

#include <cstdint>
#include <cstdlib>

namespace {
void quiet(QtMsgType, const QMessageLogContext&, const QString&) {}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    qInstallMessageHandler(quiet);
    ZyrHelpDictionaryBuilder builder(QStringLiteral("/nonexistent/fuzz/dictionary.bin"), nullptr);
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    if (!builder.loadFromBytes(bytes, false))
        return 0;
    const QJsonObject once = builder.dictionary().getJSONTree();
    ZyrHelpTreeDictionary again;
    again.dictionaryFromJSON(once);
    if (again.getJSONTree() != once)
        std::abort();
    return 0;
}
