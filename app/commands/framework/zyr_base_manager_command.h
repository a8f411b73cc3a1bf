// ZyrBaseManagerCommand: the base of the commands that answer from the application's data
// managers instead of the node. It adds only the way to the data-manager hub: the one the
// command router was initialised with, looked up anew on every call (null before that).
#pragma once

#include "app/commands/framework/zyr_abstract_command.h"

class ZyrDataManager;

class ZyrBaseManagerCommand : public ZyrAbstractCommand {
public:
    explicit ZyrBaseManagerCommand(const std::string& name) : ZyrAbstractCommand(name) {}

    // Borrowed; the hub lives until the process ends.
    ZyrDataManager* getManagerProvider() const;
};
