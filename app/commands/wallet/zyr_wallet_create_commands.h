// Making wallets and protecting them:
//
// - ZyrCreateWalletCommand: a ".vwallet" file in "wallet_path", made in-process from "sign",
//   "hash" and the optional "wallet_password".
// - ZyrCreateWalletNodeCommand: the node's "wallet new".
//   Both answer {"result": {"success", "message"[, "walletName"]}}.
// - ZyrCreatePassForWallet: a password on an existing wallet, by the node's "wallet convert"
//   when "isNodeWallet" is true, else by rewriting the application's file; answers
//   {"result": "Success"} or {"result": "Error, password is not created"}.
//
// Passwords and seed hashes go to the wallet layer or into the node's command line only:
// never into a log line or a reply. One object per execution on a worker thread.
#pragma once

#include "app/commands/framework/zyr_abstract_command.h"

class ZyrCreateWalletCommand : public ZyrAbstractCommand {
public:
    explicit ZyrCreateWalletCommand(const std::string& name);
    ZyrJsonValue executeCommand(const ZyrJsonObject& params) override;
};

class ZyrCreateWalletNodeCommand : public ZyrAbstractCommand {
public:
    explicit ZyrCreateWalletNodeCommand(const std::string& name);
    ZyrJsonValue executeCommand(const ZyrJsonObject& params) override;
};

class ZyrCreatePassForWallet : public ZyrAbstractCommand {
public:
    explicit ZyrCreatePassForWallet(const std::string& name);
    ZyrJsonValue executeCommand(const ZyrJsonObject& params) override;
};

// Opens a protected wallet for some minutes ("activate") or closes it ("deactivate"), on the
// node when "isNodeWallet" is true, else in-process. Answers {"result": {"success",
// "message", "cmd"}}; the password reaches no log line and no reply.
class ZyrWalletActivateOrDeactivateCommand : public ZyrAbstractCommand {
public:
    explicit ZyrWalletActivateOrDeactivateCommand(const std::string& name);
    ZyrJsonValue executeCommand(const ZyrJsonObject& params) override;
};
