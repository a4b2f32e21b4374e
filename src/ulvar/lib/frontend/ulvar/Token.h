#pragma once

#include "ulvar/lib/common/Location.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <variant>

namespace ulvar {

// Token codes; the numbers and the display names are fixed because messages
// quote the names and the name table is indexed by code.
enum TokenKind : std::int32_t {
    TK_EOF = 256,
    TK_LexError,
    TK_LexUndefined,
    TK_ALIAS,
    TK_ANYTYPE,
    TK_AT,
    TK_BACKWARD,
    TK_EXIT,
    TK_CONTINUE,
    TK_BOOL,
    TK_CASE,
    TK_CONST,
    TK_DEFAULT,
    TK_DIV,
    TK_ELSE,
    TK_ELSEIF,
    TK_ENDFOR,
    TK_ENDIF,
    TK_ENDSWITCH,
    TK_ENDWHILE,
    TK_END,
    TK_ENUM,
    TK_CATCH,
    TK_ENDCATCH,
    TK_FOR,
    TK_GOTO,
    TK_IF,
    TK_LABEL,
    TK_LOCAL,
    TK_MOD,
    TK_NUM,
    TK_OPAQUE,
    TK_PERS,
    TK_PROPERTY,
    TK_RECORD,
    TK_RETURN,
    TK_STRING,
    TK_SWITCH,
    TK_SHARED,
    TK_UNDO,
    TK_VOID,
    TK_WHILE, // 297
    TK_Ellipsis,
    TK_ColonColon,
    TK_Colon,
    TK_PlusPlus,
    TK_MinusMinus,
    TK_Less,
    TK_LessEqual,
    TK_Greater,
    TK_GreaterEqual,
    TK_EqualEqual,
    TK_NotEqual, // 308
    TK_NOT,
    TK_OR,
    TK_AND,
    TK_XOR,
    TK_R_OR,
    TK_R_AND,
    TK_R_XOR, // 315
    TK_Star,
    TK_Slash,
    TK_LeftParen,
    TK_RightParen,
    TK_LeftBrace,
    TK_RightBrace,
    TK_LeftBracket,
    TK_RightBracket,
    TK_Assign,
    TK_Plus,
    TK_Minus,
    TK_Comma,
    TK_Dot,
    TK_Semicolon,
    TK_Ampersand, // 330
    TK_BoolLiteral,
    TK_StringLiteral,
    TK_NumberLiteral,
    TK_Identifier, // 334
};

inline constexpr int TokenKindCount = TK_Identifier - TK_EOF + 1;

// Display name of a kind from 256 to 334; "lex error" for any other number.
std::string_view tokenKindName(int kind);

// The keyword kind of an identifier text (exact, case-sensitive), or 0.
// "true" and "false" give TK_BoolLiteral.
int keywordKind(std::string_view text);

// One scanned token; its payload's meaning follows the kind (the texts are
// views into the module's string table).
class Token {
public:
    Token(TokenKind kind, const Location& location) : location(location), kind(kind) {}

    std::string toString() const;

    bool is(TokenKind other) const { return kind == other; }
    bool isEof() const { return kind == TK_EOF; }
    bool isIdentifier() const { return kind == TK_Identifier; }
    // NUM, BOOL or STRING
    bool isPrimitiveType() const { return kind == TK_NUM || kind == TK_BOOL || kind == TK_STRING; }

    // the payload as its kind reads it; another kind's reads as empty
    std::string_view text() const { return held<std::string_view>(); }
    double number() const { return held<double>(); }
    bool boolean() const { return held<bool>(); }
    char character() const { return held<char>(); }

    Location location;
    TokenKind kind;
    // the one payload slot: the text of an identifier or a string literal, the
    // value of a number or a boolean literal, the byte of an undefined
    // character; an empty text for every other kind
    std::variant<std::string_view, double, bool, char> payload;

private:
    template <typename T>
    T held() const
    {
        const T* value = std::get_if<T>(&payload);
        return value ? *value : T();
    }
};

} // namespace ulvar
