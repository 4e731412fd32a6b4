// A frame in a headless window: the host's parent window lies at (200, 100) of the simulated
// screen, the frame is 120 x 90 with a dark blue background colour, and two probe views sit
// side by side in it.
#pragma once

#include <gtest/gtest.h>

#include "platform/headless/headless.h"
#include "tests/toolkit/probe_view.h"
#include "toolkit/views/frame.h"

namespace toolkit_tests {

constexpr toolkit::CColor kFrameColour{10, 20, 30, 255};
constexpr uint32_t kFramePixel = 0xFF0A141Eu;
constexpr uint32_t kRedPixel = 0xFFFF0000u;
constexpr uint32_t kGreenPixel = 0xFF00FF00u;
constexpr platform::Point kParentOrigin{200, 100};

class FrameTest : public ::testing::Test {
  protected:
    void SetUp() override {
        platform::headless::reset();
        platform::headless::placeParent(&parent, kParentOrigin);
        frame = new toolkit::CFrame(toolkit::CRect(0, 0, 120, 90), &parent, nullptr);
        frame->setBackgroundColor(kFrameColour);
        frame->addView(left);
        frame->addView(right);
    }
    void TearDown() override {
        delete frame;
        platform::headless::reset();
    }

    platform::Window* window() { return platform::headless::lastCreatedWindow(); }
    uint32_t windowPixel(int32_t x, int32_t y) {
        return platform::inspect::pixel(platform::headless::windowPixels(window()), x, y);
    }
    // Delivers the paint that every new window has pending.
    void firstPaint() { platform::dispatchOnePendingPaint(window()); }
    platform::Event event(platform::EventType type) {
        return platform::Event{type, {0, 0, 0, 0}, {0, 0}, 0, 0, nullptr};
    }
    void clearEvents() {
        left->events.clear();
        right->events.clear();
    }

    int parent = 0;
    toolkit::CFrame* frame = nullptr;
    ProbeView* left = new ProbeView(toolkit::CRect(10, 10, 50, 50), "left");
    ProbeView* right = new ProbeView(toolkit::CRect(60, 10, 100, 50), "right");
};

} // namespace toolkit_tests
