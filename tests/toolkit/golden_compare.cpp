/*
 * Checks a rendered memory device against golden/<name>.png, allowing 2 per channel, and saves the
 * rendering and a difference picture in the test output directory when they differ. With
 * TARVIC_UPDATE_GOLDEN set, the reference is overwritten first and then read back, so the
 * comparison passes. Fatal assertions return from this helper only, so the caller's clean-up still
 * runs.
 */
#include "tests/toolkit/golden_compare.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/headless/headless.h"

namespace toolkit_tests {

void expectMatchesGolden(platform::Device* rendered, const std::string& name) {
    const std::string reference = std::string(TARVIC_GOLDEN_DIR) + "/" + name + ".png";
    const std::string actualPath = std::string(TARVIC_TEST_OUTPUT_DIR) + "/" + name + "_actual.png";
    const std::string diffPath = std::string(TARVIC_TEST_OUTPUT_DIR) + "/" + name + "_diff.png";
    // Only presence counts: any value, even an empty one, rewrites the reference.
    if (std::getenv("TARVIC_UPDATE_GOLDEN")) {
        ASSERT_TRUE(platform::inspect::writePng(rendered, reference));
    }
    platform::Device* expected = platform::inspect::readPng(reference);
    ASSERT_NE(expected, nullptr) << "no reference picture at " << reference
                                 << "; run with TARVIC_UPDATE_GOLDEN=1 to create it";
    const int32_t width = platform::inspect::width(rendered);
    const int32_t height = platform::inspect::height(rendered);
    if (platform::inspect::width(expected) != width ||
        platform::inspect::height(expected) != height) {
        platform::inspect::writePng(rendered, actualPath);
        // Freed before FAIL, which returns at once.
        platform::destroyMemoryDevice(expected);
        FAIL() << reference << " has another size; rendered: " << actualPath;
    }
    const int32_t differing = platform::inspect::writeDifference(rendered, expected, 2, diffPath);
    if (differing != 0) platform::inspect::writePng(rendered, actualPath);
    EXPECT_EQ(differing, 0) << differing << " pixels differ from " << reference
                            << " by more than 2 in a channel; rendered: " << actualPath
                            << ", differences in red: " << diffPath;
    platform::destroyMemoryDevice(expected);
}

} // namespace toolkit_tests
