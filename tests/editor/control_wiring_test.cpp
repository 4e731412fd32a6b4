// Proves the wiring between the controls and the effect's parameters: every way a user moves a
// slider or a knob (drag, wheel, arrow key, Control+click) sets the parameter and reaches the
// host as begin-edit, automate requests with the control's value, and end-edit, all with the
// parameter's index; a text typed into a value field does the same through one gesture that
// encloses its automate request; a parameter set by the host, a program change and an open
// after changes made while closed move the controls and their fields; and a closed editor
// ignores parameter changes.
#include <functional>

#include "editor_controls.h"
#include "toolkit/controls/knob.h"
#include "toolkit/controls/slider.h"

using namespace editor_tests;
using toolkit::CPoint;

namespace {

// The centre of a band's gain slider track and of its frequency knob, in frame coordinates.
CPoint sliderCentre(int32_t band) {
    // Band 2 gives (15 + 134 + 19, 270) = (168, 270).
    return CPoint(15 + 67 * band + 19, 270);
}
CPoint frequencyKnobCentre(int32_t band) {
    // Band 5 gives (5 + 335 + 27, 493) = (367, 493); band 5's frequency control carries tag 25.
    return CPoint(5 + 67 * band + 27, 466 + 27);
}

} // namespace

TEST_F(EditorControlsTest, DraggingBandTwosSliderToTheTopSetsTwentyFourDecibels) {
    // The pointer keeps its horizontal position and is dragged up to v = 60, which drives the
    // slider to its maximum.
    drag(sliderCentre(2), CPoint(sliderCentre(2).h, 60));
    EXPECT_EQ(tagged(2)->getValue(), 1.0f);
    EXPECT_EQ(effect->getParameter(2), 1.0f);
    char text[64];
    effect->getParameterText(2, text);
    EXPECT_STREQ(text, "24");
    // A drag may send several automate requests on the way, so only the first, the last two and a
    // count of at least three are checked.
    const std::vector<Request> requests = gestureRequests();
    ASSERT_GE(requests.size(), 3u);
    EXPECT_EQ(requests.front(), (Request{wire::request::kBeginEdit, 2, 0.0f}));
    EXPECT_EQ(requests[requests.size() - 2], (Request{wire::request::kAutomate, 2, 1.0f}));
    EXPECT_EQ(requests.back(), (Request{wire::request::kEndEdit, 2, 0.0f}));
    // The gain field of parameter 2 is tag 32, as every field's tag is its parameter's index plus
    // 30.
    EXPECT_EQ(shownText(32), "24 dB");
}

