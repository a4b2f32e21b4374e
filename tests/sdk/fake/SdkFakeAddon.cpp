#include "SdkFakeAddon.h"

#include <QVariantList>

namespace sdktest {

SdkFakeAddon::SdkFakeAddon() : vtl::IPlugin(nullptr)
{
    qRegisterMetaType<std::vector<std::string>>("std::vector<std::string>");
    qRegisterMetaType<std::optional<std::vector<vtl::NamePath>>>("std::optional<std::vector<NamePath>>");
}

void SdkFakeAddon::take(int kind, const std::vector<vtl::rob::Pose>& poses, const QStringList& comments, uint id)
{
    QVariantList xs;
    for (const vtl::rob::Pose& pose : poses)
        xs.push_back(pose.pos.x);
    setProperty("kind", kind);
    setProperty("poses", xs);
    setProperty("comments", comments);
    setProperty("id", id);
}

unsigned SdkFakeAddon::nextId(uint id) { return id + 1; }

std::vector<std::string> SdkFakeAddon::names() { return {"v100", "z10"}; }

std::optional<std::vector<vtl::NamePath>> SdkFakeAddon::models(bool any)
{
    if (!any)
        return std::nullopt;
    return std::vector<vtl::NamePath>{{"Arm", "/library/arm.vtlib"}};
}

} // namespace sdktest

// The meta-object of the header this file already reads compiles here, not
// in a unit of its own that would read the header again.
#include "moc_SdkFakeAddon.cpp"
