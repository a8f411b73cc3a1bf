// The process-wide, bounded, in-memory history of dispatched commands: one entry per
// accepted request, started by recordStart (which returns a tracking index) and completed
// under that index. The store keeps at most maxSize entries, the oldest giving way first.
// Secret parameter values (passwords, seeds and their hashes, private keys, certificate
// secrets) are masked before they enter the history. Tracking indices only ever increase,
// so a completion issued before a clear or a load can never land in a newer entry.
// One mutex guards everything but the hooks; logging and hooks run after it is released,
// so a hook may call back into the service. Hooks are set once, on the main thread.
#pragma once

#include "app/commands/framework/command_history_entry.h"
#include "app/commands/framework/operation_context.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace CommandExecution {

class IExecutionSession;

class CommandHistoryService {
public:
    static constexpr int kDefaultMaxSize = 100;
    static constexpr size_t kResponseLimit = 4096;

    static CommandHistoryService& instance();

    CommandHistoryService();
    CommandHistoryService(const CommandHistoryService&) = delete;
    CommandHistoryService& operator=(const CommandHistoryService&) = delete;

    // `session` and `context` are borrowed and may be null.
    int recordStart(const std::string& requestId, const std::string& commandName, const ZyrJsonObject& params,
                    const IExecutionSession* session, const OperationContext* context);
    // `endMs` is the completion time in milliseconds since the epoch; 0 takes the current time
    // (a completion recorded later than it happened, as the dispatcher's summaries are, gives it).
    void recordCompletion(int trackingIndex, bool success, const ZyrJsonValue& response, int errorCode,
                          const std::string& errorMessage, const std::string& txHash, int64_t endMs = 0);
    void recordSuccess(int trackingIndex, const ZyrJsonValue& response, const std::string& txHash,
                       int64_t endMs = 0);
    void recordError(int trackingIndex, int errorCode, const std::string& errorMessage);

    // A string longer than 4096 bytes is cut to 4096 bytes plus "... [truncated]".
    static ZyrJsonValue truncateResponse(const ZyrJsonValue& response);
    // What the history keeps of a result, bounded whatever the result's size: the object
    // {"bytes": the size of its text, "head": the first bytes of that text}. The text is a text
    // result as it is, any other result its compact JSON; the head is at most 4096 bytes, cut
    // back to the last whole UTF-8 character. The value is walked once and its whole text is
    // never written. May run on any thread (values are read-only).
    static ZyrJsonValue resultSummary(const ZyrJsonValue& result);
    static std::string sessionSourceToString(int source);
    // A copy of `params` with the value of every secret key (at any depth) masked, also inside
    // texts that hold JSON, and in every other text the value after an option word that names
    // a secret ("-password hunter2", "--seed=words"), as in a console command line.
    static ZyrJsonObject maskSecrets(const ZyrJsonObject& params);
    // One command line with the value after every secret option word (and the value of a
    // secret "-option=value") replaced by `mask`; separators and other words stay as typed.
    static std::string maskCommandLine(const std::string& line, const std::string& mask);
    // Whether a parameter key names a secret.
    static bool isSecretKey(const std::string& key);

    // Copies, newest first unless said otherwise.
    std::vector<CommandHistoryEntry> getHistory() const;
    std::vector<CommandHistoryEntry> getRecentHistory(int n) const;
    std::vector<CommandHistoryEntry> getHistoryBySession(const std::string& sessionId) const;
    std::vector<CommandHistoryEntry> getHistoryByCommand(const std::string& commandName) const;
    // The first entry (oldest first) with that id, or an empty entry.
    CommandHistoryEntry getByRequestId(const std::string& requestId) const;
    int findByTrackingIndex(int trackingIndex) const;
    int count() const;
    bool isEmpty() const;
    // Oldest first.
    ZyrJsonArray toJsonArray() const;
    void setMaxSize(int maxSize);
    int maxSize() const;
    void clear();
    bool saveToFile(const std::string& path) const;
    bool loadFromFile(const std::string& path);

    std::function<void(const CommandHistoryEntry&)> onEntryAdded;
    std::function<void(const std::string& requestId, bool success)> onEntryCompleted;
    std::function<void()> onHistoryCleared;

private:
    int addEntry(CommandHistoryEntry&& entry);  // lock held
    void dropOldest(int count);                      // lock held
    std::vector<CommandHistoryEntry> filtered(const std::function<bool(const CommandHistoryEntry&)>& keep) const;

    mutable std::mutex m_mutex;
    std::deque<CommandHistoryEntry> m_entries;
    int m_maxSize = kDefaultMaxSize;
    int m_nextTrackingIndex = 1;
    // Tracking index -> the entry's position counted from the first entry since the last
    // clear or load; the current position is that minus m_dropped.
    std::map<int, long long> m_tracking;
    long long m_dropped = 0;
};

}  // namespace CommandExecution
