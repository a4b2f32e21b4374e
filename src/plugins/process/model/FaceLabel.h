#pragma once

#include "layout/Body.h"
#include "layout/Part.h"
#include "qmlgui/model/SlotGuard.h"

#include <QString>

#include <cstdint>

namespace plugin::process {

// "<part> - Face(<n>)" for a face of a body of a part; the part is the
// body's object parent. Empty when the id names no body of a part.
inline QString FaceLabel(std::uint32_t bodyId, std::uint32_t faceIndex)
{
    const auto* body = vtl::gui::LookupObject<vtl::layout::Body>(bodyId);
    const auto* part = body ? vtl::gui::LookupObject<vtl::layout::Part>(body->getObjParentId()) : nullptr;
    if (!part)
        return {};
    return QString::fromStdString(part->getName()) + QStringLiteral(" - Face(") + QString::number(faceIndex) +
           QStringLiteral(")");
}

} // namespace plugin::process
