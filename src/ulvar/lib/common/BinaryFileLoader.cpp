#include "ulvar/lib/common/BinaryFileLoader.h"

#include "ulvar/lib/BaseError.h"

#include "ulvar/lib/basic/Function.h"
#include "ulvar/lib/basic/Module.h"
#include "ulvar/lib/basic/Task.h"
#include "ulvar/lib/basic/Type.h"
#include "ulvar/lib/basic/Value.h"
#include "ulvar/lib/basic/Var.h"
#include "ulvar/lib/basic/private/Field.h"
#include "ulvar/lib/basic/private/FunctionPrivate.h"
#include "ulvar/lib/basic/private/ModulePrivate.h"
#include "ulvar/lib/basic/private/TaskPrivate.h"
#include "ulvar/lib/basic/private/TypePrivate.h"
#include "ulvar/lib/basic/private/VarPrivate.h"
#include "ulvar/lib/common/private/ModuleImage.h"
#include "ulvar/lib/common/private/StringTable.h"

#include <unzip.h>

#include <algorithm>
#include <charconv>
#include <optional>
#include <cstring>
#include <set>
#include <stdexcept>
#include <string_view>

namespace ulvar {

namespace {

constexpr std::string_view kLoaderSource = "src/ulvar/lib/common/BinaryFileLoader";

// Deepest nesting of records, arrays and aliases accepted in a compiled module.
constexpr std::size_t MaxTypeNesting = 256;

// A compiled module entry whose offsets, counts or indexes do not fit it; the
// loader refuses it with its reason. What the format names as internal errors
// (an empty entry, a type or variable kind outside its table, a string index
// beyond the pool, a type reference below -5) raise BaseError instead.
class BadEntry : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

[[noreturn]] void bad(const std::string& text)
{
    throw BadEntry(text);
}

std::uint32_t readWord(const unsigned char* bytes)
{
    return std::uint32_t(bytes[0]) | std::uint32_t(bytes[1]) << 8 | std::uint32_t(bytes[2]) << 16
           | std::uint32_t(bytes[3]) << 24;
}

std::int32_t signedWord(std::uint32_t word)
{
    return static_cast<std::int32_t>(word);
}

unzFile unz(void* handle)
{
    return static_cast<unzFile>(handle);
}

// One scalar a value of some type consists of, in storage order.
struct Scalar {
    std::int32_t code = 0; // value record kind code
    std::uint64_t offset = 0;
};

// The value record kind code, size and alignment of each storable scalar kind.
struct ScalarShape {
    std::int32_t code;
    std::uint32_t size;
    std::uint32_t align;
};
constexpr ScalarShape ScalarShapes[] = {{-2, 1, 1}, {-3, 8, 8}, {-4, 8, 8}, {0, 4, 4}};

const ScalarShape* shapeOf(std::int32_t code)
{
    for (const ScalarShape& shape : ScalarShapes) {
        if (shape.code == code)
            return &shape;
    }
    return nullptr;
}

} // namespace

// Checks one compiled module entry completely, then rebuilds it as a module
// of the task.
class BinaryFileLoader::Reader {
public:
    Reader(Task* task, ModuleImage& image, const unsigned char* data, std::uint64_t size)
        : m_task(task), m_image(image), m_data(data), m_size(size)
    {
    }

    Module* run()
    {
        readImage();
        readStringPool();
        validate();
        const std::string name = str(m_image.header[2]);
        if (Module* existing = m_task->getModule(name))
            return existing;
        m_module = m_task->addModule(name, str(m_image.header[3]));
        if (!m_module)
            bad("the task refused the module " + name);
        m_module->d()->inputFlag = m_image.header[5] == 1;
        m_module->d()->setStringTable(std::move(m_strings));
        m_strings = nullptr;
        readDepends();
        readTypes();
        readLiterals();
        readFunctions();
        readModuleVars();
        return m_module;
    }

private:
    // --- the raw entry ---------------------------------------------------------

