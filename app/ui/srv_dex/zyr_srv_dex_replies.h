// Readers shared by every reply slot of the DEX trading module: the command's answer as the
// slots read it, its readable error text, and the candle array of a chart-history answer.
//
// Every reply is outside input: a wrong shape, an "error" of either form or no answer gives an
// error text or nothing, never a crash. Plain functions of their arguments; any thread.
#pragma once

#include "app/json/json_value.h"

#include <QString>

struct ZyrCommandResult;

class ZyrSrvDexReplies {
public:
    // The command's whole answer: a refusal as {"error": message, "errorCode": code}, a text
    // answer as the JSON it holds (the text itself, a String, when it holds none), Null for
    // none.
    static ZyrJsonValue answerOf(const ZyrCommandResult& result);
    // False for no answer: Null or the empty text.
    static bool hasAnswer(const ZyrJsonValue& answer);
    // The readable error of an answer, empty when it carries none (or is no object).
    static QString checkResponseErrors(const ZyrJsonValue& answer);
    static QString checkResponseErrors(const ZyrJsonObject& object);
    static QString humanizeErrorMessage(int code, const QString& message);
    // A whole number of int's range (a fraction that is one included); 0 for anything else.
    static int int32Of(const ZyrJsonValue& value);
    // The candle array of a chart-history answer, empty when none.
    static ZyrJsonArray extractOhlcArray(const ZyrJsonValue& answer);
};
