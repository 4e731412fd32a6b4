// The text of an edit box with its caret and whole-text selection, and how it is drawn. The text
// is Windows-1252, one byte a character, as the toolkit hands it in and takes it back.
#pragma once

#include <cstddef>
#include <string>

#include "platform/platform.h"

namespace platform::x11_detail {

class EditText {
  public:
    static constexpr size_t kMaxLength = 255;

    // New text, cut to kMaxLength, all of it selected.
    void reset(const std::string& text);
    // Replaces the selection, or inserts at the caret; a Windows-1252 byte, control characters
    // refused.
    void type(char character);
    void eraseBackwards(); // BackSpace
    void eraseForwards();  // Delete
    void moveLeft();
    void moveRight();
    void moveHome();
    void moveEnd();
    void placeCaret(size_t index); // drops the selection

    const std::string& content() const { return text_; }
    size_t caret() const { return caret_; }
    bool allSelected() const { return allSelected_ && !text_.empty(); }

  private:
    bool dropSelection(); // true when there was one, now deleted

    std::string text_;
    size_t caret_ = 0;
    bool allSelected_ = false;
};

int32_t deviceWidth(Device* device);
int32_t deviceHeight(Device* device);

// Background, text in `area` as drawText places it, the selection in reversed colours and, while
// focused and nothing is selected, a one-pixel caret.
void drawEditText(Device* device, const Rect& area, const EditText& text, const EditBoxStyle& style,
                  Font* font, bool focused);
// The caret position nearest to x.
size_t caretIndexAt(const EditText& text, const Rect& area, const EditBoxStyle& style, Font* font,
                    int32_t x);

} // namespace platform::x11_detail
