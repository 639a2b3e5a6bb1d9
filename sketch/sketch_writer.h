#pragma once

#include <string>
#include <string_view>

#include "conversion/conversion.h"
#include "sketch/sketch_options.h"

namespace kanbelogen {

/// The window's result text of a conversion in mode (UTF-8, CR LF): after a CR LF, in wireless
/// mode the header block, then the title comment, the data tables and, after an empty line, the
/// playback statements. What a stopped conversion leaves is the header block (wireless) and the
/// title comment; a script without a pose line gives the header block alone in wireless mode,
/// and nothing in wired mode; a script without a pose or digital line, or too long, gives nothing.
std::string WriteResultText(const ConversionResult& result, ConversionMode mode);

/// Writes a converted motion as sketch text from its frames and playback steps. With all options
/// off the text equals the window's result text; the options change only array names, storage,
/// the sending statements and the frame around them, never the bytes sent or the delays.
/// REQUIRES: result ran to its end (no failure, at least one pose line); options.sketch implies
/// options.baud.
std::string WriteSketchText(const ConversionResult& result, ConversionMode mode,
                            const SketchOptions& options);

// The pieces of a sketch text, for a sketch that holds one motion or several: each motion's
// arrays at file scope under options.prefix and a prefix of its own (motionPrefix, empty for a
// sketch of one motion), its statements in loop() or a function, and with options.flash one
// flash sender that every motion's statements call. REQUIRES: as for WriteSketchText.

/// Appends the function that sends an array in program memory byte by byte through
/// options.serialPort: two line ends, a comment line and the function named options.prefix and
/// "SendFromFlash", ending with "}" and no line end.
void AppendFlashSender(std::string& text, const SketchOptions& options);

/// Appends one motion's declarations at file scope, as the window's text begins them: in wireless
/// mode CR LF and the header arrays, the title comment, then CR LF and the data tables Datas and
/// DGDatas, ending with "} ;" and no line end. Every name begins with options.prefix and
/// motionPrefix.
void AppendMotionDeclarations(std::string& text, const ConversionResult& result,
                              ConversionMode mode, const SketchOptions& options,
                              std::string_view motionPrefix = {});

/// Appends one motion's playback statements, each preceded by indent and followed by CR LF: the
/// frames each step sends (through options.serialPort, or the flash sender), then its delay.
/// The arrays are named as AppendMotionDeclarations names them.
void AppendPlaybackStatements(std::string& text, const ConversionResult& result,
                              ConversionMode mode, const SketchOptions& options,
                              std::string_view indent, std::string_view motionPrefix = {});

}  // namespace kanbelogen