    void readImage()
    {
        if (m_size < ModuleImage::HeaderSize)
            bad("entry shorter than its header");
        m_image.clear();
        for (std::size_t i = 0; i < m_image.header.size(); ++i)
            m_image.header[i] = readWord(m_data + 4 * i);
        for (std::size_t i = 0; i < m_image.offsets.size(); ++i)
            m_image.offsets[i] = readWord(m_data + 24 + 4 * i);
        if (m_image.offsets[0] != ModuleImage::HeaderSize)
            bad("the first section does not follow the header");
        for (int section = 0; section < ModuleImage::SectionCount; ++section) {
            const std::uint32_t start = m_image.offsets[section];
            const std::uint32_t end = m_image.offsets[section + 1];
            if (end < start)
                bad("section offsets out of order");
            if ((end - start) % ModuleImage::recordSize(section) != 0)
                bad("section " + std::to_string(section) + " does not hold whole records");
        }
        if (m_image.offsets[ModuleImage::SectionCount] > m_size)
            bad("sections run past the end of the entry");
        for (int section = 0; section < ModuleImage::SectionCount; ++section) {
            const std::uint32_t start = m_image.offsets[section];
            const std::uint32_t words = (m_image.offsets[section + 1] - start) / 4;
            auto& list = m_image.sections[section];
            list.resize(words);
            for (std::uint32_t i = 0; i < words; ++i)
                list[i] = readWord(m_data + start + 4 * i);
        }
    }

    void readStringPool()
    {
        m_strings = std::make_unique<StringTable>();
        const std::uint64_t start = m_image.offsets[ModuleImage::SectionCount];
        if (start == m_size)
            return;
        if (m_data[m_size - 1] != 0)
            bad("the string pool is not terminated");
        std::uint64_t count = 0;
        std::uint64_t begin = start;
        for (std::uint64_t i = start; i < m_size; ++i) {
            if (m_data[i] != 0)
                continue;
            m_strings->insert(std::string_view(reinterpret_cast<const char*>(m_data + begin),
                                               i - begin));
            ++count;
            begin = i + 1;
        }
        // indexes would shift
        if (m_strings->size() != count)
            bad("the string pool holds a string twice");
    }

    // --- checks --------------------------------------------------------------------

    const std::string& str(std::uint32_t index) const
    {
        const StringTable& strings = m_strings ? *m_strings : m_module->d()->stringTable();
        return strings.get(index);
    }

    std::size_t count(int section) const { return m_image.count(section); }
    const std::uint32_t* record(int section, std::size_t index) const
    {
        return m_image.record(section, index);
    }

    void checkRange(int section, std::uint32_t first, std::uint32_t length, const char* what) const
    {
        const std::size_t available = count(section);
        if (first > available || length > available - first)
            bad(std::string(what) + " outside their section");
    }

    void checkTypeRef(std::uint32_t word, const char* what) const
    {
        const std::int32_t ref = signedWord(word);
        if (ref < -5)
            ThrowUnexpected(kLoaderSource, __LINE__);
        if (ref >= 0 && static_cast<std::size_t>(ref) >= count(TypesSection))
            bad(std::string("bad type reference in ") + what);
    }

    static void checkScope(std::uint32_t scope, const char* what)
    {
        if (scope > SharedScope)
            bad(std::string("bad scope of ") + what);
    }

    static void checkFlag(std::uint32_t word, const char* what)
    {
        if (word > 1)
            bad(std::string("bad flag in ") + what);
    }

    void checkValues(std::uint32_t first, std::uint32_t length, const char* what) const
    {
        checkRange(ValuesSection, first, length, what);
    }

