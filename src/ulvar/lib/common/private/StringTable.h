#pragma once

#include "ulvar/lib/common/private/NameIndex.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace ulvar {

// The interned strings of one module (names, paths, string texts), numbered
// densely from 0 in the order they were first added. Stored texts never move.
class StringTable {
public:
    StringTable() = default;
    StringTable(const StringTable&) = delete;
    StringTable& operator=(const StringTable&) = delete;

    // index of the text, appending it when it is not held yet
    std::uint64_t add(std::string_view text);
    // appends the text when it is not held yet (rebuilding from a stored pool)
    void insert(std::string_view text);
    // the stored copy of the text, added when new
    const std::string* intern(std::string_view text);
    // the text with that index; BaseError "unexpected" past the end
    const std::string& get(std::uint64_t index) const;
    std::uint64_t size() const { return m_strings.size(); }

private:
    struct Entry {
        // owned on its own, so that the text stays put when the index grows
        std::unique_ptr<const std::string> text;
        std::uint64_t index = 0;
    };

    std::vector<const std::string*> m_strings;
    NameIndex<Entry> m_index;
};

} // namespace ulvar
