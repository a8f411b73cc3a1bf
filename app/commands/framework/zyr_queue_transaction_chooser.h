// The road of a queued write operation into its wallet's transaction queue, and the queue
// hash that names it there.
//
// An operation of an idle wallet becomes the wallet's head and starts at once (wallet info,
// balance check, transaction command); its caller gets the command's answer, or an error
// object when the operation leaves the queue before it is sent. An operation of a busy wallet
// waits at the end of the wallet's list and its caller gets the queue answer at once. A few
// commands (the shared-funds co-signature) bypass the queue. Main thread only; no state.
#pragma once

#include "app/commands/framework/operation_context.h"
#include "app/json/json_value.h"

#include <QString>

#include <functional>

class ZyrQueueTransactionChooser {
public:
    using Reply = std::function<void(const ZyrJsonValue&)>;

    ZyrQueueTransactionChooser() = delete;

    // The operation's parameters are the context's effective ones. `reply` (may be empty) is
    // called at most once, on the main thread.
    static void sendTxWithContext(const QString& commandName, CommandExecution::OperationContext context,
                                  const Reply& reply);
    // True: the operation is the idle wallet's head and must start now. False: it waits behind
    // others and `answer` holds the queue answer, or it was refused (no wallet address, or the
    // queue did not take it) and `answer` is left as it was, or holds notStoredAnswer when the
    // queue could not write its file.
    static bool toQueueManager(const CommandExecution::OperationContext& context, ZyrJsonValue& answer);
    // Sets the queue hash, the two times and the session where they are unset.
    static void finalizeContextForQueue(CommandExecution::OperationContext& context);
    // A failed command answer ("result" with "success" false) gets the wallet address and
    // loses the queue hash; every other answer comes back unchanged.
    static ZyrJsonValue processTransactionResult(const ZyrJsonValue& result, const CommandExecution::OperationContext& context);
    // The indented JSON text {"result": {"idQueue", "queueHash", "success": true, "toQueue": true}}.
    static ZyrJsonValue queueAnswer(const QString& queueHash);
    // The answer to an operation the queue could not store (err an errno): not queued, and why.
    static ZyrJsonValue notStoredAnswer(const QString& queueHash, int err);
};

class ZyrHashGenerator {
public:
    ZyrHashGenerator() = delete;
    // Eight characters drawn uniformly from A-Z, a-z, 0-9.
    static QString getRandomString();
    // "0x" and the 64 upper-case hexadecimal digits of the SHA3-256 of a fresh random
    // string's UTF-16 little-endian bytes.
    static QString getHash();
    // The queue-hash form of `text`: SHA3-256 of its UTF-16 little-endian bytes.
    static QString hashOfText(const QString& text);
};
