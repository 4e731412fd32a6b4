// Proves the section labels: the two rules with their ticks and caption gaps where they belong,
// the captions centred in the gaps in black without background fill, the same pixels whatever
// state the context held before, a press passing through to the view underneath, and the
// opened editor showing the background picture with the labels over it.
#include <algorithm>
#include <string>

#include "editor/eq_view.h"
#include "editor_fixture.h"
#include "platform/cairo/inspect.h"
#include "tests/toolkit/probe_view.h"
#include "toolkit/graphics/bitmap.h"

using namespace editor_tests;
using platform::inspect::pixel;
using toolkit::CDrawContext;
using toolkit::CRect;

namespace {

constexpr uint32_t kRule = 0xFF2D2D2Du;
constexpr uint32_t kPaper = 0xFFC8C8C8u;
constexpr int32_t kWidth = 673;
constexpr int32_t kHeight = 708;

// The labels drawn over plain paper, through a context that may have been used before.
class Drawing {
  public:
    explicit Drawing(void (*prepare)(CDrawContext&) = nullptr)
        : device(platform::createMemoryDevice(kWidth, kHeight)),
          context(new CDrawContext(nullptr, device, nullptr)) {
        context->setFillColor(toolkit::CColor{200, 200, 200, 255});
        context->fillRect(CRect(-1, -1, kWidth, kHeight));
        if (prepare) prepare(*context);
        auto* labels = new EQView(CRect(0, 0, kWidth, kHeight));
        labels->draw(context);
        labels->release();
    }
    ~Drawing() {
        context->release();
        platform::destroyMemoryDevice(device);
    }
    uint32_t at(int32_t x, int32_t y) const { return pixel(device, x, y); }
    // The bounding box of the pixels that are not paper in `area`.
    CRect ink(const CRect& area) const {
        CRect box(area.right, area.bottom, area.left, area.top);
        for (int32_t y = area.top; y < area.bottom; ++y)
            for (int32_t x = area.left; x < area.right; ++x)
                if (at(x, y) != kPaper) {
                    box.left = std::min(box.left, x);
                    box.top = std::min(box.top, y);
                    box.right = std::max(box.right, x + 1);
                    box.bottom = std::max(box.bottom, y + 1);
                }
        return box;
    }

    platform::Device* device;
    CDrawContext* context;
};

} // namespace

TEST(EQView, RulesRunFrom30To641WithTicksAndAGapFor281To391) {
    Drawing drawing;
    for (int32_t y : {459, 579}) {
        for (int32_t x = 30; x <= 641; ++x) {
            const bool inGap = x >= 281 && x < 391;
            if (!inGap) {
                EXPECT_EQ(drawing.at(x, y), kRule) << x << "," << y;
            }
        }
        EXPECT_EQ(drawing.at(29, y), kPaper);
        EXPECT_EQ(drawing.at(642, y), kPaper);
        // Ticks down; each line leaves out its end pixel.
        for (int32_t dy = 1; dy <= 10; ++dy)
            EXPECT_EQ(drawing.at(30, y + dy), kRule) << y + dy;
        for (int32_t dy = 1; dy <= 9; ++dy)
            EXPECT_EQ(drawing.at(641, y + dy), kRule) << y + dy;
        EXPECT_EQ(drawing.at(30, y + 11), kPaper);
        EXPECT_EQ(drawing.at(641, y + 10), kPaper);
        EXPECT_EQ(drawing.at(31, y + 1), kPaper);
    }
}

TEST(EQView, CaptionsSitCentredInTheGapsInBlackWithoutFill) {
    Drawing drawing;
    for (int32_t top : {453, 573}) {
        const CRect gap(281, top, 391, top + 16);
        const CRect ink = drawing.ink(gap);
        ASSERT_LT(ink.left, ink.right) << "a caption at " << top;
        EXPECT_GT(ink.width(), 50) << "a whole caption, not a few pixels";
        EXPECT_NEAR((ink.left + ink.right) / 2.0, 336.0, 2.0);
        EXPECT_GT(ink.left, 281);
        EXPECT_LT(ink.right, 391);
        EXPECT_EQ(drawing.at(282, top + 1), kPaper) << "no background fill";
        // Smoothed letters are grey at their edges; their cores are black.
        uint32_t darkest = 0xFF;
        for (int32_t y = ink.top; y < ink.bottom; ++y)
            for (int32_t x = ink.left; x < ink.right; ++x)
                darkest = std::min(darkest, drawing.at(x, y) >> 8 & 0xFF);
        EXPECT_LT(darkest, 0x10u);
    }
    // Nothing else is drawn between the rules.
    EXPECT_EQ(drawing.ink(CRect(0, 480, kWidth, 570)).width(), -kWidth);
}

TEST(EQView, LooksTheSameWhateverTheContextHeldBefore) {
    Drawing fresh;
    Drawing used([](CDrawContext& context) {
        context.setFrameColor(toolkit::colorRed);
        context.setLineWidth(3);
        context.setFont(toolkit::kFontHuge, toolkit::kFaceBold);
        context.setFontColor(toolkit::colorWhite);
    });
    int32_t differing = 0;
    for (int32_t y = 440; y < 600; ++y)
        for (int32_t x = 0; x < kWidth; ++x)
            differing += fresh.at(x, y) != used.at(x, y);
    EXPECT_EQ(differing, 0);
}

TEST_F(EditorTest, APressPassesThroughTheLabelsToTheViewUnderneath) {
    toolkit::CFrame* frame = openEditor();
    toolkit::CView* labels = frame->getView(frame->countViews() - 1);
    frame->removeView(labels, false); // put a probe under the labels, as the controls are
    auto* probe = new toolkit_tests::ProbeView(CRect(300, 440, 360, 480));
    frame->addView(probe);
    frame->addView(labels);
    toolkit::CPoint where(330, 459);
    frame->onMouseDown(nullptr, where, toolkit::kButtonLeft);
    EXPECT_EQ(probe->events, std::vector<std::string>{"mouse"});
}

TEST_F(EditorTest, TheOpenedEditorShowsTheBackgroundWithTheLabelsOverIt) {
    openEditor();
    platform::dispatchOnePendingPaint(platform::headless::lastCreatedWindow());
    platform::Device* shown = windowPixels();
    ASSERT_TRUE(platform::inspect::writePng(shown, std::string(TARVIC_TEST_OUTPUT_DIR) +
                                                       "/opened_editor.png"));

    platform::Device* picture = platform::createMemoryDevice(kWidth, kHeight);
    auto* context = new CDrawContext(nullptr, picture, nullptr);
    editor->getBackground()->draw(context, CRect(0, 0, kWidth, kHeight));
    context->release();
    // Above the sliders nothing but the picture.
    int32_t differing = 0;
    for (int32_t y = 0; y < 140; ++y) {
        for (int32_t x = 0; x < kWidth; ++x)
            differing += pixel(shown, x, y) != pixel(picture, x, y);
    }
    EXPECT_EQ(differing, 0);
    EXPECT_EQ(pixel(shown, 100, 459), kRule);
    EXPECT_EQ(pixel(shown, 500, 579), kRule);
    EXPECT_EQ(pixel(shown, 5, 459), pixel(picture, 5, 459));
    platform::destroyMemoryDevice(picture);
}
