/*
 * Builds tasks in memory, writes them as zip containers of compiled module entries, and loads them
 * into fresh tasks to compare the two sides. The writer tests look at the raw bytes, the
 * container's fields and what is left in the folder after a failure. The loader tests damage
 * single words of a good entry, through the offset helpers below, and expect a refusal with a
 * reason or an internal error. A good entry for "lib" is stored in front of the damaged one,
 * because "main" depends on it. The last tests follow the manifest to the entry point it selects,
 * using globals that record the task passed in.
 */
#include "CompiledFileSupport.h"
#include "TestSupport.h"

#include "ulvar/lib/BaseError.h"
#include "ulvar/lib/basic/private/TaskPrivate.h"
#include "ulvar/lib/common/BinaryFileLoader.h"
#include "ulvar/lib/common/private/SymbolTable.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <functional>

using namespace ulvar;
using namespace ulvar::test;

namespace {

// Bytes per record in sections 0 to 13, such as 32 for a type (1), 24 for a value (6) and 92 for a
// function (7). Section 14 is the string pool, which has no fixed record size and so no place
// here.
constexpr std::uint32_t RecordSizes[14] = {4, 32, 12, 4, 12, 40, 24, 92, 12, 8, 12, 24, 4, 4};

// The header holds 15 offsets from byte 24 on, counted from the start of the entry. Section 14 is
// read at 24 + 56 = 80, which makes the header 84 bytes long. A section ends where the next one
// begins, so two equal neighbours mean an empty section.
std::uint32_t sectionOffset(const Bytes& entry, int section)
{
    return wordAt(entry, 24 + 4 * section);
}

// Byte position of one 4-byte word in a record: word 5 of type 1 is at the start of section 1 plus
// 32 + 20. The section must be below 14, and the index is not checked against the section's
// length.
std::size_t recordAt(const Bytes& entry, int section, std::size_t index, int word = 0)
{
    return sectionOffset(entry, section) + index * RecordSizes[section] + 4 * word;
}

std::string text(const Bytes& bytes)
{
    return std::string(bytes.begin(), bytes.end());
}

// The entries of the sample task: "lib" then "main".
Entries sampleEntries(const TempDir& dir)
{
    Arena arena;
    Task task(&arena);
    buildLibraryModule(&task);
    buildSampleModule(&task);
    const auto path = dir / "sample.ubin";
    // A fatal gtest assertion needs a function without a result, so a failure is thrown here and
    // ends the calling test.
    if (!writeTask(&task, path))
        throw std::runtime_error("cannot write the sample");
    return readZip(path);
}

// A load that either answers or raises the internal error "unexpected"
// (which counts as an answer with a reason).
bool loadOrInternalError(BinaryFileLoader& loader, Task* task, const std::filesystem::path& path)
{
    // Only BaseError is caught; an exception of another type passes on and fails the test. A false
    // answer is left to the caller, who then checks that errorText() gives a reason.
    try {
        return loader.load(task, path);
    } catch (const BaseError& error) {
        EXPECT_STREQ(error.what(), "unexpected");
        return true;
    }
}

// Holds the task of the latest vendorAutorun call. Nothing clears it by itself, so a test sets it
// to null before each load it wants to judge.
Task* vendorTask = nullptr;
void vendorAutorun(Task* task) { vendorTask = task; }

// What the program's own entry saw while a test listens; every task file that
// any test loads without a library of its own reaches it.
std::atomic<bool> programEntryListens{false};
// Read with exchange(nullptr), which fetches the task and clears the slot in one step, so the next
// check cannot see an old call.
std::atomic<Task*> programEntryTask{nullptr};

} // namespace

// The host program's entry for task files without an extension library; the
// test program exports it as a host would.
extern "C" __attribute__((visibility("default"))) void ulvar_autorun_vendor_builtin(Task* task)
{
    // Without the flag, loads made by other tests would leave their task here, and that pointer
    // would outlive the task.
    if (programEntryListens)
        programEntryTask = task;
}

TEST(BinaryFileWriter, EmptyModuleIsHeaderAndPool)
{
    TempDir dir;
    // The arena is declared before the task built in it, so it is destroyed after it. The same
    // order is kept throughout these tests.
    Arena arena;
    Task task(&arena);
    task.addModule("m", "/src/m");
    ASSERT_TRUE(writeTask(&task, dir / "empty.ubin"));

    const Entries entries = readZip(dir / "empty.ubin");
    ASSERT_EQ(entries.size(), 1u) << "an empty library table writes no manifest";
    EXPECT_EQ(entries[0].first, "/src/m.ubc");
    const Bytes& entry = entries[0].second;
    // The length is given because the text contains zeros: "m" and its terminator take 2 bytes,
    // "/src/m" and its own take 7. Without the 9 the string would end after "m".
    const std::string pool("m\0/src/m\0", 9);
    ASSERT_EQ(entry.size(), 84 + pool.size());
    EXPECT_EQ(text(Bytes(entry.begin(), entry.begin() + 4)), "UL64");
    EXPECT_EQ(wordAt(entry, 4), 0x00020000u);
    EXPECT_EQ(wordAt(entry, 8), 0u);
    EXPECT_EQ(wordAt(entry, 12), 1u);
    // With no records at all, each section starts and ends at the header's end, and the pool
    // follows there too.
    for (int i = 0; i < 15; ++i)
        EXPECT_EQ(sectionOffset(entry, i), 84u) << "offset " << i;
    EXPECT_EQ(text(Bytes(entry.begin() + 84, entry.end())), pool);
}

