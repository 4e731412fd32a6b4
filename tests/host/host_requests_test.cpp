// Every request the effect can send to the host: its code and arguments, how the answer is
// used (as is, or as a truth value where negative answers count as true), and the defaults
// when the host gave no callback.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "engine/tarvic.h"
#include "host/entry.h"
#include "tests/support/interface_numbers.h"
#include "tests/support/recording_host.h"

namespace request = wire::request;

namespace {
// One row per request the effect can send: how to make it through the effect's public method, the
// code, index and value the callback must receive, how the answer comes back, and what comes back
// with no callback. All three table-driven tests below read the same rows, so a request added here
// is checked in all three.
struct RequestCase {
    const char* name;
    // Widens every result to intptr_t, so a bool-returning method compares as 0 or 1 against the
    // expected answers.
    std::function<intptr_t(Tarvic&)> call;
    int32_t code;
    int32_t index;
    // For a two-number call the table records where each argument lands: sizeWindow(673, 708)
    // expects index 673 and value 708, while offlineStart(&selector, 2, 1) expects index 1 and
    // value 2.
    intptr_t value;
    // When true, any nonzero answer, including a negative one, must come back as 1 and a zero
    // answer as 0. When false, the answer must come back unchanged.
    bool truthValued;
    // Every row uses 0 except pinConnected, whose 1 means that with no host the pin is reported as
    // connected.
    intptr_t withoutHost; // the answer when there is no callback
};

// Kept at namespace scope so the lambdas can hand out its address without capturing anything; the
// tests never read what ends up in it.
char textBuffer[64];
// Only its address is used, as the pointer argument of the offline, window, file and
// vendorSpecific requests; its value is never checked.
int selector;

// Builds a fresh list on each call, so no test can change the rows another test sees.
std::vector<RequestCase> requestCases() {
    return {
        {"beginEdit", [](Tarvic& e) { return intptr_t(e.hostBeginEdit(7)); }, request::kBeginEdit,
         7, 0, true, 0},
        {"endEdit", [](Tarvic& e) { return intptr_t(e.hostEndEdit(8)); }, request::kEndEdit, 8, 0,
         true, 0},
        {"canDo", [](Tarvic& e) { return intptr_t(e.hostCanDo("sizeWindow")); }, request::kCanDo, 0,
         0, true, 0},
        {"sizeWindow", [](Tarvic& e) { return intptr_t(e.hostSizeWindow(673, 708)); },
         request::kSizeWindow, 673, 708, true, 0},
        {"currentId", [](Tarvic& e) { return e.getHostCurrentId(); }, request::kCurrentId, 0, 0,
         false, 0},
        {"timeInfo", [](Tarvic& e) { return e.getTimeInfo(0x202); }, request::kGetTime, 0, 0x202,
         false, 0},
        {"tempoAt", [](Tarvic& e) { return e.getTempoAt(4410); }, request::kTempoAt, 0, 4410, false,
         0},
        {"automatable", [](Tarvic& e) { return e.getAutomatableParameterCount(); },
         request::kAutomatableParameterCount, 0, 0, false, 0},
        {"quantisation", [](Tarvic& e) { return e.getParameterQuantisation(3); },
         request::kParameterQuantisation, 3, 0, false, 0},
        {"ioChanged", [](Tarvic& e) { return intptr_t(e.notifyIoChanged()); }, request::kIoChanged,
         0, 0, true, 0},
        {"needIdle", [](Tarvic& e) { return intptr_t(e.requestIdleCalls()); }, request::kNeedIdle,
         0, 0, true, 0},
        {"inputLatency", [](Tarvic& e) { return e.getInputLatency(); }, request::kInputLatency, 0,
         0, false, 0},
        {"outputLatency", [](Tarvic& e) { return e.getOutputLatency(); }, request::kOutputLatency,
         0, 0, false, 0},
        {"previousPlug", [](Tarvic& e) { return e.getPreviousPlug(1); }, request::kPreviousPlugin,
         1, 0, false, 0},
        {"nextPlug", [](Tarvic& e) { return e.getNextPlug(2); }, request::kNextPlugin, 2, 0, false,
         0},
        {"replaceOrAccumulate", [](Tarvic& e) { return e.willReplaceOrAccumulate(); },
         request::kReplaceOrAccumulate, 0, 0, false, 0},
        {"processLevel", [](Tarvic& e) { return e.getCurrentProcessLevel(); },
         request::kProcessLevel, 0, 0, false, 0},
        {"automationState", [](Tarvic& e) { return e.getAutomationState(); },
         request::kAutomationState, 0, 0, false, 0},
        {"offlineStart", [](Tarvic& e) { return intptr_t(e.offlineStart(&selector, 2, 1)); },
         request::kOfflineStart, 1, 2, true, 0},
        {"offlineRead", [](Tarvic& e) { return intptr_t(e.offlineRead(&selector, 3, true)); },
         request::kOfflineRead, 1, 3, true, 0},
        {"offlineWrite", [](Tarvic& e) { return intptr_t(e.offlineWrite(&selector, 4)); },
         request::kOfflineWrite, 0, 4, true, 0},
        {"offlinePass", [](Tarvic& e) { return intptr_t(e.offlineGetCurrentPass()); },
         request::kOfflineCurrentPass, 0, 0, true, 0},
        {"offlineMetaPass", [](Tarvic& e) { return intptr_t(e.offlineGetCurrentMetaPass()); },
         request::kOfflineCurrentMetaPass, 0, 0, true, 0},
        {"outputRate", [](Tarvic& e) { return e.setOutputSampleRate(48000.0f); },
         request::kSetOutputSampleRate, 0, 0, false, 0},
        {"outputArrangement", [](Tarvic& e) { return e.getOutputSpeakerArrangement(); },
         request::kOutputLayoutLegacy, 0, 0, false, 0},
        {"inputArrangement", [](Tarvic& e) { return e.getInputSpeakerArrangement(); },
         request::kInputLayoutLegacy, 0, 0, false, 0},
        {"vendorString", [](Tarvic& e) { return intptr_t(e.getHostVendorString(textBuffer)); },
         request::kVendorText, 0, 0, true, 0},
        {"productString", [](Tarvic& e) { return intptr_t(e.getHostProductString(textBuffer)); },
         request::kProductText, 0, 0, true, 0},
        {"vendorVersion", [](Tarvic& e) { return e.getHostVendorVersion(); },
         request::kVendorVersion, 0, 0, false, 0},
        {"vendorSpecific", [](Tarvic& e) { return e.hostVendorSpecific(5, 6, &selector, 0.5f); },
         request::kVendorSpecific, 5, 6, false, 0},
        {"language", [](Tarvic& e) { return e.getHostLanguage(); }, request::kLanguage, 0, 0, false,
         0},
        {"openWindow", [](Tarvic& e) { return e.openWindow(&selector); },
         request::kOpenWindowLegacy, 0, 0, false, 0},
        {"closeWindow", [](Tarvic& e) { return intptr_t(e.closeWindow(&selector)); },
         request::kCloseWindowLegacy, 0, 0, true, 0},
        {"directory", [](Tarvic& e) { return e.getDirectory(); }, request::kDirectory, 0, 0, false,
         0},
        {"updateDisplay", [](Tarvic& e) { return intptr_t(e.updateDisplay()); },
         request::kUpdateDisplay, 0, 0, true, 0},
        {"openFileSelector", [](Tarvic& e) { return intptr_t(e.openFileSelector(&selector)); },
         request::kOpenFileSelector, 0, 0, true, 0},
        {"closeFileSelector", [](Tarvic& e) { return intptr_t(e.closeFileSelector(&selector)); },
         request::kCloseFileSelector, 0, 0, true, 0},
        {"editFile", [](Tarvic& e) { return intptr_t(e.editFile(&selector)); },
         request::kEditFileLegacy, 0, 0, true, 0},
        {"pinConnected", [](Tarvic& e) { return intptr_t(e.isPinConnected(1, true)); },
         request::kPinConnected, 1, 1, true, 1},
    };
}
} // namespace

