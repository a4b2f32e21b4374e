/*
 * Gives tests of compiled task files what they need to make, read and alter such files. A test can
 * fill a Task with the library and sample modules, write it with writeTask(), take the archive
 * apart with readZip(), change words with setWordAt() and pack it again with writeZip(). The
 * modules are built directly through the module and type interfaces, without any source text.
 * Values with contents of their own take their storage from the arena of the module they belong
 * to.
 */
#pragma once

#include "ulvar/lib/basic/Function.h"
#include "ulvar/lib/basic/Module.h"
#include "ulvar/lib/basic/Task.h"
#include "ulvar/lib/basic/Type.h"
#include "ulvar/lib/basic/Value.h"
#include "ulvar/lib/basic/Var.h"
#include "ulvar/lib/basic/private/Field.h"
#include "ulvar/lib/basic/private/FunctionPrivate.h"
#include "ulvar/lib/basic/private/ModulePrivate.h"
#include "ulvar/lib/basic/private/TypePrivate.h"
#include "ulvar/lib/basic/private/VarPrivate.h"
#include "ulvar/lib/common/Arena.h"
#include "ulvar/lib/common/BinaryFileWriter.h"
#include "ulvar/lib/vmcore/Insn.h"

#include <unzip.h>
#include <zip.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace ulvar::test {

// A private folder (mode 0700, unique name) removed with the object.
class TempDir {
public:
    TempDir()
    {
        // mkdtemp writes the unique name over the six X characters of this buffer, so it has to be
        // a modifiable string and the path can be taken from it only afterwards.
        std::string pattern = (std::filesystem::temp_directory_path() / "ulvar-test-XXXXXX").string();
        if (!::mkdtemp(pattern.data()))
            throw std::runtime_error("mkdtemp failed");
        path = pattern;
    }
    ~TempDir()
    {
        // The overload with an error code is used because a destructor must not throw; a folder
        // that cannot be removed is left without a report.
        std::error_code error;
        std::filesystem::remove_all(path, error);
    }
    // Two objects with the same path would both remove the folder, the first one while the other
    // still uses it.
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    std::filesystem::path operator/(const std::string& name) const { return path / name; }

    std::filesystem::path path;
};

using Bytes = std::vector<unsigned char>;
using Entries = std::vector<std::pair<std::string, Bytes>>;

