// Preloaded into every test program of the sanitizer run.

// Keeps every library loaded so that leak reports at exit can name their frames.
int dlclose(void* handle) { (void)handle; return 0; }

// Mesa's software OpenGL compiles its shaders with LLVM, which registers the
// unwind tables of the code it makes. With allocations unwound in full, the
// unwinder's first look at such a table allocates while it holds its own
// lock; the sanitizer unwinds that allocation too and waits for the same lock
// for ever (the program hangs in its first frames). Nothing unwinds through
// shader code, so those tables stay unregistered.
void __register_frame(void* begin) { (void)begin; }
void __deregister_frame(void* begin) { (void)begin; }