TEST_F(EditorControlsTest, TypedValuesReachTheEffectTheHostTheControlAndTheField) {
    constexpr float kUnchanged = -1000.0f;
    // The gain cases fit normalised = (dB + 36) / 60, so -12 gives 24 / 60 = 0.4 and 100 gives 136
    // / 60. Q fits (q - 0.5) / 19.5 and frequency fits (Hz - 20) / 19980.
    struct Case {
        int32_t tag;
        const char* typed;
        float normalised; // kUnchanged: the parameter keeps its value, no automate request
        const char* shown;
    } cases[] = {
        {30, "-12", 0.4f, "-12 dB"},
        {35, "100", 136.0f / 60.0f, "100 dB"}, // not limited to the range
        {36, "-40 dB", -4.0f / 60.0f, "-40 dB"},
        {38, "loud", 0.6f, "0 dB"},       // no number: 0 dB
        {39, "1e39", kUnchanged, "3 dB"}, // infinite in single precision
        {39, "nan", kUnchanged, "3 dB"},
        {40, "0.71", (0.71f - 0.5f) / 19.5f, "0.71"},
        {41, "0", 0.0f, "0.50"},   // clamped
        {42, "99", 1.0f, "20.00"}, // clamped
        {43, "narrow", kUnchanged, "7.33"},
        {50, "2.5k", (2500.0f - 20.0f) / 19980.0f, "2500 Hz"},
        {51, "440 Hz", (440.0f - 20.0f) / 19980.0f, "440 Hz"},
        {52, "25 kHz", 1.0f, "20000 Hz"},
        {53, "-5", 0.0f, "20 Hz"},
        {54, "high", kUnchanged, "8012 Hz"},
    };
    for (const Case& c : cases) {
        const int32_t index = c.tag - 30;
        // Each parameter starts from a known value, so a rejected text shows what was there
        // before. Tag 43 is index 13 and starts at 0.35: 0.5 + 0.35 * 19.5 = 7.325, shown as
        // "7.33". Tag 54 starts at 0.4: 20 + 0.4 * 19980 = 8012 Hz.
        effect->setParameter(index, 0.2f + 0.05f * float(index % 10));
        shownText(c.tag);
        const float before = effect->getParameter(index);
        host.requests.clear();
        typeInto(c.tag, c.typed);
        // A rejected text still makes a gesture with begin and end, but no automate request
        // between them.
        const float expected = c.normalised == kUnchanged ? before : c.normalised;
        EXPECT_EQ(effect->getParameter(index), expected) << c.typed;
        EXPECT_EQ(tagged(index)->getValue(), expected) << c.typed << ": the slider or knob";
        EXPECT_EQ(tagged(c.tag)->getValue(), expected) << c.typed << ": the field";
        std::vector<Request> gesture = {{wire::request::kBeginEdit, index, 0.0f}};
        if (c.normalised != kUnchanged)
            gesture.push_back({wire::request::kAutomate, index, expected});
        gesture.push_back({wire::request::kEndEdit, index, 0.0f});
        EXPECT_EQ(gestureRequests(), gesture) << c.typed;
        EXPECT_EQ(shownText(c.tag), c.shown) << c.typed;
    }
}

TEST_F(EditorControlsTest, EnterWithTheTextUnchangedChangesNothing) {
    // Parameter 3 still has the first program's 0 dB, which is 0.6, and the empty text leaves it
    // there.
    typeInto(33, "");
    EXPECT_EQ(gestureRequests(), (std::vector<Request>{{wire::request::kBeginEdit, 3, 0.0f}}))
        << "the end waits for a text that does not come";
    // With no text reported, the next idle closes the waiting gesture.
    editor->idle();
    EXPECT_EQ(gestureRequests(), (std::vector<Request>{{wire::request::kBeginEdit, 3, 0.0f},
                                                       {wire::request::kEndEdit, 3, 0.0f}}));
    EXPECT_EQ(effect->getParameter(3), 0.6f);
}

TEST_F(EditorControlsTest, AHostThatClosesTheEffectWhileHearingATypedValueIsHarmless) {
    // Resetting the effect from inside the automate request tears down its editor in the middle of
    // the typed value's handling.
    host.onRequest = [&](const HostRequest& request) {
        if (request.code == wire::request::kAutomate) effect.reset();
    };
    typeInto(31, "-6");
    EXPECT_EQ(effect, nullptr);
    // Every window and the edit box must be gone once the call returns.
    EXPECT_EQ(platform::headless::openWindowCount(), 0u);
    EXPECT_EQ(platform::headless::openEditBox(), nullptr);
}

