#pragma once

#include "ModelingFixture.h"

#include "plugins/modeling/ModelingAddon.h"

#include "support/StationXml.h"

#include <memory>
#include <string>

namespace modelingtest {

// A station opened with the objects of `xml`, and the plug-in with its
// actions and delete handlers registered.
class AddonStationTest : public StationTest
{
protected:
    void open(const std::string& xml)
    {
        korvelle::test::AppendToStation(xml);
        // Built again with the objects just added, as an opened station is.
        vtl::layout::ResetLayout();
        vtl::layout::Layout::inst();
        addon = std::make_unique<plugin::modeling::ModelingAddon>();
        addon->extensionsInitialized();
    }

    std::unique_ptr<plugin::modeling::ModelingAddon> addon;
};

} // namespace modelingtest
