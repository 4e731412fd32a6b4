// The extended effect: the dispatcher's opcodes 25 to 79, the effect's identity defaults and
// every further request the host interface offers an effect.
#pragma once

#include "host/audio_effect.h"
#include "toolkit/views/key_record.h"

// Inherits every AudioEffect constructor unchanged, so it is built exactly as its base is; the
// virtual operations below add defaults that a subclass may override.
class AudioEffectX : public AudioEffect {
  public:
    using AudioEffect::AudioEffect;

    // Takes the same arguments as DispatchFunction in effect_record.h, except for the leading
    // record pointer.
    intptr_t dispatch(int32_t opcode, int32_t index, intptr_t value, void* ptr,
                      float option) override;
    void resume() override;

    // Slot order of the appended virtual operations is part of the design; append only.
    virtual bool isParameterAutomatable(int32_t /*index*/) { return true; }
    virtual bool hostBeginEdit(int32_t index);
    virtual bool hostEndEdit(int32_t index);
    // Without an override, every program name request fails and the text buffer is left untouched.
    virtual bool getProgramNameAt(int32_t /*category*/, int32_t /*index*/, char* /*text*/) {
        return false;
    }
    virtual bool hostCanDo(const char* text);
    virtual int32_t getTailSize() { return 0; }
    virtual bool getEffectName(char* /*text*/) { return false; }
    virtual bool getVendorName(char* /*text*/) { return false; }
    virtual bool getProductName(char* /*text*/) { return false; }
    virtual int32_t getVendorVersion() { return 0; }
    virtual int32_t canDo(const char* /*text*/) { return 0; }
    virtual int32_t getInterfaceVersion() { return 2400; }
    virtual int32_t getCategory();
    virtual bool hostSizeWindow(int32_t width, int32_t height);
    virtual void requestMidiEvents();
    // Defaults of the remaining opcodes that answer something other than 0.
    virtual int32_t getCurrentMidiProgram() { return -1; }
    virtual bool getSpeakerArrangement(void** input, void** output);
    // Echoes the host's count back, so without an override the effect accepts whatever total it is
    // given; e.g. 48000 in gives 48000 out.
    virtual intptr_t setTotalSamplesToProcess(intptr_t samples) { return samples; }

    // Requests that the interface offers and this effect never sends.
    intptr_t getHostCurrentId();
    bool isPinConnected(int32_t pin, bool output);
    intptr_t getTimeInfo(intptr_t wantedFields);
    intptr_t getTempoAt(intptr_t samplePosition);
    intptr_t getAutomatableParameterCount();
    intptr_t getParameterQuantisation(int32_t index);
    bool notifyIoChanged();
    bool requestIdleCalls();
    float updateSampleRate();
    int32_t updateBlockSize();
    intptr_t getInputLatency();
    intptr_t getOutputLatency();
    intptr_t getPreviousPlug(int32_t pin);
    intptr_t getNextPlug(int32_t pin);
    intptr_t willReplaceOrAccumulate();
    intptr_t getCurrentProcessLevel();
    intptr_t getAutomationState();
    bool offlineStart(void* files, intptr_t fileCount, int32_t newFileCount);
    bool offlineRead(void* task, intptr_t option, bool readSource);
    bool offlineWrite(void* task, intptr_t option);
    bool offlineGetCurrentPass();
    bool offlineGetCurrentMetaPass();
    intptr_t setOutputSampleRate(float rate);
    intptr_t getOutputSpeakerArrangement();
    intptr_t getInputSpeakerArrangement();
    bool getHostVendorString(char* text);
    bool getHostProductString(char* text);
    intptr_t getHostVendorVersion();
    intptr_t hostVendorSpecific(int32_t index, intptr_t value, void* ptr, float option);
    intptr_t getHostLanguage();
    intptr_t openWindow(void* description);
    bool closeWindow(void* description);
    intptr_t getDirectory();
    bool updateDisplay();
    bool openFileSelector(void* selector);
    bool closeFileSelector(void* selector);
    bool editFile(void* request);

  protected:
    // Shorthand for host requests whose answer matters only as yes or no; the defaults fill the
    // arguments that a request does not use.
    bool askHost(int32_t code, int32_t index = 0, intptr_t value = 0, void* ptr = nullptr,
                 float option = 0.0f) {
        // Any nonzero answer counts as true, negative ones included; e.g. -1 gives true and 0
        // gives false.
        return callHost(code, index, value, ptr, option) != 0;
    }

  private:
    // Unlike dispatch, it takes no pointer argument.
    intptr_t dispatchKey(int32_t opcode, int32_t index, intptr_t value, float option);
};