TEST_F(EditorControlsTest, EveryUserChangeIsOneGestureOnTheParameter) {
    struct Gesture {
        const char* name;
        std::function<void(int32_t tag, CPoint at)> perform;
    } gestures[] = {
        {"drag", [this](int32_t, CPoint at) { drag(at, CPoint(at.h + 9, at.v - 30)); }},
        {"wheel",
         [](int32_t, CPoint at) {
             // The wheel event goes straight to the window. Its position is the frame point
             // shifted by kParentOrigin, so it lands on the same control that the drag uses.
             platform::Event turn{};
             turn.type = platform::EventType::Wheel;
             turn.position = platform::Point{kParentOrigin.x + at.h, kParentOrigin.y + at.v};
             turn.wheelDelta = 120;
             platform::headless::deliver(platform::headless::lastCreatedWindow(), turn);
         }},
        {"arrow key",
         [this](int32_t tag, CPoint) {
             // The arrow key acts on the focused view, so the target is focused first.
             frame->setFocusView(tagged(tag));
             KeyRecord up{0, 12, 0};
             editor->onKeyDown(up);
         }},
        {"control click",
         [this](int32_t, CPoint at) {
             // The headless input state matches the click's button and modifier while the click is
             // handled. It is cleared afterwards so the next gesture starts with nothing held.
             platform::InputState down{};
             down.primaryButton = true;
             down.control = true;
             platform::headless::setInput(down);
             frame->onMouseDown(nullptr, at, toolkit::kButtonLeft | toolkit::kModControl);
             platform::headless::setInput(platform::InputState{});
         }},
    };
    struct Target {
        int32_t tag;
        CPoint at;
    } targets[] = {{2, sliderCentre(2)}, {25, frequencyKnobCentre(5)}};
    for (const Target& target : targets) {
        for (const Gesture& gesture : gestures) {
            // 0.2 is the starting value, so a gesture that moves nothing fails the EXPECT_NE
            // below.
            effect->setParameter(target.tag, 0.2f);
            host.requests.clear();
            gesture.perform(target.tag, target.at);
            const float value = tagged(target.tag)->getValue();
            EXPECT_NE(value, 0.2f) << gesture.name << " on " << target.tag;
            EXPECT_EQ(effect->getParameter(target.tag), value) << gesture.name;
            const std::vector<Request> requests = gestureRequests();
            ASSERT_GE(requests.size(), 3u) << gesture.name << " on " << target.tag;
            EXPECT_EQ(requests.front(), (Request{wire::request::kBeginEdit, target.tag, 0.0f}))
                << gesture.name;
            EXPECT_EQ(requests.back(), (Request{wire::request::kEndEdit, target.tag, 0.0f}))
                << gesture.name;
            // Everything between the begin and the end must be an automate request for this
            // parameter.
            for (size_t i = 1; i + 1 < requests.size(); ++i)
                EXPECT_EQ(requests[i].code == wire::request::kAutomate &&
                              requests[i].index == target.tag,
                          true)
                    << gesture.name << " request " << i;
            // The last automate request carries the value the control ended on.
            EXPECT_EQ(requests[requests.size() - 2].value, value) << gesture.name;
        }
    }
}

TEST_F(EditorControlsTest, TheHostSettingAParameterMovesItsControlAndNothingGoesBack) {
    EXPECT_TRUE(editor->isOpen());
    EffectRecord* record = effect->getEffectRecord();
    // Going through the effect record is the host's path. At 0.5, frequency parameter 25 is 20 +
    // 0.5 * 19980 = 10010 Hz in field 55.
    record->setParameter(record, 25, 0.5f);
    EXPECT_EQ(tagged(25)->getValue(), 0.5f);
    EXPECT_EQ(shownText(55), "10010 Hz");
    record->setParameter(record, 7, 0.25f);
    EXPECT_EQ(tagged(7)->getValue(), 0.25f);
    // A value set by the host must not come back as a gesture.
    EXPECT_TRUE(gestureRequests().empty());
}

TEST_F(EditorControlsTest, AProgramChangeMovesEveryControl) {
    const std::vector<float> curve = designedCurve();
    // Program 3 is given the designed curve. Program 0 must differ at every index, so the switch
    // back to program 3 moves every control.
    effect->selectProgram(3);
    for (int32_t i = 0; i < 30; ++i)
        effect->setParameter(i, curve[i]);
    effect->selectProgram(0);
    for (int32_t i = 0; i < 30; ++i)
        ASSERT_NE(tagged(i)->getValue(), curve[i]) << i;
    effect->selectProgram(3);
    for (int32_t i = 0; i < 30; ++i) {
        EXPECT_EQ(tagged(i)->getValue(), effect->getParameter(i)) << i;
        // Fields 30 to 59 follow their parameters too.
        EXPECT_EQ(tagged(30 + i)->getValue(), effect->getParameter(i)) << i;
        EXPECT_NEAR(tagged(i)->getValue(), curve[i], 1e-6) << i;
    }
}

