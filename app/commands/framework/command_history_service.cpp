/*
 * Keeps the in-memory record of running and finished commands and moves it to and from a JSON
 * file. A request enters through recordStart, which masks its parameters, appends an entry and
 * hands back a tracking index; recordCompletion uses that index, once, to fill in the outcome.
 * Entries sit in a deque with the newest at the back, and m_dropped counts those removed from the
 * front, so tracked positions stay right while the deque shifts. The masking helpers recurse
 * through objects, arrays and texts, and isSecretKey decides for them which names are secret.
 */
#include "app/commands/framework/command_history_service.h"

#include "app/commands/framework/execution_session.h"
#include "app/commands/framework/framework_log.h"
#include "app/core/zyr_private_files.h"
#include "app/json/json_document.h"

#include <QByteArray>
#include <QString>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstring>
#include <iterator>
#include <sstream>

namespace CommandExecution {

namespace {
const char kTag[] = "[CommandHistoryService]";
const char kTruncated[] = "... [truncated]";
// The mask has a fixed length, so it tells nothing about the length of the secret it replaces.
const char kMasked[] = "********";

ZyrLogMessage historyLog(zyr_log_level level) { return taggedLog(level, kTag); }

// Wall-clock time, not a steady clock, because the stamps are saved to files and compared with the
// endMs values callers pass in.
int64_t nowMs()
{
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

// Declared ahead because maskObject, maskText and maskValue call each other.
ZyrJsonValue maskValue(const ZyrJsonValue& value, bool& changed);

// Copies an object, replacing the whole value of a secret key, whatever its kind, with the mask
// string. A null stays null, as there is nothing to hide. `changed` is only ever set, never reset,
// so one flag can collect the answer over a whole tree.
ZyrJsonObject maskObject(const ZyrJsonObject& object, bool& changed)
{
    ZyrJsonObject masked;
    for (const auto& member : object.members()) {
        if (CommandHistoryService::isSecretKey(member.first) && !member.second.isNull()) {
            masked.insert(member.first, kMasked);
            changed = true;
        } else {
            masked.insert(member.first, maskValue(member.second, changed));
        }
    }
    return masked;
}

// wordEnd jumps over quoted parts, so a blank or ';' inside closed quotes never reaches this test
// as a separator.
bool isSeparator(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == ';'; }

// The end of the word starting at i: up to the next blank or ';' outside quotes (the node's
// classic form joins the words of a command with ';').
size_t wordEnd(const std::string& line, size_t i)
{
    while (i < line.size() && !isSeparator(line[i])) {
        if (line[i] == '"' || line[i] == '\'') {
            // A quote that is never closed runs to the end of the line, so the rest of the line
            // counts as one word and is masked with it when it is a secret's value.
            const size_t close = line.find(line[i], i + 1);
            i = close == std::string::npos ? line.size() : close + 1;
        } else {
            ++i;
        }
    }
    return i;
}

// An option word naming a secret: "-password", "--seed", "-wallet_password=...". A node
// command's "-hash" is a transaction or datum hash, not the hash of a seed.
bool isSecretOption(const std::string& name)
{
    return !name.empty() && name != "hash" && CommandHistoryService::isSecretKey(name);
}

// A command line with the value of every secret option masked: "wallet activate -w w1
// -password hunter2 -ttl 60" keeps everything but "hunter2".
std::string maskLine(const std::string& line, const std::string& mask, bool& changed)
{
    std::string out;
    out.reserve(line.size());
    // Set after a secret option that has no '=' and kept across separators, so the value is found
    // after several blanks or a ';' too.
    bool maskNext = false;
    for (size_t i = 0; i < line.size();) {
        if (isSeparator(line[i])) {
            out += line[i++];
            continue;
        }
        const size_t end = wordEnd(line, i);
        const std::string word = line.substr(i, end - i);
        i = end;
        // The word after a secret option is taken as its value without looking at it, since a
        // password may itself start with '-'. Quotes around the value go with it: -password "a b"
        // becomes -password ********.
        if (maskNext) {
            out += mask;
            changed = true;
            maskNext = false;
            continue;
        }
        out += word;
        if (word.size() < 2 || word[0] != '-')
            continue;
        // Skips one or more dashes, so "-seed" and "--seed" both give the name "seed"; a word made
        // of dashes alone has no name and is left as it is.
        const size_t nameStart = word.find_first_not_of('-');
        const size_t eq = word.find('=');
        if (nameStart == std::string::npos)
            continue;
        if (eq == std::string::npos) {
            maskNext = isSecretOption(word.substr(nameStart));
        } else if (eq > nameStart && isSecretOption(word.substr(nameStart, eq - nameStart))) {
            // The word is already in `out`, so just its value is cut off again. For
            // "-wallet_password=abc" the word has 20 characters and '=' stands at 16, so 20 - 16 -
            // 1 = 3 characters go and the mask follows the '='.
            out.resize(out.size() - (word.size() - eq - 1));
            out += mask;
            changed = true;
        }
    }
    return out;
}

// A text that is JSON itself (a node command's "arguments" often is) is masked inside;
// any other text as a command line. Unchanged texts stay as they were, byte for byte.
ZyrJsonValue maskText(const std::string& text, bool& changed)
{
    // A flag of its own: `changed` may already be true because of an earlier sibling, and would
    // then make an untouched text look masked and be rewritten.
    bool inner = false;
    const size_t first = text.find_first_not_of(" \t\r\n");
    if (first != std::string::npos && (text[first] == '{' || text[first] == '[')) {
        // A first character of '{' or '[' is only a hint. Text that does not parse falls through
        // to the command line rules.
        const ZyrJsonDocument doc = ZyrJsonDocument::fromJson(text);
        if (!doc.hasError() && (doc.isObject() || doc.isArray())) {
            const ZyrJsonValue masked = maskValue(doc.root(), inner);
            if (!inner)
                return ZyrJsonValue(text);
            changed = true;
            // Masked JSON is written anew in compact form, so its original spacing is lost; this
            // happens only when something inside was masked.
            return ZyrJsonValue(ZyrJsonDocument(masked).toJson(false));
        }
    }
    std::string line = maskLine(text, kMasked, inner);
    changed = changed || inner;
    return ZyrJsonValue(std::move(line));
}

// Numbers, booleans and nulls come back as they are, because without a secret key above them
// nothing marks them as secret.
ZyrJsonValue maskValue(const ZyrJsonValue& value, bool& changed)
{
    if (value.isObject())
        return maskObject(value.toObject(), changed);
    if (value.isArray()) {
        ZyrJsonArray masked;
        const ZyrJsonArray array = value.toArray();
        for (const auto& element : array.elements())
            masked.append(maskValue(element, changed));
        return masked;
    }
    if (value.isString())
        return maskText(value.toString(), changed);
    return value;
}
}  // namespace

// The function-local static is built on first use, and the language makes that safe when several
// threads arrive at once.
CommandHistoryService& CommandHistoryService::instance()
{
    static CommandHistoryService service;
    return service;
}

CommandHistoryService::CommandHistoryService()
{
    historyLog(ZYR_LOG_INFO) << "Initialized with max size:" << kDefaultMaxSize;
}

// Applies the command line rules directly, without the check for embedded JSON that maskSecrets
// makes on texts.
std::string CommandHistoryService::maskCommandLine(const std::string& line, const std::string& mask)
{
    bool changed = false;
    return maskLine(line, mask, changed);
}

// Compares only letters and digits in lower case, so "Wallet_Password" becomes "walletpassword"
// and matches "password". The short names must match whole: "pin" inside "spinning" or "hash"
// inside "tx_hash" does not count, while the longer parts match anywhere in the key.
bool CommandHistoryService::isSecretKey(const std::string& key)
{
    std::string k;
    // The unsigned type matters: isalnum and tolower are undefined for negative char values, which
    // bytes of non-ASCII keys can be.
    for (unsigned char c : key)
        if (std::isalnum(c))
            k += static_cast<char>(std::tolower(c));
    // "hash" alone is the hash of a wallet seed in the wallet commands.
    if (k == "hash" || k == "pass" || k == "pwd" || k == "pin")
        return true;
    static const char* const kParts[] = {"password", "passwd", "passphrase", "seed",   "mnemonic",
                                         "privatekey", "privkey", "secret", "walletpass"};
    for (const char* part : kParts)
        if (k.find(part) != std::string::npos)
            return true;
    return false;
}

ZyrJsonObject CommandHistoryService::maskSecrets(const ZyrJsonObject& params)
{
    bool changed = false;
    return maskObject(params, changed);
}

// Builds the entry before taking the lock, so masking and the session's virtual calls do not hold
// up other threads. Only masked parameters are stored.
int CommandHistoryService::recordStart(const std::string& requestId, const std::string& commandName,
                                       const ZyrJsonObject& params, const IExecutionSession* session,
                                       const OperationContext* context)
{
    CommandHistoryEntry entry;
    entry.requestId = requestId;
    entry.commandName = commandName;
    entry.timestampStart = nowMs();
    entry.params = maskSecrets(params);
    if (params.contains("network"))
        entry.network = params.value("network").toString();
    if (params.contains("wallet_address"))
        entry.walletAddress = params.value("wallet_address").toString();
    // The context fills in the wallet address only when the parameters gave none or an empty one;
    // the network comes from the parameters alone.
    if (context) {
        entry.queueHash = context->queueHash;
        entry.nodeUrl = context->nodeUrl;
        entry.nodeMode = context->nodeMode;
        if (entry.walletAddress.empty())
            entry.walletAddress = context->walletAddress;
    }
    if (session) {
        entry.sessionId = session->sessionId();
        entry.sessionSource = sessionSourceToString(static_cast<int>(session->source()));
        entry.sessionDisplayName = session->displayName();
        entry.peerMetadata = session->peerMetadata();
    } else {
        entry.sessionId = "unknown";
        entry.sessionSource = "Unknown";
        entry.sessionDisplayName = "Unknown Session";
    }

    int trackingIndex = 0;
    int position = 0;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        trackingIndex = m_nextTrackingIndex++;
        // With a hook set, the store gets a copy, because the hook reads the local entry after the
        // lock is released; without one the entry can be moved.
        position = addEntry(onEntryAdded ? CommandHistoryEntry(entry) : std::move(entry));
        // m_dropped must be read after addEntry, which may raise it. With 100 entries, a limit of
        // 100 and m_dropped 0, adding drops one: m_dropped is 1, the position 99 and the stored
        // value 100, and 100 - 1 leads back to 99.
        m_tracking[trackingIndex] = m_dropped + position;
    }
    if (onEntryAdded)
        onEntryAdded(entry);
    return trackingIndex;
}

// Makes room before appending, so the size does not pass the limit, and returns the new entry's
// present position, which is valid only until the next drop.
int CommandHistoryService::addEntry(CommandHistoryEntry&& entry)
{
    if (static_cast<int>(m_entries.size()) >= m_maxSize && !m_entries.empty())
        dropOldest(1);
    m_entries.push_back(std::move(entry));
    return static_cast<int>(m_entries.size()) - 1;
}

// Removes the first `count` entries, which must not exceed the number held. Raising m_dropped
// shifts all tracked positions at once, with no need to rewrite the map, and requests whose entry
// is gone lose their tracking.
void CommandHistoryService::dropOldest(int count)
{
    m_entries.erase(m_entries.begin(), m_entries.begin() + count);
    m_dropped += count;
    // Tracking indices grow with the position, so the entries gone are the first ones.
    while (!m_tracking.empty() && m_tracking.begin()->second < m_dropped)
        m_tracking.erase(m_tracking.begin());
}

// Fills in the outcome of a started request. The tracking index is erased at the end, so a second
// completion with the same index finds nothing and only logs a warning; the same happens when the
// entry was dropped, cleared or replaced by a load.
void CommandHistoryService::recordCompletion(int trackingIndex, bool success, const ZyrJsonValue& response,
                                             int errorCode, const std::string& errorMessage,
                                             const std::string& txHash, int64_t endMs)
{
    std::string requestId;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        auto it = m_tracking.find(trackingIndex);
        if (it == m_tracking.end() || it->second < m_dropped) {
            historyLog(ZYR_LOG_WARNING) << "Cannot find entry for tracking index:" << trackingIndex;
            return;
        }
        const long long position = it->second - m_dropped;
        if (position >= static_cast<int>(m_entries.size())) {
            historyLog(ZYR_LOG_WARNING) << "Buffer index out of range:" << position;
            return;
        }
        CommandHistoryEntry& entry = m_entries[static_cast<size_t>(position)];
        entry.completed = true;
        entry.success = success;
        entry.errorCode = errorCode;
        entry.errorMessage = errorMessage;
        entry.txHash = txHash;
        entry.timestampEnd = endMs > 0 ? endMs : nowMs();
        // Uses the end time just chosen: a start of 1000 and an endMs of 1250 give 250.
        entry.durationMs = entry.timestampEnd - entry.timestampStart;
        entry.response = truncateResponse(response);
        // Copied while the lock is held, because the hook runs after it and the entry may be gone
        // by then.
        requestId = entry.requestId;
        m_tracking.erase(it);
    }
    if (onEntryCompleted)
        onEntryCompleted(requestId, success);
}

