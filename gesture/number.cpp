// SPDX-License-Identifier: GPL-3.0-or-later
// The lenient number parse of the number boxes and size labels, and the
// banker's rounding that turns its result into a whole number.
#include "number.h"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <string>

#include "errors.h"

namespace mimecraft {

namespace {

// Blanks, tabs and line feeds; a carriage return is an ordinary character and
// ends the number like any other.
bool isSkipped(char c)
{
    return c == ' ' || c == '\t' || c == '\n';
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

int hexDigitValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// "&H..." or "&O..." after the marker letter: digits of the given base up to
// the first other character. Values that fit 16 bits read as signed 16-bit,
// values that fit 32 bits as signed 32-bit; larger values stay as they are
// (and overflow wherever a whole number is needed).
double parseRadix(const std::string &s, std::size_t pos, int base)
{
    double big = 0.0;        // exact value while it is small, then an estimate
    std::uint64_t value = 0; // exact value while it fits
    bool tooBig = false;
    for (; pos < s.size(); ++pos) {
        const int d = hexDigitValue(s[pos]);
        if (d < 0 || d >= base)
            break;
        big = big * base + d;
        if (!tooBig) {
            value = value * static_cast<std::uint64_t>(base) + static_cast<std::uint64_t>(d);
            if (value > 0xFFFFFFFFull)
                tooBig = true;
        }
    }
    if (tooBig)
        return big;
    if (value <= 0xFFFFu)
        return static_cast<double>(static_cast<std::int16_t>(static_cast<std::uint16_t>(value)));
    return static_cast<double>(static_cast<std::int32_t>(static_cast<std::uint32_t>(value)));
}

double parseDecimal(const std::string &s)
{
    std::size_t pos = 0;
    bool negative = false;
    if (pos < s.size() && (s[pos] == '+' || s[pos] == '-')) {
        negative = s[pos] == '-';
        ++pos;
    }

    std::string mantissa; // digits with at most one point, for from_chars
    bool anyDigit = false;
    bool allZero = true;
    long long intDigits = 0; // significant digits before the point
    long long leadingFracZeros = 0;
    bool seenPoint = false;
    for (; pos < s.size(); ++pos) {
        const char c = s[pos];
        if (isDigit(c)) {
            anyDigit = true;
            mantissa += c;
            if (c != '0') {
                allZero = false;
            } else if (allZero && seenPoint) {
                ++leadingFracZeros;
            }
            if (!seenPoint && !allZero)
                ++intDigits;
        } else if (c == '.' && !seenPoint) {
            seenPoint = true;
            mantissa += c;
        } else {
            break;
        }
    }
    if (!anyDigit)
        return 0.0;

    long long exponent = 0;
    if (pos < s.size() && (s[pos] == 'E' || s[pos] == 'e' || s[pos] == 'D' || s[pos] == 'd')) {
        std::size_t p = pos + 1;
        bool expNegative = false;
        if (p < s.size() && (s[p] == '+' || s[p] == '-')) {
            expNegative = s[p] == '-';
            ++p;
        }
        for (; p < s.size() && isDigit(s[p]); ++p) {
            if (exponent < 1000000)
                exponent = exponent * 10 + (s[p] - '0');
        }
        if (expNegative)
            exponent = -exponent;
    }
    if (allZero)
        return 0.0;

    std::string text = mantissa;
    if (text.front() == '.')
        text.insert(text.begin(), '0');
    text += 'e';
    text += std::to_string(exponent);

    double value = 0.0;
#if defined(__cpp_lib_to_chars)
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    (void)end;
#else
    // A C++ library without decimal from_chars (the browser build's): the
    // text is plain digits, a point and an exponent, which strtod reads the
    // same way there, since the browser build never leaves the "C" locale.
    errno = 0;
    value = std::strtod(text.c_str(), nullptr);
    const std::errc ec = errno == ERANGE ? std::errc::result_out_of_range : std::errc();
#endif
    if (ec == std::errc::result_out_of_range) {
        // Which way it fell out of range follows from the decimal magnitude.
        const long long magnitude = (intDigits > 0 ? intDigits : -leadingFracZeros) + exponent;
        value = magnitude > 0 ? std::numeric_limits<double>::infinity() : 0.0;
    } else if (ec != std::errc()) {
        value = 0.0;
    }
    return negative ? -value : value;
}

} // namespace

double lenientParse(std::string_view text)
{
    // Blanks, tabs and line feeds don't count wherever they stand.
    std::string s;
    s.reserve(text.size());
    for (const char c : text) {
        if (!isSkipped(c))
            s += c;
    }

    if (s.size() >= 2 && s[0] == '&') {
        if (s[1] == 'H' || s[1] == 'h')
            return parseRadix(s, 2, 16);
        if (s[1] == 'O' || s[1] == 'o')
            return parseRadix(s, 2, 8);
        return 0.0;
    }
    const double v = parseDecimal(s);
    return v == 0.0 ? 0.0 : v; // no negative zero
}

namespace {

// Rounds half to even; the caller checks the range.
double roundHalfEven(double value)
{
    const double lower = std::floor(value);
    const double diff = value - lower;
    if (diff > 0.5)
        return lower + 1.0;
    if (diff < 0.5)
        return lower;
    return std::fmod(lower, 2.0) == 0.0 ? lower : lower + 1.0;
}

} // namespace

int32_t roundToInt32(double value)
{
    if (!std::isfinite(value))
        throw MimeError(ErrOverflow);
    const double r = roundHalfEven(value);
    if (r < -2147483648.0 || r > 2147483647.0)
        throw MimeError(ErrOverflow);
    return static_cast<int32_t>(r);
}

int16_t roundToInt16(double value)
{
    if (!std::isfinite(value))
        throw MimeError(ErrOverflow);
    const double r = roundHalfEven(value);
    if (r < -32768.0 || r > 32767.0)
        throw MimeError(ErrOverflow);
    return static_cast<int16_t>(r);
}

uint8_t byteFieldValue(std::string_view text)
{
    return byteValue(lenientParse(text));
}

double frameWidthFromText(std::string_view text)
{
    return lenientParse(text);
}

uint8_t byteValue(double value)
{
    const int32_t v = roundToInt32(value);
    if (v < 0 || v > 255)
        throw MimeError(ErrInvalidArgument);
    return static_cast<uint8_t>(v);
}

} // namespace mimecraft
