// The double-click time from the desktop's XSETTINGS manager: the property's format read in both
// byte orders with every length checked, and a manager written here (a connection of its own
// owning the settings selection) whose setting the back end reads, or 400 ms without one.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/x11/x11.h"
#include "platform/x11/xsettings.h"
#include "tests/platform/x11/test_host.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Writes a settings property in the given byte order.
class SettingsWriter {
  public:
    // Byte order is fixed per writer and applies to every number written, including the header.
    explicit SettingsWriter(bool mostSignificantFirst) : msb_(mostSignificantFirst) {}

    // Type 0: header, then the 32-bit value.
    SettingsWriter& integer(const std::string& name, int32_t value) {
        header(0, name);
        card32(static_cast<uint32_t>(value));
        ++count_;
        return *this;
    }
    // Type 1: header, then the 32-bit length and the value padded to 4 bytes.
    SettingsWriter& string(const std::string& name, const std::string& value) {
        header(1, name);
        card32(static_cast<uint32_t>(value.size()));
        padded(value);
        ++count_;
        return *this;
    }
    // Type 2: header, then four 16-bit channels.
    SettingsWriter& colour(const std::string& name) {
        header(2, name);
        for (int channel = 0; channel < 4; ++channel)
            card16(0x8000);
        ++count_;
        return *this;
    }
    // The count is a parameter, so tests can claim more or fewer settings than were written. The
    // header is 12 bytes: order byte and 3 padding, serial, count.
    Bytes bytes(uint32_t claimedCount) const {
        // Order byte: 1 for most significant first, 0 for least.
        Bytes all{static_cast<uint8_t>(msb_ ? 1 : 0), 0, 0, 0};
        appendCard32(all, 7); // serial
        appendCard32(all, claimedCount);
        all.insert(all.end(), body_.begin(), body_.end());
        return all;
    }
    Bytes bytes() const { return bytes(count_); }

  private:
    // Type, a padding byte, the 16-bit name length, the padded name, then a 32-bit serial.
    void header(uint8_t type, const std::string& name) {
        body_.push_back(type);
        body_.push_back(0);
        card16(static_cast<uint16_t>(name.size()));
        padded(name);
        card32(3); // serial of the last change
    }
    void padded(const std::string& text) {
        body_.insert(body_.end(), text.begin(), text.end());
        // Pads to a multiple of 4. "Net/DoubleClickTime" has 19 bytes: (4 - 3) % 4 = 1 zero byte;
        // a 16-byte name gets none.
        body_.resize(body_.size() + (4 - text.size() % 4) % 4, 0);
    }
    void card16(uint16_t value) {
        const uint8_t high = value >> 8, low = value & 0xFF;
        body_.push_back(msb_ ? high : low);
        body_.push_back(msb_ ? low : high);
    }
    void card32(uint32_t value) { appendCard32(body_, value); }
    void appendCard32(Bytes& to, uint32_t value) const {
        for (int i = 0; i < 4; ++i) {
            // Most significant first takes shifts 24, 16, 8, 0; least significant first takes 0,
            // 8, 16, 24.
            const int shift = msb_ ? 24 - 8 * i : 8 * i;
            to.push_back(static_cast<uint8_t>(value >> shift));
        }
    }

    bool msb_;
    Bytes body_;
    // How many settings were actually written; bytes() without an argument claims this count.
    uint32_t count_ = 0;
};

constexpr const char* kName = "Net/DoubleClickTime";

std::optional<int32_t> find(const Bytes& bytes) {
    return platform::x11_detail::findIntegerSetting(bytes.data(), bytes.size(), kName);
}

TEST(XSettingsFormat, FindsTheIntegerInEitherByteOrderAfterOtherSettings) {
    for (const bool msb : {false, true}) {
        SCOPED_TRACE(msb ? "most significant first" : "least significant first");
        const Bytes bytes = SettingsWriter(msb)
                                .string("Net/ThemeName", "Adwaita")
                                .colour("Gtk/Colour")
                                .integer("Net/DoubleClick", 1) // a prefix of the name
                                .integer(kName, 321)
                                .bytes();
        EXPECT_EQ(find(bytes), std::optional<int32_t>(321));
        // A negative value comes back with its sign.
        EXPECT_EQ(find(SettingsWriter(msb).integer(kName, -5).bytes()), std::optional<int32_t>(-5));
    }
}

