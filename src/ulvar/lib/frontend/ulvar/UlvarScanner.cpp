#include "ulvar/lib/frontend/ulvar/UlvarScanner.h"

#include "ulvar/lib/BaseError.h"
#include "ulvar/lib/common/CharClass.h"
#include "ulvar/lib/common/private/StringTable.h"
#include "ulvar/lib/frontend/private/NumberRecognizer.h"

#include <charconv>
#include <cstring>
#include <istream>
#include <limits>
#include <system_error>

namespace ulvar {

namespace {

constexpr std::string_view Source = "src/ulvar/lib/frontend/ulvar/UlvarScanner";
constexpr double LargestExactInteger = 9007199254740991.0;

using chars::hexValue;
using chars::isDigit;
using chars::isIdentifierChar;
using chars::isIdentifierStart;
using chars::isLetter;
using chars::isSpace;

} // namespace

UlvarScanner::UlvarScanner(const std::string* fileName, std::istream* input, StringTable* strings)
    : fileName(fileName), input(input), strings(strings)
{
    if (!input || !strings)
        ThrowUnexpected(Source, __LINE__);
    const auto start = input->tellg();
    m_position = start < 0 ? 0 : static_cast<std::int64_t>(start);
    charPos = m_position;
}

int UlvarScanner::readByte()
{
    if (m_failed)
        return -1;
    const auto c = input->get();
    if (c == std::char_traits<char>::eof()) {
        m_failed = true;
        return -1;
    }
    ++m_position;
    return c;
}

void UlvarScanner::seek(std::int64_t position)
{
    input->clear();
    input->seekg(position);
    m_position = position;
    m_failed = !*input;
}

void UlvarScanner::advance(bool track)
{
    charPos = m_position;
    const std::int64_t leadPosition = charPos;
    ch = readByte();
    if (m_failed)
        return;
    peek = input->peek();
    int extra = 0;
    if (track && ch >= 0x80) {
        if ((ch & 0xE0) == 0xC0)
            extra = 1;
        else if ((ch & 0xF0) == 0xE0)
            extra = 2;
        else if ((ch & 0xF8) == 0xF0)
            extra = 3;
        for (int i = 0; i < extra; ++i) {
            ch = readByte();
            if (m_failed)
                return;
            peek = input->peek();
        }
    }
    if (!track)
        return;
    if (ch == '/' && peek == '/') {
        input->ignore(std::numeric_limits<std::streamsize>::max(), '\n');
        m_position += input->gcount();
        ch = ' ';
        peek = ' ';
        ++line;
        column = 1;
        tokenStartColumn = 1;
        return;
    }
    if (ch == '\n') {
        ++line;
        column = 1;
        return;
    }
    const std::int32_t old = column;
    column += 1;
    if (extra > 0) {
        // one token per character: a multi-byte character is one column per
        // continuation byte
        column = old + extra;
        tokenStartColumn = old;
        tokenStart = leadPosition;
    }
}

Location UlvarScanner::tokenLocation() const
{
    return Location(fileName, static_cast<int>(tokenStart), line, tokenStartColumn, line,
                    column - 1);
}

Location UlvarScanner::pointLocation(std::int64_t position) const
{
    const auto at = static_cast<int>(tokenStartColumn + (position - tokenStart));
    return Location(fileName, static_cast<int>(position), line, at, line, at);
}

std::unique_ptr<Token> UlvarScanner::make(TokenKind kind) const
{
    return std::make_unique<Token>(kind, tokenLocation());
}

std::unique_ptr<Token> UlvarScanner::makeUndefined(int byte) const
{
    auto token = make(TK_LexUndefined);
    token->character = static_cast<char>(byte);
    return token;
}

std::unique_ptr<Token> UlvarScanner::next()
{
    ch = ' ';
    while (isSpace(ch)) {
        advance(true);
        if (failed()) {
            return std::make_unique<Token>(
                TK_EOF, Location(fileName, static_cast<int>(charPos), line, column, line, column));
        }
        if (ch >= 0x80)
            return makeUndefined(ch);
    }
    tokenStart = charPos;
    tokenStartColumn = column - 1;

    if (ch == '"')
        return scanString();
    if (isDigit(ch) || (ch == '.' && isDigit(peek)))
        return scanNumber();
    if (isIdentifierStart(ch))
        return scanIdentifier();
    return scanOperator();
}

std::unique_ptr<Token> UlvarScanner::scanIdentifier()
{
    std::size_t length = 0;
    bool overflow = false;
    auto collect = [&](int c) {
        if (length < IdentifierCapacity - 1)
            m_identifierBuffer[length++] = static_cast<char>(c);
        else
            overflow = true;
    };

    collect(ch);
    while (isIdentifierChar(peek)) {
        advance(true);
        if (failed())
            break;
        collect(ch);
    }

    // "Mod::Fn(" is one name: a call of a routine of a named module. Anything
    // else after the colons is scanned again as separate tokens.
    if (!failed() && peek == ':') {
        const std::int64_t savedPosition = m_position;
        const std::int32_t savedLine = line;
        const std::int32_t savedColumn = column;
        const int savedCh = ch;
        const int savedPeek = peek;
        const std::size_t savedLength = length;
        const bool savedOverflow = overflow;

        bool qualified = false;
        advance(true);
        if (!failed() && peek == ':') {
            advance(true);
            collect(':');
            collect(':');
            if (!failed() && isIdentifierStart(peek)) {
                while (isIdentifierChar(peek)) {
                    advance(true);
                    if (failed())
                        break;
                    collect(ch);
                }
                qualified = !failed() && peek == '(';
            }
        }
        if (!qualified) {
            seek(savedPosition);
            line = savedLine;
            column = savedColumn;
            ch = savedCh;
            peek = savedPeek;
            length = savedLength;
            overflow = savedOverflow;
        }
    }

    const std::string_view text(m_identifierBuffer, length);
    const int keyword = keywordKind(text);
    std::unique_ptr<Token> token;
    if (keyword == TK_BoolLiteral) {
        token = make(TK_BoolLiteral);
        token->boolean = text == "true";
    } else if (keyword != 0) {
        token = make(static_cast<TokenKind>(keyword));
    } else {
        token = make(TK_Identifier);
        token->text = *strings->intern(text);
    }
    if (overflow)
        token->location.report(4, "identifier longer than 127 characters");
    return token;
}

std::unique_ptr<Token> UlvarScanner::scanNumber()
{
    if (failed())
        ThrowUnexpected(Source, __LINE__);

    const Location start(fileName, static_cast<int>(tokenStart), line, tokenStartColumn, line,
                         tokenStartColumn);
    std::size_t length = 0;
    bool overflow = false;
    auto append = [&](int c) {
        if (length < NumberCapacity - 1)
            m_numberBuffer[length++] = static_cast<char>(c);
        else
            overflow = true;
    };

    // ch, the first character, is taken; the rest is looked at before it is
    // taken, so the byte that ends a good literal stays in the input.
    bool integerLike = ch != '.';
    NumberRecognizer::reset(numberState);
    numberState = NumberRecognizer::next(numberState, NumberRecognizer::classify(ch));
    append(ch);
    std::int64_t consumed = 1;
    bool malformed = false;
    for (;;) {
        const auto next = input->peek();
        if (next == std::char_traits<char>::eof()) {
            malformed = !NumberRecognizer::isAccepting(numberState);
            break;
        }
        const int c = static_cast<unsigned char>(next);
        if (c == '.' || c == 'e' || c == 'E')
            integerLike = false;
        const int state = NumberRecognizer::next(numberState, NumberRecognizer::classify(c));
        if (state == 0) {
            if (!NumberRecognizer::isAccepting(numberState)) {
                malformed = true;
                // The offending byte goes with the bad literal, but a line end
                // must still count and a multi-byte character stays whole.
                if (c != '\n' && c < 0x80) {
                    readByte();
                    ++consumed;
                }
            }
            break;
        }
        readByte();
        ++consumed;
        numberState = state;
        append(c);
    }
    column = static_cast<std::int32_t>(tokenStartColumn + consumed);

    if (overflow)
        tokenLocation().report(4, "number literal longer than 511 characters");
    if (malformed) {
        start.report(22);
        return std::make_unique<Token>(TK_NumberLiteral, start);
    }

    double value = 0.0;
    const auto result = std::from_chars(m_numberBuffer, m_numberBuffer + length, value);
    if (result.ec == std::errc::result_out_of_range) {
        start.report(21);
        return std::make_unique<Token>(TK_NumberLiteral, start);
    }
    if (result.ec != std::errc())
        value = 0.0; // only a cut-off text fails here, and that was reported

    if (integerLike && value > LargestExactInteger) {
        start.report(23, "9007199254740991");
        auto token = std::make_unique<Token>(TK_NumberLiteral, start);
        token->number = value;
        return token;
    }
    auto token = make(TK_NumberLiteral);
    token->number = value;
    return token;
}

std::unique_ptr<Token> UlvarScanner::scanString()
{
    std::size_t length = 0;
    bool overflow = false;
    auto store = [&](int c) {
        if (length < StringCapacity - 1)
            m_stringBuffer[length++] = static_cast<char>(c);
        else
            overflow = true;
    };
    auto endsLine = [](int c) { return c == 0 || c == '\n' || c == '\r'; };

    for (;;) {
        advance(false);
        if (failed() || endsLine(ch) || ch == '"')
            break;
        if (ch != '\\') {
            store(ch);
            continue;
        }
        advance(false);
        if (failed() || endsLine(ch))
            break;
        if (const int escaped = chars::simpleEscape(ch); escaped >= 0) {
            store(escaped);
            continue;
        }
        switch (ch) {
        case 'x':
            break;
        default:
            pointLocation(charPos).report(20);
            continue;
        }
        // \x takes exactly two hexadecimal digits
        if (endsLine(peek))
            break;
        const std::int64_t digitPosition = charPos + 1;
        if (hexValue(peek) >= 0) {
            advance(false);
            const int first = hexValue(ch);
            if (!failed() && hexValue(peek) >= 0) {
                const int second = hexValue(peek);
                advance(false);
                store(first * 16 + second);
                continue;
            }
        }
        pointLocation(digitPosition).report(20);
    }

    std::unique_ptr<Token> token;
    if (!failed() && ch == '"') {
        column = static_cast<std::int32_t>(tokenStartColumn + (m_position - tokenStart));
        token = make(TK_StringLiteral);
    } else {
        const std::int64_t stop = charPos;
        const Location where = pointLocation(stop);
        where.report(18);
        if (!failed() && ch == '\n') {
            ++line;
            column = 1;
        } else {
            column = where.column + 1;
        }
        token = std::make_unique<Token>(TK_StringLiteral, where);
    }
    if (overflow)
        token->location.report(4, "string literal longer than 1023 bytes");
    // an escaped NUL ends the text
    token->text = *strings->intern(std::string_view(m_stringBuffer, strnlen(m_stringBuffer, length)));
    return token;
}

std::unique_ptr<Token> UlvarScanner::scanOperator()
{
    auto pair = [&](int second, TokenKind both, TokenKind single) {
        if (peek == second) {
            advance(true);
            return make(both);
        }
        return make(single);
    };
    switch (ch) {
    case '+':
        return pair('+', TK_PlusPlus, TK_Plus);
    case '-':
        return pair('-', TK_MinusMinus, TK_Minus);
    case ':':
        if (peek == ':') {
            advance(true);
            return make(TK_ColonColon);
        }
        return pair('=', TK_Assign, TK_Colon);
    case '<':
        return pair('=', TK_LessEqual, TK_Less);
    case '>':
        return pair('=', TK_GreaterEqual, TK_Greater);
    case '=':
        if (peek == '=') {
            advance(true);
            return make(TK_EqualEqual);
        }
        return makeUndefined('=');
    case '!':
        if (peek == '=') {
            advance(true);
            return make(TK_NotEqual);
        }
        return makeUndefined('!');
    case '.':
        if (peek == '.') {
            advance(true);
            advance(true);
            if (failed())
                return makeUndefined('.');
            if (ch == '.')
                return make(TK_Ellipsis);
            return makeUndefined(ch);
        }
        return make(TK_Dot);
    case '*':
        return make(TK_Star);
    case '/':
        return make(TK_Slash);
    case '(':
        return make(TK_LeftParen);
    case ')':
        return make(TK_RightParen);
    case '{':
        return make(TK_LeftBrace);
    case '}':
        return make(TK_RightBrace);
    case '[':
        return make(TK_LeftBracket);
    case ']':
        return make(TK_RightBracket);
    case ',':
        return make(TK_Comma);
    case ';':
        return make(TK_Semicolon);
    case '&':
        return make(TK_Ampersand);
    case '@':
        return make(TK_AT);
    default:
        return makeUndefined(ch);
    }
}

} // namespace ulvar
