/*
 * Builds the hint from the caller's package name, which it puts in twice.
 */
#include "arduino/install_hint.h"

namespace kanbelogen {

std::string InstallHint(std::string_view debianPackage) {
  return "Debian のパッケージ " + std::string(debianPackage) +
         " を入れてください（sudo apt-get install " + std::string(debianPackage) + "）。";
}

}  // namespace kanbelogen