// Each row gets a new host and effect, so no request from an earlier row is counted.
TEST(HostRequests, EachRequestCarriesItsCodeAndArguments) {
    for (const RequestCase& c : requestCases()) {
        RecordingHost host;
        Tarvic effect(&RecordingHost::callback);
        // Drops anything sent while the effect was being built, leaving only the request the call
        // itself sends.
        host.requests.clear();
        // A nonzero answer for the row's own code; this test checks only what was sent, not what
        // came back.
        host.answers[c.code] = 9;
        c.call(effect);
        // ASSERT stops the row here, so requests[0] below is never read from an empty list.
        ASSERT_EQ(1u, host.requests.size()) << c.name;
        const HostRequest& r = host.requests[0];
        // The callback must receive the effect's own record as its first argument.
        EXPECT_EQ(effect.getEffectRecord(), r.record) << c.name;
        EXPECT_EQ(c.code, r.code) << c.name;
        EXPECT_EQ(c.index, r.index) << c.name;
        EXPECT_EQ(c.value, r.value) << c.name;
    }
}

// Each row is tried with a zero, a positive and a negative answer, which covers both branches of
// the truth-value rule.
TEST(HostRequests, AnswersAreTruthValuesOrPassedAsTheyAre) {
    for (const RequestCase& c : requestCases()) {
        // Its zero answer yields true, which would fail the 0→0 expectation used for the other
        // truth-valued rows.
        if (c.code == request::kPinConnected) continue; // answered inverted, below
        for (intptr_t answer : {intptr_t(0), intptr_t(5), intptr_t(-1)}) {
            RecordingHost host;
            Tarvic effect(&RecordingHost::callback);
            host.answers[c.code] = answer;
            // Worked case: canDo answered -1 expects 1, while tempoAt answered -1 expects -1
            // unchanged.
            const intptr_t expected = c.truthValued ? (answer != 0 ? 1 : 0) : answer;
            EXPECT_EQ(expected, c.call(effect)) << c.name << " answer " << answer;
        }
    }
}

