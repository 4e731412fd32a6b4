/*
 * Writes and reads the big-endian container for opaque-chunk presets. encodeFxPreset writes the
 * lead (magic and a zero size placeholder) and the common header. It then writes a 28-byte name
 * for a program or 128 reserved bytes for a bank, followed by the chunk length and the chunk, and
 * patches the size last. decodeFxPreset walks the same layout with BigEndianReader, which throws
 * when fewer bytes remain than a read asks for. It checks each field in file order, so the first
 * field that does not fit is the one reported.
 */
#include "tools/host/presets/fx_preset.h"

#include <algorithm>

#include "host/effect_record.h"
#include "tools/host/run/host_error.h"

namespace {
constexpr int32_t kContainerMagic = fourCharacters('C', 'c', 'n', 'K');
constexpr int32_t kProgramChunkMagic = fourCharacters('F', 'P', 'C', 'h');
constexpr int32_t kBankChunkMagic = fourCharacters('F', 'B', 'C', 'h');
constexpr int32_t kFormatVersion = 1;
// The terminating zero is included, so at most 27 characters of a program name survive.
constexpr size_t kProgramNameSize = 28;
constexpr size_t kBankReservedSize = 128;
// Magic and size lead every preset; the size counts everything after them.
constexpr size_t kLeadSize = 8;
// Magic, size, kind, format version, plug-in id, plug-in version, program count.
constexpr size_t kCommonHeaderSize = 7 * 4;

void appendBigEndian(std::vector<uint8_t>& bytes, uint32_t value) {
    // Most significant byte first: 0x01020304 is appended as 01 02 03 04.
    for (int shift = 24; shift >= 0; shift -= 8)
        bytes.push_back(uint8_t(value >> shift));
}

// Holds a reference to the bytes, so the vector must outlive the reader.
class BigEndianReader {
  public:
    explicit BigEndianReader(const std::vector<uint8_t>& bytes) : bytes(bytes) {}
    int32_t next32() {
        need(4);
        uint32_t value = 0;
        for (int i = 0; i < 4; ++i)
            value = (value << 8) | bytes[position++];
        // Four bytes FF FF FF FF come back as -1.
        return static_cast<int32_t>(value);
    }
    std::vector<uint8_t> nextBytes(size_t count) {
        need(count);
        std::vector<uint8_t> run(bytes.begin() + position, bytes.begin() + position + count);
        position += count;
        return run;
    }
    // need() runs before every advance, so position never passes the end and this cannot wrap.
    size_t remaining() const { return bytes.size() - position; }

  private:
    void need(size_t count) const {
        if (remaining() < count) throw HostError("the preset is cut short");
    }
    const std::vector<uint8_t>& bytes;
    size_t position = 0;
};

std::string kindName(ChunkKind kind) {
    return kind == ChunkKind::Program ? "program" : "bank";
}
} // namespace

// Bytes outside printable ASCII become '.'. An id whose low byte is zero shows a '.' as its fourth
// character.
std::string fourCharacterText(int32_t id) {
    std::string text = "'";
    for (int shift = 24; shift >= 0; shift -= 8) {
        const char c = static_cast<char>((static_cast<uint32_t>(id) >> shift) & 0xFF);
        text += (c >= 0x20 && c < 0x7F) ? c : '.';
    }
    return text + "'";
}

size_t largestFxPresetSize(size_t bankChunkSize) {
    // The bank's 128 reserved bytes exceed a program's 28-byte name. So if the caller passes the
    // larger of the two chunk sizes, no preset of either kind exceeds the result. A 1000-byte bank
    // chunk gives 28 + 128 + 4 + 1000 = 1160.
    return kCommonHeaderSize + kBankReservedSize + 4 + bankChunkSize;
}

