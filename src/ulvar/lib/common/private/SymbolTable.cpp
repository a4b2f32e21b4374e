#include "ulvar/lib/common/private/SymbolTable.h"

#include "ulvar/lib/BaseError.h"
#include "ulvar/lib/basic/Module.h"
#include "ulvar/lib/basic/Symbol.h"
#include "ulvar/lib/basic/Type.h"
#include "ulvar/lib/basic/private/TypePrivate.h"

namespace ulvar {

namespace {

constexpr std::string_view kSymbolTableSource = "src/ulvar/lib/common/private/SymbolTable";

void reportKindClash(std::string_view name, const Symbol& symbol, const Symbol& existing)
{
    symbol.location().report(110, symbol.getSymbolTypeName(), name, existing.getSymbolTypeName());
    existing.location().report(9);
}

} // namespace

SymbolTable::SymbolTable(SymbolTable* enclosing) : m_enclosing(enclosing)
{
}

SymbolTable::~SymbolTable() = default;

// Scopes are walked in a loop: a deeply nested module must not cost a stack
// frame per scope.
Symbol* SymbolTable::find(std::string_view name, bool searchUp) const
{
    return findHashed(name, NameIndex<Symbol*>::hashOf(name), searchUp);
}

Symbol* SymbolTable::findHashed(std::string_view name, std::uint32_t hash, bool searchUp) const
{
    for (const SymbolTable* table = this; table; table = searchUp ? table->m_enclosing : nullptr) {
        if (Symbol* const* found = table->m_first.find(name, hash))
            return *found;
    }
    return nullptr;
}

Type* SymbolTable::findType(std::string_view name, bool searchUp) const
{
    return dynamic_cast<Type*>(find(name, searchUp));
}

std::vector<Symbol*> SymbolTable::findAll(std::string_view name, bool searchUp) const
{
    std::vector<Symbol*> own;
    for (auto entry = m_entries.lower_bound(name); entry != m_entries.end(); ++entry) {
        const std::string& key = entry->first;
        if (key.compare(0, name.size(), name) != 0)
            break;
        if (key.size() > name.size() && key[name.size()] == '(')
            own.push_back(entry->second);
    }
    if (!searchUp || !m_enclosing)
        return own;

    std::vector<Symbol*> outer = m_enclosing->findAll(name, true);
    if (outer.empty())
        return own;
    if (own.empty())
        return outer;

    // Both lists are ordered; on equal names the enclosing symbol goes first.
    std::vector<Symbol*> merged;
    merged.reserve(own.size() + outer.size());
    std::size_t i = 0;
    std::size_t j = 0;
    while (i < own.size() && j < outer.size()) {
        if (own[i]->name() < outer[j]->name())
            merged.push_back(own[i++]);
        else
            merged.push_back(outer[j++]);
    }
    merged.insert(merged.end(), own.begin() + i, own.end());
    merged.insert(merged.end(), outer.begin() + j, outer.end());
    return merged;
}

void SymbolTable::addSymbol(std::string_view name, Symbol* symbol)
{
    if (!symbol)
        ThrowUnexpected(kSymbolTableSource, __LINE__);
    const std::uint32_t hash = NameIndex<Symbol*>::hashOf(name);
    const auto add = [&] {
        // equal names keep their order: a later one goes after the first
        const auto entry = m_entries.emplace(std::string(name), symbol);
        m_first.insert(entry->first, hash, symbol);
    };
    if (symbol->isExtern()) {
        add();
        return;
    }
    Symbol* existing = findHashed(name, hash, true);
    if (!existing) {
        add();
        return;
    }
    // A module-scope declaration may reuse the name of another module's
    // task-global or shared symbol.
    if ((existing->scope() == TaskScope || existing->scope() == SharedScope)
        && symbol->scope() == ModuleScope && existing->module() != symbol->module()) {
        add();
        return;
    }
    // Clashes are reported only while the symbol's module is being compiled.
    if (!symbol->module() || !symbol->module()->decl()) {
        add();
        return;
    }
    if (existing->isUndefined()) {
        if (existing->symkind() != symbol->symkind())
            reportKindClash(name, *symbol, *existing);
    } else {
        symbol->location().report(111, name);
        existing->location().report(9);
    }
    add();
}

bool SymbolTable::resolveUndefined(bool report)
{
    if (!m_enclosing)
        ThrowUnexpected(kSymbolTableSource, __LINE__);
    bool resolved = true;
    for (auto& [key, symbol] : m_entries) {
        if (auto* type = dynamic_cast<Type*>(symbol); type && type->kind() == 5) {
            if (type->d()->asRecord()->checkRecursive(type)) {
                resolved = false;
                continue;
            }
        }
        if (symbol->isUndefined()) {
            if (Symbol* definition = m_enclosing->find(symbol->name(), true)) {
                if (definition->symkind() != symbol->symkind()) {
                    if (report)
                        reportKindClash(symbol->name(), *symbol, *definition);
                    resolved = false;
                    continue;
                }
                if (definition->module() == symbol->module())
                    ThrowUnexpected(kSymbolTableSource, __LINE__);
                symbol->setReal(definition);
                symbol->setExtern(true);
                symbol->setUndefined(false);
            }
        }
        if (symbol->isUndefined()) {
            if (report)
                symbol->location().report(10, symbol->getSymbolTypeName(), symbol->name());
            resolved = false;
        }
    }
    return resolved;
}

} // namespace ulvar
