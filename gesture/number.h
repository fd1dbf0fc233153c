// SPDX-License-Identifier: GPL-3.0-or-later
// The lenient number parse that every number box and size label is read with,
// and the rounding that turns its result into a whole number.
#pragma once

#include <cstdint>
#include <string_view>

namespace mimecraft {

// Reads the leading number of a text the lenient way: blanks, tabs and line
// feeds are skipped wherever they stand (a carriage return is not skipped: it
// ends the number like any other character); an optional sign,
// decimal digits with at most one decimal point and an optional exponent (E or
// D); or "&H" with hexadecimal digits, or "&O" with octal digits. Reading stops
// at the first other character; text without a number gives 0.
// Hexadecimal and octal values of up to 16 bits read as signed 16-bit numbers
// and up to 32 bits as signed 32-bit numbers ("&HFFFF" is -1), as the box
// language has always done.
double lenientParse(std::string_view text);

// Rounds to the nearest whole number, a half going to the even neighbour
// (2.5 gives 2, 3.5 gives 4). Throws MimeError(ErrOverflow) when the result
// lies beyond the signed 32-bit range (or is not a number).
int32_t roundToInt32(double value);

// The same for the signed 16-bit range (scroll-bar values).
int16_t roundToInt16(double value);

// A value read from a number box for a one-byte field: lenient parse, round
// half to even, error 6 beyond the 32-bit range, error 5 outside 0 to 255.
uint8_t byteFieldValue(std::string_view text);
// The same for a number already read.
uint8_t byteValue(double value);

// The frame width in pixels typed as `text`: the one reading of the frame
// width box, wherever its number is needed (the animation command's range
// check, the preview's stepping, the build's field).
double frameWidthFromText(std::string_view text);

} // namespace mimecraft
