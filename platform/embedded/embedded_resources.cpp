// The library's resources where the system has none of its own: the table compiled into it.
#include <cstring>

#include "platform/embedded/embedded_lookup.h"
#include "resources/embedded_resources.h"

namespace platform::embedded {

bool findResource(const char* type, int32_t number, ResourceBytes& found) {
    if (!type) return false;
    for (size_t i = 0; i < resources::kEmbeddedCount; ++i) {
        const resources::EmbeddedResource& entry = resources::kEmbedded[i];
        if (entry.number == number && std::strcmp(entry.type, type) == 0) {
            found = ResourceBytes{entry.bytes, entry.size};
            return true;
        }
    }
    return false;
}

} // namespace platform::embedded