    void validate()
    {
        const std::size_t types = count(TypesSection);
        const std::size_t functions = count(FunctionsSection);
        const std::size_t literals = count(LiteralsSection);
        str(m_image.header[2]);
        str(m_image.header[3]);
        if (m_image.header[4] > count(VarsSection))
            bad("more module variables than variable records");
        for (std::size_t i = 0; i < count(DependsSection); ++i)
            str(record(DependsSection, i)[0]);

        std::set<std::string_view> typeNames;
        for (std::size_t i = 0; i < types; ++i) {
            const std::uint32_t* t = record(TypesSection, i);
            if (!typeNames.insert(str(t[1])).second)
                bad("type " + str(t[1]) + " stored twice");
            checkScope(t[2], "a type");
            if (t[4] != 0 && t[4] != 1 && t[4] != 2 && t[4] != 4 && t[4] != 8)
                bad("bad alignment of type " + str(t[1]));
            switch (t[0]) {
            case RecordKind:
            case EnumKind:
                checkRange(MembersSection, t[6], t[5], "members");
                for (std::uint32_t m = 0; m < t[5]; ++m) {
                    const std::uint32_t* member = record(MembersSection, t[6] + m);
                    str(member[0]);
                    if (t[0] == RecordKind)
                        checkTypeRef(member[1], "a field");
                }
                break;
            case AliasKind: {
                checkTypeRef(t[5], "an alias");
                // stored resolved: an alias of an alias could form a cycle
                const std::int32_t target = signedWord(t[5]);
                if (target >= 0 && record(TypesSection, target)[0] == AliasKind)
                    bad("alias " + str(t[1]) + " names another alias");
                break;
            }
            case ArrayKind:
                checkTypeRef(t[5], "an array");
                if (signedWord(t[6]) < -2)
                    bad("bad dimension of array " + str(t[1]));
                break;
            case ProtoKind:
                checkTypeRef(t[5], "a prototype");
                if (t[6] == 0)
                    bad("bad parameter count of prototype " + str(t[1]));
                checkRange(ParamsSection, t[7], t[6] - 1, "prototype parameters");
                for (std::uint32_t p = 0; p + 1 < t[6]; ++p)
                    checkTypeRef(record(ParamsSection, t[7] + p)[0], "a prototype parameter");
                break;
            case OpaqueKind:
            case ExternKind:
                break;
            default:
                ThrowUnexpected(kLoaderSource, __LINE__);
            }
        }
        checkTypeCycles();

        for (std::size_t i = 0; i < count(ValuesSection); ++i) {
            const std::uint32_t* v = record(ValuesSection, i);
            const ScalarShape* shape = shapeOf(signedWord(v[0]));
            if (!shape || v[1] != shape->size || v[2] != shape->align)
                bad("bad value record " + std::to_string(i));
            if (shape->code == -4)
                str(v[4]);
        }
        for (std::size_t i = 0; i < literals; ++i) {
            const std::uint32_t* l = record(LiteralsSection, i);
            checkTypeRef(l[0], "a literal");
            checkValues(l[2], l[1], "literal values");
        }

        const std::uint32_t moduleVars = m_image.header[4];
        for (std::uint32_t i = 0; i < moduleVars; ++i) {
            const std::uint32_t* v = record(VarsSection, i);
            str(v[0]);
            checkScope(v[2], "a variable");
            switch (v[1]) {
            case ConstVar:
            case PersVar:
            case CommonVar:
                checkTypeRef(v[4], "a variable");
                checkFlag(v[5], "a variable");
                if (v[5] && v[6] >= functions)
                    bad("variable " + str(v[0]) + " holds a missing function");
                checkValues(v[9], v[8], "variable values");
                break;
            case ExternVar:
                break;
            case AliasVar:
                // an alias may come before its variable (a name used before
                // both were declared), but never names itself or an alias
                if (v[7] >= moduleVars || v[7] == i || record(VarsSection, v[7])[1] == AliasVar)
                    bad("alias " + str(v[0]) + " names no variable of its module");
                break;
            default:
                ThrowUnexpected(kLoaderSource, __LINE__);
            }
        }

        const std::size_t code = count(CodeSection);
        if (count(LinesSection) != 0 && count(LinesSection) != code)
            bad("the line table does not match the code");
        for (std::size_t i = 0; i < functions; ++i) {
            const std::uint32_t* f = record(FunctionsSection, i);
            str(f[0]);
            checkScope(f[1], "a function");
            checkTypeRef(f[2], "a function");
            for (int w = 3; w <= 8; ++w)
                checkFlag(f[w], "a function");
            checkFlag(f[10], "a function");
            if (f[3])
                continue;
            checkRange(VarsSection, f[15], f[14], "function variables");
            if (f[14] != 0 && f[15] < moduleVars)
                bad("function " + str(f[0]) + " claims module variables");
            for (std::uint32_t v = 0; v < f[14]; ++v) {
                const std::uint32_t* var = record(VarsSection, f[15] + v);
                str(var[0]);
                if (var[1] > AliasVar)
                    bad("bad kind of variable " + str(var[0]));
                checkScope(var[2], "a variable");
                checkFlag(var[3], "a variable");
                checkTypeRef(var[4], "a variable");
                checkValues(var[9], var[8], "variable values");
            }
            if (f[4])
                continue;
            const std::uint32_t insns = f[20];
            checkRange(CodeSection, f[21], insns, "instructions");
            if (f[22] > insns)
                bad("error handler of " + str(f[0]) + " starts past its code");
            checkRange(RangesSection, f[17], f[16], "statement ranges");
            checkRange(CaseTablesSection, f[19], f[18], "case tables");
            for (std::uint32_t c = 0; c < f[18]; ++c) {
                const std::uint32_t* table = record(CaseTablesSection, f[19] + c);
                if (table[0] >= insns)
                    bad("case table of " + str(f[0]) + " for a missing jump");
                checkRange(CaseItemsSection, table[2], table[1], "case items");
                for (std::uint32_t k = 0; k < table[1]; ++k) {
                    const std::uint32_t* item = record(CaseItemsSection, table[2] + k);
                    if (item[0] >= literals || item[1] >= insns)
                        bad("case item of " + str(f[0]) + " out of range");
                }
            }
            if (insns != 0 && count(LocationsSection) != 0) {
                if (f[13] >= count(LocationsSection))
                    bad("location of " + str(f[0]) + " out of range");
                str(record(LocationsSection, f[13])[0]);
            }
        }
    }

