// The order list reply: {"result": [{"orders": [order objects]}]}; the node list: a text table
// of a count line, a header line and one "address ip port timestamp" line per node.
#include "app/requests/service_list_responses.h"

#include "app/core/zyr_log_message.h"
#include "app/json/rfc2822_date.h"
#include "app/requests/node_ip_table.h"

#include <cstdio>

namespace {

const char* const kOrdersTag = "ZyrGetListOrdersResponse";
const char* const kNodesTag = "ZyrGetNodeIPResponse";

// The null pointer at the end of each list stops the loops in extractOrderItem, so new keys must
// go before it. "node_addr" has to stay first, because the loop over this list starts at the
// second entry.
const char* const s_order_string_fields[] = {"node_addr",  "node_location", "pkey",    "price_token",
                                             "price_unit", "direction",     "srv_uid", nullptr};
const char* const s_order_int_fields[] = {"version", "ext_size", "timestamp", nullptr};
// These amounts are read and stored as text, so no conversion to an integer can shorten them.
const char* const s_order_large_int_fields[] = {"price_mivanto", "units", "price_coins", nullptr};

// The node's creation time in local time, or the text itself when it cannot be converted.
std::string localCreated(const std::string& text)
{
    long long seconds = 0;
    if (!Zyr::parseNodeDateTime(text, seconds))
        return text;
    const std::string local = Zyr::localDateTimeOf(seconds);
    return local.empty() ? text : local;
}

// Fills `record` only for an order that has both a hash and a node address. Otherwise it stays
// empty, which is how getOrdersList knows to leave the order out.
void extractOrderItem(const ZyrJsonObject& order, std::map<std::string, std::string>& record)
{
    const std::string hash = order.value("order").toString();
    const std::string nodeAddr = order.value("node_addr").toString();
    if (hash.empty() || nodeAddr.empty())
        return;
    record["hash"] = hash;
    record["node_addr"] = nodeAddr;
    const std::string created = order.value("created").toString();
    if (!created.empty())
        record["created"] = localCreated(created);
    // Starts behind "node_addr", which was required and stored above. Empty values are not stored,
    // so callers have to expect missing keys.
    for (const char* const* key = s_order_string_fields + 1; *key; ++key) {
        const std::string v = order.value(*key).toString();
        if (!v.empty())
            record[*key] = v;
    }
    // Presence decides here, not content: a version of 0 is stored as "0", whereas an absent one
    // leaves no key.
    for (const char* const* key = s_order_int_fields; *key; ++key)
        if (order.contains(*key))
            record[*key] = std::to_string(order.value(*key).toInt64(0));
    for (const char* const* key = s_order_large_int_fields; *key; ++key) {
        const std::string v = order.value(*key).toString();
        if (!v.empty())
            record[*key] = v;
    }
}

}  // namespace

OrdersListResult ZyrGetListOrdersResponse::getOrdersList(const std::map<std::string, std::string>& params)
{
    OrdersListResult out;
    const auto [result, error] = getJsonResultDoc(requestToNode(params), "net_srv order find");
    // No value and no error together are taken as a node that did not answer. This must come
    // before the array test, which would also catch null but leave nodeUnavailable unset; a null
    // with an error text goes to the next branch.
    if (result.isNull() && error.empty()) {
        ZyrLogMessage(ZYR_LOG_WARNING, kOrdersTag)
            << "Empty response - node may not be available";
        out.errorText = "Node may not be available";
        out.nodeUnavailable = true;
        return out;
    }
    if (!error.empty()) {
        ZyrLogMessage(ZYR_LOG_WARNING, kOrdersTag) << "Get orders list. Error:" << error;
        out.errorText = error;
        return out;
    }
    // This and the other shape failures below only log: the caller gets no orders and an empty
    // errorText, the same as for a node without orders.
    if (!result.isArray()) {
        ZyrLogMessage(ZYR_LOG_WARNING, kOrdersTag) << "Result is not array";
        return out;
    }
    const ZyrJsonArray list = result.toArray();
    if (list.isEmpty()) {
        ZyrLogMessage(ZYR_LOG_WARNING, kOrdersTag) << "Result array is empty";
        return out;
    }
    if (!list.at(0).isObject())
        return out;
    const ZyrJsonObject first = list.at(0).toObject();
    const ZyrJsonArray errors = first.value("errors").toArray();
    // Only the first error is passed on, and it wins over any orders in the same reply because it
    // is tested first.
    if (!errors.isEmpty() && errors.at(0).isObject()) {
        const ZyrJsonObject e = errors.at(0).toObject();
        std::string message = e.value("message").toString();
        // The message may come as a number instead of a text, in which case its integer value is
        // used.
        if (message.empty())
            message = std::to_string(e.value("message").toInt(0));
        char buf[256];
        // snprintf keeps the text within the buffer: at most 255 characters are stored before the
        // terminator, and a longer message is cut. Code 5 with the message "busy" gives "Code: 5,
        // Message: busy".
        std::snprintf(buf, sizeof buf, "Code: %d, Message: %s", e.value("code").toInt(0), message.c_str());
        out.errorText = buf;
        ZyrLogMessage(ZYR_LOG_WARNING, kOrdersTag) << out.errorText;
        return out;
    }
    const ZyrJsonValue orders = first.value("orders");
    if (!orders.isArray()) {
        ZyrLogMessage(ZYR_LOG_WARNING, kOrdersTag) << "orders field not found";
        return out;
    }
    const ZyrJsonArray orderList = orders.toArray();
    for (const ZyrJsonValue& o : orderList.elements()) {
        // An element that is not an object is passed over, and the orders after it are still read.
        if (!o.isObject())
            continue;
        std::map<std::string, std::string> record;
        extractOrderItem(o.toObject(), record);
        if (!record.empty())
            out.orderRecords.push_back(std::move(record));
    }
    return out;
}

std::map<std::string, std::pair<std::string, int>>
ZyrGetNodeIPResponse::getNodeIPs(const std::map<std::string, std::string>& params)
{
    const std::string text = requestToNodeText(params);
    // Caught here so that a missing reply gets its own warning, apart from the one readNodeIpTable
    // logs for a text without valid rows. The caller sees an empty map in both cases.
    if (text.empty()) {
        ZyrLogMessage(ZYR_LOG_WARNING, kNodesTag) << "Empty response from node list";
        return {};
    }
    return Zyr::readNodeIpTable(text);
}
