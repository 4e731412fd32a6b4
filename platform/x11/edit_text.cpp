// Editing one line of text: the whole text starts selected, so the first key replaces it.
#include "platform/x11/edit_text.h"

namespace platform::x11_detail {

void EditText::reset(const std::string& text) {
    text_ = text.substr(0, kMaxLength);
    caret_ = text_.size();
    allSelected_ = true;
}

bool EditText::dropSelection() {
    if (!allSelected()) {
        allSelected_ = false;
        return false;
    }
    text_.clear();
    caret_ = 0;
    allSelected_ = false;
    return true;
}

void EditText::type(char character) {
    const auto byte = static_cast<unsigned char>(character);
    if (byte < 0x20 || byte == 0x7F) return; // control characters

    dropSelection();
    if (text_.size() >= kMaxLength) return;
    text_.insert(caret_, 1, character);
    ++caret_;
}

void EditText::eraseBackwards() {
    if (dropSelection() || caret_ == 0) return;
    text_.erase(--caret_, 1);
}

void EditText::eraseForwards() {
    if (dropSelection() || caret_ >= text_.size()) return;
    text_.erase(caret_, 1);
}

// With the text selected, Left and Home go to its start, Right and End to its end.
void EditText::moveLeft() {
    if (allSelected()) {
        placeCaret(0);
    } else if (caret_ > 0) {
        placeCaret(caret_ - 1);
    }
}

void EditText::moveRight() {
    if (allSelected()) {
        placeCaret(text_.size());
    } else {
        placeCaret(caret_ + 1);
    }
}

void EditText::moveHome() {
    placeCaret(0);
}
void EditText::moveEnd() {
    placeCaret(text_.size());
}

void EditText::placeCaret(size_t index) {
    allSelected_ = false;
    caret_ = index < text_.size() ? index : text_.size();
}

} // namespace platform::x11_detail