    // Records, arrays and aliases that contain themselves have no size and
    // no end when printed; deep nesting would exhaust the stack of the layout
    // and of the text form, which recurse through it.
    void checkTypeCycles() const
    {
        const std::size_t types = count(TypesSection);
        std::vector<int> state(types, 0); // 0 new, 1 on the path, 2 done
        std::vector<std::size_t> depth(types, 1);
        std::vector<std::pair<std::size_t, std::uint32_t>> stack;
        auto childOf = [&](const std::uint32_t* t, std::uint32_t n) -> std::optional<std::int32_t> {
            if (t[0] == RecordKind && n < t[5])
                return signedWord(record(MembersSection, t[6] + n)[1]);
            if ((t[0] == ArrayKind || t[0] == AliasKind) && n < 1)
                return signedWord(t[5]);
            return std::nullopt;
        };
        for (std::size_t root = 0; root < types; ++root) {
            if (state[root] != 0)
                continue;
            stack.push_back({root, 0});
            state[root] = 1;
            while (!stack.empty()) {
                auto& [index, next] = stack.back();
                const std::uint32_t* t = record(TypesSection, index);
                const std::optional<std::int32_t> child = childOf(t, next);
                if (!child) {
                    state[index] = 2;
                    if (depth[index] > MaxTypeNesting)
                        bad("types nested too deeply");
                    stack.pop_back();
                    continue;
                }
                ++next;
                if (*child < 0)
                    continue;
                const auto c = static_cast<std::size_t>(*child);
                if (state[c] == 1)
                    bad("type " + str(t[1]) + " contains itself");
                if (state[c] == 2) {
                    depth[index] = std::max(depth[index], depth[c] + 1);
                    continue;
                }
                state[c] = 1;
                // the parent takes the child's depth when the child is done
                --next;
                stack.push_back({c, 0});
            }
        }
    }

    // --- rebuilding ------------------------------------------------------------------

    Type* type(std::uint32_t ref) const { return m_module->getType(signedWord(ref)); }

    void readDepends()
    {
        for (std::size_t i = 0; i < count(DependsSection); ++i)
            m_module->d()->depends.push_back(
                m_module->d()->stringTable().get(record(DependsSection, i)[0]));
    }

    void readTypes()
    {
        ModulePrivate* d = m_module->d();
        const std::size_t types = count(TypesSection);
        const std::size_t base = d->types.size();
        if (base != 0)
            bad("module " + d->name + " is not empty");
        for (std::size_t i = 0; i < types; ++i)
            d->createUndefinedType(str(record(TypesSection, i)[1]));
        for (std::size_t i = 0; i < types; ++i) {
            const std::uint32_t* t = record(TypesSection, i);
            const std::string& name = str(t[1]);
            const auto scope = static_cast<Scope>(t[2]);
            Type* made = nullptr;
            switch (t[0]) {
            case RecordKind:
                made = d->createRecordType(name, scope, Location());
                if (!made)
                    break;
                for (std::uint32_t m = 0; m < t[5]; ++m) {
                    const std::uint32_t* member = record(MembersSection, t[6] + m);
                    auto* field = static_cast<Field*>(
                        d->addRecordField(made, str(member[0]), type(member[1]), nullptr, Location()));
                    field->offset = signedWord(member[2]);
                }
                break;
            case AliasKind:
                made = d->createAliasType(name, type(t[5]), scope, Location());
                break;
            case OpaqueKind:
                made = d->createOpaqueType(name, scope, Location());
                break;
            case EnumKind:
                made = d->createEnumType(name, scope, Location());
                if (!made)
                    break;
                for (std::uint32_t m = 0; m < t[5]; ++m) {
                    const std::uint32_t* member = record(MembersSection, t[6] + m);
                    d->appendEnumMember(made, str(member[0]), signedWord(member[1]), Location());
                }
                break;
            case ArrayKind:
                made = d->getArrayType(type(t[5]), signedWord(t[6]));
                break;
            case ExternKind:
                made = d->createExternType(name, Location());
                break;
            case ProtoKind: {
                TypeList params;
                for (std::uint32_t p = 0; p + 1 < t[6]; ++p)
                    params.push_back(type(record(ParamsSection, t[7] + p)[0]));
                made = m_module->createProtoType(name, type(t[5]), d->newTypeList(params), scope,
                                                 Location());
                break;
            }
            default:
                ThrowUnexpected(kLoaderSource, __LINE__);
            }
            if (!made || d->types.size() != types || d->types[i] != made || made->name() != name)
                bad("type " + name + " cannot be rebuilt");
            made->d()->setSize(signedWord(t[3]));
            made->d()->setAlign(signedWord(t[4]));
        }
        for (Type* made : d->types)
            checkLayout(made);
    }

