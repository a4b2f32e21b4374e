// The statement grammar of routine bodies and error handlers.
#include "ulvar/lib/frontend/ulvar/UlvarParser.h"

#include "ulvar/lib/AST/private/Decl.h"
#include "ulvar/lib/AST/private/Expr.h"
#include "ulvar/lib/AST/private/Stmt.h"
#include "ulvar/lib/BaseError.h"
#include "ulvar/lib/basic/Module.h"
#include "ulvar/lib/basic/private/ModulePrivate.h"
#include "ulvar/lib/common/Arena.h"
#include "ulvar/lib/frontend/private/ParseContext.h"

#include <memory_resource>

namespace ulvar {

namespace {

// Passed with the line number to ThrowUnexpected to tell where an internal error arose.
constexpr std::string_view kUlvarParserStmtSource = "src/ulvar/lib/frontend/ulvar/UlvarParserStmt";

// Creates a statement node in the arena. The arguments are forwarded as they are, so a node that
// needs the parse context would have to be given it explicitly.
template <typename Node, typename... Args>
Node* makeStmtNode(Arena* arena, Args&&... args)
{
    return std::pmr::polymorphic_allocator<>(arena).new_object<Node>(std::forward<Args>(args)...);
}

// Tells whether a token ends a statement list, whichever construct opened it. Nothing is consumed
// and nothing is matched here: an ENDIF inside a WHILE body ends the body, and the expect for
// ENDWHILE then finds the mismatch.
bool endsList(TokenKind kind)
{
    switch (kind) {
    case TK_EOF:
    case TK_RightBrace:
    case TK_ELSEIF:
    case TK_ELSE:
    case TK_ENDIF:
    case TK_ENDFOR:
    case TK_ENDWHILE:
    case TK_ENDSWITCH:
    case TK_CASE:
    case TK_DEFAULT:
    case TK_END:
    case TK_ENDCATCH:
    case TK_CATCH:
        return true;
    default:
        return false;
    }
}

// Together with closesBlock this keeps the depth count when parseStmt skips a statement nested too
// deeply. The kinds are only counted, not paired with each other.
bool opensBlock(TokenKind kind)
{
    return kind == TK_IF || kind == TK_FOR || kind == TK_WHILE || kind == TK_SWITCH || kind == TK_LeftBrace;
}

bool closesBlock(TokenKind kind)
{
    return kind == TK_ENDIF || kind == TK_ENDFOR || kind == TK_ENDWHILE || kind == TK_ENDSWITCH
        || kind == TK_RightBrace;
}

} // namespace

// Reads statements up to a token that ends a list and leaves that token to the caller. The result
// holds at least one statement: an empty body gets a void statement at the place where it began,
// so callers can read its location without a null test.
StmtList* UlvarParser::parseStmtList()
{
    const Location first = current->location;
    StmtList* list = nullptr;
    while (!endsList(current->kind)) {
        ctx->blockState = ParseContext::Statements;
        // Null is not an error here; a declaration without an initial value adds nothing to run.
        if (Stmt* s = parseStmt())
            list = ctx->appendStmt(list, s);
    }
    if (!list)
        list = ctx->appendStmt(nullptr, ctx->createVoidStmt(first));
    return list;
}

// Chooses by the first token. The nesting counter rises for each statement inside another, which
// bounds the recursion through parseStmtList. Null means that there is nothing to execute.
Stmt* UlvarParser::parseStmt()
{
    Raise nesting(m_stmtNesting);
    if (tooDeep(m_stmtNesting)) {
        // Skips the statement with every block inside it, without recursing,
        // up to what ends the enclosing list.
        const Location at = current->location;
        std::int32_t open = 0;
        // END stops the skip even while blocks are open, so a block that was not closed cannot
        // swallow the end of the routine.
        while (!is(TK_EOF) && !is(TK_END)) {
            const auto kind = static_cast<TokenKind>(current->kind);
            // Tested before the count changes. With open at 0, an ENDIF belongs to the enclosing
            // statement and stays unread, so open does not fall below 0. An ELSE inside a skipped
            // IF has open at 1 and is passed over.
            if (open == 0 && endsList(kind))
                break;
            if (opensBlock(kind))
                ++open;
            else if (closesBlock(kind))
                --open;
            advance();
        }
        return ctx->createVoidStmt(at);
    }
    switch (current->kind) {
    case TK_RETURN:
        return parseReturn();
    case TK_IF:
        return parseIf();
    case TK_FOR:
    case TK_WHILE:
        return parseLoop();
    case TK_SWITCH:
        return parseSwitch();
    case TK_EXIT:
        return parseExit();
    case TK_CONTINUE:
        return parseContinue();
    case TK_GOTO:
        return parseGoto();
    case TK_LABEL:
        return parseLabel();
    case TK_LeftBrace: {
        advance();
        // Braces give their declarations a scope of their own, and the list itself serves as the
        // statement.
        SymbolTable* scope = pushScope();
        StmtList* list = parseStmtList();
        popScope(scope, true);
        expect(TK_RightBrace);
        return list;
    }
    default:
        break;
    }
    // The order matters: for a type name followed by a variable name the expression parser returns
    // null without moving, so the declaration parser starts on the same token.
    if (Stmt* s = parseSimpleStmt())
        return s;
    return parseLocalDecl();
}

Stmt* UlvarParser::parseReturn()
{
    const Location at = take()->location;
    if (is(TK_Semicolon)) {
        advance();
        // A null expression marks a return without a value.
        return makeStmtNode<ReturnStmt>(arena, nullptr, at);
    }
    if (Expr* e = parseExpr()) {
        expect(TK_Semicolon);
        return makeStmtNode<ReturnStmt>(arena, e, at);
    }
    skipUntil(TK_Semicolon);
    return ctx->createVoidStmt(at);
}

Stmt* UlvarParser::parseExit()
{
    const std::optional<Token> keyword = take();
    // loopDepth counts the branches of a SWITCH as well as loops, so EXIT is accepted in both.
    // Outside them it is reported, but the statement is still built and parsing goes on.
    if (ctx->loopDepth == 0)
        reportUnexpected(*keyword);
    if (!expect(TK_Semicolon))
        return ctx->createVoidStmt(keyword->location);
    return makeStmtNode<BreakStmt>(arena, keyword->location);
}

Stmt* UlvarParser::parseContinue()
{
    const std::optional<Token> keyword = take();
    // CONTINUE in a case branch outside every loop would find nothing to
    // continue; it is rejected here like one outside everything
    if (ctx->loopDepth == 0 || m_realLoopDepth == 0)
        reportUnexpected(*keyword);
    if (!expect(TK_Semicolon))
        return ctx->createVoidStmt(keyword->location);
    return makeStmtNode<ContinueStmt>(arena, keyword->location);
}

// Reads the name and the ";" that GOTO and LABEL have in common. Nothing is returned if either is
// missing, and the caller then puts a void statement in place.
std::optional<Token> UlvarParser::takeLabelName()
{
    std::optional<Token> name = expect(TK_Identifier);
    if (!name || !expect(TK_Semicolon))
        return std::nullopt;
    return name;
}

Stmt* UlvarParser::parseGoto()
{
    const std::optional<Token> keyword = take();
    const std::optional<Token> name = takeLabelName();
    if (!name)
        return ctx->createVoidStmt(keyword->location);
    // The name goes through the module's strings because the token is local to this call. Both
    // locations are passed on, that of the keyword and that of the label name.
    return ctx->createGotoStmt(module->addString(name->text()), keyword->location, name->location);
}

Stmt* UlvarParser::parseLabel()
{
    const std::optional<Token> keyword = take();
    const std::optional<Token> name = takeLabelName();
    if (!name)
        return ctx->createVoidStmt(keyword->location);
    return ctx->createLabelStmt(module->addString(name->text()), name->location);
}

// Each branch is read in its own scope, and its list stops at ELSEIF, ELSE or ENDIF, which this
// method then tests in that order. Failures give a void statement, so the list around it stays
// usable.
Stmt* UlvarParser::parseIf()
{
    const std::optional<Token> ifToken = take();
    const Location at = ifToken->location;
    if (!expect(TK_LeftParen))
        return ctx->createVoidStmt(at);
    Expr* cond = parseExpr();
    if (!cond) {
        reportUnexpected(*current);
        skipUntil(TK_RightParen);
        return ctx->createVoidStmt(at);
    }
    expect(TK_RightParen);
    SymbolTable* scope = pushScope();
    StmtList* then = parseStmtList();
    popScope(scope, true);

    StmtList* elseIfs = nullptr;
    while (is(TK_ELSEIF)) {
        const Location clauseAt = take()->location;
        Expr* c2 = nullptr;
        if (expect(TK_LeftParen))
            c2 = parseExpr();
        // Covers both a missing "(" and a missing condition, since c2 is null in either case. The
        // whole IF is given up, including the branches already read.
        if (!c2) {
            skipUntil(TK_ENDIF);
            advance();
            return ctx->createVoidStmt(at);
        }
        expect(TK_RightParen);
        scope = pushScope();
        StmtList* body = parseStmtList();
        popScope(scope, true);
        // An ELSEIF is kept as a case statement whose value is its condition; the last argument,
        // true, sets it apart from a SWITCH case. The list stays null when there is no ELSEIF.
        elseIfs = ctx->appendStmt(elseIfs, ctx->createCaseStmt(c2, body, clauseAt, true));
    }
    StmtList* otherwise = nullptr;
    if (is(TK_ELSE)) {
        advance();
        scope = pushScope();
        otherwise = parseStmtList();
        popScope(scope, true);
    }
    std::optional<Token> end = expect(TK_ENDIF);
    if (!end)
        return ctx->createVoidStmt(at);
    // With an ELSE branch the span runs to that branch's location, otherwise to the ENDIF.
    const Location span = otherwise ? Location::span(at, otherwise->location)
                                    : Location::span(at, end->location);
    return ctx->createIfStmt(cond, then, elseIfs, otherwise, span);
}

// Reads WHILE and FOR. Both depth counters are raised only around the body, so that EXIT and
// CONTINUE are accepted there, and they fall back before the node is created.
Stmt* UlvarParser::parseLoop()
{
    const std::optional<Token> keyword = take();
    const Location at = keyword->location;
    if (!expect(TK_LeftParen))
        return ctx->createVoidStmt(at);

    if (keyword->kind == TK_WHILE) {
        Expr* cond = parseExpr();
        if (!cond) {
            skipUntil(TK_RightParen);
            return ctx->createVoidStmt(at);
        }
        expect(TK_RightParen);
        StmtList* body = nullptr;
        {
            Raise depth(ctx->loopDepth);
            Raise loops(m_realLoopDepth);
            SymbolTable* scope = pushScope();
            body = parseStmtList();
            popScope(scope, true);
            expect(TK_ENDWHILE);
        }
        return ctx->createWhileStmt(cond, body, at);
    }

    // Holds what the initialisation declares. The condition, the step and the body can all use it,
    // and it is closed after ENDFOR, so a loop variable does not reach the code behind the loop.
    SymbolTable* outer = pushScope();
    // Tried in the same order as in parseStmt: an assignment or expression first, then a
    // declaration such as "NUM i := 0;".
    Stmt* init = parseSimpleStmt();
    if (!init)
        init = parseLocalDecl();
    Expr* cond = nullptr;
    // An empty condition stays null and is passed on like that.
    if (!is(TK_Semicolon))
        cond = parseExpr();
    advance();
    Stmt* stepAssign = nullptr;
    Expr* stepExpr = nullptr;
    // An assignment is not an expression in this grammar, so "i := i + 1" has to be recognised by
    // looking ahead. parseExpr then reads only i, because ":=" is not a binary operator. A step
    // such as "i++" goes to the other branch.
    if (is(TK_Identifier) && nextIs(TK_Assign)) {
        Expr* target = parseExpr();
        advance();
        Expr* value = parseOrExpr();
        if (target && value)
            stepAssign = makeStmtNode<AssignStmt>(arena, target, value, target->location);
    } else if (!is(TK_Semicolon)) {
        stepExpr = parseExpr();
    }
    expect(TK_RightParen);
    StmtList* body = nullptr;
    {
        Raise depth(ctx->loopDepth);
        Raise loops(m_realLoopDepth);
        SymbolTable* scope = pushScope();
        body = parseStmtList();
        popScope(scope, true);
        if (!expect(TK_ENDFOR))
            skipUntil(TK_ENDFOR);
    }
    popScope(outer, true);
    // a lone ";" initialisation is an empty statement: nothing to run
    if (init && init->kind == VoidStmtKind)
        init = nullptr;
    auto* r = static_cast<ForStmt*>(ctx->createForStmt(init, cond, stepExpr, body, at));
    // The creating call takes only an expression as the step, so an assignment is attached
    // afterwards. stepExpr is null in that case.
    if (r && stepAssign)
        r->stepStmt = stepAssign;
    return r;
}

// Reads the CASE branches and then an optional DEFAULT. DEFAULT has to come last: a CASE after it
// ends its list and meets the expect for ENDSWITCH.
Stmt* UlvarParser::parseSwitch()
{
    const Location at = take()->location;
    if (!expect(TK_LeftParen))
        return ctx->createVoidStmt(at);
    Expr* sel = parseExpr();
    // Reported without giving up, so mistakes in the branches are still found.
    if (!sel)
        current->location.report(113);
    if (!expect(TK_RightParen))
        return ctx->createVoidStmt(at);
    StmtList* cases = nullptr;
    while (is(TK_CASE)) {
        const Location caseAt = take()->location;
        if (is(TK_Colon)) {
            current->location.report(113);
            advance();
            continue;
        }
        // One CASE may list several values: "CASE 1, 2:" gives a single case statement with one
        // body.
        ExprList* values = parseExprList();
        if (!expect(TK_Colon))
            return ctx->createVoidStmt(at);
        StmtList* body = nullptr;
        {
            // Only loopDepth is raised here, not m_realLoopDepth. That is why EXIT is accepted in
            // a branch while CONTINUE still needs a loop around the SWITCH.
            Raise depth(ctx->loopDepth);
            SymbolTable* scope = pushScope();
            body = parseStmtList();
            popScope(scope, true);
        }
        cases = ctx->appendStmt(cases, ctx->createCaseStmt(values, body, caseAt, false));
    }
    StmtList* otherwise = nullptr;
    if (is(TK_DEFAULT)) {
        advance();
        if (!expect(TK_Colon))
            return ctx->createVoidStmt(at);
        Raise depth(ctx->loopDepth);
        SymbolTable* scope = pushScope();
        otherwise = parseStmtList();
        popScope(scope, true);
    }
    expect(TK_ENDSWITCH);
    return ctx->createSwitchStmt(sel, cases, otherwise, at);
}

// Reads an empty statement, an assignment or an expression, including its ";". Null means that no
// expression was found, and parseStmt and the FOR initialisation then try a declaration.
Stmt* UlvarParser::parseSimpleStmt()
{
    const Location first = current->location;
    if (is(TK_Semicolon)) {
        advance();
        return ctx->createVoidStmt(first);
    }
    Expr* e = parseExpr();
    if (!e)
        return nullptr;
    if (is(TK_Assign)) {
        advance();
        // The right side is read without XOR, the same as in the step of a FOR loop.
        Expr* value = parseOrExpr();
        if (value) {
            std::optional<Token> end = expect(TK_Semicolon);
            if (!end)
                return ctx->createVoidStmt(e->location);
            return makeStmtNode<AssignStmt>(arena, e, value, Location::span(e->location, end->location));
        }
        // For "a := ;" the semicolon itself is reported and then consumed below. Otherwise the
        // token after the current one is reported, or the current one if there is none, and the
        // rest of the statement is skipped.
        if (is(TK_Semicolon)) {
            reportUnexpected(*current);
        } else {
            reportUnexpected(next ? *next : *current);
            skipUntil(TK_Semicolon);
        }
        expect(TK_Semicolon);
        return ctx->createVoidStmt(first);
    }
    expect(TK_Semicolon);
    return makeStmtNode<ExprStmt>(arena, e, e->location);
}

// Turns a declaration with an initial value into an assignment at the place where it stands: "NUM
// n := 5;" declares n and returns the statement n := 5. Constants, declarations without a value
// and those that are not variables return null.
Stmt* UlvarParser::parseLocalDecl()
{
    ctx->blockState = ParseContext::Statements;
    Decl* d = parseDecl(current->location);
    if (!d || d->kind != VarDeclKind)
        return nullptr;
    auto* vd = static_cast<VarDecl*>(d);
    if (vd->var->varkind() == ConstVar || !vd->init)
        return nullptr;
    Expr* init = vd->init;
    // Taken out of the declaration so that the value has one holder and is assigned where the
    // statement stands, on each pass if that is a loop body.
    vd->init = nullptr;
    Expr* target = ctx->lookupVarExpr(vd->var->name(), vd->location);
    // The variable was declared just above, so a failed lookup is an internal error and throws
    // instead of being reported against the source.
    if (!target)
        ThrowUnexpected(kUlvarParserStmtSource, __LINE__);
    return makeStmtNode<AssignStmt>(arena, target, init, vd->location);
}

// Builds an error statement in one of two shapes. With a list of errors it works like a switch on
// errno with a single case; without one the body handles whatever arrives.
Stmt* UlvarParser::parseCatch()
{
    const Location at = take()->location;
    ExprList* errs = nullptr;
    if (is(TK_LeftParen)) {
        advance();
        // "CATCH ()" leaves errs null without moving, so it takes the same path as a CATCH without
        // parentheses.
        errs = parseExprList();
        if (errs)
            module->d()->findType("ERRNUM", Location());
        if (!expect(TK_RightParen)) {
            skipUntil(TK_ENDCATCH);
            return ctx->createVoidStmt(current->location);
        }
    }
    SymbolTable* scope = pushScope();
    StmtList* body = parseStmtList();
    popScope(scope, true);
    expect(TK_ENDCATCH);
    // The call of SysErr comes after the handler's own statements, so a body that returns earlier
    // does not reach it.
    body = ctx->appendStmt(
        body, makeStmtNode<ExprStmt>(arena, ctx->createCallExpr("SysErr", nullptr, nullptr, at), at));
    if (errs) {
        Expr* sel = ctx->lookupVarExpr("errno", at);
        StmtList* cases = ctx->appendStmt(nullptr, ctx->createCaseStmt(errs, body, at, false));
        // Runs for an error that is not in the list, in place of the body. This is a call of the
        // routine named "Raise", not the Raise counter guard used in this parser.
        Stmt* raise = makeStmtNode<ExprStmt>(arena, ctx->createCallExpr("Raise", nullptr, nullptr, at), at);
        return ctx->createErrorStmt(sel, cases, raise, at);
    }
    return ctx->createErrorStmt(nullptr, nullptr, body, at);
}

} // namespace ulvar
