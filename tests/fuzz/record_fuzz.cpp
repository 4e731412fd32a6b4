// Drives one effect through its record with whatever a host could pass: any opcode, index,
// value and option with valid buffers, chunks of any size and content (whole banks too), chunk
// sizes that lie about their buffer up to the full pointer width, parameter values of any bit
// pattern, blocks of any length. Aborts when a finite input comes out non-finite although
// every band of the current program is usable; the sanitizers catch everything else.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "engine/band_usability.h"
#include "engine/tarvic_program.h"
#include "host/entry.h"
#include "tests/support/interface_numbers.h"

namespace {
class Reader {
  public:
    Reader(const uint8_t* data, size_t size) : data(data), size(size) {}
    bool empty() const { return at >= size; }
    template <typename T> T take() {
        T value{};
        const size_t n = std::min(sizeof value, size - std::min(at, size));
        std::memcpy(&value, data + at, n);
        at += n;
        return value;
    }
    size_t remaining() const { return size - std::min(at, size); }

  private:
    const uint8_t* data;
    size_t size;
    size_t at = 0;
};

intptr_t fuzzHost(EffectRecord*, int32_t code, int32_t, intptr_t, void*, float) {
    return code == wire::request::kVersion ? wire::kInterfaceVersion : 0;
}

struct Buffers {
    char text[512];
    void* slots[2];
    std::vector<uint8_t> chunk;
};

void failWhen(bool failed, const char* what) {
    if (!failed) return;
    std::fprintf(stderr, "fuzz check failed: %s\n", what);
    std::abort();
}

bool currentProgramIsUsable(EffectRecord* record) {
    void* chunk = nullptr;
    const intptr_t size = record->dispatcher(record, wire::op::kGetChunk, 1, 0, &chunk, 0.0f);
    failWhen(size != int32_t(sizeof(TarvicProgram)) || !chunk, "program chunk");
    TarvicProgram program;
    std::memcpy(static_cast<void*>(&program), chunk, sizeof program);
    for (const EqBand& band : program.bands)
        if (!isUsableBand(band)) return false;
    return true;
}

constexpr intptr_t kProgramBytes = sizeof(TarvicProgram);
constexpr intptr_t kBankBytes = 16 * kProgramBytes;

// Copied as a host saving it would; AddressSanitizer checks the whole range at once.
void readWholeChunk(EffectRecord* record, bool single) {
    void* chunk = nullptr;
    const intptr_t size = record->dispatcher(record, wire::op::kGetChunk, single, 0, &chunk, 0.0f);
    failWhen(size != (single ? kProgramBytes : kBankBytes) || !chunk, "chunk size");
    static uint8_t saved[kBankBytes];
    std::memcpy(saved, chunk, size_t(size));
    asm volatile("" : : "r"(saved) : "memory"); // the copy counts as used
}

// The size a host claims for a chunk buffer: the truth, the truth with high bits set (which a
// cast to 32 bits would drop), or anything at all. The effect can only trust a size that is
// exactly a program's or the bank's, so a buffer shorter than such a claim is lengthened: a host
// that claims one must pass that much.
intptr_t claimedChunkSize(Reader& in, std::vector<uint8_t>& chunk) {
    intptr_t claim = intptr_t(chunk.size());
    switch (in.take<uint8_t>() % 4) {
    case 1:
        claim += intptr_t(uint64_t(in.take<uint32_t>()) << 32);
        break;
    case 2:
        claim = in.take<intptr_t>();
        break;
    }
    if ((claim == kProgramBytes || claim == kBankBytes) && chunk.size() < size_t(claim))
        chunk.resize(size_t(claim));
    return claim;
}

void dispatchAnything(EffectRecord* record, Reader& in, Buffers& b) {
    int32_t code = in.take<int32_t>();
    // Mostly the real ones: -2 to two past the last opcode.
    if (in.take<uint8_t>() & 1) code = int32_t(uint32_t(code) % (wire::op::kLast + 5)) - 2;
    const int32_t index = in.take<int32_t>();
    intptr_t value = in.take<intptr_t>();
    const float option = in.take<float>();
    void* ptr = b.text;
    std::memset(b.text, 0, sizeof b.text);
    switch (code) {
    case wire::op::kClose:
    case wire::op::kEditorOpen: // needs a real parent window
        return;
    case wire::op::kSetProgramName:
    case wire::op::kCanDo:
        for (size_t i = 0; i + 1 < sizeof b.text && !in.empty(); ++i)
            if (!(b.text[i] = in.take<char>())) break;
        break;
    case wire::op::kGetChunk:
    case wire::op::kEditorGetRect:
        ptr = &b.slots[0];
        break;
    case wire::op::kSetChunk:
        b.chunk.assign(size_t(in.take<uint16_t>()) % 14000, 0);
        for (uint8_t& byte : b.chunk)
            byte = in.take<uint8_t>();
        value = claimedChunkSize(in, b.chunk);
        ptr = b.chunk.data();
        break;
    case wire::op::kGetChannelLayouts:
        value = reinterpret_cast<intptr_t>(&b.slots[0]);
        ptr = &b.slots[1];
        break;
    }
    if (in.take<uint8_t>() == 0xFF) ptr = nullptr;
    record->dispatcher(record, code, index, value, ptr, option);
}

void loadChunk(EffectRecord* record, Reader& in, Buffers& b) {
    const bool single = in.take<uint8_t>() & 1;
    const size_t exact = size_t(single ? kProgramBytes : kBankBytes);
    size_t size = exact;
    const uint8_t how = in.take<uint8_t>();
    if (how & 1) size = in.take<uint16_t>() % (exact + 2);
    b.chunk.assign(size, 0);
    // Floats of any bit pattern: take them from the input, or keep the live bank's bytes.
    for (size_t i = 0; i < size && !in.empty(); ++i)
        b.chunk[i] = in.take<uint8_t>();
    const intptr_t claim = (how & 2) ? claimedChunkSize(in, b.chunk) : intptr_t(size);
    const intptr_t taken =
        record->dispatcher(record, wire::op::kSetChunk, single, claim, b.chunk.data(), 0.0f);
    failWhen(taken != (claim == intptr_t(exact) ? claim : 0), "bytes taken");
}

void processBlock(EffectRecord* record, Reader& in) {
    int32_t frames = in.take<int16_t>();
    if (frames > 0) frames %= 4097;
    const bool wild = in.take<uint8_t>() == 0xFF;
    std::vector<float> left(frames > 0 ? frames : 1), right(left.size());
    for (size_t i = 0; i < left.size(); ++i) {
        // Audio in the usual range, or any bit pattern at all.
        left[i] = wild ? in.take<float>() : float(in.take<int16_t>()) / 32768.0f;
        right[i] = wild ? in.take<float>() : std::sin(float(i) * 0.01f);
    }
    const bool mustBeFinite = !wild && currentProgramIsUsable(record);
    float* channels[2] = {left.data(), right.data()};
    record->processReplacing(record, channels, channels, frames);
    if (!mustBeFinite || frames <= 0) return;
    for (int32_t i = 0; i < frames; ++i)
        failWhen(!std::isfinite(left[i]) || !std::isfinite(right[i]), "non-finite output");
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Reader in(data, size);
    EffectRecord* record = VSTPluginMain(&fuzzHost);
    failWhen(!record, "no effect");
    Buffers buffers{};
    while (!in.empty()) {
        switch (in.take<uint8_t>() % 7) {
        case 0:
            dispatchAnything(record, in, buffers);
            break;
        case 1:
            record->setParameter(record, in.take<int32_t>() % 40, in.take<float>());
            break;
        case 2:
            record->getParameter(record, in.take<int32_t>());
            break;
        case 3:
            processBlock(record, in);
            break;
        case 4:
            loadChunk(record, in, buffers);
            break;
        case 5:
            readWholeChunk(record, in.take<uint8_t>() & 1);
            break;
        case 6:
            record->dispatcher(record, wire::op::kSetProgram, 0, in.take<int8_t>(), nullptr, 0.0f);
            break;
        }
    }
    record->dispatcher(record, wire::op::kClose, 0, 0, nullptr, 0.0f);
    return 0;
}