    // The stored sizes are kept, so they must hold what the type needs.
    void checkLayout(Type* made) const
    {
        const std::int64_t size = made->size();
        const std::int64_t align = made->align();
        if (size < 0)
            bad("bad size of type " + std::string(made->name()));
        switch (made->kind()) {
        case RecordKind:
            for (Field* field : made->d()->asRecord()->fields) {
                const std::int64_t fieldAlign = std::max<std::int64_t>(field->type->align(), 1);
                const std::int64_t fieldSize = field->type->size();
                if (field->offset < 0 || field->offset % fieldAlign != 0
                    || field->offset + fieldSize > size)
                    bad("field " + std::string(field->name()) + " outside its record");
            }
            if (align != 0 && size % align != 0)
                bad("bad size of record " + std::string(made->name()));
            break;
        case EnumKind:
            if (size != 4 || align != 4)
                bad("bad size of enumeration " + std::string(made->name()));
            break;
        case OpaqueKind:
        case ProtoKind:
            if (size != 8 || align != 8)
                bad("bad size of type " + std::string(made->name()));
            break;
        case ExternKind:
            // the stored size stands in for the definition's
            if (Type* real = made->realType();
                real != made && (real->size() != size || real->align() != align))
                bad("bad size of type " + std::string(made->name()));
            break;
        default:
            break;
        }
    }

    // The scalars of a value of the type, with their offsets; stops once
    // more than limit were found.
    void scalarsOf(Type* of, std::uint64_t base, std::size_t limit, std::vector<Scalar>& out) const
    {
        if (out.size() > limit)
            return;
        Type* real = of->realType();
        switch (real->kind()) {
        case VoidKind:
            return;
        case BoolKind:
            out.push_back({-2, base});
            return;
        case NumKind:
            out.push_back({-3, base});
            return;
        case StringKind:
            out.push_back({-4, base});
            return;
        case EnumKind:
            out.push_back({0, base});
            return;
        case RecordKind:
            for (Field* field : real->d()->asRecord()->fields)
                scalarsOf(field->type, base + static_cast<std::uint64_t>(field->offset), limit, out);
            return;
        case ArrayKind: {
            const ArrayType* array = real->d()->asArray();
            if (array->isUnbounded() || !array->element)
                bad("a value of an open array");
            const auto stride = static_cast<std::uint64_t>(array->element->size());
            const std::size_t before = out.size();
            for (std::int32_t i = 0; i < array->dimension && out.size() <= limit; ++i) {
                scalarsOf(array->element, base + stride * static_cast<std::uint64_t>(i), limit, out);
                // elements without scalars: the rest adds none either
                if (out.size() == before)
                    return;
            }
            return;
        }
        default:
            bad("a value of type " + std::string(real->name()) + " cannot be stored");
        }
    }

