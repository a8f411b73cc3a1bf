/*
 * Keeps one process-wide map of creators: registration stores a callable under a name, and
 * creation looks the name up and calls the callable with that same name, so one creator can serve
 * several names.
 */
#include "app/commands/framework/zyr_worker_factory.h"

#include "app/commands/framework/zyr_abstract_command.h"
#include "app/core/zyr_log_message.h"

ZyrWorkerFactory& ZyrWorkerFactory::instance()
{
    static ZyrWorkerFactory factory;
    return factory;
}

void ZyrWorkerFactory::registerWorker(const std::string& name, Creator creator)
{
    m_creators[name] = std::move(creator);
}

ZyrAbstractCommand* ZyrWorkerFactory::createWorker(const std::string& name) const
{
    auto it = m_creators.find(name);
    // A name registered with an empty std::function counts as not found, because calling an empty
    // one would throw std::bad_function_call.
    if (it == m_creators.end() || !it->second) {
        ZyrLogMessage(ZYR_LOG_ERROR, "ZyrWorkerFactory") << name << "not found in ZyrWorkerFactory";
        return nullptr;
    }
    return it->second(name);
}

std::vector<std::string> ZyrWorkerFactory::workerNames() const
{
    std::vector<std::string> names;
    names.reserve(m_creators.size());
    for (const auto& [name, creator] : m_creators)
        names.push_back(name);
    return names;
}
