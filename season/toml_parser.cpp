// The compiled part of toml++, built once here for every user of its headers.
#define TOML_IMPLEMENTATION
#include <toml++/toml.h>
