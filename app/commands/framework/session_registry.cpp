#include "app/commands/framework/session_registry.h"

#include "app/commands/framework/framework_log.h"

namespace CommandExecution {

namespace {
const char kTag[] = "[SessionRegistry]";

ZyrLogMessage registryLog(zyr_log_level level) { return taggedLog(level, kTag); }
}  // namespace

const std::string SessionRegistry::UI_SESSION_ID = "ui-session";
const std::string SessionRegistry::SYSTEM_SESSION_ID = "system-session";

SessionRegistry* SessionRegistry::instance()
{
    static SessionRegistry* s_instance = new SessionRegistry();
    return s_instance;
}

SessionRegistry::SessionRegistry()
{
    registryLog(ZYR_LOG_INFO) << "Initializing session registry";
    m_uiSession = std::make_unique<UISession>();
    m_sessions[UI_SESSION_ID] = m_uiSession.get();
    registryLog(ZYR_LOG_INFO) << "UI session registered:" << UI_SESSION_ID;
    m_systemSession = std::make_unique<SystemSession>();
    m_sessions[SYSTEM_SESSION_ID] = m_systemSession.get();
    registryLog(ZYR_LOG_INFO) << "System session registered:" << SYSTEM_SESSION_ID;
}

SessionRegistry::~SessionRegistry()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_sessions.clear();
    m_uiSession.reset();
    m_systemSession.reset();
}

void SessionRegistry::registerSession(IExecutionSession* session)
{
    if (!session)
        return;
    const std::string id = session->sessionId();
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_sessions.count(id)) {
            registryLog(ZYR_LOG_WARNING) << "Session already registered:" << id;
            return;
        }
        m_sessions.emplace(id, session);
    }
    registryLog(ZYR_LOG_INFO) << "Session registered:" << id << "source:" << static_cast<int>(session->source())
                              << "displayName:" << session->displayName();
}

void SessionRegistry::unregisterSession(const std::string& sessionId)
{
    if (sessionId == UI_SESSION_ID) {
        registryLog(ZYR_LOG_WARNING) << "Cannot unregister UI session";
        return;
    }
    if (sessionId == SYSTEM_SESSION_ID) {
        registryLog(ZYR_LOG_WARNING) << "Cannot unregister System session";
        return;
    }
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_sessions.erase(sessionId) == 0) {
            registryLog(ZYR_LOG_DEBUG) << "Session not found for unregister:" << sessionId;
            return;
        }
    }
    registryLog(ZYR_LOG_INFO) << "Session unregistered:" << sessionId;
}

IExecutionSession* SessionRegistry::findSession(const std::string& sessionId)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    auto it = m_sessions.find(sessionId);
    if (it == m_sessions.end()) {
        registryLog(ZYR_LOG_DEBUG) << "Session not found:" << sessionId;
        return nullptr;
    }
    if (it->second->state() != SessionState::Active) {
        registryLog(ZYR_LOG_DEBUG) << "Session found but not active:" << sessionId;
        return nullptr;
    }
    return it->second;
}

bool SessionRegistry::isSessionActive(const std::string& sessionId)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    auto it = m_sessions.find(sessionId);
    return it != m_sessions.end() && it->second->state() == SessionState::Active;
}

std::vector<std::string> SessionRegistry::registeredSessionIds() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    std::vector<std::string> ids;
    for (const auto& entry : m_sessions)
        ids.push_back(entry.first);
    return ids;
}

void SessionRegistry::unregisterAllSessions()
{
    std::vector<std::string> ids;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        for (const auto& entry : m_sessions)
            if (entry.first != UI_SESSION_ID && entry.first != SYSTEM_SESSION_ID)
                ids.push_back(entry.first);
    }
    for (const auto& id : ids)
        unregisterSession(id);
    registryLog(ZYR_LOG_INFO) << "Unregistered" << static_cast<int>(ids.size()) << "sessions";
}

}  // namespace CommandExecution
