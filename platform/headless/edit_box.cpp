// Simulated single-line edit boxes: a test reads what a box shows, types into it and ends it.
// The text is kept as the bytes given and typed, as the real boxes keep Windows-1252 text.
#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/headless/headless.h"
#include "platform/headless/state.h"

namespace platform {

struct EditBox {
    Window* parent;
    Rect area;
    std::string text;
    EditBoxStyle style;
    std::string fontFace; // owned copy of style.fontFace
    EditBoxHandler handler;
    void* owner;
    bool allSelected;
};

namespace {

constexpr size_t kMaxText = 255;

std::vector<EditBox*>& openBoxes() {
    static std::vector<EditBox*> boxes;
    return boxes;
}

} // namespace

EditBox* createEditBox(Window* parent, const Rect& area, const char* text,
                       const EditBoxStyle& style, EditBoxHandler handler, void* owner) {
    auto* box = new EditBox{parent,
                            area,
                            std::string(text ? text : "").substr(0, kMaxText),
                            style,
                            style.fontFace ? style.fontFace : "",
                            handler,
                            owner,
                            true};
    box->style.fontFace = box->fontFace.c_str();
    openBoxes().push_back(box);
    return box;
}

void editBoxText(EditBox* box, char* text, size_t size) {
    if (!box || !text || size == 0) return;
    const size_t count = std::min(size - 1, box->text.size());
    std::memcpy(text, box->text.data(), count);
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
    return box && box->allSelected;
}

void typeInto(EditBox* box, const std::string& text) {
    if (!box) return;
    if (box->allSelected) box->text.clear();
    box->allSelected = false;
    box->text = (box->text + text).substr(0, kMaxText);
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
