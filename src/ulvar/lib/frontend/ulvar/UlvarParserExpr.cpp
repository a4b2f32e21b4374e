// Expression grammar: binary operators by precedence climbing over ten levels,
// loosest first.
#include "ulvar/lib/frontend/ulvar/UlvarParser.h"

#include "ulvar/lib/AST/private/Decl.h"
#include "ulvar/lib/AST/private/Expr.h"
#include "ulvar/lib/AST/private/Stmt.h"
#include "ulvar/lib/basic/Function.h"
#include "ulvar/lib/basic/Module.h"
#include "ulvar/lib/basic/Type.h"
#include "ulvar/lib/basic/private/ModulePrivate.h"
#include "ulvar/lib/common/Arena.h"
#include "ulvar/lib/common/private/SymbolTable.h"
#include "ulvar/lib/frontend/private/ParseContext.h"

#include <array>
#include <memory_resource>
#include <string>

namespace ulvar {

namespace {

using Maker = Expr* (*)(Arena*, ParseContext*, Expr*, Expr*, const Location&);

// Builds one binary node in the arena. It is a template so that each node type gives a function of
// the same signature, which the operator table can hold as a plain Maker pointer.
template <typename Node>
Expr* makeBinary(Arena* arena, ParseContext* ctx, Expr* left, Expr* right, const Location& at)
{
    return std::pmr::polymorphic_allocator<>(arena).new_object<Node>(ctx, left, right, at);
}

struct ParserOperator {
    // A default entry also has level 0, the level of XOR, so make has to be tested before the
    // level means anything.
    std::size_t level = 0; // from the loosest
    Maker make = nullptr;  // null: not a binary operator
};

// One more than the tightest level, 9. As a starting ceiling it excludes no operator, and
// parseLevel(10), called for the right side of "*", takes a single unary operand because no
// operator reaches that level.
constexpr std::size_t LevelCount = 10;

// The binary operator a token stands for, by levels from the loosest; XOR
// compares two truth values for inequality. Built once, looked up by kind.
const ParserOperator& parserBinaryOperator(int kind)
{
    // Maps a token kind to its operator. Kinds that the constructor does not set keep a null
    // maker, which ends an operator chain in parseLevel. Operators given the same level, such as
    // plus and minus, are grouped together from the left.
    struct Table {
        std::array<ParserOperator, TokenKindCount> byKind{};
        // The index is the distance from TK_EOF, the same shift the lookup below uses; the two
        // must change together.
        void set(TokenKind token, std::size_t level, Maker make) { byKind[token - TK_EOF] = {level, make}; }
        Table()
        {
            set(TK_XOR, 0, makeBinary<NeOpExpr>);
            set(TK_OR, 1, makeBinary<OrOpExpr>);
            set(TK_AND, 2, makeBinary<AndOpExpr>);
            set(TK_R_OR, 3, makeBinary<BitOrOpExpr>);
            set(TK_R_XOR, 4, makeBinary<BitXOrOpExpr>);
            set(TK_R_AND, 5, makeBinary<BitAndOpExpr>);
            set(TK_EqualEqual, 6, makeBinary<EqOpExpr>);
            set(TK_NotEqual, 6, makeBinary<NeOpExpr>);
            set(TK_Less, 7, makeBinary<LtOpExpr>);
            set(TK_LessEqual, 7, makeBinary<LeOpExpr>);
            set(TK_Greater, 7, makeBinary<GtOpExpr>);
            set(TK_GreaterEqual, 7, makeBinary<GeOpExpr>);
            set(TK_Plus, 8, makeBinary<AddOpExpr>);
            set(TK_Minus, 8, makeBinary<SubOpExpr>);
            set(TK_Star, 9, makeBinary<MulOpExpr>);
            set(TK_Slash, 9, makeBinary<DivOpExpr>);
            set(TK_DIV, 9, makeBinary<IDivOpExpr>);
            set(TK_MOD, 9, makeBinary<ModOpExpr>);
        }
    };
    static const Table table;
    static const ParserOperator none;
    // Tested before the subtraction: a kind below TK_EOF would become a huge unsigned index.
    if (kind < TK_EOF || kind > TK_Identifier)
        return none;
    return table.byKind[static_cast<std::size_t>(kind - TK_EOF)];
}

// These four constants repeat numbers from the table above. Moving an operator to another level
// means changing them too, or the no-chaining rule and the entry points below would apply to the
// wrong operators.
constexpr std::size_t EqualityLevel = 6;
constexpr std::size_t RelationalLevel = 7;
constexpr std::size_t AdditiveLevel = 8;
constexpr std::size_t OrLevel = 1;

// arguments bound lazily: comparisons (XOR included), NOT, AND and OR
bool isLazyOperator(const Expr* e)
{
    // Only these two kinds may be cast to OpExpr, so the test has to come before op is read.
    if (e->kind != BinaryOpExprKind && e->kind != UnaryOpExprKind)
        return false;
    const OpKind op = static_cast<const OpExpr*>(e)->op;
    // The range test relies on the comparison codes standing together in OpKind, from OpLe to
    // OpNe. XOR needs no case of its own because it is built as a NeOpExpr.
    return (op >= OpLe && op <= OpNe) || op == OpNot || op == OpAnd || op == OpOr;
}

} // namespace

// Stands in for an expression that could not be read. Callers get a node instead of null, so
// parsing goes on and the same failure is not reported again further out.
Expr* UlvarParser::voidPlaceholder(const Location& loc)
{
    return ctx->createVoidLiteral(loc);
}

// Entry for a full expression, XOR included. Null means that no operand could be read, and callers
// decide whether to report it or to try another construct.
Expr* UlvarParser::parseExpr()
{
    return parseLevel(0);
}

// Starts one level above XOR. In "a := b XOR c" the right side ends after b; XOR is taken here
// only inside parentheses, which start again at level 0.
Expr* UlvarParser::parseOrExpr()
{
    return parseLevel(OrLevel);
}

// Used for an index between brackets. Comparisons, logical and bitwise operators are left unread
// unless they stand in parentheses.
Expr* UlvarParser::parseAdditiveExpr()
{
    return parseLevel(AdditiveLevel);
}

// Operators of level `level` and tighter, each level's chain taken from the
// left (precedence climbing: one pass over the operators instead of one call
// per level for every operand).
Expr* UlvarParser::parseLevel(std::size_t level)
{
    // Nesting is 0 while no parseUnary call is active. Clearing the flag here lets a later
    // expression report its own excess instead of being silenced by an earlier one.
    if (m_exprNesting == 0)
        m_exprTooDeep = false;
    Expr* left = parseUnary();
    if (!left)
        return nullptr;
    // Operators at or above this level are not taken any more: after a
    // level's chain, only looser operators may follow, and comparisons do not
    // chain, so a second one is left to the enclosing construct.
    std::size_t ceiling = LevelCount;
    // For "a - b * c - d" the first minus (8) calls parseLevel(9), which returns b * c and stops
    // at the second minus, as 8 is below 9. The ceiling is then 9, so the second minus is taken
    // and the result is (a - b * c) - d.
    while (!is(TK_EOF)) {
        const ParserOperator& op = parserBinaryOperator(current->kind);
        // The ceiling matters when a right side stopped early. In "a == b < c < d" the right side
        // of the equality is b < c; back here the ceiling is 6, so the second "<" (7) is refused
        // instead of wrapping the whole equality.
        if (!op.make || op.level < level || op.level >= ceiling)
            break;
        const Location at = current->location;
        advance();
        // One level tighter than the operator itself, so an operator of equal level returns to
        // this loop and groups to the left.
        Expr* right = parseLevel(op.level + 1);
        if (!right) {
            // the chain of this level ends in a placeholder; looser
            // operators may still take it as their operand
            current->location.report(113);
            // The left operand already read is dropped along with the missing right one. In "a +
            // ;" the whole sum becomes one placeholder at the plus sign.
            left = voidPlaceholder(at);
            ceiling = op.level;
            continue;
        }
        // A long flat chain such as a + b + c deepens the tree to the left without any recursion,
        // so the nesting counter does not notice it. Checking the height of each new node covers
        // that case.
        left = bounded(op.make(arena, ctx, left, right, at));
        const bool single = op.level == EqualityLevel || op.level == RelationalLevel;
        ceiling = single ? op.level : op.level + 1;
    }
    return left;
}

// Shared by expressions and statements, each passing its own counter. Returns true for each level
// past MaxNesting but reports only at the first one, so the caller must skip the construct instead
// of descending.
bool UlvarParser::tooDeep(std::int32_t nesting)
{
    if (nesting <= MaxNesting)
        return false;
    // once for the construct: the levels below it are skipped unseen
    if (nesting == MaxNesting + 1)
        current->location.report(127, std::to_string(MaxNesting));
    return true;
}

// Moves past the rest of an operand without recursing and stops in front of ";", the end of input
// or a closing bracket that was not opened on the way. A comma does not stop it, so in an argument
// list the remaining arguments are passed over too.
void UlvarParser::skipOperand()
{
    std::int32_t open = 0;
    while (!is(TK_EOF) && !is(TK_Semicolon)) {
        if (is(TK_LeftParen) || is(TK_LeftBracket) || is(TK_LeftBrace)) {
            ++open;
        } else if (is(TK_RightParen) || is(TK_RightBracket) || is(TK_RightBrace)) {
            // This closer belongs to the enclosing construct, whose own expect still has to find
            // it.
            if (open == 0)
                break;
            --open;
        }
        advance();
    }
}

// Replaces a tree that has grown higher than MaxNesting by a placeholder and skips what follows
// it. Null passes through unchanged, so the result of parsePostfix can be handed over directly.
Expr* UlvarParser::bounded(Expr* e)
{
    if (!e || e->height <= static_cast<std::uint32_t>(MaxNesting))
        return e;
    // reported where the limit is first crossed; the enclosing levels see
    // a placeholder of height 1
    if (!m_exprTooDeep)
        e->location.report(127, std::to_string(MaxNesting));
    // Set after the test above, so the first excess is reported and further ones in the same
    // expression stay silent.
    m_exprTooDeep = true;
    skipOperand();
    return voidPlaceholder(e->location);
}

// Parentheses, indexes, arguments and prefix operators all come back through here, which makes
// this the one place where expression recursion is counted. Prefix operators bind tighter than
// binary ones and looser than postfix ones: "-a[1] * b" is (-(a[1])) * b.
Expr* UlvarParser::parseUnary()
{
    Raise nesting(m_exprNesting);
    // The excess was already reported, so this operand is skipped without calling tooDeep, which
    // could report it again.
    if (m_exprTooDeep && m_exprNesting > MaxNesting) {
        const Location at = current->location;
        skipOperand();
        return voidPlaceholder(at);
    }
    if (tooDeep(m_exprNesting)) {
        m_exprTooDeep = true;
        // Skips the rest of the operand without recursing.
        const Location at = current->location;
        skipOperand();
        return voidPlaceholder(at);
    }
    if (!is(TK_Plus) && !is(TK_Minus) && !is(TK_NOT) && !is(TK_PlusPlus) && !is(TK_MinusMinus))
        return bounded(parsePostfix());
    const TokenKind kind = static_cast<TokenKind>(current->kind);
    const Location at = current->location;
    advance();
    // Recursion lets prefixes stack, as in "NOT NOT a", and applies the innermost first. Each one
    // adds to the nesting count.
    Expr* operand = parseUnary();
    if (!operand) {
        current->location.report(113);
        return voidPlaceholder(at);
    }
    std::pmr::polymorphic_allocator<> alloc(arena);
    switch (kind) {
    case TK_Plus:
        return bounded(alloc.new_object<UPlusOpExpr>(ctx, operand, at));
    case TK_Minus:
        return bounded(alloc.new_object<UMinusOpExpr>(ctx, operand, at));
    case TK_NOT:
        return bounded(alloc.new_object<NotOpExpr>(ctx, operand, at));
    case TK_PlusPlus:
        return bounded(alloc.new_object<PreIncOpExpr>(ctx, operand, at));
    // Only TK_MinusMinus gets here: the test above let five kinds through and the other four have
    // their cases.
    default:
        return bounded(alloc.new_object<PreDecOpExpr>(ctx, operand, at));
    }
}

// Wraps a primary in its suffixes from left to right, so "a.b[1]" is an element of the component b
// of a. Null comes only from parsePrimary; once there is an operand, failures give placeholders.
Expr* UlvarParser::parsePostfix()
{
    Expr* e = parsePrimary();
    if (!e)
        return nullptr;
    std::pmr::polymorphic_allocator<> alloc(arena);
    while (!is(TK_EOF)) {
        if (is(TK_LeftBracket)) {
            const Location bracket = current->location;
            advance();
            Expr* index = parseAdditiveExpr();
            if (!index) {
                current->location.report(113);
                return voidPlaceholder(bracket);
            }
            if (!expect(TK_RightBracket))
                return voidPlaceholder(e->location);
            e = bounded(alloc.new_object<ElementExpr>(ctx, e, index,
                                                      Location::span(e->location, index->location)));
        } else if (is(TK_Dot)) {
            advance();
            std::optional<Token> name = expect(TK_Identifier);
            if (!name)
                return voidPlaceholder(e->location);
            // A member call ends the suffix loop, and whatever follows its ")" is left to the
            // caller. A plain call comes out of parsePrimary instead, so it can still take an
            // index or a member.
            if (is(TK_LeftParen))
                return parseCallArgs(name->text(), name->location, e, false);
            // The name is copied into the arena because the token holding it is local to this
            // branch while the node lives on.
            e = bounded(alloc.new_object<ComponentExpr>(ctx, e, arena->copyString(name->text()),
                                                        name->location));
        } else if (is(TK_PlusPlus)) {
            // The node is made before advance, while current is still the operator and gives its
            // location.
            e = alloc.new_object<PostIncOpExpr>(ctx, e, current->location);
            advance();
            e = bounded(e);
        } else if (is(TK_MinusMinus)) {
            e = alloc.new_object<PostDecOpExpr>(ctx, e, current->location);
            advance();
            e = bounded(e);
        } else {
            break;
        }
    }
    return e;
}

// Reads one operand. Null without moving means the token cannot start one, or that a declaration
// seems to begin, and parseStmt relies on this to read the same tokens again. A name whose lookup
// fails also gives null, but it has been consumed.
Expr* UlvarParser::parsePrimary()
{
    std::pmr::polymorphic_allocator<> alloc(arena);
    const Location at = current->location;
    switch (current->kind) {
    case TK_NumberLiteral: {
        const double value = current->number();
        advance();
        return alloc.new_object<LiteralExpr>(ctx, value, at);
    }
    case TK_StringLiteral: {
        // the scanner's text is interned in the module: it lives as long as
        // any constant holding it
        const char* text = current->text().data();
        advance();
        return alloc.new_object<LiteralExpr>(ctx, text, at);
    }
    case TK_BoolLiteral: {
        const bool value = current->boolean();
        advance();
        return alloc.new_object<LiteralExpr>(ctx, value, at);
    }
    case TK_LeftParen: {
        advance();
        Expr* inner = parseExpr();
        if (!inner) {
            skipUntil(TK_RightParen);
            return voidPlaceholder(at);
        }
        expect(TK_RightParen);
        // Parentheses leave no node behind. A comparison in parentheses is therefore still seen by
        // isLazyOperator when it is a whole argument.
        return inner;
    }
    case TK_LeftBrace: {
        advance();
        // An aggregate needs at least one element: for "{}" the list is null and a placeholder
        // results.
        ExprList* list = parseExprList();
        if (!list) {
            skipUntil(TK_RightBrace);
            return voidPlaceholder(at);
        }
        expect(TK_RightBrace);
        return alloc.new_object<AggregateExpr>(ctx, list);
    }
    case TK_Identifier:
        break;
    default:
        return nullptr;
    }

    if (nextIs(TK_ColonColon)) {
        // Copied, because the two advances below replace the current token. "A::B(" becomes a call
        // of "A::B", while "A::B" alone is an enumeration constant.
        const std::string first(current->text());
        advance();
        advance();
        std::optional<Token> second = expect(TK_Identifier);
        if (!second)
            return voidPlaceholder(at);
        if (is(TK_LeftParen))
            return parseCallArgs(first + "::" + std::string(second->text()), at, nullptr, false);
        return ctx->createEnumConstExpr(first, second->text(), at);
    }
    if (nextIs(TK_LeftParen)) {
        const std::string name(current->text());
        advance();
        return parseCallArgs(name, at, nullptr, true);
    }
    // a type name followed by a variable name begins a declaration
    if (nextIs(TK_Identifier))
        return nullptr;
    const std::string_view name = current->text();
    // none when the name is not a value (the lookup reported why)
    Expr* e = ctx->lookupVarExpr(name, at);
    advance();
    return e;
}

// Starts on "(" and ends past ")". With plain set, commas are required, "[]" arguments are
// accepted and a comparison or logical argument is wrapped in a lambda. Without it, as for member
// and "A::B" calls, a comma is skipped if present and values are passed as they are. Named
// arguments work in both.
Expr* UlvarParser::parseCallArgs(std::string_view name, const Location& at, Expr* receiver,
                                 bool plain)
{
    // Copied before the first advance, as the view may point into the text of a token.
    const std::string callee(name);
    const Location failAt = receiver ? receiver->location : at;
    ExprList* args = ctx->createExprList(nullptr, current->location);
    advance(); // "("
    bool firstArg = true;
    for (;;) {
        // Tested before the comma, so "f()" gives an empty list and a closing bracket needs no
        // comma in front.
        if (is(TK_RightParen)) {
            advance();
            return ctx->createCallExpr(callee, args, receiver, at);
        }
        if (is(TK_EOF))
            return voidPlaceholder(failAt);
        if (plain && !firstArg && !expect(TK_Comma)) {
            skipUntil(TK_RightParen);
            advance();
            return voidPlaceholder(failAt);
        }
        firstArg = false;
        std::string argName;
        // Looking one token ahead tells "n := v" from a value that merely starts with n.
        if (is(TK_Identifier) && nextIs(TK_Assign)) {
            argName = current->text();
            advance();
            advance();
        }
        if (plain && is(TK_LeftBracket) && nextIs(TK_RightBracket)) {
            // a statement-bodied argument: "[]" "(" ... ")" "->" type "{" body "}"
            const Token first = *current;
            // Kept as a copy: its location marks the lambda long after current has moved on. What
            // stands between the parentheses is passed over unread, and the arrow is found as a
            // minus followed by a greater sign.
            skipUntil(TK_RightBracket);
            skipUntil(TK_LeftParen);
            skipUntil(TK_RightParen);
            skipUntil(TK_Minus);
            skipUntil(TK_Greater);
            advance();
            Type* returnType = nullptr;
            switch (current->kind) {
            case TK_BOOL:
                returnType = boolType();
                break;
            case TK_NUM:
                returnType = numType();
                break;
            case TK_STRING:
                returnType = stringType();
                break;
            case TK_VOID:
                returnType = voidType();
                break;
            case TK_Identifier:
                returnType = module->d()->findType(current->text(), current->location);
                break;
            default:
                break;
            }
            if (!returnType) {
                reportUnexpected(*current);
                skipUntil(TK_RightBrace);
                advance();
                return voidPlaceholder(failAt);
            }
            // A null expression tells makeLambda to read the body in braces itself. It also
            // appends the argument, so the loop just continues.
            makeLambda(returnType, nullptr, first, argName, args);
            continue;
        }
        const Token first = *current;
        Expr* value = parseExpr();
        if (!value) {
            if (plain) {
                current->location.report(113);
                skipUntil(TK_RightParen);
                advance();
            } else {
                skipUntil(TK_RightParen);
            }
            return voidPlaceholder(failAt);
        }
        // Only the top node counts: "f(a < b)" passes a lambda that returns the comparison, while
        // "f(c + (a < b))" passes a value computed at the call.
        if (plain && isLazyOperator(value)) {
            makeLambda(boolType(), value, first, argName, args);
        } else {
            ctx->appendExprList(args, ctx->createArgExpr(argName, value, value->location));
        }
        if (!plain && is(TK_Comma))
            advance();
    }
}

// Returns a list with at least one element, or null if any element is missing: "a, b," gives null
// even though a and b were read. Nothing is reported here for the missing element.
ExprList* UlvarParser::parseExprList()
{
    Expr* e = parseExpr();
    if (!e)
        return nullptr;
    ExprList* list = ctx->createExprList(e, e->location);
    while (is(TK_Comma)) {
        advance();
        e = parseExpr();
        if (!e)
            return nullptr;
        ctx->appendExprList(list, e);
    }
    return list;
}

// Declares a function for one argument and appends a reference to it to args. The body is either
// the braces still to be read or a single return of an expression already parsed. The parsing
// context is switched to the new function and put back at the end.
void UlvarParser::makeLambda(Type* returnType, Expr* expression, const Token& first,
                             std::string_view argName, ExprList* args)
{
    // Numbered in order of appearance, so that compiling the same source
    // twice gives the same names.
    std::string name;
    do {
        // The counter moves on even when the name is taken: if the module already has lambda_0,
        // the first lambda becomes lambda_1.
        name = "lambda_" + std::to_string(m_lambdaCount++);
    } while (module->d()->symbolTable()->find(name, false));

    FuncDecl* enclosing = ctx->currentFunc;
    const Scope savedScope = ctx->scope;
    // The front scope is set aside while the lambda is declared and its body read. Pushes and pops
    // in between must balance, or it would be put back in the wrong place.
    SymbolTable* inner = ctx->scopes.empty() ? nullptr : ctx->scopes.front();
    if (inner)
        ctx->scopes.pop_front();
    // Module-local, not the routine scope: a lambda declared with the routine
    // scope would be held by a local of the enclosing routine that its frame
    // never has, and the call of it would name a local out of range.
    ctx->scope = ModuleScope;
    FuncDecl* fd = ctx->declareFunction(module->addString(name), returnType, first.location);
    fd->enclosing = enclosing;
    SymbolTable* own = pushScope();

    if (!expression) {
        skipUntil(TK_LeftBrace);
        advance();
        // The list stops in front of "}", which the advance below consumes.
        fd->body = parseStmtList();
        advance();
    } else {
        std::pmr::polymorphic_allocator<> alloc(arena);
        auto* body = alloc.new_object<StmtList>(first.location);
        body->items.push_back(alloc.new_object<ReturnStmt>(expression, first.location));
        fd->body = body;
    }

    Expr* value = ctx->lookupVarExpr(fd->function->name(), first.location);
    ArgExpr* arg = ctx->createArgExpr(argName, value ? value : voidPlaceholder(first.location),
                                      first.location);
    // The original expression is kept beside the function and is the same node that the return
    // statement holds, so a change to one shows in the other. It is null for a body in braces.
    arg->lazyExpr = expression;
    ctx->appendExprList(args, arg);

    // Undone in reverse order: the lambda's own scope goes first, then the caller's returns to the
    // front.
    popScope(own, true);
    if (inner)
        ctx->scopes.push_front(inner);
    finishFuncDecl(fd, first.location, *current);
    // Restored only after finishFuncDecl, so that the rest of the call is parsed for the enclosing
    // routine again.
    ctx->scope = savedScope;
    ctx->currentFunc = enclosing;
}

} // namespace ulvar
