/*
 * Checks a task against real files in temporary folders: the library search path, importing
 * compiled libraries with those they depend on, native registration, lookups across modules, the
 * common source folder and the run settings. Libraries are produced by filling a small task and
 * writing it out, so importing reads what the writer made. The names in the imported set decide
 * whether a library is loaded again. The hook for the built-in module is shared by the whole
 * process, so a test that replaces it must put the usual one back.
 */
#include "CompiledFileSupport.h"
#include "TestSupport.h"

#include "ulvar/lib/BuiltinModule.h"

#include "ulvar/lib/BaseError.h"
#include "ulvar/lib/basic/private/TaskPrivate.h"

#include <gtest/gtest.h>

#include <limits>

using namespace ulvar;
using namespace ulvar::test;

namespace {

// A compiled library file holding one module.
void writeLibrary(const std::filesystem::path& path, const std::string& moduleName,
                  const std::string& manifest = {})
{
    Arena arena;
    Task library(&arena);
    library.addModule(moduleName, "/lib/" + moduleName);
    // ASSERT_TRUE works only in a function returning void and leaves just this helper; the calling
    // test goes on after a failure.
    ASSERT_TRUE(writeTask(&library, path));
    if (!manifest.empty()) {
        // The archive is read back and written anew under the same path, with the manifest as its
        // first entry.
        Entries entries = readZip(path);
        entries.insert(entries.begin(), {"manifest.txt", Bytes(manifest.begin(), manifest.end())});
        writeZip(path, entries);
    }
}

// Shared by the whole process, so a test sets it to 0 before it counts.
int builtinHookCalls = 0;
void countBuiltinHook(Task*) { ++builtinHookCalls; }

// Serves by its address alone, which is compared with the handler stored in the task.
void* createObject(std::size_t) { return nullptr; }

} // namespace

// A new folder goes to the front, so adding a and then b gives b, a. Naming a second time does not
// move a folder, and the default folder stays at the end.
TEST(Task, LibraryDirectoriesMostRecentFirst)
{
    TempDir a;
    TempDir b;
    Arena arena;
    Task task(&arena, {a.path, b.path, a.path, ""});
    ASSERT_EQ(task.libDirs().size(), 3u);
    EXPECT_EQ(task.libDirs()[0], b.path.string());
    EXPECT_EQ(task.libDirs()[1], a.path.string());
    EXPECT_EQ(std::filesystem::path(task.libDirs()[2]).filename(), "ulvarlib") << "the default last";

    task.addLibDir(b.path);
    EXPECT_EQ(task.libDirs()[0], b.path.string()) << "a duplicate keeps its place";
    // A relative folder is made absolute against the current directory when it is added. The list
    // is then this one, b, a and the default.
    task.addLibDir("relative/libs");
    EXPECT_EQ(task.libDirs()[0], (std::filesystem::current_path() / "relative/libs").string());
    EXPECT_EQ(task.libDirs().size(), 4u);
}

// Since b was added last, it is searched first. The extension of the name is replaced, so "m.x"
// leads to "m.ubin", and the second argument asks for the shared object. Finding does not look
// into the file: one byte is enough here.
TEST(Task, FindLibSearchesTheFoldersInOrder)
{
    TempDir a;
    TempDir b;
    writeFile(a / "m.ubin", {1});
    writeFile(b / "m.ubin", {1});
    writeFile(a / "m.so", {1});
    Arena arena;
    Task task(&arena, {a.path, b.path});
    EXPECT_EQ(task.d()->findLib("m.x", false), b / "m.ubin");
    EXPECT_EQ(task.d()->findLib("m", true), a / "m.so");
    // With the copy in b gone, the search moves on to the next folder.
    std::filesystem::remove(b / "m.ubin");
    EXPECT_EQ(task.d()->findLib("m", false), a / "m.ubin");
    EXPECT_FALSE(task.d()->findLib("other", false));
}

TEST(Task, LibraryNamesArePlainFileNames)
{
    TempDir root;
    std::filesystem::create_directories(root / "libs" / "sub");
    // Real libraries lie where the first three names point, so a refusal cannot come from a
    // missing file.
    writeLibrary(root / "outside.ubin", "outside_mod");
    writeLibrary(root / "libs" / "sub" / "inner.ubin", "inner_mod");
    Arena arena;
    Task task(&arena, {root / "libs"});
    const std::vector<std::string> names = {"../outside", "sub/inner", (root / "outside").string(),
                                            "..", ".", ""};
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(task.d()->findLib(name, false));
        EXPECT_FALSE(task.importLib(name));
    }
    // None of the refused names may leave a module behind.
    EXPECT_TRUE(task.modules().empty());
}

