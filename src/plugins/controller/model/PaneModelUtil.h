#pragma once

#include "sdformat/SdfManager.h"

#include <vector>

namespace plugin::controller {

// Stores a pane model's property and emits its notify signal on a change.
template <typename Model, typename T>
void Assign(Model* model, T& field, const T& value, void (Model::*changed)())
{
    if (field == value)
        return;
    field = value;
    emit(model->*changed)();
}

// Every controller of the object registry.
inline std::vector<unsigned> ControllerIds()
{
    std::vector<unsigned> ids;
    sdf::SdfManager::ForEach(sdf::ObjectType::Controller, [&](unsigned id, sdf::SdfObject*) { ids.push_back(id); });
    return ids;
}

} // namespace plugin::controller
