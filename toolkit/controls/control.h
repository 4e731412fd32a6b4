// The base of every view that carries a value: range, default and tag, the listener that hears
// of user changes, redraw detection against the value last drawn, the begin/end bracket of a
// user gesture, the Control+click reset, and the wheel and arrow-key stepping that knobs and
// sliders share.
#pragma once

#include "toolkit/views/view.h"

namespace toolkit {

class CControl;

// An interface of exactly two operations: nobody destroys a listener through it.
class CControlListener {
  public:
    // The user changed the control's value; `context` is null for keyboard changes.
    virtual void valueChanged(CDrawContext* context, CControl* control) = 0;
    // A click with a modifier held; a non-zero answer consumes the click.
    virtual int32_t modifierClicked(CDrawContext* context, CControl* control, MouseButtons buttons);

  protected:
    ~CControlListener() = default;
};

class CControl : public CView {
  public:
    CControl(const CRect& size, CControlListener* listener, int32_t tag,
             CBitmap* background = nullptr);
    ~CControl() override;

    void draw(CDrawContext* context) override = 0;
    bool isDirty() override;
    void setDirty(bool state) override;
    bool isOfType(const char* className) override;

    virtual void pumpIdle();
    virtual void setValue(float newValue);
    virtual float getValue();
    virtual void setMin(float newMin);
    virtual float getMin();
    virtual void setMax(float newMax);
    virtual float getMax();
    virtual void setOldValue(float newOldValue);
    virtual float getOldValue();
    virtual void setDefaultValue(float newDefault);
    virtual float getDefaultValue();
    virtual void setTag(int32_t newTag);
    virtual int32_t getTag();
    virtual void beginEdit();
    virtual void endEdit();
    virtual void setBackOffset(CPoint offset);
    virtual void takeBackOffsetFromSize();
    virtual void setWheelStep(float step);
    virtual float getWheelStep();
    virtual void clampValue();
    virtual bool resetToDefault(CDrawContext* context, MouseButtons buttons);

    CControlListener* getListener() const { return listener; }
    void setListener(CControlListener* newListener) { listener = newListener; }
    int32_t getDoubleClickDelay() const { return doubleClickDelay; }

  protected:
    // The wheel and key stepping of knobs and sliders.
    bool stepByWheel(CDrawContext* context, float distance);
    int32_t stepByKey(const KeyRecord& key);
    // Tells the listener of a change made outside a tracking loop, inside its own gesture.
    void reportSingleChange(CDrawContext* context);
    // Whether the control still belongs to an open frame. A host may close the editor, or the
    // whole effect, from inside an answer to a request that a tracking loop sends; the loop then
    // stops without touching the frame again.
    bool attachedToOpenFrame();

    CControlListener* listener;
    int32_t tag;
    float oldValue = 1.0f;
    float defaultValue = 0.5f;
    float value = 0.0f;
    float minValue = 0.0f;
    float maxValue = 1.0f;
    float wheelStep = 0.1f;
    int32_t lastClickTime = -1;
    int32_t doubleClickDelay;
    CPoint backOffset;
};

// Keeps a control alive for the length of a tracking loop, whatever the editor does meanwhile.
class TrackingHold {
  public:
    explicit TrackingHold(CControl* control) : control(control) { control->retain(); }
    ~TrackingHold() { control->release(); }
    TrackingHold(const TrackingHold&) = delete;
    TrackingHold& operator=(const TrackingHold&) = delete;

  private:
    CControl* control;
};

} // namespace toolkit
