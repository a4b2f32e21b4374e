#pragma once

#include <QMetaEnum>

#include <cstring>
#include <stdexcept>
#include <string>

namespace plugin::process {

// Enumerations are stored by their enumerators' names; a value outside the
// enumeration is stored as an empty text.
template <typename E>
std::string NameOf(E value)
{
    const char* key = QMetaEnum::fromType<E>().valueToKey(int(value));
    return key ? key : std::string();
}

// The enumerator whose name is exactly `text`. Anything else fails the load
// with std::runtime_error naming the stored key and the text.
template <typename E>
E ValueNamed(const std::string& text, const char* key)
{
    const QMetaEnum meta = QMetaEnum::fromType<E>();
    for (int i = 0; i < meta.keyCount(); ++i) {
        if (std::strcmp(meta.key(i), text.c_str()) == 0)
            return E(meta.value(i));
    }
    throw std::runtime_error(std::string("\"") + key + "\" holds \"" + text + "\", which names no " + meta.name());
}

} // namespace plugin::process
