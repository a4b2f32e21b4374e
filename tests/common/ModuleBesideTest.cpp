#include "common/ModuleBeside.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

namespace {

struct NoTable {};

void anchor() {}

// A module that cannot be opened, or lacks its entry point, gives an error
// that starts with the caller's text and names the cause; a failed load is
// not remembered, so each call tries again and fails the same way.
TEST(ModuleBesideTest, MissingModuleOrEntryGivesClearError)
{
    struct Case {
        const char* file;
        const char* entry;
        const char* cause;
    };
    const Case cases[] = {
        {"libno_such_module_here.so", "entry", "libno_such_module_here.so"},
        // An absolute file stands for itself: a library there without the entry.
        {"/lib/x86_64-linux-gnu/libz.so.1", "no_such_entry_point", "has no no_such_entry_point"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        for (int attempt = 0; attempt < 2; ++attempt) {
            try {
                vtl::common::ModuleTableBeside<NoTable>(reinterpret_cast<const void*>(&anchor), c.file, c.entry,
                                                        "The test algorithms cannot be loaded");
                FAIL() << "loaded";
            } catch (const std::runtime_error& error) {
                const std::string text = error.what();
                EXPECT_EQ(text.rfind("The test algorithms cannot be loaded: ", 0), 0u) << text;
                EXPECT_NE(text.find(c.cause), std::string::npos) << text;
            }
        }
    }
}

} // namespace
