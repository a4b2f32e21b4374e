#pragma once

#include "layout/Link.h"

#include "common/Format.h"
#include "sdformat/SdfManager.h"

#include <stdexcept>

namespace vtl::layout {

// The link registered under linkId. An id that names no link (or another kind
// of object) comes from damaged data: it is refused, never followed as null.
inline Link* requireLink(unsigned linkId)
{
    Link* link = sdf::SdfManager::Get<Link>(linkId);
    if (!link)
        throw std::out_of_range(common::format("object {} is not a link", linkId));
    return link;
}

} // namespace vtl::layout
