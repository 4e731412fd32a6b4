// Renders the whole opened editor, as the window shows it after its first paint, and compares
// it with committed reference pictures: a fresh effect, and the effect after selecting a
// program that holds a designed curve. On a difference the rendered picture and one with the
// differing pixels in red are saved next to the test binary. TARVIC_UPDATE_GOLDEN=1 rewrites
// the references after an intended change; look at them before committing.
#include <cstdlib>
#include <string>

#include "editor_fixture.h"

using namespace editor_tests;

namespace {

struct BandSetting {
    float gain, q, frequency;
};

// A mastering curve: a lift of the lows, a cut of the mud and the harshness, air on top.
constexpr BandSetting kCurve[10] = {
    {4.0f, 0.7f, 30.0f},    {2.0f, 1.0f, 80.0f},    {-3.0f, 1.4f, 250.0f},  {-1.5f, 2.0f, 500.0f},
    {0.0f, 1.0f, 1000.0f},  {2.0f, 1.5f, 2500.0f},  {-4.0f, 4.0f, 4000.0f}, {1.0f, 1.0f, 6000.0f},
    {3.0f, 0.8f, 10000.0f}, {5.0f, 0.7f, 16000.0f},
};
constexpr int32_t kCurveProgram = 5;

class EditorGoldenTest : public EditorTest {
  protected:
    void expectMatches(const std::string& name) {
        openEditor();
        platform::dispatchOnePendingPaint(platform::headless::lastCreatedWindow());
        platform::Device* shown = windowPixels();
        const std::string reference = std::string(TARVIC_GOLDEN_DIR) + "/" + name + ".png";
        const std::string actual = std::string(TARVIC_TEST_OUTPUT_DIR) + "/" + name + "_actual.png";
        const std::string diff = std::string(TARVIC_TEST_OUTPUT_DIR) + "/" + name + "_diff.png";
        if (std::getenv("TARVIC_UPDATE_GOLDEN")) {
            ASSERT_TRUE(platform::inspect::writePng(shown, reference));
        }
        platform::Device* expected = platform::inspect::readPng(reference);
        ASSERT_NE(expected, nullptr) << "no reference picture at " << reference
                                     << "; run with TARVIC_UPDATE_GOLDEN=1 to create it";
        const int32_t differing = platform::inspect::writeDifference(shown, expected, 2, diff);
        if (differing != 0) platform::inspect::writePng(shown, actual);
        EXPECT_EQ(differing, 0) << differing << " pixels differ from " << reference
                                << " by more than 2 in a channel; rendered: " << actual
                                << ", differences in red: " << diff;
        platform::destroyMemoryDevice(expected);
    }
};

} // namespace

TEST_F(EditorGoldenTest, AFreshEffect) {
    expectMatches("editor_fresh");
}

TEST_F(EditorGoldenTest, AProgramWithADesignedCurve) {
    effect->selectProgram(kCurveProgram);
    for (int32_t band = 0; band < 10; ++band) {
        const BandSetting& s = kCurve[band];
        effect->setParameter(band, (s.gain + 36.0f) / 60.0f);
        effect->setParameter(10 + band, (s.q - 0.5f) / 19.5f);
        effect->setParameter(20 + band, (s.frequency - 20.0f) / 19980.0f);
    }
    effect->selectProgram(0);
    effect->selectProgram(kCurveProgram);
    expectMatches("editor_curve");
}

// Typed gains below the range: at -40 dB the handle is cut off at the end of the track, at
// -60 dB (where the cut-off handle would turn inside out) it is whole at the end.
TEST_F(EditorGoldenTest, GainsTypedBelowTheRange) {
    effect->setParameter(1, (-40.0f + 36.0f) / 60.0f);
    effect->setParameter(2, (-60.0f + 36.0f) / 60.0f);
    expectMatches("editor_below_range");
}
