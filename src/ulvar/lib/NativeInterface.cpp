// The exported C interface over tasks, contexts and argument values.
#include "ulvar/lib/NativeInterface.h"
#include "ulvar/lib/UlvarNative.h"

#include "ulvar/lib/BaseError.h"
#include "ulvar/lib/basic/Task.h"
#include "ulvar/lib/basic/Type.h"
#include "ulvar/lib/basic/Value.h"
#include "ulvar/lib/basic/private/TaskPrivate.h"
#include "ulvar/lib/basic/private/TypePrivate.h"
#include "ulvar/lib/common/Arena.h"
#include "ulvar/lib/vmcore/Executor.h"
#include "ulvar/lib/vmcore/private/ExecuteContext.h"
#include "ulvar/lib/basic/Function.h"
#include "ulvar/lib/basic/Module.h"
#include "ulvar/lib/basic/Var.h"
#include "ulvar/lib/basic/private/FunctionPrivate.h"
#include "ulvar/lib/vmcore/Insn.h"

#include <cstring>
#include <map>
#include <mutex>

namespace ulvar {

namespace {

constexpr std::string_view kNativeInterfaceSource = "src/ulvar/lib/NativeInterface";

// Guards motionPointers, which the C functions below and the two accessors may reach from
// different threads.
std::mutex motionMutex;
std::map<const ExecuteContext*, MotionPointer> motionPointers;

} // namespace

// Compares the resolved type, so an alias passes as its target. A null argument counts as a
// mismatch, and a null typeName accepts any type of the kind.
bool checkArgType(ExecuteContext* context, Value* arg, int kind, const char* typeName)
{
    Type* type = arg ? arg->realType() : nullptr;
    if (type && type->kind() == kind && (!typeName || std::strcmp(type->cStrName(), typeName) == 0))
        return true;
    context->raiseError("err_type_invalid");
    return false;
}

bool checkArgIsRef(ExecuteContext* context, Value* arg)
{
    if (arg && arg->isAllocated())
        return true;
    context->raiseError("err_argnotptr");
    return false;
}

// Three forms count as left out: a null pointer, a value without a type, and a value whose
// resolved type is void.
bool isOmitted(const Value* arg)
{
    if (!arg || !arg->type())
        return true;
    Type* type = arg->realType();
    return !type || type->kind() == VoidKind;
}

int nativeSlotCount(ExecuteContext* context)
{
    // the call instruction of the frame the native call returns to names
    // the argument count and the routine
    Frame* frame = context->returnFrame();
    // pc already stands behind the call, so the instruction wanted is at pc - 1; a pc of 0 or past
    // the end has no such instruction.
    if (!frame || !frame->fn || frame->pc == 0 || frame->pc > frame->fn->insns().size())
        return 0;
    std::uint32_t out[9];
    const int count = DecodeOperands(frame->fn->insns()[frame->pc - 1], out);
    if (out[0] != OpcodeCall || count < 2)
        return 0;
    const int argc = static_cast<int>(out[2]);
    Value* callee = nullptr;
    const std::uint32_t index = out[1];
    // The callee operand names a storage area and an index within it. An area not listed here, or
    // an index out of range, leaves callee null, and the call is then counted as having no user
    // data.
    switch (out[5]) {
    case FieldRegister:
        // Register numbers start at 1 and 0 means none: with regBase 10, index 3 is
        // registers()[12]. Locals, in the next case, count from 0.
        if (index != 0 && frame->regBase + index - 1 < context->registers().size())
            callee = &context->registers()[frame->regBase + index - 1];
        break;
    case FieldLocal:
        if (frame->localBase + index < context->locals().size())
            callee = &context->locals()[frame->localBase + index];
        break;
    case FieldModuleVar:
        if (Var* var = frame->fn->module()->getVar(index))
            callee = var->value();
        break;
    default:
        break;
    }
    bool withData = false;
    if (Function* fn = callee ? Value::ValueToFunction(callee) : nullptr) {
        if (const auto* entry = static_cast<const ulvar_opaque_function*>(fn->d()->nativeEntry))
            withData = entry->data != nullptr;
    }
    // Three arguments give 4 slots with the context, or 5 when the table entry also carries user
    // data.
    return argc + (withData ? 2 : 1);
}

// Returns a copy, so the caller holds nothing inside the map once the lock is released.
std::optional<MotionPointer> motionPointer(const ExecuteContext* context)
{
    std::lock_guard<std::mutex> lock(motionMutex);
    auto it = motionPointers.find(context);
    if (it == motionPointers.end())
        return std::nullopt;
    return it->second;
}

// Entries are keyed by address. One left behind after its context is gone would be found by a
// later context created at the same address.
void forgetMotionPointer(const ExecuteContext* context)
{
    std::lock_guard<std::mutex> lock(motionMutex);
    motionPointers.erase(context);
}

} // namespace ulvar

