#pragma once

#include <utility>

namespace misc {

// An object that carries one extra value beside its own data (for example a
// polyline tagged with the id of what it came from).
template <typename Base, typename Extension>
class ExtendedObject : public Base
{
public:
    ExtendedObject() = default;
    explicit ExtendedObject(const Base& base) : Base(base) {}
    ~ExtendedObject() override = default;

    Extension& GetExtension() { return extension; }
    const Extension& GetExtension() const { return extension; }

private:
    Extension extension{};
};

} // namespace misc
