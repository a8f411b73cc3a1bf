// Reading a transfer's recipients, amounts and token; see zyr_transfer_plan.h.
#include "app/commands/transactions/zyr_transfer_plan.h"

#include "app/json/json_document.h"

namespace {

const std::string* s_find(const CommandExecution::ParamMap& params, const char* key)
{
    const auto it = params.find(key);
    return it == params.end() ? nullptr : &it->second;
}

std::string s_trim(const std::string& text)
{
    const char* blanks = " \t\r\n\v\f";
    const size_t first = text.find_first_not_of(blanks);
    if (first == std::string::npos)
        return std::string();
    return text.substr(first, text.find_last_not_of(blanks) - first + 1);
}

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

std::vector<std::string> s_nonEmpty(std::vector<std::string> list)
{
    std::erase_if(list, [](const std::string& entry) { return entry.empty(); });
    return list;
}

// The text when it is not empty, else the list parameter's non-empty elements.
std::vector<std::string> s_textOrList(const std::string& text, const CommandExecution::ParamMap& params,
                                      const char* listKey)
{
    if (!text.empty())
        return s_split(text);
    const std::string* list = s_find(params, listKey);
    return list ? s_nonEmpty(ZyrTransferPlan::listElements(*list)) : std::vector<std::string>();
}

std::string s_joined(const std::vector<std::string>& parts)
{
    std::string out;
    for (size_t i = 0; i < parts.size(); ++i)
        out += (i ? "," : "") + parts[i];
    return out;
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
    ZyrTransferPlan plan;
    const std::string* addr = s_find(params, "addr");
    if (!addr)
        addr = s_find(params, "addr_to");
    plan.recipients = s_textOrList(addr ? *addr : std::string(), params, "addresses_to");
    const std::string* amount = s_find(params, "amount");
    plan.amounts = s_textOrList(amount ? *amount : std::string(), params, "amountList");
    plan.token = tokenOf(params);
    return plan;
}

std::string ZyrTransferPlan::tokenOf(const CommandExecution::ParamMap& params)
{
    return CommandExecution::transferToken(params);
}

std::string ZyrTransferPlan::recipientsText() const
{
    return s_joined(recipients);
}

std::string ZyrTransferPlan::amountsText() const
{
    return s_joined(amounts);
}
