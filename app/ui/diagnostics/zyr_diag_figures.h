// The figures of the diagnostics screen as display text, and the telemetry server's replies
// turned into the screen's lists. Pure functions over JSON values, shared by the diagnostics
// engine and its tests; no state, any thread.
#pragma once

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QString>

namespace ZyrDiagFigures {

// A size in kilobytes as "<value with two decimals> <unit>" (base 1024), "0 KB" for zero.
QString memoryString(quint64 kilobytes);
// Seconds as "HH:MM:SS", hours at least two digits and not held to a day.
QString uptimeString(qint64 seconds);
// A size member as kilobytes: decimal text up to 4294967295, else 0. With integerFallback a
// positive JSON integer counts too (the tool sends memory totals either way).
quint64 kilobytesOf(const QJsonValue& value, bool integerFallback);

// One document of the local tool with its sizes as text and the wallet's uptime set. A null or
// malformed document gives the converted members alone ("0 KB" sizes).
QJsonObject localDocument(const QJsonDocument& doc, const QString& walletUptime);
// One node of the telemetry server with its sizes as text; a memory figure "blocked" is kept.
QJsonObject telemetryNode(const QJsonObject& node);

// The view reply (an array of nodes) as a map from node key ("mac") to node; a later node
// with the same key wins. False when the body does not parse (the stored map stays).
bool readViewReply(const QByteArray& body, QJsonObject& map);
// The keys reply (an array of keys); false when the body does not parse.
bool readKeysReply(const QByteArray& body, QJsonArray& keys);

// The tracked nodes' data in order; keys without data go to missing.
QJsonArray trackedData(const QJsonObject& viewMap, const QJsonArray& tracked, QJsonArray& missing);
// The known keys that are not tracked, as {"mac": key} objects.
QJsonArray untrackedKeys(const QJsonArray& keys, const QJsonArray& tracked);
// Whether some object of array has member key equal to value.
bool containsMember(const QJsonArray& array, const QString& value, const QString& key);

// The send-data command for the tool: {"send_data_flag": flag} as indented JSON.
QByteArray sendDataCommand(bool flag);

} // namespace ZyrDiagFigures