    // Allocates the value and places its value records, which must be the
    // scalars of its type in order.
    void place(Value& value, std::uint32_t first, std::uint32_t length) const
    {
        value.allocate(m_module->arena());
        if (length == 0)
            return;
        std::vector<Scalar> scalars;
        scalarsOf(value.type(), 0, length, scalars);
        if (scalars.size() != length || !value.isAllocated())
            bad("value records do not match the type " + std::string(value.type()->name()));
        const std::uint64_t size = value.getSize();
        std::uint64_t offset = 0;
        for (std::uint32_t i = 0; i < length; ++i) {
            const std::uint32_t* v = record(ValuesSection, first + i);
            const ScalarShape* shape = shapeOf(signedWord(v[0]));
            offset = (offset + shape->align - 1) & ~std::uint64_t(shape->align - 1);
            if (shape->code != scalars[i].code || offset != scalars[i].offset
                || offset + shape->size > size)
                bad("value records do not match the type " + std::string(value.type()->name()));
            unsigned char* at = static_cast<unsigned char*>(value.ptr(static_cast<unsigned>(offset)));
            if (shape->code == -4) {
                // texts live in the module's string table, which never moves them
                const char* text = m_module->d()->stringTable().get(v[4]).c_str();
                std::memcpy(at, &text, sizeof text);
            } else {
                unsigned char payload[8];
                for (int b = 0; b < 4; ++b) {
                    payload[b] = static_cast<unsigned char>(v[4] >> (8 * b));
                    payload[4 + b] = static_cast<unsigned char>(v[5] >> (8 * b));
                }
                if (shape->code == -2 && payload[0] > 1)
                    bad("bad boolean value");
                std::memcpy(at, payload, shape->size);
            }
            offset += shape->size;
        }
    }

    void readLiterals()
    {
        ModulePrivate* d = m_module->d();
        for (std::size_t i = 0; i < count(LiteralsSection); ++i) {
            const std::uint32_t* l = record(LiteralsSection, i);
            Value value(type(l[0]), nullptr);
            if (value.realType()->kind() != VoidKind)
                place(value, l[2], l[1]);
            else if (l[1] != 0)
                bad("values for a literal of type VOID");
            if (d->addLiteral(value) != i)
                bad("literal " + std::to_string(i) + " stored twice");
        }
    }

    void readFunctions()
    {
        ModulePrivate* d = m_module->d();
        const bool hasLocations = count(LocationsSection) != 0;
        const bool hasLines = count(LinesSection) != 0;
        for (std::size_t i = 0; i < count(FunctionsSection); ++i) {
            const std::uint32_t* r = record(FunctionsSection, i);
            const std::string& name = str(r[0]);
            Function* function = nullptr;
            if (r[3]) {
                function = d->createExternFunction(name, Location());
            } else {
                function = m_module->createFunction(name, type(r[2]), static_cast<Scope>(r[1]),
                                                    Location());
            }
            if (!function || d->functions.size() != i + 1 || d->functions[i] != function)
                bad("function " + name + " cannot be rebuilt");
            if (r[3])
                continue;
            FunctionPrivate* f = function->d();
            f->opaque = r[4] != 0;
            f->interruptible = r[5] != 0;
            f->overloadable = r[6] != 0;
            f->canMotion = r[7] != 0;
            f->noStepIn = r[8] != 0;
            f->regSize = r[9];
            f->vargs = r[10] != 0;
            f->requiredParams = r[11];
            f->optionalParams = r[12];
            for (std::uint32_t v = 0; v < r[14]; ++v) {
                const std::uint32_t* vr = record(VarsSection, r[15] + v);
                Var* var = f->createVar(static_cast<VarKind>(vr[1]), str(vr[0]), type(vr[4]),
                                        Location());
                var->setScope(static_cast<Scope>(vr[2]));
                var->setByRef(vr[3] != 0);
                if (vr[8] != 0)
                    place(var->d()->value, vr[9], vr[8]);
            }
            if (f->opaque)
                continue;
            for (std::uint32_t b = 0; b < r[16]; ++b) {
                const std::uint32_t* range = record(RangesSection, r[17] + b);
                f->addBlock(signedWord(range[0]), range[1], range[2]);
            }
            for (std::uint32_t c = 0; c < r[18]; ++c) {
                const std::uint32_t* table = record(CaseTablesSection, r[19] + c);
                auto& items = f->caseTables[table[0]];
                for (std::uint32_t k = 0; k < table[1]; ++k) {
                    const std::uint32_t* item = record(CaseItemsSection, table[2] + k);
                    items[item[0]] = item[1];
                }
            }
            const std::uint32_t insns = r[20];
            if (insns == 0)
                continue;
            const auto& code = m_image.sections[CodeSection];
            f->insns.assign(code.begin() + r[21], code.begin() + r[21] + insns);
            f->codeChanged();
            f->handlerStart = signedWord(r[22]);
            if (hasLines) {
                const auto& lines = m_image.sections[LinesSection];
                f->lines.assign(lines.begin() + r[21], lines.begin() + r[21] + insns);
            }
            if (hasLocations) {
                const std::uint32_t* at = record(LocationsSection, r[13]);
                function->setLocation(Location(&d->stringTable().get(at[0]), signedWord(at[1]),
                                               signedWord(at[2]), signedWord(at[3]),
                                               signedWord(at[4]), signedWord(at[5])));
            }
        }
    }