TEST(BinaryFileWriter, ManifestAndRepeatableBytes)
{
    TempDir libs;
    // Two library files go into the search folder first, because the Task constructor below
    // imports them by these names when the two flags are given.
    for (const std::string name : {"builtin", "vendor_builtin"}) {
        Arena arena;
        Task library(&arena);
        library.addModule(name + "_mod", "/lib/" + name);
        ASSERT_TRUE(writeTask(&library, libs / (name + ".ubin")));
    }
    Arena arena;
    Task task(&arena, {libs.path}, ImportBuiltin | ImportVendorBuiltin);
    EXPECT_NE(task.getModule("builtin_mod"), nullptr);
    EXPECT_NE(task.getModule("vendor_builtin_mod"), nullptr);
    buildLibraryModule(&task);
    buildSampleModule(&task);

    TempDir out;
    const auto path = out / "task_3.ubin";
    ASSERT_TRUE(writeTask(&task, path));
    const Entries entries = readZip(path);
    // The manifest, one entry for each of the two imported modules, then "lib" and "main".
    ASSERT_EQ(entries.size(), 5u);
    EXPECT_EQ(entries[0].first, "manifest.txt");
    // The first line carries the version as two numbers and the file's name without its extension.
    // Of the two imports only vendor_builtin is listed, although the modules of both are stored.
    EXPECT_EQ(text(entries[0].second), "2 0 task_3 (none)\nvendor_builtin\n");
    EXPECT_EQ(entries[4].first, "/src/main.ubc");

    const Bytes first = readFile(path);
    // Writing over an existing file is part of the check: the second write has to replace the
    // first, not add to it.
    ASSERT_TRUE(writeTask(&task, path));
    EXPECT_EQ(readFile(path), first) << "writing again gives the same bytes";
    std::vector<std::string> files;
    // Listed after both writes, so a temporary file left by either of them would show up.
    for (const auto& item : std::filesystem::directory_iterator(out.path))
        files.push_back(item.path().filename().string());
    EXPECT_EQ(files, std::vector<std::string>{"task_3.ubin"}) << "no temporary file is left";
}

// The container carries nothing but the entries: deflate at the library's
// default level (minizip keeps the level in bits 1 and 2 of the entry's flag
// word, 0 for the default), no time stamp, outside attributes, extra field or
// comment (minizip itself marks a text entry in the inside attributes).
TEST(BinaryFileWriter, EntriesAreDeflatedAtTheDefaultLevel)
{
    TempDir dir;
    Arena arena;
    Task task(&arena);
    // The table is filled by hand, without loading a library, since an empty one would write no
    // manifest and the text entry would go untested.
    task.d()->imported.insert("vendor_builtin");
    task.d()->version = 0x00020000;
    buildLibraryModule(&task);
    buildSampleModule(&task);
    const auto path = dir / "task_3.ubin";
    ASSERT_TRUE(writeTask(&task, path));

    // Opened with minizip directly, because the flag word, date and attributes are not part of
    // what readZip returns.
    unzFile zip = unzOpen64(path.c_str());
    ASSERT_NE(zip, nullptr);
    unz_global_info64 global{};
    ASSERT_EQ(unzGetGlobalInfo64(zip, &global), UNZ_OK);
    EXPECT_EQ(global.size_comment, 0u);
    std::vector<std::string> names;
    // The loop ends on any status other than UNZ_OK, a read error included. The comparison of the
    // names after it makes sure that all three entries were visited.
    for (int status = unzGoToFirstFile(zip); status == UNZ_OK; status = unzGoToNextFile(zip)) {
        unz_file_info64 info{};
        char name[512] = {};
        // One byte less than the buffer is offered: minizip adds no terminator to a name that
        // fills the space, and the zeroed last byte then serves as one.
        ASSERT_EQ(unzGetCurrentFileInfo64(zip, &info, name, sizeof name - 1, nullptr, 0, nullptr, 0), UNZ_OK);
        names.push_back(name);
        EXPECT_EQ(info.compression_method, static_cast<uLong>(Z_DEFLATED)) << name;
        EXPECT_EQ(info.flag & 6u, 0u) << name << ": not the default level";
        EXPECT_EQ(info.dosDate, 0u) << name;
        EXPECT_EQ(info.external_fa, 0u) << name;
        EXPECT_EQ(info.size_file_extra, 0u) << name;
        EXPECT_EQ(info.size_file_comment, 0u) << name;
    }
    unzClose(zip);
    EXPECT_EQ(names, (std::vector<std::string>{"manifest.txt", "/src/lib.ubc", "/src/main.ubc"}));
}

