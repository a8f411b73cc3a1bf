// The base of every node request: one request turns a parameter map into one line of the
// node's command language and sends it in JSON mode, or refuses and sends nothing.
//
// Each request class is a short table: the tests it runs in order (a key that must be
// set, or the node URL) and the parts of its line (fixed words, flags with values,
// optional parts, bare flags, one-of groups). The base runs the tests, builds the line
// and sends it. Every value taken from the map reaches the node as one argument: a value
// with blanks or commas is quoted; a value with a double quote, a semicolon, a backslash,
// a line break or a leading "-" is refused, because it would change what the node reads.
// An option that always stands in the line is refused when its value is empty (the node
// would read the next flag as its value).
//
// Threads: a request is made, called and dropped on one worker thread; requests share
// nothing and the base has no static state. Calls block until the node link answers.
#pragma once

#include "app/json/json_value.h"
#include "app/node/zyr_node_target.h"
#include "sdk/core/json/zyr_json.h"

#include <initializer_list>
#include <map>
#include <memory>
#include <string>
#include <utility>

using ZyrRequestParams = std::map<std::string, std::string>;

// A handle taken from the SDK's JSON engine, freed with its owner. Every handle the engine
// gives out (a parse's root, a member or element taken from it) holds the parsed document
// alive until it is freed.
struct ZyrJsonHandleFree {
    void operator()(zyr_json_t* h) const { zyr_json_object_free(h); }
};
using ZyrJsonHandle = std::unique_ptr<zyr_json_t, ZyrJsonHandleFree>;

namespace Zyr {

// The outcome of one node call: the reply's text, read at most once. The reply is parsed on
// the first call of value() (the application's JSON model, which every reader but the history
// walkers uses) or of tree() (the SDK's read-only tree, which those walk without copying),
// and kept; no reader parses `text` again. Move-only; one thread at a time.
struct ZyrJsonResult {
    std::string text;  // the reply as received, or a failure object's JSON

    ZyrJsonResult() = default;
    ZyrJsonResult(ZyrJsonResult&& other) noexcept;
    ZyrJsonResult& operator=(ZyrJsonResult&& other) noexcept;
    ZyrJsonResult(const ZyrJsonResult&) = delete;
    ZyrJsonResult& operator=(const ZyrJsonResult&) = delete;
    ~ZyrJsonResult();

    // The record of a reply text; nothing is parsed yet. The tree reads the text in place, so
    // the text is kept in heap storage, which moves with the record; a short text would
    // otherwise live inside the string object and be left behind by a move.
    static ZyrJsonResult fromText(std::string text);
    // The record of a value made here (a failure object): its text is written, never parsed.
    static ZyrJsonResult fromValue(ZyrJsonValue value);

    // The parsed reply; Null when `text` is empty or no JSON.
    const ZyrJsonValue& value() const;
    // The SDK's tree of `text`, borrowed from the record; null when `text` is empty or no JSON.
    zyr_json_t* tree() const;

private:
    mutable ZyrJsonValue m_value;
    mutable zyr_json_t* m_tree = nullptr;
    mutable bool m_valueRead = false;
    mutable bool m_treeRead = false;
};

}  // namespace Zyr

class ZyrRequestBase {
public:
    // One test of a request, run in table order. `keys` names the key that must be set
    // (several separated by '|': one of them must be set); null stands for the node URL.
    struct Check {
        const char* keys;
        const char* text;
    };

    // One part of the line, in order.
    struct Part {
        enum Kind : unsigned char {
            Word,       // `flag` is fixed text (one or more words)
            Value,      // `flag` (if non-empty) and the value of `key`, always; an empty value is refused
            IfSet,      // `flag` and the value, when `key` is set
            Flag,       // the bare `flag`, when `key` is set
            FlagIfOn,   // the bare `flag`, when `key` is set and neither "0" nor "false"
            OrDefault,  // `flag` and the value of `key`, or `fallback` when it is not set
        };
        Kind kind;
        const char* flag;
        const char* key = nullptr;
        int group = 0;                    // of the parts of one non-zero group only the first that applies is sent
        const char* fallback = nullptr;   // OrDefault: the value sent when `key` is not set
        const char* whenKey = nullptr;    // the part stands only when `whenKey` holds exactly `whenValue`
        const char* whenValue = nullptr;
    };

    ZyrRequestBase() = default;
    explicit ZyrRequestBase(const ZyrNodeTarget& target) : m_target(target) {}
    virtual ~ZyrRequestBase() = 0;

    virtual Zyr::ZyrJsonResult requestToNode(const ZyrRequestParams& params) = 0;
    virtual const char* className() const;

    // The target's node URL, else the map's "nodeUrl", else empty.
    std::string getNodeUrl(const ZyrRequestParams& params) const;
    static std::string paramGet(const ZyrRequestParams& params, const char* key);
    // A failure result {"errors": text}; logs the class name and the text at debug level.
    Zyr::ZyrJsonResult getError(const std::string& text) const;
    static Zyr::ZyrJsonResult requestToNodeJSON(const std::string& line, const std::string& nodeUrl);
    static std::string requestToNodeCLI(const std::string& line, const std::string& nodeUrl);
    // A structured JSON-RPC call ({"method", "subcommand"?, "arguments"?: JSON text}).
    static Zyr::ZyrJsonResult requestToNodeStructured(const std::map<std::string, std::string>& fields,
                                                      const std::string& nodeUrl);

    // The "result" of a reply and an error text (empty without error).
    static std::pair<ZyrJsonValue, std::string> getJsonResultDoc(const Zyr::ZyrJsonResult& result,
                                                                 const std::string& label);
    // The same on the SDK tree. The "result" handle is the caller's (null without one); it
    // keeps `tree`'s document alive while held, and cursors taken from it stay valid for as
    // long as `tree` or any other handle of the document lives.
    static std::pair<ZyrJsonHandle, std::string> getJsonResult(zyr_json_t* tree, const std::string& label);

    // Runs the tests and builds the line: true with the line in `out`, false with the
    // failure text in `out`. Nothing is sent.
    bool buildLine(const ZyrRequestParams& params, std::initializer_list<Check> checks,
                   std::initializer_list<Part> parts, std::string& out) const;

    // A value as it stands in a line: quoted when it holds blanks or commas; false when it
    // cannot stand in a line as one argument.
    static bool placeValue(const std::string& value, std::string& placed);

protected:
    // buildLine, then the failure result or the JSON-mode call to the node.
    Zyr::ZyrJsonResult sendTable(const ZyrRequestParams& params, std::initializer_list<Check> checks,
                                 std::initializer_list<Part> parts) const;

private:
    ZyrNodeTarget m_target;
};
