/*
 * Records each host request a plug-in makes and answers it from a table kept per code. The
 * constructor claims a process-wide pointer that the static callback goes through, so only one
 * host may exist at a time and the callback must only run while one does. The destructor clears
 * the pointer for the next test.
 */
#include "tests/support/recording_host.h"

#include <stdexcept>

#include "tests/support/interface_numbers.h"

namespace {
RecordingHost* current = nullptr;

bool passesText(int32_t code) {
    return code == wire::request::kCanDo;
}
} // namespace

RecordingHost::RecordingHost() {
    if (current) throw std::logic_error("one recording host at a time");
    current = this;
}

RecordingHost::~RecordingHost() {
    current = nullptr;
}

intptr_t RecordingHost::callback(EffectRecord* record, int32_t code, int32_t index, intptr_t value,
                                 void* ptr, float option) {
    HostRequest request{record, code, index, value, ptr, option, {}};
    if (passesText(code) && ptr) request.text = static_cast<const char*>(ptr);
    current->requests.push_back(request);
    // The hook runs after the request is stored, so it already finds it in requests.
    if (current->onRequest) current->onRequest(request);
    auto answer = current->answers.find(code);
    return answer == current->answers.end() ? 0 : answer->second;
}

std::vector<HostRequest> RecordingHost::requestsWithCode(int32_t code) const {
    std::vector<HostRequest> found;
    for (const HostRequest& r : requests)
        if (r.code == code) found.push_back(r);
    return found;
}
