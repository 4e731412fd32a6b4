// Drives the editor's value fields on the headless back end with whatever a user and a host could
// do, through the effect's record: clicks into any value field or anywhere else in the editor,
// with any modifiers; typed characters (digits, signs, points, exponents, the kilo suffix,
// letters, any Windows-1252 byte); the edit box's keys (Backspace, Delete, the arrows, Home,
// End); Enter and the loss of focus; the host's key requests (Tab, arrows, Escape, anything);
// the host's idle, automation and program changes; the editor closed and opened again in the
// middle of an edit. After every action every parameter is finite, and every Q and frequency
// lies in its range, as the host reads it (normalised) and as the current program holds it
// (plain). A breach aborts; the sanitizers catch everything else.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "editor/editor.h"
#include "engine/tarvic.h"
#include "engine/tarvic_program.h"
#include "host/entry.h"
#include "platform/headless/headless.h"
#include "tests/support/interface_numbers.h"
#include "toolkit/controls/control.h"
#include "toolkit/views/frame.h"

namespace {

class Reader {
  public:
    Reader(const uint8_t* data, size_t size) : data(data), size(size) {}
    bool empty() const { return at >= size; }
    uint8_t byte() { return at < size ? data[at++] : 0; }
    uint16_t word() { return uint16_t(byte() | byte() << 8); }

  private:
    const uint8_t* data;
    size_t size;
    size_t at = 0;
};

void failWhen(bool failed, const char* what, int32_t index = -1) {
    if (!failed) return;
    std::fprintf(stderr, "fuzz check failed: %s (%d)\n", what, index);
    std::abort();
}

intptr_t fuzzHost(EffectRecord*, int32_t code, int32_t, intptr_t, void*, float) {
    return code == wire::request::kVersion ? wire::kInterfaceVersion : 0;
}

int parentWindow = 0; // the host's window handle; only its address counts

intptr_t dispatch(EffectRecord* record, int32_t opcode, int32_t index = 0, intptr_t value = 0,
                  void* ptr = nullptr, float option = 0.0f) {
    return record->dispatcher(record, opcode, index, value, ptr, option);
}

toolkit::CFrame* frameOf(EffectRecord* record) {
    return static_cast<Editor*>(static_cast<Tarvic*>(record->object)->getEditor())->getFrame();
}

// Where the control with this tag lies in the frame, or false when the editor is closed.
bool areaOfTag(EffectRecord* record, int32_t tag, toolkit::CRect& area) {
    toolkit::CFrame* frame = frameOf(record);
    for (int32_t i = 0; frame && i < frame->countViews(); ++i) {
        auto* control = dynamic_cast<toolkit::CControl*>(frame->getView(i));
        if (control && control->getTag() == tag) {
            control->getViewSize(area);
            return true;
        }
    }
    return false;
}

// A press of the left button with the modifiers of `bits`, handed out at the host's next idle.
void press(EffectRecord* record, int32_t h, int32_t v, uint8_t bits) {
    toolkit::CFrame* frame = frameOf(record);
    if (!frame) return;
    platform::Event event{};
    event.type = platform::EventType::ButtonPress;
    event.position = platform::Point{h, v};
    event.pressState =
        platform::InputState{true, false, false, bool(bits & 1), bool(bits & 2), bool(bits & 4)};
    event.pressStateKnown = true;
    platform::headless::post(frame->platformWindow(), event);
    dispatch(record, wire::op::kEditorIdle);
}

void clickField(EffectRecord* record, Reader& in) {
    const int32_t tag = 30 + in.byte() % 30;
    const uint8_t spot = in.byte();
    toolkit::CRect area;
    if (!areaOfTag(record, tag, area)) return;
    // Anywhere inside the field, mostly without modifiers.
    const int32_t h = area.left + spot % std::max(1, area.width());
    const int32_t v = area.top + (spot >> 4) % std::max(1, area.height());
    press(record, h, v, in.byte() % 16 == 0 ? in.byte() : 0);
}

// Characters a user types into a number: digits, signs, points, exponents, the kilo suffix,
// units and words that strtod knows; or any byte at all.
char typedCharacter(Reader& in) {
    static const char kUsual[] = "0123456789.-+eEkK ,dBHzinfatyxINFAN";
    const uint8_t pick = in.byte();
    if (pick < 0xC0) return kUsual[pick % (sizeof kUsual - 1)];
    return char(in.byte());
}

// A key through the host's key request (the editor's focus view, Tab, arrows and the rest).
void hostKey(EffectRecord* record, Reader& in) {
    static const uint8_t kKeys[] = {0,
                                    1,
                                    wire::vkey::kTab,
                                    4,
                                    19,
                                    23,
                                    wire::vkey::kLeft,
                                    wire::vkey::kUp,
                                    wire::vkey::kRight,
                                    wire::vkey::kDown};
    const uint8_t pick = in.byte();
    const uint8_t key = pick < 0xF0 ? kKeys[pick % sizeof kKeys] : in.byte();
    const int32_t character = in.byte() % 4 == 0 ? typedCharacter(in) : 0;
    const float modifiers = float(in.byte() % 16);
    dispatch(record, wire::op::kEditorKeyDown, character, key, nullptr, modifiers);
    dispatch(record, wire::op::kEditorKeyUp, character, key, nullptr, modifiers);
}

void typeCharacters(EffectRecord* record, Reader& in) {
    std::string typed;
    for (int count = in.byte() % 8 + 1; count > 0; --count)
        typed += typedCharacter(in);
    if (platform::EditBox* box = platform::headless::openEditBox())
        platform::headless::typeInto(box, typed);
    else
        dispatch(record, wire::op::kEditorKeyDown, static_cast<unsigned char>(typed[0]), 0);
}

void editingKey(EffectRecord* record, Reader& in) {
    const uint8_t key = in.byte() % 6;
    if (platform::EditBox* box = platform::headless::openEditBox())
        platform::headless::pressEditKey(box, static_cast<platform::headless::EditKey>(key));
    else
        dispatch(record, wire::op::kEditorKeyDown, 0, wire::vkey::kLeft + key % 4);
}

// The box's notice, handed out at the host's next idle as the box's window delivers it.
void endEdit(EffectRecord* record, platform::EditBoxEvent event) {
    if (platform::EditBox* box = platform::headless::openEditBox())
        platform::headless::post(box, event);
    dispatch(record, wire::op::kEditorIdle);
}

void checkParameters(EffectRecord* record) {
    for (int32_t i = 0; i < 30; ++i) {
        const float value = record->getParameter(record, i);
        failWhen(!std::isfinite(value), "parameter not finite", i);
        if (i >= 10) failWhen(value < 0.0f || value > 1.0f, "Q or frequency out of range", i);
    }
    void* chunk = nullptr;
    const intptr_t size = dispatch(record, wire::op::kGetChunk, 1, 0, &chunk);
    failWhen(size != intptr_t(sizeof(TarvicProgram)) || !chunk, "program chunk");
    TarvicProgram program;
    std::memcpy(static_cast<void*>(&program), chunk, sizeof program);
    for (int32_t b = 0; b < 10; ++b) {
        const EqBand& band = program.bands[b];
        failWhen(!std::isfinite(band.gain), "gain not finite", b);
        failWhen(!(band.q >= 0.5f && band.q <= 20.0f), "Q out of range", b);
        failWhen(!(band.frequency >= 20.0f && band.frequency <= 20000.0f), "frequency out of range",
                 b);
    }
}

void act(EffectRecord* record, Reader& in) {
    switch (in.byte() % 12) {
    case 0:
    case 1:
        clickField(record, in);
        break;
    case 2:
    case 3:
        typeCharacters(record, in);
        break;
    case 4:
        editingKey(record, in);
        break;
    case 5:
        endEdit(record, platform::EditBoxEvent::Enter);
        break;
    case 6:
        endEdit(record, platform::EditBoxEvent::FocusLost);
        break;
    case 7: { // anywhere in the editor: a control, the background, a field
        const int32_t h = in.word() % 673, v = in.word() % 708;
        press(record, h, v, in.byte());
        break;
    }
    case 8:
        hostKey(record, in);
        break;
    case 9: // the host's automation, within the range, or a program change
        if (in.byte() & 1)
            record->setParameter(record, in.byte() % 30, float(in.word()) / 65535.0f);
        else
            dispatch(record, wire::op::kSetProgram, 0, in.byte() % 16);
        break;
    case 10:
        platform::headless::advanceClock(in.byte());
        dispatch(record, wire::op::kEditorIdle);
        break;
    case 11: // the host closes the editor, mid-edit or not, and opens it again
        dispatch(record, wire::op::kEditorClose);
        if (in.byte() % 4 != 0) dispatch(record, wire::op::kEditorOpen, 0, 0, &parentWindow);
        break;
    }
}

} // namespace

