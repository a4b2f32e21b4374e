#include "ulvar/lib/basic/private/Field.h"

namespace ulvar {

Field::Field(Module* module, std::string_view name, Type* type, const Location& location)
    : data(FieldSymbol, name, module, ModuleScope, location), type(type)
{
}

Field::~Field() = default;

std::string_view Field::name() const { return data.name; }
SymbolKind Field::symkind() const { return data.symkind; }
std::int32_t Field::index() const { return data.index; }
Scope Field::scope() const { return data.scope; }
Location Field::location() const { return data.location; }
Module* Field::module() const { return data.module; }
Symbol* Field::real() const { return data.real; }
std::string_view Field::getSymbolTypeName() const { return "DATA"; }
bool Field::isUndefined() const { return data.undefined; }
bool Field::isExtern() const { return data.isExtern; }
void Field::setName(std::string_view name) { data.name = name; }
void Field::setSymbolKind(SymbolKind kind) { data.symkind = kind; }
void Field::setIndex(std::int32_t index) { data.index = index; }
void Field::setScope(Scope scope) { data.scope = scope; }
void Field::setLocation(const Location& location) { data.location = location; }
void Field::setModule(Module* module) { data.module = module; }
void Field::setReal(Symbol* real) { data.real = real; }
void Field::setUndefined(bool undefined) { data.undefined = undefined; }
void Field::setExtern(bool isExtern) { data.isExtern = isExtern; }

} // namespace ulvar
