/*
 * Hands the usage text back unchanged, without copying the string again.
 */
#include "cli/usage_platform.h"

namespace kanbelogen {

std::string UsageForThisSystem(std::string text) {
  return text;
}

}  // namespace kanbelogen