TEST_F(EditorControlsTest, AClosedEditorIgnoresParametersAndReadsThemAtTheNextOpen) {
    // Changes made while the editor is closed reach no control. Parameter 14 is set after program
    // 1 is selected, so it belongs to that program.
    editor->close();
    effect->setParameter(4, 0.3f);
    effect->selectProgram(1);
    effect->setParameter(14, 0.9f);
    EXPECT_FALSE(editor->isOpen());
    // The new open must read every current value from the effect.
    frame = openEditor();
    for (int32_t i = 0; i < 30; ++i) {
        EXPECT_EQ(tagged(i)->getValue(), effect->getParameter(i)) << i;
        EXPECT_EQ(tagged(30 + i)->getValue(), effect->getParameter(i)) << i;
    }
    EXPECT_NEAR(tagged(14)->getValue(), 0.9f, 1e-6);
}

TEST_F(EditorControlsTest, AFreshEditorShowsTheEffectsCurrentValues) {
    // Right after construction the effect's values are the first program's: 0 dB and Q 10 in
    // every band, 20 Hz doubling band by band.
    for (int32_t b = 0; b < 10; ++b) {
        // A gain of 0.6 is 0 dB under (dB + 36) / 60.
        EXPECT_EQ(tagged(b)->getValue(), 0.6f) << b;
        EXPECT_EQ(tagged(10 + b)->getValue(), effect->getParameter(10 + b)) << b;
        // Band 3's frequency, for example, is 20 * 8 = 160 Hz, which is 140 / 19980.
        EXPECT_NEAR(tagged(20 + b)->getValue(), (20.0f * float(1 << b) - 20.0f) / 19980.0f, 1e-6)
            << b;
    }
}

TEST_F(EditorControlsTest, AValueFieldsGestureReachesTheHostUnderItsParameter) {
    struct Case {
        int32_t tag;
        int32_t index;
    } cases[] = {{30, 0}, {39, 9}, {45, 15}, {59, 29}, {7, 7}, {25, 25}};
    for (const Case& c : cases) {
        host.requests.clear();
        frame->beginParameterEdit(c.tag);
        frame->endParameterEdit(c.tag);
        // The idle releases the end that a field holds back while it waits for its text.
        editor->idle();
        EXPECT_EQ(gestureRequests(),
                  (std::vector<Request>{{wire::request::kBeginEdit, c.index, 0.0f},
                                        {wire::request::kEndEdit, c.index, 0.0f}}))
            << c.tag;
    }
}

// A field reports its typed text after it ends its edit; the end waits for that report, or
// for whatever comes first of the next idle, the next gesture and the close.
TEST_F(EditorControlsTest, AFieldsEndOfEditWaitsForTheTypedTextButNotLonger) {
    frame->beginParameterEdit(45);
    frame->endParameterEdit(45);
    // Field 45 (parameter 15) holds back its end while it waits for the typed text.
    EXPECT_EQ(gestureRequests(), (std::vector<Request>{{wire::request::kBeginEdit, 15, 0.0f}}));
    // Beginning the next gesture sends the held end before its own begin. The slider's end follows
    // at once because it waits for nothing.
    frame->beginParameterEdit(2);
    frame->endParameterEdit(2);
    frame->beginParameterEdit(31);
    frame->endParameterEdit(31);
    // Closing the editor sends the end that field 31 (parameter 1) still holds.
    editor->close();
    EXPECT_EQ(gestureRequests(), (std::vector<Request>{{wire::request::kBeginEdit, 15, 0.0f},
                                                       {wire::request::kEndEdit, 15, 0.0f},
                                                       {wire::request::kBeginEdit, 2, 0.0f},
                                                       {wire::request::kEndEdit, 2, 0.0f},
                                                       {wire::request::kBeginEdit, 1, 0.0f},
                                                       {wire::request::kEndEdit, 1, 0.0f}}));
}