void CommandHistoryService::recordSuccess(int trackingIndex, const ZyrJsonValue& response, const std::string& txHash,
                                          int64_t endMs)
{
    recordCompletion(trackingIndex, true, response, 0, std::string(), txHash, endMs);
}

// An error keeps a null response and an empty transaction hash; the code and message carry the
// outcome.
void CommandHistoryService::recordError(int trackingIndex, int errorCode, const std::string& errorMessage)
{
    recordCompletion(trackingIndex, false, ZyrJsonValue(), errorCode, errorMessage, std::string());
}

// Only texts are cut; other kinds are returned whole. A text of exactly 4096 bytes stays as it is,
// and a longer one ends up 4111 bytes long with the marker.
ZyrJsonValue CommandHistoryService::truncateResponse(const ZyrJsonValue& response)
{
    if (!response.isString())
        return response;
    const std::string text = response.toString();
    if (text.size() <= kResponseLimit)
        return response;
    // Built in one buffer of its final size (GCC 12 misreads the bounds of a concatenation here).
    std::string cut;
    cut.reserve(kResponseLimit + std::char_traits<char>::length(kTruncated));
    cut.append(text.data(), kResponseLimit).append(kTruncated);
    return ZyrJsonValue(std::move(cut));
}

namespace {

// The size of a value's compact text and its first bytes, without writing the rest.
struct SummaryText {
    size_t bytes = 0;
    std::string head;

