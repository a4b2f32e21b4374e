#pragma once

#include "ulvar/lib/frontend/ulvar/Token.h"

#include <cstddef>
#include <cstdint>
#include <iosfwd>
#include <memory>
#include <string>
#include <string_view>

namespace ulvar {

class StringTable;

// Turns the bytes of one Ulvar source text into tokens. Lexical errors are
// reported as diagnostics and scanning goes on; after the end of the input
// every call yields another end-of-file token. Owns all of its state, so
// scanners of different threads never share anything.
//
// The text is scanned in memory, and tokens are built in place: scanning
// allocates nothing but the interned texts of new names and literals.
class UlvarScanner {
public:
    // work buffer capacities, the terminating NUL included
    static constexpr std::size_t StringCapacity = 1024;
    static constexpr std::size_t IdentifierCapacity = 128;
    static constexpr std::size_t NumberCapacity = 512;

    // Scans the text where it is; it must outlive the scanner. Offsets count
    // from its first byte.
    UlvarScanner(const std::string* fileName, std::string_view text, StringTable* strings);
    // Reads the rest of the stream into memory first; offsets count from the
    // stream's position at that moment.
    UlvarScanner(const std::string* fileName, std::istream* input, StringTable* strings);
    UlvarScanner(const UlvarScanner&) = delete;
    UlvarScanner& operator=(const UlvarScanner&) = delete;

    Token scan();
    std::unique_ptr<Token> next() { return std::make_unique<Token>(scan()); }

private:
    void advance(bool track);
    bool failed() const { return m_failed; }
    int readByte()
    {
        if (m_failed || m_next == m_end) {
            m_failed = true;
            return -1;
        }
        return static_cast<unsigned char>(*m_next++);
    }
    // the byte after the last one read, or -1 at the end
    int peekByte() const { return m_next == m_end ? -1 : static_cast<unsigned char>(*m_next); }
    // offset of the next byte to read
    std::int64_t position() const { return m_base + (m_next - m_begin); }
    void seek(std::int64_t offset);

    Location tokenLocation() const;
    Location pointLocation(std::int64_t position) const;
    Token make(TokenKind kind) const { return Token(kind, tokenLocation()); }
    Token makeUndefined(int byte) const;

    Token scanIdentifier();
    Token scanNumber();
    Token scanString();
    Token scanOperator();

    const std::string* fileName = nullptr;
    StringTable* strings = nullptr;
    std::int32_t line = 1;
    std::int32_t column = 1; // column of the next character to be read
    int ch = ' ';
    int peek = ' ';
    std::int64_t tokenStart = -1;
    std::int32_t tokenStartColumn = 1;
    std::int64_t charPos = 0;
    int numberState = 0;

    std::string m_owned; // the text read from a stream
    const char* m_begin = nullptr;
    const char* m_end = nullptr;
    const char* m_next = nullptr;
    std::int64_t m_base = 0; // offset of m_begin
    bool m_failed = false;

    char m_stringBuffer[StringCapacity];
    char m_numberBuffer[NumberCapacity];
};

} // namespace ulvar
