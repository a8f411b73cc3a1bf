// The one place where the command families meet the catalogue: registers the catalogue's
// descriptors and then every family's command classes (register<Family>Commands), and
// installs the node-backed fee lookup of the command base. A new command family adds its
// registration call here. Main thread only; the first call does the work, later calls
// nothing.
#pragma once

namespace ZyrCommandWiring {

void registerAllFamilies();

}  // namespace ZyrCommandWiring