TEST(BinaryFileWriter, FailedWriteLeavesTheOldFile)
{
    TempDir dir;
    const auto path = dir / "kept.ubin";
    // The three bytes stand for an earlier good file; a writer that opened the target itself would
    // have emptied it before failing.
    writeFile(path, Bytes{'o', 'l', 'd'});
    Arena arena;
    Task task(&arena);
    Module* m = task.addModule("m", "/src/m");
    // an opaque value has no stored form
    Var* socket = m->createVar("socket", CommonVar, m->createOpaqueType("sock", ModuleScope, Location()),
                               ModuleScope, Location());
    // The variable needs a value, as it is the value that cannot be stored.
    socket->d()->allocate();
    {
        // The block ends the writer's life before the folder is looked at, so anything its
        // destructor does has happened by then.
        BinaryFileWriter writer(path);
        EXPECT_THROW(writer.writeModule(m, true), BaseError);
        // The failure sticks: after the exception close() does not put the file in place, and the
        // reason stays readable.
        EXPECT_FALSE(writer.close());
        EXPECT_FALSE(writer.errorText().empty());
    }
    EXPECT_EQ(readFile(path), (Bytes{'o', 'l', 'd'}));

    // the rename fails: a folder stands where the file goes
    std::filesystem::create_directories(dir / "taken.ubin" / "inside");
    Task empty(&arena);
    empty.addModule("e", "/src/e");
    {
        BinaryFileWriter writer(dir / "taken.ubin");
        // The module itself is written without trouble, because the data goes to a temporary file
        // first. The error appears only in close(), so a caller who checks writeModule() alone
        // would miss it.
        EXPECT_TRUE(writer.writeModule(empty.modules()[0], true));
        EXPECT_FALSE(writer.close());
    }
    EXPECT_TRUE(std::filesystem::is_directory(dir / "taken.ubin" / "inside"));
    std::vector<std::string> files;
    for (const auto& item : std::filesystem::directory_iterator(dir.path))
        files.push_back(item.path().filename().string());
    // A directory iterator promises no order, so the names are sorted before they are compared.
    std::sort(files.begin(), files.end());
    EXPECT_EQ(files, (std::vector<std::string>{"kept.ubin", "taken.ubin"})) << "no temporary file is left";

    // The constructor does not throw when the folder is absent; the first write answers false, and
    // close() does so again.
    BinaryFileWriter missing(dir / "no" / "such" / "folder.ubin");
    EXPECT_FALSE(missing.writeModule(empty.modules()[0], true));
    EXPECT_FALSE(missing.close());
}

