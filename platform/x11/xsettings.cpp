// The XSETTINGS property: a byte-order byte (0 least significant first, 1 most significant
// first) and three unused bytes, a 32-bit serial, a 32-bit count of settings, then each
// setting: its type (0 integer, 1 string, 2 colour), an unused byte, a 16-bit name length, the
// name padded to four bytes, a 32-bit serial of its last change, and its value: an integer in
// 32 bits, a string as a 32-bit length and its bytes padded to four, a colour as four 16-bit
// channels.
#include "platform/x11/xsettings.h"

#include <cstring>

namespace platform::x11_detail {
namespace {

enum SettingType : uint8_t { kInteger = 0, kString = 1, kColour = 2 };

// Reads the property front to back; every read that would pass its end fails, and then the
// reader stays failed.
class Reader {
  public:
    Reader(const uint8_t* bytes, size_t size) : bytes_(bytes), size_(size) {}

    bool ok() const { return ok_; }
    void setMostSignificantFirst(bool value) { mostSignificantFirst_ = value; }

    uint8_t byte() {
        const uint8_t* at = take(1);
        return at ? at[0] : 0;
    }
    uint16_t card16() {
        const uint8_t* at = take(2);
        if (!at) return 0;
        return mostSignificantFirst_ ? uint16_t(at[0] << 8 | at[1]) : uint16_t(at[1] << 8 | at[0]);
    }
    uint32_t card32() {
        const uint8_t* at = take(4);
        if (!at) return 0;
        return mostSignificantFirst_
                   ? uint32_t(at[0]) << 24 | uint32_t(at[1]) << 16 | uint32_t(at[2]) << 8 | at[3]
                   : uint32_t(at[3]) << 24 | uint32_t(at[2]) << 16 | uint32_t(at[1]) << 8 | at[0];
    }
    // `length` bytes and the padding after them up to a multiple of four.
    const uint8_t* padded(size_t length) {
        const uint8_t* at = take(length);
        skip((4 - length % 4) % 4);
        return at;
    }
    void skip(size_t length) { take(length); }

  private:
    const uint8_t* take(size_t length) {
        if (!ok_ || length > size_ - position_) {
            ok_ = false;
            return nullptr;
        }
        const uint8_t* at = bytes_ + position_;
        position_ += length;
        return at;
    }

    const uint8_t* bytes_;
    size_t size_;
    size_t position_ = 0;
    bool ok_ = true;
    bool mostSignificantFirst_ = false;
};

constexpr uint8_t kLeastSignificantFirst = 0;
constexpr uint8_t kMostSignificantFirst = 1;

// Skips a value of the given type; false for a type the format does not know.
bool skipValue(Reader& reader, uint8_t type) {
    switch (type) {
    case kInteger:
        reader.skip(4);
        return true;
    case kString:
        reader.padded(reader.card32());
        return true;
    case kColour:
        reader.skip(8);
        return true;
    default:
        return false;
    }
}

} // namespace

std::optional<int32_t> findIntegerSetting(const uint8_t* bytes, size_t size, const char* name) {
    if (!bytes || !name) return std::nullopt;
    Reader reader(bytes, size);
    const uint8_t order = reader.byte();
    if (order != kLeastSignificantFirst && order != kMostSignificantFirst) return std::nullopt;
    reader.setMostSignificantFirst(order == kMostSignificantFirst);
    reader.skip(3);
    reader.card32(); // serial
    const uint32_t count = reader.card32();
    const size_t nameLength = std::strlen(name);
    // Each setting takes at least twelve bytes, so a count beyond what fits ends with the bytes.
    for (uint32_t index = 0; index < count && reader.ok(); ++index) {
        const uint8_t type = reader.byte();
        reader.skip(1);
        const uint16_t length = reader.card16();
        const uint8_t* settingName = reader.padded(length);
        reader.card32(); // serial of its last change
        if (!reader.ok()) break;
        const bool wanted = length == nameLength && std::memcmp(settingName, name, nameLength) == 0;
        if (wanted && type == kInteger) {
            const auto value = static_cast<int32_t>(reader.card32());
            if (reader.ok()) return value;
            break;
        }
        if (!skipValue(reader, type)) break;
    }
    return std::nullopt;
}

} // namespace platform::x11_detail
