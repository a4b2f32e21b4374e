// Keeps every library loaded so that leak reports at exit can name their frames.
int dlclose(void* handle) { (void)handle; return 0; }
