/*
 * Gives the pos, euler, orient and pose record types their operators and native routines. Values
 * cross the boundary as raw bytes: operators copy them between operand storage and plain structs
 * of doubles, while routines read arguments through the native interface and push a result back.
 * Both sides share the same small arithmetic helpers. registerBuiltinTypes looks the types up in a
 * task's scope, so they must be declared there before it runs; it attaches the operators and then
 * hands over the routine table, which is built on first use and shared by later calls.
 */
#include "ulvar/lib/BuiltinTypes.h"

#include "ulvar/lib/BuiltinMatrix.h"
#include "ulvar/lib/UlvarNative.h"
#include "ulvar/lib/basic/Task.h"
#include "ulvar/lib/basic/Type.h"
#include "ulvar/lib/basic/Value.h"
#include "ulvar/lib/basic/private/TaskPrivate.h"
#include "ulvar/lib/basic/private/TypePrivate.h"
#include "ulvar/lib/common/private/SymbolTable.h"
#include "ulvar/lib/vmcore/Operand.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

namespace ulvar {
namespace {

using PoseCtx = void*;
using PoseArg = void*;

// Bounds the divisor in pos_div_num_f, the length treated as zero when normalizing, the angle in
// isCollinear and the squared-norm tolerance in orientSet, so changing it moves all of these
// together.
constexpr double kPoseTiny = 0.000001;

struct Pos {
    double x, y, z;
};
// w comes first, and orientSet copies a four-element array straight over this struct, so the
// member order is visible to scripts.
struct Orient {
    double w, x, y, z;
};
struct Euler {
    double roll, pitch, yaw;
};
// Maps a point v to rotate(q, v) + t: the rotation is applied first, the translation second.
struct PoseData {
    Pos t;
    Orient q;
};
// The structs are copied byte for byte to and from script records, so padding would shift the
// fields: three doubles take 24 bytes, seven take 56.
static_assert(sizeof(Pos) == 3 * sizeof(double) && sizeof(PoseData) == 7 * sizeof(double));

Pos operator+(Pos a, Pos b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
Pos operator-(Pos a, Pos b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
Pos operator*(Pos a, double k) { return {a.x * k, a.y * k, a.z * k}; }
double poseDot(Pos a, Pos b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
double poseLength(Pos a) { return std::sqrt(poseDot(a, a)); }

// Hamilton product, where order matters: used as a rotation, mul(a, b) turns by b first and then
// by a.
Orient mul(Orient a, Orient b)
{
    return {a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z,
            a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y,
            a.w * b.y - a.x * b.z + a.y * b.w + a.z * b.x,
            a.w * b.z + a.x * b.y - a.y * b.x + a.z * b.w};
}
// This equals the inverse for a unit quaternion only, which is what rotate, orientInverse and
// poseInverse rely on.
Orient conj(Orient q) { return {q.w, -q.x, -q.y, -q.z}; }
// not renormalised: a non-unit q scales by its squared norm
Pos rotate(Orient q, Pos v)
{
    Orient r = mul(mul(q, {0, v.x, v.y, v.z}), conj(q));
    return {r.x, r.y, r.z};
}

// Copies the bytes instead of casting the pointer, which avoids alignment and aliasing trouble.
// Nothing here checks the operand's type, so T must match the type the operator was registered
// for.
template <typename T>
T poseLoad(const Operand& op)
{
    T v;
    std::memcpy(&v, op.getTmp()->ptr(0), sizeof(T));
    return v;
}
template <typename T>
void poseStore(const Operand& op, const T& v)
{
    std::memcpy(op.getTmp()->ptr(0), &v, sizeof(T));
}

// --- operators -----------------------------------------------------------------

using Cb = OpErrorCallback;

void pos_add_pos_f(Operand& r, Operand& a, Operand& b, const Cb&) { poseStore(r, poseLoad<Pos>(a) + poseLoad<Pos>(b)); }
void pos_sub_pos_f(Operand& r, Operand& a, Operand& b, const Cb&) { poseStore(r, poseLoad<Pos>(a) - poseLoad<Pos>(b)); }
void pos_mul_num_f(Operand& r, Operand& a, Operand& b, const Cb&) { poseStore(r, poseLoad<Pos>(a) * b.getNum()); }
// The vector is read from a and the number from b, exactly as in pos_mul_num_f; what differs is
// the extra true argument at registration.
void num_mul_pos_f(Operand& r, Operand& a, Operand& b, const Cb&) { poseStore(r, poseLoad<Pos>(a) * b.getNum()); }
void pos_div_num_f(Operand& r, Operand& a, Operand& b, const Cb& cb)
{
    const double k = b.getNum();
    // With a callback, a divisor of 0.0000005 is reported and r stays unwritten, while 0.000001
    // itself still divides. Without a callback the division goes ahead under floating-point rules.
    if (std::abs(k) < kPoseTiny && cb) {
        cb(OpDiv, OpDivideByZero);
        return;
    }
    const Pos p = poseLoad<Pos>(a);
    poseStore(r, Pos{p.x / k, p.y / k, p.z / k});
}
// Exact comparison without tolerance: a component of 0.1 + 0.2 differs from 0.3, NaN is unequal
// even to itself, and -0 equals 0.
bool posEq(const Operand& a, const Operand& b)
{
    const Pos p = poseLoad<Pos>(a), q = poseLoad<Pos>(b);
    return p.x == q.x && p.y == q.y && p.z == q.z;
}
void pos_eq_f(Operand& r, Operand& a, Operand& b, const Cb&) { r.getTmp()->set(posEq(a, b)); }
void pos_ne_f(Operand& r, Operand& a, Operand& b, const Cb&) { r.getTmp()->set(!posEq(a, b)); }
void pos_uminus_f(Operand& r, Operand& a, Operand&, const Cb&) { poseStore(r, poseLoad<Pos>(a) * -1.0); }

// Adds angle by angle; this neither composes the two rotations nor wraps the sum, so yaw 3 plus
// yaw 3 gives 6.
void euler_add_euler_f(Operand& r, Operand& a, Operand& b, const Cb&)
{
    const Euler p = poseLoad<Euler>(a), q = poseLoad<Euler>(b);
    poseStore(r, Euler{p.roll + q.roll, p.pitch + q.pitch, p.yaw + q.yaw});
}
void euler_sub_euler_f(Operand& r, Operand& a, Operand& b, const Cb&)
{
    const Euler p = poseLoad<Euler>(a), q = poseLoad<Euler>(b);
    poseStore(r, Euler{p.roll - q.roll, p.pitch - q.pitch, p.yaw - q.yaw});
}
void euler_uminus_f(Operand& r, Operand& a, Operand&, const Cb&)
{
    const Euler p = poseLoad<Euler>(a);
    poseStore(r, Euler{-p.roll, -p.pitch, -p.yaw});
}

void orient_mul_orient_f(Operand& r, Operand& a, Operand& b, const Cb&)
{
    poseStore(r, mul(poseLoad<Orient>(a), poseLoad<Orient>(b)));
}
// Compares components, not rotations: q and -q turn a vector the same way but are unequal here.
bool orientEq(const Operand& a, const Operand& b)
{
    const Orient p = poseLoad<Orient>(a), q = poseLoad<Orient>(b);
    return p.w == q.w && p.x == q.x && p.y == q.y && p.z == q.z;
}
void orient_eq_f(Operand& r, Operand& a, Operand& b, const Cb&) { r.getTmp()->set(orientEq(a, b)); }
void orient_ne_f(Operand& r, Operand& a, Operand& b, const Cb&) { r.getTmp()->set(!orientEq(a, b)); }

void pose_mul_pose_f(Operand& r, Operand& a, Operand& b, const Cb&)
{
    const PoseData p = poseLoad<PoseData>(a), q = poseLoad<PoseData>(b);
    // The right pose is expressed in the left one's frame. If p sits at (1,0,0) turned 90 degrees
    // about z and q.t is (1,0,0), the offset becomes (0,1,0) and the result lies at (1,1,0).
    poseStore(r, PoseData{p.t + rotate(p.q, q.t), mul(p.q, q.q)});
}
void pose_mul_pos_f(Operand& r, Operand& a, Operand& b, const Cb&)
{
    const PoseData p = poseLoad<PoseData>(a);
    poseStore(r, rotate(p.q, poseLoad<Pos>(b)) + p.t);
}

// --- routines ------------------------------------------------------------------

template <typename T>
T* poseRef(PoseCtx c, PoseArg a, const char* type)
{
    // The pointer leads into the script's own record, so writing through it changes the argument.
    // It can be null, which callers have to test first.
    return static_cast<T*>(ulvar_get_record_ref(c, a, type));
}
// a missing or mistyped argument has already raised its error; reading
// zeros keeps the routine from touching a null pointer meanwhile
template <typename T>
T val(PoseCtx c, PoseArg a, const char* type)
{
    T v{};
    if (const void* data = ulvar_get_record_ref(c, a, type))
        std::memcpy(&v, data, sizeof(T));
    return v;
}

Pos normalizedPos(Pos p)
{
    const double n = poseLength(p);
    // A vector this short has no dependable direction, so it is returned unchanged instead of
    // being divided by almost zero.
    return n <= kPoseTiny ? p : Pos{p.x / n, p.y / n, p.z / n};
}
Orient normalizedOrient(Orient q)
{
    const double n = std::sqrt(q.w * q.w + q.x * q.x + q.y * q.y + q.z * q.z);
    // Unlike a short vector, a vanishing quaternion is replaced, by the identity, so the result
    // can still be used as a rotation.
    return n <= kPoseTiny ? Orient{1, 0, 0, 0} : Orient{q.w / n, q.x / n, q.y / n, q.z / n};
}
double angleAt(Pos a, Pos b, Pos c)
{
    // The angle lies at a, between the directions to b and c, in radians: with a at the origin, b
    // = (1,0,0) and c = (0,1,0) the dot product is 0 and the result about 1.5708.
    const Pos u = b - a, v = c - a;
    // rounding can push the cosine of collinear vectors just past 1
    return std::acos(std::clamp(poseDot(u, v) / (poseLength(u) * poseLength(v)), -1.0, 1.0));
}
Orient eulerToOrient(Euler e)
{
    // Half angles in radians, combined as yaw about z times pitch about y times roll about x, so
    // roll acts first. A yaw of 90 degrees alone gives about (0.7071, 0, 0, 0.7071).
    const double cr = std::cos(e.roll / 2), sr = std::sin(e.roll / 2);
    const double cp = std::cos(e.pitch / 2), sp = std::sin(e.pitch / 2);
    const double cy = std::cos(e.yaw / 2), sy = std::sin(e.yaw / 2);
    return {cr * cp * cy + sr * sp * sy, sr * cp * cy - cr * sp * sy,
            cr * sp * cy + sr * cp * sy, cr * cp * sy - sr * sp * cy};
}
Euler orientToEuler(Orient q)
{
    // The sine of the pitch for a unit quaternion. Rounding can carry it past 1 or -1, where asin
    // would return NaN, so the next assignment pins those cases to a quarter turn.
    const double s = 2 * (q.w * q.y - q.x * q.z);
    Euler e{};
    e.pitch = s <= -1 ? -1.5707963267948966 : s >= 1 ? 1.5707963267948966 : std::asin(s);
    // At a pitch of plus or minus 90 degrees roll and yaw turn about the same axis and just their
    // combination is determined. Roll is set to 0 and yaw carries the whole turn; the general
    // formulas would feed atan2 with values near zero.
    if (std::abs(s - 1) < 1e-15) {
        e.roll = 0;
        e.yaw = -2 * std::atan(q.x / q.w);
    } else if (std::abs(s + 1) < 1e-15) {
        e.roll = 0;
        e.yaw = 2 * std::atan(q.x / q.w);
    } else {
        e.roll = std::atan2(2 * (q.y * q.z + q.w * q.x), q.w * q.w - q.x * q.x - q.y * q.y + q.z * q.z);
        e.yaw = std::atan2(2 * (q.x * q.y + q.w * q.z), q.w * q.w + q.x * q.x - q.y * q.y - q.z * q.z);
    }
    return e;
}

void posNormalize(PoseCtx c, PoseArg p)
{
    Pos* v = poseRef<Pos>(c, p, "pos");
    if (v)
        *v = normalizedPos(*v);
}
void posNormalized(PoseCtx c, PoseArg p)
{
    const Pos v = normalizedPos(val<Pos>(c, p, "pos"));
    ulvar_push_record_ret_value(c, "pos", &v);
}
void posLength(PoseCtx c, PoseArg p) { ulvar_push_num_ret_value(c, poseLength(val<Pos>(c, p, "pos"))); }
void posCross(PoseCtx c, PoseArg pa, PoseArg pb)
{
    const Pos a = val<Pos>(c, pa, "pos"), b = val<Pos>(c, pb, "pos");
    const Pos r{a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    ulvar_push_record_ret_value(c, "pos", &r);
}
void posDot(PoseCtx c, PoseArg pa, PoseArg pb)
{
    const Pos a = val<Pos>(c, pa, "pos"), b = val<Pos>(c, pb, "pos");
    ulvar_push_num_ret_value(c, poseDot(a, b));
}
void posDistance(PoseCtx c, PoseArg pa, PoseArg pb)
{
    const Pos a = val<Pos>(c, pa, "pos"), b = val<Pos>(c, pb, "pos");
    ulvar_push_num_ret_value(c, poseLength(a - b));
}
void posTranslate(PoseCtx c, PoseArg p, PoseArg dx, PoseArg dy, PoseArg dz)
{
    const Pos a = val<Pos>(c, p, "pos");
    const Pos r{a.x + ulvar_get_num_value(c, dx), a.y + ulvar_get_num_value(c, dy),
                a.z + ulvar_get_num_value(c, dz)};
    ulvar_push_record_ret_value(c, "pos", &r);
}
void poseToString(PoseCtx c, PoseArg v)
{
    // The returned pointer is not needed; the call is made for its test, which raises
    // "err_argnotptr" when the argument has no storage.
    ulvar_get_anytype_ref(c, v);
    ulvar_push_string_ret_value(c, ulvar_stringify_data(c, v));
}
void perpendicularFoot(PoseCtx c, PoseArg pa, PoseArg pb, PoseArg pp)
{
    const Pos a = val<Pos>(c, pa, "pos"), b = val<Pos>(c, pb, "pos"), p = val<Pos>(c, pp, "pos");
    const Pos d = b - a;
    // Projects p onto the line through a and b. With a = (0,0,0), b = (10,0,0) and p = (3,4,0) the
    // factor is 30 / 100 and the foot (3,0,0). The factor is not limited to 0..1, so the foot may
    // lie outside the segment.
    const Pos r = a + d * (poseDot(p - a, d) / poseDot(d, d));
    ulvar_push_record_ret_value(c, "pos", &r);
}
void getAngle(PoseCtx c, PoseArg pa, PoseArg pb, PoseArg pc)
{
    const Pos a = val<Pos>(c, pa, "pos"), b = val<Pos>(c, pb, "pos"), p = val<Pos>(c, pc, "pos");
    ulvar_push_num_ret_value(c, angleAt(a, b, p));
}
void isCollinear(PoseCtx c, PoseArg pa, PoseArg pb, PoseArg pc)
{
    const Pos a = val<Pos>(c, pa, "pos"), b = val<Pos>(c, pb, "pos"), p = val<Pos>(c, pc, "pos");
    // The three corner angles of the triangle. For points at 0, 1 and 2 on one axis they are 0, pi
    // and 0, so the smallest one tells whether the triangle is flat, whichever point lies in the
    // middle.
    const double A = angleAt(a, b, p), B = angleAt(b, p, a), C = angleAt(p, a, b);
    auto lesser = [](double u, double v) { return v < u ? v : u; };
    ulvar_push_bool_ret_value(c, std::abs(lesser(lesser(A, B), C)) < kPoseTiny);
}
void eulerOrient(PoseCtx c, PoseArg e)
{
    const Orient q = eulerToOrient(val<Euler>(c, e, "euler"));
    ulvar_push_record_ret_value(c, "orient", &q);
}
void orientSet(PoseCtx c, PoseArg q, PoseArg values)
{
    Orient* target = poseRef<Orient>(c, q, "orient");
    const int dims = ulvar_get_array_dimension(c, values);
    const int size = ulvar_get_array_size_x(c, values);
    // The copy below takes exactly four doubles, so another shape is refused before the target is
    // touched.
    if (dims != 1 || size != 4 || !target) {
        ulvar_throw_error(c, "err_lib_syscall");
        return;
    }
    std::memcpy(target, ulvar_get_anytype_ref(c, values), sizeof(Orient));
    // The norm is tested after the copy: (1,1,0,0) has a squared norm of 2 and raises the error
    // with the new components already stored in the target.
    const Orient v = *target;
    if (std::abs(v.w * v.w + v.x * v.x + v.y * v.y + v.z * v.z - 1) > kPoseTiny)
        ulvar_throw_error(c, "err_orient_unnormalized");
}
void orientInverse(PoseCtx c, PoseArg q)
{
    const Orient r = conj(val<Orient>(c, q, "orient"));
    ulvar_push_record_ret_value(c, "orient", &r);
}
void orientRotate(PoseCtx c, PoseArg q, PoseArg v)
{
    const Orient o = val<Orient>(c, q, "orient");
    const Pos r = rotate(o, val<Pos>(c, v, "pos"));
    ulvar_push_record_ret_value(c, "pos", &r);
}
void orientEuler(PoseCtx c, PoseArg q)
{
    const Euler e = orientToEuler(val<Orient>(c, q, "orient"));
    ulvar_push_record_ret_value(c, "euler", &e);
}
void orientNormalize(PoseCtx c, PoseArg q)
{
    Orient* v = poseRef<Orient>(c, q, "orient");
    if (v)
        *v = normalizedOrient(*v);
}
void orientNormalized(PoseCtx c, PoseArg q)
{
    const Orient r = normalizedOrient(val<Orient>(c, q, "orient"));
    ulvar_push_record_ret_value(c, "orient", &r);
}
void poseInverse(PoseCtx c, PoseArg p)
{
    const PoseData v = val<PoseData>(c, p, "pose");
    // Solving v = rotate(q, p) + t for p gives rotate(conj(q), v - t), hence the conjugate as
    // rotation and the turned, negated t as translation.
    const Orient ic = conj(v.q);
    const PoseData r{rotate(ic, v.t * -1.0), ic};
    ulvar_push_record_ret_value(c, "pose", &r);
}

template <typename F>
void* poseFn(F* function)
{
    // The cast drops the signature and the table does not record it, so a routine's parameters
    // must match the arguments its script name is called with, after the leading context.
    return reinterpret_cast<void*>(function);
}

// The null third member means no user data, which nativeSlotCount takes into account. Some
// routines appear under two names, such as posDistance and eulerOrient, so a change to one affects
// both.
const ulvar_opaque_function PoseRoutines[] = {
    {"pos.normalize", poseFn(posNormalize), nullptr},
    {"pos.normalized", poseFn(posNormalized), nullptr},
    {"pos.length", poseFn(posLength), nullptr},
    {"pos.cross", poseFn(posCross), nullptr},
    {"pos.dot", poseFn(posDot), nullptr},
    {"pos.distance", poseFn(posDistance), nullptr},
    {"pos.translate", poseFn(posTranslate), nullptr},
    {"pos.to_string", poseFn(poseToString), nullptr},
    {"distance", poseFn(posDistance), nullptr},
    {"get_perpendicular_foot", poseFn(perpendicularFoot), nullptr},
    {"get_angle", poseFn(getAngle), nullptr},
    {"is_collinear", poseFn(isCollinear), nullptr},
    {"euler.orient", poseFn(eulerOrient), nullptr},
    {"from_euler", poseFn(eulerOrient), nullptr},
    {"euler.to_string", poseFn(poseToString), nullptr},
    {"orient.set", poseFn(orientSet), nullptr},
    {"orient.inverse", poseFn(orientInverse), nullptr},
    {"orient.rotate", poseFn(orientRotate), nullptr},
    {"orient.euler", poseFn(orientEuler), nullptr},
    {"from_orient", poseFn(orientEuler), nullptr},
    {"orient.normalize", poseFn(orientNormalize), nullptr},
    {"orient.normalized", poseFn(orientNormalized), nullptr},
    {"orient.to_string", poseFn(poseToString), nullptr},
    {"pose.inverse", poseFn(poseInverse), nullptr},
    {"pose.to_string", poseFn(poseToString), nullptr},
};

} // namespace

// the pose routines, then those of the vector and matrix types, then the
// terminator; built once and kept for the life of the process
const ulvar_opaque_function* builtinTypesFunctionTable()
{
    static const auto table = [] {
        // One element more than the two tables together; value initialisation leaves that last
        // entry zeroed as the terminator. MatrixRoutineCount has to equal the length of
        // MatrixRoutines, or the copy would not fit or would leave a gap.
        std::array<ulvar_opaque_function, std::size(PoseRoutines) + MatrixRoutineCount + 1> all{};
        auto next = std::copy(std::begin(PoseRoutines), std::end(PoseRoutines), all.begin());
        std::copy(std::begin(MatrixRoutines), std::end(MatrixRoutines), next);
        return all;
    }();
    return table.data();
}

void registerBuiltinTypes(Task* task)
{
    if (!task || !task->d()->scope)
        return;
    SymbolTable* root = task->d()->scope;
    Type* num = numType();
    Type* boolean = boolType();
    // A type the scope does not contain is skipped, and the others are still set up.
    if (Type* pos = root->findType("pos", false)) {
        TypePrivate* d = pos->d();
        d->addOperator(OpAdd, pos, pos, pos_add_pos_f);
        d->addOperator(OpSub, pos, pos, pos_sub_pos_f);
        d->addOperator(OpMul, pos, num, pos_mul_num_f);
        d->addOperator(OpMul, pos, num, num_mul_pos_f, true);
        d->addOperator(OpDiv, pos, num, pos_div_num_f);
        d->addOperator(OpEq, boolean, pos, pos_eq_f);
        d->addOperator(OpNe, boolean, pos, pos_ne_f);
        // Unary minus has no second operand type, so null is passed and pos_uminus_f ignores its
        // third parameter.
        d->addOperator(OpUMinus, pos, nullptr, pos_uminus_f);
    }
    if (Type* euler = root->findType("euler", false)) {
        TypePrivate* d = euler->d();
        d->addOperator(OpAdd, euler, euler, euler_add_euler_f);
        d->addOperator(OpSub, euler, euler, euler_sub_euler_f);
        d->addOperator(OpUMinus, euler, nullptr, euler_uminus_f);
    }
    if (Type* orient = root->findType("orient", false)) {
        TypePrivate* d = orient->d();
        d->addOperator(OpMul, orient, orient, orient_mul_orient_f);
        d->addOperator(OpEq, boolean, orient, orient_eq_f);
        d->addOperator(OpNe, boolean, orient, orient_ne_f);
    }
    // Looked up again because the earlier pos ends with its if statement. The pose operators need
    // both types, as pose times pos yields a pos.
    Type* pos = root->findType("pos", false);
    if (Type* pose = root->findType("pose", false); pose && pos) {
        TypePrivate* d = pose->d();
        d->addOperator(OpMul, pose, pose, pose_mul_pose_f);
        d->addOperator(OpMul, pos, pos, pose_mul_pos_f);
    }
    registerMatrixOperators(root);
    // Runs whichever types were found, so the routines are registered even when no operator was.
    task->d()->addNativeTable("__builtin_types__", builtinTypesFunctionTable());
}

} // namespace ulvar
