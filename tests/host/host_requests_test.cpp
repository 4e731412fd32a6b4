// Every request the effect can send to the host: its code and arguments, how the answer is
// used (as is, or as a truth value where negative answers count as true), and the defaults
// when the host gave no callback.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "engine/tarvic.h"
#include "host/entry.h"
#include "tests/support/recording_host.h"

namespace {
struct RequestCase {
    const char* name;
    std::function<intptr_t(Tarvic&)> call;
    int32_t code;
    int32_t index;
    intptr_t value;
    bool truthValued;
    intptr_t withoutHost; // the answer when there is no callback
};

char textBuffer[64];
int selector;

std::vector<RequestCase> requestCases() {
    return {
        {"beginEdit", [](Tarvic& e) { return intptr_t(e.hostBeginEdit(7)); }, 43, 7, 0, true, 0},
        {"endEdit", [](Tarvic& e) { return intptr_t(e.hostEndEdit(8)); }, 44, 8, 0, true, 0},
        {"canDo", [](Tarvic& e) { return intptr_t(e.hostCanDo("sizeWindow")); }, 37, 0, 0, true, 0},
        {"sizeWindow", [](Tarvic& e) { return intptr_t(e.hostSizeWindow(673, 708)); }, 15, 673, 708,
         true, 0},
        {"currentId", [](Tarvic& e) { return e.getHostCurrentId(); }, 2, 0, 0, false, 0},
        {"timeInfo", [](Tarvic& e) { return e.getTimeInfo(0x202); }, 7, 0, 0x202, false, 0},
        {"tempoAt", [](Tarvic& e) { return e.getTempoAt(4410); }, 10, 0, 4410, false, 0},
        {"automatable", [](Tarvic& e) { return e.getAutomatableParameterCount(); }, 11, 0, 0, false,
         0},
        {"quantisation", [](Tarvic& e) { return e.getParameterQuantisation(3); }, 12, 3, 0, false,
         0},
        {"ioChanged", [](Tarvic& e) { return intptr_t(e.notifyIoChanged()); }, 13, 0, 0, true, 0},
        {"needIdle", [](Tarvic& e) { return intptr_t(e.requestIdleCalls()); }, 14, 0, 0, true, 0},
        {"inputLatency", [](Tarvic& e) { return e.getInputLatency(); }, 18, 0, 0, false, 0},
        {"outputLatency", [](Tarvic& e) { return e.getOutputLatency(); }, 19, 0, 0, false, 0},
        {"previousPlug", [](Tarvic& e) { return e.getPreviousPlug(1); }, 20, 1, 0, false, 0},
        {"nextPlug", [](Tarvic& e) { return e.getNextPlug(2); }, 21, 2, 0, false, 0},
        {"replaceOrAccumulate", [](Tarvic& e) { return e.willReplaceOrAccumulate(); }, 22, 0, 0,
         false, 0},
        {"processLevel", [](Tarvic& e) { return e.getCurrentProcessLevel(); }, 23, 0, 0, false, 0},
        {"automationState", [](Tarvic& e) { return e.getAutomationState(); }, 24, 0, 0, false, 0},
        {"offlineStart", [](Tarvic& e) { return intptr_t(e.offlineStart(&selector, 2, 1)); }, 25, 1,
         2, true, 0},
        {"offlineRead", [](Tarvic& e) { return intptr_t(e.offlineRead(&selector, 3, true)); }, 26,
         1, 3, true, 0},
        {"offlineWrite", [](Tarvic& e) { return intptr_t(e.offlineWrite(&selector, 4)); }, 27, 0, 4,
         true, 0},
        {"offlinePass", [](Tarvic& e) { return intptr_t(e.offlineGetCurrentPass()); }, 28, 0, 0,
         true, 0},
        {"offlineMetaPass", [](Tarvic& e) { return intptr_t(e.offlineGetCurrentMetaPass()); }, 29,
         0, 0, true, 0},
        {"outputRate", [](Tarvic& e) { return e.setOutputSampleRate(48000.0f); }, 30, 0, 0, false,
         0},
        {"outputArrangement", [](Tarvic& e) { return e.getOutputSpeakerArrangement(); }, 31, 0, 0,
         false, 0},
        {"inputArrangement", [](Tarvic& e) { return e.getInputSpeakerArrangement(); }, 49, 0, 0,
         false, 0},
        {"vendorString", [](Tarvic& e) { return intptr_t(e.getHostVendorString(textBuffer)); }, 32,
         0, 0, true, 0},
        {"productString", [](Tarvic& e) { return intptr_t(e.getHostProductString(textBuffer)); },
         33, 0, 0, true, 0},
        {"vendorVersion", [](Tarvic& e) { return e.getHostVendorVersion(); }, 34, 0, 0, false, 0},
        {"vendorSpecific", [](Tarvic& e) { return e.hostVendorSpecific(5, 6, &selector, 0.5f); },
         35, 5, 6, false, 0},
        {"language", [](Tarvic& e) { return e.getHostLanguage(); }, 38, 0, 0, false, 0},
        {"openWindow", [](Tarvic& e) { return e.openWindow(&selector); }, 39, 0, 0, false, 0},
        {"closeWindow", [](Tarvic& e) { return intptr_t(e.closeWindow(&selector)); }, 40, 0, 0,
         true, 0},
        {"directory", [](Tarvic& e) { return e.getDirectory(); }, 41, 0, 0, false, 0},
        {"updateDisplay", [](Tarvic& e) { return intptr_t(e.updateDisplay()); }, 42, 0, 0, true, 0},
        {"openFileSelector", [](Tarvic& e) { return intptr_t(e.openFileSelector(&selector)); }, 45,
         0, 0, true, 0},
        {"closeFileSelector", [](Tarvic& e) { return intptr_t(e.closeFileSelector(&selector)); },
         46, 0, 0, true, 0},
        {"editFile", [](Tarvic& e) { return intptr_t(e.editFile(&selector)); }, 48, 0, 0, true, 0},
        {"pinConnected", [](Tarvic& e) { return intptr_t(e.isPinConnected(1, true)); }, 4, 1, 1,
         true, 1},
    };
}
} // namespace

