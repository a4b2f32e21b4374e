/*
 * Maps type names to the functions that create, build and describe a smart component and build its
 * visual. Registration fills the maps and the getters read them through one shared lookup, on the
 * single instance from inst().
 */
#include "smartcomp/Manager.h"

#include "smartcomp/ManagerPrivate.h"

#include <stdexcept>

namespace vtl::smartcomp {

namespace {

template <typename Map>
const typename Map::mapped_type& lookup(const Map& map, std::string_view type)
{
    // The maps are keyed by std::string, so the view is copied into a string for the search. The
    // returned reference stays valid when later registrations rehash the map.
    const auto found = map.find(std::string(type));
    if (found == map.end())
        throw std::out_of_range("unknown smart component type '" + std::string(type) + "'");
    return found->second;
}

} // namespace

Manager::Manager()
    : d(std::make_unique<ManagerPrivate>())
{
}

// Defined here because destroying the unique_ptr needs the complete ManagerPrivate, which the
// header only declares.
Manager::~Manager() = default;

Manager* Manager::inst()
{
    static Manager manager;
    return &manager;
}

void Manager::registerType(std::string_view type, CreateFunction create, BuildFunction build,
                           DescriptionFunction describe)
{
    const std::string name(type);
    d->createFunctions.try_emplace(name, std::move(create));
    d->buildFunctions.try_emplace(name, std::move(build));
    d->descriptionFunctions.try_emplace(name, std::move(describe));
}

void Manager::registerVisualType(std::string_view type, VisualBuilder builder)
{
    d->visualBuilders.try_emplace(std::string(type), std::move(builder));
}

const Manager::DescriptionFunction& Manager::getDescFunc(std::string_view type) const
{
    return lookup(d->descriptionFunctions, type);
}

const Manager::CreateFunction& Manager::getCreateFunc(std::string_view type) const
{
    return lookup(d->createFunctions, type);
}

const Manager::BuildFunction& Manager::getBuildFunc(std::string_view type) const
{
    return lookup(d->buildFunctions, type);
}

const Manager::VisualBuilder& Manager::getVisualBuilder(std::string_view type) const
{
    // Visual builders are registered apart, so a type known to getCreateFunc can still throw here.
    return lookup(d->visualBuilders, type);
}

} // namespace vtl::smartcomp
