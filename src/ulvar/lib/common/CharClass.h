#pragma once

namespace ulvar::chars {

// ASCII classes only: a byte of 0x80 or above (or a negative char) belongs to none.
constexpr bool isSpace(int c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}
constexpr bool isDigit(int c) { return c >= '0' && c <= '9'; }
constexpr bool isLetter(int c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
constexpr bool isIdentifierStart(int c) { return isLetter(c) || c == '_'; }
constexpr bool isIdentifierChar(int c) { return isIdentifierStart(c) || isDigit(c); }

// -1 for a byte that is not a hexadecimal digit
constexpr int hexValue(int c)
{
    if (isDigit(c))
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// The byte a one-character escape after a backslash stands for, or -1 for
// any other character (\x and unknown escapes are the caller's).
constexpr int simpleEscape(int c)
{
    switch (c) {
    case '"':
    case '\'':
    case '?':
    case '\\':
        return c;
    case 'a': return 7;
    case 'b': return 8;
    case 't': return 9;
    case 'n': return 10;
    case 'v': return 11;
    case 'f': return 12;
    case 'r': return 13;
    default: return -1;
    }
}

} // namespace ulvar::chars
