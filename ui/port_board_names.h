#pragma once

#include "preview/serial_port_list.h"

namespace kanbelogen {

/// Names the boards on USB ports as `kanbelogen ports` does: the name of the first board of the
/// installed cores (ReadInstalledCatalogs, read once, when first asked) whose USB ids these are,
/// or empty.
BoardNamer InstalledBoardNamer();

}  // namespace kanbelogen
