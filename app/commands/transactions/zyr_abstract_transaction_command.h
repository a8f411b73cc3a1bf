// ZyrAbstractTransactionCommand: the road every transaction command runs, once.
//
//   executeCommand: checkParams -> createTx -> the node's reply becomes the answer
//   createTx:       preparationJson (the one step each command supplies: the unsigned
//                   transaction as JSON text) -> TSD data items ("tsdArray") -> signed
//                   in-process with the wallet's key (needsSign), or given a sign item for
//                   the node's own wallet -> "mempool_add" {"chain":"main","net","tx_obj"}
//
// Answers, always an object:
//   accepted  {"result": {"tx_hash", "success": true, "addr"?, "queueHash"?, "wallet_address"?}}
//   failed    {"error": {"message", "details"?}, "result": {"success": false, "message", ...}}
// A reply that carries neither a hash nor errors is a failure too: callers must never read a
// transaction the node did not report as sent.
//
// When the operation has a data path (queued writes), the transaction of each step is kept
// there as "<command>_TxJson.json", "_TSD_TxJson.json", "_TxJsonSigned.json" or
// "_TxJsonWithSign.json"; each file is replaced whole (temporary file and rename) and the
// writers of one file take turns.
//
// Also here, for the commands that compose in-process: the node URL split into host and
// port (getUrl), the host resolved to a numeric address, and the two network tables, which
// are built before main runs and only read afterwards.
//
// One object per execution on a worker thread; the calls to the node, the wallet file and the
// name resolver block it.
#pragma once

#include "app/commands/transactions/zyr_transaction_base_command.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

struct json_object;

class ZyrAbstractTransactionCommand : public ZyrTransactionBaseCommand {
public:
    struct NetInfo {
        uint64_t netId;
        const char* nativeTicker;
    };
    struct ChainsInfo {
        uint64_t firstChainId;
        uint64_t secondChainId;
    };
    // Keyed by the network name, matched exactly (case included).
    static const std::map<std::string, NetInfo> s_netMap;
    // Leads the failure of an operation the wallet itself stopped before anything reached the
    // node (its parameters, the composition, the signing), so that the screens never tell it
    // as the node's refusal.
    static constexpr const char* kRefusedByWallet = "Refused by the wallet: ";
    static const std::map<std::string, ChainsInfo> s_chainsIdMap;

    explicit ZyrAbstractTransactionCommand(const std::string& name);
    ~ZyrAbstractTransactionCommand() override;

    ZyrJsonValue executeCommand(const ZyrJsonObject& params) override;

    // The unsigned transaction as JSON text; on failure the empty text and `error` set.
    virtual std::string preparationJson(const ZyrJsonObject& params, std::string& error) = 0;
    // The unsigned transaction as the composer's object (owned by the caller), for a command
    // that composes in-process: signed from the object and sent as the signer wrote it, it is
    // never written to text and read again. Null with `error` empty: the command has no such
    // object, and its preparationJson text takes the road; null with `error` set: a failure.
    virtual json_object* preparationObject(const ZyrJsonObject& params, std::string& error);
    // The node's reply as parsed once, or {"error": message} of a failure before it.
    virtual ZyrJsonValue createTx(const ZyrJsonObject& params);

    // One "mempool_add" of the signer's JSON text of the transaction, placed in the request as
    // it is, to the node at `nodeUrl`; the reply as parsed once, Null when none came or it was
    // no JSON.
    static ZyrJsonValue sendTxText(const std::string& txJson, const std::string& network, const std::string& nodeUrl);
    // The command's answer to the node's reply (accepted or failed, see above).
    static ZyrJsonValue answerFromReply(const ZyrJsonValue& reply, const CommandExecution::OperationContext& context,
                                        const ZyrJsonObject& params);
    // The same of a reply text (parsed here).
    static ZyrJsonValue answerFromReply(const std::string& replyText, const CommandExecution::OperationContext& context,
                                        const ZyrJsonObject& params);
    // The failed answer with `message`, before anything reached the node.
    static ZyrJsonValue failureAnswer(const std::string& message, const CommandExecution::OperationContext& context,
                                      const ZyrJsonObject& params);
    // The "tsdArray" value as a list: an array, or a text holding one; false (error set) for
    // anything else or an empty list.
    static bool readTsdList(const ZyrJsonValue& value, ZyrJsonArray& list, std::string& error);
    // The first entry of a composition reply's "errors" as "Error code: C message: M";
    // empty when the text holds no such entry.
    static std::string getJsonErrors(const std::string& text);
    // The message of the collected node errors: "1) [C] M. 2) M." (a code below 0 shows none).
    static std::string numberedErrorMessage(const ZyrJsonArray& errors);

    // ---- the steps that change the transaction (each returns the new text, or the empty
    // text on failure with `error` set when there is a reason to give) ----
    static std::string addTsdSection(const std::string& tx, const ZyrJsonArray& tsdArray, std::string& error);
    // signTxObject: the same on the transaction's object (borrowed); the signed object is the
    // caller's, null on failure.
    static json_object* signTxObject(json_object* tx, const std::string& wallet, const std::string& walletPath,
                                     std::string& error);
    static std::string signTx(const std::string& tx, const std::string& wallet, const std::string& walletPath,
                              const std::string& network, std::string& error);
    static std::string addSignSection(const std::string& tx, const std::string& wallet, std::string& error);
    // The number of "data" items of a transaction text; -1 when it has no "items".
    static int countDataItems(const std::string& tx);

    // ---- node address ----
    // {host, port} on success, {message} on failure. "local" reads the local node's
    // command-server address from its configuration.
    static std::vector<std::string> getUrl(const std::string& url);
    // The split of a "host[:port]" text (brackets dropped; one colon at most; the port a
    // whole int; "80" without one).
    static std::vector<std::string> splitHostPort(const std::string& text);
    // The first numeric address the system resolver gives for `name`, else `name` itself.
    static std::string resolveIpFromName(const std::string& name);
};
