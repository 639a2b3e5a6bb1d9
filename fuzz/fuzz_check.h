#pragma once

#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace kanbelogen::fuzz {

/// Ends the run with a report on stderr when an invariant does not hold; libFuzzer then saves
/// the input that broke it as a crash artefact.
inline void Check(bool holds, std::string_view invariant) {
  if (holds) return;
  std::fprintf(stderr, "invariant broken: %.*s\n", static_cast<int>(invariant.size()),
               invariant.data());
  std::abort();
}

}  // namespace kanbelogen::fuzz