TEST(BinaryFileLoader, RoundTripRebuildsAnEqualModule)
{
    TempDir dir;
    Arena arena;
    Task task(&arena);
    buildLibraryModule(&task);
    Module* original = buildSampleModule(&task);
    ASSERT_TRUE(writeTask(&task, dir / "round.ubin"));

    // An arena of its own keeps the two tasks apart, so the equalities below compare rebuilt
    // objects and not shared ones.
    Arena loadedArena;
    Task loaded(&loadedArena);
    BinaryFileLoader loader;
    ASSERT_TRUE(loader.load(&loaded, dir / "round.ubin")) << loader.errorText();
    ASSERT_EQ(loaded.modules().size(), 2u);
    Module* copy = loaded.getModule("main");
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->path(), "/src/main");
    EXPECT_EQ(copy->depends(), (std::vector<std::string_view>{"lib"}));

    ASSERT_EQ(copy->types().size(), original->types().size());
    // Types are compared by position as well as by content, since other records refer to a type by
    // its index and a changed order would redirect them.
    for (std::size_t i = 0; i < copy->types().size(); ++i) {
        Type* a = original->types()[i];
        Type* b = copy->types()[i];
        SCOPED_TRACE(std::string(a->name()));
        EXPECT_EQ(b->name(), a->name());
        EXPECT_EQ(b->kind(), a->kind());
        EXPECT_EQ(b->scope(), a->scope());
        EXPECT_EQ(b->size(), a->size());
        EXPECT_EQ(b->align(), a->align());
        EXPECT_FALSE(b->isUndefined());
    }
    auto* pos = copy->getType(1)->d()->asRecord();
    ASSERT_EQ(pos->fields.size(), 5u);
    EXPECT_EQ(pos->fields[4]->name(), "coords");
    EXPECT_EQ(pos->fields[4]->offset, original->getType(1)->d()->asRecord()->fields[4]->offset);
    EXPECT_EQ(pos->fields[4]->type->name(), "NUM[3]");
    EXPECT_EQ(copy->getType(0)->d()->asEnum()->members[1].value, 7);
    Type* shared = copy->d()->symbolTable()->findType("shared_rec", false);
    ASSERT_NE(shared, nullptr);
    EXPECT_EQ(shared->kind(), ExternKind);
    // The external type must resolve to the very object in the loaded "lib", not to a copy or to
    // the type in the original task. That works only with "lib" in the same task.
    EXPECT_EQ(shared->realType(), loaded.getModule("lib")->types()[0]);
    Type* fproto = copy->d()->symbolTable()->findType("fproto", false);
    ASSERT_TRUE(fproto && fproto->isProto());
    EXPECT_EQ(fproto->d()->asProto()->params->size(), 2u);

    ASSERT_EQ(copy->d()->literals.size(), original->d()->literals.size());
    for (std::size_t i = 0; i < copy->d()->literals.size(); ++i) {
        EXPECT_EQ(copy->getLiteral(i)->toPrintableString(), original->getLiteral(i)->toPrintableString());
        // The search has to return the literal's own index. Were two literals equal, one of them
        // would be found under the other's index and the check would fail.
        EXPECT_EQ(copy->d()->findLiteral(*copy->getLiteral(i)), i) << "literals are distinct";
    }
    EXPECT_EQ(copy->getLiteral(4)->toPrintableString(),
              R"({true, 1.5, "o", color::green, {1, 2, 3}})");

    ASSERT_EQ(copy->vars().size(), original->vars().size());
    for (std::size_t i = 0; i < copy->vars().size(); ++i) {
        Var* a = original->vars()[i];
        Var* b = copy->vars()[i];
        SCOPED_TRACE(std::string(a->name()));
        EXPECT_EQ(b->name(), a->name());
        EXPECT_EQ(b->varkind(), a->varkind());
        EXPECT_EQ(b->scope(), a->scope());
        EXPECT_EQ(b->isAllocated(), a->isAllocated());
        // Values are compared by their printed form, which covers nested fields, enum names and
        // arrays in one step. A variable without a value has nothing to print and is skipped.
        if (a->isAllocated())
            EXPECT_EQ(b->value()->toPrintableString(), a->value()->toPrintableString());
    }
    EXPECT_EQ(copy->findVar("home", false)->value()->toPrintableString(),
              R"({false, -4, "home", color::red, {7, 8, 9}})");
    EXPECT_EQ(loaded.getVar("home"), copy->findVar("home", false)) << "task-global";
    // The alias has to lead to the same object, so that a change made through one name is seen
    // through the other.
    EXPECT_EQ(copy->findVar("home2", false)->realVar(), copy->findVar("home", false));
    EXPECT_TRUE(copy->findVar("counter", false)->isExtern());

    Function* f = copy->functions()[0];
    Function* g = original->functions()[0];
    // An overloadable function is found by its name with the parameter types. The "=" marks the
    // optional parameter, in line with the one required and one optional counted below.
    EXPECT_EQ(copy->findFunction("f(NUM, NUM=)", false), f) << "the overload name";
    EXPECT_EQ(loaded.getFunction("main::f(NUM, NUM=)"), f);
    EXPECT_EQ(f->proto(), fproto);
    EXPECT_TRUE(f->isOverloadable());
    EXPECT_TRUE(f->isInterruptible());
    EXPECT_EQ(f->regSize(), 3u);
    EXPECT_EQ(f->requiredParamsCount(), 1u);
    EXPECT_EQ(f->optionalParamsCount(), 1u);
    // Code, lines and case tables are compared with the original, while the checks after them use
    // fixed numbers, so an error shared by both sides would still show there.
    EXPECT_EQ(f->insns(), g->insns());
    EXPECT_EQ(f->d()->lines, g->d()->lines);
    EXPECT_EQ(f->d()->caseTables, g->d()->caseTables);
    EXPECT_EQ(f->d()->handlerStart, 4);
    ASSERT_EQ(f->d()->blocks.size(), 3u);
    EXPECT_EQ(f->d()->blocks[1]->kind, 13);
    EXPECT_EQ(f->d()->blocks[1]->first, 2u);
    EXPECT_EQ(f->d()->blocks[1]->last, 3u);
    ASSERT_TRUE(f->location().hasFile());
    EXPECT_EQ(*f->location().file, "/src/main/main.u");
    EXPECT_EQ(f->location().line, 3);
    EXPECT_EQ(f->location().endColumn, 4);
    ASSERT_EQ(f->vars().size(), 3u);
    EXPECT_TRUE(f->getVar(1)->isByRef());
    EXPECT_TRUE(f->getVar(0)->isParam());
    EXPECT_EQ(f->getVar(2)->value()->toPrintableString(), R"({true, 3, "t", color::green, {4, 5, 6}})");
    Function* native = copy->functions()[1];
    EXPECT_TRUE(native->isOpaque());
    EXPECT_TRUE(native->canMotion());
    EXPECT_TRUE(native->noStepIn());
    EXPECT_TRUE(native->hasVargs());
    EXPECT_EQ(native->vars().size(), 1u);
    EXPECT_TRUE(native->insns().empty());
    EXPECT_EQ(native->d()->handlerStart, -1) << "no code keeps the handler start";
    EXPECT_TRUE(copy->functions()[2]->isExtern());

    // writing the rebuilt task again gives the same entries
    ASSERT_TRUE(writeTask(&loaded, dir / "again.ubin"));
    // Comparing entries takes in each byte of both modules, so it also catches differences that
    // the checks above do not ask about.
    EXPECT_EQ(readZip(dir / "again.ubin"), readZip(dir / "round.ubin"));

    // a second load adds no module
    ASSERT_TRUE(BinaryFileLoader().load(&loaded, dir / "round.ubin"));
    EXPECT_EQ(loaded.modules().size(), 2u);
}

