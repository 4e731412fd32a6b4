// A host callback that records every request it gets and answers from a table.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "host/effect_record.h"
#include "tests/support/interface_numbers.h"

struct HostRequest {
    EffectRecord* record;
    int32_t code;
    int32_t index;
    intptr_t value;
    void* ptr;
    float option;
    std::string text; // the pointer read as a text, for the requests that pass one
};

// One recording host per test; the callback finds it through a process-wide pointer, as a
// host's callback finds its own state.
class RecordingHost {
  public:
    RecordingHost();
    ~RecordingHost();

    static intptr_t callback(EffectRecord* record, int32_t code, int32_t index, intptr_t value,
                             void* ptr, float option);

    std::vector<HostRequest> requests;
    // code -> answer; 0 if absent
    std::map<int32_t, intptr_t> answers = {{wire::request::kVersion, wire::kInterfaceVersion}};
    std::function<void(const HostRequest&)> onRequest;

    std::vector<HostRequest> requestsWithCode(int32_t code) const;
};
