// What a transfer pays: recipients, amounts and token, read from a transfer's parameters in
// the one way both the transfer command (which composes and signs it) and its confirmation
// formatter (which shows it for approval) use, so that what the user approves is what is
// signed.
//
// Rules, in the command's own order of precedence:
// - recipients: "addr" when present (it replaces "addr_to"), else "addr_to"; a non-empty
//   text is split at every "," (blank parts kept) and each part trimmed. When the text is
//   empty, the non-empty elements of the list "addresses_to".
// - amounts: "amount" split and trimmed the same way; when it is empty, the non-empty
//   elements of "amountList".
// - token: "token", else "token_name", else "token_sell", else "tokenIn", else "token_native"
//   (the first key present).
// - fee: "fee", as a text.
// A list parameter is a JSON array, given as its JSON text; an element's text is a string's
// value, an integer in decimal, a double with six decimals, "true"/"false"; anything else
// (an unreadable text, an object, a scalar) is an empty list.
//
// The Send form's ZyrTransfer (zyr_transfer.h) comes as such texts and is read back once by
// `transfer()` into the values the composer takes as arrays. Only texts that are not such a
// transfer (the dApp API's, an older queue file's) go to the composer as texts, which judges
// and refuses them.
//
// Stateless; any thread.
#pragma once

#include "app/commands/framework/operation_context.h"
#include "app/commands/framework/zyr_transfer.h"

class ZyrJsonObject;

#include <optional>
#include <string>
#include <vector>

struct ZyrTransferPlan {
    std::vector<std::string> recipients;
    std::vector<std::string> amounts;
    std::string token;
    std::string fee;

    static ZyrTransferPlan fromParams(const CommandExecution::ParamMap& params);
    // The same rules read on the command's own parameters: a list may also be an array
    // there, read element by element; a text parameter is a member's text (an array's JSON
    // text). The plan equals fromParams of those parameters turned into texts.
    static ZyrTransferPlan fromObject(const ZyrJsonObject& params);
    // The token alone, by the rule above: the one the in-process compositions are given.
    static std::string tokenOf(const CommandExecution::ParamMap& params);
    // The plan as the transfer the composer takes as values: as many recipients as amounts
    // (at least one), none holding a "," or a NUL, each amount and the fee read by the
    // composer's own rule for texts and none of them zero. Empty for any other plan: the
    // composer's text form judges it.
    std::optional<ZyrTransfer> transfer() const;
    // The texts the composition takes: the parts joined with ",".
    std::string recipientsText() const;
    std::string amountsText() const;
    // The text of each element of a JSON array text; empty for anything else.
    static std::vector<std::string> listElements(const std::string& jsonText);
};
