#pragma once

#include "ulvar/lib/basic/Value.h"
#include "ulvar/lib/basic/Var.h"
#include "ulvar/lib/basic/private/SymbolPrivate.h"

namespace ulvar {

class VarDecl;

// Storage behind a Var.
class VarPrivate : public SymbolPrivate {
public:
    VarPrivate(Module* module, std::string_view name, const Location& location, Scope scope,
               VarKind kind);

    // storage for the value in the module's arena
    void allocate();

    Value value;
    // declaration node of a variable read from source; syntax nodes live in
    // the compiler's arena and are not freed one by one
    VarDecl* decl = nullptr;
    VarKind varKind = CommonVar;
    bool byRef = false;
};

} // namespace ulvar
