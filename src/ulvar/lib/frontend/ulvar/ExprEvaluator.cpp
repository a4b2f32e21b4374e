/*
 * Turns the text of a debugger expression into a value in one pass, with no tree in between.
 * ExprScanner reads bytes from the stream and hands out one token per next() call. ExprEvaluator
 * pulls tokens through advance() and computes while it descends from orOperand() to primary(), the
 * loosest operators first. An empty optional from a lower level ends the evaluation. Names are
 * resolved in variable(), first against the frame's function, then its module. The evaluator
 * refers to the scanner and the scanner to the stream, so both must outlive it.
 */
#include "ulvar/lib/frontend/ulvar/ExprEvaluator.h"

#include "ulvar/lib/basic/Function.h"
#include "ulvar/lib/basic/Module.h"
#include "ulvar/lib/basic/Type.h"
#include "ulvar/lib/basic/Var.h"
#include "ulvar/lib/basic/private/Field.h"
#include "ulvar/lib/basic/private/FunctionPrivate.h"
#include "ulvar/lib/basic/private/ModulePrivate.h"
#include "ulvar/lib/basic/private/TypePrivate.h"
#include "ulvar/lib/common/Arena.h"
#include "ulvar/lib/common/CharClass.h"
#include "ulvar/lib/vmcore/Operand.h"
#include "ulvar/lib/vmcore/private/ExecuteContext.h"

#include <cstring>
#include <istream>
#include <locale>

