#pragma once

#include "ulvar/lib/basic/Symbol.h"

#include <string>

namespace ulvar {

// The data every symbol keeps. The private parts of types, variables and
// functions derive from it; a record field holds it itself.
class SymbolPrivate {
public:
    SymbolPrivate(SymbolKind kind, std::string_view name, Module* module, Scope scope,
                  const Location& location)
        : name(name), location(location), module(module), scope(scope), symkind(kind)
    {
    }

    std::string name;
    Location location;
    Module* module = nullptr;
    Symbol* real = nullptr;
    Scope scope = ModuleScope;
    std::int32_t index = 0;
    SymbolKind symkind = DataSymbol;
    bool undefined = false;
    bool isExtern = false;
};

} // namespace ulvar
