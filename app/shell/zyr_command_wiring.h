// The one place where the command families meet: each family's registration
// (register<Family>Commands) hands its table of commands to the catalogue, and this
// installs the node-backed fee lookup of the command base. A new command family adds its
// registration call here. Main thread only; the first call does the work, later calls
// nothing.
#pragma once

namespace ZyrCommandWiring {

void registerAllFamilies();

}  // namespace ZyrCommandWiring
