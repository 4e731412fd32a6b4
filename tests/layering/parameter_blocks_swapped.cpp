// Must not compile: a table of parameter kinds whose order disagrees with the index blocks (the
// Q and frequency rows exchanged) fails the check that guards the effect's own table.
#include "engine/parameter_converter.h"

constexpr ParameterKindInfo kSwapped[kParameterKindCount] = {
    {ParameterKind::Gain, 0, -36.0f, 24.0f, "dB", "Gain %d", 0, &EqBand::gain},
    {ParameterKind::Frequency, 10, 20.0f, 20000.0f, "Hz", "Centre Frequency %d", 0,
     &EqBand::frequency},
    {ParameterKind::Q, 20, 0.5f, 20.0f, "", "Q Factor %d", 2, &EqBand::q},
};
static_assert(kindBlocksMatch(kSwapped), "the kinds' order and their index blocks differ");
