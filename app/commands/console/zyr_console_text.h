// The console's text work, free of Qt and of the node so that fuzzing and benchmarks reach it
// alone: the text a command-server reply becomes on the console, the command names picked out
// of the node's general help, the text of one help reply, the history file's lines, and the
// destination a console mode names.
//
// Every function is pure and reentrant and accepts any input text.
#pragma once

#include "app/json/json_value.h"

#include <cstddef>
#include <ctime>
#include <string>
#include <vector>

namespace ZyrConsoleText {

// The most a console answer keeps of a command-server text (its end).
constexpr size_t kConsoleTailBytes = 14000;

// What the console shows of a command-server reply: the node's error messages joined by line
// feeds when "result" carries any, else the indented JSON of "result" (or of the whole reply
// without "result", "" for an empty or unreadable one) as JSON, a "result" text with every
// bracket, brace and parenthesis removed; the text trimmed of blanks, tabs and line breaks
// (unless it holds nothing else).
// A "result" of another kind gives "" and sets *unknownType. With `consoleTail` the text keeps
// its last kConsoleTailBytes bytes, cut at a UTF-8 character boundary.
std::string serverOutput(const std::string& reply, bool consoleTail, bool* unknownType = nullptr);

// The last `maxBytes` bytes of `text`, moved forward past UTF-8 continuation bytes so that no
// character is cut in half; the text itself when it is not longer.
std::string tailUtf8(const std::string& text, size_t maxBytes);

// Whether a console mode given as text sends the line to the node's command server: "true", or
// a number whose integer part is above 0. Anything else means the local tool program.
bool textModeIsServer(const std::string& mode);

// The command names of the node's general help, in line order (duplicates kept): a line that
// does not start with a blank or tab and whose text before its first ':' (at index 1 or more)
// is only ASCII letters, digits and '_'.
std::vector<std::string> helpCommandNames(const std::string& helpText);

// The text of one help reply's "result": a string as it is; an array's strings and its
// objects' string members (in name order), each piece after a line feed once the text is not
// empty. Other kinds give "" and set *unexpected.
std::string helpResultText(const ZyrJsonValue& result, bool* unexpected = nullptr);

// The lines of a history file's text, oldest first: split at line feeds (a final one adds no
// line), each with its trailing blanks, tabs and line breaks cut unless it holds nothing else.
std::vector<std::string> historyLines(const std::string& fileText);

// One history line for `command` saved at `when` (local time): "[dd.mm.yy - HH:MM:SS] command",
// with every line break of the command written as a blank so one save is one line.
std::string historyLine(std::time_t when, const std::string& command);

}  // namespace ZyrConsoleText
