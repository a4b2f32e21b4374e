#pragma once

namespace vtl::simulation {

// Closing a station, in two steps around stopping its controllers.
//
// First: the simulation thread stops working for the station. A run ends
// without being restored, every job queued so far runs (jobs find their
// objects by id, which all still exist), and the thread lets go of the
// running components and of every physics model. Returns once it has: call
// it from the GUI thread, never from the simulation thread (which would wait
// for itself).
void StopStationWork();

// Last, once nothing runs on the station any more: frees every task (with its
// data items, paths and operations), station-level operation, smart
// component, scenario and saved state, and the layout, owners before what
// they own; then unregisters whatever persistent object is still registered,
// so that the next station, whose ids start again, meets none. Each step
// that fails is logged and the next runs.
void ReleaseStationObjects();

} // namespace vtl::simulation
