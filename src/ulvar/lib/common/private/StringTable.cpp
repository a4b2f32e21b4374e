#include "ulvar/lib/common/private/StringTable.h"

#include "ulvar/lib/BaseError.h"

namespace ulvar {

namespace {
constexpr std::string_view kStringTableSource = "src/ulvar/lib/common/private/StringTable";
}

std::uint64_t StringTable::add(std::string_view text)
{
    const std::uint32_t hash = NameIndex<std::uint64_t>::hashOf(text);
    if (const std::uint64_t* found = m_index.find(text, hash))
        return *found;
    const std::string& stored = m_storage.emplace_back(text);
    m_strings.push_back(&stored);
    m_index.insert(stored, hash, m_strings.size() - 1);
    return m_strings.size() - 1;
}

void StringTable::insert(std::string_view text)
{
    add(text);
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
