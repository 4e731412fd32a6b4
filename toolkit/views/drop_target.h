// The frame window's drop target: turns the platform's drag events into the views' four drag
// callbacks through the frame, and tells the drag source what a drop would do. Counted the
// platform's way: it starts at 0, the registration takes the references, and the release that
// brings the count to 0 destroys it.
#pragma once

#include <cstdint>

namespace toolkit {

class CFrame;

// The answer a drag source gets.
enum DropEffect : int32_t { kDropEffectNone = 0, kDropEffectMove = 2 };

class CDropTarget {
  public:
    explicit CDropTarget(CFrame* frame);

    // 16-byte interface identifiers, in the platform's byte order.
    virtual int32_t queryInterface(const uint8_t* interfaceId, void** out);
    virtual int32_t addRef();
    virtual int32_t release();
    // `itemCount` is what the platform counted in the drag's data.
    virtual int32_t dragEnter(void* platformData, int32_t itemCount, DropEffect* effect);
    virtual int32_t dragOver(DropEffect* effect);
    virtual int32_t dragLeave();
    virtual int32_t drop(DropEffect* effect);
    virtual ~CDropTarget();

  protected:
    int32_t referenceCount = 0;
    CFrame* frame;

  private:
    // Calls `deliver` on the frame with a context of the frame and the pointer in frame
    // coordinates, as every one of the four events does.
    template <typename Deliver> void toFrame(Deliver deliver);
    void endDrag();
};

// The platform's result codes.
constexpr int32_t kResultOk = 0;
constexpr int32_t kResultNoInterface = static_cast<int32_t>(0x80004002u);

} // namespace toolkit
