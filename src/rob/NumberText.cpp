/*
 * Turns numbers into text and back through std::to_chars and std::from_chars, which take no notice
 * of any locale. Reading goes in two stages: readToken skips white space and collects a run of
 * accepted characters, then readNumber demands that the whole run is one number. The caller's
 * variable is assigned only after that succeeds, and failures are reported through the stream's
 * failbit as well as the result. Booleans without boolalpha go through the int reader.
 */
#include "rob/NumberText.h"

#include <charconv>
#include <istream>
#include <ostream>
#include <system_error>

namespace vtl::rob::text {

namespace {

template <typename T>
std::string toChars(T value)
{
    // The longest shortest-form double, such as -1.7976931348623157e+308, has 24 characters, so 64
    // always suffice and result.ec needs no check.
    char buffer[64];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

template <typename T, typename... Format>
void writeChars(std::ostream& os, T value, Format... format)
{
    char buffer[64];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value, format...);
    // Unformatted output: the stream's width, fill and precision have no effect on the number.
    os.write(buffer, result.ptr - buffer);
}

// Character classes in ASCII, whatever the C locale says.
bool isLetter(int c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool isNumberChar(int c)
{
    // All letters count, not just e, so that "inf" and "nan" are collected, and "12abc" is taken
    // whole and rejected instead of being read as 12.
    return (c >= '0' && c <= '9') || isLetter(c) || c == '+' || c == '-' || c == '.';
}

bool isWordChar(int c)
{
    return isLetter(c);
}

// Reads the longest run of characters accepted by `accept` after white space.
template <typename Accept>
bool readToken(std::istream& is, std::string& token, Accept accept)
{
    // The sentry does the white space skipping and sets failbit itself when nothing follows.
    std::istream::sentry sentry(is);
    if (!sentry)
        return false;
    token.clear();
    std::streambuf* buffer = is.rdbuf();
    for (;;) {
        // Peeks first and consumes only after acceptance, so the character that ends the token
        // stays in the stream for the next read.
        int c = buffer->sgetc();
        if (c == std::char_traits<char>::eof()) {
            // Reaching the end after some characters is still a success: eofbit is set, but
            // failbit only if the token is empty.
            is.setstate(std::ios_base::eofbit);
            break;
        }
        if (!accept(c))
            break;
        token.push_back(static_cast<char>(c));
        buffer->sbumpc();
    }
    if (token.empty()) {
        is.setstate(std::ios_base::failbit);
        return false;
    }
    return true;
}

template <typename T>
bool readNumber(std::istream& is, T& value)
{
    std::string token;
    if (!readToken(is, token, isNumberChar))
        return false;
    const char* first = token.data();
    const char* last = first + token.size();
    // The stream's own parsing accepts an explicit plus sign.
    if (first != last && *first == '+' && last - first > 1 && first[1] != '-')
        ++first;
    // std::from_chars takes no leading plus, hence the skip above: "+5" is parsed as "5", while
    // "+" and "+-5" keep their sign and fail.
    T parsed{};
    auto result = std::from_chars(first, last, parsed);
    // The pointer check rejects leftovers: "1.5" read as an int stops at the point and fails.
    // Out-of-range values fail through ec.
    if (result.ec != std::errc() || result.ptr != last) {
        is.setstate(std::ios_base::failbit);
        return false;
    }
    value = parsed;
    return true;
}

} // namespace

std::string shortest(double value) { return toChars(value); }
std::string shortest(float value) { return toChars(value); }

std::string general(double value)
{
    char buffer[64];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 6);
    return std::string(buffer, result.ptr);
}

std::string fixed(double value, int precision)
{
    if (precision < 0)
        precision = 6;
    // No double has more fractional digits than this.
    if (precision > 1100)
        precision = 1100;
    // Large values in fixed notation need many digits: size the buffer for them.
    std::string out(512 + static_cast<std::size_t>(precision), '\0');
    // The largest double has 309 digits before the point; with sign and point that is 311
    // characters, within the 512 reserved besides the fractional digits.
    auto result = std::to_chars(out.data(), out.data() + out.size(), value, std::chars_format::fixed, precision);
    out.resize(static_cast<std::size_t>(result.ptr - out.data()));
    return out;
}

void write(std::ostream& os, double value) { writeChars(os, value); }
void write(std::ostream& os, float value) { writeChars(os, value); }
void write(std::ostream& os, int value) { writeChars(os, value); }
void write(std::ostream& os, unsigned value) { writeChars(os, value); }

void write(std::ostream& os, bool value)
{
    if (os.flags() & std::ios_base::boolalpha)
        os << (value ? "true" : "false");
    else
        os.put(value ? '1' : '0');
}

void writeBlank(std::ostream& os) { os.put(' '); }

bool isBlank(int c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

bool read(std::istream& is, double& value) { return readNumber(is, value); }
bool read(std::istream& is, float& value) { return readNumber(is, value); }
bool read(std::istream& is, int& value) { return readNumber(is, value); }
bool read(std::istream& is, unsigned& value) { return readNumber(is, value); }

bool read(std::istream& is, bool& value)
{
    if (is.flags() & std::ios_base::boolalpha) {
        std::string word;
        if (!readToken(is, word, isWordChar))
            return false;
        if (word == "true")
            value = true;
        else if (word == "false")
            value = false;
        else {
            is.setstate(std::ios_base::failbit);
            return false;
        }
        return true;
    }
    int number = 0;
    std::istream::iostate before = is.rdstate();
    if (!readNumber(is, number))
        return false;
    // The number is already consumed here, so after "2" the stream has failed and stands behind
    // it.
    if (number != 0 && number != 1) {
        is.setstate(before | std::ios_base::failbit);
        return false;
    }
    value = number == 1;
    return true;
}

bool read(std::istream& is, std::string& value)
{
    // Extraction clears its string before reading, so a local word keeps the caller's value intact
    // on failure.
    std::string word;
    if (!(is >> word))
        return false;
    value = std::move(word);
    return true;
}

} // namespace vtl::rob::text
