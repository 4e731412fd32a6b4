// Proves what open builds: the frame's children in drawing and Tab order with their classes,
// tags and rectangles (the edge cases of both ends of each row), the sliders' handle travel and
// offset seen through a click, transparent sliders, the value fields' settings and texts, the
// control pictures held only by the controls, the rows moving up when the track picture is
// missing, and the same tree after closing and opening again.
#include <string>
#include <tuple>

#include "editor/eq_view.h"
#include "editor_controls.h"
#include "toolkit/controls/knob.h"
#include "toolkit/controls/slider.h"
#include "toolkit/controls/text_edit.h"
#include "toolkit/graphics/bitmap.h"

using namespace editor_tests;
using toolkit::CRect;

namespace {

// One child of the frame: its class, tag (-1 for the section labels) and rectangle.
struct Child {
    std::string kind;
    int32_t tag;
    CRect size;
    bool operator==(const Child& o) const {
        return std::tie(kind, tag, size) == std::tie(o.kind, o.tag, o.size);
    }
};

std::vector<Child> childrenOf(toolkit::CFrame* frame) {
    std::vector<Child> children;
    for (int32_t i = 0; i < frame->countViews(); ++i) {
        toolkit::CView* view = frame->getView(i);
        Child child{"view", -1, CRect()};
        view->getViewSize(child.size);
        if (auto* control = dynamic_cast<toolkit::CControl*>(view)) child.tag = control->getTag();
        if (view->isOfType("CSlider")) child.kind = "slider";
        if (view->isOfType("CKnob")) child.kind = "knob";
        if (view->isOfType("CTextEdit")) child.kind = "field";
        if (dynamic_cast<EQView*>(view)) child.kind = "labels";
        children.push_back(child);
    }
    return children;
}

// The groups in the order they are added, with the tag of band 0.
struct Group {
    const char* kind;
    int32_t firstTag;
};
const Group kGroups[] = {{"slider", 0}, {"field", 30}, {"knob", 20},
                         {"field", 50}, {"knob", 10},  {"field", 40}};

} // namespace

TEST_F(EditorControlsTest, TheChildrenComeInGroupsOfTenWithTheLabelsLast) {
    const std::vector<Child> children = childrenOf(frame);
    ASSERT_EQ(children.size(), std::size(kGroups) * 10 + 1);
    size_t i = 0;
    for (const Group& group : kGroups)
        for (int32_t band = 0; band < 10; ++band, ++i) {
            EXPECT_EQ(children[i].kind, group.kind) << i;
            EXPECT_EQ(children[i].tag, group.firstTag + band) << i;
        }
    EXPECT_EQ(children.back(), (Child{"labels", -1, CRect(0, 0, 673, 708)}));
    EXPECT_FALSE(frame->getView(frame->countViews() - 1)->isMouseEnabled());
}

TEST_F(EditorControlsTest, RectanglesFollowThePictures) {
    struct Case {
        int32_t tag;
        CRect size;
    } cases[] = {
        {0, CRect(15, 140, 53, 401)},   {9, CRect(618, 140, 656, 401)},
        {20, CRect(5, 466, 60, 521)},   {29, CRect(608, 466, 663, 521)},
        {10, CRect(5, 586, 60, 641)},   {19, CRect(608, 586, 663, 641)},
        {4, CRect(283, 140, 321, 401)}, {25, CRect(340, 466, 395, 521)},
        {30, CRect(10, 406, 58, 441)},  {39, CRect(613, 406, 661, 441)},
        {50, CRect(9, 526, 57, 561)},   {59, CRect(612, 526, 660, 561)},
        {40, CRect(9, 646, 57, 681)},   {49, CRect(612, 646, 660, 681)},
    };
    for (const Case& c : cases) {
        CRect size;
        tagged(c.tag)->getViewSize(size);
        EXPECT_EQ(size, c.size) << c.tag;
        CRect area;
        EXPECT_EQ(tagged(c.tag)->getMouseArea(area), c.size) << c.tag;
    }
}

TEST_F(EditorControlsTest, SlidersAreTransparentWithTheHandleTravellingFromRow141) {
    for (int32_t band = 0; band < 10; ++band)
        EXPECT_TRUE(tagged(band)->isTransparent()) << band;
    // A press grabs the handle at its centre: the travel starts at 140 + 1 (the handle
    // offset), the handle is 51 rows high and travels 209 rows, so row v gives
    // 1 - (v - 165) / 209.
    for (int32_t row : {166, 270, 374}) {
        drag(toolkit::CPoint(30, row), toolkit::CPoint(30, row));
        EXPECT_FLOAT_EQ(tagged(0)->getValue(), 1.0f - float(row - 165) / 209.0f) << row;
    }
}