    void put(const std::string& text) { put(text.data(), text.size()); }
    void put(const char* text, size_t size)
    {
        // Counts each piece in full, even when the head has no room left for it. A piece is
        // shortened only when it fills the head, so the head is always an unbroken start of the
        // text.
        bytes += size;
        if (head.size() < CommandHistoryService::kResponseLimit)
            head.append(text, std::min(size, CommandHistoryService::kResponseLimit - head.size()));
    }
    // Visits the value depth first and emits its compact JSON piece by piece. A comma goes before
    // each member but the first: {"a":1,"b":[2,3]} counts 17 bytes.
    void walk(const ZyrJsonValue& v)
    {
        if (const ZyrJsonObject* o = v.objectPtr()) {
            put("{", 1);
            bool first = true;
            for (const auto& member : o->members()) {
                if (!first)
                    put(",", 1);
                first = false;
                put(ZyrJsonDocument::quote(member.first));
                put(":", 1);
                walk(member.second);
            }
            put("}", 1);
        } else if (const ZyrJsonArray* a = v.arrayPtr()) {
            put("[", 1);
            bool first = true;
            for (const ZyrJsonValue& element : a->elements()) {
                if (!first)
                    put(",", 1);
                first = false;
                walk(element);
            }
            put("]", 1);
        } else {
            put(ZyrJsonDocument(v).toJson(false));
        }
    }
};

// `text` without a last UTF-8 character that was cut.
void s_trimCutCharacter(std::string& text)
{
    size_t start = text.size();
    while (start > 0 && (static_cast<unsigned char>(text[start - 1]) & 0xC0) == 0x80 && text.size() - start < 3)
        --start;
    if (start == 0)
        return;
    const unsigned char lead = static_cast<unsigned char>(text[start - 1]);
    const size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
    if (length > 1 && text.size() - (start - 1) < length)
        text.resize(start - 1);
}

}  // namespace

