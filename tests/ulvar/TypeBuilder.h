#pragma once

#include "ulvar/lib/basic/Type.h"
#include "ulvar/lib/basic/private/Field.h"
#include "ulvar/lib/basic/private/TypePrivate.h"

#include <deque>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace ulvar::test {

// Makes types the way a module does, and owns them.
class TypeBuilder {
public:
    explicit TypeBuilder(Module* module = nullptr) : m_module(module) {}

    Type* record(const std::string& name, const std::vector<std::pair<std::string, Type*>>& fields,
                 const Location& location = Location())
    {
        Type* type = keep(std::make_unique<Type>(RecordKind, name, m_module, ModuleScope, location));
        for (const auto& [fieldName, fieldType] : fields)
            addField(type, fieldName, fieldType);
        RegisterRecordOperators(type);
        return type;
    }

    Field* addField(Type* record, const std::string& name, Type* type,
                    const Location& location = Location())
    {
        auto& fields = record->d()->asRecord()->fields;
        m_fields.push_back(std::make_unique<Field>(m_module, name, type, location));
        m_fields.back()->setIndex(static_cast<std::int32_t>(fields.size()));
        fields.push_back(m_fields.back().get());
        return m_fields.back().get();
    }

    Type* array(Type* element, std::int32_t dimension)
    {
        Type* type = keep(std::make_unique<Type>(ArrayType::makeName(element, dimension), m_module,
                                                 element, dimension));
        RegisterArrayOperators(type);
        return type;
    }

    Type* alias(const std::string& name, Type* target)
    {
        return keep(std::make_unique<Type>(name, m_module, target, ModuleScope, Location()));
    }

    Type* enumeration(const std::string& name,
                      const std::vector<std::pair<std::string, int>>& members)
    {
        Type* type = keep(std::make_unique<Type>(EnumKind, name, m_module, ModuleScope, Location()));
        for (const auto& [memberName, value] : members)
            type->d()->asEnum()->members.push_back({Location(), memberName, value});
        RegisterEnumOperators(type);
        return type;
    }

    Type* opaque(const std::string& name)
    {
        return keep(std::make_unique<Type>(OpaqueKind, name, m_module, ModuleScope, Location()));
    }

    Type* proto(const std::string& name, Type* returnType, std::vector<Type*> params)
    {
        m_lists.push_back(std::make_unique<TypeList>(std::move(params)));
        return keep(std::make_unique<Type>(name, m_module, returnType, m_lists.back().get(),
                                           ModuleScope, Location()));
    }

    Type* keep(std::unique_ptr<Type> type)
    {
        m_types.push_back(std::move(type));
        return m_types.back().get();
    }

private:
    Module* m_module;
    std::deque<std::unique_ptr<Field>> m_fields;
    std::deque<std::unique_ptr<TypeList>> m_lists;
    std::deque<std::unique_ptr<Type>> m_types;
};

} // namespace ulvar::test
