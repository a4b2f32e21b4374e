#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace ulvar {

class Arena;
class Field;
class Function;
class Type;
class TextReader;

// A typed piece of robot-language data. It does not own its storage: data
// points at memory kept elsewhere (usually an arena), or, when data is null,
// the immediate word holds a scalar. Copies are shallow.
class Value {
public:
    Value();
    explicit Value(double number);
    explicit Value(bool truth);
    explicit Value(char* text);
    // an enumeration value
    Value(Type* type, int enumValue);
    Value(Type* type, void* data);
    Value(Type* type, void* data, void* immediate);

    bool isAllocated() const { return m_data != nullptr; }
    Type* type() const { return m_type; }
    // the type with aliases and extern declarations resolved
    Type* realType() const;
    std::uint32_t getAlign() const;
    std::uint32_t getSize() const;
    void setType(Type* type) { m_type = type; }
    void*& ptr() { return m_data; }
    void* ptr(unsigned offset) const;
    // the storage: the memory at data, or the immediate word
    const void* storageData() const { return storage(); }
    bool isVoid() const;
    bool isCallable() const;

    // Reads of the storage; the real type must be of that kind (caller's duty).
    bool getBool() const;
    double getNum() const;
    char* getString() const;
    int getEnum() const;
    // Writes of the storage; BaseError "unexpected" when the real type is of another kind.
    void set(bool truth);
    void set(double number);
    void set(char* text);
    void set(int enumValue);

    // gives the value its own zero-filled storage from the arena
    void allocate(Arena* arena);
    // copies the source's contents into this value's storage
    void assign(Value* source);
    // a value viewing one field of this record value
    Value getField(Field* field) const;

    static Function* ValueToFunction(Value* value);
    // a value of the function's prototype type holding the function
    static Value ValueFromFunction(Function* function);

    // the types' equality operator (10) without a callback; false when the
    // types have none or it fails
    bool operator==(const Value& other) const;
    bool operator!=(const Value& other) const { return !(*this == other); }

    std::string toString(bool printable) const;
    std::string toPrintableString() const { return toString(true); }
    bool fromString(Arena* arena, std::string_view text, bool printable);
    bool fromPrintableString(Arena* arena, std::string_view text)
    {
        return fromString(arena, text, true);
    }

private:
    friend struct ValueAccess;
    explicit Value(Function* function);
    void* storage() const;
    void printToStream(std::string& out, bool printable) const;
    static void printStringToStream(std::string& out, const char* text);
    bool fromStream(TextReader& in, Arena* arena);
    static bool getStringFromStream(TextReader& in, std::string& text);
    static bool getBool(TextReader& in, Value& target);
    static bool getNum(TextReader& in, Value& target);
    static bool getEnum(TextReader& in, Value& target);

    Type* m_type = nullptr;
    void* m_data = nullptr;
    union {
        double num;
        bool truth;
        std::int32_t enumValue;
        char* text;
        Function* function;
        void* pointer;
        std::uint64_t bits;
    } m_immediate{};
};

} // namespace ulvar
