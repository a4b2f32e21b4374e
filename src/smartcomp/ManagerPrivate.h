/*
 * Holds the state behind Manager and gives code that includes it a way in through ManagerAccess.
 */
#pragma once

#include "smartcomp/Manager.h"

#include <list>
#include <string>
#include <unordered_map>

namespace vtl::smartcomp {

struct ManagerPrivate {
    // Plain pointers: destroying the list deletes no component.
    std::list<SmartComponent*> components;
    std::unordered_map<std::string, Manager::CreateFunction> createFunctions;
    std::unordered_map<std::string, Manager::BuildFunction> buildFunctions;
    std::unordered_map<std::string, Manager::VisualBuilder> visualBuilders;
    std::unordered_map<std::string, Manager::DescriptionFunction> descriptionFunctions;
    // The station whose components are listed.
    std::weak_ptr<sdf::Element> station;
};

// Relies on being a friend of Manager; a first call to d() constructs the instance.
struct ManagerAccess {
    static ManagerPrivate& d() { return *Manager::inst()->d; }
};

} // namespace vtl::smartcomp