TEST(Task, ImportLibLoadsOnce)
{
    TempDir libs;
    writeLibrary(libs / "mylib.ubin", "mylib_mod");
    writeLibrary(libs / "builtin.ubin", "builtin_mod");
    // Must come before the task is built, because the constructor imports the built-in library and
    // calls the hook at that point.
    RegisterBuiltinModuleHook(countBuiltinHook);
    builtinHookCalls = 0;
    Arena arena;
    Task task(&arena, {libs.path}, ImportBuiltin);
    EXPECT_EQ(builtinHookCalls, 1);
    EXPECT_NE(task.getModule("builtin_mod"), nullptr);

    EXPECT_TRUE(task.importLib("mylib"));
    EXPECT_EQ(task.modules().size(), 2u);
    // With both files deleted, a second import can succeed only because the names are already
    // recorded. The hook count staying at 1 shows that the built-in module is not set up again
    // either.
    std::filesystem::remove(libs / "mylib.ubin");
    std::filesystem::remove(libs / "builtin.ubin");
    EXPECT_TRUE(task.importLib("mylib")) << "without touching the file system";
    EXPECT_TRUE(task.importLib("builtin"));
    EXPECT_EQ(builtinHookCalls, 1);
    EXPECT_EQ(task.modules().size(), 2u);
    EXPECT_FALSE(task.importLib("missing"));
    EXPECT_EQ(task.d()->imported, (std::set<std::string>{"builtin", "mylib"}));
    RegisterBuiltinModuleHook(registerBuiltinModule); // the library's own registration

    // A file that is not an archive makes the import return false without an exception, and its
    // name is not recorded.
    writeFile(libs / "broken.ubin", {'x'});
    EXPECT_FALSE(task.importLib("broken"));
    EXPECT_EQ(task.d()->imported.count("broken"), 0u);
}

// A library whose compiled entry breaks the format's invariants is not quietly
// left out: the internal error reaches whoever imports it, the set-up of a task
// included, and a mended file imports afterwards.
TEST(Task, ADamagedLibraryRaisesTheInternalError)
{
    TempDir libs;
    // A proper archive with an empty compiled entry: it opens, but its content cannot be read as a
    // module. This is what separates the exception here from the plain false for a file that is no
    // archive.
    writeZip(libs / "builtin.ubin", {{"builtin.ubc", Bytes{}}});
    Arena arena;
    EXPECT_THROW(Task(&arena, {libs.path}, ImportBuiltin), BaseError);

    writeZip(libs / "damaged.ubin", {{"damaged.ubc", Bytes{}}});
    // Built without ImportBuiltin, so the damaged built-in library in the same folder is not
    // touched.
    Task task(&arena, {libs.path});
    try {
        task.importLib("damaged");
        ADD_FAILURE() << "no internal error";
    } catch (const BaseError& error) {
        EXPECT_STREQ(error.what(), "unexpected");
    }
    // The name must not be recorded when the import throws, or the retry below would succeed
    // without loading the module.
    EXPECT_EQ(task.d()->imported.count("damaged"), 0u);
    writeLibrary(libs / "damaged.ubin", "damaged_mod");
    EXPECT_TRUE(task.importLib("damaged"));
    EXPECT_NE(task.getModule("damaged_mod"), nullptr);
}

TEST(Task, ImportCyclesEnd)
{
    TempDir libs;
    // The second line of each manifest names the other library. Importing a brings in b, which
    // asks for a again, and that request must end without a new load.
    writeLibrary(libs / "a.ubin", "a_mod", "2 0 a (none)\nb\n");
    writeLibrary(libs / "b.ubin", "b_mod", "2 0 b (none)\na\n");
    Arena arena;
    Task task(&arena, {libs.path});
    EXPECT_TRUE(task.importLib("a"));
    EXPECT_NE(task.getModule("a_mod"), nullptr);
    EXPECT_NE(task.getModule("b_mod"), nullptr);
    EXPECT_EQ(task.d()->imported, (std::set<std::string>{"a", "b"}));
}

