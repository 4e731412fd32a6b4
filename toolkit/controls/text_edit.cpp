// The text edit at rest: its text, the functions that turn it into what is shown, and drawing.
// The editing itself (click, edit box, end of the edit) is in text_edit_editing.cpp.
#include "toolkit/controls/text_edit.h"

#include <cstring>

#include "platform/platform.h"

namespace toolkit {

const char* const kMsgLooseFocus = "LooseFocus";

namespace {

// Copies at most kDisplayTextSize - 1 characters and always terminates.
void copyBounded(char* target, const char* source) {
    const size_t length = strnlen(source, kDisplayTextSize - 1);
    std::memmove(target, source, length);
    target[length] = '\0';
}

} // namespace

CTextEdit::CTextEdit(const CRect& size, CControlListener* listener, int32_t tag)
    : CParamDisplay(size) {
    this->listener = listener;
    this->tag = tag;
    wantsFocus = true;
}

// An edit still open here has lost its frame already (the frame ends the focus view's edit
// before it goes), so the box is only closed: there is no one left to tell.
CTextEdit::~CTextEdit() {
    if (editControl) platform::destroyEditBox(editControl);
    editControl = nullptr;
}

bool CTextEdit::isOfType(const char* className) {
    if (className && std::strcmp(className, "CTextEdit") == 0) return true;
    return CParamDisplay::isOfType(className);
}

void CTextEdit::setText(const char* newText) {
    char bounded[kDisplayTextSize] = {};
    if (newText) copyBounded(bounded, newText);
    if (std::strcmp(bounded, text) == 0) return;
    std::memcpy(text, bounded, sizeof text);
    setDirty(true);
}

void CTextEdit::getText(char* buffer) {
    if (buffer) std::memcpy(buffer, text, sizeof text);
}

void CTextEdit::setTextToDisplayWithData(TextToDisplayWithDataFunction function, void* data) {
    textToDisplayWithData = function;
    userData = data;
}

void CTextEdit::setTextToDisplay(TextToDisplayFunction function) {
    textToDisplay = function;
}

// While the box is open it shows the text itself. A value-to-text function rebuilds the text
// from the value at every draw, so a value set from outside replaces whatever was typed.
void CTextEdit::draw(CDrawContext* context) {
    if (editControl) {
        setDirty(false);
        return;
    }
    char display[kDisplayTextSize] = {};
    if (textToDisplayWithData) {
        textToDisplayWithData(text, display, userData);
    } else if (textToDisplay) {
        textToDisplay(text, display);
    } else if (valueToTextWithData || valueToText) {
        formatValue(display);
        copyBounded(text, display);
    } else {
        copyBounded(display, text);
    }
    display[kDisplayTextSize - 1] = '\0';
    drawText(context, display);
    setDirty(false);
}

} // namespace toolkit
