// Parameter values that other threads leave for the editor's thread. A host may set parameters
// on its audio thread while its user-interface thread draws, opens and closes the editor; only
// the editor's thread touches the controls. Leaving a value never waits, allocates or calls the
// system; the editor's thread takes the latest value of each parameter left since it last looked.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>

#include "engine/parameter_converter.h"

class ParameterMailbox {
  public:
    void leave(int32_t index, float value) noexcept {
        values[index].store(value, std::memory_order_relaxed);
        changed.fetch_or(uint32_t{1} << index, std::memory_order_release);
    }

    // Hands each parameter left since the last call to `take` (index, value), once.
    template <typename Take> void takeAll(Take&& take) {
        uint32_t bits = changed.exchange(0, std::memory_order_acquire);
        for (int32_t index = 0; bits != 0; ++index, bits >>= 1)
            if (bits & 1u) take(index, values[index].load(std::memory_order_relaxed));
    }

    // Forgets a value left for `index`: the editor's thread has just set a newer one.
    void forget(int32_t index) noexcept {
        changed.fetch_and(~(uint32_t{1} << index), std::memory_order_relaxed);
    }

    // Forgets what was left. Whatever the leaving threads did to the effect before they left a
    // value is visible to the caller afterwards.
    void clear() noexcept { changed.exchange(0, std::memory_order_acq_rel); }

  private:
    static_assert(kParameterCount <= 32, "one bit per parameter");
    std::array<std::atomic<float>, kParameterCount> values{};
    std::atomic<uint32_t> changed{0};
};
