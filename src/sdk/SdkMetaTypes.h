#pragma once

// The value types that travel through calls by name between extension code
// and the plug-ins, declared to Qt's meta-type system the same way on both
// sides: a receiver's invokable and its caller must agree on these names.

#include "rob/Pose.h"

#include <QMetaType>

#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace vtl {

// A library model: its name and its file.
using NamePath = std::pair<std::string, std::filesystem::path>;

} // namespace vtl

Q_DECLARE_METATYPE(vtl::rob::Pose)
Q_DECLARE_METATYPE(std::string)
Q_DECLARE_METATYPE(std::vector<std::string>)
Q_DECLARE_METATYPE(std::optional<std::vector<vtl::NamePath>>)
