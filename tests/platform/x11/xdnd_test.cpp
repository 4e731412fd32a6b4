// Proves the drop target side of the freedesktop drag and drop protocol on our windows, against
// a source of the tests' own on its own connection: the window carries XdndAware version 5
// while it is a drop target; a drag's items are counted from what the source offers (text is
// one item, else the URIs of its list, fetched with a bounded wait and a bounded size); each
// position is answered with the handler's answer; the drop is answered as the last position
// was. Sources that break the protocol change nothing and leave the next drag working.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "platform/x11/drag_items.h"
#include "platform/x11/x11.h"
#include "tests/platform/x11/drag_source.h"
#include "tests/platform/x11/test_host.h"

namespace {

using platform::Event;
using platform::EventType;
using x11_test::DataReply;
using x11_test::DragSource;
using x11_test::pumpUntil;
using x11_test::TestHost;

// The parent's origin on the root window. Sources aim at points offset from it so that they land
// inside the 300 by 200 window, so kParentX + 50, kParentY + 50 is 50 pixels into it each way.
constexpr int kParentX = 40;
constexpr int kParentY = 30;

// The drag events a window receives; its answer to each is `answer`.
struct DragRecorder {
    // Every event but Paint, in the order it arrived. Tests index into it directly, so a stray
    // event would shift every later index.
    std::vector<Event> events;
    bool answer = true;

    // Used as the window's callback with the recorder as owner. Paint is neither recorded nor
    // answered, so redraws cannot disturb the expected event sequences. Every other event gets
    // `answer`, which the window passes back to the source as accept or refuse.
    static bool handle(void* owner, const Event& event) {
        auto* self = static_cast<DragRecorder*>(owner);
        if (event.type == EventType::Paint) return false;
        self->events.push_back(event);
        return self->answer;
    }
    // Reduces the record to its types, so that a whole sequence can be checked in one comparison.
    std::vector<EventType> types() const {
        std::vector<EventType> found;
        for (const Event& event : events)
            found.push_back(event.type);
        return found;
    }
};

// Three CRLF-terminated file URIs, the last with an escaped space; the window counts them as 3
// items.
const std::string kThreeFiles = "file:///home/user/a.wav\r\nfile:///home/user/b.wav\r\n"
                                "file:///home/user/c%20d.wav\r\n";

class XdndTest : public ::testing::Test {
  protected:
    // The window is marked a drop target and its pending events are dispatched before its native
    // handle is read. The default offer makes a plain enterAndMove() report 3 items.
    void SetUp() override {
        window = platform::createChildWindow(TestHost::handle(parent), 300, 200,
                                             DragRecorder::handle, &recorder);
        ASSERT_NE(window, nullptr);
        platform::setDropTarget(window, true);
        platform::dispatchPendingEvents(window);
        target = platform::x11::nativeWindow(window);
        source.offer({"text/uri-list"}, kThreeFiles);
    }
    void TearDown() override { platform::destroyWindow(window); }

    // Answer counts accumulate until clearAnswers(), so callers pass the total they expect, not a
    // difference.
    bool pumpUntilAnswers(size_t count) {
        return pumpUntil(window, [&] { return source.answerCount() >= count; });
    }
    bool pumpUntilEvents(size_t count) {
        return pumpUntil(window, [&] { return recorder.events.size() >= count; });
    }
    // Enters and reports one position; answers the item count the window was told.
    int32_t enterAndMove(int x = kParentX + 50, int y = kParentY + 50) {
        const size_t answersBefore = source.answerCount();
        source.enter(target);
        source.moveTo(target, x, y);
        EXPECT_TRUE(pumpUntilAnswers(answersBefore + 1));
        const Event* entered = lastOf(EventType::DragEnter);
        return entered ? entered->itemCount : -1;
    }
    // Searches from the back, so it returns the latest event of that type.
    const Event* lastOf(EventType type) const {
        for (auto event = recorder.events.rbegin(); event != recorder.events.rend(); ++event)
            if (event->type == type) return &*event;
        return nullptr;
    }
    // A whole drag after whatever came before: entered, moved, dropped and finished.
    void expectAFreshDragWorks() {
        recorder.events.clear();
        source.clearAnswers();
        source.offer({"text/uri-list"}, kThreeFiles);
        EXPECT_EQ(enterAndMove(), 3);
        source.drop(target);
        ASSERT_TRUE(pumpUntilAnswers(2));
        const auto answers = source.answers();
        EXPECT_EQ(answers[0].type, "XdndStatus");
        EXPECT_TRUE(answers[0].accepts());
        EXPECT_EQ(answers[1].type, "XdndFinished");
        EXPECT_FALSE(answers[1].accepts()) << "nothing is ever taken";
        EXPECT_EQ(recorder.types(), (std::vector<EventType>{EventType::DragEnter,
                                                            EventType::DragMove, EventType::Drop}));
    }

