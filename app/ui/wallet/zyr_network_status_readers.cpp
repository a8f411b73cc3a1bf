// Readers of the networks managers' outside input; see zyr_network_status_readers.h.
#include "app/ui/wallet/zyr_network_status_readers.h"

#include "app/json/json_value.h"

#include <QDebug>
#include <QJsonValue>
#include <QMap>
#include <QVariant>

#include <algorithm>
#include <cmath>

namespace ZyrNetworkStatus {

namespace {

// Holds the states whose display text differs from plain prefix removal, such as the spaces in
// "LINKS PREPARE" or "ERROR" for "UNDEFINED", beside simple ones. Built once, on first use.
const QMap<QString, QString>& stateTexts()
{
    static const QMap<QString, QString> table = {
        {QStringLiteral("NET_STATE_OFFLINE"), QStringLiteral("OFFLINE")},
        {QStringLiteral("NET_STATE_ONLINE"), QStringLiteral("ONLINE")},
        {QStringLiteral("NET_STATE_LINKS_PREPARE"), QStringLiteral("LINKS PREPARE")},
        {QStringLiteral("NET_STATE_LINKS_ESTABLISHED"), QStringLiteral("LINKS ESTABLISHED")},
        {QStringLiteral("NET_STATE_LINKS_CONNECTING"), QStringLiteral("LINKS CONNECTING")},
        {QStringLiteral("NET_STATE_SYNC_CHAINS"), QStringLiteral("SYNC CHAINS")},
        {QStringLiteral("NET_STATE_SYNC_GDB"), QStringLiteral("SYNC GDB")},
        {QStringLiteral("NET_STATE_ADDR_REQUEST"), QStringLiteral("ADDR REQUEST")},
        {QStringLiteral("UNDEFINED"), QStringLiteral("ERROR")},
    };
    return table;
}

// A member as text when it is a JSON string, else empty.
QString textOf(const QJsonObject& object, const QString& key)
{
    // A missing key gives an undefined value, which is no string, so absent and wrongly typed
    // members both end as empty text.
    const QJsonValue value = object.value(key);
    return value.isString() ? value.toString() : QString();
}

// A link count as a JSON value turns into text through a variant: strings unchanged,
// numbers in their shortest form, booleans as words, anything else empty.
QString linkText(const QJsonValue& value)
{
    if (value.isArray() || value.isObject())
        return QString();
    return value.toVariant().toString();
}

// One chain's progress, 0 to 100.
double chainValue(const QString& chain, const QJsonObject& object)
{
    // The status decides first: "synced" and "not synced" settle the result without looking at
    // "percent". Any other status, even one that is not a string, falls through to the percentage.
    if (!object.contains(QStringLiteral("status"))) {
        qDebug().noquote() << "[ZyrNetworksManagerLocal] No have key of chain with name:" << chain;
        return 0;
    }
    const QString status = object.value(QStringLiteral("status")).toString();
    if (status == QLatin1String("synced"))
        return 100;
    if (status == QLatin1String("not synced"))
        return 0;
    if (!object.contains(QStringLiteral("percent"))) {
        qDebug().noquote() << "[ZyrNetworksManagerLocal] No have key 'percent' in the chain:" << chain;
        return 0;
    }
    // The percentage has to be a JSON string: "45.5 %" becomes "45.5", while a JSON number reads
    // as empty text and ends as 0 below.
    const QString cleaned = textOf(object, QStringLiteral("percent")).remove(QLatin1Char('%')).trimmed();
    bool ok = false;
    const double value = cleaned.toDouble(&ok);
    if (!ok || !std::isfinite(value)) {
        qDebug() << "[ZyrNetworksManagerLocal] Value of 'percent' is not a number:" << cleaned;
        return 0;
    }
    return std::clamp(value, 0.0, 100.0);
}

}  // namespace

// Keeps a network shown as online while it passes through intermediate states. Reporting kOnline
// remembers the name and kOffline forgets it; anything between is replaced by online for a
// remembered name. So online followed by syncing still reads "ONLINE", but offline followed by
// syncing shows the syncing state. info.networkName must be filled in before the call, since it is
// the key.
void OnlineMemory::apply(NetworkInfo& info, const QString& state, const QString& display)
{
    const bool online = state == QLatin1String(kOnline);
    const bool offline = state == QLatin1String(kOffline);
    if (online)
        m_nets.insert(info.networkName);
    else if (offline)
        m_nets.remove(info.networkName);
    // An empty state is neither online nor offline, so a reply lacking its state also leaves a
    // remembered network online.
    if (!online && !offline && m_nets.contains(info.networkName)) {
        info.networkState = QLatin1String(kOnline);
        info.displayNetworkState = QStringLiteral("ONLINE");
    } else {
        info.networkState = state;
        info.displayNetworkState = display;
    }
}

QString convertState(const QString& state)
{
    // The table goes first because prefix removal alone would keep underscores: an unlisted
    // "NET_STATE_FOO_BAR" becomes "FOO_BAR". Text without the prefix, empty included, comes back
    // unchanged.
    const auto found = stateTexts().constFind(state);
    if (found != stateTexts().constEnd())
        return *found;
    static const QString kPrefix = QStringLiteral("NET_STATE_");
    if (state.contains(kPrefix))
        return QString(state).remove(kPrefix);
    // The removal above works on a copy, as QString::remove edits in place and state is const.
    return state;
}

QString convertProgress(const QJsonObject& processed)
{
    // Returning here also keeps the division below from having a zero divisor.
    if (processed.isEmpty()) {
        qDebug() << "[ZyrNetworksManagerLocal] No chains";
        return QStringLiteral("0");
    }
    double sum = 0;
    // A chain whose value is not an object becomes an empty one: it adds 0 to the sum but still
    // counts in the divisor, pulling the mean down.
    for (auto it = processed.constBegin(); it != processed.constEnd(); ++it)
        sum += chainValue(it.key(), it.value().toObject());
    // The mean, so that a network of several synchronised chains shows 100, never more.
    const double mean = std::clamp(sum / double(processed.size()), 0.0, 100.0);
    // Rounded to a whole number, halves upwards: chains at 100 and 45.5 give 72.75 and the text
    // "73". Chains at 100 and 99 give 99.5 and therefore already "100".
    return QString::number(qint64(std::round(mean)));
}

// Builds one record from a network's status object. Missing members never fail the read; they
// leave empty texts or "0". The online memory is both read and updated, so the result depends on
// the statuses seen before.
NetworkInfo readLocalStatus(const QString& name, const QJsonObject& status, OnlineMemory& online)
{
    NetworkInfo info;
    info.networkName = name;
    info.address = textOf(status, QStringLiteral("current_addr"));
    info.errorMessage = textOf(status, QStringLiteral("errorMessage"));
    info.syncPercent = convertProgress(status.value(QStringLiteral("processed")).toObject());
    // Without "links" both counts are "0"; with it, a count missing inside the object becomes
    // empty text instead.
    if (status.contains(QStringLiteral("links"))) {
        const QJsonObject links = status.value(QStringLiteral("links")).toObject();
        info.activeLinksCount = linkText(links.value(QStringLiteral("active")));
        info.linksCount = linkText(links.value(QStringLiteral("required")));
    } else {
        info.activeLinksCount = QStringLiteral("0");
        info.linksCount = QStringLiteral("0");
    }
    const QJsonObject states = status.value(QStringLiteral("states")).toObject();
    const QString current = textOf(states, QStringLiteral("current"));
    const QString target = textOf(states, QStringLiteral("target"));
    // Sets both the state and its display text, possibly replacing current by online. The target
    // state is not subject to that memory and is converted directly.
    online.apply(info, current, convertState(current));
    info.targetState = target;
    info.displayTargetState = convertState(target);
    return info;
}

QStringList readNetListNames(const QJsonArray& names)
{
    QStringList list;
    list.reserve(names.size());
    // Entries are never dropped, so list positions match the array: a number becomes its text and
    // a null becomes an empty name.
    for (const QJsonValue& name : names)
        list << name.toVariant().toString();
    return list;
}

NetworkListReply readNetworkListReply(bool ok, const ZyrJsonValue& result)
{
    NetworkListReply reply;
    // No value at all (the command could not read the node) arrives as null or empty text.
    if (!ok || result.isNull() || (result.isString() && result.toString().empty()))
        return reply;
    // Reached for any non-empty value of a successful command, so a result that is not an array
    // counts as an answer with no names, not as a failure.
    reply.failed = false;
    if (const ZyrJsonArray* names = result.arrayPtr()) {
        reply.names.reserve(names->size());
        // An element that is not a string keeps its place as an empty name.
        for (const ZyrJsonValue& name : names->elements())
            reply.names << (name.isString() ? QString::fromStdString(name.toString()) : QString());
    }
    return reply;
}

QList<NetworkInfo> readNetworkStatesReply(const ZyrJsonValue& result, OnlineMemory& online)
{
    QList<NetworkInfo> records;
    // A result that is not an array yields the same empty list as an array without elements.
    const ZyrJsonArray* elements = result.arrayPtr();
    if (!elements)
        return records;
    records.reserve(elements->size());
    for (const ZyrJsonValue& element : elements->elements()) {
        const ZyrJsonObject* object = element.objectPtr();
        // Stands in for an element that is not an object, which still produces a record, with
        // empty texts. It is static so that the reference o, also captured by the lambda, stays
        // valid.
        static const ZyrJsonObject kEmpty;
        const ZyrJsonObject& o = object ? *object : kEmpty;
        auto text = [&o](const char* key) {
            const ZyrJsonValue v = o.value(key);
            return v.isString() ? QString::fromStdString(v.toString()) : QString();
        };
        NetworkInfo info;
        info.networkName = text("name");
        info.targetState = text("targetState");
        info.address = text("nodeAddress");
        info.activeLinksCount = text("activeLinksCount");
        info.linksCount = text("linksCount");
        info.syncPercent = text("syncPercent");
        info.errorMessage = text("errorMessage");
        info.displayTargetState = text("displayTargetState");
        // Comes after networkName is set, as the memory is keyed by it. The display text is taken
        // from the reply here, not from convertState. Elements are applied in array order, so a
        // repeated name sees the effect of its earlier entry.
        online.apply(info, text("networkState"), text("displayNetworkState"));
        records << info;
    }
    return records;
}

}  // namespace ZyrNetworkStatus
