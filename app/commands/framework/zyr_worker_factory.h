// Turns a command name into a fresh command object. Filled once at start-up on the main
// thread and only read afterwards, so it has no lock.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

class ZyrAbstractCommand;

class ZyrWorkerFactory {
public:
    // Returns a new command that the caller owns (deleted through its virtual destructor).
    using Creator = std::function<ZyrAbstractCommand*(const std::string& name)>;

    static ZyrWorkerFactory& instance();

    // A later registration under the same name replaces the earlier creator.
    void registerWorker(const std::string& name, Creator creator);
    // A new object the caller owns, or null (and an error line) for an unknown name.
    ZyrAbstractCommand* createWorker(const std::string& name) const;
    bool hasWorker(const std::string& name) const { return m_creators.count(name) != 0; }
    // The registered names, in name order.
    std::vector<std::string> workerNames() const;

    // Registers the creator of a command class constructed from its name.
    template <class Command>
    void registerCommandClass(const std::string& name)
    {
        registerWorker(name, [](const std::string& n) -> ZyrAbstractCommand* { return new Command(n); });
    }

private:
    std::map<std::string, Creator> m_creators;
};
