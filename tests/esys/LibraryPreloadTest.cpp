#include "esys/LibraryPreload.h"

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

namespace {

using Paths = std::vector<std::string>;

const std::string kFolder = ESYS_PRELOAD_DIR;
const std::string kA = kFolder + "/libesys_preload_A.so";
const std::string kB = kFolder + "/libesys_preload_B.so";
const std::string kC = kFolder + "/libesys_preload_C.so";

// Sets LD_LIBRARY_PATH for one test and puts back what was there.
class LibraryPath {
public:
    explicit LibraryPath(const char* value)
    {
        if (const char* old = std::getenv("LD_LIBRARY_PATH"))
            m_old = old;
        if (value)
            setenv("LD_LIBRARY_PATH", value, 1);
        else
            unsetenv("LD_LIBRARY_PATH");
    }
    ~LibraryPath()
    {
        if (m_old)
            setenv("LD_LIBRARY_PATH", m_old->c_str(), 1);
        else
            unsetenv("LD_LIBRARY_PATH");
    }

private:
    std::optional<std::string> m_old;
};

TEST(LibraryPreload, Chain_EachLibraryAfterTheOnesItNeeds_WhereTheLinkerWouldFindIt)
{
    const std::string other = kFolder + "/other";
    struct Case {
        std::string libraryPath;  // "-" for none
        Paths expected;
    };
    const Case cases[] = {
        // Through the run paths; the program's own libraries are loaded already.
        {"-", {kC, kB}},
        // The user's search path comes before the run paths.
        {other, {other + "/libesys_preload_C.so", kB}},
        {kFolder + "/missing:" + other, {other + "/libesys_preload_C.so", kB}},
        // What the linker would read otherwise than plain folders: left to it.
        {other + ":", {}},
        {"$ORIGIN/other", {}},
        {kFolder + "/missing;" + other, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("LD_LIBRARY_PATH=" + c.libraryPath);
        const LibraryPath path(c.libraryPath == "-" ? nullptr : c.libraryPath.c_str());
        EXPECT_EQ(vtl::detail::UnloadedDependenciesInLoadOrder(kA), c.expected);
    }
}

TEST(LibraryPreload, NotASharedObject_ListsNothing)
{
    const std::string text = testing::TempDir() + "/not-a-library.so";
    std::ofstream(text) << "not a library\n";
    for (const std::string& file : {text, kFolder + "/missing.so"}) {
        SCOPED_TRACE(file);
        EXPECT_TRUE(vtl::detail::UnloadedDependenciesInLoadOrder(file).empty());
        vtl::detail::DynamicInfo info;
        EXPECT_FALSE(vtl::detail::ReadDynamicInfo(file, info));
    }
}

TEST(LibraryPreload, Preloaded_LibraryLoadsAndWorks_NothingLeftToPreload)
{
#if defined(__SANITIZE_ADDRESS__)
    // Its runtime stops the program at the first deep-bound library (which
    // would pass its allocator by); the plug-in manager binds nothing deep
    // there and preloads nothing (PluginLibraryBinding).
    GTEST_SKIP() << "AddressSanitizer refuses libraries loaded with RTLD_DEEPBIND";
#endif
    const LibraryPath path(nullptr);
    vtl::detail::PreloadDependenciesOwnSymbolsFirst(kA);
    for (const std::string& library : {kB, kC}) {
        SCOPED_TRACE(library);
        void* handle = dlopen(library.c_str(), RTLD_LAZY | RTLD_NOLOAD);
        EXPECT_NE(handle, nullptr);
        if (handle)
            dlclose(handle);
    }
    EXPECT_TRUE(vtl::detail::UnloadedDependenciesInLoadOrder(kA).empty());

    void* a = dlopen(kA.c_str(), RTLD_LAZY | RTLD_LOCAL | RTLD_DEEPBIND);
    ASSERT_NE(a, nullptr) << dlerror();
    using Fn = int (*)();
    const auto preloadA = reinterpret_cast<Fn>(dlsym(a, "_Z8preloadAv"));
    ASSERT_NE(preloadA, nullptr);
    EXPECT_EQ(preloadA(), 6);
}

}  // namespace
