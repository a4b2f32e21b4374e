/*
 * Feeds short Ulvar source texts to the scanner and checks the kinds, payloads, locations and
 * diagnostics that come back. Most tests go through scan(), which drains a scanner up to end of
 * file and returns the tokens together with what was reported; kinds() and messages() then reduce
 * that result to plain lists that compare in one step. Two tests build the scanner themselves, one
 * to read past the end of file and one to compare input from memory with input from a stream. The
 * last test drives the number automaton directly, without a scanner.
 */
#include "TestSupport.h"

#include "ulvar/lib/common/private/StringTable.h"
#include "ulvar/lib/frontend/private/NumberRecognizer.h"
#include "ulvar/lib/frontend/ulvar/UlvarScanner.h"

#include <gtest/gtest.h>

#include <cstring>

#include <sstream>
#include <string>
#include <vector>

using namespace ulvar;
using namespace ulvar::test;

namespace {

// Result of one scan() call. Token texts are views into the string table that scan() keeps, so a
// Scanned can be returned and stored freely.
struct Scanned {
    std::vector<Token> tokens; // end of file excluded
    std::vector<Reported> reported;
};

Scanned scan(const std::string& text)
{
    // The scanner takes the address of this name, and static storage keeps that address valid
    // after the function returns.
    static const std::string file = "scan.u";
    static StringTable strings; // texts must outlive the returned views
    // The client is never passed to the scanner, yet it collects its diagnostics, so it has to
    // exist before scanning starts and stay alive until the reports are copied out.
    RecordingClient client;
    std::istringstream input(text);
    UlvarScanner scanner(&file, &input, &strings);
    Scanned result;
    // The bound ends the loop even if the scanner never delivers end of file. It also means that a
    // text of 1000 or more tokens would come back cut, so sources used here must stay shorter.
    for (int guard = 0; guard < 1000; ++guard) {
        auto token = scanner.next();
        if (token->isEof())
            break;
        result.tokens.push_back(*token);
    }
    result.reported = client.reported;
    return result;
}

// Kinds are widened to int so that a row can list its expected TK_ constants as a plain vector.
std::vector<int> kinds(const Scanned& scanned)
{
    std::vector<int> result;
    for (const Token& token : scanned.tokens)
        result.push_back(token.kind);
    return result;
}

std::vector<std::string> messages(const Scanned& scanned)
{
    std::vector<std::string> result;
    for (const Reported& entry : scanned.reported)
        result.push_back(entry.message);
    return result;
}

} // namespace

TEST(Scanner, TokenKindsOfSmallSources)
{
    struct Case {
        std::string source;
        std::vector<int> kinds;
    };
    // A name followed by "::" becomes one identifier only when the rest runs straight up to "(":
    // "Mod::Fn(1)" gives four tokens, "Mod::Fn (1)" six. Keywords match in one exact case, so
    // PROPERTY, IF and true are recognized while Property, If and TRUE are identifiers. "..x"
    // yields a single undefined token that takes in the x too, and "<>" is two separate operators.
    const std::vector<Case> cases = {
        {"", {}},
        {"  \t\r\n // only a comment\n// another", {}},
        {"x//note", {TK_Identifier}},
        {"a / b", {TK_Identifier, TK_Slash, TK_Identifier}},
        {"property PROPERTY Property TRUE true If IF",
         {TK_PROPERTY, TK_Identifier, TK_Identifier, TK_Identifier, TK_BoolLiteral, TK_Identifier,
          TK_IF}},
        {"Mod::Fn(1)", {TK_Identifier, TK_LeftParen, TK_NumberLiteral, TK_RightParen}},
        {"Mod::x := 1",
         {TK_Identifier, TK_ColonColon, TK_Identifier, TK_Assign, TK_NumberLiteral}},
        {"Mod::Fn (1)",
         {TK_Identifier, TK_ColonColon, TK_Identifier, TK_LeftParen, TK_NumberLiteral,
          TK_RightParen}},
        {"a:=b", {TK_Identifier, TK_Assign, TK_Identifier}},
        {"a = b", {TK_Identifier, TK_LexUndefined, TK_Identifier}},
        {"a <> b", {TK_Identifier, TK_Less, TK_Greater, TK_Identifier}},
        {"a == b != c ! d", {TK_Identifier, TK_EqualEqual, TK_Identifier, TK_NotEqual,
                             TK_Identifier, TK_LexUndefined, TK_Identifier}},
        {"f(x, ...)", {TK_Identifier, TK_LeftParen, TK_Identifier, TK_Comma, TK_Ellipsis,
                       TK_RightParen}},
        {"..x", {TK_LexUndefined}},
        {"a.b", {TK_Identifier, TK_Dot, TK_Identifier}},
        {"++ -- + - <= >= : :: ; & @ * { } [ ]",
         {TK_PlusPlus, TK_MinusMinus, TK_Plus, TK_Minus, TK_LessEqual, TK_GreaterEqual, TK_Colon,
          TK_ColonColon, TK_Semicolon, TK_Ampersand, TK_AT, TK_Star, TK_LeftBrace, TK_RightBrace,
          TK_LeftBracket, TK_RightBracket}},
        {"R_OR R_AND R_XOR XOR NOT AND OR DIV MOD",
         {TK_R_OR, TK_R_AND, TK_R_XOR, TK_XOR, TK_NOT, TK_AND, TK_OR, TK_DIV, TK_MOD}},
        {"0x1F", {TK_NumberLiteral, TK_Identifier}},
        {"1-2", {TK_NumberLiteral, TK_Minus, TK_NumberLiteral}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.source);
        const Scanned scanned = scan(c.source);
        EXPECT_EQ(kinds(scanned), c.kinds);
        // Holds for the rows with TK_LexUndefined as well: an undefined character shows up only as
        // a token kind, and the scanner reports nothing for it.
        EXPECT_TRUE(scanned.reported.empty());
    }
}

