#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "arduino/board_catalog.h"
#include "conversion/conversion.h"

namespace kanbelogen {

/// The bytes that the arrays of a converted motion's text occupy: 27 per Datas row, 9 per
/// DGDatas row and, when a wireless conversion wrote any text, 14 for each of the six header
/// arrays. They sit in RAM, or in program memory when the text is written with --flash.
std::size_t TableBytes(const ConversionResult& result, ConversionMode mode);

/// True when every value of the Datas and DGDatas rows is a whole number from 0 to 255, as a
/// byte array needs. A fraction or a negative value (a fractional home position, a "+" field
/// with a negative offset, a negative speed code) does not build with warnings on, and the
/// Arduino IDE, which hides them, silently sends another byte.
bool TableValuesFitBytes(const ConversionResult& result);

/// True when tables of tableBytes do not fit the board's RAM, so that a sketch for the board
/// keeps them in program memory. False when the board names no RAM.
bool TablesNeedFlash(std::size_t tableBytes, const BoardDefinition& board);

/// The figures behind that choice: "テーブル 5400 B / Arduino UNO の RAM 2048 B", followed by
/// "（RAM に収まりません）" when they do not fit.
std::string TableFiguresText(std::size_t tableBytes, const BoardDefinition& board);

}  // namespace kanbelogen
