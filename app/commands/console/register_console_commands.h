// The console and log family: the console runner, the help dictionary, the history file and the
// log export and tail; with the console line's confirmation.
#pragma once

class ZyrWorkerFactory;

// Registers every class of the family under its catalogue name, and the console line's
// confirmation formatter (main thread, at start-up).
void registerConsoleCommands(ZyrWorkerFactory& factory);
