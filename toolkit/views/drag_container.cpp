/*
 * Stores a drag's platform data and item count; destruction frees the fetched-item storage.
 */
#include "toolkit/views/drag_container.h"

#include <cstdlib>

namespace toolkit {

CDragContainer::CDragContainer(void* platformData, int32_t itemCount)
    : platformData(platformData), itemCount(itemCount) {}

CDragContainer::~CDragContainer() {
    std::free(lastItem);
}

} // namespace toolkit
