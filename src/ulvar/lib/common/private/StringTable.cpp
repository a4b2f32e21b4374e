#include "ulvar/lib/common/private/StringTable.h"

#include "ulvar/lib/BaseError.h"

namespace ulvar {

namespace {
constexpr std::string_view kStringTableSource = "src/ulvar/lib/common/private/StringTable";
}

std::uint64_t StringTable::add(std::string_view text)
{
    if (auto found = m_index.find(text); found != m_index.end())
        return found->second;
    insert(text);
    return m_strings.size() - 1;
}

void StringTable::insert(std::string_view text)
{
    auto [entry, added] = m_index.emplace(std::string(text), m_strings.size());
    if (added)
        m_strings.push_back(&entry->first);
}

const std::string* StringTable::intern(std::string_view text)
{
    return m_strings[add(text)];
}

const std::string& StringTable::get(std::uint64_t index) const
{
    if (index >= m_strings.size())
        ThrowUnexpected(kStringTableSource, __LINE__);
    return *m_strings[index];
}

} // namespace ulvar