// With a null callback, every row must return its withoutHost answer instead of calling through a
// null pointer.
TEST(HostRequests, WithoutCallbackNothingIsSentAndDefaultsApply) {
    for (const RequestCase& c : requestCases()) {
        Tarvic effect(nullptr);
        EXPECT_EQ(c.withoutHost, c.call(effect)) << c.name;
    }
    Tarvic effect(nullptr);
    // These two send requests whose answers are not returned, so the test checks only that they
    // return at all.
    effect.setParameterAndNotify(3, 0.5f); // must not crash
    effect.hostIdle();
    // With no host to ask, the two update calls return 44100 and 1024.
    EXPECT_EQ(44100.0f, effect.updateSampleRate());
    EXPECT_EQ(1024, effect.updateBlockSize());
}

// The inverse of the other truth-valued requests: an answer of 0 means connected and 1 means not
// connected.
TEST(HostRequests, PinIsConnectedWhenTheHostAnswersZero) {
    RecordingHost host;
    Tarvic effect(&RecordingHost::callback);
    host.answers[request::kPinConnected] = 0;
    EXPECT_TRUE(effect.isPinConnected(0, false));
    host.answers[request::kPinConnected] = 1;
    EXPECT_FALSE(effect.isPinConnected(0, false));
}

// A positive answer is stored and returned. A later zero or negative answer is ignored, and the
// update returns the last stored value.
TEST(HostRequests, SampleRateAndBlockSizeAreStoredOnlyWhenPositive) {
    RecordingHost host;
    Tarvic effect(&RecordingHost::callback);
    host.answers[request::kGetSampleRate] = 96000;
    host.answers[request::kGetBlockSize] = 64;
    EXPECT_EQ(96000.0f, effect.updateSampleRate());
    EXPECT_EQ(64, effect.updateBlockSize());
    // -5 and 0 both fail the positive test, so 96000 and 64 must still come back.
    host.answers[request::kGetSampleRate] = -5;
    host.answers[request::kGetBlockSize] = 0;
    EXPECT_EQ(96000.0f, effect.updateSampleRate());
    EXPECT_EQ(64, effect.updateBlockSize());
}

// Every answer is set to 1, so a false result can only mean the request was never sent.
TEST(HostRequests, FileRequestsWithNullPointerAreNotSent) {
    RecordingHost host;
    Tarvic effect(&RecordingHost::callback);
    host.requests.clear();
    host.answers[request::kOpenFileSelector] = host.answers[request::kCloseFileSelector] =
        host.answers[request::kEditFileLegacy] = 1;
    EXPECT_FALSE(effect.openFileSelector(nullptr));
    EXPECT_FALSE(effect.closeFileSelector(nullptr));
    EXPECT_FALSE(effect.editFile(nullptr));
    // A null pointer keeps all three file requests off the callback entirely.
    EXPECT_TRUE(host.requests.empty());
}

// hostIdle and requestMidiEvents each send exactly one request, and resume sends none for this
// effect.
TEST(HostRequests, IdleAndMidiRequests) {
    RecordingHost host;
    Tarvic effect(&RecordingHost::callback);
    host.requests.clear();
    effect.hostIdle();
    effect.requestMidiEvents();
    effect.resume(); // an effect that wants no MIDI asks for none
    // Exactly two requests means resume added nothing after the MIDI request.
    ASSERT_EQ(2u, host.requests.size());
    EXPECT_EQ(request::kIdle, host.requests[0].code);
    EXPECT_EQ(request::kWantMidi, host.requests[1].code);
    // The MIDI request carries 1 in its value.
    EXPECT_EQ(1, host.requests[1].value);
    effect.hostCanDo("sizeWindow");
    // The canDo text is passed through to the host, and back() is the request just sent.
    EXPECT_EQ("sizeWindow", host.requests.back().text);
}

// The entry point asks the host for its version before it builds anything, and it returns no
// record when the answer is 0.
TEST(EntryPoint, AsksForTheVersionFirstAndRefusesWhenTheHostAnswersZero) {
    {
        RecordingHost host;
        host.answers[request::kVersion] = 0;
        EXPECT_EQ(nullptr, VSTPluginMain(&RecordingHost::callback));
        ASSERT_EQ(1u, host.requests.size());
        // No record exists yet when the version is asked, so the request carries a null record.
        EXPECT_EQ(nullptr, host.requests[0].record);
        EXPECT_EQ(request::kVersion, host.requests[0].code);
    }
    {
        RecordingHost host;
        // With the recording host's own answer to the version request, creation succeeds.
        EffectRecord* record = VSTPluginMain(&RecordingHost::callback);
        ASSERT_NE(nullptr, record);
        EXPECT_EQ(1u, host.requests.size()); // creation sends nothing more
        // The record's object field points back to the effect, whose record is this same one.
        auto* effect = static_cast<Tarvic*>(record->object);
        EXPECT_EQ(record, effect->getEffectRecord());
        // Closing through the dispatcher answers 1.
        EXPECT_EQ(1, record->dispatcher(record, wire::op::kClose, 0, 0, nullptr, 0.0f));
    }
    // With no callback, the entry point returns null and has no host to ask.
    EXPECT_EQ(nullptr, VSTPluginMain(nullptr));
}