// Reads in binary, so no byte is translated. A file that cannot be opened gives an empty result,
// the same as an empty file.
inline Bytes readFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Replaces the contents of an existing file; the parent folder has to exist already.
inline void writeFile(const std::filesystem::path& path, const Bytes& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// The entries of a zip archive in archive order.
inline Entries readZip(const std::filesystem::path& path)
{
    Entries entries;
    unzFile archive = unzOpen64(path.c_str());
    if (!archive)
        throw std::runtime_error("cannot open " + path.string());
    // Stepping past the last entry returns a status other than UNZ_OK, which ends the loop.
    for (int status = unzGoToFirstFile(archive); status == UNZ_OK; status = unzGoToNextFile(archive)) {
        unz_file_info64 info{};
        // The buffer is zeroed and its last byte is kept out of the size passed on, so the name
        // ends in a zero even if it fills the 511 characters.
        char name[512] = {};
        unzGetCurrentFileInfo64(archive, &info, name, sizeof name - 1, nullptr, 0, nullptr, 0);
        Bytes bytes(static_cast<std::size_t>(info.uncompressed_size));
        unzOpenCurrentFile(archive);
        // An empty entry has no buffer to read into, so only its name is kept, with an empty
        // vector.
        if (!bytes.empty())
            unzReadCurrentFile(archive, bytes.data(), static_cast<unsigned>(bytes.size()));
        unzCloseCurrentFile(archive);
        entries.emplace_back(name, std::move(bytes));
    }
    unzClose(archive);
    return entries;
}

// An archive of the given entries, stored as they are (tests make bad ones).
inline void writeZip(const std::filesystem::path& path, const Entries& entries)
{
    // APPEND_STATUS_CREATE starts a new archive, so a file already at this path is replaced and
    // not extended.
    zipFile archive = zipOpen64(path.c_str(), APPEND_STATUS_CREATE);
    if (!archive)
        throw std::runtime_error("cannot create " + path.string());
    // Names and contents are passed on unchecked and in the given order. The data is deflated
    // within the archive, and readZip() returns the same bytes.
    for (const auto& [name, bytes] : entries) {
        zipOpenNewFileInZip(archive, name.c_str(), nullptr, nullptr, 0, nullptr, 0, nullptr,
                            Z_DEFLATED, Z_DEFAULT_COMPRESSION);
        if (!bytes.empty())
            zipWriteInFileInZip(archive, bytes.data(), static_cast<unsigned>(bytes.size()));
        zipCloseFileInZip(archive);
    }
    // Closing writes the central directory, without which the archive cannot be opened again.
    zipClose(archive, nullptr);
}

// Reads a little-endian word: the bytes 00 00 02 00 give 0x00020000. The bytes are widened to
// unsigned before the shift, so a high bit in the last one does not run into a sign. at() throws
// if the word reaches past the end.
inline std::uint32_t wordAt(const Bytes& bytes, std::size_t offset)
{
    return std::uint32_t(bytes.at(offset)) | std::uint32_t(bytes.at(offset + 1)) << 8
           | std::uint32_t(bytes.at(offset + 2)) << 16 | std::uint32_t(bytes.at(offset + 3)) << 24;
}

// The reverse of wordAt(): the lowest byte goes first, so 0x00020000 becomes 00 00 02 00. The
// vector is never extended; at() throws at the first byte outside it.
inline void setWordAt(Bytes& bytes, std::size_t offset, std::uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        bytes.at(offset + i) = static_cast<unsigned char>(value >> (8 * i));
}

// Writes the modules of a task (manifest first) to a compiled task file.
inline bool writeTask(Task* task, const std::filesystem::path& path, bool debugInfo = true,
                      std::string_view dllName = {})
{
    BinaryFileWriter writer(path);
    bool ok = writer.writeManifest(task, 0x00020000, dllName);
    // The write stands before "&& ok" so that the remaining modules are still written after one
    // has failed, while the failure is kept. The close below is ordered the same way for the same
    // reason.
    for (Module* module : task->modules())
        ok = writer.writeModule(module, debugInfo) && ok;
    return writer.close() && ok;
}

// A Value made with a null pointer has a type but no storage; allocate() supplies it from the
// module's arena. The contents are filled in by the caller.
inline Value allocated(Module* module, Type* type)
{
    Value value(type, nullptr);
    value.allocate(module->arena());
    return value;
}

// A library module with a task-global record that the sample module uses
// through an extern declaration.
inline Module* buildLibraryModule(Task* task)
{
    // The record's name has to stay the same as the one in the extern declaration of
    // buildSampleModule(), and "lib" the same as its dependency.
    Module* lib = task->addModule("lib", "/src/lib");
    Type* shared = lib->createRecordType("shared_rec", TaskScope, Location());
    lib->d()->addRecordField(shared, "id", numType(), nullptr, Location());
    return lib;
}

// A module using every stored type kind, literals of each scalar kind and of
// a record, module variables of every stored kind (a persistent one with an
// initial value), and functions: one with code, lines, blocks and a case
// table that is overloadable ("f(NUM, NUM=)"), an opaque one and an extern one.
inline Module* buildSampleModule(Task* task)
{
    Module* m = task->addModule("main", "/src/main");
    ModulePrivate* d = m->d();
    d->depends.push_back(m->addString("lib"));
    // Locations take the address of this string, so it is static and outlives the call.
    static const std::string file = "/src/main/main.u";

    Type* color = m->createEnumType("color", ModuleScope, Location());
    // The member values 1 and 7 leave a gap, so a mix-up of a member's value with its position
    // shows.
    m->appendEnumMember(color, "red", 1, Location());
    m->appendEnumMember(color, "green", 7, Location());
    Type* pos = m->createRecordType("pos", TaskScope, Location());
    d->addRecordField(pos, "flag", boolType(), nullptr, Location());
    d->addRecordField(pos, "x", numType(), nullptr, Location());
    d->addRecordField(pos, "label", stringType(), nullptr, Location());
    d->addRecordField(pos, "tint", color, nullptr, Location());
    Type* triple = d->getArrayType(numType(), 3);
    d->addRecordField(pos, "coords", triple, nullptr, Location());
    Type* speed = m->createAliasType("speed", numType(), ModuleScope, Location());
    m->createAliasType("place", pos, ModuleScope, Location());
    m->createOpaqueType("handle", ModuleScope, Location());
    Type* path = d->getArrayType(pos, 2);
    Type* shared = d->createExternType("shared_rec", Location());
    TypeList* params = d->newTypeList({numType(), numType()});
    Type* proto = m->createProtoType("fproto", numType(), params, ModuleScope, Location());
    Type* trap = m->createProtoType("trap_proto", voidType(), d->newTypeList({}), ModuleScope,
                                    Location());
    (void)speed;
    (void)shared;

    d->addLiteral(Value(2.5));
    d->addLiteral(Value(true));
    d->addLiteral(Value(const_cast<char*>("hello")));
    d->addLiteral(Value(color, 7));
    // The storage has to exist before the text is read into it. The text lists the fields in the
    // order they were added: flag, x, label, tint, coords.
    Value origin = allocated(m, pos);
    origin.fromPrintableString(m->arena(), R"({true, 1.5, "o", color::green, {1, 2, 3}})");
    d->addLiteral(origin);

    Var* home = m->createVar("home", PersVar, pos, TaskScope, Location());
    home->d()->allocate();
    home->value()->fromPrintableString(m->arena(), R"({false, -4, "home", color::red, {7, 8, 9}})");
    Var* route = m->createVar("route", PersVar, path, ModuleScope, Location());
    route->d()->allocate();
    route->value()->fromPrintableString(
        m->arena(), R"({{true, 1, "a", color::red, {1, 1, 1}}, {false, 2, "b", color::green, {2, 2, 2}}})");
    m->createVar("limit", ConstVar, numType(), ModuleScope, Location());
    // Variables are numbered from zero in the order of creation: home is 0, route is 1 and limit
    // is 2. A variable created before limit would shift this index.
    m->getVar(2)->d()->allocate();
    m->getVar(2)->value()->set(9.75);
    m->createVar("tint0", ConstVar, color, ModuleScope, Location());
    m->createAliasVar("home2", home, ModuleScope, Location());
    d->createExternVar("counter", Location());

    Function* f = m->createFunction("f", proto, TaskScope,
                                    Location(&file, 40, 3, 1, 12, 4));
    FunctionPrivate* fd = f->d();
    fd->overloadable = true;
    fd->interruptible = true;
    fd->regSize = 3;
    // One required and one optional parameter match the two ParamVar entries below and the
    // signature "f(NUM, NUM=)".
    fd->requiredParams = 1;
    fd->optionalParams = 1;
    fd->createVar(ParamVar, "a", numType(), Location());
    fd->createVar(ParamVar, "b", numType(), Location())->setByRef(true);
    Var* local = fd->createVar(CommonVar, "tmp", pos, Location());
    local->d()->allocate();
    local->value()->fromPrintableString(m->arena(), R"({true, 3, "t", color::green, {4, 5, 6}})");
    // The five instructions have the indices 0 to 4, and the jump through the table is at 2.
    // Blocks, case table and handler start refer to these indices, so they must be changed
    // together with the code.
    fd->addInsn(EncodeOpcode(OpcodeNop), 4);
    fd->addInsn(EncodeOpcode(OpcodeNop), 5);
    fd->addInsn(EncodeInsn(OpcodeJmp, JumpTable, 1, 0), 6);
    fd->addInsn(EncodeOpcode(OpcodeNop), 7);
    fd->addInsn(EncodeOpcode(OpcodeReturn), 8);
    // The last two arguments are the first and last instruction: 0 to 1, 2 to 3 and 4 alone, which
    // covers the code without a gap.
    fd->addBlock(5, 0, 1);
    fd->addBlock(13, 2, 3);
    fd->addBlock(9, 4, 4);
    // The table is filed under the index of its jump, 2. Key 0 leads to instruction 3 and key 3 to
    // instruction 4, the return.
    fd->caseTables[2][0] = 3;
    fd->caseTables[2][3] = 4;
    fd->handlerStart = 4;
    createFunctionVar(m, f, "f(NUM, NUM=)", proto, TaskScope, f->location());

    // This function gets flags and a parameter but no instructions, in contrast to f.
    Function* native = m->createFunction("native_op", trap, ModuleScope, Location());
    native->d()->opaque = true;
    native->d()->canMotion = true;
    native->d()->noStepIn = true;
    native->d()->vargs = true;
    native->d()->createVar(ParamVar, "x", numType(), Location());
    createFunctionVar(m, native, "native_op", trap, ModuleScope, Location());
    d->createExternFunction("elsewhere", Location());
    return m;
}

} // namespace ulvar::test
