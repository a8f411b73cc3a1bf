/*
 * Texts of the ledger's check results, indexed by code.
 */
#include "chain/node/ledger/zyr_ledger_codes.h"

#include <iterator>

namespace {

// Typos are kept: the texts are compared by node clients as they stand.
const char *const c_texts[] = {
    "No error",
    "Invalid arguments",
    "Incorrect size of datum or datum's content",
    "Datum already cached in ledger",
    "Incorrect datum interrnal structure, can't pasre it",
    "Datum can't be applied",
    "Not enough memory",
    "Incorrect datum values relationship lead to integer overflow, can't process",
    "No enough valid signatures in datum",
    "Can't find specified token ticker",
    "Unacceptable zero value",
    "Specified address is forbidden",
    "Datum is in hard accept list",
    "Double spend attempt for emission",
    "Double spend attempt for stake-lock emission",
    "Specified emission not found in ledger",
    "Transaction has no valid inputs, can't process",
    "Incorrect deledated token specified in stake-lock transaction",
    "Condtional output for stake-lock emission not found",
    "Tokenized output for stake-lock girdled emission not found",
    "Output for basic transaction not found",
    "Incorrect value for stake-lock emission, should be stake * rate",
    "Incorrect token ticker for stake-lock emission",
    "Double spend attempt for transaction output",
    "No previous transaction found",
    "Specified output number not found in previous transaction",
    "Previuos transaction output has unknown type, possible ledger corruption",
    "Trying to spend locked transaction output before unlock time",
    "Trying to spend transaction output from wrongful wallet",
    "Double spend attempt within single transaction",
    "No verificator found for specified conditional ipnput",
    "Verificator check return error",
    "Sum of transaction outputs isn't equal to sum of its inputs",
    "Double spend attempt for reward",
    "Wrongful reward item in transaction",
    "Can't calculate main ticker found for transaction",
    "Tokenized out is forbidden for single-channel transactions",
    "Not enough network fee for transaction processing",
    "Not enough sovereign tax provided with current transaction",
    "Can't find tx in ledger for removing.",
    "Usage of timed locked out is forbidden for this tx",
    "Event verification failure",
    "Legacy stakes are not accepted from mempool anymore!",
    "Transaction output is blocked in UTXO blocklist for this token",
    "Arbitrage transaction not authorized: invalid owner signature or arbitrage disabled for token",
    "Value of emission execeeds current token supply",
    "Legacy type of emissions are present for old chains comliance only",
    "Not all token signs is unique",
    "Legacy type of tokens are present for old chains comliance only",
    ("Attempt to unset irreversible flags (UTXO_BLOCKING_DISABLED, UTXO_ARBITRAGE_TX_DISABLED, "
     "UTXO_DISABLE_ADDRESS_SENDER_BLOCKING, UTXO_DISABLE_ADDRESS_RECEIVER_BLOCKING)"),
    "Specified supply must be greater than current one",
    "Specified address has invalid format",
    "Specified address can't be processed cause double (for adding) or absent (for removing)",
    "Specified public key or its hash can't be processed cause double (for adding) or absent (for removing)",
    "Specified TSD section type is not allowed in datum token of specified type",
    "Incorrect token ticker for delegated token",
    "The transaction was rejected because it contains multiple outputs to other networks.",
    "Standard output cannot target a non-regular address type",
};
// Stops the build when the number of texts and the last code drift apart: the table holds 58
// texts, for codes 0 to 57. Only the count is checked, so two swapped texts would still compile
// and give wrong messages; a new text must stand at the position of its code. A code added after
// the present last one also needs its name put in this assertion. A forgotten comma joins two
// neighbouring literals into one text and is caught here as a short count, while the parenthesised
// pair about irreversible flags is joined on purpose and counts once.
static_assert(std::size(c_texts) == ZYR_LEDGER_TX_STD_OUT_BAD_ADDR + 1, "one text per code");

} // namespace

// Turns a check result into its text by direct lookup and does not return null, so the answer can
// go straight into a log line or a reply. The strings are constants that live as long as the
// program; callers must not free them, and no lock is needed to read them.
const char *zyr_ledger_check_code_text(int code)
{
    // The size is cast to int so that both comparisons are signed, which is why negative codes
    // need their own test. With 58 texts, -1 and 58 both give the fallback text, while 57 is the
    // last code that reaches the table.
    if (code < 0 || code >= (int)std::size(c_texts))
        return "Unknown error";
    // Code 0 gives "No error" and code 11 gives "Specified address is forbidden".
    return c_texts[code];
}
