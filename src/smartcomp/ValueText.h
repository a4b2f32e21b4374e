#pragma once

// Locale-independent number reading and writing for the smart-component
// entries: Qt sets the C library's locale from the environment, so the
// standard text conversions would read "1,5" in some locales.

#include <memory>
#include <sstream>
#include <string>
#include <string_view>
#include <variant>

namespace sdf {
class Element;
}

namespace vtl::smartcomp {

// Like std::stod: leading blanks skipped, std::invalid_argument without a
// number, std::out_of_range beyond double.
double parseDouble(std::string_view text);
// Like std::stoul, limited to 32 bits: std::invalid_argument without leading
// digits, std::out_of_range beyond 4294967295.
unsigned parseObjectId(std::string_view text);

// Fixed-point text with that many decimals.
std::string formatFixed(double value, int precision);

// A stream over text that reads numbers in the classic locale.
std::istringstream numberStream(const std::string& text);

// Whether the entry has a value of its own (an annotated entry gets one when
// it is first set).
bool hasValue(sdf::Element& entry);

// The entry's own value as a real or an integer number, whatever numeric type
// it was stored with; fallback when it has no value. std::runtime_error for a
// value that is no such number.
double readReal(sdf::Element& entry, double fallback);
int readInteger(sdf::Element& entry, int fallback);

// Stores the number in the entry's own value type, so that the entry stays
// readable by that type; an entry without a value takes the variant's type.
void writeNumber(sdf::Element& entry, std::variant<int, double> value);

} // namespace vtl::smartcomp