namespace {

ulvar::ExecuteContext* nativeContext(void* ctx) { return static_cast<ulvar::ExecuteContext*>(ctx); }
ulvar::Value* nativeValue(void* arg) { return static_cast<ulvar::Value*>(arg); }

// a reference to data of that kind, or null (omitted, or a failed test while
// the task is not running)
void* refOf(void* ctx, void* arg, int kind, const char* typeName)
{
    if (ulvar::isOmitted(nativeValue(arg)))
        return nullptr;
    if (!ulvar::checkArgIsRef(nativeContext(ctx), nativeValue(arg)))
        return nullptr;
    // A negative kind skips the type test; ulvar_get_anytype_ref uses this to accept data of any
    // type.
    if (kind >= 0 && !ulvar::checkArgType(nativeContext(ctx), nativeValue(arg), kind, typeName))
        return nullptr;
    return nativeValue(arg)->ptr();
}

// the data of a reference argument for the set functions
void* settable(void* ctx, void* arg, int kind)
{
    // Unlike refOf, an omitted argument is not let through quietly: null fails this test and
    // raises, so callers test optional arguments with isOmitted first.
    if (!ulvar::checkArgIsRef(nativeContext(ctx), nativeValue(arg)))
        return nullptr;
    if (!ulvar::checkArgType(nativeContext(ctx), nativeValue(arg), kind, nullptr))
        return nullptr;
    return nativeValue(arg)->ptr();
}

// Null after a failed test, which the size functions below turn into 0.
ulvar::ArrayType* arrayOf(void* ctx, void* arg)
{
    if (!ulvar::checkArgType(nativeContext(ctx), nativeValue(arg), ulvar::ArrayKind, nullptr))
        return nullptr;
    return nativeValue(arg)->realType()->d()->asArray();
}

// Tells both observers about a value that native code wrote directly. The hook receives the value
// as both of its value arguments, and prototype types are not reported to either observer.
void notifyChanged(ulvar::ExecuteContext* context, ulvar::Value* value)
{
    ulvar::Type* type = value->realType();
    if (type && !type->isProto() && context->storeHook)
        context->storeHook(context, value, value);
    if (type && !type->isProto() && context->hasWpCallback())
        context->notifyValueChanged(value, nullptr);
}

} // namespace

