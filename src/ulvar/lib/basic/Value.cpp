#include "ulvar/lib/basic/Value.h"

#include "ulvar/lib/BaseError.h"
#include "ulvar/lib/basic/Function.h"
#include "ulvar/lib/basic/Type.h"
#include "ulvar/lib/basic/private/Field.h"
#include "ulvar/lib/basic/private/TypePrivate.h"
#include "ulvar/lib/common/Arena.h"
#include "ulvar/lib/common/CharClass.h"
#include "ulvar/lib/vmcore/Operand.h"

#include <charconv>
#include <cstring>
#include <limits>
#include <optional>

namespace ulvar {

namespace {

constexpr std::string_view kValueSource = "src/ulvar/lib/basic/Value";

constexpr bool isValueNameChar(char c) { return chars::isIdentifierChar(c); }
constexpr int hexDigit(char c) { return chars::hexValue(c); }

// Elements of an aggregate value, through its type's count operator. The
// elements of an open array are not in the value's storage: its count
// (2147483647) is refused, as is an aggregate without storage.
std::int32_t valueElementCount(const Value& aggregate, Type* real)
{
    const std::int32_t count = real->elementCount(OpErrorCallback());
    if (count == std::numeric_limits<std::int32_t>::max())
        ThrowUnexpected(kValueSource, __LINE__);
    if (count > 0 && !aggregate.isAllocated())
        ThrowUnexpected(kValueSource, __LINE__);
    return count;
}

// Element i of an aggregate value, viewing the aggregate's storage.
std::optional<Value> valueElementAt(const Value& aggregate, std::int32_t i)
{
    Value view = aggregate;
    Operand operand(&view);
    return TypePrivate::elementAt(operand, i, OpErrorCallback());
}

} // namespace

// Cursor over the text being read.
class TextReader {
public:
    explicit TextReader(std::string_view text) : m_text(text) {}

