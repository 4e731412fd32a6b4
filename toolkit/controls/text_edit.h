// A parameter display the user can type into. At rest it draws like a display; a click (or a
// double click, with kStyleDoubleClickEdit) lays the platform's single-line edit box over it,
// holding the text, all of it selected. Enter or the box losing the keyboard focus ends the
// edit: the typed text becomes the control's text, the box goes, and the listener hears of it
// when the text changed. Turning the text into a value is the listener's business.
#pragma once

#include "toolkit/controls/param_display.h"

namespace platform {
struct EditBox;
enum class EditBoxEvent;
} // namespace platform

namespace toolkit {

// Announced to the parent (or the frame) when an edit has ended; identified by its address.
extern const char* const kMsgLooseFocus;

using TextToDisplayFunction = void (*)(const char* text, char* display);
using TextToDisplayWithDataFunction = void (*)(const char* text, char* display, void* userData);

class CTextEdit : public CParamDisplay {
  public:
    CTextEdit(const CRect& size, CControlListener* listener, int32_t tag);
    ~CTextEdit() override;

    void draw(CDrawContext* context) override;
    void onMouseDown(CDrawContext* context, CPoint& where, MouseButtons buttons) override;
    void loseFocus(CDrawContext* context) override;
    void takeFocus(CDrawContext* context) override;
    bool isOfType(const char* className) override;

    // Texts longer than 255 characters are cut there.
    virtual void setText(const char* newText);
    // `buffer` holds at least kDisplayTextSize bytes.
    virtual void getText(char* buffer);
    virtual void setTextToDisplayWithData(TextToDisplayWithDataFunction function, void* data);
    virtual void setTextToDisplay(TextToDisplayFunction function);

    bool isEditing() const { return editControl != nullptr; }

  protected:
    // The platform edit box brings its own font (from the style it is opened with) and colours,
    // so the box's font and background brush of other systems have no counterpart here.
    platform::EditBox* editControl = nullptr;
    char text[kDisplayTextSize] = {};
    TextToDisplayFunction textToDisplay = nullptr;
    TextToDisplayWithDataFunction textToDisplayWithData = nullptr;

  private:
    // Enter and focus loss from the box; `owner` is the text edit.
    static void editBoxEvent(void* owner, platform::EditBoxEvent event);
    // Whether this press opens the edit; with the double-click style only a second press in time.
    bool clickStartsEdit();
    CRect boxArea(CDrawContext* context);
    // Takes the box's text into `text`, bounded, and destroys the box.
    void closeBox(platform::EditBox* box);
    void tellListener(CDrawContext* context);

    // Between the begin-edit of a click and the end of that edit: the host hears one end for
    // each begin, however many ways the edit is ended at once.
    bool editBracketOpen = false;
    // A first click of a double click has been counted at lastClickTime.
    bool awaitingSecondClick = false;
};

} // namespace toolkit