ZyrJsonValue CommandHistoryService::resultSummary(const ZyrJsonValue& result)
{
    SummaryText summary;
    if (result.isString()) {
        const std::string text = result.toString();
        summary.put(text);
    } else {
        summary.walk(result);
    }
    // Trimming is for a shortened head only; a text that fits is kept to its last byte, even if
    // that is not valid UTF-8. "bytes" still reports the full size.
    const bool cut = summary.head.size() < summary.bytes;
    if (cut)
        s_trimCutCharacter(summary.head);
    ZyrJsonObject out;
    out.insert("bytes", static_cast<long long>(summary.bytes));
    out.insert("head", std::move(summary.head));
    return ZyrJsonValue(std::move(out));
}

std::string CommandHistoryService::sessionSourceToString(int source) { return sessionSourceText(source); }

// Runs `keep` with the mutex held. The mutex is not recursive, so the predicate must not call back
// into the service.
std::vector<CommandHistoryEntry> CommandHistoryService::filtered(
    const std::function<bool(const CommandHistoryEntry&)>& keep) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    std::vector<CommandHistoryEntry> result;
    for (auto it = m_entries.rbegin(); it != m_entries.rend(); ++it)
        if (keep(*it))
            result.push_back(*it);
    return result;
}

std::vector<CommandHistoryEntry> CommandHistoryService::getHistory() const
{
    return filtered([](const CommandHistoryEntry&) { return true; });
}

