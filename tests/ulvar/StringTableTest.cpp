/*
 * Pins how a string table numbers and keeps texts: a new text takes the next index from 0, a known
 * one gives back its old index, and a stored text keeps its address while the table grows. Each
 * test builds its own table.
 */
#include "ulvar/lib/BaseError.h"
#include "ulvar/lib/common/private/StringTable.h"

#include <gtest/gtest.h>

using namespace ulvar;

TEST(StringTable, Add_NumbersDistinctTextsDensely)
{
    StringTable table;
    EXPECT_EQ(table.add("a"), 0u);
    EXPECT_EQ(table.add("b"), 1u);
    EXPECT_EQ(table.add("a"), 0u);
    EXPECT_EQ(table.size(), 2u);
    EXPECT_EQ(table.get(1), "b");
    EXPECT_THROW(table.get(2), BaseError);
}

TEST(StringTable, Insert_RebuildsAPoolInOrder_KeepingTextsInPlace)
{
    StringTable table;
    for (const char* text : {"x", "y", "z", "y"})
        table.insert(text);
    ASSERT_EQ(table.size(), 3u);
    EXPECT_EQ(table.get(0), "x");
    EXPECT_EQ(table.get(1), "y");
    EXPECT_EQ(table.get(2), "z");

    const std::string* first = &table.get(0);
    for (int i = 0; i < 1000; ++i)
        table.add("text" + std::to_string(i));
    EXPECT_EQ(&table.get(0), first);
    EXPECT_EQ(table.intern("y"), &table.get(1));
    EXPECT_EQ(*table.intern("new"), "new");
    // 3 texts from the pool, 1000 added in the loop and "new" make 1004; interning "y" added
    // nothing.
    EXPECT_EQ(table.size(), 1004u);
}

TEST(StringTable, EmptyTextsAndTextsDifferingAfterANulAreTheirOwnEntries)
{
    StringTable table;
    // The length must be given: built from the literal alone, the view would end at the zero byte
    // and equal "a".
    const std::string_view withNul("a\0b", 3);
    EXPECT_EQ(table.add(""), 0u);
    EXPECT_EQ(table.add(withNul), 1u);
    EXPECT_EQ(table.add("a"), 2u);
    for (int i = 0; i < 5000; ++i)
        table.add(std::to_string(i));
    EXPECT_EQ(table.add(""), 0u);
    EXPECT_EQ(table.add(withNul), 1u);
    EXPECT_EQ(table.add("a"), 2u);
    // Three entries come before the numbers, so "4999" sits at 3 + 4999 = 5002.
    EXPECT_EQ(table.add("4999"), 5002u);
    EXPECT_EQ(table.get(1), std::string(withNul));
}
