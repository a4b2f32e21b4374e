#pragma once

#include <iosfwd>
#include <string>

// Number texts shared by the text and stream forms of the robot value types.
// Everything here is independent of the global and the stream's locale.
namespace vtl::rob::text {

// Shortest decimal text that reads back as the same value: plain notation
// unless exponent notation is shorter, exponent with sign and two digits.
std::string shortest(double value);
std::string shortest(float value);

// What a text stream in its initial state writes: general notation, six
// significant digits, trailing zeros dropped.
std::string general(double value);

// Fixed notation with `precision` digits after the point (a negative
// precision means six, as on a stream).
std::string fixed(double value, int precision);

// Stream forms: numbers in the shortest round-trip text, integers in decimal.
void write(std::ostream& os, double value);
void write(std::ostream& os, float value);
void write(std::ostream& os, int value);
void write(std::ostream& os, unsigned value);
// A boolean as the stream's own formatting gives it: "true"/"false" with
// boolalpha set, "1"/"0" otherwise.
void write(std::ostream& os, bool value);
void writeBlank(std::ostream& os);
// White space as the classic locale has it.
bool isBlank(int c);

// Stream extraction helpers: skip white space, read one value. On a malformed
// or missing value the stream is put into its failed state and `value` is not
// touched; the result tells whether the value was read.
bool read(std::istream& is, double& value);
bool read(std::istream& is, float& value);
bool read(std::istream& is, int& value);
bool read(std::istream& is, unsigned& value);
// A boolean in the stream's own form: a word with boolalpha set, 0 or 1 otherwise.
bool read(std::istream& is, bool& value);
// One blank-delimited word.
bool read(std::istream& is, std::string& value);

} // namespace vtl::rob::text
