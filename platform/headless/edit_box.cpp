// Simulated single-line edit boxes: a test reads what a box shows, types into it, presses its
// editing keys and ends it. The text is edited as the X11 back end's boxes edit it (that editing
// needs no display): Windows-1252 bytes, all selected at first, a caret.
#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/editing/edit_text.h"
#include "platform/headless/headless.h"
#include "platform/headless/state.h"

namespace platform {

struct EditBox {
    Window* parent;
    Rect area;
    editing::EditText text;
    EditBoxStyle style;
    std::string fontFace; // owned copy of style.fontFace
    EditBoxHandler handler;
    void* owner;
};

namespace {

std::vector<EditBox*>& openBoxes() {
    static std::vector<EditBox*> boxes;
    return boxes;
}

} // namespace

EditBox* createEditBox(Window* parent, const Rect& area, const char* text,
                       const EditBoxStyle& style, EditBoxHandler handler, void* owner) {
    auto* box =
        new EditBox{parent, area, {}, style, style.fontFace ? style.fontFace : "", handler, owner};
    box->text.reset(text ? text : "");
    box->style.fontFace = box->fontFace.c_str();
    openBoxes().push_back(box);
    return box;
}

void editBoxText(EditBox* box, char* text, size_t size) {
    if (!box || !text || size == 0) return;
    const std::string& content = box->text.content();
    const size_t count = std::min(size - 1, content.size());
    std::memcpy(text, content.data(), count);
    text[count] = '\0';
}

void destroyEditBox(EditBox* box) {
    if (!box) return;
    auto& boxes = openBoxes();
    boxes.erase(std::remove(boxes.begin(), boxes.end(), box), boxes.end());
    headless::forgetNotices(box);
    delete box;
}

namespace headless {

EditBox* openEditBox() {
    return openBoxes().empty() ? nullptr : openBoxes().back();
}
Rect editBoxArea(EditBox* box) {
    return box ? box->area : Rect{0, 0, 0, 0};
}
const EditBoxStyle& editBoxStyle(EditBox* box) {
    return box->style;
}
bool editBoxAllSelected(EditBox* box) {
    return box && box->text.allSelected();
}

void typeInto(EditBox* box, const std::string& text) {
    if (!box) return;
    for (char character : text)
        box->text.type(character);
}

void pressEditKey(EditBox* box, EditKey key) {
    if (!box) return;
    editing::EditText& text = box->text;
    switch (key) {
    case EditKey::Backspace:
        return text.eraseBackwards();
    case EditKey::Delete:
        return text.eraseForwards();
    case EditKey::Left:
        return text.moveLeft();
    case EditKey::Right:
        return text.moveRight();
    case EditKey::Home:
        return text.moveHome();
    case EditKey::End:
        return text.moveEnd();
    }
}

void signal(EditBox* box, EditBoxEvent event) {
    if (box && box->handler) box->handler(box->owner, event);
}

void post(EditBox* box, EditBoxEvent event) {
    if (box) queueNotice(box->parent, box, event);
}

void detachEditBoxes(Window* window) {
    for (EditBox* box : openBoxes()) {
        if (box->parent == window) box->parent = nullptr;
    }
}

} // namespace headless
} // namespace platform
