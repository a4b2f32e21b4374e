#include "ulvar/lib/debug/VarView.h"

#include "ulvar/lib/BaseError.h"
#include "ulvar/lib/basic/Type.h"
#include "ulvar/lib/basic/Value.h"
#include "ulvar/lib/basic/private/Field.h"
#include "ulvar/lib/basic/private/TypePrivate.h"
#include "ulvar/lib/vmcore/Operand.h"

namespace ulvar {

namespace {

constexpr std::string_view kVarViewSource = "src/ulvar/lib/debug/VarView";

// Texts from the program (names, string values) may hold quotes and
// backslashes; unescaped they would end the quoted piece early.
void appendEscaped(std::string& out, std::string_view text)
{
    for (char c : text) {
        if (c == '"' || c == '\\')
            out += '\\';
        out += c;
    }
}

} // namespace

VarView::VarView(std::string_view name, Value* value, Scope scope) : name(name), scope(scope)
{
    if (!value || !value->type())
        return;
    typeName = std::string(value->type()->name());
    Type* real = value->realType();
    // an aggregate without storage has nothing to show (and nothing to print)
    if (real && (real->isRecord() || real->isArray()) && !value->isAllocated())
        return;
    fullText = value->toString(false);
    if (!real)
        return;
    if (real->isRecord()) {
        real->size(); // the layout sets the field offsets
        for (Field* field : real->d()->asRecord()->fields) {
            Value fieldValue = value->getField(field);
            fields.push_back(std::make_unique<VarView>(field->name(), &fieldValue, scope));
        }
    } else if (real->isArray()) {
        const std::int32_t count = real->elementCount(OpErrorCallback());
        for (std::int32_t i = 0; i < count; ++i) {
            Value aggregate = *value;
            Operand operand(&aggregate);
            std::optional<Value> element = TypePrivate::elementAt(operand, i, OpErrorCallback());
            if (!element)
                ThrowUnexpected(kVarViewSource, __LINE__);
            elements.push_back(std::make_unique<VarView>("", &*element, scope));
        }
    } else if (real->isEnum()) {
        text = '"' + fullText + '"';
    } else {
        text = fullText;
    }
}

VarView::VarView(VarView&& other) noexcept
    : name(std::move(other.name)), typeName(std::move(other.typeName)),
      extra1(std::move(other.extra1)), extra2(std::move(other.extra2)), flag(other.flag),
      scope(other.scope), extra3(std::move(other.extra3)), text(std::move(other.text)),
      fields(std::move(other.fields)), elements(std::move(other.elements))
{
}

VarView& VarView::operator=(VarView&& other) noexcept
{
    if (this == &other)
        return *this;
    name = std::move(other.name);
    typeName = std::move(other.typeName);
    extra1 = std::move(other.extra1);
    extra2 = std::move(other.extra2);
    flag = other.flag;
    scope = other.scope;
    extra3 = std::move(other.extra3);
    text = std::move(other.text);
    fields = std::move(other.fields);
    elements = std::move(other.elements);
    return *this;
}

VarView::~VarView() = default;

std::string VarView::stringify() const
{
    std::string out = "{\"name\": \"";
    appendEscaped(out, name);
    out += "\", \"type\": \"";
    appendEscaped(out, typeName);
    out += "\", ";
    auto children = [&out](const char* key, const std::vector<std::unique_ptr<VarView>>& views) {
        out += key;
        for (std::size_t i = 0; i < views.size(); ++i) {
            if (i > 0)
                out += ", ";
            out += views[i]->stringify();
        }
        out += ']';
    };
    if (!text.empty() && typeName == "STRING") {
        out += "\"value\": \"";
        appendEscaped(out, text);
        out += '"';
    } else if (!text.empty()) {
        out += "\"value\": ";
        // an enum member's text comes in its own quotes, which stay
        if (text.size() >= 2 && text.front() == '"' && text.back() == '"') {
            out += '"';
            appendEscaped(out, std::string_view(text).substr(1, text.size() - 2));
            out += '"';
        } else {
            appendEscaped(out, text);
        }
    } else if (!fields.empty()) {
        children("\"fields\": [", fields);
    } else if (!elements.empty()) {
        children("\"elements\": [", elements);
    } else {
        out += "\"value\": \"\"";
    }
    out += '}';
    return out;
}

} // namespace ulvar
