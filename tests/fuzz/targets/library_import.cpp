// Model libraries (".vtlib") come from other users and the web: a robot's
// template is read and renumbered for the station, or refused with an
// exception; a smart component's template is read or refused.
#include "FuzzSupport.h"

#include "layout/MechanismElem.h"
#include "rob/Pose.h"
#include "sdformat/Element.h"
#include "station/Library.h"

#include <cstdlib>
#include <exception>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const bool quiet = ::setenv("KORVELLE_LOG_LEVEL", "off", 0) == 0;
    (void)quiet;
    const std::filesystem::path library = fuzz::scratch() / "input.vtlib";
    fuzz::writeFile(library, data, size);
    try {
        const auto station = vtl::ReadTemplateFromLib(library, "manipulator");
        vtl::layout::CreateMechanismElem("Robot", "manipulator", library, station, vtl::rob::PoseTemplate<double>());
    } catch (const std::exception&) {
    }
    try {
        const auto station = vtl::ReadTemplateFromLib(library, "smart_component");
        for (const auto& component : station->children("smart_component"))
            for (const auto& child : component->children("child"))
                (void)child->asUInt();
    } catch (const std::exception&) {
    }
    return 0;
}