    DragSource source; // first: its error handler goes in before our connection's
    // Declared before `parent`, whose initializer calls host.createParent().
    TestHost host;
    ::Window parent = host.createParent(kParentX, kParentY, 300, 200);
    DragRecorder recorder;
    // Stays null until SetUp. Tests that destroy the window themselves set it to nullptr before
    // TearDown runs.
    platform::Window* window = nullptr;
    ::Window target = 0;
};

} // namespace

TEST_F(XdndTest, TheWindowCarriesXdndAwareWhileItIsADropTarget) {
    long version = 0;
    // Looks up the window under a point inside the parent, as a source would, and reads the
    // XdndAware version it carries.
    EXPECT_EQ(source.targetAt(kParentX + 10, kParentY + 10, &version), target);
    EXPECT_EQ(version, 5);

    // Turning the target off removes XdndAware, so the same lookup now finds no window.
    platform::setDropTarget(window, false);
    platform::dispatchPendingEvents(window);
    EXPECT_EQ(source.targetAt(kParentX + 10, kParentY + 10), 0u);
    // A source that talks to it all the same is refused and reaches no handler.
    source.enter(target);
    source.moveTo(target, kParentX + 20, kParentY + 20);
    // The single answer is the status to the position, and it refuses.
    ASSERT_TRUE(pumpUntilAnswers(1));
    EXPECT_FALSE(source.answers()[0].accepts());
    EXPECT_TRUE(recorder.events.empty());

    platform::setDropTarget(window, true);
    expectAFreshDragWorks();
}

