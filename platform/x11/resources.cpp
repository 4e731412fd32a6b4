// The library's resources: the table compiled into it, as the headless back end serves it too.
#include "platform/embedded/embedded_lookup.h"
#include "platform/system.h"

namespace platform {

bool findResource(const char* type, int32_t number, ResourceBytes& found) {
    return embedded::findResource(type, number, found);
}

// The library's pictures are all PNG resources; it carries no plain bitmaps.
Image* loadBitmapResource(int32_t) {
    return nullptr;
}

} // namespace platform
