// Floating-point text conversions that read and print the same on every build and in any locale.
#pragma once

#include <charconv>

namespace Orvane {

// Shortest text that reads back as the same value (plain or exponent form, whichever is shorter),
// as std::to_chars without a format prints it. Fails with value_too_large when the buffer is short.
std::to_chars_result ShortestChars(char* first, char* last, double value);
std::to_chars_result ShortestChars(char* first, char* last, float value);

// Reads a decimal number as std::from_chars in its general format does: optional '-', digits with an
// optional point and exponent, or inf/infinity/nan. Leaves value unchanged on any error.
std::from_chars_result NumberFromChars(const char* first, const char* last, double& value);
std::from_chars_result NumberFromChars(const char* first, const char* last, float& value);

}  // namespace Orvane
