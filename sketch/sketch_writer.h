#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "conversion/conversion.h"
#include "sketch/sketch_options.h"

namespace kanbelogen {

/// The title of a motion script: the characters of line 0 after its leading ";", or nothing when
/// line 0 does not begin with ";".
std::optional<std::string_view> ScriptTitle(std::string_view script);

/// Writes a converted motion as sketch text from its frames and playback steps. With all options
/// off the text equals the window's result text; the options change only array names, storage,
/// the sending statements and the frame around them, never the bytes sent or the delays.
/// REQUIRES: result ran to its end (no failure, at least one pose line), converted in mode;
/// options.sketch implies options.baud.
std::string WriteSketchText(const ConversionResult& result, std::optional<std::string_view> title,
                            ConversionMode mode, const SketchOptions& options);

}  // namespace kanbelogen
