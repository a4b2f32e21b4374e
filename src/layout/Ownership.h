#pragma once

namespace sdf {
class SdfObject;
}

namespace vtl::layout {

// Unregisters an owned sub-object (only its own registration: after a failed
// Create the id may belong to another object) and deletes it. Never throws,
// so owners call it from their destructors.
void releaseOwned(sdf::SdfObject* object) noexcept;

} // namespace vtl::layout
