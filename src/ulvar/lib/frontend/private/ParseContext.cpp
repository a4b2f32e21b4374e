/*
 * Gives the module's parse state its constructor and its two active services: turning an operator
 * failure into a numbered message at a location, and passing prototype creation on to the module.
 */
#include "ulvar/lib/frontend/private/ParseContext.h"

#include "ulvar/lib/BaseError.h"
#include "ulvar/lib/common/Arena.h"

namespace ulvar {

namespace {
constexpr std::string_view kParseContextSource = "src/ulvar/lib/frontend/private/ParseContext";
}

// ModuleDecl receives this before the members of ParseContext exist, so its constructor must not
// read them.
ParseContext::ParseContext(ParserBase* parser, Module* module)
    : ModuleDecl(module, this), arenaPtr(DefaultArena())
{
    this->parser = parser;
}

ParseContext::~ParseContext() = default;

// Gives whatever arenaPtr holds at the time of the call, DefaultArena() unless it was replaced.
Arena* ParseContext::arena()
{
    return arenaPtr;
}

void ParseContext::reportOpError(OpKind, OpError error, const Location& where)
{
    switch (error) {
    case OpDivideByZero:
        where.report(114);
        return;
    case OpNotInteger:
        where.report(115);
        return;
    case OpOutOfBounds:
        where.report(120);
        return;
    case OpIllegalOperand:
        return; // the operator's caller reports the illegal operator itself
    case OpDeclarationNote:
        where.report(9);
        return;
    // A new OpError value needs its own case, otherwise it throws here.
    default:
        ThrowUnexpected(kParseContextSource, __LINE__);
    }
}

Type* ParseContext::createProtoType(std::string_view name, Type* returnType, TypeList* params,
                                    Scope protoScope, const Location& location)
{
    return module->createProtoType(name, returnType, params, protoScope, location);
}

} // namespace ulvar