TEST(Task, NativeRegistration)
{
    Arena arena;
    Task task(&arena);
    const int first = 1;
    const int second = 2;
    task.d()->addNativeTable("lib", &first);
    task.d()->addNativeTable("lib", &second);
    // The first table registered under a name stays; the second call changes nothing.
    EXPECT_EQ(task.extFuncs().at("lib"), &first);

    task.d()->setKindHandlers(9, createObject, nullptr, nullptr, nullptr);
    EXPECT_EQ(task.d()->kindHandlers[9].enabled, 1);
    EXPECT_EQ(task.d()->kindHandlers[9].create, createObject);
    // auto makes a copy here, so the loop below compares the table with its earlier state and not
    // with itself. Kind 9 is accepted, while 10 and -1 fall outside.
    const auto before = task.d()->kindHandlers;
    task.d()->setKindHandlers(10, createObject, nullptr, nullptr, nullptr);
    task.d()->setKindHandlers(-1, createObject, nullptr, nullptr, nullptr);
    for (std::size_t i = 0; i < before.size(); ++i)
        EXPECT_EQ(task.d()->kindHandlers[i].enabled, before[i].enabled) << "kinds beyond the table are ignored";

    Module* m = task.addModule("m", "/src/m");
    Type* socket = m->createOpaqueType("socket", ModuleScope, Location());
    m->createRecordType("rec", ModuleScope, Location());
    // The plus sign turns the lambda into a plain function pointer, which the table needs and
    // which can be compared afterwards.
    auto toText = +[](Value*) -> const char* { return "<socket>"; };
    // A row of null pointers ends the table, as no length is passed along with it.
    const OpaqueTypeEntry table[] = {{"socket", toText, nullptr}, {nullptr, nullptr, nullptr}};
    EXPECT_TRUE(task.d()->registerOpaqueTypes("m", table));
    EXPECT_EQ(socket->d()->asOpaque()->toText, toText);
    // "rec" exists but is a record and not an opaque type, so the registration returns false, as
    // it does for an unknown module.
    const OpaqueTypeEntry wrong[] = {{"rec", toText, nullptr}, {nullptr, nullptr, nullptr}};
    EXPECT_FALSE(task.d()->registerOpaqueTypes("m", wrong));
    EXPECT_FALSE(task.d()->registerOpaqueTypes("none", table));
}

TEST(Task, CrossModuleLookups)
{
    TaskFixture fixture;
    Task& task = *fixture.task;
    Module* m1 = fixture.module("m1");
    Module* m2 = fixture.module("m2");
    Type* proto = m1->createProtoType("p", voidType(), m1->d()->newTypeList({}), ModuleScope, Location());
    Type* proto2 = m2->createProtoType("p", voidType(), m2->d()->newTypeList({}), ModuleScope, Location());
    Function* g1 = m1->createFunction("g", proto, TaskScope, Location());
    createFunctionVar(m1, g1, "g", proto, TaskScope, Location());
    Function* g2 = m2->createFunction("g", proto2, TaskScope, Location());
    createFunctionVar(m2, g2, "g", proto2, TaskScope, Location());
    Function* h = m2->createFunction("h", proto2, ModuleScope, Location());
    createFunctionVar(m2, h, "h", proto2, ModuleScope, Location());

    // A bare name must be unique across the modules. With g in both, the answer is null until
    // "m1::" or "m2::" picks one.
    EXPECT_EQ(task.d()->findFunction("g"), nullptr) << "two modules define g";
    EXPECT_EQ(task.d()->findFunction("m1::g"), g1);
    EXPECT_EQ(task.d()->findFunction("m2::g"), g2);
    // h exists only once, so findFunction gets at it although it has module scope.
    EXPECT_EQ(task.d()->findFunction("h"), h);
    EXPECT_EQ(task.getFunction("m1::g"), g1);
    EXPECT_EQ(task.getFunction("h"), nullptr) << "module functions are not in the task scope";

    m1->createVar("local", CommonVar, numType(), ModuleScope, Location());
    Var* errnoVar = m1->createVar("errno", CommonVar, numType(), TaskScope, Location());
    errnoVar->d()->allocate();
    // The stored 41.9 is read back as 41: the fraction is cut off, where rounding would give 42.
    errnoVar->value()->set(41.9);
    // An extern of the same name in another module must not displace the variable that defines it.
    Var::CreateExtern(m2, "errno", Location());
    EXPECT_EQ(task.getVar("local"), nullptr);
    EXPECT_EQ(task.getErrnoVar(), errnoVar);
    EXPECT_EQ(task.getErrno("errno"), 41);
    EXPECT_EQ(task.getErrno("missing"), 0);
    EXPECT_EQ(task.getIntnoVar(), nullptr);

    // The placeholder in m2 keeps the result false until m1 defines the name with task scope; the
    // second call then succeeds.
    Var::CreateUndefined(m2, "later", Location());
    EXPECT_FALSE(task.d()->resolveSymbols(false));
    m1->createVar("later", CommonVar, numType(), TaskScope, Location());
    EXPECT_TRUE(task.d()->resolveSymbols(false));
}

