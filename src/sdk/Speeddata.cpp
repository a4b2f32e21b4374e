#include "sdk/Speeddata.h"

#include "sdk/TaskDataItems.h"

#include "rob/SpeedData.h"

namespace vtl {

VTL_SDK_PIN_VIEW_LAYOUT(Speeddata);

namespace {

constexpr const char* name = "Speeddata";

task::SpeedDataItem* item(std::uintptr_t ref) { return sdk::Resolve<task::SpeedDataItem>(ref, name); }
rob::SpeedData stored(std::uintptr_t ref) { return item(ref)->getValue<rob::SpeedData>(); }

} // namespace

unsigned Speeddata::getId() const { return item(ref)->getId(); }
std::string Speeddata::getName() { return item(ref)->getName(); }
double Speeddata::getVTcp() const { return stored(ref).v_tcp; }
double Speeddata::getVOri() const { return stored(ref).v_ori; }
double Speeddata::getVLeax() const { return stored(ref).v_leax; }
double Speeddata::getVReax() const { return stored(ref).v_reax; }
std::string Speeddata::toString() { return stored(ref).toString(); }

} // namespace vtl
