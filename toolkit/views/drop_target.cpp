/*
 * Answers the platform's interface queries and reference counting for the drop target, and relays
 * each drag event to the frame. dragEnter wraps the platform's data in a new CDragContainer held
 * in currentDrag. dragOver, dragLeave and drop act only while such a container exists, and the
 * last two release it through endDrag. Every relay goes through toFrame, which borrows a frame
 * context, reads the pointer and releases the context after delivery.
 */
#include "toolkit/views/drop_target.h"

#include <cstring>

#include "toolkit/process_state.h"
#include "toolkit/views/drag_container.h"
#include "toolkit/views/frame.h"

namespace toolkit {
namespace {

// {00000122-0000-0000-C000-000000000046} and {00000000-0000-0000-C000-000000000046} as they
// lie in memory: the first three fields little-endian.
constexpr uint8_t kDropTargetId[16] = {0x22, 0x01, 0, 0, 0, 0, 0, 0, 0xC0, 0, 0, 0, 0, 0, 0, 0x46};
constexpr uint8_t kUnknownId[16] = {0, 0, 0, 0, 0, 0, 0, 0, 0xC0, 0, 0, 0, 0, 0, 0, 0x46};

} // namespace

CDropTarget::CDropTarget(CFrame* frame) : frame(frame) {}

CDropTarget::~CDropTarget() = default;

int32_t CDropTarget::queryInterface(const uint8_t* interfaceId, void** out) {
    // With nowhere to put the answer, the query fails without touching anything.
    if (!out) return kResultNoInterface;
    if (interfaceId && (std::memcmp(interfaceId, kDropTargetId, 16) == 0 ||
                        std::memcmp(interfaceId, kUnknownId, 16) == 0)) {
        *out = this;
        // A successful query hands out a counted reference, which the caller must release.
        addRef();
        return kResultOk;
    }
    *out = nullptr;
    return kResultNoInterface;
}

int32_t CDropTarget::addRef() {
    return ++referenceCount;
}

int32_t CDropTarget::release() {
    const int32_t left = --referenceCount;
    // The release that reaches 0 deletes the object, so nothing may touch it after that.
    if (left > 0) return left;
    delete this;
    return 0;
}

// The position the platform passes is not used: every event reads the pointer itself.
template <typename Deliver> void CDropTarget::toFrame(Deliver deliver) {
    CDrawContext* context = frame->createDrawContext();
    CPoint where(0, 0);
    frame->getPointerLocation(context, where);
    deliver(context, where);
    context->release();
}

int32_t CDropTarget::dragEnter(void* platformData, int32_t itemCount, DropEffect* effect) {
    // A drag without data or frame gets no effect, yet the call reports success.
    if (!platformData || !frame) {
        if (effect) *effect = kDropEffectNone;
        return kResultOk;
    }
    // A drag that never ended (its leave got lost) ends before the new one begins.
    if (currentDrag) dragLeave();
    currentDrag = new CDragContainer(platformData, itemCount);
    toFrame([this](CDrawContext* context, const CPoint& where) {
        frame->onDragEnter(context, currentDrag, where);
    });
    // Move is the only effect this target ever offers.
    if (effect) *effect = kDropEffectMove;
    return kResultOk;
}

int32_t CDropTarget::dragOver(DropEffect* effect) {
    // Without an entered drag, the caller's effect is left as it was.
    if (!currentDrag || !frame) return kResultOk;
    toFrame([this](CDrawContext* context, const CPoint& where) {
        frame->onDragMove(context, currentDrag, where);
    });
    if (effect) *effect = kDropEffectMove;
    return kResultOk;
}

int32_t CDropTarget::dragLeave() {
    if (!currentDrag || !frame) return kResultOk;
    toFrame([this](CDrawContext* context, const CPoint& where) {
        frame->onDragLeave(context, currentDrag, where);
    });
    endDrag();
    return kResultOk;
}

int32_t CDropTarget::drop(DropEffect*) {
    if (!currentDrag || !frame) return kResultOk;
    toFrame([this](CDrawContext* context, const CPoint& where) {
        frame->onDrop(context, currentDrag, where);
    });
    endDrag();
    return kResultOk;
}

void CDropTarget::endDrag() {
    // Releases the container made in dragEnter; with currentDrag null, later events do nothing
    // until the next enter.
    currentDrag->release();
    currentDrag = nullptr;
}

} // namespace toolkit
