// Fuzz target of the networks managers' readers of outside input. The first byte picks the
// reader, the rest is the input:
//  0  a notification document as the notify controller hands it over: a "NetList" array,
//     a "NetsInfo" object of status objects, or a "NetInfo" status object; every record has
//     its name, a whole-number sync percent from 0 to 100, and link counts never left
//     empty when "links" is missing, and "ONLINE" shown only for the online state or for a
//     node's own "ONLINE" text;
//  1  the network-list answer: a failure has no names;
//  2  the network-state answer: one record per element, and a network the online memory
//     still holds was last shown online.
#include "app/json/json_document.h"
#include "app/ui/wallet/zyr_network_status_readers.h"
#include "sdk/core/zyr_log.h"

#include <QByteArray>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QtGlobal>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

void check(bool ok, const char* what)
{
    if (!ok) {
        std::fprintf(stderr, "fuzz_network_status: %s\n", what);
        std::abort();
    }
}

void quiet(QtMsgType, const QMessageLogContext&, const QString&) {}

void checkRecord(const NetworkInfo& info, const QString& name, const QJsonObject& status)
{
    check(info.networkName == name, "record name");
    bool ok = false;
    const int percent = info.syncPercent.toInt(&ok);
    check(ok && percent >= 0 && percent <= 100, "sync percent out of 0..100");
    if (!status.contains(QStringLiteral("links")))
        check(info.activeLinksCount == QLatin1String("0") && info.linksCount == QLatin1String("0"), "link counts");
}

void notification(const QByteArray& text)
{
    using namespace ZyrNetworkStatus;
    const QJsonDocument doc = QJsonDocument::fromJson(text);
    OnlineMemory online;
    if (doc.isArray()) {
        check(readNetListNames(doc.array()).size() == doc.array().size(), "one name per element");
        return;
    }
    const QJsonObject object = doc.object();
    // As a "NetsInfo" object: one record per member, in key order.
    for (auto it = object.constBegin(); it != object.constEnd(); ++it)
        checkRecord(readLocalStatus(it.key(), it.value().toObject(), online), it.key(), it.value().toObject());
    // As a "NetInfo" object: the status members beside the name.
    const QJsonValue net = object.value(QStringLiteral("net"));
    const QString name = net.isString() ? net.toString() : QString();
    const NetworkInfo info = readLocalStatus(name, object, online);
    checkRecord(info, name, object);
    // "ONLINE" is shown for the online state, or for a node text that reads so once every
    // "NET_STATE_" is taken out of it (an unknown state is shown as the node wrote it, less
    // those: "ONLINE" itself, or "ONLNET_STATE_INE").
    if (info.displayNetworkState == QLatin1String("ONLINE") && info.networkState != QLatin1String(kOnline) &&
        convertState(info.networkState) != QLatin1String("ONLINE"))
        check(false, "online shown for another state");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    zyr_log_level_set(ZYR_LOG_CRITICAL + 1);  // keep the run quiet
    qInstallMessageHandler(quiet);
    const QByteArray text(reinterpret_cast<const char*>(data) + 1, qsizetype(size - 1));
    switch (data[0] % 3) {
    case 0:
        notification(text);
        break;
    case 1: {
        const ZyrJsonDocument doc = ZyrJsonDocument::fromJson(text.toStdString());
        const ZyrJsonValue result = doc.hasError() ? ZyrJsonValue(text.toStdString()) : doc.root();
        for (bool ok : {true, false}) {
            const ZyrNetworkStatus::NetworkListReply reply = ZyrNetworkStatus::readNetworkListReply(ok, result);
            check(!reply.failed || reply.names.isEmpty(), "a failure with names");
            check(ok || reply.failed, "a refused answer read as a list");
        }
        break;
    }
    default: {
        const ZyrJsonDocument doc = ZyrJsonDocument::fromJson(text.toStdString());
        ZyrNetworkStatus::OnlineMemory online;
        const QList<NetworkInfo> records = ZyrNetworkStatus::readNetworkStatesReply(doc.root(), online);
        const ZyrJsonArray* elements = doc.root().arrayPtr();
        check(records.size() == (elements ? qsizetype(elements->size()) : 0), "one record per element");
        // A network the memory still holds was last shown online.
        QHash<QString, NetworkInfo> last;
        for (const NetworkInfo& r : records)
            last.insert(r.networkName, r);
        for (const NetworkInfo& r : std::as_const(last))
            if (online.contains(r.networkName))
                check(r.networkState == QLatin1String(ZyrNetworkStatus::kOnline), "remembered but not shown online");
        break;
    }
    }
    return 0;
}
