#include "ulvar/lib/common/private/StringTable.h"

#include "ulvar/lib/BaseError.h"

namespace ulvar {

namespace {
constexpr std::string_view kStringTableSource = "src/ulvar/lib/common/private/StringTable";
}

std::uint64_t StringTable::add(std::string_view text)
{
    const std::uint32_t hash = NameIndex<Entry>::hashOf(text);
    if (const Entry* found = m_index.find(text, hash))
        return found->index;
    auto stored = std::make_unique<const std::string>(text);
    const std::string* kept = stored.get();
    const std::uint64_t index = m_strings.size();
    m_strings.push_back(kept);
    m_index.insert(*kept, hash, Entry{std::move(stored), index});
    return index;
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
