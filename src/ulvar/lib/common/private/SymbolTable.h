#pragma once

#include "ulvar/lib/common/private/NameIndex.h"

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace ulvar {

class Symbol;
class Type;

// The names of one scope, linked to the table of the enclosing scope. Keys are
// ordered byte-wise; equal keys keep their insertion order. The table never
// owns its symbols.
class SymbolTable {
public:
    using Map = std::multimap<std::string, Symbol*, std::less<>>;

    explicit SymbolTable(SymbolTable* enclosing = nullptr);
    ~SymbolTable();
    SymbolTable(const SymbolTable&) = delete;
    SymbolTable& operator=(const SymbolTable&) = delete;

    SymbolTable* enclosing() const { return m_enclosing; }
    const Map& entries() const { return m_entries; }

    // the first symbol added under the name
    Symbol* find(std::string_view name, bool searchUp) const;
    // that symbol as a type, or null when it is not one
    Type* findType(std::string_view name, bool searchUp) const;
    // every symbol whose key is the name followed by "(" (the overloads)
    std::vector<Symbol*> findAll(std::string_view name, bool searchUp) const;
    // reports a clash with an existing symbol, then adds the symbol in any case
    void addSymbol(std::string_view name, Symbol* symbol);
    // turns this table's undefined symbols into aliases of the enclosing
    // table's definitions; true when all were resolved
    bool resolveUndefined(bool report);

private:
    Symbol* findHashed(std::string_view name, std::uint32_t hash, bool searchUp) const;

    Map m_entries;
    // the first symbol of each name, keyed by the name in its entry
    NameIndex<Symbol*> m_first;
    SymbolTable* m_enclosing = nullptr;
};

} // namespace ulvar
