/*
 * Implements arithmetic, comparison, indexing and named routines for the record types vec3, vec4,
 * mat3 and mat4, with Eigen working on the records' doubles. Operators receive Operand objects and
 * are attached to their types by registerMatrixOperators; routines receive a context with argument
 * handles and are listed in the MatrixRoutines table. Both groups rely on one storage layout, so a
 * change to it affects the maps and offsets throughout. The types must already be in the symbol
 * table when registerMatrixOperators runs, since it looks them up by name.
 */
#include "ulvar/lib/BuiltinMatrix.h"

#include "ulvar/lib/UlvarNative.h"
#include "ulvar/lib/basic/Type.h"
#include "ulvar/lib/basic/Value.h"
#include "ulvar/lib/basic/private/TypePrivate.h"
#include "ulvar/lib/common/private/SymbolTable.h"
#include "ulvar/lib/vmcore/Operand.h"

#include <Eigen/Core>
#include <Eigen/Geometry>
#include <Eigen/LU>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>

namespace ulvar {
namespace {

using MatrixCtx = void*;
using MatrixArg = void*;
using Cb = OpErrorCallback;

using Vec3 = Eigen::Vector3d;
using Vec4 = Eigen::Vector4d;
using Mat3 = Eigen::Matrix3d;
using Mat4 = Eigen::Matrix4d;

constexpr double kMatrixTiny = 0.000001;

// Storage is the components one after the other, matrices column by column:
// exactly Eigen's column-major layout, viewed in place.
template <class T>
constexpr const char* Name = nullptr;
// These names go to the runtime calls in matrixRef and matrixPush, and registerMatrixOperators
// looks up the same ones. A type without a specialization would pass null.
template <>
constexpr const char* Name<Vec3> = "vec3";
template <>
constexpr const char* Name<Vec4> = "vec4";
template <>
constexpr const char* Name<Mat3> = "mat3";
template <>
constexpr const char* Name<Mat4> = "mat4";

// elements as the index operator counts them: components of a vector,
// columns of a matrix
template <class T>
constexpr int Count = T::ColsAtCompileTime == 1 ? T::RowsAtCompileTime : T::ColsAtCompileTime;
// Doubles from one element to the next: 1 within a vector, a whole column for a matrix, so 3 for
// mat3 and 4 for mat4.
template <class T>
constexpr int Stride = T::ColsAtCompileTime == 1 ? 1 : T::RowsAtCompileTime;

// record storage is only as aligned as a double: unaligned maps
template <class T>
Eigen::Map<const T> matrixIn(const Operand& op)
{
    return Eigen::Map<const T>(static_cast<const double*>(op.getTmp()->ptr(0)));
}
template <class T>
Eigen::Map<T> matrixOut(const Operand& op)
{
    return Eigen::Map<T>(static_cast<double*>(op.getTmp()->ptr(0)));
}

// --- operators -----------------------------------------------------------------

template <class T>
void matrixAdd(Operand& r, Operand& a, Operand& b, const Cb&)
{
    matrixOut<T>(r) = matrixIn<T>(a) + matrixIn<T>(b);
}
template <class T>
void subtract(Operand& r, Operand& a, Operand& b, const Cb&)
{
    matrixOut<T>(r) = matrixIn<T>(a) - matrixIn<T>(b);
}
// matrix times matrix, and matrix times vector
template <class M, class R>
void product(Operand& r, Operand& a, Operand& b, const Cb&)
{
    // Eigen evaluates a matrix product into a temporary before assigning it, which matters if r
    // shares storage with a or b; adding noalias() would lose that.
    matrixOut<R>(r) = matrixIn<M>(a) * matrixIn<R>(b);
}
// The vector or matrix is read from a and the number from b. Both OpMul registrations with a
// number, including the one with the extra flag, depend on the operands arriving in that order.
template <class T>
void scale(Operand& r, Operand& a, Operand& b, const Cb&)
{
    matrixOut<T>(r) = matrixIn<T>(a) * b.getNum();
}
template <class T>
void divide(Operand& r, Operand& a, Operand& b, const Cb& cb)
{
    const double k = b.getNum();
    // A divisor of 0.0000005 is reported as zero and r stays unwritten, while 0.000001 still
    // divides. Without a callback the division goes ahead whatever the divisor.
    if (std::abs(k) < kMatrixTiny && cb) {
        cb(OpDiv, OpDivideByZero);
        return;
    }
    matrixOut<T>(r) = matrixIn<T>(a) / k;
}
template <class T>
bool matrixEqual(const Operand& a, const Operand& b)
{
    // Exact comparison with no tolerance. One NaN component makes the result false, even for a
    // value compared with itself, while 0.0 and -0.0 count as equal.
    return (matrixIn<T>(a).array() == matrixIn<T>(b).array()).all();
}
template <class T>
void equalTo(Operand& r, Operand& a, Operand& b, const Cb&)
{
    r.getTmp()->set(matrixEqual<T>(a, b));
}
template <class T>
void notEqualTo(Operand& r, Operand& a, Operand& b, const Cb&)
{
    r.getTmp()->set(!matrixEqual<T>(a, b));
}
template <class T>
void matrixCount(Operand& r, Operand&, Operand&, const Cb&)
{
    // The count comes from the type alone, so no operand is read. A mat3 answers 3, its columns,
    // not 9.
    r.getTmp()->set(static_cast<double>(Count<T>));
}

// The result views the element inside the operand's storage, so a store
// through it changes the vector or matrix.
template <class T>
void viewElement(Operand& r, Operand& a, Operand& i, Type* elementType, const Cb& cb)
{
    // The range test is done on the double, before the cast, because converting NaN or a value too
    // large for unsigned is undefined. NaN fails the comparisons and is rejected; -0.5 passes and
    // truncates to 0.
    const double at = i.getNum();
    // elementAt has checked the index; a direct call still never views past
    // the storage
    if (!(at > -1 && at < Count<T>)) {
        if (cb)
            cb(OpElementCount, OpOutOfBounds);
        return;
    }
    const auto n = static_cast<unsigned>(at); // toward zero
    // The offset below is in bytes: index 2 of a mat3 gives 2 * 3 * 8 = 48, the start of its third
    // column, and index 2 of a vec3 gives 2 * 1 * 8 = 16.
    Value* aggregate = a.getTmp();
    // a value without storage (type questions) gives an element without storage
    void* data = aggregate->isAllocated() ? aggregate->ptr(n * Stride<T> * sizeof(double)) : nullptr;
    *r.getTmp() = Value(elementType, data);
}

constexpr auto* vec3_add_vec3_f = &matrixAdd<Vec3>;
constexpr auto* vec3_sub_vec3_f = &subtract<Vec3>;
constexpr auto* vec3_mul_num_f = &scale<Vec3>;
constexpr auto* vec3_div_num_f = &divide<Vec3>;
constexpr auto* vec3_eq_f = &equalTo<Vec3>;
constexpr auto* vec3_ne_f = &notEqualTo<Vec3>;
constexpr auto* vec3_count_f = &matrixCount<Vec3>;
void vec3_element_f(Operand& r, Operand& a, Operand& i, const Cb& cb)
{
    viewElement<Vec3>(r, a, i, numType(), cb);
}

constexpr auto* vec4_add_vec4_f = &matrixAdd<Vec4>;
constexpr auto* vec4_sub_vec4_f = &subtract<Vec4>;
constexpr auto* vec4_mul_num_f = &scale<Vec4>;
constexpr auto* vec4_div_num_f = &divide<Vec4>;
constexpr auto* vec4_eq_f = &equalTo<Vec4>;
constexpr auto* vec4_ne_f = &notEqualTo<Vec4>;
constexpr auto* vec4_count_f = &matrixCount<Vec4>;
void vec4_element_f(Operand& r, Operand& a, Operand& i, const Cb& cb)
{
    viewElement<Vec4>(r, a, i, numType(), cb);
}

constexpr auto* mat3_add_mat3_f = &matrixAdd<Mat3>;
constexpr auto* mat3_sub_mat3_f = &subtract<Mat3>;
constexpr auto* mat3_mul_mat3_f = &product<Mat3, Mat3>;
// The second template argument is both the right operand and the result, so mat3 times vec3 gives
// a vec3.
constexpr auto* mat3_mul_vec3_f = &product<Mat3, Vec3>;
constexpr auto* mat3_mul_num_f = &scale<Mat3>;
constexpr auto* mat3_div_num_f = &divide<Mat3>;
constexpr auto* mat3_eq_f = &equalTo<Mat3>;
constexpr auto* mat3_ne_f = &notEqualTo<Mat3>;
constexpr auto* mat3_count_f = &matrixCount<Mat3>;
// The column type is known only once the symbol table has been searched, so it is captured here.
// The lambda keeps the bare pointer, and the Type must outlive the operator.
OperatorImpl mat3_element_f(Type* column)
{
    return [column](Operand& r, Operand& a, Operand& i, const Cb& cb) { viewElement<Mat3>(r, a, i, column, cb); };
}

constexpr auto* mat4_add_mat4_f = &matrixAdd<Mat4>;
constexpr auto* mat4_sub_mat4_f = &subtract<Mat4>;
constexpr auto* mat4_mul_mat4_f = &product<Mat4, Mat4>;
constexpr auto* mat4_mul_vec4_f = &product<Mat4, Vec4>;
constexpr auto* mat4_mul_num_f = &scale<Mat4>;
constexpr auto* mat4_div_num_f = &divide<Mat4>;
constexpr auto* mat4_eq_f = &equalTo<Mat4>;
constexpr auto* mat4_ne_f = &notEqualTo<Mat4>;
constexpr auto* mat4_count_f = &matrixCount<Mat4>;
OperatorImpl mat4_element_f(Type* column)
{
    return [column](Operand& r, Operand& a, Operand& i, const Cb& cb) { viewElement<Mat4>(r, a, i, column, cb); };
}

// --- routines ------------------------------------------------------------------

template <class T>
double* matrixRef(MatrixCtx c, MatrixArg a)
{
    return static_cast<double*>(ulvar_get_record_ref(c, a, Name<T>));
}
// a missing or mistyped argument has already raised its error; zeros keep
// the routine from reading through a null pointer meanwhile
template <class T>
T matrixLoad(MatrixCtx c, MatrixArg a)
{
    if (const double* data = matrixRef<T>(c, a))
        return Eigen::Map<const T>(data);
    return T::Zero();
}
template <class T>
void matrixPush(MatrixCtx c, const T& value)
{
    // Needs a real T, because data() has to point at finished components. Callers holding an Eigen
    // expression name T explicitly, as in matrixPush<T>(c, T::Ones()), and the conversion
    // evaluates it into a temporary that lasts until the call ends.
    ulvar_push_record_ret_value(c, Name<T>, value.data());
}

// truncated toward zero; what no index can be (NaN, huge) becomes -1
long long matrixIndex(double x)
{
    // The bounds keep the cast defined, and -1 is refused by the range checks of the callers.
    // Truncation turns 2.9 into 2 and -0.5 into 0, which a vector accepts as its first component.
    return x > -1e9 && x < 1e9 ? static_cast<long long>(x) : -1;
}

template <class T>
void vectorGet(MatrixCtx c, MatrixArg v, MatrixArg i)
{
    const double* data = matrixRef<T>(c, v);
    const long long n = matrixIndex(ulvar_get_num_value(c, i));
    if (!data)
        return;
    // Components count from 0, so a vec3 takes 0 to 2. After the error no return value is pushed.
    if (n < 0 || n >= T::RowsAtCompileTime) {
        ulvar_throw_error(c, "err_lib_syscall");
        return;
    }
    ulvar_push_num_ret_value(c, data[n]);
}
template <class T>
void vectorSet(MatrixCtx c, MatrixArg v, MatrixArg i, MatrixArg value)
{
    double* data = matrixRef<T>(c, v);
    const long long n = matrixIndex(ulvar_get_num_value(c, i));
    const double x = ulvar_get_num_value(c, value);
    if (!data)
        return;
    if (n < 0 || n >= T::RowsAtCompileTime) {
        ulvar_throw_error(c, "err_lib_syscall");
        return;
    }
    data[n] = x;
}
// no tolerance: only the zero vector stays as it is
template <class T>
T normalizedVector(T v)
{
    // For (3, 0, 4) s is 25 and the result is (0.6, 0, 0.8). The test on s avoids dividing zero by
    // zero, which would fill a zero vector with NaN.
    const double s = v.squaredNorm();
    if (s > 0)
        v /= std::sqrt(s);
    return v;
}
template <class T>
void vectorNormalize(MatrixCtx c, MatrixArg v)
{
    if (double* data = matrixRef<T>(c, v)) {
        Eigen::Map<T> value(data);
        value = normalizedVector<T>(value);
    }
}
template <class T>
void vectorNormalized(MatrixCtx c, MatrixArg v)
{
    // With an unusable argument this still pushes a value, the zero vector, because matrixLoad
    // supplies zeros.
    matrixPush(c, normalizedVector<T>(matrixLoad<T>(c, v)));
}
template <class T>
void vectorLength(MatrixCtx c, MatrixArg v)
{
    ulvar_push_num_ret_value(c, matrixLoad<T>(c, v).norm());
}
template <class T>
void vectorDot(MatrixCtx c, MatrixArg a, MatrixArg b)
{
    const T u = matrixLoad<T>(c, a);
    const T w = matrixLoad<T>(c, b);
    ulvar_push_num_ret_value(c, u.dot(w));
}
void vec3Cross(MatrixCtx c, MatrixArg a, MatrixArg b)
{
    const Vec3 u = matrixLoad<Vec3>(c, a);
    const Vec3 w = matrixLoad<Vec3>(c, b);
    matrixPush<Vec3>(c, u.cross(w));
}
// Names no record type, so one function serves to_string for all four types.
void matrixToString(MatrixCtx c, MatrixArg v)
{
    ulvar_get_anytype_ref(c, v);
    ulvar_push_string_ret_value(c, ulvar_stringify_data(c, v));
}

// rows and columns count from 1 here, unlike the index operator
template <class T>
double* matrixEntry(MatrixCtx c, MatrixArg m, MatrixArg row, MatrixArg col)
{
    double* data = matrixRef<T>(c, m);
    const long long r = matrixIndex(ulvar_get_num_value(c, row));
    const long long k = matrixIndex(ulvar_get_num_value(c, col));
    if (!data)
        return nullptr;
    // Position 0 is out of range here, and so is the -1 that matrixIndex gives for NaN. Fractions
    // are truncated first, so 3.9 means 3 and 0.9 is refused.
    if (r < 1 || r > T::RowsAtCompileTime || k < 1 || k > T::ColsAtCompileTime) {
        ulvar_throw_error(c, "err_lib_syscall");
        return nullptr;
    }
    // Whole columns are skipped first, then rows: row 2, column 3 of a mat3 is at (3 - 1) * 3 + (2
    // - 1) = 7.
    return data + (k - 1) * T::RowsAtCompileTime + (r - 1);
}
template <class T>
void matrixGet(MatrixCtx c, MatrixArg m, MatrixArg row, MatrixArg col)
{
    if (const double* at = matrixEntry<T>(c, m, row, col))
        ulvar_push_num_ret_value(c, *at);
}
template <class T>
void matrixSet(MatrixCtx c, MatrixArg m, MatrixArg row, MatrixArg col, MatrixArg value)
{
    // Read before matrixEntry checks the position, so the value argument is fetched even if the
    // row or column is then refused.
    const double x = ulvar_get_num_value(c, value);
    if (double* at = matrixEntry<T>(c, m, row, col))
        *at = x;
}
template <class T>
void matrixSetZero(MatrixCtx c, MatrixArg m)
{
    if (double* data = matrixRef<T>(c, m))
        Eigen::Map<T>{data}.setZero();
}
template <class T>
void matrixSetOnes(MatrixCtx c, MatrixArg m)
{
    if (double* data = matrixRef<T>(c, m))
        Eigen::Map<T>{data}.setOnes();
}
template <class T>
void matrixTranspose(MatrixCtx c, MatrixArg m)
{
    const T value = matrixLoad<T>(c, m);
    matrixPush<T>(c, value.transpose());
}
// a singular matrix gives infinite or NaN entries, not an error
template <class T>
void matrixInverse(MatrixCtx c, MatrixArg m)
{
    const T value = matrixLoad<T>(c, m);
    // Eigen inverts fixed sizes up to 4 by cofactors, and inverse() does not test the determinant.
    matrixPush<T>(c, value.inverse());
}
template <class T>
void matrixOnes(MatrixCtx c)
{
    matrixPush<T>(c, T::Ones());
}
template <class T>
void matrixIdentity(MatrixCtx c)
{
    matrixPush<T>(c, T::Identity());
}
// Reseeded from the clock on every call: two calls within one millisecond
// give the same matrix.
template <class T>
void matrixRandom(MatrixCtx c)
{
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(now).count();
    std::srand(static_cast<std::uint32_t>(ms));
    T value;
    // Entries are drawn in storage order, column by column. A rand() of 0 gives -1 and RAND_MAX
    // gives 1, both ends included. The 2.0 keeps the product in double, where an int product could
    // overflow.
    for (Eigen::Index k = 0; k < value.size(); ++k)
        value.data()[k] = -1.0 + (2.0 * std::rand()) / RAND_MAX;
    matrixPush<T>(c, value);
}

template <typename F>
void* matrixFn(F* function)
{
    // The cast drops the parameter list, so the compiler cannot check that a routine's parameters
    // agree with how it is called; adding or removing one still compiles.
    return reinterpret_cast<void*>(function);
}

} // namespace

// Names with a dot take the value they work on as first argument; mat3_ones and its like take only
// the context. Change MatrixRoutineCount together with the rows: too many rows fail to compile,
// and too few leave zeroed entries with a null name at the end.
extern const ulvar_opaque_function MatrixRoutines[MatrixRoutineCount] = {
    {"vec3.get", matrixFn(vectorGet<Vec3>), nullptr},
    {"vec3.set", matrixFn(vectorSet<Vec3>), nullptr},
    {"vec3.normalize", matrixFn(vectorNormalize<Vec3>), nullptr},
    {"vec3.normalized", matrixFn(vectorNormalized<Vec3>), nullptr},
    {"vec3.length", matrixFn(vectorLength<Vec3>), nullptr},
    {"vec3.dot", matrixFn(vectorDot<Vec3>), nullptr},
    {"vec3.cross", matrixFn(vec3Cross), nullptr},
    {"vec3.to_string", matrixFn(matrixToString), nullptr},
    {"vec4.get", matrixFn(vectorGet<Vec4>), nullptr},
    {"vec4.set", matrixFn(vectorSet<Vec4>), nullptr},
    {"vec4.normalize", matrixFn(vectorNormalize<Vec4>), nullptr},
    {"vec4.normalized", matrixFn(vectorNormalized<Vec4>), nullptr},
    {"vec4.length", matrixFn(vectorLength<Vec4>), nullptr},
    {"vec4.dot", matrixFn(vectorDot<Vec4>), nullptr},
    {"vec4.to_string", matrixFn(matrixToString), nullptr},
    {"mat3.get", matrixFn(matrixGet<Mat3>), nullptr},
    {"mat3.set", matrixFn(matrixSet<Mat3>), nullptr},
    {"mat3.set_zero", matrixFn(matrixSetZero<Mat3>), nullptr},
    {"mat3.set_ones", matrixFn(matrixSetOnes<Mat3>), nullptr},
    {"mat3.transpose", matrixFn(matrixTranspose<Mat3>), nullptr},
    {"mat3.inverse", matrixFn(matrixInverse<Mat3>), nullptr},
    {"mat3.to_string", matrixFn(matrixToString), nullptr},
    {"mat3_ones", matrixFn(matrixOnes<Mat3>), nullptr},
    {"mat3_random", matrixFn(matrixRandom<Mat3>), nullptr},
    {"mat3_identity", matrixFn(matrixIdentity<Mat3>), nullptr},
    {"mat4.get", matrixFn(matrixGet<Mat4>), nullptr},
    {"mat4.set", matrixFn(matrixSet<Mat4>), nullptr},
    {"mat4.set_zero", matrixFn(matrixSetZero<Mat4>), nullptr},
    {"mat4.set_ones", matrixFn(matrixSetOnes<Mat4>), nullptr},
    {"mat4.transpose", matrixFn(matrixTranspose<Mat4>), nullptr},
    {"mat4.inverse", matrixFn(matrixInverse<Mat4>), nullptr},
    {"mat4.to_string", matrixFn(matrixToString), nullptr},
    {"mat4_ones", matrixFn(matrixOnes<Mat4>), nullptr},
    {"mat4_random", matrixFn(matrixRandom<Mat4>), nullptr},
    {"mat4_identity", matrixFn(matrixIdentity<Mat4>), nullptr},
};

void registerMatrixOperators(SymbolTable* root)
{
    if (!root)
        return;
    Type* num = numType();
    Type* boolean = boolType();
    // answered like arrays: an element's type without a position
    auto uniform = [](Type* type) -> TypePrivate* {
        // Null makes the caller skip its whole block, so a missing type, or a name bound to
        // something other than a record, gets no operators and raises no error.
        if (!type || !type->isRecord())
            return nullptr;
        TypePrivate* d = type->d();
        d->asTuple()->homogeneous = true;
        return d;
    };
    Type* vec3 = root->findType("vec3", false);
    if (TypePrivate* d = uniform(vec3)) {
        d->addOperator(OpAdd, vec3, vec3, vec3_add_vec3_f);
        d->addOperator(OpSub, vec3, vec3, vec3_sub_vec3_f);
        d->addOperator(OpMul, vec3, num, vec3_mul_num_f);
        d->addOperator(OpMul, vec3, num, vec3_mul_num_f, true);
        d->addOperator(OpDiv, vec3, num, vec3_div_num_f);
        d->addOperator(OpEq, boolean, vec3, vec3_eq_f);
        d->addOperator(OpNe, boolean, vec3, vec3_ne_f);
        d->addOperator(OpElementCount, num, nullptr, vec3_count_f);
        d->addOperator(OpElementAt, num, num, vec3_element_f);
    }
    Type* vec4 = root->findType("vec4", false);
    if (TypePrivate* d = uniform(vec4)) {
        d->addOperator(OpAdd, vec4, vec4, vec4_add_vec4_f);
        d->addOperator(OpSub, vec4, vec4, vec4_sub_vec4_f);
        d->addOperator(OpMul, vec4, num, vec4_mul_num_f);
        d->addOperator(OpMul, vec4, num, vec4_mul_num_f, true);
        d->addOperator(OpDiv, vec4, num, vec4_div_num_f);
        d->addOperator(OpEq, boolean, vec4, vec4_eq_f);
        d->addOperator(OpNe, boolean, vec4, vec4_ne_f);
        d->addOperator(OpElementCount, num, nullptr, vec4_count_f);
        d->addOperator(OpElementAt, num, num, vec4_element_f);
    }
    // a matrix needs its column type
    Type* mat3 = vec3 ? root->findType("mat3", false) : nullptr;
    if (TypePrivate* d = uniform(mat3)) {
        d->addOperator(OpAdd, mat3, mat3, mat3_add_mat3_f);
        d->addOperator(OpSub, mat3, mat3, mat3_sub_mat3_f);
        // The OpMul entries differ in their other operand, and the result type follows it: a
        // matrix or a number gives a matrix, a vector gives a vector.
        d->addOperator(OpMul, mat3, mat3, mat3_mul_mat3_f);
        d->addOperator(OpMul, vec3, vec3, mat3_mul_vec3_f);
        d->addOperator(OpMul, mat3, num, mat3_mul_num_f);
        d->addOperator(OpMul, mat3, num, mat3_mul_num_f, true);
        d->addOperator(OpDiv, mat3, num, mat3_div_num_f);
        d->addOperator(OpEq, boolean, mat3, mat3_eq_f);
        d->addOperator(OpNe, boolean, mat3, mat3_ne_f);
        d->addOperator(OpElementCount, num, nullptr, mat3_count_f);
        // Indexing a matrix gives a column, so a second index on the result picks the row, both
        // counted from 0.
        d->addOperator(OpElementAt, vec3, num, mat3_element_f(vec3));
    }
    // Depends on vec4 only, so mat4 can be registered even when vec3 or mat3 is absent.
    Type* mat4 = vec4 ? root->findType("mat4", false) : nullptr;
    if (TypePrivate* d = uniform(mat4)) {
        d->addOperator(OpAdd, mat4, mat4, mat4_add_mat4_f);
        d->addOperator(OpSub, mat4, mat4, mat4_sub_mat4_f);
        d->addOperator(OpMul, mat4, mat4, mat4_mul_mat4_f);
        d->addOperator(OpMul, vec4, vec4, mat4_mul_vec4_f);
        d->addOperator(OpMul, mat4, num, mat4_mul_num_f);
        d->addOperator(OpMul, mat4, num, mat4_mul_num_f, true);
        d->addOperator(OpDiv, mat4, num, mat4_div_num_f);
        d->addOperator(OpEq, boolean, mat4, mat4_eq_f);
        d->addOperator(OpNe, boolean, mat4, mat4_ne_f);
        d->addOperator(OpElementCount, num, nullptr, mat4_count_f);
        d->addOperator(OpElementAt, vec4, num, mat4_element_f(vec4));
    }
}

} // namespace ulvar
