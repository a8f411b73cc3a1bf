// The node family's one registration point: every command class of app/commands/node (token
// list, block count and signed blocks, node list, node addresses and dump, node add, delete,
// restart, version and data removal, service orders and limits), made by name through the
// worker factory under its catalogue name. The shell calls it once at start-up on the main
// thread, before commands are dispatched.
#pragma once

class ZyrWorkerFactory;

void registerNodeCommands(ZyrWorkerFactory& factory);