TEST_F(EditorControlsTest, TheControlPicturesLiveAsLongAsTheControls) {
    auto* slider = static_cast<toolkit::CSlider*>(tagged(0));
    toolkit::CBitmap* pictures[] = {slider->getBackground(), slider->getHandleBitmap(),
                                    tagged(20)->getBackground()};
    EXPECT_EQ(pictures[0]->getResourceId(), 129);
    EXPECT_EQ(pictures[1]->getResourceId(), 130);
    EXPECT_EQ(pictures[2]->getResourceId(), 131);
    EXPECT_EQ(pictures[0]->getNbReference(), 10);
    EXPECT_EQ(pictures[1]->getNbReference(), 10);
    EXPECT_EQ(pictures[2]->getNbReference(), 20);
    for (toolkit::CBitmap* picture : pictures)
        picture->retain();
    editor->close();
    for (toolkit::CBitmap* picture : pictures) {
        EXPECT_EQ(picture->getNbReference(), 1) << picture->getResourceId();
        picture->release();
    }
}

TEST_F(EditorControlsTest, OpeningAgainBuildsTheSameTreeWithPicturesDecodedAgain) {
    const std::vector<Child> first = childrenOf(frame);
    toolkit::CBitmap* oldFace = tagged(20)->getBackground();
    oldFace->retain();
    editor->close();
    frame = openEditor();
    EXPECT_EQ(childrenOf(frame), first);
    EXPECT_NE(tagged(20)->getBackground(), oldFace);
    oldFace->release();
}

TEST_F(EditorControlsTest, TabWalksTheControlsInTheOrderTheyWereAdded) {
    KeyRecord tab{0, 2, 0};
    frame->setFocusView(tagged(0));
    ASSERT_EQ(editor->onKeyDown(tab), true);
    EXPECT_EQ(frame->getFocusView(), tagged(1)) << "the next slider, not the first field";
    frame->setFocusView(tagged(9));
    ASSERT_EQ(editor->onKeyDown(tab), true);
    EXPECT_EQ(frame->getFocusView(), tagged(30)) << "from the tenth slider to the first field";
    frame->setFocusView(tagged(1));
    const int32_t controls = frame->countViews() - 1;
    for (int32_t i = 1; i + 1 < controls; ++i) {
        ASSERT_TRUE(editor->onKeyDown(tab)) << i;
        EXPECT_EQ(frame->getFocusView(), frame->getView(i + 1)) << i;
    }
    EXPECT_FALSE(editor->onKeyDown(tab)) << "past the last control the host gets the key";
    EXPECT_EQ(frame->getFocusView(), nullptr);
}

TEST_F(EditorTest, AMissingTrackPictureMovesTheRowsBelowTheSlidersUp) {
    platform::headless::addResource("PNG", 129, {0x89, 'P', 'N', 'G'}); // not a picture
    toolkit::CFrame* frame = openEditor();
    CRect size;
    frame->getView(0)->getViewSize(size);
    EXPECT_EQ(size, CRect(15, 140, 15, 140));
    frame->getView(10)->getViewSize(size); // the first gain field
    EXPECT_EQ(size, CRect(10, 145, 20, 180));
    frame->getView(20)->getViewSize(size); // the first frequency knob
    EXPECT_EQ(size, CRect(5, 466 - 261, 60, 521 - 261));
    frame->getView(59)->getViewSize(size); // the last Q field
    EXPECT_EQ(size, CRect(612, 646 - 261, 622, 681 - 261));
}

TEST_F(EditorControlsTest, EveryValueFieldIsSetUpAlike) {
    frame->idle(); // the fields build their texts as they draw
    for (int32_t tag = 30; tag < 60; ++tag) {
        auto* field = dynamic_cast<toolkit::CTextEdit*>(tagged(tag));
        ASSERT_NE(field, nullptr) << tag;
        EXPECT_EQ(field->getFont(), toolkit::kFontSmall) << tag;
        EXPECT_EQ(field->getFontFace(), 0) << tag;
        EXPECT_EQ(field->getFontColor(), toolkit::colorWhite) << tag;
        EXPECT_EQ(field->getBackColor(), (toolkit::CColor{90, 90, 90, 255})) << tag;
        EXPECT_EQ(field->getFrameColor(), (toolkit::CColor{45, 45, 45, 255})) << tag;
        EXPECT_EQ(field->getStyle(), 1) << tag;
        EXPECT_EQ(field->getTextAlign(), toolkit::kAlignCenter) << tag;
        EXPECT_TRUE(field->getTextTransparent()) << tag;
        EXPECT_TRUE(field->getWantsFocus()) << tag;
        EXPECT_EQ(field->getListener(), editor) << tag;
        EXPECT_EQ(field->getValue(), effect->getParameter(tag - 30)) << tag;
    }
    // Each group shows its parameter through its own text: fresh, the first program's 0 dB,
    // Q 10 and 20 Hz to 10240 Hz.
    const std::pair<int32_t, const char*> texts[] = {
        {30, "0 dB"}, {39, "0 dB"}, {40, "10.00"}, {49, "10.00"}, {50, "20 Hz"}, {59, "10240 Hz"}};
    for (const auto& [tag, text] : texts)
        EXPECT_EQ(shownText(tag), text) << tag;
}
