// Compiled, never run, by the 32-bit cross compiler: the record and the stored formats keep
// their 4-byte-pointer layout.
#include "engine/tarvic_program.h"
#include "host/effect_record.h"

static_assert(sizeof(void*) == 4, "this check is meant for a 32-bit target");