// One effect for the whole run: its background picture is decoded once, which a new effect per
// input would repeat. Each input finds it as a new one would be after a program selection: the
// bank it was created with, program 0 selected, the editor opened afresh.
EffectRecord* effectAsNew() {
    static EffectRecord* record = nullptr;
    static std::vector<uint8_t> freshBank;
    if (!record) {
        record = VSTPluginMain(&fuzzHost);
        failWhen(!record, "no effect");
        void* chunk = nullptr;
        const intptr_t size = dispatch(record, wire::op::kGetChunk, 0, 0, &chunk);
        const auto* bytes = static_cast<const uint8_t*>(chunk);
        freshBank.assign(bytes, bytes + size);
    }
    dispatch(record, wire::op::kSetChunk, 0, intptr_t(freshBank.size()), freshBank.data());
    dispatch(record, wire::op::kSetProgram, 0, 0);
    return record;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    platform::headless::reset();
    platform::headless::placeParent(&parentWindow, platform::Point{100, 100});
    EffectRecord* record = effectAsNew();
    dispatch(record, wire::op::kEditorOpen, 0, 0, &parentWindow);
    dispatch(record, wire::op::kEditorIdle); // the first paint
    Reader in(data, size);
    while (!in.empty()) {
        act(record, in);
        checkParameters(record);
    }
    dispatch(record, wire::op::kEditorClose);
    checkParameters(record);
    failWhen(platform::headless::openWindowCount() != 0, "a window left open");
    failWhen(platform::headless::openEditBox() != nullptr, "an edit box left open");
    return 0;
}
