// ZyrFeeResponse: the fees of one network read from the node into a FeeInfoStruct.
//
// The parser never throws and reports no error code: a reply of an unexpected shape gives
// a record that keeps some or all of its defaults, and the reason goes to the log as a
// warning under the tag "ZyrFeeResponse". Amounts stay text, as the node wrote them.
// Threads: made, used once and dropped on one worker thread; it blocks on the node.
#pragma once

#include "app/requests/network_readers.h"
#include "app/requests/zyr_fee_lookup.h"
#include "app/requests/zyr_requests.h"

#include <map>
#include <string>

class ZyrFeeResponse : public ZyrFeeRequest {
public:
    using ZyrFeeRequest::ZyrFeeRequest;

    // Asks "net -net <network> get fee" and reads the reply; the record is owned by the caller.
    // `error` may be null; otherwise it is given the first reason the reply could not be read
    // whole (the request's or the node's error text, else the part that was missing), and
    // left untouched when nothing was missing.
    NetworkSpace::FeeInfoStruct getFee(const std::map<std::string, std::string>& params,
                                       std::string* error = nullptr);

    // The command base's fee lookup answered from this parser (install it with
    // ZyrAbstractCommand::setFeeLookup at start-up).
    static ZyrFeeLookup feeLookup();
};
