// The off-screen context: a platform memory device holding its own pixels.
#include "toolkit/graphics/offscreen_context.h"

#include <algorithm>

#include "platform/platform.h"

namespace toolkit {

// The base part is built without a device, so it creates its pen, brush and font but selects
// none of them: afterwards only what the clearing below changes reaches the memory device (the
// pen unless the background is white, the brush unless it is black).
COffscreenContext::COffscreenContext(CFrame* frame, int32_t width, int32_t height,
                                     CColor background)
    : CDrawContext(frame, nullptr, nullptr), height(height), width(width),
      backgroundColor(background) {
    clipRect =
        CRect(std::min(0, width), std::min(0, height), std::max(0, width), std::max(0, height));
    systemContext = platform::createMemoryDevice(width, height);

    setFillColor(background);
    setFrameColor(background);
    platform::Pen* previous = platform::selectPen(systemContext, platform::nullPen());
    platform::fillRect(systemContext, platform::Rect{1, 1, width, height}, brush);
    platform::selectPen(systemContext, previous);
    drawRect(CRect(0, 0, width, height));
}

COffscreenContext::~COffscreenContext() {
    if (ownsBitmap) platform::destroyMemoryDevice(systemContext);
    systemContext = nullptr;
}

void COffscreenContext::copyFrom(CDrawContext* destination, const CRect& destRect,
                                 const CPoint& sourceOffset) {
    if (!destination) return;
    const CPoint& to = destination->offset;
    const platform::Rect area{destRect.left + to.h, destRect.top + to.v, destRect.right + to.h,
                              destRect.bottom + to.v};
    platform::copyPixels(destination->getSystemContext(), area, systemContext,
                         platform::Point{sourceOffset.h, sourceOffset.v});
}

void COffscreenContext::copyBehind(CDrawContext* source, const CRect& sourceRect) {
    if (!source) return;
    const platform::Rect area{0, 0, sourceRect.width(), sourceRect.height()};
    const platform::Point from{sourceRect.left + source->offset.h,
                               sourceRect.top + source->offset.v};
    platform::copyPixels(systemContext, area, source->getSystemContext(), from);
}

} // namespace toolkit
