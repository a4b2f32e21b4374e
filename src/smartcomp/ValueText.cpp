/*
 * Converts between numbers and text without the C library's locale, and reads or writes entries
 * according to the type they hold. Reading picks the typed getter where one fits and otherwise
 * parses the entry's text; writing converts to the stored type or falls back to text. Narrowing to
 * int goes through one range check, so a value that does not fit raises an error instead of
 * wrapping.
 */
#include "smartcomp/ValueText.h"

#include "sdformat/Element.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <iomanip>
#include <limits>
#include <locale>
#include <optional>
#include <stdexcept>
#include <typeindex>

namespace vtl::smartcomp {

namespace {

std::string_view skipBlanks(std::string_view text)
{
    std::size_t start = 0;
    while (start < text.size() && std::isspace(static_cast<unsigned char>(text[start])))
        ++start;
    return text.substr(start);
}

// The entry reports a missing value by throwing std::logic_error, which becomes nullopt here;
// other exceptions pass through.
std::optional<std::type_index> valueType(sdf::Element& entry)
{
    try {
        return entry.type_index();
    } catch (const std::logic_error&) {
        return std::nullopt;
    }
}

int toInteger(double value)
{
    // Casting NaN, an infinity or a value beyond int is undefined behaviour, so these throw first.
    // In range, the cast drops the fraction: 2.9 gives 2 and -2.9 gives -2.
    if (!std::isfinite(value) || value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max())
        throw std::runtime_error("signal value " + std::to_string(value) + " is out of the integer range");
    return static_cast<int>(value);
}

} // namespace

double parseDouble(std::string_view text)
{
    std::string_view rest = skipBlanks(text);
    // std::from_chars accepts no leading plus sign, so it is skipped by hand.
    if (!rest.empty() && rest.front() == '+')
        rest.remove_prefix(1);
    double value = 0;
    // Parsing stops at the first character that does not fit, and the rest is ignored: "12abc"
    // gives 12.
    const auto [end, error] = std::from_chars(rest.data(), rest.data() + rest.size(), value);
    if (error == std::errc::invalid_argument)
        throw std::invalid_argument("'" + std::string(text) + "' is not a number");
    if (error == std::errc::result_out_of_range)
        throw std::out_of_range("'" + std::string(text) + "' is out of range");
    return value;
}

unsigned parseObjectId(std::string_view text)
{
    std::string_view rest = skipBlanks(text);
    if (!rest.empty() && rest.front() == '+')
        rest.remove_prefix(1);
    // Parsed in 64 bits so that 4294967296 is still read and then refused by the range test. A
    // minus sign counts as no number, so "-1" throws std::invalid_argument.
    std::uint64_t value = 0;
    const auto [end, error] = std::from_chars(rest.data(), rest.data() + rest.size(), value);
    if (error == std::errc::invalid_argument)
        throw std::invalid_argument("'" + std::string(text) + "' is not an object id");
    if (error == std::errc::result_out_of_range || value > std::numeric_limits<unsigned>::max())
        throw std::out_of_range("object id '" + std::string(text) + "' is out of range");
    return static_cast<unsigned>(value);
}

std::string formatFixed(double value, int precision)
{
    std::ostringstream out;
    // A new stream takes the global C++ locale, which could bring another decimal point or digit
    // grouping.
    out.imbue(std::locale::classic());
    out << std::fixed << std::setprecision(precision) << value;
    return out.str();
}

std::istringstream numberStream(const std::string& text)
{
    std::istringstream in(text);
    in.imbue(std::locale::classic());
    return in;
}

bool hasValue(sdf::Element& entry)
{
    return valueType(entry).has_value();
}

double readReal(sdf::Element& entry, double fallback)
{
    const auto type = valueType(entry);
    if (!type)
        return fallback;
    if (*type == typeid(double))
        return entry.Get<double>();
    if (*type == typeid(int))
        return entry.Get<int>();
    if (*type == typeid(unsigned int))
        return entry.Get<unsigned int>();
    // Above 2^53 a double cannot hold every integer, so large values may be rounded.
    if (*type == typeid(std::uint64_t))
        return static_cast<double>(entry.Get<std::uint64_t>());
    if (*type == typeid(bool))
        return entry.Get<bool>() ? 1 : 0;
    const std::string text = entry.getStringFromValue();
    try {
        return parseDouble(text);
    } catch (const std::exception&) {
        // Both parse errors, no number and out of range, reach the caller as one exception type.
        throw std::runtime_error("'" + text + "' is not a number");
    }
}

int readInteger(sdf::Element& entry, int fallback)
{
    const auto type = valueType(entry);
    if (!type)
        return fallback;
    if (*type == typeid(int))
        return entry.Get<int>();
    if (*type == typeid(bool))
        return entry.Get<bool>() ? 1 : 0;
    // The remaining types go through double: the text "2.9" gives 2, while an unsigned 3000000000
    // throws.
    return toInteger(readReal(entry, fallback));
}

void writeNumber(sdf::Element& entry, std::variant<int, double> value)
{
    // Every int fits a double exactly, so one real value serves the typed branches.
    const double real = std::visit([](auto number) { return static_cast<double>(number); }, value);
    const auto type = valueType(entry);
    if (!type)
        std::visit([&entry](auto number) { entry.Set(number); }, value);
    else if (*type == typeid(double))
        entry.Set(real);
    else if (*type == typeid(int))
        entry.Set(toInteger(real));
    else if (*type == typeid(unsigned int) && real >= 0 && real <= std::numeric_limits<unsigned>::max())
        entry.Set(static_cast<unsigned int>(real));
    else if (*type == typeid(bool))
        entry.Set(real != 0);
    else if (std::holds_alternative<int>(value))
        entry.setValueFromString(std::to_string(std::get<int>(value)));
    else
        entry.setValueFromString(formatFixed(real, 6));
}

} // namespace vtl::smartcomp