TEST(HostRequests, EachRequestCarriesItsCodeAndArguments) {
    for (const RequestCase& c : requestCases()) {
        RecordingHost host;
        Tarvic effect(&RecordingHost::callback);
        host.requests.clear();
        host.answers[c.code] = 9;
        c.call(effect);
        ASSERT_EQ(1u, host.requests.size()) << c.name;
        const HostRequest& r = host.requests[0];
        EXPECT_EQ(effect.getEffectRecord(), r.record) << c.name;
        EXPECT_EQ(c.code, r.code) << c.name;
        EXPECT_EQ(c.index, r.index) << c.name;
        EXPECT_EQ(c.value, r.value) << c.name;
    }
}

TEST(HostRequests, AnswersAreTruthValuesOrPassedAsTheyAre) {
    for (const RequestCase& c : requestCases()) {
        if (c.code == 4) continue; // answered inverted, below
        for (intptr_t answer : {intptr_t(0), intptr_t(5), intptr_t(-1)}) {
            RecordingHost host;
            Tarvic effect(&RecordingHost::callback);
            host.answers[c.code] = answer;
            const intptr_t expected = c.truthValued ? (answer != 0 ? 1 : 0) : answer;
            EXPECT_EQ(expected, c.call(effect)) << c.name << " answer " << answer;
        }
    }
}

TEST(HostRequests, WithoutCallbackNothingIsSentAndDefaultsApply) {
    for (const RequestCase& c : requestCases()) {
        Tarvic effect(nullptr);
        EXPECT_EQ(c.withoutHost, c.call(effect)) << c.name;
    }
    Tarvic effect(nullptr);
    effect.setParameterAndNotify(3, 0.5f); // must not crash
    effect.hostIdle();
    EXPECT_EQ(44100.0f, effect.updateSampleRate());
    EXPECT_EQ(1024, effect.updateBlockSize());
}

TEST(HostRequests, PinIsConnectedWhenTheHostAnswersZero) {
    RecordingHost host;
    Tarvic effect(&RecordingHost::callback);
    host.answers[4] = 0;
    EXPECT_TRUE(effect.isPinConnected(0, false));
    host.answers[4] = 1;
    EXPECT_FALSE(effect.isPinConnected(0, false));
}

TEST(HostRequests, SampleRateAndBlockSizeAreStoredOnlyWhenPositive) {
    RecordingHost host;
    Tarvic effect(&RecordingHost::callback);
    host.answers[16] = 96000;
    host.answers[17] = 64;
    EXPECT_EQ(96000.0f, effect.updateSampleRate());
    EXPECT_EQ(64, effect.updateBlockSize());
    host.answers[16] = -5;
    host.answers[17] = 0;
    EXPECT_EQ(96000.0f, effect.updateSampleRate());
    EXPECT_EQ(64, effect.updateBlockSize());
}

TEST(HostRequests, FileRequestsWithNullPointerAreNotSent) {
    RecordingHost host;
    Tarvic effect(&RecordingHost::callback);
    host.requests.clear();
    host.answers[45] = host.answers[46] = host.answers[48] = 1;
    EXPECT_FALSE(effect.openFileSelector(nullptr));
    EXPECT_FALSE(effect.closeFileSelector(nullptr));
    EXPECT_FALSE(effect.editFile(nullptr));
    EXPECT_TRUE(host.requests.empty());
}

TEST(HostRequests, IdleAndMidiRequests) {
    RecordingHost host;
    Tarvic effect(&RecordingHost::callback);
    host.requests.clear();
    effect.hostIdle();
    effect.requestMidiEvents();
    effect.resume(); // an effect that wants no MIDI asks for none
    ASSERT_EQ(2u, host.requests.size());
    EXPECT_EQ(3, host.requests[0].code);
    EXPECT_EQ(6, host.requests[1].code);
    EXPECT_EQ(1, host.requests[1].value);
    effect.hostCanDo("sizeWindow");
    EXPECT_EQ("sizeWindow", host.requests.back().text);
}

TEST(EntryPoint, AsksForTheVersionFirstAndRefusesWhenTheHostAnswersZero) {
    {
        RecordingHost host;
        host.answers[1] = 0;
        EXPECT_EQ(nullptr, VSTPluginMain(&RecordingHost::callback));
        ASSERT_EQ(1u, host.requests.size());
        EXPECT_EQ(nullptr, host.requests[0].record);
        EXPECT_EQ(1, host.requests[0].code);
    }
    {
        RecordingHost host;
        EffectRecord* record = VSTPluginMain(&RecordingHost::callback);
        ASSERT_NE(nullptr, record);
        EXPECT_EQ(1u, host.requests.size()); // creation sends nothing more
        auto* effect = static_cast<Tarvic*>(record->object);
        EXPECT_EQ(record, effect->getEffectRecord());
        EXPECT_EQ(1, record->dispatcher(record, 1, 0, 0, nullptr, 0.0f));
    }
    EXPECT_EQ(nullptr, VSTPluginMain(nullptr));
}