TEST_F(XdndTest, ItemsAreOneForTextElseTheUrisOfTheList) {
    std::string manyFiles;
    // 10000 URIs, one per line, so the count has no cap below 10000.
    for (int i = 0; i < 10000; ++i)
        manyFiles += "file:///home/user/samples/take-" + std::to_string(i) + ".wav\r\n";
    // One byte more than the back end reads: the data is still requested, but it yields 0 items.
    const std::string tooLong(platform::x11_detail::kDragDataLimit + 1, 'x');
    struct Case {
        const char* what;
        std::vector<std::string> types;
        std::string list;
        DataReply reply;
        // The itemCount the DragEnter must carry.
        int32_t items;
        // Whether the source must see a data request. Text is counted without one.
        bool asksForData;
    } cases[] = {
        {"text", {"text/plain"}, "", DataReply::Whole, 1, false},
        {"text with files",
         {"text/uri-list", "UTF8_STRING"},
         kThreeFiles,
         DataReply::Whole,
         1,
         false},
        {"three files", {"text/uri-list"}, kThreeFiles, DataReply::Whole, 3, true},
        {"files, types in XdndTypeList",
         {"x-special/gnome-icon-list", "image/png", "application/x-tarvic", "text/uri-list"},
         kThreeFiles,
         DataReply::Whole,
         3,
         true},
        {"text fifth in XdndTypeList",
         {"text/uri-list", "image/png", "a/b", "c/d", "text/plain;charset=utf-8"},
         kThreeFiles,
         DataReply::Whole,
         1,
         false},
        {"ten thousand files", {"text/uri-list"}, manyFiles, DataReply::Whole, 10000, true},
        {"a list beyond the size read", {"text/uri-list"}, tooLong, DataReply::Whole, 0, true},
        {"an answer in pieces", {"text/uri-list"}, kThreeFiles, DataReply::InPieces, 0, true},
        {"32-bit items", {"text/uri-list"}, kThreeFiles, DataReply::WrongFormat, 0, true},
        {"no data", {"text/uri-list"}, kThreeFiles, DataReply::Refused, 0, true},
        {"neither text nor files", {"image/png"}, "", DataReply::Whole, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        recorder.events.clear();
        source.clearAnswers();
        // Requests accumulate across cases, so each case compares against its own starting count.
        const size_t requestsBefore = source.dataRequests();
        source.offer(c.types, c.list, c.reply);
        EXPECT_EQ(enterAndMove(), c.items);
        EXPECT_EQ(source.dataRequests() > requestsBefore, c.asksForData);
        // Each case ends its drag and waits for the DragLeave, so the next enter starts outside a
        // drag.
        source.leave(target);
        ASSERT_TRUE(pumpUntil(window, [&] { return lastOf(EventType::DragLeave) != nullptr; }));
    }
}

TEST_F(XdndTest, ASourceThatNeverAnswersCostsABoundedWaitAndNoItems) {
    // The source never replies to the request for its list.
    source.offer({"text/uri-list"}, kThreeFiles, DataReply::Never);
    source.enter(target);
    // Timing starts at the enter because the window's wait for the data happens while it handles
    // the enter.
    const auto start = std::chrono::steady_clock::now();
    ASSERT_TRUE(pumpUntilEvents(1));
    const auto waited = std::chrono::steady_clock::now() - start;
    EXPECT_EQ(recorder.events[0].type, EventType::DragEnter);
    EXPECT_EQ(recorder.events[0].itemCount, 0);
    EXPECT_LT(waited, std::chrono::milliseconds(1000)) << "the wait is bounded";
    // Exactly one request: the window does not ask again after the wait runs out.
    EXPECT_EQ(source.dataRequests(), 1u);
    // The drag itself goes on.
    source.moveTo(target, kParentX + 60, kParentY + 60);
    ASSERT_TRUE(pumpUntilAnswers(1));
    EXPECT_TRUE(source.answers()[0].accepts());
    source.leave(target);
    // Waits for enter, move and leave (3 events); the result is not checked because
    // expectAFreshDragWorks checks what follows.
    pumpUntilEvents(3);
    expectAFreshDragWorks();
}

TEST_F(XdndTest, EachPositionIsAnsweredWithTheHandlersAnswer) {
    enterAndMove(kParentX + 10, kParentY + 20);
    // Only the second position, answers[1], is refused.
    recorder.answer = false;
    source.moveTo(target, kParentX + 30, kParentY + 40);
    ASSERT_TRUE(pumpUntilAnswers(2));
    recorder.answer = true;
    source.moveTo(target, kParentX + 50, kParentY + 60);
    ASSERT_TRUE(pumpUntilAnswers(3));

    const auto answers = source.answers();
    for (size_t i = 0; i < answers.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(answers[i].type, "XdndStatus");
        EXPECT_EQ(static_cast<::Window>(answers[i].data[0]), target);
        EXPECT_TRUE(answers[i].data[1] & 2) << "every move is reported";
        EXPECT_EQ(answers[i].accepts(), i != 1);
        // An accepted position names the move action; a refused one names none.
        EXPECT_EQ(answers[i].action, i != 1 ? "XdndActionMove" : "");
    }
    ASSERT_EQ(recorder.types(), (std::vector<EventType>{EventType::DragEnter, EventType::DragMove,
                                                        EventType::DragMove, EventType::DragMove}));
    // events[1] is the first DragMove. Its position equals the point the source sent.
    EXPECT_EQ(recorder.events[1].position.x, kParentX + 10);
    EXPECT_EQ(recorder.events[1].position.y, kParentY + 20);
    EXPECT_EQ(recorder.events[3].position.x, kParentX + 50);
    EXPECT_EQ(recorder.events[3].position.y, kParentY + 60);
}

// Whatever the last position was answered, the source hears that nothing was taken: a source
// told of a move deletes what was dragged.
TEST_F(XdndTest, TheDropIsDeliveredAsTheLastPositionWasAndFinishedAsNotTaken) {
    struct Case {
        bool lastAnswer;
        EventType delivered; // a drop where the window refused it is a leave
    } cases[] = {{true, EventType::Drop}, {false, EventType::DragLeave}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lastAnswer);
        recorder.events.clear();
        source.clearAnswers();
        recorder.answer = c.lastAnswer;
        // The handler's answer here decides the status for the last position.
        enterAndMove();
        recorder.answer = !c.lastAnswer; // the drop's own answer counts for nothing
        source.drop(target);
        ASSERT_TRUE(pumpUntilAnswers(2));
        // answers[0] is the status for the position; answers[1] answers the drop.
        const auto finished = source.answers()[1];
        EXPECT_EQ(finished.type, "XdndFinished");
        EXPECT_EQ(static_cast<::Window>(finished.data[0]), target);
        EXPECT_FALSE(finished.accepts());
        EXPECT_EQ(finished.action, "");
        EXPECT_EQ(recorder.events.back().type, c.delivered);
        // The delivered event carries the last position, kParentX + 50 from enterAndMove's
        // default.
        EXPECT_EQ(recorder.events.back().position.x, kParentX + 50);
    }
    expectAFreshDragWorks();
}

