// The library's resources: the table compiled into it, as every Linux back end serves it.
#include "platform/linux/embedded_lookup.h"
#include "platform/system.h"

namespace platform {

bool findResource(const char* type, int32_t number, ResourceBytes& found) {
    return linux_detail::findEmbeddedResource(type, number, found);
}

// The library's pictures are all PNG resources; it carries no plain bitmaps.
Image* loadBitmapResource(int32_t) {
    return nullptr;
}

} // namespace platform
