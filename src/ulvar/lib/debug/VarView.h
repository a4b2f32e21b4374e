#pragma once

#include "ulvar/lib/basic/Symbol.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace ulvar {

class Value;

// A display copy of one value: its type name and text, or the views of its
// record fields or array elements. Built for debugger views and value-watch
// reports; nothing reads it back into a value.
class VarView {
public:
    VarView() = default;
    VarView(std::string_view name, Value* value, Scope scope);
    // fullText is not carried by moves
    VarView(VarView&& other) noexcept;
    VarView& operator=(VarView&& other) noexcept;
    ~VarView();

    // JSON-like text: {"name": "x", "type": "NUM", "value": 5}
    std::string stringify() const;

    std::string name;
    std::string typeName;
    // Filled only in value-watch reports: extra1 the task's name, extra2 the
    // variable's module, extra3 the routine of a routine variable, and flag
    // 0 when the variable left its scope (the view then has no value).
    std::string extra1;
    std::string extra2;
    std::int32_t flag = 1;
    Scope scope{};
    std::string extra3;
    std::string fullText;
    std::string text;
    std::vector<std::unique_ptr<VarView>> fields;
    std::vector<std::unique_ptr<VarView>> elements;
};

} // namespace ulvar
