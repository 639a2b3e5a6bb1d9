/*
 * Settles the host system at build time, with no runtime check.
 */
#include "system/installed_core.h"

namespace kanbelogen {

HostSystem ThisSystem() {
  return HostSystem::kWindows;
}

}  // namespace kanbelogen