extern "C" {

void ulvar_register_opaque_functions(void* task, const char* module,
                                     const struct ulvar_opaque_function* table)
{
    if (!task || !module || !table)
        return;
    static_cast<ulvar::Task*>(task)->d()->addNativeTable(module, table);
}

bool ulvar_register_opaque_types(void* task, const char* module, const struct ulvar_opaque_type* table)
{
    // The table is reinterpreted as an array of the internal entry type, so both must step by the
    // same size. The assertion compares sizes only; the member order has to be kept equal by hand.
    static_assert(sizeof(ulvar_opaque_type) == sizeof(ulvar::OpaqueTypeEntry));
    if (!task || !module)
        return false;
    return static_cast<ulvar::Task*>(task)->d()->registerOpaqueTypes(
        module, reinterpret_cast<const ulvar::OpaqueTypeEntry*>(table));
}

bool ulvar_get_bool_value(void* ctx, void* arg)
{
    // The test comes first and short-circuits, so the storage is not read as a bool unless it
    // holds one. The getters below follow the same pattern and return 0 or null after a failed
    // test.
    return ulvar::checkArgType(nativeContext(ctx), nativeValue(arg), ulvar::BoolKind, nullptr) && nativeValue(arg)->getBool();
}

double ulvar_get_num_value(void* ctx, void* arg)
{
    return ulvar::checkArgType(nativeContext(ctx), nativeValue(arg), ulvar::NumKind, nullptr) ? nativeValue(arg)->getNum() : 0.0;
}

char* ulvar_get_string_value(void* ctx, void* arg)
{
    return ulvar::checkArgType(nativeContext(ctx), nativeValue(arg), ulvar::StringKind, nullptr) ? nativeValue(arg)->getString()
                                                                           : nullptr;
}

int ulvar_get_enum_value(void* ctx, void* arg, const char* type)
{
    return ulvar::checkArgType(nativeContext(ctx), nativeValue(arg), ulvar::EnumKind, type) ? nativeValue(arg)->getEnum() : 0;
}

void* ulvar_get_opaque_value(void* ctx, void* arg, const char* type)
{
    if (!ulvar::checkArgType(nativeContext(ctx), nativeValue(arg), ulvar::OpaqueKind, type))
        return nullptr;
    void* handle = nullptr;
    // Copies the handle itself out of the value's storage, whereas ulvar_get_opaque_ref returns
    // the address where the handle is kept.
    std::memcpy(&handle, nativeValue(arg)->storageData(), sizeof handle);
    return handle;
}

void* ulvar_get_anytype_ref(void* ctx, void* arg) { return refOf(ctx, arg, -1, nullptr); }

bool* ulvar_get_bool_ref(void* ctx, void* arg)
{
    return static_cast<bool*>(refOf(ctx, arg, ulvar::BoolKind, nullptr));
}

double* ulvar_get_num_ref(void* ctx, void* arg)
{
    return static_cast<double*>(refOf(ctx, arg, ulvar::NumKind, nullptr));
}

char** ulvar_get_string_ref(void* ctx, void* arg)
{
    return static_cast<char**>(refOf(ctx, arg, ulvar::StringKind, nullptr));
}

void* ulvar_get_record_ref(void* ctx, void* arg, const char* type)
{
    return refOf(ctx, arg, ulvar::RecordKind, type);
}

void** ulvar_get_opaque_ref(void* ctx, void* arg, const char* type)
{
    return static_cast<void**>(refOf(ctx, arg, ulvar::OpaqueKind, type));
}

void ulvar_set_bool_ref(void* ctx, void* arg, bool value)
{
    if (void* data = settable(ctx, arg, ulvar::BoolKind))
        *static_cast<bool*>(data) = value;
}

void ulvar_set_num_ref(void* ctx, void* arg, double value)
{
    if (void* data = settable(ctx, arg, ulvar::NumKind))
        std::memcpy(data, &value, sizeof value);
}

void ulvar_set_string_ref(void* ctx, void* arg, const char* text)
{
    if (void* data = settable(ctx, arg, ulvar::StringKind)) {
        // The script variable gets its own copy from the context's arena, so the caller may pass a
        // local buffer, as the socket routines do. Null is stored as an empty string.
        char* copy = nativeContext(ctx)->arena()->copyString(text ? text : "");
        std::memcpy(data, &copy, sizeof copy);
    }
}

void ulvar_set_opaque_ref(void* ctx, void* arg, const char*, void* handle)
{
    // The type name parameter is unnamed and not compared; just the opaque kind is tested.
    if (void* data = settable(ctx, arg, ulvar::OpaqueKind))
        std::memcpy(data, &handle, sizeof handle);
}

void ulvar_push_bool_ret_value(void* ctx, bool value) { nativeContext(ctx)->pushBoolRetValue(value); }
void ulvar_push_num_ret_value(void* ctx, double value) { nativeContext(ctx)->pushNumRetValue(value); }
void ulvar_push_string_ret_value(void* ctx, const char* text) { nativeContext(ctx)->pushStringRetValue(text); }
void ulvar_push_enum_ret_value(void* ctx, const char*, int value) { nativeContext(ctx)->pushEnumRetValue(value); }

void ulvar_push_record_ret_value(void* ctx, const char* type, const void* data)
{
    // the bytes are copied by the size of the declared result: a record of
    // another type would be read past its end
    ulvar::Frame* frame = nativeContext(ctx)->returnFrame();
    // Without a frame to return to there is no declared result to fill, so the value is dropped.
    if (!frame)
        return;
    ulvar::Type* real = frame->retValue.realType();
    // With a null type the name comparison is skipped, but the declared result must still be a
    // record.
    if (!real || real->kind() != ulvar::RecordKind ||
        (type && std::strcmp(real->cStrName(), type) != 0)) {
        nativeContext(ctx)->raiseError("err_type_invalid");
        return;
    }
    nativeContext(ctx)->pushRecordRetValue(data);
}

const char* ulvar_get_type_name(void* arg)
{
    // Asks type(), where the argument tests ask realType(), so this name can differ from the one
    // checkArgType compares.
    ulvar::Type* type = nativeValue(arg) ? nativeValue(arg)->type() : nullptr;
    return type ? type->cStrName() : "";
}

double ulvar_get_type_size(void* arg)
{
    ulvar::Type* type = nativeValue(arg) ? nativeValue(arg)->type() : nullptr;
    return type ? static_cast<double>(type->size()) : 0.0;
}

int ulvar_get_array_dimension(void* ctx, void* arg)
{
    ulvar::ArrayType* array = arrayOf(ctx, arg);
    return array ? array->dimensions() : 0;
}

int ulvar_get_array_size_x(void* ctx, void* arg)
{
    ulvar::ArrayType* array = arrayOf(ctx, arg);
    // The extent of the first dimension alone; a caller that needs the element count must also
    // check that there is one dimension, as orientSet does.
    return array ? array->dimension : 0;
}

int ulvar_get_array_size(void* ctx, void* arg, int n)
{
    ulvar::ArrayType* array = arrayOf(ctx, arg);
    return array ? array->sizeAt(n) : 0;
}

int ulvar_get_vargs_count(void* ctx) { return ulvar::nativeSlotCount(nativeContext(ctx)) - 2; }

const char* ulvar_stringify_data(void* ctx, void* arg)
{
    // The text is copied into the context's arena, so the pointer lives as long as the arena keeps
    // it and the caller does not free it.
    return nativeContext(ctx)->arena()->copyString(nativeValue(arg)->toString(false));
}

bool ulvar_destringify_data(void* ctx, void* arg, const char* text)
{
    // Observers are notified only after the text was parsed; null text or a failed parse returns
    // false without a notification.
    if (!text || !nativeValue(arg)->fromString(nativeContext(ctx)->arena(), text, false))
        return false;
    notifyChanged(nativeContext(ctx), nativeValue(arg));
    return true;
}

void ulvar_notify_value_changed(void* ctx, void* arg) { notifyChanged(nativeContext(ctx), nativeValue(arg)); }

void ulvar_throw_error(void* ctx, const char* name) { nativeContext(ctx)->raiseError(name ? name : ""); }

void ulvar_throw_errno(void* ctx, int number) { nativeContext(ctx)->raiseErrno(number); }

void ulvar_print_client_output(void* ctx, const char* text)
{
    // The text goes through "%s", so percent signs in it are printed as they are and not taken as
    // format directives. Without a client the output is dropped.
    if (ulvar::PrintClient* client = nativeContext(ctx)->printClient())
        client->print("%s", text ? text : "");
}

void ulvar_print_client_flush(void* ctx)
{
    if (ulvar::PrintClient* client = nativeContext(ctx)->printClient())
        client->flush();
}

int ulvar_get_curr_porgram_pointer(void* ctx) { return static_cast<int>(nativeContext(ctx)->currentLine()); }

const char* ulvar_get_curr_source_file(void* ctx)
{
    // the program model's own text (a module's path or a routine's source
    // file, both kept whole), valid while the task exists
    const std::string_view path = nativeContext(ctx)->currentSourceFile();
    return path.empty() ? "" : path.data();
}

void ulvar_set_motion_pointer(void* ctx, const char* path, int line)
{
    std::lock_guard<std::mutex> lock(ulvar::motionMutex);
    // Replaces what the context set before, so a single position is kept per context; a null path
    // is stored as an empty one.
    ulvar::motionPointers[nativeContext(ctx)] = {std::filesystem::path(path ? path : ""), line};
}

void* ulvar_add_irq_handler(void* ctx, int kind, int mode, double* variable, uint64_t data)
{
    return nativeContext(ctx)->addInterruptHandler(kind, mode, variable, data);
}

int ulvar_ack_irq(void* ctx, double* variable)
{
    return static_cast<int>(nativeContext(ctx)->raiseConnected(variable));
}

void ulvar_ack_signal(void* executor, double* unused)
{
    // Takes an executor, not a context as the other functions do, and does nothing when it is
    // null.
    if (executor)
        static_cast<ulvar::Executor*>(executor)->ackSignal(unused);
}

} // extern "C"
