// Fuzz target of the dApps registry file reader: arbitrary bytes as "config_dApps.ini".
//  - reading never crashes;
//  - what was read, written back by the registry and read again is the same registry, but
//    for the entries the registry never writes (a repository address, or a line break that
//    would shift the groups after it);
//  - the written file is its format line, then only whole four-line groups.
#include "app/web3/dapps/zyr_dapps_registry.h"

#include <QFile>
#include <QTemporaryDir>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

void check(bool ok, const char* what)
{
    if (!ok) {
        std::fprintf(stderr, "fuzz_dapp_registry: %s\n", what);
        std::abort();
    }
}

void quiet(QtMsgType, const QMessageLogContext&, const QString&) {}

bool written(const QString& name, const DApps::PluginManager::PluginInfo& info)
{
    const auto breaks = [](const QString& s) { return s.contains(QLatin1Char('\n')) || s.contains(QLatin1Char('\r')); };
    return !DApps::checkHttps(info.path) && !breaks(name) && !breaks(info.path);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    qInstallMessageHandler(quiet);
    QTemporaryDir dir;
    if (!dir.isValid())
        return 0;
    const QString path = dir.filePath(QStringLiteral("config_dApps.ini"));
    {
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly))
            return 0;
        f.write(reinterpret_cast<const char*>(data), qint64(size));
    }
    const auto first = DApps::readPluginsFile(path);

    // The registry loads the same file and writes it back whole.
    DApps::PluginManager registry(nullptr, nullptr, path);
    registry.savePluginsToFile();
    const auto second = DApps::readPluginsFile(path);

    QMap<QString, DApps::PluginManager::PluginInfo> expected;
    for (auto it = first.cbegin(); it != first.cend(); ++it)
        if (written(it.key(), *it))
            expected.insert(it.key(), *it);
    check(second == expected, "a written registry reads back differently");

    QFile back(path);
    if (back.open(QIODevice::ReadOnly)) {
        const QByteArray text = back.readAll();
        const QByteArray format = "format = " + QByteArray::number(DApps::PluginManager::kFormat) + "\n";
        check(text.startsWith(format), "the file does not begin with its format line");
        check(text.count('\n') == 1 + 4 * qsizetype(expected.size()), "the file is not whole four-line groups");
    }
    return 0;
}
