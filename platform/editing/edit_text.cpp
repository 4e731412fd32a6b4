// Editing one line of text: the whole text starts selected, so the first key replaces it.
#include "platform/editing/edit_text.h"

#include <algorithm>

namespace platform::editing {
namespace {

// Only C0 codes and DEL are refused; bytes from 0x80 up are Windows-1252 characters and pass.
bool isControl(char character) {
    const auto byte = static_cast<unsigned char>(character);
    return byte < 0x20 || byte == 0x7F;
}

} // namespace

// With the anchor at 0 and the caret at the end, the whole text is selected; an empty text leaves
// no selection.
void EditText::reset(const std::string& text) {
    text_ = text.substr(0, kMaxLength);
    anchor_ = 0;
    caret_ = text_.size();
}

void EditText::type(char character) {
    insert(std::string(1, character));
}

// Filtering comes before the erase, so input of nothing but control characters keeps the
// selection. Erasing first frees room: with 255 characters all selected, typing "ab" keeps both.
void EditText::insert(const std::string& text) {
    std::string taken;
    std::copy_if(text.begin(), text.end(), std::back_inserter(taken),
                 [](char c) { return !isControl(c); });
    if (taken.empty()) return;
    eraseSelection();
    taken.resize(std::min(taken.size(), kMaxLength - text_.size()));
    text_.insert(caret_, taken);
    caret_ += taken.size();
    anchor_ = caret_;
}

void EditText::eraseSelection() {
    const size_t start = selectionStart();
    text_.erase(start, selectionEnd() - start);
    caret_ = anchor_ = start;
}

void EditText::eraseBackwards() {
    if (hasSelection()) return eraseSelection();
    if (caret_ == 0) return;
    text_.erase(--caret_, 1);
    anchor_ = caret_;
}

void EditText::eraseForwards() {
    if (hasSelection()) return eraseSelection();
    if (caret_ < text_.size()) text_.erase(caret_, 1);
}

// Without `extend`, a selection collapses to its start instead of moving one further; a caret at 0
// stays there.
void EditText::moveLeft(bool extend) {
    if (hasSelection() && !extend) return placeCaret(selectionStart());
    moveCaret(caret_ > 0 ? caret_ - 1 : 0, extend);
}

// A caret at the end asks for one past it, and moveCaret clamps it back.
void EditText::moveRight(bool extend) {
    if (hasSelection() && !extend) return placeCaret(selectionEnd());
    moveCaret(caret_ + 1, extend);
}

void EditText::moveHome(bool extend) {
    moveCaret(0, extend);
}

void EditText::moveEnd(bool extend) {
    moveCaret(text_.size(), extend);
}

void EditText::selectAll() {
    anchor_ = 0;
    caret_ = text_.size();
}

void EditText::placeCaret(size_t index) {
    moveCaret(index, false);
}

// Clamps to the text: with 3 characters, index 7 gives 3. Keeping the anchor when extending makes
// the selection run from it to the new caret.
void EditText::moveCaret(size_t index, bool extend) {
    caret_ = std::min(index, text_.size());
    if (!extend) anchor_ = caret_;
}

std::string EditText::selectedText() const {
    return text_.substr(selectionStart(), selectionEnd() - selectionStart());
}

} // namespace platform::editing