TEST(XSettingsFormat, MalformedOrMissingGivesNothing) {
    const Bytes good =
        SettingsWriter(false).string("Net/ThemeName", "Adwaita").integer(kName, 250).bytes();
    ASSERT_EQ(find(good), std::optional<int32_t>(250));
    Bytes badOrder = good;
    // Neither 0 nor 1, so no byte order applies.
    badOrder[0] = 2;
    Bytes nameTooLong = SettingsWriter(false).integer(kName, 250).bytes();
    // Offset 12 is the first setting, so 14 is the low byte of its name length in this order. 255
    // reaches past the end of the buffer.
    nameTooLong[12 + 2] = 0xFF; // the name's length, past the end
    Bytes stringTooLong = good;
    // 12 header + 4 (type, pad, length) + 16 ("Net/ThemeName" padded) + 4 serial = 36: the low
    // byte of the string's value length, made 255.
    stringTooLong[12 + 4 + 16 + 4] = 0xFF; // the theme name's value length
    Bytes unknownType = good;
    // The first setting's type byte.
    unknownType[12] = 9;
    struct Case {
        const char* what;
        Bytes bytes;
        std::optional<int32_t> found;
    };
    const Case cases[] = {
        {"empty", Bytes{}, std::nullopt},
        {"shorter than its header", Bytes{0, 0, 0}, std::nullopt},
        {"no such byte order", badOrder, std::nullopt},
        {"a name past the end", nameTooLong, std::nullopt},
        {"a string past the end", stringTooLong, std::nullopt},
        {"a type the format lacks", unknownType, std::nullopt},
        {"the value cut short", Bytes(good.begin(), good.end() - 1), std::nullopt},
        {"counted out before it", SettingsWriter(false).integer(kName, 250).bytes(0), std::nullopt},
        {"a string, not an integer", SettingsWriter(false).string(kName, "250").bytes(),
         std::nullopt},
        {"only another setting", SettingsWriter(false).integer("Net/CursorBlinkTime", 1).bytes(),
         std::nullopt},
        // The count claims more than there is: what lies before the end is still read.
        {"more counted than there is", SettingsWriter(true).integer(kName, 250).bytes(1000000),
         250},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(find(c.bytes), c.found) << c.what;
    }
    // A null pointer gives nothing even with a nonzero size.
    EXPECT_FALSE(platform::x11_detail::findIntegerSetting(nullptr, 10, kName));
}

// A settings manager of its own connection: owns _XSETTINGS_S0 with a window holding the
// settings property, as a desktop's manager does.
class FakeManager {
  public:
    // The window holds the bytes as the 8-bit _XSETTINGS_SETTINGS property, then the connection
    // takes the selection. XSync makes the server finish both before the back end looks.
    explicit FakeManager(const Bytes& settings) : display_(XOpenDisplay(nullptr)) {
        if (!display_) return;
        window_ = XCreateSimpleWindow(display_, DefaultRootWindow(display_), 0, 0, 1, 1, 0, 0, 0);
        const Atom settingsAtom = XInternAtom(display_, "_XSETTINGS_SETTINGS", False);
        XChangeProperty(display_, window_, settingsAtom, settingsAtom, 8, PropModeReplace,
                        settings.data(), static_cast<int>(settings.size()));
        XSetSelectionOwner(display_, XInternAtom(display_, "_XSETTINGS_S0", False), window_,
                           CurrentTime);
        XSync(display_, False);
    }
    ~FakeManager() {
        if (display_) XCloseDisplay(display_); // the selection goes with the connection
    }
    bool running() const { return display_ != nullptr; }

  private:
    Display* display_;
    ::Window window_ = 0;
};

struct ManagerCase {
    const char* what;
    Bytes settings;
    // The double-click time doubleClickTime() must return while this manager runs.
    uint32_t expected;
};

TEST(DoubleClickTime, ComesFromTheSettingsManagerElse400) {
    const ManagerCase cases[] = {
        {"least significant first", SettingsWriter(false).integer(kName, 321).bytes(), 321},
        {"most significant first",
         SettingsWriter(true).string("Net/ThemeName", "Adwaita").integer(kName, 650).bytes(), 650},
        {"no such setting", SettingsWriter(false).integer("Net/CursorBlinkTime", 1).bytes(), 400},
        {"malformed", Bytes{0, 0, 0, 0, 1, 0, 0, 0, 9, 0, 0}, 400},
        {"zero", SettingsWriter(false).integer(kName, 0).bytes(), 400},
        {"negative", SettingsWriter(true).integer(kName, -300).bytes(), 400},
        {"absurdly long", SettingsWriter(false).integer(kName, 1000000).bytes(), 400},
    };
    x11_test::TestHost host; // the server is there
    // No one owns the selection yet.
    EXPECT_EQ(platform::doubleClickTime(), 400u) << "no manager";
    for (const ManagerCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case's manager is destroyed at the end of its iteration, releasing the selection
        // before the next one takes it.
        FakeManager manager(c.settings);
        ASSERT_TRUE(manager.running());
        EXPECT_EQ(platform::doubleClickTime(), c.expected);
    }
    EXPECT_EQ(platform::doubleClickTime(), 400u) << "the manager has gone";
    EXPECT_FALSE(platform::x11::connectionOpen()) << "each read gave its connection back";
}

} // namespace
