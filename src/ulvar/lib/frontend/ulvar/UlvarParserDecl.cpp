// Declaration grammar: variables, constants, records, enums, aliases, opaque
// types and functions with their parameter lists and properties.
#include "ulvar/lib/frontend/ulvar/UlvarParser.h"

#include "ulvar/lib/AST/private/Decl.h"
#include "ulvar/lib/AST/private/Expr.h"
#include "ulvar/lib/AST/private/Stmt.h"
#include "ulvar/lib/BaseError.h"
#include "ulvar/lib/basic/Function.h"
#include "ulvar/lib/basic/Module.h"
#include "ulvar/lib/basic/Type.h"
#include "ulvar/lib/basic/Var.h"
#include "ulvar/lib/basic/private/FunctionPrivate.h"
#include "ulvar/lib/basic/private/ModulePrivate.h"
#include "ulvar/lib/basic/private/Field.h"
#include "ulvar/lib/basic/private/TypePrivate.h"
#include "ulvar/lib/basic/private/VarPrivate.h"
#include "ulvar/lib/common/Arena.h"
#include "ulvar/lib/common/private/SymbolTable.h"
#include "ulvar/lib/frontend/private/ParseContext.h"

#include <cmath>
#include <memory_resource>

namespace ulvar {

namespace {

// Anything other than the three value keywords becomes void, so callers must first make sure the
// token names a built-in type.
Type* builtinTypeOf(const Token& token)
{
    switch (token.kind) {
    case TK_NUM:
        return numType();
    case TK_BOOL:
        return boolType();
    case TK_STRING:
        return stringType();
    default:
        return voidType();
    }
}

// True where an enclosing construct does its own recovery: the record's closing brace or the
// parameter loop. Skipping to a semicolon inside these would run past tokens their owner still
// needs.
bool isBlockLocal(std::int32_t state)
{
    return state == ParseContext::RecordBody || state == ParseContext::ParamList;
}

} // namespace

// Reads one declaration in any of four places, told apart by ctx->blockState: module level, record
// body, parameter list or statements. The shape is an optional CONST, a type, an optional "&" and
// a name. A "(" after the name makes it a function, whose parameters come back through this same
// method; otherwise dimensions and an initial value may follow, and the switch at the end declares
// the result. Null means failure, with recovery done as far as the place allows.
Decl* UlvarParser::parseDecl(Location first)
{
    const std::int32_t state = ctx->blockState;
    // At module level and among statements this steps past the next semicolon. In a record or
    // parameter list it leaves the tokens alone and lets the caller recover.
    auto giveUp = [&]() -> Decl* {
        if (!isBlockLocal(state)) {
            skipUntil(TK_Semicolon);
            advance();
        }
        return nullptr;
    };

    ctx->constDecl = is(TK_CONST);
    if (ctx->constDecl) {
        if (isBlockLocal(state))
            reportUnexpected(*current);
        advance();
    }
    Type* type = parseType();
    if (!type)
        return giveUp();
    ctx->byRefDecl = is(TK_Ampersand);
    if (ctx->byRefDecl)
        advance();
    std::optional<Token> nameToken = expect(TK_Identifier);
    if (!nameToken)
        return giveUp();
    const std::string_view name = nameToken->text();
    const Location nameLoc = nameToken->location;

    if (is(TK_LeftParen)) {
        // Functions cannot be declared inside a parameter list or a function body, so the name is
        // reported and the construct skipped before anything is declared.
        if (state == ParseContext::ParamList || state == ParseContext::Statements) {
            nameLoc.report(75, name);
            skipUntil(state == ParseContext::Statements ? TK_Semicolon : TK_RightBrace);
            advance();
            return nullptr;
        }
        advance();
        FuncDecl* fd = ctx->declareFunction(name, type, nameLoc);
        // Stays open through the parameters, body and error handler, so all three resolve names in
        // it. The early returns below leave it open; parseTopLevelDecl() unwinds it before the
        // next declaration.
        SymbolTable* functionScope = pushScope();
        // a method's receiver: fields used alone in its body are read through it
        if (const auto self = fd->function->d()->findVarIndex("this"))
            functionScope->addSymbol("this", fd->function->getVar(*self));
        // An opaque function has no body: it ends with a semicolon right after its parameter list.
        const bool opaque = ctx->opaqueDecl;
        while (!is(TK_RightParen) && !is(TK_Ellipsis)) {
            // Makes the nested call declare a parameter and leave the "," or ")" after it to this
            // loop. The state is not restored here, so parseRecordDecl() sets it again for each
            // member.
            ctx->blockState = ParseContext::ParamList;
            if (!parseDecl(current->location)) {
                skipUntil(opaque ? TK_Semicolon : TK_RightBrace);
                advance();
                return nullptr;
            }
            if (is(TK_Comma))
                advance();
        }
        // The ellipsis ends the list, so only ")" may follow it.
        if (is(TK_Ellipsis)) {
            fd->setVarArgs(current->location);
            advance();
        }
        if (opaque) {
            if (!expect(TK_RightParen)) {
                skipUntil(TK_Semicolon);
                advance();
                return nullptr;
            }
            if (ctx->properties.count("motion"))
                fd->setCanMotion(true);
            popScope(functionScope, true);
            std::optional<Token> end = expect(TK_Semicolon);
            if (!end) {
                skipUntil(TK_Semicolon);
                advance();
                return nullptr;
            }
            return finishFuncDecl(fd, first, *end);
        }
        if (!expect(TK_RightParen)) {
            skipUntil(TK_RightBrace);
            advance();
            return nullptr;
        }
        fd->body = parseStmtList();
        if (is(TK_CATCH)) {
            // Raised only while the CATCH part is parsed, so code reached from parseCatch() can
            // tell that it is inside a handler.
            ctx->inErrorHandler = true;
            fd->errorHandler = parseCatch();
            ctx->inErrorHandler = false;
        }
        // Closed before END is checked, so a missing END leaves no function scope behind.
        popScope(functionScope, true);
        std::optional<Token> end = expect(TK_END);
        if (!end) {
            skipUntil(TK_END);
            advance();
            return nullptr;
        }
        return finishFuncDecl(fd, first, *end);
    }

    // Null means no brackets at all, while "[]" gives an empty list; the two must stay distinct.
    ExprList* dims = nullptr;
    if (is(TK_LeftBracket)) {
        dims = parseDims();
        if (!dims)
            return giveUp();
    }
    Expr* init = nullptr;
    if (is(TK_Assign)) {
        advance();
        // VOID as an initial value is handled here and becomes a literal of its own instead of
        // going through parseExpr().
        if (is(TK_VOID)) {
            init = ctx->createVoidLiteral(current->location);
            advance();
        } else {
            init = parseExpr();
            // parseExpr() returns null without a report when the token cannot begin an expression,
            // so the report has to come from here.
            if (!init) {
                current->location.report(113);
                return giveUp();
            }
        }
    }

    switch (state) {
    case ParseContext::ModuleLevel: {
        // Worked out before the semicolon is consumed, while current is still the closing token. A
        // one-character token at position 20 gives 20 + 1 - 1 = 20, so the range includes it.
        const int last = current->location.position + static_cast<int>(current->text().size()) - 1;
        // Declared before the semicolon is checked, so the name is known to later code even when
        // the semicolon is missing. Fields and local variables are declared only after theirs is
        // found.
        VarDecl* vd = ctx->declareVar(name, type, dims, init, nameLoc);
        // The range is set only when the variable is located at this very name. A declaration
        // located elsewhere keeps the range it has.
        if (vd && vd->var->location().position == nameLoc.position) {
            vd->sourceFirst = first.position;
            vd->sourceLast = last;
        }
        if (!expect(TK_Semicolon)) {
            skipUntil(TK_Semicolon);
            advance();
            return nullptr;
        }
        return vd;
    }
    case ParseContext::RecordBody: {
        if (!expect(TK_Semicolon)) {
            skipUntil(TK_Semicolon);
            advance();
            return nullptr;
        }
        FieldDecl* f = ctx->declareField(name, type, dims, init, nameLoc);
        if (f) {
            // Puts the field in the record's scope, so members further down can look it up by its
            // plain name.
            if (SymbolTable* table = ctx->innermostScope())
                table->addSymbol(name, f->field);
        }
        return f;
    }
    // No terminator is read: the parameter loop looks at the token that follows.
    case ParseContext::ParamList:
        return ctx->declareVar(name, type, dims, init, nameLoc);
    default: {
        const int last = current->location.position + static_cast<int>(current->text().size()) - 1;
        if (!expect(TK_Semicolon)) {
            skipUntil(TK_Semicolon);
            advance();
            return nullptr;
        }
        VarDecl* vd = ctx->declareVar(name, type, dims, init, nameLoc);
        if (vd) {
            vd->sourceFirst = first.position;
            vd->sourceLast = last;
        }
        return vd;
    }
    }
}

// Reads a single type token and consumes it, except that a token which cannot name a type is
// reported and left in place. A null type makes parseDecl() give up.
Type* UlvarParser::parseType()
{
    // Catches a PERS that parseTopLevelDecl() has not taken, as in "SHARED PERS num n".
    if (ctx->blockState == ParseContext::ModuleLevel && is(TK_PERS)) {
        ctx->persDecl = true;
        advance();
    }
    Type* type = nullptr;
    switch (current->kind) {
    case TK_ANYTYPE:
        type = anyType();
        break;
    case TK_BOOL:
        type = boolType();
        break;
    case TK_NUM:
        type = numType();
        break;
    case TK_STRING:
        type = stringType();
        break;
    case TK_VOID:
        type = voidType();
        break;
    case TK_Identifier:
        type = module->d()->findType(current->text(), current->location);
        // An undefined type is accepted when a name or "&" follows, since it may be declared
        // later. Otherwise the identifier is probably not a type at all and is reported, though
        // the type is still returned.
        if (type && type->isUndefined() && !nextIs(TK_Identifier) && !nextIs(TK_Ampersand))
            reportUnexpected(*current);
        break;
    default:
        reportUnexpected(*current);
        return nullptr;
    }
    advance();
    return type;
}

// Reads bracketed sizes into one list, an entry per size: "[2][*]" gives 2 and -1. Null is
// returned only after a missing "]" has been reported.
ExprList* UlvarParser::parseDims()
{
    const Location open = current->location;
    ExprList* list = ctx->createExprList(nullptr, open);
    if (is(TK_LeftBracket) && nextIs(TK_RightBracket)) {
        advance();
        advance();
        return list;
    }
    while (is(TK_LeftBracket)) {
        advance();
        if (is(TK_Star)) {
            advance();
            if (!expect(TK_RightBracket))
                return nullptr;
            // An open size is stored as the literal -1.0, which finishFuncDecl() turns back into
            // "*" when it builds a signature. Changing the marker means changing both places.
            auto* open_ = std::pmr::polymorphic_allocator<>(arena).new_object<LiteralExpr>(
                ctx, -1.0, open);
            ctx->appendExprList(list, open_);
            continue;
        }
        if (Expr* e = parseAdditiveExpr())
            ctx->appendExprList(list, e);
        if (!expect(TK_RightBracket))
            return nullptr;
    }
    return list;
}

// Parses a record's members through parseDecl(), fields and methods alike, inside a scope of the
// record's own. Any member that fails abandons the rest of the record.
Decl* UlvarParser::parseRecordDecl()
{
    // Steps past the next closing brace. The record scope and currentRecordType are not reset
    // here; parseTopLevelDecl() does both before it reads on.
    auto fail = [&]() -> Decl* {
        skipUntil(TK_RightBrace);
        advance();
        return nullptr;
    };
    advance(); // RECORD
    std::optional<Token> nameToken = expect(TK_Identifier);
    if (!nameToken)
        return fail();
    RecordDecl* rd = ctx->declareRecord(nameToken->text(), nameToken->location, ctx->scope);
    if (!rd)
        return fail();
    SymbolTable* recordScope = pushScope();
    if (!expect(TK_LeftBrace))
        return fail();
    while (!is(TK_RightBrace) && !is(TK_EOF)) {
        if (is(TK_Semicolon)) {
            advance();
            continue;
        }
        // Set anew for each member, so that OPAQUE on one method does not carry over to the next.
        ctx->opaqueDecl = is(TK_OPAQUE);
        if (ctx->opaqueDecl)
            advance();
        // A method parsed just before leaves its own state in the context, including ParamList as
        // the block state, so both are set again for each member.
        ctx->currentFunc = nullptr;
        ctx->blockState = ParseContext::RecordBody;
        Decl* member = parseDecl(current->location);
        if (!member)
            return fail();
        rd->addMember(member);
    }
    // Methods alone do not make a record: without a field the name is reported, but parsing
    // carries on and the declaration is still returned.
    bool hasField = false;
    for (Decl* member : rd->members)
        hasField = hasField || member->kind == FieldDeclKind;
    if (!hasField)
        nameToken->location.report(66, nameToken->text());
    if (!expect(TK_RightBrace))
        return fail();
    popScope(recordScope, true);
    ctx->currentRecordType = nullptr;
    return rd;
}

// Reads members that may have a number, or the name of another symbol, as their value. A comma may
// follow the last member, because the loop tests for the closing brace again after taking it.
Decl* UlvarParser::parseEnumDecl()
{
    auto fail = [&]() -> Decl* {
        skipUntil(TK_RightBrace);
        advance();
        return nullptr;
    };
    advance(); // ENUM
    std::optional<Token> nameToken = expect(TK_Identifier);
    if (!nameToken || !expect(TK_LeftBrace))
        return fail();
    EnumDecl* ed = ctx->declareEnum(nameToken->text(), nameToken->location, ctx->scope);
    if (!ed)
        return fail();
    bool more = true;
    while (more && !is(TK_RightBrace) && !is(TK_EOF)) {
        std::optional<Token> member = expect(TK_Identifier);
        if (!member)
            return fail();
        if (is(TK_Assign)) {
            advance();
            // The sign is passed on separately: "-5" is read as the value 5 with negate set, and a
            // negated name works the same way.
            const bool negate = is(TK_Minus);
            if (negate)
                advance();
            if (is(TK_Identifier)) {
                ed->addMemberAlias(member->text(), member->location, current->text(), negate);
            } else if (is(TK_NumberLiteral)) {
                const double value = current->number();
                // an enum value is a 32-bit integer; anything else is not one
                if (value != std::trunc(value) || std::fabs(value) > 2147483647.0)
                    current->location.report(43);
                else
                    ed->addMemberValue(member->text(), member->location, static_cast<int>(value),
                                       negate);
            } else {
                // Cannot succeed at this point; it is called for its report that a number was
                // expected.
                expect(TK_NumberLiteral);
                return fail();
            }
            // Steps over the value for both the name and the number branch.
            advance();
        } else {
            ed->addMember(member->text(), member->location);
        }
        more = is(TK_Comma);
        if (more)
            advance();
    }
    if (!expect(TK_RightBrace))
        return fail();
    return ed;
}

// Handles a plain alias such as "ALIAS num n;" and a prototype such as "ALIAS num(num, string)
// f;". It reads the whole statement first and only then decides whether the base is a known type
// or a symbol to be resolved.
Decl* UlvarParser::parseAliasDecl()
{
    advance(); // ALIAS
    const bool keywordBase = is(TK_NUM) || is(TK_BOOL) || is(TK_STRING);
    // VOID is a valid base only as the return type of a prototype, hence the look at the next
    // token.
    const bool validBase = keywordBase || is(TK_Identifier) || (is(TK_VOID) && nextIs(TK_LeftParen));
    if (!validBase) {
        discardToSemicolon();
        return nullptr;
    }
    std::optional<Token> base = take();

    // Null means a plain alias, while an empty list means a prototype without parameters.
    // makeAlias() relies on the difference.
    TypeList* list = nullptr;
    if (is(TK_LeftParen)) {
        if (base->kind == TK_Identifier)
            module->d()->findType(base->text(), base->location);
        list = module->d()->newTypeList(TypeList());
        advance();
        // A prototype without parameters has to be written "(VOID)"; bare "()" is refused just
        // below.
        if (is(TK_VOID) && nextIs(TK_RightParen)) {
            advance();
        } else {
            if (is(TK_RightParen)) {
                discardToSemicolon();
                return nullptr;
            }
            while (!is(TK_RightParen)) {
                Type* parameter = nullptr;
                switch (current->kind) {
                case TK_ANYTYPE:
                    parameter = anyType();
                    break;
                case TK_BOOL:
                case TK_NUM:
                case TK_STRING:
                    parameter = builtinTypeOf(*current);
                    break;
                case TK_Identifier:
                    parameter = module->d()->findType(current->text(), current->location);
                    break;
                default:
                    discardToSemicolon();
                    return nullptr;
                }
                // The entry may be null when the lookup gives no type; makeAlias() then writes
                // VOID for it in the prototype's name.
                list->push_back(parameter);
                advance();
                if (is(TK_Comma))
                    advance();
            }
        }
        advance(); // )
    }

    std::optional<Token> nameToken = expect(TK_Identifier);
    if (!nameToken || !expect(TK_Semicolon)) {
        skipUntil(TK_Semicolon);
        advance();
        return nullptr;
    }
    Type* target = nullptr;
    if (base->kind != TK_Identifier)
        target = builtinTypeOf(*base);
    else
        target = module->d()->symbolTable()->findType(base->text(), true);
    if (target)
        return makeAlias(nameToken->text(), nameToken->location, *base, target, list);
    return makeAliasOfSymbol(nameToken->text(), nameToken->location, *base);
}

// Creates the alias type in the module and an AliasDecl node for the syntax tree. With a parameter
// list the aliased type is a prototype found by its text, otherwise it is the base type itself.
AliasDecl* UlvarParser::makeAlias(std::string_view name, const Location& loc, const Token& base,
                                  Type* target, TypeList* list)
{
    Type* aliased = nullptr;
    if (list) {
        // The text is the key for finding the prototype again, so it must be spelled exactly as
        // finishFuncDecl() spells it: a num return with num and string parameters gives "num(num,
        // string)", and no parameters give "num(void)".
        std::string protoName = std::string(target->name()) + "(";
        if (list->empty()) {
            protoName += "void";
        } else {
            for (std::size_t i = 0; i < list->size(); ++i) {
                if (i)
                    protoName += ", ";
                protoName += (*list)[i] ? std::string((*list)[i]->name()) : std::string("VOID");
            }
        }
        protoName += ")";
        // prototypes of one text are one type
        aliased = module->d()->symbolTable()->findType(protoName, false);
        // A type of that name which is not a prototype does not count, and a new prototype is
        // created.
        if (!aliased || !aliased->isProto())
            aliased = ctx->createProtoType(protoName, target, list, ctx->scope, base.location);
    } else {
        aliased = base.kind != TK_Identifier ? target
                                             : module->d()->findType(base.text(), base.location);
    }
    // an alias that would end up naming itself ("ALIAS r r;" after r was
    // used as a type) has no type to stand for
    if (Symbol* own = module->d()->symbolTable()->find(name, false);
        own && own->isUndefined() && aliased && aliased->realType() == own) {
        loc.report(85);
        return nullptr;
    }
    module->createAliasType(name, aliased, ctx->scope, loc);
    auto* alias = std::pmr::polymorphic_allocator<>(arena).new_object<AliasDecl>(
        name, loc, ctx->scope, target->name(), loc, ctx);
    ctx->typeDecls.push_back(alias);
    return alias;
}

// Called when the base is not a known type. An alias of an existing variable is made at once; any
// other name, including one with no symbol yet, is queued until its target is defined.
AliasDecl* UlvarParser::makeAliasOfSymbol(std::string_view name, const Location& loc,
                                          const Token& base)
{
    auto* alias = std::pmr::polymorphic_allocator<>(arena).new_object<AliasDecl>(
        name, loc, ctx->scope, base.text(), base.location, ctx);
    Symbol* symbol = module->d()->symbolTable()->find(base.text(), true);
    // The cast gives null for a missing symbol as well as for one that is not a variable, so both
    // cases go on to wait.
    if (dynamic_cast<Var*>(symbol)) {
        ctx->declareAliasVar(name, base.text(), ctx->scope, loc);
        ctx->typeDecls.push_back(alias);
        return alias;
    }
    // waits for its target; the module completes it when the name is defined
    ctx->pendingAliases.push_back(alias);
    PendingAlias entry;
    // The names arrive as views, so the waiting entry keeps strings of its own.
    entry.name = std::string(name);
    entry.target = std::string(base.text());
    entry.scope = ctx->scope;
    entry.location = loc;
    entry.declaration = alias;
    // A local copy lets the callback capture the context pointer instead of the parser. The
    // context must still be alive when the callback runs; the parser need not be.
    ParseContext* context = ctx;
    entry.makeVariable = [context](const PendingAlias& waiting) {
        context->declareAliasVar(waiting.name, waiting.target, waiting.scope, waiting.location);
    };
    module->d()->pendingAliases.push_back(entry);
    return alias;
}

// Handles both uses of OPAQUE. "OPAQUE name;" declares a type and is finished here; in any other
// form only the keyword is consumed, opaqueDecl is left set, and null tells parseTopLevelDecl() to
// go on with parseDecl().
Decl* UlvarParser::parseOpaqueDecl()
{
    // The "opaque" property and the keyword say the same thing, so using both is reported like a
    // repeated property.
    if (ctx->properties.count("opaque"))
        current->location.report(125, "opaque");
    advance(); // OPAQUE
    ctx->opaqueDecl = true;
    // Both tokens are checked before either is taken, so a return type that starts a function is
    // still there for parseDecl().
    if (is(TK_Identifier) && nextIs(TK_Semicolon)) {
        std::optional<Token> nameToken = take();
        advance(); // ;
        return ctx->declareOpaque(nameToken->text(), nameToken->location, ctx->scope);
    }
    return nullptr;
}

// Completes a function once its parameters and any body are parsed: it applies the properties,
// closes the prototype's name, builds the name to register, enters the function in the module and
// sets its source range. It has to run after the parameter list, since both names depend on it.
FuncDecl* UlvarParser::finishFuncDecl(FuncDecl* fd, const Location& first, const Token& end)
{
    Function* function = fd->function;
    FunctionPrivate* f = function->d();
    f->noStepIn = ctx->properties.count("no_stepin") > 0;
    f->interruptible = ctx->properties.count("interruptible") > 0;
    // The property is meant for opaque functions. On one with a body it is reported, but the flag
    // stays set.
    if (!function->isOpaque() && f->interruptible)
        function->location().report(126, function->name());

    // the prototype's name: return type, then the parameter types
    Type* proto = f->proto;
    auto* protoData = proto && proto->kind() == ProtoKind ? static_cast<ProtoType*>(proto->d())
                                                          : nullptr;
    const bool noParams = !protoData || !protoData->params || protoData->params->empty();
    // protoName already holds the return type, "(" and any parameter types, so only the end is
    // added: "num(" becomes "num(void)" when there are none. makeAlias() uses the same spelling,
    // so an alias with the same signature finds this type.
    fd->protoName += noParams ? "void)" : ")";
    if (proto)
        proto->setName(fd->protoName);
    // Makes the prototype available by name in the module's table if it is not there yet. The new
    // type gets its own copy of the parameter list and does not share the function's.
    Type* named = module->d()->symbolTable()->findType(fd->protoName, false);
    if (!named && protoData) {
        TypeList* params = module->d()->newTypeList(protoData->params ? *protoData->params
                                                                      : TypeList());
        Type::CreateProto(module, fd->protoName, protoData->returnType, params, ctx->scope,
                          function->location());
    }

    // the registered name: with "overloadable" the parameter signature is part of it
    std::string text(function->name());
    f->overloadable = ctx->properties.count("overloadable") > 0;
    // Example: f with a parameter "num a[*]" and an optional string b is registered as "f(num[*],
    // string=)". Functions of one name can then stand side by side as long as these texts differ.
    if (f->overloadable) {
        text += "(";
        const auto& vars = function->vars();
        const std::uint32_t count = function->paramsCount();
        const std::uint32_t required = function->requiredParamsCount();
        for (std::uint32_t i = 1; i <= count; ++i) {
            // Parameters come first in the function's variables, and i counts from 1 so that it
            // can be compared with required directly.
            Var* param = vars[i - 1];
            VarDecl* vd = param->d()->decl;
            // The declared type is preferred over the variable's own; the variable's type is used
            // only when there is no declaration node.
            Type* type = vd ? vd->declaredType : param->type();
            if (type && type->isAny())
                param->location().report(69, param->name());
            text += type ? std::string(type->name()) : std::string("VOID");
            if (vd && vd->dims) {
                for (Expr* dim : vd->dims->items) {
                    // Only numeric literals enter the signature. Any other size expression is left
                    // out, so it does not tell two overloads apart.
                    if (!dim->isLiteral())
                        continue;
                    const Value& value = static_cast<LiteralExpr*>(dim)->value;
                    if (!value.type() || !value.realType()->isNum())
                        continue;
                    const double number = value.getNum();
                    text += "[";
                    text += number == -1.0 ? std::string("*")
                                           : std::to_string(static_cast<long long>(number));
                    text += "]";
                }
            }
            // Parameters beyond the required ones are optional, and "=" marks them in the
            // signature.
            if (i > required)
                text += "=";
            if (i < count)
                text += ", ";
        }
        text += ")";
    }

    // A function already marked as a duplicate is not registered again, but still gets its source
    // range below.
    if (!fd->duplicate) {
        // The view from addString() is handed on rather than one of the local text, which is gone
        // when this method returns.
        const std::string_view registered = module->addString(text);
        Symbol* existing = module->d()->symbolTable()->find(registered, false);
        // Three outcomes: a defined symbol is a redefinition, reported at both places; an
        // undefined one that is not a variable clashes in kind; no symbol, or an undefined
        // variable, lets the function be registered.
        if (existing && !existing->isUndefined()) {
            function->location().report(111, registered);
            existing->location().report(9);
        } else if (existing && !dynamic_cast<Var*>(existing)) {
            // the name was used as a type before it was declared as a function
            function->location().report(110, existing->getSymbolTypeName(), registered,
                                        "FUNCTION");
            existing->location().report(9);
        } else {
            createFunctionVar(module, function, registered, f->proto, fd->scope,
                              function->location());
        }
    }

    // Starts as the function's own location and is stretched to the closing token. Function and
    // declaration node are given the same value, so the two agree.
    Location location = function->location();
    location.endLine = end.location.line;
    location.endColumn = end.location.column;
    function->setLocation(location);
    fd->location = location;
    fd->sourceFirst = first.position;
    fd->sourceLast = end.location.position + 2;
    return fd;
}

} // namespace ulvar
