// Proves the built plug-in's editor as a drop target, seen only as a host and a drag source see
// it: the editor is opened through the record's dispatcher into a host window and idled as a
// host idles it, and a drag source of the tests' own (its own connection, owning the drag
// selection and answering for its data) drags text and three files over it. Every position is
// answered "accepted, move" and every drop finished as not accepted. Then sources that break the
// protocol (stray messages, a second enter, an unknown version, bad or huge or missing data,
// a source destroyed mid-drag, messages for an editor already closed) each leave the editor
// painting the same pixels as its headless rendering, a fresh drag accepted, and no X client
// behind.
#include <gtest/gtest.h>

#include "tests/platform/x11/test_host.h"

#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "tests/editor/x11/plugin_session.h"
#include "tests/platform/x11/drag_source.h"

namespace {

using namespace plugin_session;
using x11_test::DataReply;
using x11_test::DragSource;

constexpr int kParentX = 40;
constexpr int kParentY = 30;

const std::string kThreeFiles = "file:///home/user/kick.wav\r\nfile:///home/user/snare.wav\r\n"
                                "file:///home/user/hat.wav\r\n";

// Public: the cases below are lambdas that act on the fixture.
class PluginDropTest : public ::testing::Test {
  public:
    void SetUp() override {
        ASSERT_FALSE(rendering().empty());
        parent = host.createParent(kParentX, kParentY, kWidth, kHeight);
        baselineClients = host.clientCount();
        effect = createEffect();
        ASSERT_NE(effect, nullptr);
        openEditor();
        ASSERT_TRUE(idleUntil([&] { return showsTheEditor(); }));
    }
    void TearDown() override {
        if (effect) {
            dispatch(effect, wire::op::kEditorClose);
            dispatch(effect, wire::op::kClose);
        }
        XSync(host.display(), False);
        EXPECT_EQ(host.clientCount(), baselineClients) << "the plug-in's X connection is closed";
    }

    void openEditor() {
        ASSERT_EQ(dispatch(effect, wire::op::kEditorOpen, x11_test::TestHost::handle(parent)), 1);
        editorWindow = source.targetAt(kParentX + 300, kParentY + 300);
        ASSERT_NE(editorWindow, 0u);
    }
    bool idleUntil(const std::function<bool()>& done) {
        return plugin_session::idleUntil({effect}, done);
    }
    // The same editor painted headless in this process, made once.
    static const Picture& rendering() {
        static const Picture picture = headlessRendering();
        return picture;
    }
    bool showsTheEditor() {
        return differing(windowPicture(host.display(), parent), rendering()) == 0;
    }
    void idleFor(int milliseconds) {
        const auto until =
            std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
        idleUntil([&] { return std::chrono::steady_clock::now() >= until; });
    }
    bool idleUntilAnswers(DragSource& from, size_t count) {
        return idleUntil([&] { return from.answerCount() >= count; });
    }
    void moveTo(DragSource& from, int x, int y) {
        from.moveTo(editorWindow, kParentX + x, kParentY + y);
    }

    // A whole drag by `from`: enter, three positions, drop. Every position must be answered
    // "accepted, move", and the finish must say that nothing was taken.
    void expectADragAccepted(DragSource& from) {
        from.clearAnswers();
        from.enter(editorWindow);
        const int path[][2] = {{120, 300}, {330, 420}, {600, 650}};
        size_t expected = 0;
        for (const auto& point : path) {
            moveTo(from, point[0], point[1]);
            ASSERT_TRUE(idleUntilAnswers(from, ++expected));
        }
        from.drop(editorWindow);
        ASSERT_TRUE(idleUntilAnswers(from, ++expected));
        const auto answers = from.answers();
        ASSERT_EQ(answers.size(), expected);
        for (size_t i = 0; i < answers.size(); ++i) {
            SCOPED_TRACE(i);
            const bool last = i + 1 == answers.size();
            EXPECT_EQ(answers[i].type, last ? "XdndFinished" : "XdndStatus");
            EXPECT_EQ(static_cast<::Window>(answers[i].data[0]), editorWindow);
            // Shown as a target while hovering; the drop itself takes nothing.
            EXPECT_EQ(answers[i].accepts(), !last);
            EXPECT_EQ(answers[i].action, last ? "" : "XdndActionMove");
        }
    }
    void expectAFreshDragAccepted() {
        DragSource fresh;
        fresh.offer({"text/uri-list"}, kThreeFiles);
        expectADragAccepted(fresh);
    }
    // Spoils what the editor's window shows, then lets the server ask for all of it again.
    void expectTheEditorStillPaints() {
        GC gc = XCreateGC(host.display(), editorWindow, 0, nullptr);
        XFillRectangle(host.display(), editorWindow, gc, 0, 0, kWidth, kHeight);
        XFreeGC(host.display(), gc);
        XClearArea(host.display(), editorWindow, 0, 0, 0, 0, True);
        XSync(host.display(), False);
        ASSERT_FALSE(showsTheEditor());
        EXPECT_TRUE(idleUntil([&] { return showsTheEditor(); }));
    }

    DragSource source; // first: its error handler goes in before the plug-in's
    x11_test::TestHost host;
    ::Window parent = 0;
    int baselineClients = 0;
    EffectRecord* effect = nullptr;
    ::Window editorWindow = 0;
};

} // namespace

