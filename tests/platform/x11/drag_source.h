// A drag source of the tests' own, speaking the freedesktop drag and drop protocol (XDND) to
// our windows as a file manager or text editor would, and as a broken or hostile one might. It
// has its own X connection and window, owns the drag selection, and runs on a thread of its
// own (a PeerClient): the target asks for the dragged data from inside its dispatch, on the
// test's thread, and the source must answer while that dispatch waits.
#pragma once

#include "platform/x11/xlib.h"

#include <string>
#include <vector>

#include "tests/platform/x11/peer_client.h"

namespace x11_test {

// How the source answers a request for its URI list.
enum class DataReply {
    Whole,       // the list in the requested property
    Never,       // no answer at all
    Refused,     // "no data" (property None)
    InPieces,    // the incremental transfer (INCR) that large answers use
    WrongFormat, // the list as 32-bit items
};

// What the target sent back.
struct TargetAnswer {
    std::string type;   // "XdndStatus" or "XdndFinished"
    long data[5];       // target window, flags, ...
    std::string action; // the action named in it ("XdndActionMove"), "" for none

    bool accepts() const { return data[1] & 1; }
};

class DragSource : public PeerClient {
  public:
    DragSource();
    ~DragSource() override;

    // What the next drags offer: their types (more than three go into XdndTypeList) and the URI
    // list served for text/uri-list.
    void offer(std::vector<std::string> types, std::string uriList = "",
               DataReply reply = DataReply::Whole);

    // The deepest window at screen point (x, y) that carries XdndAware, and its version (0 and
    // 0 when there is none), found as a source finds its target.
    ::Window targetAt(int x, int y, long* version = nullptr);

    // The protocol's messages to `target`, as this source sends them.
    void enter(::Window target, long version = 5);
    // Moves the pointer there (XTest) and reports the position.
    void moveTo(::Window target, int x, int y);
    void leave(::Window target);
    void drop(::Window target);
    // Any client message, for sources that do not follow the protocol.
    void send(::Window target, const std::string& type, long l0, long l1 = 0, long l2 = 0,
              long l3 = 0, long l4 = 0);
    // The source's window goes away, as when its program ends mid-drag.
    void destroyWindow();

    std::vector<TargetAnswer> answers();
    size_t answerCount();
    void clearAnswers();
    size_t dataRequests(); // requests for the URI list received so far

  private:
    void serve(const XEvent& event) override;
    void answerRequest(const XSelectionRequestEvent& request);

    std::vector<TargetAnswer> answers_;
    size_t dataRequests_ = 0;
    std::vector<std::string> types_;
    std::string uriList_;
    DataReply reply_ = DataReply::Whole;
};

} // namespace x11_test
