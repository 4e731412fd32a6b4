// One line of text being edited, with its caret and selection, as a desktop text field edits
// it. The text is Windows-1252, one byte a character, as the toolkit hands it in and takes it
// back. No display is needed: the X11 edit boxes and the headless back end's simulated boxes
// edit alike.
#pragma once

#include <cstddef>
#include <string>

namespace platform::editing {

class EditText {
  public:
    static constexpr size_t kMaxLength = 255;

    // New text, cut to kMaxLength, all of it selected.
    void reset(const std::string& text);
    // Replaces the selection, or inserts at the caret; a Windows-1252 byte, control characters
    // refused.
    void type(char character);
    // Replaces the selection with `text`, or inserts it at the caret: its control characters
    // are left out and it is cut where the whole would pass kMaxLength.
    void insert(const std::string& text);
    void eraseBackwards(); // BackSpace: the selection, or the character before the caret
    void eraseForwards();  // Delete: the selection, or the character after the caret
    void eraseSelection();

    // With `extend` (Shift held) the caret moves and the selection follows it from where it
    // started; without, a selection ends: Left and Home go to its start, Right and End to its
    // end.
    void moveLeft(bool extend = false);
    void moveRight(bool extend = false);
    void moveHome(bool extend = false);
    void moveEnd(bool extend = false);
    void selectAll();
    void placeCaret(size_t index); // drops the selection

    const std::string& content() const { return text_; }
    size_t caret() const { return caret_; }
    bool hasSelection() const { return anchor_ != caret_; }
    size_t selectionStart() const { return anchor_ < caret_ ? anchor_ : caret_; }
    size_t selectionEnd() const { return anchor_ < caret_ ? caret_ : anchor_; }
    std::string selectedText() const;
    bool allSelected() const {
        return hasSelection() && selectionEnd() - selectionStart() == text_.size();
    }

  private:
    void moveCaret(size_t index, bool extend);

    std::string text_;
    size_t caret_ = 0;
    size_t anchor_ = 0; // where the selection started; equal to the caret without one
};

} // namespace platform::editing
