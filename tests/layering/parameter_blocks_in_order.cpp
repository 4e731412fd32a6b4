// Compiles: the same check passes a copy of the effect's table, so the probe beside it fails
// for its swapped rows alone.
#include "engine/parameter_converter.h"

constexpr ParameterKindInfo kInOrder[kParameterKindCount] = {kParameterKinds[0], kParameterKinds[1],
                                                             kParameterKinds[2]};
static_assert(kindBlocksMatch(kInOrder), "the kinds' order and their index blocks differ");
