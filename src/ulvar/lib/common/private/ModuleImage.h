#pragma once

#include "ulvar/lib/BaseError.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace ulvar {

// Sections of a compiled module entry, in file order.
enum ImageSection : int {
    DependsSection = 0,
    TypesSection = 1,
    MembersSection = 2,
    ParamsSection = 3,
    LiteralsSection = 4,
    VarsSection = 5,
    ValuesSection = 6,
    FunctionsSection = 7,
    RangesSection = 8,
    CaseItemsSection = 9,
    CaseTablesSection = 10,
    LocationsSection = 11,
    CodeSection = 12,
    LinesSection = 13,
};

// The in-memory form of one compiled module entry: header words, section
// offsets and one list of 32-bit words per section.
struct ModuleImage {
    static constexpr int SectionCount = 14;
    static constexpr std::uint32_t HeaderSize = 84;
    static constexpr std::uint32_t Magic = 0x34364C55; // "UL64" little-endian
    static constexpr std::uint32_t FormatVersion = 0x00020000;
    // words per record of each section
    static constexpr std::array<std::uint32_t, SectionCount> RecordWords = {
        1, 8, 3, 1, 3, 10, 6, 23, 3, 2, 3, 6, 1, 1};

    static constexpr std::uint32_t recordSize(int section) { return RecordWords[section] * 4; }

    void clear()
    {
        header.fill(0);
        offsets.fill(0);
        for (auto& list : sections)
            list.clear();
    }

    std::size_t count(int section) const { return sections[section].size() / RecordWords[section]; }

    // room for that many more records, so that a large section is not
    // copied over and over while it grows (and held twice at the end)
    void reserve(int section, std::size_t records)
    {
        auto& list = sections[section];
        list.reserve(list.size() + records * RecordWords[section]);
    }
    // a new zero-filled record; the pointer is valid until the next append
    std::uint32_t* append(int section)
    {
        auto& list = sections[section];
        const std::size_t start = list.size();
        // word by word: resize takes the general insertion road every time
        for (std::uint32_t i = 0; i < RecordWords[section]; ++i)
            list.push_back(0);
        return list.data() + start;
    }

    // one-word records from a run of words, in one step: the code and its
    // lines are a word per record, and a word's own append per instruction
    // weighed on a large module
    void appendWords(int section, const std::uint32_t* first, std::size_t count)
    {
        if (RecordWords[section] != 1)
            ThrowUnexpected("src/ulvar/lib/common/private/ModuleImage", __LINE__);
        auto& list = sections[section];
        list.insert(list.end(), first, first + count);
    }
    // that many zero words as one-word records
    void appendZeros(int section, std::size_t count)
    {
        if (RecordWords[section] != 1)
            ThrowUnexpected("src/ulvar/lib/common/private/ModuleImage", __LINE__);
        auto& list = sections[section];
        list.resize(list.size() + count, 0);
    }

    const std::uint32_t* record(int section, std::size_t index) const
    {
        return sections[section].data() + index * RecordWords[section];
    }

    void computeOffsets()
    {
        offsets[0] = HeaderSize;
        for (int i = 0; i < SectionCount; ++i)
            offsets[i + 1] = offsets[i] + static_cast<std::uint32_t>(count(i)) * recordSize(i);
    }

    std::array<std::uint32_t, 6> header{};
    std::array<std::uint32_t, SectionCount + 1> offsets{};
    std::array<std::vector<std::uint32_t>, SectionCount> sections;
};

} // namespace ulvar
