// Checks that a class keeps the documented order of its virtual operations. With this
// compiler's ABI a pointer to a virtual member holds 1 + its byte offset in the table, and the
// destructor takes two entries: documented slot n (n >= 1) is table entry n + 1.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

template <typename Member> int32_t virtualTableEntry(Member member) {
    static_assert(sizeof(Member) == 2 * sizeof(uintptr_t), "a pointer to member of this ABI");
    uintptr_t raw = 0;
    std::memcpy(&raw, &member, sizeof raw);
    return static_cast<int32_t>((raw - 1) / sizeof(void*));
}

#define EXPECT_SLOT(member, slot) EXPECT_EQ(virtualTableEntry(member), (slot) + 1) << #member
