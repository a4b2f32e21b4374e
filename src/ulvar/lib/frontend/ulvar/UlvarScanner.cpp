/*
 * Turns source bytes into tokens in one forward pass, looking one byte ahead and rewinding only
 * after a name followed by a colon. scan() skips blanks and comments, notes where the token starts
 * and picks a specialised scanner by ch and peek. These share the cursor m_next with line and
 * column; advance() keeps them all in step, while the faster paths move the cursor themselves and
 * then set what later code reads. Running out of input sets a flag that stays until seek() clears
 * it.
 */
#include "ulvar/lib/frontend/ulvar/UlvarScanner.h"

#include "ulvar/lib/BaseError.h"
#include "ulvar/lib/common/CharClass.h"
#include "ulvar/lib/common/private/StringTable.h"
#include "ulvar/lib/frontend/private/NumberRecognizer.h"

#include <charconv>
#include <cstring>
#include <istream>
#include <system_error>

namespace ulvar {

namespace {

constexpr std::string_view kUlvarScannerSource = "src/ulvar/lib/frontend/ulvar/UlvarScanner";
// This is 2^53 - 1. Up to here neighbouring integers have distinct doubles, while 2^53 + 1 would
// round to 2^53.
constexpr double LargestExactInteger = 9007199254740991.0;


} // namespace

UlvarScanner::UlvarScanner(const std::string* fileName, std::string_view text, StringTable* strings)
    : fileName(fileName), strings(strings), m_begin(text.data()), m_end(text.data() + text.size()),
      m_next(text.data())
{
    if (!strings)
        ThrowUnexpected(kUlvarScannerSource, __LINE__);
}

UlvarScanner::UlvarScanner(const std::string* fileName, std::istream* input, StringTable* strings)
    : fileName(fileName), strings(strings)
{
    if (!input || !strings)
        ThrowUnexpected(kUlvarScannerSource, __LINE__);
    // Taken before reading, which moves it. A stream that cannot tell its position gives -1, and
    // offsets then count from 0.
    const auto start = input->tellg();
    m_base = start < 0 ? 0 : static_cast<std::int64_t>(start);
    char block[65536];
    while (*input) {
        // A short last read sets the stream's fail state and so ends the loop; gcount() still
        // gives the bytes that arrived, so the tail is kept.
        input->read(block, sizeof block);
        m_owned.append(block, static_cast<std::size_t>(input->gcount()));
    }
    // Set only after the loop, because append() may move the string's storage as it grows.
    m_begin = m_owned.data();
    m_end = m_begin + m_owned.size();
    m_next = m_begin;
    charPos = m_base;
}

void UlvarScanner::seek(std::int64_t offset)
{
    // offset is on the scale of position(): with m_base 100, offset 105 is the sixth byte of the
    // text. Line, column, ch and peek are left for the caller to restore.
    m_next = m_begin + (offset - m_base);
    m_failed = false;
}

// Reads one byte into ch and looks at the next in peek, -1 at the end. With track it also counts
// lines and columns, joins multi-byte characters and turns a comment into a blank. When the input
// has run out, ch is -1 and peek is not updated.
void UlvarScanner::advance(bool track)
{
    charPos = position();
    const std::int64_t leadPosition = charPos;
    ch = readByte();
    if (m_failed)
        return;
    peek = peekByte();
    int extra = 0;
    if (track && ch >= 0x80) {
        // The high bits of the lead byte give the number of bytes to follow: one for 0xC3, two for
        // 0xE2, three for 0xF0. The loop leaves the last of them in ch.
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
            peek = peekByte();
        }
    }
    if (!track)
        return;
    if (ch == '/' && peek == '/') {
        // the rest of the line, its line feed included
        const void* end = std::memchr(m_next, '\n', static_cast<std::size_t>(m_end - m_next));
        // The blank put into ch keeps the loop in scan() going. A comment that ends the input
        // without a line feed counts as a line too.
        m_next = end ? static_cast<const char*>(end) + 1 : m_end;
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
        // scan() returns such a character before it sets the token start, so that is done here. At
        // column 5, a two-byte character leaves column at 6 and a three-byte one at 7.
        tokenStartColumn = old;
        tokenStart = leadPosition;
    }
}

// column already stands past the token, hence the - 1: a two-letter name at column 1 leaves column
// at 3 and ends at 2. Start and end share one line, so line must not move before the location is
// taken.
Location UlvarScanner::tokenLocation() const
{
    return Location(fileName, static_cast<int>(tokenStart), line, tokenStartColumn, line,
                    column - 1);
}