TEST_F(PluginDropTest, TheEditorsWindowIsADropTargetOfVersion5) {
    long version = 0;
    EXPECT_EQ(source.targetAt(kParentX + 10, kParentY + 10, &version), editorWindow);
    EXPECT_EQ(version, 5);
    ::Window root = 0, above = 0, *children = nullptr;
    unsigned int count = 0;
    XQueryTree(host.display(), parent, &root, &above, &children, &count);
    ASSERT_EQ(count, 1u);
    EXPECT_EQ(children[0], editorWindow) << "the editor's own window";
    XFree(children);
}

TEST_F(PluginDropTest, TextAndThreeFilesAreAcceptedAsAMove) {
    source.offer({"text/plain;charset=utf-8", "text/plain", "UTF8_STRING", "STRING", "TEXT"});
    expectADragAccepted(source);
    EXPECT_EQ(source.dataRequests(), 0u) << "text is one item without asking for it";

    source.offer({"text/uri-list"}, kThreeFiles);
    expectADragAccepted(source);
    EXPECT_EQ(source.dataRequests(), 1u) << "the files are counted from the list";

    // A drag that leaves is answered at each move and not finished.
    source.clearAnswers();
    source.enter(editorWindow);
    moveTo(source, 200, 200);
    ASSERT_TRUE(idleUntilAnswers(source, 1));
    source.leave(editorWindow);
    idleFor(100);
    ASSERT_EQ(source.answerCount(), 1u);
    EXPECT_TRUE(source.answers()[0].accepts());
    expectTheEditorStillPaints();
}

TEST_F(PluginDropTest, BrokenSourcesLeaveTheEditorWorking) {
    std::string garbage;
    for (int i = 0; i < 3000; ++i)
        garbage += static_cast<char>((i * 7919) % 251 + 1);
    const std::string huge(3 << 20, 'f');
    struct Case {
        const char* what;
        std::function<void(PluginDropTest&, DragSource&)> act;
    } cases[] = {
        {"a position, a leave and a drop without an enter",
         [](PluginDropTest& t, DragSource& s) {
             t.moveTo(s, 100, 100);
             s.leave(t.editorWindow);
             s.drop(t.editorWindow);
             ASSERT_TRUE(t.idleUntilAnswers(s, 2));
             for (const auto& answer : s.answers())
                 EXPECT_FALSE(answer.accepts()) << answer.type;
         }},
        {"an enter while a drag is in progress",
         [](PluginDropTest& t, DragSource& s) {
             s.enter(t.editorWindow);
             t.moveTo(s, 100, 100);
             ASSERT_TRUE(t.idleUntilAnswers(s, 1));
             DragSource second;
             second.offer({"text/plain"});
             t.expectADragAccepted(second);
             // The first drag was ended by the second's enter: its late position is refused.
             t.moveTo(s, 120, 120);
             ASSERT_TRUE(t.idleUntilAnswers(s, 2));
             EXPECT_FALSE(s.answers()[1].accepts());
         }},
        {"an unknown protocol version",
         [](PluginDropTest& t, DragSource& s) {
             s.enter(t.editorWindow, 7);
             t.moveTo(s, 100, 100);
             s.drop(t.editorWindow);
             ASSERT_TRUE(t.idleUntilAnswers(s, 2));
             for (const auto& answer : s.answers())
                 EXPECT_FALSE(answer.accepts()) << answer.type;
         }},
        {"a malformed URI list",
         [&](PluginDropTest& t, DragSource& s) {
             s.offer({"text/uri-list"}, garbage, DataReply::WrongFormat);
             t.expectADragAccepted(s);
             s.offer({"text/uri-list"}, garbage);
             t.expectADragAccepted(s);
         }},
        {"a huge URI list",
         [&](PluginDropTest& t, DragSource& s) {
             s.offer({"text/uri-list"}, huge);
             t.expectADragAccepted(s);
             s.offer({"text/uri-list"}, huge, DataReply::InPieces);
             t.expectADragAccepted(s);
         }},
        {"a source that never sends its data",
         [](PluginDropTest& t, DragSource& s) {
             s.offer({"text/uri-list"}, kThreeFiles, DataReply::Never);
             s.enter(t.editorWindow);
             XSync(t.host.display(), False);
             std::this_thread::sleep_for(std::chrono::milliseconds(20));
             const auto start = std::chrono::steady_clock::now();
             dispatch(t.effect, wire::op::kEditorIdle);
             EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1))
                 << "the idle that waits for the data is bounded";
             EXPECT_EQ(s.dataRequests(), 1u);
             s.leave(t.editorWindow);
         }},
        {"a source destroyed mid-drag",
         [](PluginDropTest& t, DragSource& s) {
             s.enter(t.editorWindow);
             t.moveTo(s, 100, 100);
             ASSERT_TRUE(t.idleUntilAnswers(s, 1));
             s.destroyWindow();
             t.idleFor(100);
         }},
        {"messages for an editor already closed",
         [](PluginDropTest& t, DragSource& s) {
             s.enter(t.editorWindow);
             t.moveTo(s, 100, 100);
             ASSERT_TRUE(t.idleUntilAnswers(s, 1));
             dispatch(t.effect, wire::op::kEditorClose);
             const unsigned long errorsBefore = x11_test::sourceErrors();
             t.moveTo(s, 110, 110);
             s.drop(t.editorWindow);
             EXPECT_GT(x11_test::sourceErrors(), errorsBefore) << "the window is gone";
             t.openEditor();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        {
            DragSource hostile;
            hostile.offer({"text/uri-list"}, kThreeFiles);
            c.act(*this, hostile);
            idleFor(50);
        }
        expectAFreshDragAccepted();
        expectTheEditorStillPaints();
    }
}
