// One program: ten bands and a name. Its 864 bytes are the program chunk format.
#pragma once

#include <type_traits>

#include "engine/eq_band.h"

constexpr int kBandCount = 10;
constexpr int kProgramNameSize = 24;

struct TarvicProgram {
    TarvicProgram();

    EqBand bands[kBandCount];
    char name[kProgramNameSize];
};

static_assert(sizeof(TarvicProgram) == 864, "TarvicProgram is the program chunk format");
static_assert(offsetof(TarvicProgram, name) == 840);
static_assert(std::is_trivially_copyable_v<TarvicProgram>);
