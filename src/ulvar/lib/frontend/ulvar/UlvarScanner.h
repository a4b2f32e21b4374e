#pragma once

#include "ulvar/lib/frontend/ulvar/Token.h"

#include <cstddef>
#include <cstdint>
#include <iosfwd>
#include <memory>
#include <string>

namespace ulvar {

class StringTable;

// Turns the bytes of one Ulvar source text into tokens. Lexical errors are
// reported as diagnostics and scanning goes on; after the end of the input
// every call yields another end-of-file token. Owns all of its state, so
// scanners of different threads never share anything.
class UlvarScanner {
public:
    // work buffer capacities, the terminating NUL included
    static constexpr std::size_t StringCapacity = 1024;
    static constexpr std::size_t IdentifierCapacity = 128;
    static constexpr std::size_t NumberCapacity = 512;

    UlvarScanner(const std::string* fileName, std::istream* input, StringTable* strings);
    UlvarScanner(const UlvarScanner&) = delete;
    UlvarScanner& operator=(const UlvarScanner&) = delete;

    std::unique_ptr<Token> next();

private:
    void advance(bool track);
    bool failed() const { return m_failed; }
    int readByte();
    void seek(std::int64_t position);

    Location tokenLocation() const;
    Location pointLocation(std::int64_t position) const;
    std::unique_ptr<Token> make(TokenKind kind) const;
    std::unique_ptr<Token> makeUndefined(int byte) const;

    std::unique_ptr<Token> scanIdentifier();
    std::unique_ptr<Token> scanNumber();
    std::unique_ptr<Token> scanString();
    std::unique_ptr<Token> scanOperator();

    const std::string* fileName = nullptr;
    std::istream* input = nullptr;
    StringTable* strings = nullptr;
    std::int32_t line = 1;
    std::int32_t column = 1; // column of the next character to be read
    int ch = ' ';
    int peek = ' ';
    std::int64_t tokenStart = -1;
    std::int32_t tokenStartColumn = 1;
    std::int64_t charPos = 0;
    int numberState = 0;

    // Byte offset of the next byte to read, kept here because tellg answers -1
    // once a peek has met the end of the input.
    std::int64_t m_position = 0;
    bool m_failed = false;

    char m_stringBuffer[StringCapacity];
    char m_identifierBuffer[IdentifierCapacity];
    char m_numberBuffer[NumberCapacity];
};

} // namespace ulvar
