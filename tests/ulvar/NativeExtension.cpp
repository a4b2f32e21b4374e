// An extension library as a third party writes one: a table of native
// routines registered from its autorun entry, using only the C interface.
#include "ulvar/lib/UlvarNative.h"

#include <stdexcept>

namespace {

int base = 40;

void twice(void* ctx, void* x) { ulvar_push_num_ret_value(ctx, 2 * ulvar_get_num_value(ctx, x)); }

void plusBase(int* data, void* ctx, void* x)
{
    ulvar_push_num_ret_value(ctx, *data + ulvar_get_num_value(ctx, x));
}

void setRef(void* ctx, void* r, void* text)
{
    ulvar_set_num_ref(ctx, r, 7);
    ulvar_set_string_ref(ctx, text, "from native");
}

void wrongType(void* ctx, void* x)
{
    ulvar_get_string_value(ctx, x);
    ulvar_print_client_output(ctx, "not reached");
}

void needsRef(void* ctx, void* x)
{
    ulvar_get_num_ref(ctx, x);
    ulvar_print_client_output(ctx, "not reached");
}

void countArgs(void* ctx, void*) { ulvar_push_num_ret_value(ctx, ulvar_get_vargs_count(ctx)); }

void countWithData(int*, void* ctx, void*) { ulvar_push_num_ret_value(ctx, ulvar_get_vargs_count(ctx)); }

void fails(void*) { throw std::runtime_error("device gone"); }

struct Pt {
    double x;
    double y;
};

void makePt(void* ctx)
{
    const Pt p{1.5, -2};
    ulvar_push_record_ret_value(ctx, "pt", &p);
}

// names a record type other than the routine's result
void wrongPt(void* ctx)
{
    const Pt p{0, 0};
    ulvar_push_record_ret_value(ctx, "robtarget", &p);
}

void percent(void* ctx) { ulvar_print_client_output(ctx, "100%s %d"); }

// one entry for every overload of the routine
void overloaded(void* ctx, void*) { ulvar_push_num_ret_value(ctx, 5); }

const ulvar_opaque_function Table[] = {
    {"twice", reinterpret_cast<void*>(twice), nullptr},
    {"plusBase", reinterpret_cast<void*>(plusBase), &base},
    {"setRef", reinterpret_cast<void*>(setRef), nullptr},
    {"wrongType", reinterpret_cast<void*>(wrongType), nullptr},
    {"needsRef", reinterpret_cast<void*>(needsRef), nullptr},
    {"countArgs", reinterpret_cast<void*>(countArgs), nullptr},
    {"countWithData", reinterpret_cast<void*>(countWithData), &base},
    {"fails", reinterpret_cast<void*>(fails), nullptr},
    {"percent", reinterpret_cast<void*>(percent), nullptr},
    {"makePt", reinterpret_cast<void*>(makePt), nullptr},
    {"wrongPt", reinterpret_cast<void*>(wrongPt), nullptr},
    {"ov", reinterpret_cast<void*>(overloaded), nullptr},
    {"notInTheModule", reinterpret_cast<void*>(percent), nullptr},
    {nullptr, nullptr, nullptr},
};

const ulvar_opaque_function Ignored[] = {
    {"twice", reinterpret_cast<void*>(fails), nullptr},
    {nullptr, nullptr, nullptr},
};

} // namespace

extern "C" __attribute__((visibility("default"))) void ulvar_autorun_ext(void* task)
{
    ulvar_register_opaque_functions(task, "m", Table);
    // a second table under the same module name leaves the first in force
    ulvar_register_opaque_functions(task, "m", Ignored);
}