// Each routine's variables, blocks, case tables, code and lines follow the
// previous routine's in their sections: a routine after the first finds its
// own again, also one with fewer lines than words (the rest read as line 0).
TEST(BinaryFileLoader, EveryRoutineFindsItsOwnRecords)
{
    TempDir dir;
    Arena arena;
    Task task(&arena);
    Module* m = task.addModule("several", "/src/several");
    // Static because a Location keeps a pointer to the file name, not a copy of it. The string has
    // to outlive each routine that refers to it.
    static const std::string file = "/src/several/several.u";
    Type* proto = m->createProtoType("p", voidType(), m->d()->newTypeList({}), ModuleScope, Location());
    // The highest case item below is n + 8 = 11 for the third routine, so twelve literals, 0 to
    // 11, are just enough.
    for (int i = 0; i < 12; ++i) // what the case items name
        m->d()->addLiteral(Value(double(i)));
    // Each count depends on n: routine n has n variables and n + 3 code words. Records read from a
    // neighbour's range would therefore differ in number or in value.
    for (std::uint32_t n = 1; n <= 3; ++n) {
        const std::string name = "r" + std::to_string(n);
        Function* r = m->createFunction(name, proto, ModuleScope,
                                        Location(&file, 0, int(10 * n), 1, int(10 * n + 2), 4));
        FunctionPrivate* d = r->d();
        for (std::uint32_t v = 0; v < n; ++v) {
            Var* var = d->createVar(CommonVar, name + "_v" + std::to_string(v), numType(), Location());
            var->d()->allocate();
            // The values do not repeat across the routines: r2 has 20 and 21, r3 has 30, 31 and
            // 32.
            var->value()->set(double(10 * n + v));
        }
        for (std::uint32_t i = 0; i < n + 2; ++i)
            d->addInsn(EncodeInsnB8(OpcodeReturn, n * 16 + i), 100 * n + i);
        // Appended to insns directly, because addInsn would record a line as well. This makes the
        // line list one shorter than the code.
        d->insns.push_back(EncodeOpcode(OpcodeNop)); // a word without a line
        d->addBlock(5, 0, n);
        // The second block ends at the last word: for n = 1 the code has words 0 to 3, and the
        // blocks cover 0 to 1 and 2 to 3.
        d->addBlock(9, n + 1, n + 2);
        // The outer key is a word of the code, the inner one a literal and the value a target
        // word. For n = 3 the targets are 4 and 5, still within the six words.
        d->caseTables[n][n + 7] = n + 1;
        d->caseTables[n + 1][n + 8] = n + 2;
        d->handlerStart = static_cast<std::int32_t>(n);
        createFunctionVar(m, r, name, proto, ModuleScope, r->location());
    }
    ASSERT_TRUE(writeTask(&task, dir / "several.ubin"));

    Arena loadedArena;
    Task loaded(&loadedArena);
    BinaryFileLoader loader;
    ASSERT_TRUE(loader.load(&loaded, dir / "several.ubin")) << loader.errorText();
    Module* copy = loaded.getModule("several");
    ASSERT_NE(copy, nullptr);
    ASSERT_EQ(copy->functions().size(), 3u);
    for (std::size_t k = 0; k < 3; ++k) {
        const FunctionPrivate* a = m->functions()[k]->d();
        const FunctionPrivate* b = copy->functions()[k]->d();
        SCOPED_TRACE(a->name);
        EXPECT_EQ(b->name, a->name);
        EXPECT_EQ(b->insns, a->insns);
        std::vector<std::uint32_t> lines = a->lines;
        lines.push_back(0);
        EXPECT_EQ(b->lines, lines);
        EXPECT_EQ(b->caseTables, a->caseTables);
        EXPECT_EQ(b->handlerStart, a->handlerStart);
        ASSERT_EQ(b->blocks.size(), a->blocks.size());
        for (std::size_t i = 0; i < a->blocks.size(); ++i) {
            EXPECT_EQ(b->blocks[i]->kind, a->blocks[i]->kind);
            EXPECT_EQ(b->blocks[i]->first, a->blocks[i]->first);
            EXPECT_EQ(b->blocks[i]->last, a->blocks[i]->last);
        }
        ASSERT_EQ(b->vars.size(), a->vars.size());
        for (std::size_t i = 0; i < a->vars.size(); ++i) {
            EXPECT_EQ(b->vars[i]->name(), a->vars[i]->name());
            ASSERT_TRUE(b->vars[i]->isAllocated());
            EXPECT_EQ(b->vars[i]->value()->getNum(), a->vars[i]->value()->getNum());
        }
        EXPECT_EQ(copy->functions()[k]->location().line, m->functions()[k]->location().line);
    }
}

TEST(BinaryFileLoader, WithoutDebugInformation)
{
    TempDir dir;
    Arena arena;
    Task task(&arena);
    buildLibraryModule(&task);
    buildSampleModule(&task);
    ASSERT_TRUE(writeTask(&task, dir / "nodebug.ubin", false));
    // Index 1 is "main"; without a manifest the entries are "lib" and "main".
    const Bytes entry = readZip(dir / "nodebug.ubin")[1].second;
    EXPECT_EQ(sectionOffset(entry, 11), sectionOffset(entry, 12)) << "no locations";
    EXPECT_EQ(sectionOffset(entry, 13), sectionOffset(entry, 14)) << "no lines";

    Arena loadedArena;
    Task loaded(&loadedArena);
    ASSERT_TRUE(BinaryFileLoader().load(&loaded, dir / "nodebug.ubin"));
    Function* f = loaded.getModule("main")->functions()[0];
    EXPECT_EQ(f->insns().size(), 5u);
    // With no lines stored the list stays empty; it is not filled with zeros as it is for a
    // routine that has some lines. The code itself is kept, all five words.
    EXPECT_TRUE(f->d()->lines.empty());
    EXPECT_FALSE(f->location().hasFile());
}

