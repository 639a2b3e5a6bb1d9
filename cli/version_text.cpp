/*
 * Builds the version text from macros, which must be string literals to join their neighbours.
 */
#include "cli/version_text.h"

namespace kanbelogen {

std::string VersionText() {
  std::string text = "kanbelogen " KANBELOGEN_VERSION "\n";
  text += KANBELOGEN_COPYRIGHT "\n";
  text += "ライセンス: " KANBELOGEN_LICENSE "\n";
  text += "ホームページ: " KANBELOGEN_HOMEPAGE_URL "\n";
  return text;
}

}  // namespace kanbelogen