// Stops as soon as n entries are copied. An n of zero or less gives an empty list, and one above
// the count gives all entries.
std::vector<CommandHistoryEntry> CommandHistoryService::getRecentHistory(int n) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    std::vector<CommandHistoryEntry> result;
    for (auto it = m_entries.rbegin(); it != m_entries.rend() && static_cast<int>(result.size()) < n; ++it)
        result.push_back(*it);
    return result;
}

std::vector<CommandHistoryEntry> CommandHistoryService::getHistoryBySession(const std::string& sessionId) const
{
    return filtered([&](const CommandHistoryEntry& e) { return e.sessionId == sessionId; });
}

std::vector<CommandHistoryEntry> CommandHistoryService::getHistoryByCommand(const std::string& commandName) const
{
    return filtered([&](const CommandHistoryEntry& e) { return e.commandName == commandName; });
}

// A miss is recognised by the empty requestId of the returned entry.
CommandHistoryEntry CommandHistoryService::getByRequestId(const std::string& requestId) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    for (const auto& entry : m_entries)
        if (entry.requestId == requestId)
            return entry;
    return CommandHistoryEntry();
}

// Gives the entry's present position for a request still running. It is -1 once the request is
// completed, since that erases the tracking, and the position can shift as soon as the lock is
// released.
int CommandHistoryService::findByTrackingIndex(int trackingIndex) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    auto it = m_tracking.find(trackingIndex);
    return it != m_tracking.end() && it->second >= m_dropped ? static_cast<int>(it->second - m_dropped) : -1;
}

int CommandHistoryService::count() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return static_cast<int>(m_entries.size());
}

bool CommandHistoryService::isEmpty() const { return count() == 0; }

ZyrJsonArray CommandHistoryService::toJsonArray() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    ZyrJsonArray array;
    for (const auto& entry : m_entries)
        array.append(entry.toJson());
    return array;
}

