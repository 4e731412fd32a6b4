// A rotary control: a face picture with a handle on a circle inside it at the angle of the
// value, drawn as a small picture or as a line with a shadow. The value follows the pointer by
// angle (circular mode) or by distance (linear mode); Alt swaps the host's choice for one
// gesture. Wheel and arrow keys step the value.
#pragma once

#include "toolkit/controls/control.h"

namespace toolkit {

class CKnob : public CControl {
  public:
    CKnob(const CRect& size, CControlListener* listener, int32_t tag, CBitmap* background,
          CBitmap* handleBitmap, const CPoint& bitmapOffset);
    ~CKnob() override;

    void draw(CDrawContext* context) override;
    void onMouseDown(CDrawContext* context, CPoint& where, MouseButtons buttons) override;
    int32_t onKeyDown(KeyRecord& key) override;
    using CControl::onWheel;
    bool onWheel(CDrawContext* context, const CPoint& where, float distance) override;
    bool isOfType(const char* className) override;

    virtual void drawHandle(CDrawContext* context);
    virtual void setStartAngle(float angle);
    virtual float getStartAngle();
    virtual void setRangeAngle(float angle);
    virtual float getRangeAngle();
    // Both in knob coordinates (relative to the knob's top-left).
    virtual void pointForValue(CPoint& point);
    virtual float valueForPoint(CPoint& point);
    virtual void setInset(int32_t newInset);
    virtual void setHandleShadowColor(CColor color);
    virtual void setHandleColor(CColor color);
    virtual void setHandleBitmap(CBitmap* bitmap);
    virtual void setFineFactor(float factor);
    virtual float getFineFactor();

  protected:
    CPoint bitmapOffset;
    CColor handleColor = colorWhite;
    CColor handleShadowColor = colorGrey;
    CBitmap* handleBitmap;
    int32_t inset = 3;
    float startAngle = 0.0f;
    float rangeAngle = 0.0f;
    float halfDeadAngle = 0.0f;
    float angleScale = 0.0f;
    float angleBase = 0.0f;
    float radius;
    float fineFactor = 1.5f;

  private:
    void recomputeAngles();
    void insetFromHandle();
    // The angle at which the value is drawn; a value that is not finite, or a knob whose range
    // is empty, is drawn at an end of the sweep.
    float angleOfValue() const;
    bool linearGesture(MouseButtons buttons);
    void trackLinear(CDrawContext* context, CPoint& where, MouseButtons buttons);
    void trackCircular(CDrawContext* context, CPoint& where);
};

} // namespace toolkit