TEST(Scanner, TextsAndPayloads)
{
    const Scanned qualified = scan("Mod::Fn(1)");
    ASSERT_EQ(qualified.tokens.size(), 4u);
    EXPECT_EQ(qualified.tokens[0].text(), "Mod::Fn");

    // the colons and whatever identifier characters follow them, up to "("
    for (const char* source : {"Mod::(1)", "Mod::2x(1)"}) {
        const Scanned called = scan(source);
        ASSERT_EQ(called.tokens.size(), 4u) << source;
        // The expected text is the part of the source before the parenthesis, so "Mod::" with 5
        // characters and "Mod::2x" with 7, although neither has a valid name after the colons.
        EXPECT_EQ(called.tokens[0].text(), std::string_view(source, std::strchr(source, '(') - source));
    }

    const Scanned split = scan("Mod::Fn (1)");
    EXPECT_EQ(split.tokens[0].text(), "Mod");
    EXPECT_EQ(split.tokens[2].text(), "Fn");
    // Columns count from 1: Mod takes 1 to 3, the colons 4 and 5, so Fn starts at 6.
    EXPECT_EQ(split.tokens[2].location.column, 6);

    const Scanned booleans = scan("true false");
    EXPECT_TRUE(booleans.tokens[0].boolean());
    EXPECT_FALSE(booleans.tokens[1].boolean());

    // There are no hexadecimal numbers: the literal ends after 0 because x cannot continue it, and
    // x1F starts an identifier at column 2.
    const Scanned hex = scan("0x1F");
    EXPECT_EQ(hex.tokens[0].number(), 0.0);
    EXPECT_EQ(hex.tokens[1].text(), "x1F");
    EXPECT_EQ(hex.tokens[1].location.column, 2);

    const Scanned dollar = scan("$");
    EXPECT_EQ(dollar.tokens[0].toString(), "'$'");
    EXPECT_EQ(scan("a = b").tokens[1].toString(), "'='");
    EXPECT_EQ(scan("abc").tokens[0].toString(), "identifier");
}

// Display names do not follow one quoting style: some symbols stand in double quotes, some in
// single quotes, and "@" stands bare. The exact spelling is checked for each.
TEST(Scanner, DisplayNames)
{
    EXPECT_EQ(tokenKindName(TK_EOF), "end of file");
    EXPECT_EQ(tokenKindName(TK_EXIT), "EXIT");
    EXPECT_EQ(tokenKindName(TK_PROPERTY), "PROPERTY");
    EXPECT_EQ(tokenKindName(TK_Ellipsis), "\"...\"");
    EXPECT_EQ(tokenKindName(TK_ColonColon), "\"::\"");
    EXPECT_EQ(tokenKindName(TK_Assign), "':='");
    EXPECT_EQ(tokenKindName(TK_LeftParen), "'('");
    EXPECT_EQ(tokenKindName(TK_AT), "@");
    EXPECT_EQ(tokenKindName(TK_Identifier), "identifier");
    EXPECT_EQ(tokenKindName(334), "identifier");
}

