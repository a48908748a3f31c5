// A library that has only one of the tempo library's routines, for the loader's failure path.
#include <cstdint>

extern "C" __attribute__((visibility("default"))) intptr_t BPM_Create(void) {
    return 42;
}
