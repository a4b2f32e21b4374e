/*
 * Carries calls from a language program to the motion gate and the signal manager. A routine from
 * the table is entered with its manager as user data, asks the Ulvar runtime for its arguments,
 * decodes record bytes into rob types and hands everything over in one call. Failure is reported
 * inside the program: a routine returns without calling its manager when a reference it checks is
 * null or a number is out of range. Nothing is remembered here between calls.
 */
#include "controller/VendorBuiltin.h"

#include "controller/InstructionManager.h"
#include "controller/LanguageError.h"
#include "controller/SignalManager.h"

#include "ulvar/lib/UlvarNative.h"

#include <cmath>
#include <cstddef>
#include <cstring>
#include <limits>
#include <string>
#include <type_traits>

namespace vtl::controller {

namespace layout = ulvarlayout;

namespace {

// With 8-byte pointers the two bools take bytes 0 and 1, six bytes of padding bring ufmec to 8,
// uframe starts at 16, and its seven doubles (56 bytes) put oframe at 72. A build with another
// pointer size or packing stops here instead of decoding shifted frames.
static_assert(offsetof(layout::WObjData, robhold) == 0 && offsetof(layout::WObjData, ufprog) == 1
                  && offsetof(layout::WObjData, ufmec) == 8 && offsetof(layout::WObjData, uframe) == 16
                  && offsetof(layout::WObjData, oframe) == 72,
              "the work object record's layout");

// speeddata: four doubles in the same order on both sides
static_assert(std::is_trivially_copyable_v<rob::SpeedData> && std::is_standard_layout_v<rob::SpeedData>
                  && sizeof(rob::SpeedData) == sizeof(layout::SpeedData)
                  && offsetof(rob::SpeedData, v_tcp) == offsetof(layout::SpeedData, v_tcp)
                  && offsetof(rob::SpeedData, v_ori) == offsetof(layout::SpeedData, v_ori)
                  && offsetof(rob::SpeedData, v_leax) == offsetof(layout::SpeedData, v_leax)
                  && offsetof(rob::SpeedData, v_reax) == offsetof(layout::SpeedData, v_reax),
              "speeddata is copied as bytes: both layouts must be equal");

// Copies the bytes instead of casting the pointer, so data needs neither T's alignment nor a live
// T object behind it. T must be trivially copyable, and data must be non-null with at least
// sizeof(T) readable bytes.
template <typename T>
T read(const void* data)
{
    T value;
    std::memcpy(&value, data, sizeof value);
    return value;
}

rob::PosTemplate<double> toPos(const layout::Pos& p) { return {p.x, p.y, p.z}; }

rob::OrientTemplate<double> toOrient(const layout::Orient& o)
{
    // as stored: the language's values are taken unchanged
    rob::OrientTemplate<double> orient;
    // The scalar part comes first on both sides, so a stored 1, 0, 0, 0 stays the identity
    // rotation.
    orient.q1 = o.w;
    orient.q2 = o.x;
    orient.q3 = o.y;
    orient.q4 = o.z;
    return orient;
}

rob::PoseTemplate<double> toPose(const layout::Pose& p)
{
    rob::PoseTemplate<double> pose;
    pose.pos = toPos(p.trans);
    pose.orient = toOrient(p.rot);
    return pose;
}

rob::ExtJoint toExtJoint(const layout::ExtJoint& e)
{
    rob::ExtJoint axes;
    axes.eax_a = e.eax_a;
    axes.eax_b = e.eax_b;
    axes.eax_c = e.eax_c;
    axes.eax_d = e.eax_d;
    axes.eax_e = e.eax_e;
    axes.eax_f = e.eax_f;
    return axes;
}

} // namespace

rob::RobTarget DecodeRobTarget(const void* data)
{
    const auto r = read<layout::RobTarget>(data);
    rob::RobTarget target;
    target.pos = toPos(r.trans);
    target.orient = toOrient(r.rot);
    target.confData = rob::ConfData(r.robconf.cf1, r.robconf.cf4, r.robconf.cf6, r.robconf.cfx);
    target.extJoint = toExtJoint(r.extax);
    return target;
}

rob::JointTarget DecodeJointTarget(const void* data)
{
    const auto j = read<layout::JointTarget>(data);
    rob::JointTarget target;
    target.robJoint = rob::RobJoint(j.robax.rax_1, j.robax.rax_2, j.robax.rax_3, j.robax.rax_4, j.robax.rax_5,
                                    j.robax.rax_6);
    target.extJoint = toExtJoint(j.extax);
    return target;
}

rob::SpeedData DecodeSpeedData(const void* data) { return read<rob::SpeedData>(data); }

rob::ZoneData DecodeZoneData(const void* data)
{
    const auto z = read<layout::ZoneData>(data);
    return rob::ZoneData(z.finep, z.pzone_tcp, z.pzone_ori, z.pzone_eax, z.zone_ori, z.zone_leax, z.zone_reax);
}

rob::ToolData DecodeToolData(const void* data)
{
    const auto t = read<layout::ToolData>(data);
    rob::LoadData load;
    load.mass = t.tload.mass;
    load.cog = toPos(t.tload.cog);
    load.inertiaAxes = toOrient(t.tload.aom);
    load.inertia = {t.tload.ix, t.tload.iy, t.tload.iz};
    return rob::ToolData(t.robhold, toPose(t.tframe), load);
}

rob::WObjData DecodeWObjData(const void* data)
{
    if (!data)
        return {};
    const auto w = read<layout::WObjData>(data);
    return rob::WObjData(w.robhold, w.ufprog, w.ufmec ? std::string(w.ufmec) : std::string(), toPose(w.uframe),
                         toPose(w.oframe));
}

bool NumToInt32(void* ctx, double value, std::int32_t& result)
{
    // The fraction goes before the range test, so 2147483647.9 is accepted as 2147483647, while
    // 2147483648 is refused. NaN makes both comparisons false, which is why isfinite is needed
    // too. The cast below would be undefined outside the range. On failure result keeps its old
    // value.
    const double whole = std::trunc(value);
    if (!std::isfinite(value) || whole < std::numeric_limits<std::int32_t>::min()
        || whole > std::numeric_limits<std::int32_t>::max()) {
        RaiseLanguageError(ctx, "err_argvalerr");
        return false;
    }
    result = static_cast<std::int32_t>(whole);
    return true;
}

namespace {

// The native routines. Each receives its user data, the calling context and
// the address of each argument; a getter that finds a wrong argument has
// raised the language's error and gives null.

InstructionManager& gateOf(void* data) { return *static_cast<InstructionManager*>(data); }
SignalManager& signalsOf(void* data) { return *static_cast<SignalManager*>(data); }

struct MoveArgs {
    rob::SpeedData speed;
    rob::ZoneData zone;
    rob::ToolData tool;
    rob::WObjData wobj;
    std::int32_t line = 0;
    const char* file = nullptr;
};

// Fetches the three required records before testing them. On false args is left as it was, so
// callers must give up at once.
bool readMoveArgs(void* ctx, void* speed, void* zone, void* tool, void* wobj, MoveArgs& args)
{
    const void* speedData = ulvar_get_record_ref(ctx, speed, "speeddata");
    const void* zoneData = ulvar_get_record_ref(ctx, zone, "zonedata");
    const void* toolData = ulvar_get_record_ref(ctx, tool, "tooldata");
    if (!speedData || !zoneData || !toolData)
        return false;
    args.speed = DecodeSpeedData(speedData);
    args.zone = DecodeZoneData(zoneData);
    args.tool = DecodeToolData(toolData);
    // Only wobj skips the null test: a motion instruction without a work object arrives here as
    // null and gets the default one.
    args.wobj = DecodeWObjData(ulvar_get_record_ref(ctx, wobj, "wobjdata"));
    args.line = ulvar_get_curr_porgram_pointer(ctx);
    args.file = ulvar_get_curr_source_file(ctx);
    return true;
}

void movej(void* data, void* ctx, void* target, void* speed, void* zone, void* tool, void* wobj)
{
    const void* to = ulvar_get_record_ref(ctx, target, "robtarget");
    MoveArgs args;
    if (!to || !readMoveArgs(ctx, speed, zone, tool, wobj, args))
        return;
    gateOf(data).moveJ(ctx, DecodeRobTarget(to), args.speed, args.zone, args.tool, args.wobj, args.line, args.file);
}

void movel(void* data, void* ctx, void* target, void* speed, void* zone, void* tool, void* wobj)
{
    const void* to = ulvar_get_record_ref(ctx, target, "robtarget");
    MoveArgs args;
    if (!to || !readMoveArgs(ctx, speed, zone, tool, wobj, args))
        return;
    gateOf(data).moveL(ctx, DecodeRobTarget(to), args.speed, args.zone, args.tool, args.wobj, args.line, args.file);
}

void movec(void* data, void* ctx, void* circle, void* target, void* speed, void* zone, void* tool, void* wobj)
{
    const void* via = ulvar_get_record_ref(ctx, circle, "robtarget");
    const void* to = ulvar_get_record_ref(ctx, target, "robtarget");
    MoveArgs args;
    if (!via || !to || !readMoveArgs(ctx, speed, zone, tool, wobj, args))
        return;
    gateOf(data).moveC(ctx, DecodeRobTarget(via), DecodeRobTarget(to), args.speed, args.zone, args.tool, args.wobj,
                       args.line, args.file);
}

// Takes a jointtarget, so the type name asked for and the decoder both differ from the other
// motion routines and must change together.
void moveabsj(void* data, void* ctx, void* target, void* speed, void* zone, void* tool, void* wobj)
{
    const void* to = ulvar_get_record_ref(ctx, target, "jointtarget");
    MoveArgs args;
    if (!to || !readMoveArgs(ctx, speed, zone, tool, wobj, args))
        return;
    gateOf(data).moveAbsJ(ctx, DecodeJointTarget(to), args.speed, args.zone, args.tool, args.wobj, args.line,
                          args.file);
}

void cirpathmode(void* data, void* ctx, void* mode)
{
    const int value = ulvar_get_enum_value(ctx, mode, "pathmode");
    // Tested as an int before the cast, so that a value outside 0 to CirPointOri never becomes a
    // CirPathMode. A mode added after CirPointOri would need this bound raised.
    if (value < 0 || value > static_cast<int>(rob::CirPointOri)) {
        RaiseLanguageError(ctx, "err_argvalerr");
        return;
    }
    gateOf(data).setCirPathMode(static_cast<rob::CirPathMode>(value));
}

void aliasio(void* data, void* ctx, void* variable, void* name)
{
    void* ref = ulvar_get_anytype_ref(ctx, variable);
    const char* text = ulvar_get_string_value(ctx, name);
    if (!ref)
        return;
    // A null name is passed on as empty text; a false result becomes the program's error.
    if (!signalsOf(data).aliasIo(ref, text ? text : ""))
        RaiseLanguageError(ctx, "err_aliasio_def");
}

void waitdi(void* data, void* ctx, void* variable, void* value)
{
    void* ref = ulvar_get_anytype_ref(ctx, variable);
    std::int32_t number = 0;
    if (!ref || !NumToInt32(ctx, ulvar_get_num_value(ctx, value), number))
        return;
    signalsOf(data).waitDi(ctx, ref, number);
}

void setdo(void* data, void* ctx, void* variable, void* value)
{
    // Unlike waitdi and isignaldi, which take a reference of any type, this asks for a signaldo
    // and hands on the address of its opaque pointer, not the pointer itself.
    void** ref = ulvar_get_opaque_ref(ctx, variable, "signaldo");
    std::int32_t number = 0;
    if (!ref || !NumToInt32(ctx, ulvar_get_num_value(ctx, value), number))
        return;
    signalsOf(data).setDo(ctx, ref, number);
}

void isignaldi(void* data, void* ctx, void* variable, void* trigger, void* interruptNumber)
{
    void* ref = ulvar_get_anytype_ref(ctx, variable);
    std::int32_t number = 0;
    if (!ref || !NumToInt32(ctx, ulvar_get_num_value(ctx, trigger), number))
        return;
    // Fetched as a reference, since iSignalDi is given the address of the program's num variable
    // and not its value.
    double* ino = ulvar_get_num_ref(ctx, interruptNumber);
    if (!ino)
        return;
    signalsOf(data).iSignalDi(ctx, ref, number, ino);
}

// Drops the function's type so that every routine fits the one pointer field of the table. The
// compiler can then no longer check the parameters, so they must match the language's declaration.
template <typename F>
void* fn(F* function)
{
    return reinterpret_cast<void*>(function);
}

} // namespace

// Each entry pairs a routine with the object that gateOf or signalsOf casts back to, unchecked.
// Both objects are held by address and must live as long as the table is in use. The entry of
// nulls must stay last, as registerWith passes no length. Nine routines and that entry fill the
// array of ten, so another routine needs a larger array.
VendorBuiltin::VendorBuiltin(InstructionManager& gate, SignalManager& signalManager)
    : entries{{
          {"movej", fn(&movej), &gate},
          {"movel", fn(&movel), &gate},
          {"movec", fn(&movec), &gate},
          {"moveabsj", fn(&moveabsj), &gate},
          {"cirpathmode", fn(&cirpathmode), &gate},
          {"aliasio", fn(&aliasio), &signalManager},
          {"waitdi", fn(&waitdi), &signalManager},
          {"setdo", fn(&setdo), &signalManager},
          {"isignaldi", fn(&isignaldi), &signalManager},
          {nullptr, nullptr, nullptr},
      }}
{
}

void VendorBuiltin::registerWith(ulvar::Task* task) const
{
    ulvar_register_opaque_functions(task, ModuleName, entries.data());
}

} // namespace vtl::controller