    // "f(num, num=)": the name under which an overloadable function is held
    static std::string overloadName(Function* function)
    {
        std::string name(function->name());
        if (!function->isOverloadable())
            return name;
        const TypeList* params = nullptr;
        if (Type* proto = function->proto(); proto && proto->isProto())
            params = proto->realType()->d()->asProto()->params;
        name += "(";
        const std::size_t required = function->requiredParamsCount();
        for (std::size_t i = 0; params && i < params->size(); ++i) {
            if (i > 0)
                name += ", ";
            name += (*params)[i]->name();
            if (i >= required)
                name += "=";
        }
        return name + ")";
    }

    void readModuleVars()
    {
        ModulePrivate* d = m_module->d();
        const std::uint32_t moduleVars = m_image.header[4];
        std::vector<std::uint32_t> forward; // aliases whose variable comes later
        for (std::uint32_t i = 0; i < moduleVars; ++i) {
            const std::uint32_t* r = record(VarsSection, i);
            const std::string& name = str(r[0]);
            const auto kind = static_cast<VarKind>(r[1]);
            const auto scope = static_cast<Scope>(r[2]);
            Var* var = nullptr;
            switch (kind) {
            case ConstVar:
            case PersVar:
            case CommonVar:
                if (r[5]) {
                    Function* function = m_module->getFunction(r[6]);
                    // the compiler stored the signature name it declared, array
                    // dimensions included; the prototype alone does not carry them
                    const std::string prefix = std::string(function->name()) + "(";
                    const std::string varName = function->isOverloadable()
                                                        && name.compare(0, prefix.size(), prefix) == 0
                                                    ? name
                                                    : overloadName(function);
                    var = createFunctionVar(m_module, function, varName,
                                            function->proto(), function->scope(),
                                            function->location());
                    if (r[8] != 0)
                        bad("values for the function variable " + name);
                } else {
                    var = d->createVar(name, kind, type(r[4]), scope, Location());
                    if (var && var->index() == static_cast<std::int32_t>(i)
                        && (r[8] != 0 || kind == PersVar))
                        place(var->d()->value, r[9], r[8]);
                }
                break;
            case ExternVar:
                var = d->createExternVar(name, Location());
                break;
            case AliasVar:
                if (r[7] < i) {
                    var = d->createAliasVar(name, m_module->getVar(r[7]), scope, Location());
                } else {
                    // The compiler numbers a variable when it is first met: an
                    // alias used before it was declared comes before its
                    // variable. It holds its place until the variable exists.
                    var = Var::CreateUndefined(m_module, name, Location());
                    forward.push_back(i);
                }
                break;
            default:
                ThrowUnexpected(kLoaderSource, __LINE__);
            }
            if (!var || d->vars.size() != i + 1 || d->vars[i] != var)
                bad("variable " + name + " cannot be rebuilt");
        }
        for (const std::uint32_t i : forward) {
            const std::uint32_t* r = record(VarsSection, i);
            Var* alias = d->createAliasVar(str(r[0]), m_module->getVar(r[7]), static_cast<Scope>(r[2]),
                                           Location());
            if (alias != d->vars[i] || !alias->isAlias())
                bad("variable " + str(r[0]) + " cannot be rebuilt");
        }
    }