// A limit of at least 1 keeps room for the entry just added. Lowering it from 100 to 30 with 100
// entries drops the 70 oldest, and a request tracked at position 85 is then found at 85 - 70 = 15.
void CommandHistoryService::setMaxSize(int maxSize)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (maxSize < 1) {
        historyLog(ZYR_LOG_WARNING) << "Invalid max size:" << maxSize << ", using 1";
        maxSize = 1;
    }
    m_maxSize = maxSize;
    const int excess = static_cast<int>(m_entries.size()) - m_maxSize;
    if (excess > 0)
        dropOldest(excess);
    historyLog(ZYR_LOG_INFO) << "Max size set to:" << m_maxSize;
}

int CommandHistoryService::maxSize() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_maxSize;
}

void CommandHistoryService::clear()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_entries.clear();
        m_tracking.clear();
        // The count can restart at zero because no tracked position is left that was measured
        // against the old one.
        m_dropped = 0;
        // The next tracking index keeps increasing: a completion of a request started before
        // the clear then finds nothing instead of landing in a newer entry.
    }
    historyLog(ZYR_LOG_INFO) << "History cleared";
    // Called outside the block above, so the hook can use the service without locking the mutex
    // twice.
    if (onHistoryCleared)
        onHistoryCleared();
}

bool CommandHistoryService::saveToFile(const std::string& path) const
{
    // Entries are turned into JSON under the lock, but the text is built and written after it, so
    // a slow disk does not block recording.
    ZyrJsonArray array;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        for (const auto& entry : m_entries)
            array.append(entry.toJson());
    }
    // Whole or not at all: a failed write (a full disk) keeps the old file and says false.
    const std::string text = ZyrJsonDocument(array).toJson(false);
    // A result other than 0 is an error number, which strerror turns into text for the log.
    if (const int err = Zyr::PrivateFiles::writeWhole(QString::fromStdString(path), QByteArray::fromStdString(text))) {
        historyLog(ZYR_LOG_WARNING) << "Cannot write file:" << path << "-" << std::strerror(err);
        return false;
    }
    historyLog(ZYR_LOG_INFO) << "Saved" << array.size() << "entries to:" << path;
    return true;
}

// Replaces the whole history, but only after the file has been read and parsed as an array; any
// earlier failure leaves the present entries alone. Elements that are not objects are skipped, and
// loading stops at the size limit.
bool CommandHistoryService::loadFromFile(const std::string& path)
{
    QByteArray bytes;
    if (Zyr::PrivateFiles::readRegular(QString::fromStdString(path), &bytes) != Zyr::PrivateFiles::ReadResult::Read) {
        historyLog(ZYR_LOG_DEBUG) << "File does not exist, is no regular file or cannot open:" << path;
        return false;
    }
    const std::string text = bytes.toStdString();
    const ZyrJsonDocument document = ZyrJsonDocument::fromJson(text);
    if (document.hasError() || !document.isArray()) {
        historyLog(ZYR_LOG_WARNING) << "JSON parse error in file:" << path;
        return false;
    }
    int loaded = 0;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_entries.clear();
        // Loaded entries have no tracking index, so requests still running at this point can no
        // longer be completed, and an entry saved unfinished stays so.
        m_tracking.clear();
        m_dropped = 0;
        const ZyrJsonArray array = document.array();
        for (const auto& element : array.elements()) {
            if (!element.isObject())
                continue;
            if (static_cast<int>(m_entries.size()) >= m_maxSize)
                break;
            CommandHistoryEntry entry = CommandHistoryEntry::fromJson(element.toObject());
            // A file written elsewhere may hold secrets in the clear; they stay out of memory.
            entry.params = maskSecrets(entry.params);
            m_entries.push_back(std::move(entry));
        }
        loaded = static_cast<int>(m_entries.size());
    }
    historyLog(ZYR_LOG_INFO) << "Loaded" << loaded << "entries from:" << path;
    return true;
}

}  // namespace CommandExecution
