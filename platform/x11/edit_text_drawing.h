// How an edit box's text is drawn with the platform's drawing, and where its characters lie.
#pragma once

#include <cstddef>

#include "platform/editing/edit_text.h"
#include "platform/platform.h"

namespace platform::x11_detail {

using editing::EditText;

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