    bool atEnd() const { return m_position >= m_text.size(); }
    char peek() const { return atEnd() ? '\0' : m_text[m_position]; }
    char get() { return atEnd() ? '\0' : m_text[m_position++]; }
    void skipSpace()
    {
        while (!atEnd() && chars::isSpace(m_text[m_position]))
            ++m_position;
    }
    bool accept(char c)
    {
        skipSpace();
        if (peek() != c || atEnd())
            return false;
        ++m_position;
        return true;
    }
    std::size_t position() const { return m_position; }
    void seek(std::size_t position) { m_position = position; }
    std::string_view rest() const { return m_text.substr(m_position); }

private:
    std::string_view m_text;
    std::size_t m_position = 0;
};

// --- construction and access -------------------------------------------------

// the global is set once the built-in types exist; values made before that
// (during static initialisation) ask the getter
Value::Value() : m_type(void_type ? void_type : voidType())
{
}

Value::Value(double number) : m_type(numType())
{
    m_immediate.num = number;
}

Value::Value(bool truth) : m_type(boolType())
{
    m_immediate.bits = 0;
    m_immediate.truth = truth;
}

Value::Value(char* text) : m_type(stringType())
{
    m_immediate.text = text;
}

Value::Value(Type* type, int enumValue) : m_type(type)
{
    m_immediate.bits = 0;
    m_immediate.enumValue = enumValue;
}

Value::Value(Type* type, void* data) : m_type(type), m_data(data)
{
}

Value::Value(Type* type, void* data, void* immediate) : m_type(type), m_data(data)
{
    m_immediate.pointer = immediate;
}

Value::Value(Function* function) : m_type(function ? function->proto() : nullptr)
{
    m_immediate.function = function;
}

Value Value::ValueFromFunction(Function* function)
{
    return Value(function);
}

bool Value::operator==(const Value& other) const
{
    try {
        Type* left = realType();
        Type* right = other.realType();
        if (!left || !right || !TypePrivate::findOperator(OpEq, left, right))
            return false;
        Value a = *this;
        Value b = other;
        Value equal(false);
        Operand result(&equal);
        Operand leftOperand(&a);
        Operand rightOperand(&b);
        TypePrivate::applyOperator(OpEq, result, leftOperand, rightOperand, OpErrorCallback());
        return equal.realType() == boolType() && equal.getBool();
    } catch (...) {
        // equality of values that cannot be compared is false, whatever failed
        return false;
    }
}

Type* Value::realType() const
{
    return m_type ? m_type->realType() : nullptr;
}

std::uint32_t Value::getAlign() const
{
    return m_type ? static_cast<std::uint32_t>(m_type->align()) : 0;
}

std::uint32_t Value::getSize() const
{
    return m_type ? static_cast<std::uint32_t>(m_type->size()) : 0;
}

void* Value::ptr(unsigned offset) const
{
    return static_cast<std::byte*>(m_data) + offset;
}

bool Value::isVoid() const
{
    return m_type && m_type->kind() == VoidKind;
}

bool Value::isCallable() const
{
    return m_type && m_type->isProto();
}

void* Value::storage() const
{
    return m_data ? m_data : const_cast<void*>(static_cast<const void*>(&m_immediate));
}

bool Value::getBool() const
{
    bool truth = false;
    std::memcpy(&truth, storage(), sizeof truth);
    return truth;
}

double Value::getNum() const
{
    double number = 0;
    std::memcpy(&number, storage(), sizeof number);
    return number;
}

char* Value::getString() const
{
    char* text = nullptr;
    std::memcpy(&text, storage(), sizeof text);
    return text;
}

int Value::getEnum() const
{
    std::int32_t value = 0;
    std::memcpy(&value, storage(), sizeof value);
    return value;
}

namespace {

void requireKind(const Value& value, std::int32_t kind)
{
    Type* real = value.realType();
    if (!real || real->kind() != kind)
        ThrowUnexpected(kValueSource, __LINE__);
}

} // namespace

void Value::set(bool truth)
{
    requireKind(*this, BoolKind);
    std::memcpy(storage(), &truth, sizeof truth);
}

void Value::set(double number)
{
    requireKind(*this, NumKind);
    std::memcpy(storage(), &number, sizeof number);
}

void Value::set(char* text)
{
    requireKind(*this, StringKind);
    std::memcpy(storage(), &text, sizeof text);
}

void Value::set(int enumValue)
{
    requireKind(*this, EnumKind);
    const std::int32_t value = enumValue;
    std::memcpy(storage(), &value, sizeof value);
}

// --- storage -------------------------------------------------------------------

void Value::allocate(Arena* arena)
{
    if (m_data || !m_type)
        ThrowUnexpected(kValueSource, __LINE__);
    const std::int32_t size = m_type->size();
    const std::int32_t alignment = m_type->align();
    if (size <= 0 || alignment <= 0)
        return;
    if (!arena)
        ThrowUnexpected(kValueSource, __LINE__);
    void* data = arena->allocate(static_cast<std::size_t>(size), static_cast<std::size_t>(alignment));
    std::memset(data, 0, static_cast<std::size_t>(size));
    m_data = data;
}

void Value::assign(Value* source)
{
    if (!source || !m_type || !source->m_type || !m_type->isEquivalent(source->m_type))
        ThrowUnexpected(kValueSource, __LINE__);
    // Name-equivalent types may still differ in layout: copying the
    // destination's size from a smaller source would read past it.
    const std::int32_t size = m_type->size();
    if (size != source->m_type->size())
        ThrowUnexpected(kValueSource, __LINE__);
    const auto n = static_cast<std::size_t>(size);
    if ((!m_data || !source->m_data) && n > sizeof m_immediate)
        ThrowUnexpected(kValueSource, __LINE__);

    if (realType()->kind() == ProtoKind && source->realType()->kind() == ProtoKind) {
        if (m_data && source->m_immediate.pointer)
            std::memcpy(m_data, &source->m_immediate, n);
        std::memcpy(&m_immediate, &source->m_immediate, n);
        return;
    }
    std::memmove(storage(), source->storage(), n);
}

Value Value::getField(Field* field) const
{
    Type* real = realType();
    if (!real || real->kind() != RecordKind || !field || !m_data)
        ThrowUnexpected(kValueSource, __LINE__);
    real->size(); // the layout sets the field offsets
    return Value(field->type, static_cast<std::byte*>(m_data) + field->offset);
}

Function* Value::ValueToFunction(Value* value)
{
    if (!value || !value->m_immediate.pointer)
        return nullptr;
    Type* real = value->realType();
    if (!real || real->kind() != ProtoKind)
        ThrowUnexpected(kValueSource, __LINE__);
    return value->m_immediate.function;
}

// --- text form, writing ----------------------------------------------------------

std::string Value::toString(bool printable) const
{
    if (!m_type)
        ThrowUnexpected(kValueSource, __LINE__);
    std::string out;
    printToStream(out, printable);
    return out;
}

void Value::printToStream(std::string& out, bool printable) const
{
    if (!m_type)
        ThrowUnexpected(kValueSource, __LINE__);
    Type* real = realType();
    switch (real->kind()) {
    case VoidKind:
        out += "void";
        return;
    case BoolKind:
        out += getBool() ? "true" : "false";
        return;
    case NumKind: {
        // %.14g, independent of the C library's locale
        char buffer[64];
        const auto result =
            std::to_chars(buffer, buffer + sizeof buffer, getNum(), std::chars_format::general, 14);
        out.append(buffer, result.ptr);
        return;
    }
    case StringKind: {
        const char* text = getString();
        if (printable)
            printStringToStream(out, text);
        else if (text)
            out += text;
        return;
    }
    case OpaqueKind: {
        const OpaqueType* opaque = real->d()->asOpaque();
        if (opaque->toText) {
            if (const char* text = opaque->toText(const_cast<Value*>(this)))
                out += text;
        }
        return;
    }
    case EnumKind: {
        const EnumMember* member = real->d()->asEnum()->findValue(getEnum());
        if (!member) {
            out += "N/A";
            return;
        }
        out += m_type->name();
        out += "::";
        out += member->name;
        return;
    }
    case RecordKind:
    case ArrayKind: {
        const std::int32_t count = valueElementCount(*this, real);
        out += '{';
        for (std::int32_t i = 0; i < count; ++i) {
            std::optional<Value> element = valueElementAt(*this, i);
            if (!element)
                ThrowUnexpected(kValueSource, __LINE__);
            if (i > 0)
                out += ", ";
            element->printToStream(out, true);
        }
        out += '}';
        return;
    }
    default:
        ThrowUnexpected(kValueSource, __LINE__);
    }
}

void Value::printStringToStream(std::string& out, const char* text)
{
    static constexpr char Hex[] = "0123456789abcdef";
    out += '"';
    for (const char* p = text; p && *p; ++p) {
        const auto byte = static_cast<unsigned char>(*p);
        switch (byte) {
        case '"':
        case '\'':
        case '?':
        case '\\':
            out += '\\';
            out += static_cast<char>(byte);
            continue;
        case 7: out += "\\a"; continue;
        case 8: out += "\\b"; continue;
        case 9: out += "\\t"; continue;
        case 10: out += "\\n"; continue;
        case 11: out += "\\v"; continue;
        case 12: out += "\\f"; continue;
        case 13: out += "\\r"; continue;
        default:
            break;
        }
        if (byte >= 32 && byte <= 126) {
            out += static_cast<char>(byte);
        } else {
            out += "\\x";
            out += Hex[byte >> 4];
            out += Hex[byte & 0xF];
        }
    }
    out += '"';
}

// --- text form, reading ------------------------------------------------------------

bool Value::fromString(Arena* arena, std::string_view text, bool printable)
{
    if (!m_type)
        ThrowUnexpected(kValueSource, __LINE__);
    if (!printable && realType()->kind() == StringKind) {
        if (!arena)
            ThrowUnexpected(kValueSource, __LINE__);
        set(arena->copyString(text));
        return true;
    }
    TextReader in(text);
    return fromStream(in, arena);
}

bool Value::fromStream(TextReader& in, Arena* arena)
{
    Type* real = realType();
    switch (real->kind()) {
    case BoolKind:
        return getBool(in, *this);
    case NumKind:
        return getNum(in, *this);
    case EnumKind:
        return getEnum(in, *this);
    case StringKind: {
        std::string text;
        if (!getStringFromStream(in, text))
            return false;
        if (!arena)
            ThrowUnexpected(kValueSource, __LINE__);
        set(arena->copyString(text));
        return true;
    }
    case RecordKind:
    case ArrayKind: {
        // open arrays (count 2147483647) and aggregates without storage are not read
        const std::int32_t count = real->elementCount(OpErrorCallback());
        if (count == std::numeric_limits<std::int32_t>::max() || (count > 0 && !isAllocated()))
            return false;
        if (!in.accept('{'))
            return false;
        for (std::int32_t i = 0; i < count; ++i) {
            if (i > 0 && !in.accept(','))
                return false;
            std::optional<Value> element = valueElementAt(*this, i);
            if (!element || !element->fromStream(in, arena))
                return false;
        }
        return in.accept('}');
    }
    default:
        return false;
    }
}

// A text of any length reads back whole: a fixed buffer would cut a long
// string of a snapshot or a stored variable without notice.
bool Value::getStringFromStream(TextReader& in, std::string& text)
{
    in.skipSpace();
    const char quote = in.peek();
    if (in.atEnd() || (quote != '"' && quote != '\''))
        return false;
    in.get();
    for (;;) {
        if (in.atEnd())
            return false;
        char c = in.get();
        if (c == '\0')
            return false;
        if (c == quote)
            return true;
        if (c != '\\') {
            text += c;
            continue;
        }
        if (in.atEnd())
            return false;
        c = in.get();
        if (const int escaped = chars::simpleEscape(c); escaped >= 0) {
            text += static_cast<char>(escaped);
            continue;
        }
        switch (c) {
        case 'x': {
            int value = -1;
            for (int digits = 0; digits < 2 && !in.atEnd() && hexDigit(in.peek()) >= 0; ++digits)
                value = (value < 0 ? 0 : value * 16) + hexDigit(in.get());
            if (value >= 0)
                text += static_cast<char>(value);
            break;
        }
        case '\0':
            return false;
        default:
            break; // an unknown escape drops both characters
        }
    }
}

bool Value::getBool(TextReader& in, Value& target)
{
    in.skipSpace();
    std::string word;
    while (!in.atEnd() && chars::isLetter(in.peek()))
        word += in.get();
    if (word == "true")
        target.set(true);
    else if (word == "false")
        target.set(false);
    else
        return false;
    return true;
}

bool Value::getNum(TextReader& in, Value& target)
{
    // What a stream extraction of a double accepts: sign, digits, point,
    // fraction, exponent; read without regard to the C library's locale.
    in.skipSpace();
    const std::string_view rest = in.rest();
    std::size_t i = 0;
    if (i < rest.size() && (rest[i] == '+' || rest[i] == '-'))
        ++i;
    std::size_t digits = 0;
    while (i < rest.size() && chars::isDigit(rest[i])) {
        ++i;
        ++digits;
    }
    if (i < rest.size() && rest[i] == '.') {
        ++i;
        while (i < rest.size() && chars::isDigit(rest[i])) {
            ++i;
            ++digits;
        }
    }
    if (digits == 0)
        return false;
    if (i < rest.size() && (rest[i] == 'e' || rest[i] == 'E')) {
        ++i;
        if (i < rest.size() && (rest[i] == '+' || rest[i] == '-'))
            ++i;
        std::size_t exponentDigits = 0;
        while (i < rest.size() && chars::isDigit(rest[i])) {
            ++i;
            ++exponentDigits;
        }
        if (exponentDigits == 0)
            return false;
    }
    std::string_view number = rest.substr(0, i);
    if (number.front() == '+')
        number.remove_prefix(1);
    double value = 0;
    const auto result = std::from_chars(number.data(), number.data() + number.size(), value);
    if (result.ec != std::errc() || result.ptr != number.data() + number.size())
        return false;
    in.seek(in.position() + i);
    target.set(value);
    return true;
}

bool Value::getEnum(TextReader& in, Value& target)
{
    in.skipSpace();
    const std::size_t start = in.position();
    const std::string_view rest = in.rest();
    std::size_t end = 0;
    while (end < rest.size() && !chars::isSpace(rest[end]))
        ++end;
    const std::string_view token = rest.substr(0, end);
    const auto separator = token.find("::");
    if (separator == std::string_view::npos)
        return false;
    std::size_t nameEnd = separator + 2;
    while (nameEnd < token.size() && isValueNameChar(token[nameEnd]))
        ++nameEnd;
    const std::string_view name = token.substr(separator + 2, nameEnd - separator - 2);
    // the characters after the name are read again by whoever comes next
    in.seek(start + nameEnd);
    const EnumMember* member = target.realType()->d()->asEnum()->findMember(name);
    if (!member)
        return false;
    target.set(static_cast<int>(member->value));
    return true;
}

} // namespace ulvar
