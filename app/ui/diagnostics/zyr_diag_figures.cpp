// Diagnostic figures; see zyr_diag_figures.h.
#include "app/ui/diagnostics/zyr_diag_figures.h"

#include "app/core/zyr_json_parses.h"

#include <QTime>

namespace ZyrDiagFigures {

namespace {

const char* const kSizeMembers[] = {"memory_use_value", "log_size", "DB_size", "chain_size"};

// system, memory and process of a node object, each an empty object when missing.
struct Parts {
    QJsonObject system, memory, process;
};

// The parts are copies, so changes to them reach a node only through join. A member that is
// missing or not an object reads as empty.
Parts partsOf(const QJsonObject& node)
{
    Parts p;
    p.system = node.value(QLatin1String("system")).toObject();
    p.memory = p.system.value(QLatin1String("memory")).toObject();
    p.process = node.value(QLatin1String("process")).toObject();
    return p;
}

// What a figure the tool did not send (or sent as no number: "blocked") reads as.
const QString kNoFigure = QStringLiteral("—");

// The size text of a figure in kilobytes, as text or as a number; kNoFigure when there is none.
QString sizeText(const QJsonValue& value)
{
    const bool number = value.isDouble() && value.toDouble() >= 0;
    const quint64 kb = kilobytesOf(value, true);
    // kilobytesOf returns 0 both for a real zero and for a value it can't read, so only the number
    // 0 and the text "0" pass as zero here. 2048 gives "2.00 MB" and 0 gives "0 KB", while a
    // missing member, "blocked" or 5000000000 gives the dash.
    if (kb == 0 && !(number && value.toDouble() == 0) && !(value.isString() && value.toString() == QLatin1String("0")))
        return kNoFigure;
    return memoryString(kb);
}

void convertProcessSizes(QJsonObject& process)
{
    for (const char* name : kSizeMembers) {
        const QString key = QLatin1String(name);
        process.insert(key, sizeText(process.value(key)));
    }
}

QJsonObject join(QJsonObject node, Parts& p)
{
    // Inserting stores a copy, so memory has to go into system before system goes into the node.
    p.system.insert(QLatin1String("memory"), p.memory);
    node.insert(QLatin1String("system"), p.system);
    node.insert(QLatin1String("process"), p.process);
    return node;
}

} // namespace

QString memoryString(quint64 kilobytes)
{
    static const char* const kUnits[] = {"Bytes", "KB", "MB", "GB", "TB", "PB", "EB", "ZB", "YB"};
    if (kilobytes == 0)
        return QStringLiteral("0 KB");
    // Sizes beyond 2^54 KB would overflow the byte count; count in kilobytes from unit 1.
    int unit = 1;
    long double value = static_cast<long double>(kilobytes);
    // 1536 KB is divided once and reads "1.50 MB". The bound on unit keeps the index inside the
    // table.
    while (value >= 1024.0L && unit < 8) {
        value /= 1024.0L;
        ++unit;
    }
    return QString::number(static_cast<double>(value), 'f', 2) + QLatin1Char(' ') + QLatin1String(kUnits[unit]);
}

QString uptimeString(qint64 seconds)
{
    if (seconds < 0)
        seconds = 0;
    // Hours come from the full count, while the clock part wraps at a day: 90061 seconds give 25
    // hours and a remainder of 3661, so "25:01:01". The remainder also keeps the cast to int in
    // range.
    const qint64 h = seconds / 3600;
    const QString ms = QTime(0, 0).addSecs(int(seconds % 86400)).toString(QStringLiteral("mm:ss"));
    return (h < 10 ? QStringLiteral("0") : QString()) + QString::number(h) + QLatin1Char(':') + ms;
}

quint64 kilobytesOf(const QJsonValue& value, bool integerFallback)
{
    QString text = value.isString() ? value.toString() : QString();
    // A number passes through the same checks as a text. A fraction such as 12.5 gives 0 from
    // toInteger and is left out.
    if (text.isEmpty() && integerFallback && value.isDouble() && value.toInteger() > 0)
        text = QString::number(value.toInteger());
    // Ten digits are enough for 4294967295 and can't overflow the 64-bit conversion, so the range
    // test at the end is exact: 4294967296 gives 0.
    if (text.isEmpty() || text.size() > 10)
        return 0;
    for (const QChar c : text)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return 0;
    const quint64 n = text.toULongLong();
    return n <= 4294967295ULL ? n : 0;
}

QJsonObject localDocument(const QJsonDocument& doc, const QString& walletUptime)
{
    // A null document has an empty object, so the result still carries total, free, the process
    // sizes and the uptime, with the dash for each size.
    Parts p = partsOf(doc.object());
    for (const char* name : {"total", "free"}) {
        const QString key = QLatin1String(name);
        p.memory.insert(key, sizeText(p.memory.value(key)));
    }
    convertProcessSizes(p.process);
    p.system.insert(QLatin1String("uptime_wallet"), walletUptime);
    return join(doc.object(), p);
}

QJsonObject telemetryNode(const QJsonObject& node)
{
    if (node.isEmpty())
        return {};
    Parts p = partsOf(node);
    for (const char* name : {"total", "free"}) {
        const QString key = QLatin1String(name);
        const QJsonValue v = p.memory.value(key);
        // Only total and free keep "blocked"; in the process sizes it becomes the dash.
        if (v.isString() && v.toString() == QLatin1String("blocked"))
            continue;
        p.memory.insert(key, sizeText(v));
    }
    convertProcessSizes(p.process);
    return join(node, p);
}

bool readViewReply(const QByteArray& body, QJsonObject& map)
{
    const QJsonDocument doc = Zyr::JsonParses::fromQtJson(body);
    if (doc.isNull())
        return false;
    // The map is replaced only after a successful parse. JSON that parses but isn't an array
    // yields an empty map and true.
    map = QJsonObject();
    for (const QJsonValue& v : doc.array()) {
        const QJsonObject node = v.toObject();
        map.insert(node.value(QLatin1String("mac")).toString(), node);
    }
    return true;
}

bool readKeysReply(const QByteArray& body, QJsonArray& keys)
{
    const QJsonDocument doc = Zyr::JsonParses::fromQtJson(body);
    if (doc.isNull())
        return false;
    keys = doc.array();
    return true;
}

QJsonArray trackedData(const QJsonObject& viewMap, const QJsonArray& tracked, QJsonArray& missing)
{
    QJsonArray out;
    for (const QJsonValue& v : tracked) {
        const QString key = v.toObject().value(QLatin1String("mac")).toString();
        // Sizes become text here, on a copy, so viewMap keeps the raw figures. A key whose node is
        // empty still counts as having data. missing is appended to, not cleared first.
        if (viewMap.contains(key))
            out.append(telemetryNode(viewMap.value(key).toObject()));
        else
            missing.append(key);
    }
    return out;
}

QJsonArray untrackedKeys(const QJsonArray& keys, const QJsonArray& tracked)
{
    QJsonArray out;
    for (const QJsonValue& k : keys) {
        if (containsMember(tracked, k.toString(), QStringLiteral("mac")))
            continue;
        out.append(QJsonObject{{QStringLiteral("mac"), k}});
    }
    return out;
}

bool containsMember(const QJsonArray& array, const QString& value, const QString& key)
{
    // A missing member reads as an empty text, so the contains test keeps a search for an empty
    // value from matching objects without the member.
    for (const QJsonValue& v : array)
        if (v.toObject().value(key).toString() == value && v.toObject().contains(key))
            return true;
    return false;
}

QByteArray sendDataCommand(bool flag)
{
    return QJsonDocument(QJsonObject{{QStringLiteral("send_data_flag"), flag}}).toJson(QJsonDocument::Indented);
}

} // namespace ZyrDiagFigures
