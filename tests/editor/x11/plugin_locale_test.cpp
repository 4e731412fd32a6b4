// Proves that the built plug-in's numbers do not follow the host's locale. Like the Qt- and
// GTK-based hosts, this test calls setlocale(LC_ALL, "") with the environment naming German,
// whose decimal point is a comma, before it loads the plug-in; it then reaches the plug-in only
// through its record and real input. The thirty parameters' texts are byte for byte those of the
// "C" locale, the editor shows exactly the headless rendering made under the "C" locale, and
// values typed into the fields with either a point or a comma mean the same.
#include <X11/keysym.h>
#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "engine/tarvic.h"
#include "tests/editor/x11/plugin_gestures.h"
#include "tests/editor/x11/plugin_session.h"
#include "tests/platform/x11/test_host.h"

namespace {

using namespace plugin_session;

constexpr int kParentX = 40, kParentY = 30;
constexpr const char* kGerman = "de_DE.UTF-8";

std::vector<std::string> parameterTexts(EffectRecord* effect) {
    std::vector<std::string> texts;
    for (int32_t index = 0; index < 30; ++index) {
        char text[64] = {};
        effect->dispatcher(effect, wire::op::kGetParameterText, index, 0, text, 0.0f);
        texts.push_back(text);
    }
    return texts;
}

// A curve whose texts hold decimals: Q 1.25, 0.71, 12.5 and so on.
void setCurve(EffectRecord* effect) {
    for (int32_t band = 0; band < 10; ++band) {
        effect->setParameter(effect, band, 0.1f * float(band) + 0.03f);
        effect->setParameter(effect, 10 + band, 0.0137f * float(band + 1));
        effect->setParameter(effect, 20 + band, 0.0913f * float(band + 1));
    }
}

// The normalised value the field of `index` sets for a typed plain value, as the editor
// computes it in single precision.
float normalisedOf(float typed, float minimum, float maximum) {
    return (typed - minimum) / (maximum - minimum);
}

class PluginLocaleTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        setenv("LC_ALL", kGerman, 1);
        hostLocale = std::setlocale(LC_ALL, "");
    }
    void SetUp() override {
        ASSERT_NE(hostLocale, nullptr) << kGerman << " is not installed (set-up generates it)";
        ASSERT_STREQ(std::localeconv()->decimal_point, ",") << "the host's locale is German";
        effect = createEffect();
        ASSERT_NE(effect, nullptr);
    }
    void TearDown() override {
        if (!effect) return;
        dispatch(effect, wire::op::kEditorClose);
        dispatch(effect, wire::op::kClose);
    }
    void openEditor() {
        parent = host.createParent(kParentX, kParentY, kWidth, kHeight);
        ASSERT_EQ(dispatch(effect, wire::op::kEditorOpen, x11_test::TestHost::handle(parent)), 1);
    }
    // Clicks the field centred at (h, v) of the editor, types `keys` and Enter.
    void typeInto(int h, int v, std::initializer_list<KeySym> keys) {
        host.movePointer(kParentX + h, kParentY + v);
        host.clickButton(1);
        ASSERT_TRUE(idleUntil({effect}, [&] {
            return windowsInTheEditor(host.display(), parent) == 1;
        })) << "the click opened an edit box";
        for (KeySym key : keys)
            host.typeKey(key);
        host.typeKey(XK_Return);
        ASSERT_TRUE(idleUntil({effect}, [&] {
            return windowsInTheEditor(host.display(), parent) == 0;
        })) << "Enter ended the edit";
    }
    float value(int32_t index) { return effect->getParameter(effect, index); }

    static const char* hostLocale;
    x11_test::TestHost host;
    ::Window parent = 0;
    EffectRecord* effect = nullptr;
};

const char* PluginLocaleTest::hostLocale = nullptr;

} // namespace

TEST_F(PluginLocaleTest, ParameterTextsAreTheSameAsInTheCLocale) {
    setCurve(effect);
    const std::vector<std::string> german = parameterTexts(effect);
    std::setlocale(LC_ALL, "C");
    const std::vector<std::string> plain = parameterTexts(effect);
    std::setlocale(LC_ALL, "");
    EXPECT_EQ(german, plain);
    EXPECT_EQ(german[10], "0.77") << "a Q with its decimals";
}

TEST_F(PluginLocaleTest, TheEditorShowsWhatItShowsInTheCLocale) {
    setCurve(effect);
    std::setlocale(LC_ALL, "C");
    const Picture expected = headlessRendering([](Tarvic& e) {
        for (int32_t band = 0; band < 10; ++band) {
            e.setParameter(band, 0.1f * float(band) + 0.03f);
            e.setParameter(10 + band, 0.0137f * float(band + 1));
            e.setParameter(20 + band, 0.0913f * float(band + 1));
        }
    });
    std::setlocale(LC_ALL, "");
    openEditor();
    idleUntil({effect},
              [&] { return differing(windowPicture(host.display(), parent), expected) == 0; });
    EXPECT_EQ(differing(windowPicture(host.display(), parent), expected), 0u);
}

TEST_F(PluginLocaleTest, TypedPointsAndCommasAreDecimalPoints) {
    openEditor();
    // Band 0's fields: gain at (34, 423), frequency at (33, 543), Q at (33, 663); each band 67
    // pixels further right.
    typeInto(33, 543, {XK_2, XK_period, XK_5, XK_k});
    EXPECT_EQ(value(20), normalisedOf(2500.0f, 20.0f, 20000.0f)) << "2.5k";
    typeInto(33 + 67, 543, {XK_2, XK_comma, XK_5, XK_k});
    EXPECT_EQ(value(21), normalisedOf(2500.0f, 20.0f, 20000.0f)) << "2,5k";
    typeInto(33, 663, {XK_1, XK_period, XK_5});
    EXPECT_EQ(value(10), normalisedOf(1.5f, 0.5f, 20.0f)) << "1.5";
    typeInto(33 + 67, 663, {XK_1, XK_comma, XK_2, XK_5});
    EXPECT_EQ(value(11), normalisedOf(1.25f, 0.5f, 20.0f)) << "1,25";
    typeInto(34, 423, {XK_minus, XK_4, XK_period, XK_5});
    EXPECT_EQ(value(0), normalisedOf(-4.5f, -36.0f, 24.0f)) << "-4.5";
    typeInto(34 + 67, 423, {XK_minus, XK_4, XK_comma, XK_5});
    EXPECT_EQ(value(1), normalisedOf(-4.5f, -36.0f, 24.0f)) << "-4,5";
}
