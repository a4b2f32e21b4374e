/*
 * Reads a task's zone data through a view that holds just an id: a getter resolves the id to the
 * live item again and takes what it needs from it, so nothing is cached between calls.
 */
#include "sdk/Zonedata.h"

#include "sdk/TaskDataItems.h"

#include "rob/ZoneData.h"

namespace vtl {

VTL_SDK_PIN_VIEW_LAYOUT(Zonedata);

namespace {

constexpr const char* name = "Zonedata";

task::ZoneDataItem* item(std::uintptr_t ref) { return sdk::Resolve<task::ZoneDataItem>(ref, name); }
// Returns a copy of the whole record, so two getters called around an edit can report different
// states.
rob::ZoneData stored(std::uintptr_t ref) { return item(ref)->getValue<rob::ZoneData>(); }

} // namespace

unsigned Zonedata::getId() const { return item(ref)->getId(); }
std::string Zonedata::getName() { return item(ref)->getName(); }
bool Zonedata::getFinep() const { return stored(ref).finep; }
double Zonedata::getPzoneTcp() const { return stored(ref).pzoneTcp; }
double Zonedata::getPzoneOri() const { return stored(ref).pzoneOri; }
double Zonedata::getPzoneEax() const { return stored(ref).pzoneEax; }
double Zonedata::getZoneOri() const { return stored(ref).zoneOri; }
double Zonedata::getZoneLeax() const { return stored(ref).zoneLeax; }
double Zonedata::getZoneReax() const { return stored(ref).zoneReax; }

} // namespace vtl