// Every check of an entry, one corruption each; none may crash or read
// outside the entry.
TEST(BinaryFileLoader, RejectsBadEntries)
{
    TempDir dir;
    const Entries good = sampleEntries(dir);
    ASSERT_EQ(good.size(), 2u);
    const Bytes& main = good[1].second;
    // Returns a corruption that overwrites one word. It copies the position and the value, because
    // it runs later, when the arguments of set are gone.
    auto set = [](std::size_t at, std::uint32_t value) {
        return [=](Bytes& e) { setWordAt(e, at, value); };
    };
    // the first string value record of the module
    std::size_t stringRecord = 0;
    // Section 6 ends where section 7 starts, so the distance divided by the 24 bytes of a record
    // gives the count.
    const std::size_t values = (sectionOffset(main, 7) - sectionOffset(main, 6)) / 24;
    for (std::size_t i = 0; i < values; ++i) {
        // Built-in types are referred to by negative numbers, and -4 is the one for strings. The
        // record found serves two cases: a bad string index, and a literal whose first value is of
        // the wrong type.
        if (static_cast<std::int32_t>(wordAt(main, recordAt(main, 6, i))) == -4) {
            stringRecord = i;
            break;
        }
    }
    std::size_t boolRecord = 0;
    for (std::size_t i = 0; i < values; ++i) {
        // Likewise -2 for booleans, whose payload may be only 0 or 1; the case below stores 2.
        if (static_cast<std::int32_t>(wordAt(main, recordAt(main, 6, i))) == -2) {
            boolRecord = i;
            break;
        }
    }
    // error null: an internal error, which the loader raises to its caller
    struct Case {
        const char* name;
        std::function<void(Bytes&)> corrupt;
        const char* error;
    };
    // The text in the third column is part of the expected message, so it shows which check
    // refused the entry. A corruption has to pass the checks that come earlier, or another message
    // would appear.
    const std::vector<Case> cases = {
        {"shorter than the header", [](Bytes& e) { e.resize(40); }, "header"},
        {"empty entry", [](Bytes& e) { e.clear(); }, nullptr},
        {"first offset", set(24, 80), "follow the header"},
        {"offsets out of order", set(24 + 4 * 2, 84), "out of order"},
        {"partial records", set(24 + 4 * 2, sectionOffset(main, 2) + 4), "whole records"},
        {"sections past the end", [&](Bytes& e) {
             // Moves the pool offset to the first multiple of four past the end, counted from the
             // old offset: with the pool at 1000 and 1010 bytes in all it becomes 1012. Section 13
             // then still holds whole records, so the check for partial ones stays quiet and the
             // intended one answers.
             const std::uint32_t pool = sectionOffset(main, 14);
             setWordAt(e, 24 + 4 * 14, pool + ((static_cast<std::uint32_t>(e.size()) - pool) / 4 + 1) * 4);
         }, "past the end"},
        {"unterminated pool", [](Bytes& e) { e.back() = 'x'; }, "not terminated"},
        {"module name index", set(8, 99999), nullptr},
        {"module variable count", set(16, 99999), "more module variables"},
        {"type kind", set(recordAt(main, 1, 0), 4), nullptr},
        {"type kind above the table", set(recordAt(main, 1, 0), 12), nullptr},
        {"type scope", set(recordAt(main, 1, 0, 2), 4), "bad scope"},
        {"member count", set(recordAt(main, 1, 1, 5), 99999), "members outside"},
        {"field type reference", set(recordAt(main, 2, 2, 1), 99999), "bad type reference"},
        {"negative type reference", set(recordAt(main, 2, 2, 1), static_cast<std::uint32_t>(-6)), nullptr},
        {"record containing itself", set(recordAt(main, 2, 2, 1), 1), "contains itself"},
        {"field offset", set(recordAt(main, 2, 3, 2), 1000), "outside its record"},
        {"array dimension", set(recordAt(main, 1, 2, 6), static_cast<std::uint32_t>(-3)), "dimension"},
        {"prototype parameters", set(recordAt(main, 1, 8, 6), 99999), "parameters outside"},
        {"value record kind", set(recordAt(main, 6, 0), 5), "bad value record"},
        {"value record size", set(recordAt(main, 6, 0, 1), 4), "bad value record"},
        {"string of a value", set(recordAt(main, 6, stringRecord, 4), 99999), nullptr},
        {"boolean payload", set(recordAt(main, 6, boolRecord, 4), 2), "bad boolean"},
        {"values of the wrong type", set(recordAt(main, 4, 0, 2), static_cast<std::uint32_t>(stringRecord)),
         "do not match"},
        {"literal value count", set(recordAt(main, 4, 0, 1), 99999), "outside their section"},
        {"variable type", set(recordAt(main, 5, 0, 4), 99999), "bad type reference"},
        {"variable kind", set(recordAt(main, 5, 0, 1), 4), nullptr},
        {"variable kind above alias", set(recordAt(main, 5, 0, 1), 6), nullptr},
        // a later variable is fine (an alias used before it was declared)
        {"alias of itself", set(recordAt(main, 5, 4, 7), 4), "names no variable"},
        {"alias of no module variable", set(recordAt(main, 5, 4, 7), 99999), "names no variable"},
        {"missing held function", set(recordAt(main, 5, 6, 6), 99999), "missing function"},
        {"function variables", set(recordAt(main, 7, 0, 15), 99999), "outside their section"},
        {"code range", set(recordAt(main, 7, 0, 21), 99999), "outside their section"},
        {"handler start", set(recordAt(main, 7, 0, 22), 99), "error handler"},
        {"case table jump", set(recordAt(main, 10, 0), 99), "missing jump"},
        {"case item literal", set(recordAt(main, 9, 0), 99), "out of range"},
        {"case item target", set(recordAt(main, 9, 0, 1), 99), "out of range"},
        {"location index", set(recordAt(main, 7, 0, 13), 99), "location"},
        {"statement ranges", set(recordAt(main, 7, 0, 16), 99999), "outside their section"},
    };
    RecordingClient quiet;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh copy for each case, so corruptions do not add up.
        Bytes entry = main;
        c.corrupt(entry);
        const auto path = dir / "bad.ubin";
        writeZip(path, {good[0], {"main.ubc", entry}});
        Arena arena;
        Task task(&arena);
        BinaryFileLoader loader;
        if (c.error) {
            EXPECT_FALSE(loader.load(&task, path));
            EXPECT_NE(loader.errorText().find(c.error), std::string::npos) << loader.errorText();
        } else {
            try {
                loader.load(&task, path);
                ADD_FAILURE() << "no internal error";
            } catch (const BaseError& error) {
                EXPECT_STREQ(error.what(), "unexpected");
                // rfind with position 0 tests for a prefix: the error has to come from the
                // library's own sources.
                EXPECT_EQ(error.file().rfind("src/ulvar/lib/", 0), 0u) << error.file();
            }
            EXPECT_EQ(task.getModule("main"), nullptr) << "the damaged entry adds no module";
        }
        // Entries are taken in order and a failed load does not undo the finished ones, so a
        // caller has to expect a partly filled task.
        EXPECT_NE(task.getModule("lib"), nullptr) << "earlier entries stay";
    }
}

