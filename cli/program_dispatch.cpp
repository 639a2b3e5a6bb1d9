#include "cli/program_dispatch.h"

#include <variant>

#include "cli/arguments.h"

namespace kanbelogen {

bool NeedsWindowProgram(const std::vector<std::string>& arguments) {
  if (arguments.empty()) return true;
  const ParsedArguments parsed = ParseArguments(arguments);
  if (const auto* timing = std::get_if<TimingArguments>(&parsed)) return !timing->charts.empty();
  return std::holds_alternative<PlayArguments>(parsed);
}

}  // namespace kanbelogen