std::vector<uint8_t> encodeFxPreset(const FxPreset& preset) {
    std::vector<uint8_t> bytes;
    const bool program = preset.kind == ChunkKind::Program;
    appendBigEndian(bytes, kContainerMagic);
    // A placeholder, overwritten at bytes 4 to 7 once the total length is known.
    appendBigEndian(bytes, 0); // the size, known at the end
    appendBigEndian(bytes, program ? kProgramChunkMagic : kBankChunkMagic);
    appendBigEndian(bytes, kFormatVersion);
    appendBigEndian(bytes, preset.identity.pluginId);
    appendBigEndian(bytes, preset.identity.pluginVersion);
    appendBigEndian(bytes, preset.identity.programCount);
    if (program) {
        std::vector<uint8_t> name(kProgramNameSize, 0);
        // The last byte stays zero: the name is terminated in the file.
        std::copy_n(preset.programName.begin(),
                    std::min(preset.programName.size(), kProgramNameSize - 1), name.begin());
        bytes.insert(bytes.end(), name.begin(), name.end());
    } else {
        bytes.insert(bytes.end(), kBankReservedSize, 0);
    }
    appendBigEndian(bytes, static_cast<uint32_t>(preset.chunk.size()));
    bytes.insert(bytes.end(), preset.chunk.begin(), preset.chunk.end());
    // A program preset with a 100-byte chunk is 28 + 28 + 4 + 100 = 160 bytes, so 152 is stored
    // here.
    const uint32_t rest = static_cast<uint32_t>(bytes.size() - kLeadSize);
    for (int i = 0; i < 4; ++i)
        bytes[4 + i] = uint8_t(rest >> (24 - 8 * i));
    return bytes;
}

FxPreset decodeFxPreset(const std::vector<uint8_t>& bytes, int32_t expectedPluginId,
                        size_t programChunkSize, size_t bankChunkSize) {
    // Refuses anything shorter than the common header before reading, with the same message the
    // reader would give.
    if (bytes.size() < kCommonHeaderSize) throw HostError("the preset is cut short");
    BigEndianReader reader(bytes);
    if (reader.next32() != kContainerMagic) throw HostError("not a preset file (no 'CcnK')");
    const uint32_t rest = static_cast<uint32_t>(reader.next32());
    // The size must match exactly, so trailing bytes are refused as surely as a truncated file.
    if (rest != bytes.size() - kLeadSize)
        throw HostError("the preset's size field says " + std::to_string(rest) +
                        " bytes follow, the file has " + std::to_string(bytes.size() - kLeadSize));
    FxPreset preset;
    const int32_t kind = reader.next32();
    if (kind == kProgramChunkMagic) {
        preset.kind = ChunkKind::Program;
    } else if (kind == kBankChunkMagic) {
        preset.kind = ChunkKind::Bank;
    } else {
        throw HostError("the preset is of kind " + fourCharacterText(kind) +
                        ", not an opaque-chunk program ('FPCh') or bank ('FBCh')");
    }
    const int32_t version = reader.next32();
    if (version != kFormatVersion)
        throw HostError("the preset has format version " + std::to_string(version) +
                        ", this tool reads version 1");
    preset.identity.pluginId = reader.next32();
    if (preset.identity.pluginId != expectedPluginId)
        throw HostError("the preset is for plug-in id " +
                        fourCharacterText(preset.identity.pluginId) + ", not " +
                        fourCharacterText(expectedPluginId));
    preset.identity.pluginVersion = reader.next32();
    preset.identity.programCount = reader.next32();
    if (preset.kind == ChunkKind::Program) {
        const std::vector<uint8_t> name = reader.nextBytes(kProgramNameSize);
        // The name runs up to the first zero byte. A name with no zero takes all 28 bytes.
        preset.programName.assign(name.begin(), std::find(name.begin(), name.end(), 0));
    } else {
        // The reserved bytes are read and thrown away.
        reader.nextBytes(kBankReservedSize);
    }
    const uint32_t chunkSize = static_cast<uint32_t>(reader.next32());
    // Chunk size must equal exactly what is left, so nothing may follow the chunk.
    if (chunkSize != reader.remaining())
        throw HostError("the preset's chunk size field says " + std::to_string(chunkSize) +
                        " bytes, " + std::to_string(reader.remaining()) + " follow");
    const size_t expected = preset.kind == ChunkKind::Program ? programChunkSize : bankChunkSize;
    // A chunk that decodes cleanly but is sized for another effect or build is refused here.
    if (chunkSize != expected)
        throw HostError("the " + kindName(preset.kind) + " preset holds a chunk of " +
                        std::to_string(chunkSize) + " bytes, the effect's is " +
                        std::to_string(expected));
    preset.chunk = reader.nextBytes(chunkSize);
    return preset;
}
