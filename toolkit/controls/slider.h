// A linear fader: a track picture with a handle picture that moves along one axis with the
// value, composed off screen so the handle never flickers over the track. Dragging moves the
// handle with the pointer, Shift slows it down; wheel and arrow keys step the value.
#pragma once

#include "toolkit/controls/control.h"

namespace toolkit {

class COffscreenContext;

// Style bits.
constexpr int32_t kSliderHorizontal = 0x01;
constexpr int32_t kSliderVertical = 0x02;
constexpr int32_t kSliderGrowsRight = 0x08;
constexpr int32_t kSliderGrowsLeft = 0x10;
constexpr int32_t kSliderGrowsDown = 0x20;
constexpr int32_t kSliderGrowsUp = 0x40;

class CSlider : public CControl {
  public:
    // Positions are in the parent's space along the axis: where the handle's travel starts
    // and where it ends.
    CSlider(const CRect& size, CControlListener* listener, int32_t tag, int32_t minPosition,
            int32_t maxPosition, CBitmap* handleBitmap, CBitmap* background,
            const CPoint& bitmapOffset, int32_t style);
    ~CSlider() override;

    void draw(CDrawContext* context) override;
    void onMouseDown(CDrawContext* context, CPoint& where, MouseButtons buttons) override;
    int32_t onKeyDown(KeyRecord& key) override;
    using CControl::onWheel;
    bool onWheel(CDrawContext* context, const CPoint& where, float distance) override;
    bool onRemoved(CView* parent) override;
    bool onAttached(CView* parent) override;
    bool isOfType(const char* className) override;

    virtual void setHandleTransparent(bool state);
    virtual void setJumpOnClick(bool state);
    virtual bool getJumpOnClick();
    virtual void setHandleOffset(CPoint offset);
    virtual void setHandleBitmap(CBitmap* bitmap);
    virtual CBitmap* getHandleBitmap();
    virtual void setFineFactor(float factor);
    virtual float getFineFactor();

  protected:
    CPoint bitmapOffset;
    CPoint handleOffset;
    CBitmap* handleBitmap;
    COffscreenContext* offscreen = nullptr;
    int32_t style;
    int32_t handleWidth = 1;
    int32_t handleHeight = 1;
    int32_t handleTravel;
    int32_t handleMin = 0;
    int32_t handleMax = 0;
    int32_t minPos;
    int32_t controlWidth;
    int32_t controlHeight;
    float fineFactor = 10.0f;
    bool handleTransparent = true;
    bool jumpOnClick = true;

  private:
    bool horizontal() const { return (style & kSliderHorizontal) != 0; }
    // The drawing position of the value: 0 at the top or left end of the travel.
    float drawingPosition() const;
    // Pixels from the start of the travel to the handle for the current value.
    int32_t handleShift() const;
    CRect handleRect() const;
    // The handle's two edges along the travel, from its offset and length on that axis.
    void placeAlongTravel(int32_t offset, int32_t length, int32_t& nearEdge,
                          int32_t& farEdge) const;
    // Where along the axis a press grabs the handle, or false when it misses it.
    bool grabReference(const CPoint& where, int32_t& delta) const;
    void track(CDrawContext* context, CPoint& where, MouseButtons buttons, int32_t delta);
    float valueAt(const CPoint& where, int32_t delta) const;
    void destroyOffscreen();
};

// The fader this system builds: vertical, the maximum at the top.
class CVerticalSlider : public CSlider {
  public:
    CVerticalSlider(const CRect& size, CControlListener* listener, int32_t tag, int32_t minPosition,
                    int32_t maxPosition, CBitmap* handleBitmap, CBitmap* background,
                    const CPoint& bitmapOffset);
};

} // namespace toolkit