// Each case sends its messages, then a whole drag must still go through as usual.
TEST_F(XdndTest, MessagesOutsideADragChangeNothing) {
    struct Case {
        const char* what;
        std::function<void(DragSource&, ::Window)> send;
        size_t answers; // refusals sent back, so that the source does not wait
    } cases[] = {
        {"a position without an enter",
         [](DragSource& s, ::Window t) { s.moveTo(t, kParentX + 5, kParentY + 5); }, 1},
        {"a leave without an enter", [](DragSource& s, ::Window t) { s.leave(t); }, 0},
        {"a drop without an enter", [](DragSource& s, ::Window t) { s.drop(t); }, 1},
        {"an enter in version 6",
         [](DragSource& s, ::Window t) {
             s.enter(t, 6);
             s.moveTo(t, kParentX + 5, kParentY + 5);
             s.drop(t);
         },
         2},
        {"an enter in version 2",
         [](DragSource& s, ::Window t) {
             s.enter(t, 2);
             s.moveTo(t, kParentX + 5, kParentY + 5);
         },
         1},
        {"an enter naming no source",
         [](DragSource& s, ::Window t) { s.send(t, "XdndEnter", 0, 5 << 24); }, 0},
        {"an enter naming our own window",
         [](DragSource& s, ::Window t) {
             // The source field names the target window itself.
             s.send(t, "XdndEnter", static_cast<long>(t), 5 << 24);
             s.send(t, "XdndPosition", static_cast<long>(t), 0, 0);
         },
         0},
        {"an enter naming a window that does not exist",
         [](DragSource& s, ::Window t) { s.send(t, "XdndEnter", 0x7FFFFFF0, 5 << 24); }, 0},
    };
    // Every case is followed by a full drag, so a case that left the window inside a drag would
    // fail there.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        recorder.events.clear();
        source.clearAnswers();
        c.send(source, target);
        // Pumps for a fixed period, since no event is awaited.
        x11_test::pumpFor(window, 100);
        EXPECT_TRUE(recorder.events.empty());
        // An exact count, so no unexpected answer slips through.
        EXPECT_EQ(source.answerCount(), c.answers);
        for (const auto& answer : source.answers())
            EXPECT_FALSE(answer.accepts()) << answer.type;
        expectAFreshDragWorks();
    }
}

TEST_F(XdndTest, AnEnterDuringADragEndsTheOldOneFirst) {
    enterAndMove();
    // A second enter arrives with no leave for the first drag, and this time it offers text.
    source.offer({"text/plain"});
    source.enter(target);
    ASSERT_TRUE(pumpUntilEvents(4));
    EXPECT_EQ(recorder.types(),
              (std::vector<EventType>{EventType::DragEnter, EventType::DragMove,
                                      EventType::DragLeave, EventType::DragEnter}));
    // The new enter counts text as 1 item.
    EXPECT_EQ(recorder.events[3].itemCount, 1);
    source.leave(target);
    // Five events once the second drag's DragLeave has arrived.
    ASSERT_TRUE(pumpUntilEvents(5));
    expectAFreshDragWorks();
}

TEST_F(XdndTest, ASourceDestroyedMidDragEndsItsDrag) {
    enterAndMove();
    // The count of X errors the back end has ignored, read before the source's window disappears.
    const uint64_t errorsBefore = platform::x11::errorsIgnored();
    const ::Window gone = source.window();
    source.destroyWindow();
    // Destroying the source's window is enough to end the drag: the third event is a DragLeave.
    ASSERT_TRUE(pumpUntilEvents(3));
    EXPECT_EQ(recorder.events[2].type, EventType::DragLeave);

    // Its late messages, which another program could send in its name, belong to no drag.
    source.send(target, "XdndPosition", static_cast<long>(gone), 0, 0);
    source.send(target, "XdndDrop", static_cast<long>(gone));
    x11_test::pumpFor(window, 100);
    EXPECT_EQ(recorder.events.size(), 3u);
    // Answering a window that no longer exists raises X errors, which are counted and ignored.
    EXPECT_GT(platform::x11::errorsIgnored(), errorsBefore) << "answers to it only cost errors";

    // A new source on its own connection. Its enter becomes events[3].
    DragSource next;
    next.offer({"text/plain"});
    next.enter(target);
    next.moveTo(target, kParentX + 70, kParentY + 70);
    ASSERT_TRUE(pumpUntil(window, [&] { return next.answerCount() >= 1; }));
    EXPECT_TRUE(next.answers()[0].accepts());
    EXPECT_EQ(recorder.events[3].itemCount, 1);
}

