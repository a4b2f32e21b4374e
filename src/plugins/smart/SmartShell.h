#pragma once

class QObject;

namespace plugin::smart {

// Registers every component type of the plug-in with the smart-component
// core, once per process.
void RegisterComponentTypes();
// The plug-in's delete handlers and named actions, owned by `receiver`.
void RegisterSmartActions(QObject* receiver);
// The delete handler of the station logic: it is never deleted, and the
// refusal is thrown in words.
void RefuseStationLogicDelete(unsigned id);

} // namespace plugin::smart
