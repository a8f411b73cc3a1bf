// Readers of the node texts behind the token, block, node-list, node-control and service-order
// commands: plain functions over the JSON model, with no node, no Qt and no state, so the fuzz
// target runs them on any text.
//
// The node-list row search is a hand-written scanner, not a regular expression engine: the
// text comes from a peer and may be large, and a backtracking engine recurses per character
// (a long text overflows the stack) and restarts at every position. The scanner keeps to the
// row form below, takes constant stack and reads each character a bounded number of times.
#pragma once

#include "app/json/json_value.h"

#include <string>
#include <string_view>
#include <vector>

namespace ZyrNodeTextReaders {

// One row of the node's "node list" table:
//   <node address> <IPv4> <port> <date>
// node address: four runs of 1-4 hexadecimal digits joined by "::"; IPv4: four runs of 1-3
// digits joined by "."; port: 2-5 digits; date: "Ddd, DD Mmm YYYY hh:mm:ss +zzzz" (three word
// characters, comma, one blank, ..., one blank, sign, four digits). Fields are separated by
// runs of white space. Rows may stand anywhere in the text, among headers or other text.
struct NodeListRow {
    std::string nodeAddress;
    std::string ipv4;
    std::string port;
    std::string date;
};

// Every row of `text`, left to right, rows never overlapping.
std::vector<NodeListRow> findNodeListRows(std::string_view text);

// A node address as a single lookup takes it: exactly 22 characters, each a hexadecimal digit
// or a colon.
bool isNodeAddressForm(std::string_view address);

// The text of the "result" string of a reply's JSON object ("node dump", "node add",
// "node del"); empty when the reply is empty, not JSON, not an object or its "result" is no
// string.
std::string replyResultText(const std::string& replyText);

// The error text of a reply: its top-level "errors" (a text, or the node's list of error
// objects), or errors inside its "result" elements; empty when the reply reports none.
std::string replyErrorText(const std::string& replyText);

// The node's error messages inside the elements of a reply's "result" list ("errors" of an
// element object), joined with "; "; empty when no element reports one.
std::string resultErrorText(const ZyrJsonValue& result);

// The "created" text of a service order rewritten as "YYYY-MM-DD hh:mm:ss" when it reads as
// "%a, %d %b %Y %H:%M:%S" (English day and month names, full or short, any letter case; blanks
// in the pattern match any run of white space; anything after the seconds is left out, the
// time is not moved to another zone); otherwise the text unchanged.
std::string orderCreatedText(const std::string& created);

// The service an order's "srv_uid" names: "VPN", "Stake" or "Other".
std::string orderServiceName(const std::string& srvUid);

// The record of one node order: every member of the order as text ("hash" from "order",
// "created" and "srv_uid" rewritten as above, other strings unchanged, other values as the
// decimal text of their integer value, null, objects and arrays "0").
ZyrJsonObject orderRecord(const ZyrJsonObject& order);

// The seconds and bytes left of a service, from the whole "net_srv get_limits" reply text:
// the first "SEC: " and the first "BYTES: " each followed by a run of non-blank characters.
// False when either is missing.
bool findServiceLimits(std::string_view text, std::string& seconds, std::string& bytes);

}  // namespace ZyrNodeTextReaders
