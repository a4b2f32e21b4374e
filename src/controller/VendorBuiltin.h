#pragma once

#include "rob/JointTarget.h"
#include "rob/RobTarget.h"
#include "rob/SpeedData.h"
#include "rob/ToolData.h"
#include "rob/WObjData.h"
#include "rob/ZoneData.h"
#include "ulvar/lib/vmcore/OpaqueFunction.h"

#include <array>
#include <cstdint>

namespace ulvar {
class Task;
}

namespace vtl::controller {

class InstructionManager;
class SignalManager;

// The memory layout of the records of the vendor library
// ("__vendor_builtin__"), as the language lays them out: NUM is a double,
// BOOL one byte, an enumeration four, STRING a text pointer, each field at
// its natural alignment.
// Tests hold these against the compiled library.
namespace ulvarlayout {
struct Pos {
    double x, y, z;
};
struct Orient {
    double w, x, y, z;
};
struct Pose {
    Pos trans;
    Orient rot;
};
// The quadrants are members of the enumeration "quadrant", whose values are
// the quadrant numbers.
struct ConfData {
    std::int32_t cf1, cf4, cf6, cfx;
};
struct RobJoint {
    double rax_1, rax_2, rax_3, rax_4, rax_5, rax_6;
};
struct ExtJoint {
    double eax_a, eax_b, eax_c, eax_d, eax_e, eax_f;
};
struct RobTarget {
    Pos trans;
    Orient rot;
    ConfData robconf;
    ExtJoint extax;
};
struct JointTarget {
    RobJoint robax;
    ExtJoint extax;
};
struct SpeedData {
    double v_tcp, v_ori, v_leax, v_reax;
};
struct ZoneData {
    bool finep;
    double pzone_tcp, pzone_ori, pzone_eax, zone_ori, zone_leax, zone_reax;
};
struct LoadData {
    double mass;
    Pos cog;
    Orient aom;
    double ix, iy, iz;
};
struct ToolData {
    bool robhold;
    Pose tframe;
    LoadData tload;
};
struct WObjData {
    bool robhold;
    bool ufprog;
    const char* ufmec;
    Pose uframe;
    Pose oframe;
};
} // namespace ulvarlayout

// The native records from the language's records. Every record is read
// field by field, except where its layout is proven equal to the native one.
rob::RobTarget DecodeRobTarget(const void* data);
rob::JointTarget DecodeJointTarget(const void* data);
rob::SpeedData DecodeSpeedData(const void* data);
rob::ZoneData DecodeZoneData(const void* data);
rob::ToolData DecodeToolData(const void* data);
// Null data (the argument left out) gives the default work object; a null
// ufmec text gives an empty one.
rob::WObjData DecodeWObjData(const void* data);

// A num handed to the signal manager as a 32-bit integer, truncated toward
// zero; false (the error "err_argvalerr" raised in the program) when it is
// not finite or lies outside 32 bits.
bool NumToInt32(void* ctx, double value, std::int32_t& result);

// The native routines of the vendor library's module: the motion
// instructions go to the gate, the I/O instructions to the signal manager.
// The table is used by pointer by every language task it is registered
// with, so it must outlive them.
class VendorBuiltin {
public:
    static constexpr const char* ModuleName = "__vendor_builtin__";

    VendorBuiltin(InstructionManager& gate, SignalManager& signalManager);
    VendorBuiltin(const VendorBuiltin&) = delete;
    VendorBuiltin& operator=(const VendorBuiltin&) = delete;

    // The nine routines and the terminating entry.
    const ulvar_opaque_function* table() const { return entries.data(); }
    // For the module of the vendor library; a table registered earlier
    // with the same task stays in force.
    void registerWith(ulvar::Task* task) const;

private:
    std::array<ulvar_opaque_function, 10> entries{};
};

} // namespace vtl::controller
