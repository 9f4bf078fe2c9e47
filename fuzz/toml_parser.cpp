// The TOML parser compiled into the season file target, so that the fuzzer sees its branches too
// and the sanitizers watch it; the shared library's copy is not instrumented.
#define TOML_IMPLEMENTATION
#include <toml++/toml.h>
