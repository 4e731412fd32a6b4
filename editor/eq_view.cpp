#include "editor/eq_view.h"

#include <algorithm>

using toolkit::CColor;
using toolkit::CPoint;
using toolkit::CRect;

namespace {

// What the last value field leaves in the context when the frame draws everything; set here
// too, so the rules look the same however much of the window is redrawn.
constexpr CColor kRuleColour{45, 45, 45, 255};

constexpr int32_t kLeftEnd = 30;
constexpr int32_t kRightInset = 32;
constexpr int32_t kHalfGap = 55;
constexpr int32_t kTickLength = 10;
constexpr int32_t kCaptionAbove = 6;

struct Rule {
    int32_t y;
    const char* caption;
};
constexpr Rule kRules[] = {{459, "Centre Frequency"}, {579, "Q (Bandwidth)"}};

} // namespace

EQView::EQView(const CRect& size) : CView(size) {}

EQView::~EQView() = default;

// A rule from x 30 to right - 32 with a tick down at each end, and a gap of 110 pixels centred
// on the middle of the view holding the caption.
void EQView::draw(toolkit::CDrawContext* context) {
    const int32_t half = (size.right - size.left) / 2; // truncates toward zero
    const int32_t gapLeft = half - kHalfGap;
    const int32_t gapRight = half + kHalfGap;
    const int32_t rightEnd = size.right - kRightInset;

    context->setFrameColor(kRuleColour);
    context->setLineWidth(1);
    context->setFont(toolkit::kFontSmall);
    for (const Rule& rule : kRules) {
        const int32_t tickEnd = rule.y + kTickLength;
        const CPoint lines[] = {
            {kLeftEnd, tickEnd}, {kLeftEnd, rule.y}, {kLeftEnd, rule.y}, {gapLeft, rule.y},
            {gapRight, rule.y},  {rightEnd, rule.y}, {rightEnd, rule.y}, {rightEnd, tickEnd},
        };
        context->drawLines(lines, 4);
        context->setFontColor(toolkit::colorBlack);
        // Without fill, so the background shows around the letters.
        const CRect captionArea(std::min(gapLeft, gapRight), rule.y - kCaptionAbove,
                                std::max(gapLeft, gapRight), tickEnd);
        context->drawString(rule.caption, captionArea, false, toolkit::kAlignCenter);
    }
    setDirty(false);
}
