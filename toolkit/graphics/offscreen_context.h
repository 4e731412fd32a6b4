// A draw context over pixels of its own, for composing layers off screen and putting the result
// on another context in one copy.
#pragma once

#include "toolkit/graphics/draw_context.h"

namespace toolkit {

class COffscreenContext : public CDrawContext {
  public:
    // Clears every pixel to `background`. A width or height that is not positive leaves the
    // context without pixels: drawing into it then does nothing.
    COffscreenContext(CFrame* frame, int32_t width, int32_t height, CColor background);
    ~COffscreenContext() override;

    // Copies the pixels from `sourceOffset` into `destRect` of `destination` (plus its offset).
    void copyFrom(CDrawContext* destination, const CRect& destRect,
                  const CPoint& sourceOffset = CPoint());
    // Copies `sourceRect` of `source` (plus its offset) to (0, 0) of this context: what lies
    // behind a view that composes itself here.
    void copyBehind(CDrawContext* source, const CRect& sourceRect);

    int32_t getWidth() const { return width; }
    int32_t getHeight() const { return height; }
    CColor getBackgroundColor() const { return backgroundColor; }

  protected:
    int32_t height;
    int32_t width;
    bool ownsBitmap = true;
    CColor backgroundColor;
};

} // namespace toolkit
