/*
 * Writes modules as a textual assembly listing: declarations, literals and variables first, then
 * the functions with their instructions. The text goes to a temporary file, and only close() puts
 * it in place of the output. writeModule sets the current module and the debug flag that the part
 * writers read, so those must run through it. Stream failures do not throw but show up in the
 * good() tests of writeModule and close(), while a type or value without a textual form throws.
 */
#include "ulvar/lib/common/AsmFileWriter.h"

#include "ulvar/lib/BaseError.h"
#include "ulvar/lib/basic/Function.h"
#include "ulvar/lib/basic/Module.h"
#include "ulvar/lib/basic/Type.h"
#include "ulvar/lib/basic/Value.h"
#include "ulvar/lib/basic/Var.h"
#include "ulvar/lib/basic/private/Field.h"
#include "ulvar/lib/basic/private/FunctionPrivate.h"
#include "ulvar/lib/basic/private/ModulePrivate.h"
#include "ulvar/lib/basic/private/TypePrivate.h"
#include "ulvar/lib/common/private/ReplaceFile.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <locale>
#include <sstream>
#include <system_error>

namespace ulvar {

namespace {

constexpr std::string_view kAsmFileWriterSource = "src/ulvar/lib/common/AsmFileWriter";

// Kinds count from 1, so kind 1 is "break" and kind 14 is "case". The order of the table carries
// the meaning: a new name must sit at its kind minus one, and the range test must grow with it.
const char* stmtKindName(std::int32_t kind)
{
    static const char* const names[] = {"break", "continue", "decl",  "label", "assign",
                                        "call",  "unary",    "goto",  "return", "if",
                                        "for",   "while",    "switch", "case"};
    if (kind < 1 || kind > 14)
        ThrowUnexpected(kAsmFileWriterSource, __LINE__);
    return names[kind - 1];
}

} // namespace

AsmFileWriter::AsmFileWriter(const std::filesystem::path& output) : m_output(output)
{
    m_temporary = temporaryBeside(output);
    if (!m_temporary.empty())
        m_out.open(m_temporary, std::ios::out | std::ios::trunc | std::ios::binary);
    // The classic locale keeps digits ungrouped. A global locale with separators could turn
    // 1000000 into 1,000,000, and the comma already separates operands here.
    m_out.imbue(std::locale::classic());
}

AsmFileWriter::~AsmFileWriter()
{
    if (!m_closed) {
        // never finished: the output keeps what it had
        m_out.close();
        // The error_code overload keeps a failed removal from throwing out of the destructor.
        std::error_code error;
        if (!m_temporary.empty())
            std::filesystem::remove(m_temporary, error);
    }
}

bool AsmFileWriter::close()
{
    // A repeated call returns the first outcome and does not try the replacement again.
    if (m_closed)
        return m_closeResult;
    m_closed = true;
    // Flushing first pushes buffered text out, so that a late write error, such as a full disk, is
    // seen by good() below.
    m_out.flush();
    // The path needs its own test: a stream that was never opened still reports good until
    // something is written to it.
    const bool good = m_out.good() && !m_temporary.empty();
    m_out.close();
    std::error_code error;
    // An empty result from replaceWith means success. After a write error the replacement is not
    // even tried, so a damaged listing does not take the place of the output.
    if (!good || !replaceWith(m_temporary, m_output).empty()) {
        std::filesystem::remove(m_temporary, error);
        m_closeResult = false;
        return false;
    }
    m_closeResult = true;
    return true;
}

bool AsmFileWriter::writeManifest(Task*, std::uint32_t, std::string_view)
{
    // The listing has no manifest, so nothing is written and the caller is told to go on.
    return true;
}

bool AsmFileWriter::writeModule(Module* module, bool debugInfo)
{
    // A stream error stays set, so after one failed write the following modules are refused as
    // well.
    if (!m_out.good() || !module)
        return false;
    m_module = module->d();
    m_debugInfo = debugInfo;
    writeModulePart(module);
    for (Function* function : module->functions())
        writeFunction(module, function);
    return m_out.good();
}

// Builds a double-quoted literal with C-style escapes; a null text gives an empty pair of quotes.
std::string AsmFileWriter::quote(const char* text)
{
    std::string out = "\"";
    for (const char* c = text; c && *c; ++c) {
        // Where char is signed, a byte of 0x80 or more would be negative and index digits out of
        // range below.
        const auto byte = static_cast<unsigned char>(*c);
        if (byte >= 0x20 && byte <= 0x7F) {
            if (byte == '"' || byte == '\'' || byte == '?' || byte == '\\')
                out += '\\';
            out += static_cast<char>(byte);
            continue;
        }
        switch (byte) {
        case 7: out += "\\a"; break;
        case 8: out += "\\b"; break;
        case 9: out += "\\t"; break;
        case 10: out += "\\n"; break;
        case 11: out += "\\v"; break;
        case 12: out += "\\f"; break;
        case 13: out += "\\r"; break;
        default: {
            // Bytes without a short escape become two hex digits: 0xe9 gives 0xe and 0x9, written
            // as \xe9.
            static const char digits[] = "0123456789abcdef";
            out += "\\x";
            out += digits[byte >> 4];
            out += digits[byte & 0xF];
        }
        }
    }
    out += '"';
    return out;
}

void AsmFileWriter::writeModulePart(Module* module)
{
    if (m_debugInfo)
        m_out << "\t.file \"" << module->path() << "\"\n";
    m_out << "\t.module @" << module->name() << "\n";
    for (std::string_view depend : module->depends())
        m_out << "\t.depend \"" << depend << "\"\n";
    // The item lists name everything the module holds before any definition follows. The test
    // looks at the real type, so an alias of an array is left out too.
    for (Type* type : module->types()) {
        if (type && !type->realType()->isArray())
            m_out << "\t.titem @" << type->name() << "\n";
    }
    for (Var* var : module->vars()) {
        // writeVar skips the same variables; the two tests must agree, or an item would be listed
        // without a definition.
        if (!var->isEnum())
            m_out << "\t.vitem @" << var->name() << "\n";
    }
    for (Function* function : module->functions())
        m_out << "\t.fitem @" << function->name() << "\n";
    for (Type* type : module->types()) {
        if (type)
            writeType(type);
    }
    for (Value* literal : m_module->literals)
        m_out << "\t.literal " << literal->toPrintableString() << "\n";
    for (Var* var : module->vars())
        writeVar(var);
    m_out << "\n";
}

void AsmFileWriter::writeType(Type* type)
{
    // Scope 2 is marked with '@' and any other with '%'. writeFunction treats the same scope as
    // the one that needs no ", local".
    const char mark = type->scope() == 2 ? '@' : '%';
    switch (type->kind()) {
    case RecordKind: {
        m_out << "\t.record " << mark << type->name() << ", " << type->size() << ", "
              << type->align() << "\n";
        for (Field* field : type->d()->asRecord()->fields)
            m_out << "\t.field @" << field->name() << ", " << field->type->name() << ", "
                  << field->offset << "\n";
        break;
    }
    case AliasKind:
        m_out << "\t.alias " << mark << type->name() << ", " << type->realType()->name() << "\n";
        break;
    case OpaqueKind:
        m_out << "\t.opaque " << mark << type->name() << "\n";
        break;
    case EnumKind:
        m_out << "\t.enum " << mark << type->name() << "\n";
        // The cast needs no asEnum() because this case has already established the kind.
        for (const EnumMember& member : static_cast<EnumType*>(type->d())->members)
            m_out << "\t.member " << member.name << ", " << member.value << "\n";
        break;
    case ExternKind:
        m_out << "\t.extern @" << type->name() << ", " << type->size() << ", " << type->align()
              << "\n";
        break;
    // Neither gets a line of its own, as an array's name already spells out its element and
    // lengths, like NUM[2][3]. They are listed because the default branch throws.
    case ArrayKind:
    case ProtoKind:
        break;
    default:
        ThrowUnexpected(kAsmFileWriterSource, __LINE__);
    }
}

void AsmFileWriter::writeVar(Var* var)
{
    if (var->isEnum())
        return;
    // Extern and alias variables end after one line: neither a type nor a value is written for
    // them.
    if (var->isExtern()) {
        m_out << "\t.var extern @" << var->name() << "\n";
        return;
    }
    if (var->isAlias()) {
        m_out << "\t.var alias @" << var->name() << ", " << var->realVar()->name() << "\n";
        return;
    }
    // const is tested first, so a variable that is both const and pers is written as .const.
    const char* keyword = var->isConst() ? ".const" : var->isPers() ? ".pers" : ".var";
    Type* type = var->type();
    const bool opaque = type && type->realType()->isOpaque();
    m_out << "\t" << keyword << " " << (opaque ? std::string_view("opaque") : type->name())
          << " @" << var->name();
    if (var->scope() == 3)
        m_out << ", shared";
    else if (var->scope() == 1)
        m_out << ", local";
    m_out << "\n";
    // Without allocated storage there is no value to read, and the declaration line stands alone.
    if (var->isAllocated())
        writeValue(*var->value());
}

// Flattens a value into one line per scalar by recursion. An array adds no line of its own, so
// NUM[2][3] comes out as six .NUM lines in storage order, and a reader needs the declared type to
// regroup them.
void AsmFileWriter::writeValue(const Value& value)
{
    Type* type = value.type();
    if (!type)
        ThrowUnexpected(kAsmFileWriterSource, __LINE__);
    // Switching on the real type writes a value of an alias type just like one of the type behind
    // it.
    Type* real = type->realType();
    switch (real->kind()) {
    case BoolKind:
        m_out << "\t.BOOL " << (value.getBool() ? "true" : "false") << "\n";
        break;
    case NumKind: {
        const double number = value.getNum();
        m_out << "\t.NUM ";
        // The range tests must precede the cast, since converting an out-of-range double to an
        // integer is undefined. 3.0 is written as 3, while 0.5 and 2147483648 take the other
        // branch.
        if (std::isfinite(number) && number >= INT32_MIN && number <= INT32_MAX
            && static_cast<double>(static_cast<std::int32_t>(number)) == number) {
            m_out << static_cast<std::int32_t>(number);
        } else {
            // A separate stream keeps the precision setting away from m_out. Fourteen significant
            // digits remain, so a third is written as 0.33333333333333.
            std::ostringstream text;
            text.imbue(std::locale::classic());
            text.precision(14);
            text << number;
            m_out << text.str();
        }
        m_out << "\n";
        break;
    }
    case StringKind:
        m_out << "\t.STRING " << quote(value.getString()) << "\n";
        break;
    case EnumKind:
        m_out << "\t.enum " << value.getEnum() << "\n";
        break;
    case RecordKind: {
        m_out << "\t.align " << value.getAlign() << "\n";
        for (Field* field : real->d()->asRecord()->fields)
            writeValue(value.getField(field));
        break;
    }
    case ArrayKind: {
        const ArrayType* array = real->d()->asArray();
        Type* element = array->element;
        // A missing element type becomes size -1 and is rejected below together with types of no
        // size. Unbounded arrays fail there too, as their negative dimension gives no count to
        // loop over.
        const std::int32_t size = element ? element->size() : -1;
        if (size <= 0 || array->dimension < 0 || !value.storageData())
            ThrowUnexpected(kAsmFileWriterSource, __LINE__);
        // ptr() takes a byte offset: with elements of 8 bytes, element 2 starts at byte 16. A
        // dimension of 0 writes nothing.
        for (std::int32_t k = 0; k < array->dimension; ++k)
            writeValue(Value(element, value.ptr(static_cast<unsigned>(k * size))));
        break;
    }
    default:
        ThrowUnexpected(kAsmFileWriterSource, __LINE__);
    }
}

// Writes one of three forms: a single line for an extern function, a header and type for an opaque
// one, and the full body for the rest.
void AsmFileWriter::writeFunction(Module* module, Function* function)
{
    if (function->isExtern()) {
        m_out << "\t.func extern @" << function->name() << ", " << module->name() << "\n\n";
        return;
    }
    m_out << "\t.func @" << function->name() << ", " << module->name()
          << (function->scope() == 2 ? "" : ", local") << "\n";
    Type* proto = function->proto();
    const std::string_view typeName = proto ? proto->name() : std::string_view("VOID");
    if (function->isOpaque()) {
        m_out << "\t.type " << typeName << "\n\n";
        return;
    }
    if (function->isInterruptible())
        m_out << "\t.func @" << function->name() << " is interruptible\n";
    m_out << "\t.type " << typeName << "\n";
    m_out << "\t.regsize " << function->regSize() << "\n";
    for (Var* var : function->vars()) {
        Type* type = var->type();
        const std::string_view name = type ? type->name() : std::string_view("VOID");
        if (var->isConst()) {
            // writeValue has no form for an opaque value, so such a constant is refused before its
            // line is written.
            if (type && type->realType()->isOpaque())
                ThrowUnexpected(kAsmFileWriterSource, __LINE__);
            m_out << "\t.const " << name << " %" << var->name() << "\n";
        } else if (var->isParam()) {
            m_out << "\t.param " << name << (var->isByRef() ? "*" : "") << " %" << var->name()
                  << "\n";
        } else {
            m_out << "\t.var " << name << " %" << var->name() << "\n";
        }
        if (var->isAllocated())
            writeValue(*var->value());
    }
    FunctionPrivate* f = function->d();
    for (LabelNode* label : f->labels)
        m_out << "\t.label L" << label->name << ", " << label->position << "\n";
    const std::size_t count = f->insns.size();
    // A negative handlerStart means no handler, and one equal to count would begin after the last
    // instruction, so neither gets an .error line.
    const bool hasHandler = f->handlerStart >= 0 && static_cast<std::size_t>(f->handlerStart) != count;
    std::size_t nextLabel = 0;
    for (std::size_t i = 0; i < count; ++i) {
        if (hasHandler && static_cast<std::size_t>(f->handlerStart) == i)
            m_out << "\t.error\n";
        // Every block is tested at each instruction, so blocks that begin together are written in
        // list order.
        for (CodeBlock* block : f->blocks) {
            if (block->first == i)
                m_out << "\t.stmt " << stmtKindName(block->kind) << ", " << block->first << ", "
                      << block->last << "\n";
        }
        // nextLabel only moves forward, so labels must be sorted by position. With positions 0, 4
        // and 4, one label is written before instruction 0 and two before instruction 4.
        while (nextLabel < f->labels.size() && f->labels[nextLabel]->position != -1
               && static_cast<std::size_t>(f->labels[nextLabel]->position) <= i) {
            m_out << "L" << f->labels[nextLabel]->name << ":\n";
            ++nextLabel;
        }
        if (m_debugInfo) {
            if (i == 0 || f->lines[i] != f->lines[i - 1])
                m_out << "\t.loc " << f->lines[i] << "\n";
            // Case tables are keyed by the index of the instruction they belong to and are written
            // just before it.
            auto table = f->caseTables.find(static_cast<std::uint32_t>(i));
            if (table != f->caseTables.end()) {
                m_out << "\t.casetable\n";
                for (const auto& [literal, target] : table->second) {
                    // Entries hold an index into the module's literals but are written as the
                    // literal's text, so a stale index must be stopped before the lookup.
                    if (literal >= m_module->literals.size())
                        ThrowUnexpected(kAsmFileWriterSource, __LINE__);
                    m_out << "\t.caseitem " << m_module->literals[literal]->toPrintableString()
                          << " " << target << "\n";
                }
            }
        }
        m_out << "\t" << function->insnToString(i) << "\n";
    }
    m_out << "\n";
}

} // namespace ulvar
