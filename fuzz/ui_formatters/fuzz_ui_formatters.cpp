// Fuzz target of the confirmation formatters: the input is split at NUL bytes into the
// network fee, the native ticker and then key/value pairs of the operation's parameters,
// which every registered formatter (and the default one) turns into markup and a
// pending-list row. The markup always has a head and a body whose rows carry a bool
// "copyButton" and never an empty "name", "info" or "additionalInfo" ("info" may be a
// non-empty list).
#include "app/formatters/zyr_ui_formatter_factory.h"
#include "sdk/core/zyr_log.h"

#include <QCoreApplication>
#include <QJsonValue>
#include <QVariantList>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

void check(bool ok, const char* what)
{
    if (!ok) {
        std::fprintf(stderr, "fuzz_ui_formatters: %s\n", what);
        std::abort();
    }
}

void quiet(QtMsgType, const QMessageLogContext&, const QString&) {}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool ready = [] {
        zyr_log_level_set(ZYR_LOG_CRITICAL);
        qInstallMessageHandler(quiet);
        return true;
    }();
    (void)ready;
    std::vector<std::string> parts(1);
    for (size_t i = 0; i < size; ++i) {
        if (data[i] == 0)
            parts.emplace_back();
        else
            parts.back() += static_cast<char>(data[i]);
    }
    CommandExecution::OperationContext context;
    context.feeNet = parts[0];
    if (parts.size() > 1)
        context.nativeTicker = parts[1];
    for (size_t i = 2; i + 1 < parts.size(); i += 2)
        context.effectiveParams[parts[i]] = parts[i + 1];
    context.createdAt = static_cast<int64_t>(size) * 1000003;

    ZyrUIFormatterFactory* factory = ZyrUIFormatterFactory::instance();
    QStringList names = factory->registeredCommands();
    names << QStringLiteral("ZyrFuzzUnknownCommand");
    for (const QString& name : names) {
        context.commandName = name.toStdString();
        const QVariantMap markup = factory->format(name, context);
        check(markup.contains("head") && markup.contains("body"), "markup without head or body");
        for (const QVariant& r : markup.value("body").toList()) {
            const QVariantMap row = r.toMap();
            check(row.value("copyButton").typeId() == QMetaType::Bool, "row without a copy flag");
            for (const char* key : {"name", "info", "additionalInfo"}) {
                // A list of owners is one row whose "info" is a list of texts.
                const QVariant v = row.value(key);
                const bool list = key[0] == 'i' && v.typeId() == QMetaType::QVariantList && !v.toList().isEmpty();
                check(!row.contains(key) || list || !v.toString().isEmpty(), "empty text kept");
            }
        }
        const QJsonObject queueRow = factory->formatForQueueList(name, context);
        for (const char* key : {"network", "wallet_name", "token", "address", "value", "fee", "date_to_secs"})
            check(queueRow.value(key).isString(), "pending row key missing");
    }
    return 0;
}
