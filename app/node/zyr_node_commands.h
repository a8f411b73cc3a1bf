// The node commands that the validator-registration stages send: "ZyrNodeRestart" asks
// the node at "nodeUrl" to exit, "ZyrNodeDel" removes the record of node "addr" from the
// node list of "network". Each answers {"result": the node's reply}.
//
// Only these two commands live here for now, run outside the command framework: run()
// blocks on the node (worker threads only); runAsync() runs on the global thread pool and
// delivers the answer on the receiver's thread, and only while the receiver exists.
#pragma once

#include <QObject>
#include <QString>
#include <QVariant>
#include <QVariantMap>

#include <functional>

namespace Zyr::NodeCommands {

// The answer of one command: {"result": reply}, or {"error": message, "errorCode": code}
// for an unknown command or parameters that would change the command line.
QVariantMap run(const QString& command, const QVariantMap& params);

// Runs the command in the background; `onResult` (may be empty) gets a success answer,
// `onError` (may be empty) the code and message of a failure, both on the receiver's
// thread. Nothing is called once the receiver is destroyed.
void runAsync(const QString& command, const QVariantMap& params, QObject* receiver,
              std::function<void(const QVariant&)> onResult, std::function<void(int, const QString&)> onError);

}  // namespace Zyr::NodeCommands