    Task* m_task;
    ModuleImage& m_image;
    const unsigned char* m_data;
    std::uint64_t m_size;
    std::unique_ptr<StringTable> m_strings;
    Module* m_module = nullptr;
};

// --- BinaryFileLoader ------------------------------------------------------------

BinaryFileLoader::BinaryFileLoader()
    : m_image(std::make_unique<ModuleImage>())
{
}

BinaryFileLoader::~BinaryFileLoader()
{
    if (m_archive)
        unzClose(unz(m_archive));
}

bool BinaryFileLoader::fail(std::string text)
{
    m_error = std::move(text);
    return false;
}

bool BinaryFileLoader::load(Task* task, const std::filesystem::path& path)
{
    if (!task)
        return fail("no task");
    m_task = task;
    m_error.clear();
    m_archiveName.clear();
    m_libraryPath.clear();
    m_archive = unzOpen64(path.c_str());
    if (!m_archive)
        return fail("cannot open the archive " + path.string());
    int status = unzGoToFirstFile(unz(m_archive));
    bool ok = true;
    while (status == UNZ_OK) {
        if (!readEntry()) {
            ok = false;
            break;
        }
        if (std::strcmp(m_entryName, "manifest.txt") == 0) {
            if (!readManifest()) {
                ok = false;
                break;
            }
        } else if (!readModule()) {
            ok = false;
            break;
        }
        status = unzGoToNextFile(unz(m_archive));
    }
    if (ok && !m_archiveName.empty()) {
        AutorunFunction autorun = m_libraryPath.empty()
                                      ? TaskPrivate::findVendorAutorun()
                                      : TaskPrivate::findAutorun(m_libraryPath, m_archiveName);
        if (autorun)
            autorun(task);
    }
    unzClose(unz(m_archive));
    m_archive = nullptr;
    if (!ok)
        return false;
    if (status != UNZ_END_OF_LIST_OF_FILE)
        return fail("the entry list of " + path.string() + " is damaged");
    return true;
}

bool BinaryFileLoader::readEntry()
{
    unz_file_info64 info{};
    std::memset(m_entryName, 0, sizeof m_entryName);
    if (unzGetCurrentFileInfo64(unz(m_archive), &info, m_entryName, sizeof m_entryName - 1,
                                nullptr, 0, nullptr, 0)
        != UNZ_OK)
        return fail("cannot read an entry's information");
    if (info.uncompressed_size == 0)
        ThrowUnexpected(kLoaderSource, __LINE__);
    if (info.uncompressed_size > MaxEntrySize)
        return fail(std::string("entry too large: ") + m_entryName);
    const auto size = static_cast<std::size_t>(info.uncompressed_size);
    if (size > m_buffer.size())
        m_buffer.assign(size, 0);
    if (unzOpenCurrentFile(unz(m_archive)) != UNZ_OK)
        return fail(std::string("cannot open the entry ") + m_entryName);
    std::size_t read = 0;
    while (read < size) {
        const unsigned chunk = static_cast<unsigned>(std::min<std::size_t>(size - read, 1u << 30));
        const int got = unzReadCurrentFile(unz(m_archive), m_buffer.data() + read, chunk);
        if (got <= 0)
            break;
        read += static_cast<std::size_t>(got);
    }
    // closing also checks the CRC once the whole entry was read
    const int closed = unzCloseCurrentFile(unz(m_archive));
    if (read != size || closed != UNZ_OK)
        return fail(std::string("cannot read the entry ") + m_entryName);
    m_entrySize = size;
    return true;
}

bool BinaryFileLoader::readManifest()
{
    const std::string_view text(reinterpret_cast<const char*>(m_buffer.data()), m_entrySize);
    std::vector<std::string_view> tokens;
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t start = text.find_first_not_of(" \t\r\n\v\f", at);
        if (start == std::string_view::npos)
            break;
        std::size_t end = text.find_first_of(" \t\r\n\v\f", start);
        if (end == std::string_view::npos)
            end = text.size();
        tokens.push_back(text.substr(start, end - start));
        at = end;
    }
    auto number = [](std::string_view token, std::int32_t& value) {
        const auto [end, error] = std::from_chars(token.data(), token.data() + token.size(), value);
        return error == std::errc() && end == token.data() + token.size();
    };
    std::int32_t high = 0;
    std::int32_t low = 0;
    if (tokens.size() < 4 || !number(tokens[0], high) || !number(tokens[1], low))
        return fail("bad manifest");
    // the names become file names looked up in the library folders
    for (std::size_t i = 2; i < tokens.size(); ++i) {
        if (i == 3 && tokens[i] == "(none)")
            continue;
        if (!isPlainFileName(tokens[i]))
            return fail("bad library name in the manifest: " + std::string(tokens[i]));
    }
    m_archiveName = tokens[2];
    for (std::size_t i = 4; i < tokens.size(); ++i)
        m_task->importLib(tokens[i]);
    const std::string_view library = tokens[3] == "(none)" ? std::string_view(m_archiveName) : tokens[3];
    if (auto file = m_task->d()->findLib(library, true))
        m_libraryPath = file->string();
    m_task->d()->version = static_cast<std::uint32_t>(high) * 0x10000u + static_cast<std::uint32_t>(low);
    m_task->d()->imported.insert(m_archiveName);
    return true;
}

Module* BinaryFileLoader::readModule()
{
    try {
        Reader reader(m_task, *m_image, m_buffer.data(), m_entrySize);
        return reader.run();
    } catch (const BadEntry& error) {
        fail(std::string("bad compiled module ") + m_entryName + ": " + error.what());
        return nullptr;
    }
}

} // namespace ulvar