// Calling next() after the end must stay harmless and keep answering end of file. scan() stops at
// the first one, so the scanner is built here directly.
TEST(Scanner, EndOfFileRepeats)
{
    static const std::string file = "eof.u";
    StringTable strings;
    std::istringstream input("x");
    UlvarScanner scanner(&file, &input, &strings);
    EXPECT_EQ(scanner.next()->kind, TK_Identifier);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(scanner.next()->kind, TK_EOF);
}

// A text scanned where it lies in memory and the same text read from a
// stream that stands some bytes in give the same tokens, the stream's
// offsets counting from where it stood.
TEST(Scanner, TextInMemoryAndStreamAgree)
{
    static const std::string file = "same.u";
    // The sources mix valid code with an open string, an unknown escape, a malformed and an
    // imprecise number, a two-byte character and a name cut off after "::", so that both inputs
    // are also compared on error paths.
    const std::vector<std::string> sources = {
        "VAR x := Mod::Fn(1) + Mod::y; // note",
        "a//c\nb",
        "\"open\n\"esc\\q\" 1e x 9007199254740993 \xC3\xA9 ...$",
        "IF (a <= .5) x := 0x1F; ENDIF",
        "Mod::",
        "\"unterminated",
    };
    for (const std::string& source : sources) {
        SCOPED_TRACE(source);
        StringTable strings;
        std::vector<Token> viaText;
        std::vector<Reported> textReports;
        {
            // The block ends this client's life before fromStream is created, which keeps the
            // diagnostics of the two passes apart.
            RecordingClient fromText;
            UlvarScanner textScanner(&file, std::string_view(source), &strings);
            // The end of file token is stored before the condition is tested, so its location is
            // compared too. The size limit ends the loop if that token never comes.
            do
                viaText.push_back(textScanner.scan());
            while (!viaText.back().isEof() && viaText.size() < 100);
            textReports = fromText.reported;
        }

        RecordingClient fromStream;
        std::istringstream input("skip" + source);
        // Skips the four bytes of "skip" before the scanner sees the stream.
        input.seekg(4);
        UlvarScanner streamScanner(&file, &input, &strings);
        for (const Token& expected : viaText) {
            const auto token = streamScanner.next();
            EXPECT_EQ(token->kind, expected.kind);
            // Only the offset shifts: the first token has position 0 in memory and 4 in the
            // stream, while line and column start at 1 in both.
            EXPECT_EQ(token->location.position, expected.location.position + 4);
            EXPECT_EQ(token->location.line, expected.location.line);
            EXPECT_EQ(token->location.column, expected.location.column);
            EXPECT_EQ(token->location.endColumn, expected.location.endColumn);
            EXPECT_EQ(token->text(), expected.text());
            EXPECT_EQ(token->number(), expected.number());
        }
        ASSERT_EQ(fromStream.reported.size(), textReports.size());
        for (std::size_t i = 0; i < textReports.size(); ++i)
            EXPECT_EQ(fromStream.reported[i].message, textReports[i].message);
    }
}

