#pragma once

// The plain C interface native routines are written against: extension
// libraries, the host's vendor instructions and the builtin module. Handles
// are opaque: a task, the calling context, and one handle per argument.

#include <stdbool.h>
#include <stdint.h>

#if defined(__GNUC__)
#define ULVAR_API __attribute__((visibility("default")))
#else
#define ULVAR_API
#endif

#include "ulvar/lib/vmcore/OpaqueFunction.h"

#ifdef __cplusplus
extern "C" {
#endif

// Text forms of one opaque type; the table ends with a null name.
struct ulvar_opaque_type {
    const char* name;
    const char* (*to_text)(void* value);
    bool (*from_text)(void* value, const char* text);
};

// registration, before the task is linked
ULVAR_API void ulvar_register_opaque_functions(void* task, const char* module,
                                               const struct ulvar_opaque_function* table);
ULVAR_API bool ulvar_register_opaque_types(void* task, const char* module,
                                           const struct ulvar_opaque_type* table);

// argument values
ULVAR_API bool ulvar_get_bool_value(void* ctx, void* arg);
ULVAR_API double ulvar_get_num_value(void* ctx, void* arg);
ULVAR_API char* ulvar_get_string_value(void* ctx, void* arg);
ULVAR_API int ulvar_get_enum_value(void* ctx, void* arg, const char* type);
ULVAR_API void* ulvar_get_opaque_value(void* ctx, void* arg, const char* type);

// reference arguments; the get functions give null for an omitted argument
ULVAR_API void* ulvar_get_anytype_ref(void* ctx, void* arg);
ULVAR_API bool* ulvar_get_bool_ref(void* ctx, void* arg);
ULVAR_API double* ulvar_get_num_ref(void* ctx, void* arg);
ULVAR_API char** ulvar_get_string_ref(void* ctx, void* arg);
ULVAR_API void* ulvar_get_record_ref(void* ctx, void* arg, const char* type);
ULVAR_API void** ulvar_get_opaque_ref(void* ctx, void* arg, const char* type);
ULVAR_API void ulvar_set_bool_ref(void* ctx, void* arg, bool value);
ULVAR_API void ulvar_set_num_ref(void* ctx, void* arg, double value);
ULVAR_API void ulvar_set_string_ref(void* ctx, void* arg, const char* text);
ULVAR_API void ulvar_set_opaque_ref(void* ctx, void* arg, const char* type, void* handle);

// the routine's result
ULVAR_API void ulvar_push_bool_ret_value(void* ctx, bool value);
ULVAR_API void ulvar_push_num_ret_value(void* ctx, double value);
ULVAR_API void ulvar_push_string_ret_value(void* ctx, const char* text);
ULVAR_API void ulvar_push_enum_ret_value(void* ctx, const char* type, int value);
ULVAR_API void ulvar_push_record_ret_value(void* ctx, const char* type, const void* data);

// types and arrays
ULVAR_API const char* ulvar_get_type_name(void* arg);
ULVAR_API double ulvar_get_type_size(void* arg);
ULVAR_API int ulvar_get_array_dimension(void* ctx, void* arg);
ULVAR_API int ulvar_get_array_size_x(void* ctx, void* arg);
ULVAR_API int ulvar_get_array_size(void* ctx, void* arg, int n);
ULVAR_API int ulvar_get_vargs_count(void* ctx);

// text forms and change notification
ULVAR_API const char* ulvar_stringify_data(void* ctx, void* arg);
ULVAR_API bool ulvar_destringify_data(void* ctx, void* arg, const char* text);
ULVAR_API void ulvar_notify_value_changed(void* ctx, void* arg);

// language errors; neither returns while the task runs
ULVAR_API void ulvar_throw_error(void* ctx, const char* name);
ULVAR_API void ulvar_throw_errno(void* ctx, int number);

// the task's output
ULVAR_API void ulvar_print_client_output(void* ctx, const char* text);
ULVAR_API void ulvar_print_client_flush(void* ctx);

// program position
ULVAR_API int ulvar_get_curr_porgram_pointer(void* ctx);
ULVAR_API const char* ulvar_get_curr_source_file(void* ctx);
ULVAR_API void ulvar_set_motion_pointer(void* ctx, const char* path, int line);

// interrupts; the two acknowledgements may be called from any thread
ULVAR_API void* ulvar_add_irq_handler(void* ctx, int kind, int mode, double* variable, uint64_t data);
ULVAR_API int ulvar_ack_irq(void* ctx, double* variable);
ULVAR_API void ulvar_ack_signal(void* executor, double* unused);

#ifdef __cplusplus
}
#endif
