// The library's own resources, compiled into it: each is a type, a number and its bytes.
#pragma once

#include <cstddef>
#include <cstdint>

namespace resources {

struct EmbeddedResource {
    const char* type;
    int32_t number;
    const uint8_t* bytes;
    size_t size;
};

extern const EmbeddedResource kEmbedded[];
extern const size_t kEmbeddedCount;

} // namespace resources