TEST(Scanner, NumberLiterals)
{
    struct Case {
        std::string source;
        double value;
        std::vector<std::string> messages;
    };
    // 9007199254740991 is 2^53 - 1, the largest integer accepted silently. The next one is still
    // exact as a double but already draws the warning, while 90071992547409920.0 draws none
    // because it has a fraction part. 1e400 exceeds the range of a double, and "1e" lacks its
    // exponent digits; both still give a number token, with value 0.
    const std::vector<Case> cases = {
        {".5", 0.5, {}},
        {"5.", 5.0, {}},
        {"1e3", 1000.0, {}},
        {"1.5E+2", 150.0, {}},
        {"1.e5", 1e5, {}},
        {"12", 12.0, {}},
        {"9007199254740991", 9007199254740991.0, {}},
        {"9007199254740992", 9007199254740992.0,
         {"integer number that is bigger than 9007199254740991 will be truncated and lose precision"}},
        {"90071992547409920.0", 90071992547409920.0, {}},
        {"1e400", 0.0, {"number is out of range"}},
        {"1e", 0.0, {"number format is incorrect"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.source);
        const Scanned scanned = scan(c.source);
        ASSERT_EQ(scanned.tokens.size(), 1u);
        EXPECT_EQ(scanned.tokens[0].kind, TK_NumberLiteral);
        EXPECT_EQ(scanned.tokens[0].number(), c.value);
        EXPECT_EQ(messages(scanned), c.messages);
    }
    const Scanned warned = scan("  9007199254740992");
    ASSERT_EQ(warned.reported.size(), 1u);
    EXPECT_EQ(warned.reported[0].level, DiagnosticLevel::Warning);
    // The two leading blanks put the literal, and so the warning, at column 3.
    EXPECT_EQ(warned.reported[0].location.column, 3);
}

TEST(Scanner, MalformedNumberIsReportedAtItsStartAndScanningGoesOn)
{
    const Scanned scanned = scan("1e x := .5");
    ASSERT_EQ(scanned.reported.size(), 1u);
    EXPECT_EQ(scanned.reported[0].message, "number format is incorrect");
    EXPECT_EQ(scanned.reported[0].location.column, 1);
    // The report covers just the first character of the literal, not the whole of "1e".
    EXPECT_EQ(scanned.reported[0].location.endColumn, 1);
    ASSERT_EQ(kinds(scanned),
              (std::vector<int>{TK_NumberLiteral, TK_Identifier, TK_Assign, TK_NumberLiteral}));
    EXPECT_EQ(scanned.tokens[3].number(), 0.5);
    // columns stay right after the bad literal
    EXPECT_EQ(scanned.tokens[1].location.column, 4);
    EXPECT_EQ(scanned.tokens[3].location.column, 9);

    // a malformed literal at a line end keeps the line count
    const Scanned lines = scan("1e\nx");
    ASSERT_EQ(lines.tokens.size(), 2u);
    EXPECT_EQ(lines.tokens[1].location.line, 2);
    EXPECT_EQ(lines.tokens[1].location.column, 1);
}

TEST(Scanner, StringLiterals)
{
    struct Case {
        std::string source;
        std::string text;
        std::vector<std::string> messages;
        int column; // of the first diagnostic, 0 for none
    };
    // An unknown escape drops the backslash and the letter: "a\qb" gives ab, reported at column 4,
    // where the q stands. A broken \x escape is reported right after the x, also column 4; the
    // digit read so far is lost, but the g stays in the text. \x00 ends the text, so the b after
    // it is gone. An unterminated string keeps its text and is reported one column past its last
    // character.
    const std::vector<Case> cases = {
        {R"("abc")", "abc", {}, 0},
        {R"("a\qb")", "ab", {"unknown escape character"}, 4},
        {R"("\x41")", "A", {}, 0},
        {R"("\x4g")", "g", {"unknown escape character"}, 4},
        {R"("\xg")", "g", {"unknown escape character"}, 4},
        {R"("\t\"\\")", "\t\"\\", {}, 0},
        {R"("a\x00b")", "a", {}, 0},
        {"\"caf\xC3\xA9\"", "caf\xC3\xA9", {}, 0},
        {"\"abc", "abc", {"unexpected stop of string literal"}, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.source);
        const Scanned scanned = scan(c.source);
        ASSERT_EQ(scanned.tokens.size(), 1u);
        EXPECT_EQ(scanned.tokens[0].kind, TK_StringLiteral);
        EXPECT_EQ(scanned.tokens[0].text(), c.text);
        EXPECT_EQ(messages(scanned), c.messages);
        // A row with a nonzero column must also list a message, since the first report is read
        // here.
        if (c.column)
            EXPECT_EQ(scanned.reported[0].location.column, c.column);
    }

    const Scanned closed = scan(R"(x := "ab";)");
    EXPECT_EQ(closed.tokens[2].location.column, 6);
    // The end column is inclusive and counts the closing quote: the literal spans 6 to 9 and the
    // semicolon follows at 10.
    EXPECT_EQ(closed.tokens[2].location.endColumn, 9);
    EXPECT_EQ(closed.tokens[3].location.column, 10);

    // An open string stops at the line end without taking in the next line, so next is scanned as
    // usual.
    const Scanned open = scan("\"abc\nnext");
    ASSERT_EQ(open.tokens.size(), 2u);
    EXPECT_EQ(open.tokens[0].text(), "abc");
    EXPECT_EQ(open.tokens[1].location.line, 2);
    EXPECT_EQ(open.tokens[1].location.column, 1);
}

