#pragma once

#include <span>
#include <string>

#include "conversion/conversion.h"
#include "sketch/library_choice.h"
#include "sketch/sketch_options.h"

namespace kanbelogen {

/// One motion of a library sketch.
struct LibraryMotion {
  std::string fileName;     ///< as the robot folder lists it ("walk.msf"), named in comments
  std::string name;         ///< its name in the sketch (LibraryMotionNames)
  ConversionResult result;  ///< a conversion that ran to its end, with at least one pose line
};

/// A whole sketch (UTF-8, CR LF) that holds every motion and plays them as choice says: a comment
/// naming the motions and how they are chosen; for each motion its arrays, written as its own
/// sketch writes them under options.prefix and its name and "_" (walk_Datas), and its play
/// function (walk_Play) holding its own sketch's loop() statements, so that a motion sends the
/// very bytes and delays of its own sketch; then setup(), which opens options.serialPort (and
/// the serial chooser's port) at options.baud, and loop(), which chooses. With options.flash every
/// table sits in program memory and one flash sender serves them all. The chooser's texts sit in
/// program memory. REQUIRES: motions is not empty, each motion as LibraryMotion asks, names as
/// LibraryMotionNames gives them; options.baud is set; choice names places of motions, and its
/// port is a serial object of the board.
std::string WriteLibrarySketch(std::span<const LibraryMotion> motions, ConversionMode mode,
                               const SketchOptions& options, const LibraryChoice& choice);

}  // namespace kanbelogen