TEST_F(XdndTest, DestroyingTheWindowMidDragLeavesTheSourceAndConnectionClean) {
    enterAndMove();
    platform::destroyWindow(window);
    window = nullptr;
    // With its last window destroyed, the back end has closed its connection.
    EXPECT_FALSE(platform::x11::connectionOpen());
    // Messages for the window that is gone reach nobody.
    source.moveTo(target, kParentX + 5, kParentY + 5);
    source.drop(target);
    // The source's own sends to the destroyed window fail on its connection.
    EXPECT_GT(x11_test::sourceErrors(), 0u);
}

// A handler may close its own window from inside a drag event, as a host may close the editor at
// any call; the source still hears that its drop is finished.
TEST_F(XdndTest, AHandlerThatClosesItsWindowOnTheDropLeavesNothingBehind) {
    // A second window keeps the connection open and can be pumped once the drop target is gone.
    DragRecorder second;
    platform::Window* keeper = platform::createChildWindow(TestHost::handle(parent), 10, 10,
                                                           DragRecorder::handle, &second);
    struct Closer {
        platform::Window** window;
        static bool handle(void* owner, const Event& event) {
            auto* self = static_cast<Closer*>(owner);
            if (event.type == EventType::Drop) {
                // The fixture's pointer is cleared, so TearDown does not destroy the window a
                // second time.
                platform::destroyWindow(*self->window);
                *self->window = nullptr;
            }
            return true;
        }
    } closer{&window};
    // The fixture's window is replaced by one whose handler is the Closer.
    platform::destroyWindow(window);
    window =
        platform::createChildWindow(TestHost::handle(parent), 300, 200, Closer::handle, &closer);
    platform::setDropTarget(window, true);
    target = platform::x11::nativeWindow(window);
    // Kept for pumping, because `window` becomes nullptr on the drop.
    platform::Window* closing = window;

    source.enter(target);
    source.moveTo(target, kParentX + 50, kParentY + 50);
    ASSERT_TRUE(pumpUntil(closing, [&] { return source.answerCount() >= 1; }));
    source.drop(target);
    ASSERT_TRUE(pumpUntil(closing, [&] { return window == nullptr; }));
    // The finished message is awaited by pumping the window that still exists.
    ASSERT_TRUE(pumpUntil(keeper, [&] { return source.answerCount() >= 2; }));
    EXPECT_EQ(source.answers()[1].type, "XdndFinished");
    EXPECT_FALSE(source.answers()[1].accepts()) << "nothing was taken";
    platform::destroyWindow(keeper);
    // Both windows are gone, so the connection is closed.
    EXPECT_FALSE(platform::x11::connectionOpen());
}

TEST(UriList, CountsTheLinesThatAreUris) {
    using platform::x11_detail::countUris;
    // The explicit length keeps the embedded NUL, which the C-string constructor would stop at.
    const std::string withNul("file:///a\r\n\0file:///b\r\n", 22);
    struct Case {
        std::string list;
        int32_t uris;
    } cases[] = {
        {"", 0},
        {kThreeFiles, 3},
        {"file:///a\nfile:///b\nfile:///c", 3}, // LF alone, no end of line after the last
        {"# dragged from the file manager\r\nfile:///a\r\n\r\n\r\nhttp://example.org/x\r\n", 2},
        {"not a uri\r\n1file:///a\r\n:empty-scheme\r\n/home/user/a.wav\r\n", 0},
        {"  file:///indented\r\nfile:///a\r\n", 1},
        {"x-my.scheme+1:thing\r\n", 1},
        {withNul, 1}, // the list ends at a NUL
        {std::string(4096, '\n'), 0},
        {std::string("\xff\xfe\x01\x02:file\r\n"), 0},
    };
    // Comment lines and blank lines are skipped. A line must begin with a scheme: letters first,
    // then letters, digits or "+-.", ended by a colon. A leading space, a leading digit, an empty
    // scheme or a bare path does not count.
    for (const Case& c : cases)
        EXPECT_EQ(countUris(c.list.data(), c.list.size()), c.uris) << c.list.substr(0, 60);
    // A null pointer gives 0 whatever the length.
    EXPECT_EQ(countUris(nullptr, 10), 0);
}
