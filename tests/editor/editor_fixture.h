// The equaliser with its editor on the headless back end: a recording host, the effect, and a
// parent window handle placed at (300, 200) of the simulated screen.
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "editor/editor.h"
#include "engine/tarvic.h"
#include "platform/headless/headless.h"
#include "tests/support/recording_host.h"
#include "toolkit/views/frame.h"

namespace editor_tests {

constexpr platform::Point kParentOrigin{300, 200};

class EditorTest : public ::testing::Test {
  protected:
    void SetUp() override {
        platform::headless::reset();
        platform::headless::placeParent(&parent, kParentOrigin);
        effect.reset(new Tarvic(&RecordingHost::callback));
        editor = static_cast<Editor*>(effect->getEditor());
    }
    void TearDown() override {
        effect.reset();
        platform::headless::reset();
    }

    toolkit::CFrame* openEditor() {
        editor->open(&parent);
        return editor->getFrame();
    }
    platform::Device* windowPixels() {
        return platform::headless::windowPixels(platform::headless::lastCreatedWindow());
    }

    int parent = 0;
    RecordingHost host;
    std::unique_ptr<Tarvic> effect;
    Editor* editor = nullptr;
};

} // namespace editor_tests