// Counts one column per byte from the token's start, so position has to be on the token's line.
// For a token at offset 10, column 3, offset 14 is column 7.
Location UlvarScanner::pointLocation(std::int64_t position) const
{
    const auto at = static_cast<int>(tokenStartColumn + (position - tokenStart));
    return Location(fileName, static_cast<int>(position), line, at, line, at);
}

Token UlvarScanner::makeUndefined(int byte) const
{
    // The scanner issues no diagnostic of its own here; the byte travels on in the payload.
    Token token = make(TK_LexUndefined);
    token.payload = static_cast<char>(byte);
    return token;
}

Token UlvarScanner::scan()
{
    // The previous token's last character may still be in ch; a blank makes the loop read at least
    // once.
    ch = ' ';
    while (chars::isSpace(ch)) {
        if (m_next != m_end && static_cast<unsigned char>(*m_next) < 0x80 && *m_next != '/'
            && *m_next != '\n') {
            // A blank inside a line, or the ASCII byte that starts a token
            // (neither a comment nor a line end): all that advance(true) does
            // for it.
            charPos = position();
            ch = static_cast<unsigned char>(*m_next++);
            peek = peekByte();
            ++column;
            continue;
        }
        advance(true);
        // Later calls end here again, since readByte() keeps failing until a seek().
        if (failed())
            return Token(TK_EOF, Location(fileName, static_cast<int>(charPos), line, column, line, column));
        if (ch >= 0x80)
            return makeUndefined(ch);
    }
    tokenStart = charPos;
    // The loop has already counted the token's first character, so its own column is one back.
    tokenStartColumn = column - 1;

    if (ch == '"')
        return scanString();
    // Looking at peek lets .5 start a number, while a dot before anything else goes on to
    // scanOperator().
    if (chars::isDigit(ch) || (ch == '.' && chars::isDigit(peek)))
        return scanNumber();
    if (chars::isIdentifierStart(ch))
        return scanIdentifier();
    return scanOperator();
}

