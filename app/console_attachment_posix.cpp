#include "app/console_attachment.h"

namespace kanbelogen {

// A POSIX program shares its starter's terminal through the descriptors it inherits.
void AttachToStartersConsole() {}

void LetOwnConsoleGo() {}

}  // namespace kanbelogen
