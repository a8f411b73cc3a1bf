// The DEX family's one registration point: every query class of app/commands/dex, made by
// name through the worker factory under its catalogue name. The shell calls it once at
// start-up on the main thread, before commands are dispatched.
#pragma once

class ZyrWorkerFactory;

void registerDexCommands(ZyrWorkerFactory& factory);
