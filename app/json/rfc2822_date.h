// RFC 2822 date-times ("Tue, 16 Dec 2025 10:20:30 +0300") as the node writes them.
#pragma once

#include <string>
#include <string_view>

namespace Zyr {

// Seconds since 1970-01-01 UTC of an RFC 2822 date-time: an optional day name and comma, the
// day, the English month abbreviation, a four-digit year, HH:MM with optional :SS, and a zone
// ("+HHMM", "-HHMM", "GMT", "UT", "UTC" or "Z"). False for any other text.
bool parseRfc2822(std::string_view text, long long& secondsSinceEpoch);

// The node's time stamps of orders and exchange rates: "%a, %d %b %Y %H:%M:%S" (English
// abbreviations), then after blanks an optional zone "+HHMM" or "-HHMM" (any other text after
// the time counts as offset 0). False when the date and time do not match.
bool parseNodeDateTime(const std::string& text, long long& secondsSinceEpoch);

// A moment in local time as "yyyy-MM-dd hh:mm:ss"; empty when it cannot be converted.
std::string localDateTimeOf(long long secondsSinceEpoch);

// The local calendar date ("yyyy-MM-dd") of a moment, in the system time zone.
std::string localDateOf(long long secondsSinceEpoch);

}  // namespace Zyr
