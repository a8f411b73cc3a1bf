// Reading a transfer's recipients, amounts and token; see zyr_transfer_plan.h.
#include "app/commands/transactions/zyr_transfer_plan.h"

#include "app/json/json_document.h"
#include "chain/wallet/zyr_chain_tx_compose.h"

#include <optional>

namespace {

// The plan's two ways to its parameters: the operation's text map and a command's object.
struct ParamTexts {
    // Borrowed, not copied: the adapter must not outlive the map it reads.
    const CommandExecution::ParamMap& params;
    // A missing key gives nullopt and a present but empty one gives an empty string. s_plan
    // depends on the difference, because presence alone decides which synonym is used.
    std::optional<std::string> text(const char* key) const
    {
        const auto it = params.find(key);
        return it == params.end() ? std::nullopt : std::optional<std::string>(it->second);
    }
    std::vector<std::string> list(const char* key) const
    {
        const auto it = params.find(key);
        return it == params.end() ? std::vector<std::string>() : ZyrTransferPlan::listElements(it->second);
    }
};

struct ObjectMembers {
    const ZyrJsonObject& params;
    std::optional<std::string> text(const char* key) const
    {
        if (!params.contains(key))
            return std::nullopt;
        const ZyrJsonValue value = params.value(key);
        // An array is written back as its JSON text, so that this source gives the same text as
        // the operation's text map would.
        return value.isArray() ? ZyrJsonDocument(value).toJson(false) : value.toString();
    }
    std::vector<std::string> list(const char* key) const
    {
        const ZyrJsonValue value = params.value(key);
        // A member that is not an array may still be the JSON text of one, so it goes through the
        // same reader as the text map.
        if (!value.isArray())
            return ZyrTransferPlan::listElements(value.toString());
        std::vector<std::string> out;
        const ZyrJsonArray array = value.toArray();
        for (const ZyrJsonValue& element : array.elements())
            out.push_back(element.toString());
        return out;
    }
};

// Text of blanks only becomes empty; the early return is needed because substr throws when it
// starts at npos.
std::string s_trim(const std::string& text)
{
    const char* blanks = " \t\r\n\v\f";
    const size_t first = text.find_first_not_of(blanks);
    if (first == std::string::npos)
        return std::string();
    return text.substr(first, text.find_last_not_of(blanks) - first + 1);
}

// There is one part more than there are commas: "a, ,b" gives "a", "" and "b", and an empty text
// gives one empty part. Keeping the blanks preserves positions, so each recipient stays beside its
// own amount.
std::vector<std::string> s_split(const std::string& text)
{
    std::vector<std::string> parts;
    size_t start = 0;
    for (;;) {
        const size_t comma = text.find(',', start);
        parts.push_back(s_trim(text.substr(start, comma == std::string::npos ? std::string::npos : comma - start)));
        if (comma == std::string::npos)
            return parts;
        start = comma + 1;
    }
}

// The text when it is not empty, else the list parameter's non-empty elements.
template <class Source>
std::vector<std::string> s_textOrList(const std::optional<std::string>& text, const Source& source, const char* listKey)
{
    // The test is made before trimming: a text of blanks counts as given, yields one empty part
    // and keeps the list from being read.
    if (text && !text->empty())
        return s_split(*text);
    std::vector<std::string> list = source.list(listKey);
    // Unlike the parts of a split text, list elements lose their empties and are not trimmed.
    std::erase_if(list, [](const std::string& entry) { return entry.empty(); });
    return list;
}

// One body serves both sources, which keeps the plan shown for approval and the plan that is
// signed under the same rules. A source needs only text() and list().
template <class Source>
ZyrTransferPlan s_plan(const Source& source)
{
    ZyrTransferPlan plan;
    std::optional<std::string> addr = source.text("addr");
    // Tests for a missing "addr", not an empty one: an empty "addr" still shuts out "addr_to", and
    // the recipients then come from "addresses_to".
    if (!addr)
        addr = source.text("addr_to");
    plan.recipients = s_textOrList(addr, source, "addresses_to");
    plan.amounts = s_textOrList(source.text("amount"), source, "amountList");
    plan.fee = source.text("fee").value_or(std::string());
    // The order of the shared key table is the precedence. The first key present ends the search
    // even if its text is empty.
    for (const char* key : CommandExecution::kTransferTokenKeys) {
        if (std::optional<std::string> token = source.text(key)) {
            plan.token = std::move(*token);
            break;
        }
    }
    return plan;
}

std::string s_joined(const std::vector<std::string>& parts)
{
    std::string out;
    for (size_t i = 0; i < parts.size(); ++i)
        out += (i ? "," : "") + parts[i];
    return out;
}

// An amount by the composer's rule for texts: 0 when it does not read.
Zyr::Coin s_composerAmount(const std::string& text)
{
    // A zero that was really written and a text that cannot be read look the same here, so
    // transfer() turns down both.
    return Zyr::Coin(zyr_chain_tx_compose_amount_from_str(text.c_str()));
}

}  // namespace

std::vector<std::string> ZyrTransferPlan::listElements(const std::string& jsonText)
{
    std::vector<std::string> out;
    if (jsonText.empty())
        return out;
    const ZyrJsonValue root = ZyrJsonDocument::fromJson(jsonText).root();
    if (!root.isArray())
        return out;
    const ZyrJsonArray list = root.toArray();
    for (const ZyrJsonValue& element : list.elements())
        out.push_back(element.toString());
    return out;
}

ZyrTransferPlan ZyrTransferPlan::fromParams(const CommandExecution::ParamMap& params)
{
    return s_plan(ParamTexts{params});
}

ZyrTransferPlan ZyrTransferPlan::fromObject(const ZyrJsonObject& params)
{
    return s_plan(ObjectMembers{params});
}

std::string ZyrTransferPlan::tokenOf(const CommandExecution::ParamMap& params)
{
    // The token goes through the shared function rather than the loop in s_plan, so the two must
    // follow the same key order or the token shown and the token composed could differ.
    return CommandExecution::transferToken(params);
}

std::optional<ZyrTransfer> ZyrTransferPlan::transfer() const
{
    // Recipients and amounts are paired by index below, so unequal counts cannot form a transfer.
    if (recipients.empty() || recipients.size() != amounts.size())
        return std::nullopt;
    ZyrTransfer out{token, s_composerAmount(fee), {}};
    // A missing fee is an empty text in the plan, reads as zero and ends here too.
    if (out.fee == Zyr::Coin())
        return std::nullopt;
    // A part holding a comma (a list's element) is more than one part to the text form.
    const std::string joints(",\0", 2);
    for (size_t i = 0; i < recipients.size(); ++i) {
        // This must come before the amount is read: the composer gets a C string, so an amount
        // with a NUL inside would be read only up to it. A recipient "a,b" counts as one here but
        // would be two once the parts are joined as text.
        if (recipients[i].find_first_of(joints) != std::string::npos ||
            amounts[i].find_first_of(joints) != std::string::npos)
            return std::nullopt;
        out.recipients.push_back({recipients[i], s_composerAmount(amounts[i])});
        // One zero or unreadable amount empties the whole transfer; no entry is skipped or paid in
        // part.
        if (out.recipients.back().amount == Zyr::Coin())
            return std::nullopt;
    }
    return out;
}

std::string ZyrTransferPlan::recipientsText() const
{
    // Splitting this text again gives the same parts only while none of them holds a comma.
    return s_joined(recipients);
}

std::string ZyrTransferPlan::amountsText() const
{
    return s_joined(amounts);
}