TEST(BinaryFileLoader, RejectsDeeplyNestedTypes)
{
    TempDir dir;
    // One depth on each side of the limit: 200 levels load, 300 are refused.
    for (const int depth : {200, 300}) {
        SCOPED_TRACE(depth);
        Arena arena;
        Task task(&arena);
        Module* m = task.addModule("deep", "/src/deep");
        Type* inner = numType();
        // Each record has the previous one as its only field, so the last type created is the
        // outermost and its nesting equals depth.
        for (int i = 0; i < depth; ++i) {
            Type* outer = m->createRecordType("r" + std::to_string(i), ModuleScope, Location());
            m->d()->addRecordField(outer, "v", inner, nullptr, Location());
            inner = outer;
        }
        // The writer accepts both depths; the limit belongs to the loader.
        ASSERT_TRUE(writeTask(&task, dir / "deep.ubin"));
        Arena loadedArena;
        Task loaded(&loadedArena);
        BinaryFileLoader loader;
        EXPECT_EQ(loader.load(&loaded, dir / "deep.ubin"), depth < 256) << loader.errorText();
    }
}

TEST(BinaryFileLoader, RejectsBadArchives)
{
    TempDir dir;
    const Entries good = sampleEntries(dir);
    // sampleEntries has left its file in the folder, and the raw archive is read from there.
    const Bytes archive = readFile(dir / "sample.ubin");
    Arena arena;
    Task task(&arena);
    EXPECT_FALSE(BinaryFileLoader().load(&task, dir / "missing.ubin"));
    writeFile(dir / "text.ubin", Bytes{'n', 'o', 't', ' ', 'z', 'i', 'p'});
    EXPECT_FALSE(BinaryFileLoader().load(&task, dir / "text.ubin"));
    // Half the file, the file without its last 10 bytes, and its first 30 bytes. A zip archive
    // ends with a record of at least 22 bytes that leads to its directory, so even the smallest
    // cut destroys it.
    for (std::size_t cut : {archive.size() / 2, archive.size() - 10, std::size_t(30)}) {
        writeFile(dir / "cut.ubin", Bytes(archive.begin(), archive.begin() + cut));
        EXPECT_FALSE(BinaryFileLoader().load(&task, dir / "cut.ubin")) << cut;
    }
    // a damaged compressed stream fails the read or its checksum
    Bytes damaged = archive;
    // The first local header takes 30 bytes and the name "/src/lib.ubc" 12 more, so bytes 60 to 89
    // lie past both. The directory at the end stays whole, and the archive can still be opened.
    for (std::size_t i = 60; i < 90 && i < damaged.size(); ++i)
        damaged[i] ^= 0x5A;
    writeFile(dir / "damaged.ubin", damaged);
    Arena otherArena;
    Task other(&otherArena);
    EXPECT_FALSE(BinaryFileLoader().load(&other, dir / "damaged.ubin"));
}

// Every word of a compiled entry replaced by values that are out of every
// range: the loader answers, with a reason when it refuses, and never reads
// outside the entry (this test is the one to run under AddressSanitizer).
TEST(BinaryFileLoader, SurvivesEveryCorruptedWord)
{
    TempDir dir;
    const Entries good = sampleEntries(dir);
    const Bytes& main = good[1].second;
    const auto path = dir / "fuzz.ubin";
    RecordingClient quiet;
    int refused = 0;
    // Steps through the header and each section in front of the pool, one word at a time.
    for (std::size_t at = 0; at + 4 <= sectionOffset(main, 14); at += 4) {
        // Read as signed numbers the first two are -1 and the largest positive value. The third is
        // one above the good word, often still in range, so it tests near misses and may well
        // load.
        for (std::uint32_t value : {0xFFFFFFFFu, 0x7FFFFFFFu, wordAt(main, at) + 1}) {
            Bytes entry = main;
            setWordAt(entry, at, value);
            writeZip(path, {good[0], {"main.ubc", entry}});
            // A new task for each load; otherwise the modules of a load that succeeded would be
            // passed over in the next one and their entries would go unread.
            Arena arena;
            Task task(&arena);
            BinaryFileLoader loader;
            if (!loadOrInternalError(loader, &task, path)) {
                ++refused;
                EXPECT_FALSE(loader.errorText().empty()) << "word at " << at;
            }
        }
    }
    // the string pool: split strings, renamed symbols
    for (std::size_t at = sectionOffset(main, 14); at < main.size(); ++at) {
        // A zero inside a string splits it in two, which shifts the strings behind it; an x on a
        // terminator joins two strings or leaves the last one open.
        for (const unsigned char value : {'\0', 'x'}) {
            Bytes entry = main;
            entry[at] = value;
            writeZip(path, {good[0], {"main.ubc", entry}});
            Arena arena;
            Task task(&arena);
            BinaryFileLoader loader;
            if (!loadOrInternalError(loader, &task, path)) {
                ++refused;
                EXPECT_FALSE(loader.errorText().empty()) << "pool byte at " << at;
            }
        }
    }
    // No exact number is expected, since some changes give another valid entry. The check only
    // makes sure that the loops did reach refusals.
    EXPECT_GT(refused, 0);
}