namespace ulvar {

namespace {

// Compared by exact, case-sensitive text in scanIdentifier(); a name that matches no entry can
// still be a variable or a field.
struct EvaluatorKeyword {
    std::string_view text;
    TokenKind kind;
};

// the keywords an expression can meet; NOT, XOR, DIV and MOD are names here
constexpr EvaluatorKeyword kEvaluatorKeywords[] = {
    {"ALIAS", TK_ALIAS},   {"ANYTYPE", TK_ANYTYPE}, {"AND", TK_AND},         {"BACKWARD", TK_BACKWARD},
    {"BOOL", TK_BOOL},     {"CASE", TK_CASE},       {"CONST", TK_CONST},     {"DEFAULT", TK_DEFAULT},
    {"ELSE", TK_ELSE},     {"ENUM", TK_ENUM},       {"EXIT", TK_EXIT},       {"FOR", TK_FOR},
    {"IF", TK_IF},         {"LOCAL", TK_LOCAL},     {"NUM", TK_NUM},         {"OPAQUE", TK_OPAQUE},
    {"OR", TK_OR},         {"PERS", TK_PERS},       {"RETURN", TK_RETURN},   {"RECORD", TK_RECORD},
    {"STRING", TK_STRING}, {"SWITCH", TK_SWITCH},   {"SHARED", TK_SHARED},   {"UNDO", TK_UNDO},
    {"VOID", TK_VOID},     {"WHILE", TK_WHILE},
};

// Parentheses, index brackets and unary signs count together: 200 open levels still evaluate, the
// 201st gives no result.
constexpr int MaxDepth = 200;

constexpr bool isEvaluatorNameStart(int c) { return chars::isIdentifierStart(c); }
constexpr bool isEvaluatorNameChar(int c) { return chars::isIdentifierChar(c); }

// Tests realType(), not type(), and a value without one matches nothing, so callers need no null
// check of their own.
bool isKind(const Value& value, bool (Type::*test)() const)
{
    Type* real = value.realType();
    return real && (real->*test)();
}

// both operands of an arithmetic, comparison or logical operator
bool sameTypes(const Value& left, const Value& right, bool (Type::*leftTest)() const)
{
    // Only left goes through leftTest; right must have a type equivalent to left's. The operators
    // depend on this check before they call getNum() or getBool().
    Type* a = left.type();
    Type* b = right.type();
    return a && b && a->isEquivalent(b) && isKind(left, leftTest);
}

} // namespace

// --- scanner ------------------------------------------------------------------------

ExprScanner::ExprScanner(ExecuteContext* context, std::istream* input,
                         std::pmr::memory_resource* scratch)
    : context(context), input(input), scratch(scratch)
{
    // numbers are read by the stream: never in the user's locale
    if (input)
        input->imbue(std::locale::classic());
}

// Keeps ch as the byte just consumed and peek as the one after it, still in the stream.
// Two-character tokens are decided on peek without having to put anything back.
void ExprScanner::readByte()
{
    ch = input->get();
    peek = input->peek();
}

std::unique_ptr<Token> ExprScanner::make(TokenKind kind) const
{
    return std::make_unique<Token>(kind, location);
}

// Tokens carry views, so the text must leave the scanner's stack buffer before the scan method
// returns. The copy has a NUL after it that the returned view does not count.
std::string_view ExprScanner::copyText(std::string_view text) const
{
    char* copy = nullptr;
    if (scratch) {
        copy = static_cast<char*>(scratch->allocate(text.size() + 1, 1));
        std::memcpy(copy, text.data(), text.size());
        copy[text.size()] = '\0';
    } else if (context) {
        copy = context->arena()->copyString(text);
    } else {
        return {};
    }
    return std::string_view(copy, text.size());
}

// Skips white space, then picks the scan method by the first byte. On entry to that method ch is
// the token's first byte, already consumed.
std::unique_ptr<Token> ExprScanner::next()
{
    if (!input)
        return make(TK_EOF);
    // Drops the last byte of the previous token and forces at least one read; the byte then in
    // peek is still in the stream, so nothing is lost.
    ch = ' ';
    while (chars::isSpace(ch))
        readByte();
    if (ch == std::char_traits<char>::eof())
        return make(TK_EOF);
    // The digit and name tests below therefore see only values under 0x80.
    if (ch >= 0x80)
        return make(TK_LexUndefined);
    if (ch == '"')
        return scanString();
    // Has to come before scanOperator(): .5 is a number, while the point in r.x is followed by a
    // letter and becomes TK_Dot.
    if (chars::isDigit(ch) || (ch == '.' && chars::isDigit(peek)))
        return scanNumber();
    if (isEvaluatorNameStart(ch))
        return scanIdentifier();
    return scanOperator();
}

std::unique_ptr<Token> ExprScanner::scanIdentifier()
{
    char buffer[IdentifierCapacity];
    std::size_t length = 0;
    bool overflow = false;
    auto collect = [&](int c) {
        // One place stays reserved, so 127 characters fit and a name of 128 overflows. The surplus
        // is still consumed, which keeps the rest of the name from turning into a second token.
        if (length < IdentifierCapacity - 1)
            buffer[length++] = static_cast<char>(c);
        else
            overflow = true;
    };
    collect(ch);
    // Looks at peek, not ch, so that the first byte after the name stays in the stream for the
    // next token.
    while (isEvaluatorNameChar(peek)) {
        readByte();
        collect(ch);
    }
    // a longer name is no variable's: the evaluation fails
    if (overflow)
        return make(TK_LexError);
    const std::string_view text(buffer, length);
    for (const EvaluatorKeyword& keyword : kEvaluatorKeywords) {
        if (keyword.text == text)
            return make(keyword.kind);
    }
    // The two literals are lower case only; TRUE would go on as an ordinary identifier.
    if (text == "true" || text == "false") {
        auto token = make(TK_BoolLiteral);
        token->payload = text == "true";
        return token;
    }
    auto token = make(TK_Identifier);
    token->payload = copyText(text);
    return token;
}

std::unique_ptr<Token> ExprScanner::scanNumber()
{
    // The first byte was already consumed by next(), so it goes back and the stream extracts the
    // whole number. unget() also clears the end-of-file flag that peeking past a final digit sets.
    input->unget();
    double number = 0;
    if (!(*input >> number)) {
        // A failed extraction leaves the stream in an error state in which each later read reports
        // the end of input; clearing it lets scanning go on.
        input->clear();
        number = 0;
    }
    auto token = make(TK_NumberLiteral);
    token->payload = number;
    return token;
}

// Reads up to the closing quote, which is consumed but not stored. A line end, a NUL byte or the
// end of the input ends the literal as well.
std::unique_ptr<Token> ExprScanner::scanString()
{
    char buffer[StringCapacity];
    std::size_t length = 0;
    bool overflow = false;
    auto store = [&](int c) {
        if (length < StringCapacity - 1)
            buffer[length++] = static_cast<char>(c);
        else
            overflow = true;
    };
    constexpr int End = std::char_traits<char>::eof();
    auto endsLiteral = [](int c) { return c == End || c == 0 || c == '\n' || c == '\r'; };

    for (;;) {
        readByte();
        if (endsLiteral(ch) || ch == '"')
            break;
        // Ordinary bytes are stored as they are; only a backslash goes on to the escape handling
        // below.
        if (ch != '\\') {
            store(ch);
            continue;
        }
        readByte();
        if (endsLiteral(ch))
            break;
        if (const int escaped = chars::simpleEscape(ch); escaped >= 0) {
            store(escaped);
            continue;
        }
        // The break for x leaves just the switch and reaches the digit handling, while continue
        // goes on with the next byte of the literal.
        switch (ch) {
        case 'x':
            break;
        default:
            continue; // an unknown escape stores nothing
        }
        // \x takes exactly two hexadecimal digits, else it stores nothing
        if (peek == 0 || peek == '\n' || peek == '\r')
            break;
        // Both digits are checked through peek before they are consumed. With \x4g the 4 is
        // consumed and dropped, and g is then read as an ordinary character.
        if (chars::hexValue(peek) >= 0) {
            readByte();
            const int first = chars::hexValue(ch);
            if (chars::hexValue(peek) >= 0) {
                const int second = chars::hexValue(peek);
                readByte();
                // For \x41 this stores 4 * 16 + 1 = 65, the letter A.
                store(first * 16 + second);
            }
        }
    }
    // Tested after the loop, so a text of more than 1023 bytes is consumed up to its end and gives
    // one error token, not a shortened string.
    if (overflow)
        return make(TK_LexError);
    // For ab\x00cd the buffer holds five bytes and the payload is ab.
    auto token = make(TK_StringLiteral);
    // an escaped NUL ends the text
    token->payload = copyText(std::string_view(buffer, strnlen(buffer, length)));
    return token;
}

std::unique_ptr<Token> ExprScanner::scanOperator()
{
    // Consumes the second character only when it completes the pair: for <= one token covers both,
    // for <5 the 5 stays in the stream.
    auto pair = [&](int second, TokenKind both, TokenKind single) {
        if (peek == second) {
            readByte();
            return make(both);
        }
        return make(single);
    };
    switch (ch) {
    case '+': return pair('+', TK_PlusPlus, TK_Plus);
    case '-': return pair('-', TK_MinusMinus, TK_Minus);
    case ':': return pair(':', TK_ColonColon, TK_Colon);
    case '<': return pair('=', TK_LessEqual, TK_Less);
    case '>': return pair('=', TK_GreaterEqual, TK_Greater);
    case '=': return pair('=', TK_EqualEqual, TK_Assign);
    case '&': return pair('&', TK_AND, TK_Ampersand);
    case '!':
        if (peek == '=') {
            readByte();
            return make(TK_NotEqual);
        }
        return make(TK_LexUndefined);
    case '.':
        // The first read moves to the second point, the next one to whatever follows it; only a
        // third point there makes an ellipsis.
        if (peek == '.') {
            readByte();
            readByte();
            return make(ch == '.' ? TK_Ellipsis : TK_LexUndefined);
        }
        return make(TK_Dot);
    case '*': return make(TK_Star);
    case '/': return make(TK_Slash);
    case '(': return make(TK_LeftParen);
    case ')': return make(TK_RightParen);
    case '{': return make(TK_LeftBrace);
    case '}': return make(TK_RightBrace);
    case '[': return make(TK_LeftBracket);
    case ']': return make(TK_RightBracket);
    case ',': return make(TK_Comma);
    case ';': return make(TK_Semicolon);
    default: return make(TK_LexUndefined);
    }
}

// --- evaluator ----------------------------------------------------------------------

ExprEvaluator::ExprEvaluator(ExprScanner& scanner, ExecuteContext* context, Frame* frame)
    : scanner(scanner), context(context), frame(frame)
{
    // The first call only fills next; the second moves that token into current, where the parsing
    // methods look.
    advance();
    advance();
}

// Destroys the old current token, so callers take its kind, number or text before they call this.
void ExprEvaluator::advance()
{
    current = std::move(next);
    next = scanner.next();
}

// Failures reach the caller as an empty result in two ways: an empty optional handed up by the
// levels below, or an exception caught here.
std::optional<Value> ExprEvaluator::evaluate()
{
    try {
        return orOperand();
    } catch (...) {
        // whatever went wrong inside the value operations: no result
        return std::nullopt;
    }
}

std::optional<Value> ExprEvaluator::orOperand()
{
    std::optional<Value> left = andOperand();
    while (left && is(TK_OR)) {
        advance();
        // The right side is evaluated even when left is already true, because evaluating is also
        // what moves past its tokens. So true OR 1/0 gives no result.
        std::optional<Value> right = andOperand();
        if (!right || !sameTypes(*left, *right, &Type::isBool))
            return std::nullopt;
        left = Value(left->getBool() || right->getBool());
    }
    return left;
}

std::optional<Value> ExprEvaluator::andOperand()
{
    std::optional<Value> left = equality();
    while (left && is(TK_AND)) {
        advance();
        // As with OR there is no shortcut: a right side that fails makes the whole expression
        // fail, even after a false left side.
        std::optional<Value> right = equality();
        if (!right || !sameTypes(*left, *right, &Type::isBool))
            return std::nullopt;
        left = Value(left->getBool() && right->getBool());
    }
    return left;
}

// Takes at most one comparison, not a chain: in (1 == 1 == true) the second == stands where the
// closing parenthesis is expected, and the evaluation fails. Operand types are not checked here
// but left to the operators of Value.
std::optional<Value> ExprEvaluator::equality()
{
    std::optional<Value> left = relational();
    if (!left || !(is(TK_EqualEqual) || is(TK_NotEqual)))
        return left;
    const bool equal = is(TK_EqualEqual);
    advance();
    std::optional<Value> right = relational();
    if (!right)
        return std::nullopt;
    return Value(equal ? *left == *right : *left != *right);
}

std::optional<Value> ExprEvaluator::relational()
{
    std::optional<Value> left = additive();
    if (!left)
        return left;
    // Saved before advance() replaces the token, since the switch below still needs it. Like
    // equality(), this level takes one operator and does not loop.
    const TokenKind kind = current ? current->kind : TK_EOF;
    if (kind != TK_Less && kind != TK_LessEqual && kind != TK_Greater && kind != TK_GreaterEqual)
        return left;
    advance();
    std::optional<Value> right = additive();
    if (!right || !sameTypes(*left, *right, &Type::isNum))
        return std::nullopt;
    const double a = left->getNum();
    const double b = right->getNum();
    switch (kind) {
    case TK_Less: return Value(a < b);
    case TK_LessEqual: return Value(a <= b);
    case TK_Greater: return Value(a > b);
    default: return Value(a >= b);
    }
}

// Folds from the left, so 10 - 4 - 3 becomes 6 - 3 and then 3. Each round checks the types again
// against the result so far.
std::optional<Value> ExprEvaluator::additive()
{
    std::optional<Value> left = multiplicative();
    while (left && (is(TK_Plus) || is(TK_Minus))) {
        const bool plus = is(TK_Plus);
        advance();
        std::optional<Value> right = multiplicative();
        if (!right || !sameTypes(*left, *right, &Type::isNum))
            return std::nullopt;
        left = Value(plus ? left->getNum() + right->getNum() : left->getNum() - right->getNum());
    }
    return left;
}

std::optional<Value> ExprEvaluator::multiplicative()
{
    std::optional<Value> left = unary();
    while (left && (is(TK_Star) || is(TK_Slash))) {
        const bool times = is(TK_Star);
        advance();
        std::optional<Value> right = unary();
        if (!right || !sameTypes(*left, *right, &Type::isNum))
            return std::nullopt;
        if (times) {
            left = Value(left->getNum() * right->getNum());
        } else {
            // A zero divisor gives no result instead of an infinity or NaN.
            if (right->getNum() == 0)
                return std::nullopt;
            left = Value(left->getNum() / right->getNum());
        }
    }
    return left;
}

// Calls itself for the operand, so signs stack from the right: - -5 gives 5. Written without the
// space, --5 arrives as a single TK_MinusMinus, which no level accepts as the start of an operand.
std::optional<Value> ExprEvaluator::unary()
{
    if (!is(TK_Plus) && !is(TK_Minus))
        return postfix();
    if (++depth > MaxDepth)
        return std::nullopt;
    const bool minus = is(TK_Minus);
    advance();
    std::optional<Value> operand = unary();
    --depth;
    // A plus returns its operand unchanged and without a type check; only minus demands a number.
    if (!operand || !minus)
        return operand;
    if (!isKind(*operand, &Type::isNum))
        return std::nullopt;
    return Value(-operand->getNum());
}

std::optional<Value> ExprEvaluator::postfix()
{
    std::optional<Value> value = primary();
    while (value && (is(TK_LeftBracket) || is(TK_Dot))) {
        if (is(TK_LeftBracket)) {
            advance();
            if (++depth > MaxDepth)
                return std::nullopt;
            // An index starts at the additive level, so a comparison or logical operator inside
            // the brackets needs its own parentheses.
            std::optional<Value> index = additive();
            --depth;
            if (!index || !is(TK_RightBracket) || !isKind(*index, &Type::isNum))
                return std::nullopt;
            advance();
            Type* real = value->realType();
            // Both records and arrays can be indexed by number, but only once they are allocated.
            if (!real || !(real->isRecord() || real->isArray()) || !value->isAllocated())
                return std::nullopt;
            Value aggregate = *value;
            Operand operand(&aggregate);
            value = TypePrivate::elementAt(operand, index->getNum(), OpErrorCallback());
        } else {
            advance();
            // A field spelled like an entry of the keyword table does not get past this test,
            // while MOD or DIV does, being scanned as a name.
            if (!is(TK_Identifier))
                return std::nullopt;
            Type* real = value->realType();
            if (!real || !real->isRecord() || !value->isAllocated())
                return std::nullopt;
            // Looked up before the advance() below, while current is still the name's token.
            Field* field = real->d()->asRecord()->findField(current->text());
            if (!field)
                return std::nullopt;
            value = value->getField(field);
            advance();
        }
    }
    return value;
}

// Handles literals, parenthesized expressions and names, and leaves current on the token after
// them. Any other token, the end of the input included, gives no result.
std::optional<Value> ExprEvaluator::primary()
{
    if (!current)
        return std::nullopt;
    switch (current->kind) {
    case TK_NumberLiteral: {
        Value value(current->number());
        advance();
        return value;
    }
    case TK_StringLiteral: {
        // The pointer carries no length; the NUL that copyText() appends marks the end of the
        // text.
        Value value(const_cast<char*>(current->text().data()));
        advance();
        return value;
    }
    case TK_BoolLiteral: {
        Value value(current->boolean());
        advance();
        return value;
    }
    case TK_LeftParen: {
        advance();
        if (++depth > MaxDepth)
            return std::nullopt;
        // Starts again at the loosest level, which is how parentheses override precedence: (1 + 2)
        // * 3 hands 3 back to multiplicative(), which gives 9.
        std::optional<Value> value = orOperand();
        --depth;
        if (!value || !is(TK_RightParen))
            return std::nullopt;
        advance();
        return value;
    }
    case TK_Identifier: {
        std::optional<Value> value = variable(current->text());
        if (value)
            advance();
        return value;
    }
    default:
        return std::nullopt;
    }
}

// A variable of the function hides one of the same name in the module, because the module is asked
// only when the function has no such name.
std::optional<Value> ExprEvaluator::variable(std::string_view name) const
{
    if (!frame || !frame->fn || !context)
        return std::nullopt;
    Function* fn = frame->fn;
    if (std::optional<std::size_t> index = fn->d()->findVarIndex(name)) {
        // The index counts within the function, the locals list spans more than one frame's part:
        // with localBase 40 and index 2 the slot is 42. A slot past the end gives no result.
        const std::size_t slot = frame->localBase + *index;
        if (slot >= context->locals().size())
            return std::nullopt;
        return context->locals()[slot];
    }
    Module* module = fn->module();
    if (!module)
        return std::nullopt;
    // The cast gives null both when nothing is found and when the name belongs to something other
    // than a Var.
    auto* var = dynamic_cast<Var*>(module->d()->findVar(name));
    // task-shared variables are not the frame's to show
    if (!var || var->scope() == SharedScope || var->isShared())
        return std::nullopt;
    return *var->value();
}

} // namespace ulvar