TEST(Task, SourceRootIsTheCommonFolder)
{
    TempDir p;
    std::filesystem::create_directories(p / "a");
    std::filesystem::create_directories(p / "b");
    // Only the address of this variable is used, to give a module a parse context that is not
    // null.
    long standIn = 0;
    // The parse context is what sets these modules apart from "loaded" below, which has none and
    // is left out when the common folder is worked out.
    auto compiled = [&](Task& task, const std::string& name) {
        Module* m = task.addModule(name, (p / name).string());
        m->d()->setParseContext(reinterpret_cast<ParseContext*>(&standIn));
        return m;
    };
    const std::string root = p.path.string() + "/";
    {
        Arena arena;
        Task task(&arena);
        EXPECT_THROW(task.d()->commonSourceDir(), BaseError) << "no compiled module";
        // Without a compiled module this call gets by, while commonSourceDir throws.
        task.d()->setSourceRoot();
        EXPECT_EQ(task.d()->sourceRoot, "");
        Module* a = compiled(task, "a");
        compiled(task, "b");
        // Its path shares only the top folder with the others, so counting it would shorten the
        // root.
        task.addModule("loaded", "/elsewhere/loaded");
        task.d()->setSourceRoot();
        EXPECT_EQ(task.d()->sourceRoot, root);
        EXPECT_EQ(a->d()->relativePath(), "a");
    }
    {
        Arena arena;
        Task task(&arena);
        // With a single module the root is the folder that holds it, not the path of the module
        // itself. The entry in the archive is therefore called "a.ubc".
        compiled(task, "a");
        task.d()->setSourceRoot();
        EXPECT_EQ(task.d()->sourceRoot, root);
        TempDir out;
        ASSERT_TRUE(writeTask(&task, out / "one.ubin"));
        EXPECT_EQ(readZip(out / "one.ubin")[0].first, "a.ubc");
    }
}

TEST(Task, RunSettings)
{
    Arena arena;
    Task task(&arena);
    EXPECT_EQ(task.entry(), "main");
    EXPECT_EQ(task.snapshotFile(), "snapshot.txt");
    EXPECT_TRUE(task.isBreakpointOnEntry());
    EXPECT_FALSE(task.isNonDebugTask());
    task.setBin("out/task_3.ubin");
    // The path of the binary is made absolute, while that of the snapshot file is kept just as
    // given.
    EXPECT_EQ(task.bin(), (std::filesystem::current_path() / "out/task_3.ubin").string());
    task.setSnapshotFile("snap/s.txt");
    EXPECT_EQ(task.snapshotFile(), "snap/s.txt");
    task.setName("T_ROB1");
    task.setEntry("start");
    EXPECT_EQ(task.name(), "T_ROB1");
    EXPECT_EQ(task.entry(), "start");
    EXPECT_EQ(task.addModule("m", "/m")->name(), "m");
    // Module names are unique within a task: a second "m" is refused with null even though its
    // path differs.
    EXPECT_EQ(task.addModule("m", "/other"), nullptr);
}

TEST(Task, UtilitiesOfTheUnit)
{
    EXPECT_TRUE(endsWith("task_3.ubin", ".ubin"));
    EXPECT_FALSE(endsWith("task_3.ubin", ".ubc"));
    // A null on either side gives false, before any comparison of lengths.
    EXPECT_FALSE(endsWith(nullptr, ""));
    EXPECT_FALSE(endsWith("", nullptr));

    // The limits are those of a signed 64-bit integer: -2^63 still fits, 2^63 no longer does.
    // Infinity and NaN are not integral either.
    const struct {
        double x;
        bool integral;
    } numbers[] = {{3.0, true}, {-7.0, true}, {2.5, false}, {-0.5, false}, {1e18, true},
                   {-9223372036854775808.0, true}, {9223372036854775808.0, false},
                   {std::numeric_limits<double>::infinity(), false},
                   {std::numeric_limits<double>::quiet_NaN(), false}};
    for (const auto& number : numbers)
        EXPECT_EQ(isIntegral(number.x), number.integral) << number.x;

    // Draws of 31 bits: a range beyond the generator's 15-bit minimum is
    // reached, and every value stays below n.
    constexpr int Range = 1 << 30;
    bool high = false;
    for (int i = 0; i < 200; ++i) {
        const int value = randomInt(Range);
        ASSERT_GE(value, 0);
        ASSERT_LT(value, Range);
        // One draw of 65536 or more is enough. An even draw over 2^30 values stays below that once
        // in 16384 times, so 200 such draws in a row are out of the question.
        high = high || value >= (1 << 16);
        EXPECT_LT(randomInt(7), 7);
    }
    EXPECT_TRUE(high);
    EXPECT_EQ(randomInt(1), 0);
    // A range of 0 holds no value to draw, and the result is 0, the same as for a range of 1.
    EXPECT_EQ(randomInt(0), 0);
}
