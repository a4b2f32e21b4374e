/*
 * Maps between token kinds, their display names and the keyword spellings. keywordKind() goes from
 * source text to kind, tokenKindName() from kind to the name shown in messages, and
 * Token::toString() adds the one case where the character itself is shown. The tables are
 * constant; the lookup index over the keywords is built once, on first use.
 */
#include "ulvar/lib/frontend/ulvar/Token.h"

#include <array>
#include <iterator>
#include <vector>

namespace ulvar {

namespace {

// Must follow the order of TokenKind, since the position is the kind minus TK_EOF: TK_ALIAS is 259
// and finds its name at index 3. A missing entry would still compile and shift every later name.
constexpr std::array<std::string_view, TokenKindCount> Names = {
    "end of file", "lex error", "lex undefined", "ALIAS", "ANYTYPE", "@", "BACKWARD", "EXIT",
    "CONTINUE", "BOOL", "CASE", "CONST", "DEFAULT", "DIV", "ELSE", "ELSEIF", "ENDFOR", "ENDIF",
    "ENDSWITCH", "ENDWHILE", "END", "ENUM", "CATCH", "ENDCATCH", "FOR", "GOTO", "IF", "LABEL",
    "LOCAL", "MOD", "NUM", "OPAQUE", "PERS", "PROPERTY", "RECORD", "RETURN", "STRING", "SWITCH",
    "SHARED", "UNDO", "VOID", "WHILE",
    "\"...\"", "\"::\"", "':'", "\"++\"", "\"--\"", "'<'", "\"<=\"", "'>'", "\">=\"", "\"==\"",
    "\"!=\"",
    "NOT", "OR", "AND", "XOR", "R_OR", "R_AND", "R_XOR",
    "'*'", "'/'", "'('", "')'", "'{'", "'}'", "'['", "']'", "':='", "'+'", "'-'", "','", "'.'",
    "';'", "'&'",
    "boolean literal", "string literal", "number literal", "identifier"};

struct TokenKeyword {
    std::string_view text;
    int kind;
};

// Entries may stand in any order, as the spellings are all different. Matching is exact, so
// property counts only in lower case.
constexpr TokenKeyword kTokenKeywords[] = {
    {"ALIAS", TK_ALIAS},       {"ANYTYPE", TK_ANYTYPE},   {"BACKWARD", TK_BACKWARD},
    {"EXIT", TK_EXIT},         {"CONTINUE", TK_CONTINUE}, {"BOOL", TK_BOOL},
    {"CASE", TK_CASE},         {"CONST", TK_CONST},       {"DEFAULT", TK_DEFAULT},
    {"DIV", TK_DIV},           {"ELSE", TK_ELSE},         {"ELSEIF", TK_ELSEIF},
    {"ENDFOR", TK_ENDFOR},     {"ENDIF", TK_ENDIF},       {"ENDSWITCH", TK_ENDSWITCH},
    {"ENDWHILE", TK_ENDWHILE}, {"END", TK_END},           {"ENUM", TK_ENUM},
    {"CATCH", TK_CATCH},       {"ENDCATCH", TK_ENDCATCH}, {"FOR", TK_FOR},
    {"GOTO", TK_GOTO},         {"IF", TK_IF},             {"LABEL", TK_LABEL},
    {"LOCAL", TK_LOCAL},       {"MOD", TK_MOD},           {"NUM", TK_NUM},
    {"OPAQUE", TK_OPAQUE},     {"PERS", TK_PERS},         {"property", TK_PROPERTY},
    {"RECORD", TK_RECORD},     {"RETURN", TK_RETURN},     {"STRING", TK_STRING},
    {"SWITCH", TK_SWITCH},     {"SHARED", TK_SHARED},     {"UNDO", TK_UNDO},
    {"VOID", TK_VOID},         {"WHILE", TK_WHILE},       {"NOT", TK_NOT},
    {"OR", TK_OR},             {"AND", TK_AND},           {"XOR", TK_XOR},
    {"R_OR", TK_R_OR},         {"R_AND", TK_R_AND},       {"R_XOR", TK_R_XOR},
    {"true", TK_BoolLiteral},  {"false", TK_BoolLiteral},
};

static_assert(std::size(kTokenKeywords) == 47);

} // namespace

// The range test comes first because the subtraction below would otherwise index outside the
// table.
std::string_view tokenKindName(int kind)
{
    if (kind < TK_EOF || kind > TK_Identifier)
        return Names[TK_LexError - TK_EOF];
    return Names[static_cast<std::size_t>(kind - TK_EOF)];
}

int keywordKind(std::string_view text)
{
    // Every name of a source passes here: only the keywords that share its
    // first byte are compared.
    struct Groups {
        // One list per ASCII first byte; the pointers stay valid because the keyword table is
        // static.
        std::array<std::vector<const TokenKeyword*>, 128> byFirst;
        Groups()
        {
            for (const TokenKeyword& keyword : kTokenKeywords)
                byFirst[static_cast<unsigned char>(keyword.text[0])].push_back(&keyword);
        }
    };
    static const Groups groups;
    // Must precede the lookup: an empty text has no first byte, and one of 128 or more has no
    // list.
    if (text.empty() || static_cast<unsigned char>(text[0]) >= 128)
        return 0;
    // For ELSE only the keywords starting with E are compared.
    for (const TokenKeyword* keyword : groups.byFirst[static_cast<unsigned char>(text[0])]) {
        if (keyword->text == text)
            return keyword->kind;
    }
    return 0;
}

std::string Token::toString() const
{
    // printable in the classic locale: 0x20 to 0x7E
    const auto byte = static_cast<unsigned char>(character());
    // A kind without a character payload reads as byte 0 and gets its table name, as does an
    // unprintable byte.
    if (kind == TK_LexUndefined && byte >= 0x20 && byte <= 0x7E)
        return std::string{'\'', character(), '\''};
    return std::string(tokenKindName(kind));
}

} // namespace ulvar
