// The process-wide table of live execution sessions, keyed by id. It owns the built-in UI and
// system sessions; other sessions are owned by whoever registered them and must be
// unregistered before they are destroyed. One mutex guards the table; uiSession() and
// systemSession() need none (their pointers never change).
#pragma once

#include "app/commands/framework/execution_session.h"

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace CommandExecution {

class SessionRegistry {
public:
    static const std::string UI_SESSION_ID;
    static const std::string SYSTEM_SESSION_ID;

    // Created on first use (thread-safe), never destroyed.
    static SessionRegistry* instance();

    // Borrowed; never null.
    UISession* uiSession() const { return m_uiSession.get(); }
    SystemSession* systemSession() const { return m_systemSession.get(); }

    // Borrowed; refuses an id already present.
    void registerSession(IExecutionSession* session);
    // Never removes the built-in sessions; never destroys the session.
    void unregisterSession(const std::string& sessionId);
    // Borrowed; null when unknown or not active.
    IExecutionSession* findSession(const std::string& sessionId);
    bool isSessionActive(const std::string& sessionId);
    std::vector<std::string> registeredSessionIds() const;
    void unregisterAllSessions();

    SessionRegistry();
    ~SessionRegistry();
    SessionRegistry(const SessionRegistry&) = delete;
    SessionRegistry& operator=(const SessionRegistry&) = delete;

private:
    mutable std::mutex m_mutex;
    std::map<std::string, IExecutionSession*> m_sessions;
    std::unique_ptr<UISession> m_uiSession;
    std::unique_ptr<SystemSession> m_systemSession;
};

}  // namespace CommandExecution
