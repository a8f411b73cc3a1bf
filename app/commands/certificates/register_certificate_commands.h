// The certificate family's one registration point: every command class of
// app/commands/certificates (list, creation through the node and in this process, dump,
// public key, copy, delete and the public-copy exports), made by name through the worker
// factory under its catalogue name. The shell calls it once at start-up on the main thread,
// before commands are dispatched.
#pragma once

class ZyrWorkerFactory;

void registerCertificateCommands(ZyrWorkerFactory& factory);