TEST(BinaryFileLoader, ManifestImportsAndAutorun)
{
    TempDir dir;
    const Entries good = sampleEntries(dir);
    TempDir libs;
    // The library is stored under the name that the first two manifests use, in the folder given
    // to each task as its search path.
    std::filesystem::copy_file(ULVAR_TEST_EXTENSION, libs / "extension_test.so");

    struct Case {
        const char* manifest;
        bool loads;
        int autoruns; // of the extension library, per load
        bool vendor;
    };
    // The first line holds the version, the task's name and a library or (none). With (none) the
    // library is looked up by the task's name, and a .dll finds the .so. Without one, as for
    // task_3, the vendor entry runs. A name with a folder in it, a version that is no number or a
    // missing fourth word is refused.
    const std::vector<Case> cases = {
        {"2 0 extension_test (none)\n", true, 1, false},
        {"2 0 extension_test extension_test.dll\n", true, 1, false},
        {"2 0 task_3 (none)\n", true, 0, true},
        {"2 0 task_3 ../extension_test\n", false, 0, false},
        {"2 0 task_3 (none)\n/etc/passwd\n", false, 0, false},
        {"2 0 ../extension_test (none)\n", false, 0, false},
        {"2 x task_3 (none)\n", false, 0, false},
        {"2 0 task_3\n", false, 0, false},
    };
    // The registration holds for the whole program, not for one task, so it is taken back after
    // the loop.
    RegisterVendorAutorun(vendorAutorun);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.manifest);
        const std::string manifest = c.manifest;
        writeZip(dir / "task.ubin",
                 {{"manifest.txt", Bytes(manifest.begin(), manifest.end())}, good[0], good[1]});
        vendorTask = nullptr;
        Arena arena;
        Task task(&arena, {libs.path});
        // The extension's entry appends "+autorun" to the task's name, so the name shows how often
        // it ran.
        task.setName("t");
        EXPECT_EQ(BinaryFileLoader().load(&task, dir / "task.ubin"), c.loads);
        EXPECT_EQ(task.name(), c.autoruns ? "t+autorun" : "t");
        EXPECT_EQ(vendorTask, c.vendor ? &task : nullptr);
        if (!c.loads)
            continue;
        EXPECT_EQ(task.d()->version, 0x00020000u);
        // The manifests that load have only their first line, yet the table gets one entry.
        EXPECT_EQ(task.d()->imported.size(), 1u);
        if (c.autoruns) {
            EXPECT_EQ(task.extFuncs().count("extension_test"), 1u);
            // a second load runs the entry again and adds no module
            ASSERT_TRUE(BinaryFileLoader().load(&task, dir / "task.ubin"));
            EXPECT_EQ(task.name(), "t+autorun+autorun");
            EXPECT_EQ(task.modules().size(), 2u);
        }
    }
    RegisterVendorAutorun(nullptr);

    // without a manifest: no import, no entry point, version and table untouched
    writeZip(dir / "plain.ubin", good);
    Arena arena;
    Task task(&arena, {libs.path});
    RegisterVendorAutorun(vendorAutorun);
    // Cleared again, since a task of the loop above may still be recorded here.
    vendorTask = nullptr;
    ASSERT_TRUE(BinaryFileLoader().load(&task, dir / "plain.ubin"));
    RegisterVendorAutorun(nullptr);
    EXPECT_EQ(vendorTask, nullptr);
    EXPECT_EQ(task.d()->version, 0u);
    EXPECT_TRUE(task.d()->imported.empty());
}

TEST(BinaryFileLoader, ATaskFileWithoutLibraryCallsTheProgramsOwnEntry)
{
    TempDir dir;
    const Entries good = sampleEntries(dir);
    const std::string manifest = "2 0 task_3 (none)\n";
    writeZip(dir / "task.ubin", {{"manifest.txt", Bytes(manifest.begin(), manifest.end())}, good[0], good[1]});
    TempDir libs;
    std::filesystem::copy_file(ULVAR_TEST_EXTENSION, libs / "extension_test.so");
    // The two archives hold the same modules and differ only in the task's name, which alone
    // decides whose entry is called.
    const std::string withLibrary = "2 0 extension_test (none)\n";
    writeZip(dir / "lib.ubin", {{"manifest.txt", Bytes(withLibrary.begin(), withLibrary.end())}, good[0], good[1]});

    programEntryListens = true;
    Arena arena;
    Task task(&arena, {libs.path});
    ASSERT_TRUE(BinaryFileLoader().load(&task, dir / "task.ubin"));
    // The entry receives the task being loaded; taking the pointer out also prepares the slot for
    // the second load.
    EXPECT_EQ(programEntryTask.exchange(nullptr), &task);
    // a task file whose library is found calls that library's entry instead
    Task other(&arena, {libs.path});
    ASSERT_TRUE(BinaryFileLoader().load(&other, dir / "lib.ubin"));
    EXPECT_EQ(programEntryTask.exchange(nullptr), nullptr);
    // This task was never given a name, so the appended text stands alone. It proves that the
    // library's entry did run in place of the program's.
    EXPECT_EQ(other.name(), "+autorun");
    // Later loads in other tests reach the entry too, and must not be recorded.
    programEntryListens = false;
}