Token UlvarScanner::scanIdentifier()
{
    // The name's bytes follow one another in the text from the token's start,
    // so the name is a view of the text; only its length is counted here.
    const char* const first = m_begin + (tokenStart - m_base);
    // Stops at 127, but the bytes beyond are still consumed: a 130-letter name gives one token
    // with its first 127 letters and no second token for the rest.
    std::size_t length = 0;
    bool overflow = false;
    auto collect = [&](int) {
        if (length < IdentifierCapacity - 1)
            ++length;
        else
            overflow = true;
    };

    collect(ch);
    // The rest of the name at once: its bytes are ASCII letters, digits and
    // underscores, which advance(true) would only count as columns.
    if (!failed()) {
        const char* end = m_next;
        while (end != m_end && chars::isIdentifierChar(static_cast<unsigned char>(*end)))
            ++end;
        if (end != m_next) {
            const std::size_t rest = static_cast<std::size_t>(end - m_next);
            // One letter is counted already, which leaves 126: a rest of 126 fits, one of 127 sets
            // overflow.
            const std::size_t room = IdentifierCapacity - 1 - length;
            overflow = rest > room;
            length += overflow ? room : rest;
            column += static_cast<std::int32_t>(end - m_next);
            m_next = end;
            // Leaves the members as advance(true) would after the last letter, which the colon
            // test below relies on.
            charPos = position() - 1;
            ch = static_cast<unsigned char>(end[-1]);
            peek = peekByte();
        }
    }

    // "Mod::Fn(" is one name: a call of a routine of a named module. Anything
    // else after the colons is scanned again as separate tokens.
    if (!failed() && peek == ':') {
        // The trial below changes all of these. For a:=1 it gives up after the first colon and for
        // a::b; at the semicolon; both go back to just after the a. The parenthesis that makes a
        // name qualified is only looked at and stays in the input.
        const std::int64_t savedPosition = position();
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
            while (!failed() && chars::isIdentifierChar(peek)) {
                advance(true);
                if (failed())
                    break;
                collect(ch);
            }
            qualified = !failed() && peek == '(';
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

    const std::string_view text(first, length);
    // 0 means that the text is no keyword, and only then is it interned. Among keywords only
    // TK_BoolLiteral gets a payload.
    const int keyword = keywordKind(text);
    Token token = make(keyword == 0 ? TK_Identifier : static_cast<TokenKind>(keyword));
    if (keyword == TK_BoolLiteral)
        token.payload = text == "true";
    else if (keyword == 0)
        token.payload = *strings->intern(text);
    if (overflow)
        token.location.report(4, "identifier longer than 127 characters");
    return token;
}

// Feeds the literal to a state machine byte by byte. It reads with peekByte() and readByte()
// directly, so ch and peek keep the values of the first character and column stands still until it
// is computed from consumed.
Token UlvarScanner::scanNumber()
{
    if (failed())
        ThrowUnexpected(kUlvarScannerSource, __LINE__);

    // Errors 21, 22 and 23 point at the first character alone; a good literal gets its full extent
    // from make().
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
        const int next = peekByte();
        if (next < 0) {
            malformed = !NumberRecognizer::isAccepting(numberState);
            break;
        }
        const int c = next;
        if (c == '.' || c == 'e' || c == 'E')
            integerLike = false;
        const int state = NumberRecognizer::next(numberState, NumberRecognizer::classify(c));
        // State 0 means that the literal cannot go on with c. If the text so far is a whole
        // number, c belongs to the next token; if not, the literal is malformed.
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
    // For 12.5 at column 1, consumed is 4 and column becomes 5. This has to come before
    // tokenLocation() and make(), which read it.
    column = static_cast<std::int32_t>(tokenStartColumn + consumed);

    if (overflow)
        tokenLocation().report(4, "number literal longer than 511 characters");
    if (malformed) {
        start.report(22);
        return Token(TK_NumberLiteral, start);
    }

    double value = 0.0;
    // from_chars needs no terminating NUL and ignores the locale, so the decimal point is a dot
    // everywhere. 1e999 is out of range.
    const auto result = std::from_chars(m_numberBuffer, m_numberBuffer + length, value);
    if (result.ec == std::errc::result_out_of_range) {
        start.report(21);
        return Token(TK_NumberLiteral, start);
    }
    if (result.ec != std::errc())
        value = 0.0; // only a cut-off text fails here, and that was reported

    // A dot or an exponent lifts this limit: 9007199254740992 is reported, 1e20 is not. The token
    // carries its value all the same.
    if (integerLike && value > LargestExactInteger) {
        start.report(23, "9007199254740991");
        Token token(TK_NumberLiteral, start);
        token.payload = value;
        return token;
    }
    Token token = make(TK_NumberLiteral);
    token.payload = value;
    return token;
}

// Gathers the text between the quotes with its escapes resolved. Untracked reading keeps // and
// multi-byte characters as they are. A line end, a NUL or the end of the input closes the literal
// with an error, and what was gathered so far still becomes the token's text.
Token UlvarScanner::scanString()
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
            // Both the backslash and this character are left out of the text.
            pointLocation(charPos).report(20);
            continue;
        }
        // \x takes exactly two hexadecimal digits
        if (endsLine(peek))
            break;
        // The error points here even when the second digit is the bad one. In \x4G the 4 is
        // consumed and dropped and G is then read as plain text; in \xG1 both G and 1 stay text.
        const std::int64_t digitPosition = charPos + 1;
        if (chars::hexValue(peek) >= 0) {
            advance(false);
            const int first = chars::hexValue(ch);
            if (!failed() && chars::hexValue(peek) >= 0) {
                const int second = chars::hexValue(peek);
                advance(false);
                // \x41 stores 4 * 16 + 1 = 65, the letter A.
                store(first * 16 + second);
                continue;
            }
        }
        pointLocation(digitPosition).report(20);
    }

    Location where = tokenLocation();
    if (!failed() && ch == '"') {
        // Untracked reading left column alone, so it comes from the offsets: "ab" at column 1
        // takes four bytes with its quotes, and column becomes 5.
        column = static_cast<std::int32_t>(tokenStartColumn + (position() - tokenStart));
        where = tokenLocation();
    } else {
        where = pointLocation(charPos);
        where.report(18);
        // The line feed is already consumed, so it must be counted here. After a carriage return
        // the line feed is still unread, and the next call counts it.
        if (!failed() && ch == '\n') {
            ++line;
            column = 1;
        } else {
            column = where.column + 1;
        }
    }
    Token token(TK_StringLiteral, where);
    if (overflow)
        token.location.report(4, "string literal longer than 1023 bytes");
    // an escaped NUL ends the text
    token.payload = *strings->intern(std::string_view(m_stringBuffer, strnlen(m_stringBuffer, length)));
    return token;
}

Token UlvarScanner::scanOperator()
{
    auto pair = [&](int second, TokenKind both, TokenKind single) {
        if (peek == second) {
            // Taken before make(), so that the token's location covers both characters.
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
            // The third byte is taken whatever it is; unless it is a dot too, the undefined token
            // carries that byte.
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
        // advance(true) has turned // into a blank, so only a slash before some other byte gets
        // here.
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
