#pragma once

#include "esys/ActionManager.h"
#include "sdformat/SdfManager.h"
#include "smartcomp/SmartComponent.h"

#include <QString>
#include <QVariantList>

namespace korvelle::test {

// The actions that make smart components answer nothing, so a test finds
// what one made in the object registry, among the ids issued from `first`
// on: the component none of the others holds (an import brings its inner
// ones too). 0 when none was made.
inline unsigned ComponentMadeSince(unsigned first)
{
    const unsigned end = sdf::SdfManager::NextId();
    const auto isNew = [first, end](unsigned id) { return id >= first && id < end; };
    for (unsigned id = first; id < end; ++id)
        if (sdf::SdfManager::ExistsAs<vtl::smartcomp::SmartComponent>(id) &&
            !isNew(sdf::SdfManager::Get<vtl::smartcomp::SmartComponent>(id)->getObjParentId()))
            return id;
    return 0;
}

inline unsigned InvokeAndFindComponent(const QString& action, const QVariantList& args)
{
    const unsigned first = sdf::SdfManager::NextId();
    vtl::ActionManager::inst()->invokeAction(action, args);
    return ComponentMadeSince(first);
}

} // namespace korvelle::test