TEST(Scanner, NonAsciiCharacters)
{
    const Scanned two = scan("\xC3\xA9 x");
    ASSERT_EQ(kinds(two), (std::vector<int>{TK_LexUndefined, TK_Identifier}));
    // An undefined ASCII character prints as itself in quotes, such as '$', but a multi-byte one
    // gets this general name.
    EXPECT_EQ(two.tokens[0].toString(), "lex undefined");
    EXPECT_EQ(two.tokens[0].location.column, 1);
    EXPECT_EQ(two.tokens[0].location.position, 0);
    // A multi-byte character gives one token and advances the column by one less than its byte
    // count: two bytes move it by 1, so with the blank x stands at 3; the three bytes below move
    // it by 2, so x stands at 4.
    EXPECT_EQ(two.tokens[1].location.column, 3);

    const Scanned three = scan("\xE2\x82\xAC x");
    ASSERT_EQ(kinds(three), (std::vector<int>{TK_LexUndefined, TK_Identifier}));
    EXPECT_EQ(three.tokens[1].location.column, 4);
    EXPECT_TRUE(three.reported.empty());
}

TEST(Scanner, OverLongLiteralsAreReportedAndCut)
{
    // An over-long literal is cut but read to its end, so the surplus does not come back as
    // further tokens, and it is reported once. Of 300 letters 127 remain, and the next token is y.
    const std::string longName(300, 'n');
    const Scanned name = scan(longName + " y");
    ASSERT_EQ(name.tokens.size(), 2u);
    EXPECT_EQ(name.tokens[0].text(), std::string(127, 'n'));
    EXPECT_EQ(name.tokens[1].text(), "y");
    EXPECT_EQ(messages(name),
              (std::vector<std::string>{"unexpected identifier longer than 127 characters"}));

    const Scanned text = scan("\"" + std::string(5000, 's') + "\";");
    ASSERT_EQ(text.tokens.size(), 2u);
    EXPECT_EQ(text.tokens[0].text().size(), 1023u);
    EXPECT_EQ(text.tokens[1].kind, TK_Semicolon);
    EXPECT_EQ(messages(text),
              (std::vector<std::string>{"unexpected string literal longer than 1023 bytes"}));

    // The literal has 603 characters, above the limit of 511. Only the single report and the token
    // after it are checked, not the value.
    const Scanned number = scan("0." + std::string(600, '0') + "1;");
    ASSERT_EQ(number.tokens.size(), 2u);
    EXPECT_EQ(number.tokens[1].kind, TK_Semicolon);
    EXPECT_EQ(messages(number),
              (std::vector<std::string>{"unexpected number literal longer than 511 characters"}));
}

TEST(NumberRecognizer, EndsAndJudgesLiterals)
{
    // runs the automaton over the text; answers the accepted length, or -1 for
    // a malformed literal
    auto recognize = [](std::string_view text) {
        int state = 0;
        NumberRecognizer::reset(state);
        for (std::size_t i = 0; i < text.size(); ++i) {
            const int next = NumberRecognizer::next(state, NumberRecognizer::classify(text[i]));
            // 0 means that the character cannot continue the literal. The verdict then rests on
            // the state before it, which is why state is not overwritten yet: "12x" stops at index
            // 2 in an accepting state and gives 2, while "1e " stops after the e and gives -1.
            if (next == 0)
                return NumberRecognizer::isAccepting(state) ? static_cast<int>(i) : -1;
            state = next;
        }
        return NumberRecognizer::isAccepting(state) ? static_cast<int>(text.size()) : -1;
    };
    struct Case {
        std::string_view text;
        int length;
    };
    // A sign is accepted at the start or right after the exponent letter, so "-3" gives 2 and
    // "2.5E-3" gives 6, but "1-2" ends after one character. A dot needs a digit on at least one
    // side: "12." and ".5" pass, "." and "-." do not.
    const Case cases[] = {
        {"12x", 2}, {"1.e5", 4}, {"1e ", -1}, {"..", -1}, {"1-2", 1}, {"-3", 2},
        {"2.5E-3", 6}, {".5", 2}, {"12.", 3}, {".", -1}, {"1e+", -1}, {"-.", -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text));
        EXPECT_EQ(recognize(c.text), c.length);
    }
    // next() takes a character class instead of the character, so these numbers are part of the
    // contract between the two functions.
    EXPECT_EQ(NumberRecognizer::classify('7'), 0);
    EXPECT_EQ(NumberRecognizer::classify('E'), 2);
    EXPECT_EQ(NumberRecognizer::classify('-'), 3);
    EXPECT_EQ(NumberRecognizer::classify('x'), 4);
}
