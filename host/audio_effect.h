// The effect as the host binding sees it: owns the record that the host holds, answers the
// dispatcher's first block of opcodes and sends the effect's basic requests to the host.
#pragma once

#include "host/effect_record.h"

class AEffEditor;

class AudioEffect {
  public:
    AudioEffect(HostCallback host, int32_t programCount, int32_t parameterCount);
    AudioEffect(const AudioEffect&) = delete;
    AudioEffect& operator=(const AudioEffect&) = delete;

    // Slot order of the virtual operations is part of the design; append only.
    virtual ~AudioEffect();
    virtual intptr_t dispatch(int32_t opcode, int32_t index, intptr_t value, void* ptr,
                              float option);
    virtual void open() {}
    virtual void close() {}
    virtual void suspend() {}
    virtual void resume() {}
    virtual void setSampleRate(float rate) { sampleRate = rate; }
    virtual void setBlockSize(int32_t size) { blockSize = size; }
    virtual void process(float** inputs, float** outputs, int32_t frames) = 0;
    virtual void processDouble(double** /*inputs*/, double** /*outputs*/, int32_t /*frames*/) {}
    virtual void setParameter(int32_t /*index*/, float /*value*/) {}
    virtual float getParameter(int32_t /*index*/) { return 0.0f; }
    virtual void setParameterAndNotify(int32_t index, float value);
    virtual int32_t getCurrentProgram() { return currentProgram; }
    virtual void selectProgram(int32_t index) { currentProgram = index; }
    virtual void setProgramName(const char* /*name*/) {}
    virtual void getProgramName(char* name) { name[0] = '\0'; }
    virtual void getParameterUnit(int32_t /*index*/, char* text) { text[0] = '\0'; }
    virtual void getParameterText(int32_t /*index*/, char* text) { text[0] = '\0'; }
    virtual void getParameterName(int32_t /*index*/, char* text) { text[0] = '\0'; }
    virtual int32_t getChunk(void** /*data*/, bool /*singleProgram*/) { return 0; }
    virtual int32_t setChunk(const void* /*data*/, int32_t /*size*/, bool /*singleProgram*/) {
        return 0;
    }
    virtual EffectRecord* getEffectRecord() { return &record; }
    virtual void hostIdle();
    virtual void processAccumulating(float** /*inputs*/, float** /*outputs*/, int32_t /*frames*/) {}

    AEffEditor* getEditor() const { return editor; }
    // Called by an editor's constructor: the effect now has one.
    void registerEditor(AEffEditor* newEditor);
    float getSampleRate() const { return sampleRate; }
    int32_t getBlockSize() const { return blockSize; }

  protected:
    // One request to the host; 0 when there is no callback.
    intptr_t callHost(int32_t code, int32_t index = 0, intptr_t value = 0, void* ptr = nullptr,
                      float option = 0.0f);
    bool hasHost() const { return hostCallback != nullptr; }

    HostCallback hostCallback;
    AEffEditor* editor = nullptr; // owned
    float sampleRate = 44100.0f;
    int32_t blockSize = 1024;
    int32_t programCount;
    int32_t parameterCount;
    int32_t currentProgram = 0;
    EffectRecord record;

  private:
    intptr_t dispatchEditor(int32_t opcode, void* ptr);

    static intptr_t dispatchEntry(EffectRecord* record, int32_t opcode, int32_t index,
                                  intptr_t value, void* ptr, float option);
    static void setParameterEntry(EffectRecord* record, int32_t index, float value);
    static float getParameterEntry(EffectRecord* record, int32_t index);
    static void processEntry(EffectRecord* record, float** inputs, float** outputs, int32_t frames);
    static void accumulateEntry(EffectRecord* record, float** inputs, float** outputs,
                                int32_t frames);
    static void processDoubleEntry(EffectRecord* record, double** inputs, double** outputs,
                                   int32_t frames);
};
