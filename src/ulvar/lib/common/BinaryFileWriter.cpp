#include "ulvar/lib/common/BinaryFileWriter.h"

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
#include "ulvar/lib/common/private/ReplaceFile.h"
#include "ulvar/lib/vmcore/Operand.h"

#include <zip.h>

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cstring>
#include <system_error>

namespace ulvar {

namespace {

constexpr std::string_view kBinaryFileWriterSource = "src/ulvar/lib/common/BinaryFileWriter";

std::uint32_t binaryWord(std::int64_t value)
{
    return static_cast<std::uint32_t>(value);
}

std::uint32_t binaryFlag(bool value)
{
    return value ? 1u : 0u;
}

zipFile zip(void* handle)
{
    return static_cast<zipFile>(handle);
}

} // namespace

BinaryFileWriter::BinaryFileWriter(const std::filesystem::path& output)
    : m_output(output), m_archiveName(output.stem().string()),
      m_image(std::make_unique<ModuleImage>())
{
    m_temporary = temporaryBeside(output);
    if (m_temporary.empty()) {
        fail("cannot create a temporary file beside " + output.string() + ": "
             + std::strerror(errno));
        return;
    }
    m_zip = zipOpen64(m_temporary.c_str(), APPEND_STATUS_CREATE);
    if (!m_zip)
        fail("cannot create the archive " + m_temporary.string());
}

BinaryFileWriter::~BinaryFileWriter()
{
    close();
}

bool BinaryFileWriter::fail(std::string text)
{
    if (!m_failed)
        m_error = std::move(text);
    m_failed = true;
    return false;
}

bool BinaryFileWriter::close()
{
    if (m_closed)
        return m_closeResult;
    m_closed = true;
    if (m_entryOpen)
        closeEntry();
    if (m_zip) {
        if (zipClose(zip(m_zip), nullptr) != ZIP_OK)
            fail("cannot finish the archive " + m_output.string());
        m_zip = nullptr;
    }
    if (!m_failed) {
        if (std::string reason = replaceWith(m_temporary, m_output); !reason.empty())
            fail(std::move(reason));
    }
    std::error_code error;
    if (m_failed && !m_temporary.empty())
        std::filesystem::remove(m_temporary, error);
    m_closeResult = !m_failed;
    return m_closeResult;
}

bool BinaryFileWriter::openEntry(const std::string& name)
{
    if (!m_zip || m_closed)
        return fail("the archive " + m_output.string() + " is not open");
    if (zipOpenNewFileInZip(zip(m_zip), name.c_str(), nullptr, nullptr, 0, nullptr, 0, nullptr,
                            Z_DEFLATED, Z_DEFAULT_COMPRESSION)
        != ZIP_OK)
        return fail("cannot add the entry " + name);
    m_entryOpen = true;
    m_counter = 0;
    return true;
}

bool BinaryFileWriter::closeEntry()
{
    m_entryOpen = false;
    if (zipCloseFileInZip(zip(m_zip)) != ZIP_OK)
        return fail("cannot finish an entry of " + m_output.string());
    return true;
}

bool BinaryFileWriter::write(const void* data, std::size_t size)
{
    if (!m_zip || !m_entryOpen)
        return fail("no archive entry is open");
    if (size > 0 && zipWriteInFileInZip(zip(m_zip), data, static_cast<unsigned>(size)) != ZIP_OK)
        return fail("cannot write to " + m_output.string());
    m_counter += size;
    return true;
}

bool BinaryFileWriter::writeWord(std::uint32_t value)
{
    const unsigned char bytes[4] = {
        static_cast<unsigned char>(value), static_cast<unsigned char>(value >> 8),
        static_cast<unsigned char>(value >> 16), static_cast<unsigned char>(value >> 24)};
    return write(bytes, sizeof bytes);
}

bool BinaryFileWriter::padTo(std::uint64_t offset)
{
    if (offset < m_counter)
        ThrowUnexpected(kBinaryFileWriterSource, __LINE__);
    const char zero = 0;
    while (m_counter < offset) {
        if (!write(&zero, 1))
            return false;
    }
    return true;
}

// --- manifest ------------------------------------------------------------------

bool BinaryFileWriter::writeManifest(Task* task, std::uint32_t version, std::string_view dllName)
{
    if (!task)
        ThrowUnexpected(kBinaryFileWriterSource, __LINE__);
    const std::set<std::string>& libraries = task->d()->imported;
    if (libraries.empty())
        return true;
    std::string text = std::to_string(static_cast<std::int32_t>(version) >> 16) + " "
                       + std::to_string(version & 0xFFFF) + " " + m_archiveName + " "
                       + (dllName.empty() ? std::string("(none)") : std::string(dllName)) + "\n";
    for (const std::string& library : libraries) {
        if (library != "builtin")
            text += library + "\n";
    }
    if (!openEntry("manifest.txt"))
        return false;
    if (!write(text.data(), text.size())) {
        closeEntry();
        return false;
    }
    return closeEntry();
}

// --- module entries ------------------------------------------------------------

bool BinaryFileWriter::writeModule(Module* module, bool debugInfo)
{
    if (!module)
        ThrowUnexpected(kBinaryFileWriterSource, __LINE__);
    m_module = module->d();
    m_debugInfo = debugInfo ? 1 : 0;
    if (!openEntry(std::string(m_module->relativePath()) + ".ubc"))
        return false;
    bool written = false;
    try {
        buildImage();
        written = writeImage();
    } catch (...) {
        // the entry and with it the archive is incomplete
        fail("cannot write the module " + m_module->name);
        closeEntry();
        throw;
    }
    if (!written) {
        closeEntry();
        return false;
    }
    return closeEntry();
}

std::uint32_t BinaryFileWriter::intern(std::string_view text)
{
    return static_cast<std::uint32_t>(m_module->stringTable().add(text));
}

std::uint32_t BinaryFileWriter::flatten(const Value& value)
{
    Type* type = value.realType();
    if (!type)
        ThrowUnexpected(kBinaryFileWriterSource, __LINE__);
    switch (type->kind()) {
    case VoidKind:
        return 0;
    case BoolKind:
    case NumKind:
    case EnumKind: {
        const std::uint32_t size = static_cast<std::uint32_t>(type->size());
        unsigned char payload[8] = {};
        std::memcpy(payload, value.storageData(), size);
        std::uint32_t* record = m_image->append(ValuesSection);
        record[0] = binaryWord(type->kind() == BoolKind ? -2 : type->kind() == NumKind ? -3 : 0);
        record[1] = size;
        record[2] = static_cast<std::uint32_t>(type->align());
        for (int i = 0; i < 4; ++i) {
            record[4] |= std::uint32_t(payload[i]) << (8 * i);
            record[5] |= std::uint32_t(payload[4 + i]) << (8 * i);
        }
        return 1;
    }
    case StringKind: {
        const char* text = value.getString();
        const std::uint32_t index = intern(text ? text : "");
        std::uint32_t* record = m_image->append(ValuesSection);
        record[0] = binaryWord(-4);
        record[1] = static_cast<std::uint32_t>(type->size());
        record[2] = static_cast<std::uint32_t>(type->align());
        record[4] = index;
        return 1;
    }
    case RecordKind:
    case ArrayKind: {
        const std::int32_t count = type->elementCount(OpErrorCallback());
        std::uint32_t written = 0;
        for (std::int32_t i = 0; i < count; ++i) {
            Value view = value;
            Operand operand(&view);
            std::optional<Value> element = TypePrivate::elementAt(operand, i, OpErrorCallback());
            if (!element)
                ThrowUnexpected(kBinaryFileWriterSource, __LINE__);
            written += flatten(*element);
        }
        return written;
    }
    default:
        ThrowUnexpected(kBinaryFileWriterSource, __LINE__);
    }
}

void BinaryFileWriter::buildImage()
{
    ModuleImage& image = *m_image;
    ModulePrivate& module = *m_module;
    image.clear();
    image.header[0] = ModuleImage::Magic;
    image.header[1] = ModuleImage::FormatVersion;
    image.header[2] = intern(module.name);
    image.header[3] = intern(module.path);
    image.header[4] = static_cast<std::uint32_t>(module.vars.size());
    image.header[5] = binaryFlag(module.inputFlag);

    for (std::string_view dependency : module.depends)
        image.append(DependsSection)[0] = intern(dependency);

    for (Type* type : module.types) {
        // references and names first: appending moves the record
        std::uint32_t words[8] = {};
        words[0] = binaryWord(type->kind());
        words[1] = intern(type->name());
        words[2] = binaryWord(type->scope());
        words[3] = binaryWord(type->size());
        words[4] = binaryWord(type->align());
        switch (type->kind()) {
        case RecordKind: {
            const auto& fields = type->d()->asRecord()->fields;
            words[5] = static_cast<std::uint32_t>(fields.size());
            words[6] = static_cast<std::uint32_t>(image.count(MembersSection));
            for (Field* field : fields) {
                const std::uint32_t fieldName = intern(field->name());
                const std::uint32_t fieldType = binaryWord(module.typeIndex(field->type));
                std::uint32_t* member = image.append(MembersSection);
                member[0] = fieldName;
                member[1] = fieldType;
                member[2] = binaryWord(field->offset);
            }
            break;
        }
        case EnumKind: {
            const auto& members = type->d()->asEnum()->members;
            words[5] = static_cast<std::uint32_t>(members.size());
            words[6] = static_cast<std::uint32_t>(image.count(MembersSection));
            for (const EnumMember& entry : members) {
                const std::uint32_t memberName = intern(entry.name);
                std::uint32_t* member = image.append(MembersSection);
                member[0] = memberName;
                member[1] = binaryWord(entry.value);
            }
            break;
        }
        case AliasKind:
            words[5] = binaryWord(module.typeIndex(type->realType()));
            break;
        case ArrayKind: {
            const ArrayType* array = type->d()->asArray();
            words[5] = binaryWord(module.typeIndex(array->element));
            words[6] = binaryWord(array->dimension);
            break;
        }
        case ProtoKind: {
            const ProtoType* proto = type->d()->asProto();
            const std::size_t params = proto->params ? proto->params->size() : 0;
            words[5] = binaryWord(module.typeIndex(proto->returnType));
            words[6] = static_cast<std::uint32_t>(params + 1);
            words[7] = static_cast<std::uint32_t>(image.count(ParamsSection));
            for (std::size_t i = 0; i < params; ++i)
                image.append(ParamsSection)[0] = binaryWord(module.typeIndex((*proto->params)[i]));
            break;
        }
        case OpaqueKind:
        case ExternKind:
            break;
        default:
            ThrowUnexpected(kBinaryFileWriterSource, __LINE__);
        }
        std::memcpy(image.append(TypesSection), words, sizeof words);
    }

    for (const Value* literal : module.literals) {
        const std::uint32_t typeRef = binaryWord(module.typeIndex(literal->type()));
        const auto first = static_cast<std::uint32_t>(image.count(ValuesSection));
        const std::uint32_t count = flatten(*literal);
        std::uint32_t* record = image.append(LiteralsSection);
        record[0] = typeRef;
        record[1] = count;
        record[2] = first;
    }

    for (Var* var : module.vars) {
        std::uint32_t words[10] = {};
        words[0] = intern(var->name());
        words[1] = binaryWord(var->varkind());
        words[2] = binaryWord(var->scope());
        if (var->isAlias()) {
            words[7] = binaryWord(module.varIndex(var->realVar()));
        } else if (var->varkind() != ExternVar) {
            const Value& value = var->d()->value;
            words[4] = binaryWord(module.typeIndex(var->type()));
            Function* held = value.isCallable() ? Value::ValueToFunction(const_cast<Value*>(&value))
                                                : nullptr;
            if (held && var->d()->decl == nullptr && var->type()->isProto()) {
                words[5] = 1;
                words[6] = binaryWord(held->index());
            }
            if (value.isAllocated()) {
                words[9] = static_cast<std::uint32_t>(image.count(ValuesSection));
                words[8] = flatten(value);
            }
        }
        std::memcpy(image.append(VarsSection), words, sizeof words);
    }

    // The routines' sections make most of the image: their sizes are known
    // before it is built.
    std::size_t functionVars = 0;
    std::size_t blocks = 0;
    std::size_t code = 0;
    for (const Function* function : module.functions) {
        const FunctionPrivate* f = function->d();
        if (function->isExtern())
            continue;
        functionVars += f->vars.size();
        if (!f->opaque) {
            blocks += f->blocks.size();
            code += f->insns.size();
        }
    }
    image.reserve(FunctionsSection, module.functions.size());
    image.reserve(VarsSection, functionVars);
    image.reserve(RangesSection, blocks);
    image.reserve(CodeSection, code);
    if (m_debugInfo) {
        image.reserve(LinesSection, code);
        image.reserve(LocationsSection, module.functions.size());
    }

    for (Function* function : module.functions) {
        FunctionPrivate* f = function->d();
        std::uint32_t words[23] = {};
        words[0] = intern(function->name());
        words[1] = binaryWord(function->scope());
        if (!f->proto)
            ThrowUnexpected(kBinaryFileWriterSource, __LINE__);
        words[2] = binaryWord(module.typeIndex(f->proto));
        words[3] = binaryFlag(function->isExtern());
        words[4] = binaryFlag(f->opaque);
        words[5] = binaryFlag(f->interruptible);
        words[6] = binaryFlag(f->overloadable);
        words[7] = binaryFlag(f->canMotion);
        words[8] = binaryFlag(f->noStepIn);
        words[9] = f->regSize;
        words[10] = binaryFlag(f->vargs);
        words[11] = f->requiredParams;
        words[12] = f->optionalParams;
        if (!function->isExtern()) {
            words[14] = static_cast<std::uint32_t>(f->vars.size());
            words[15] = static_cast<std::uint32_t>(image.count(VarsSection));
            for (Var* var : f->vars) {
                std::uint32_t record[10] = {};
                record[0] = intern(var->name());
                record[1] = binaryWord(var->varkind());
                record[2] = binaryWord(var->scope());
                record[3] = binaryFlag(var->isByRef());
                record[4] = binaryWord(module.typeIndex(var->type()));
                const Value& value = var->d()->value;
                if (!var->isByRef() && value.isAllocated()) {
                    record[9] = static_cast<std::uint32_t>(image.count(ValuesSection));
                    record[8] = flatten(value);
                }
                std::memcpy(image.append(VarsSection), record, sizeof record);
            }
        }
        if (!function->isExtern() && !f->opaque) {
            words[16] = static_cast<std::uint32_t>(f->blocks.size());
            words[17] = static_cast<std::uint32_t>(image.count(RangesSection));
            for (const CodeBlock* block : f->blocks) {
                std::uint32_t* record = image.append(RangesSection);
                record[0] = binaryWord(block->kind);
                record[1] = block->first;
                record[2] = block->last;
            }
            words[18] = static_cast<std::uint32_t>(f->caseTables.size());
            words[19] = static_cast<std::uint32_t>(image.count(CaseTablesSection));
            for (const auto& [jump, items] : f->caseTables) {
                std::uint32_t* table = image.append(CaseTablesSection);
                table[0] = jump;
                table[1] = static_cast<std::uint32_t>(items.size());
                table[2] = static_cast<std::uint32_t>(image.count(CaseItemsSection));
                for (const auto& [literal, target] : items) {
                    std::uint32_t* item = image.append(CaseItemsSection);
                    item[0] = literal;
                    item[1] = target;
                }
            }
            words[20] = static_cast<std::uint32_t>(f->insns.size());
            words[21] = static_cast<std::uint32_t>(image.count(CodeSection));
            image.appendWords(CodeSection, f->insns.data(), f->insns.size());
            if (m_debugInfo) {
                // one line per word, also for words added without one
                const std::size_t lined = std::min(f->lines.size(), f->insns.size());
                image.appendWords(LinesSection, f->lines.data(), lined);
                image.appendZeros(LinesSection, f->insns.size() - lined);
                const Location at = function->location();
                const std::uint32_t file = intern(at.file ? std::string_view(*at.file) : "");
                words[13] = static_cast<std::uint32_t>(image.count(LocationsSection));
                std::uint32_t* record = image.append(LocationsSection);
                record[0] = file;
                record[1] = binaryWord(at.position);
                record[2] = binaryWord(at.line);
                record[3] = binaryWord(at.column);
                record[4] = binaryWord(at.endLine);
                record[5] = binaryWord(at.endColumn);
            }
            words[22] = f->handlerStart < 0 ? static_cast<std::uint32_t>(f->insns.size())
                                            : binaryWord(f->handlerStart);
        }
        std::memcpy(image.append(FunctionsSection), words, sizeof words);
    }
    image.computeOffsets();
}

bool BinaryFileWriter::writeImage()
{
    const ModuleImage& image = *m_image;
    m_counter = 0;
    for (std::uint32_t value : image.header) {
        if (!writeWord(value))
            return false;
    }
    for (std::uint32_t offset : image.offsets) {
        if (!writeWord(offset))
            return false;
    }
    std::vector<unsigned char> bytes;
    for (int section = 0; section < ModuleImage::SectionCount; ++section) {
        if (!padTo(image.offsets[section]))
            return false;
        const auto& words = image.sections[section];
        if (words.empty())
            continue;
        // the file's words are little-endian: on such a machine they are written as they are
        if constexpr (std::endian::native == std::endian::little) {
            if (!write(words.data(), words.size() * 4))
                return false;
            continue;
        }
        bytes.resize(words.size() * 4);
        for (std::size_t i = 0; i < words.size(); ++i) {
            for (int b = 0; b < 4; ++b)
                bytes[i * 4 + b] = static_cast<unsigned char>(words[i] >> (8 * b));
        }
        if (!write(bytes.data(), bytes.size()))
            return false;
    }
    if (!padTo(image.offsets[ModuleImage::SectionCount]))
        return false;
    const StringTable& strings = m_module->stringTable();
    for (std::uint64_t i = 0; i < strings.size(); ++i) {
        const std::string& text = strings.get(i);
        if (!write(text.c_str(), text.size() + 1))
            return false;
    }
    return true;
}

} // namespace ulvar
