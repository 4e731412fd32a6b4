// One effect created from a plug-in library, driven only through its record and dispatcher.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "host/effect_record.h"
#include "tools/host/plugin/plugin_library.h"

// What a host does for an open editor: hears of the gestures and changes made in it, and gives
// its window another size when asked.
class EditorRequests {
  public:
    virtual void beginEdit(int32_t index) = 0;
    virtual void automate(int32_t index, float normalised) = 0;
    virtual void endEdit(int32_t index) = 0;
    // Answers whether the window now has that size.
    virtual bool sizeWindow(int32_t width, int32_t height) = 0;

  protected:
    ~EditorRequests() = default;
};

// The two chunk forms: the current program, or the whole bank.
enum class ChunkKind { Program, Bank };

class EffectInstance {
  public:
    // Creates the effect and opens it; throws HostError when the library returns none, or
    // returns one this host cannot drive (not stereo-capable, no replacing process).
    explicit EffectInstance(const PluginLibrary& library);
    ~EffectInstance();
    EffectInstance(const EffectInstance&) = delete;
    EffectInstance& operator=(const EffectInstance&) = delete;

    const EffectRecord& record() const { return *effect; }
    int32_t programCount() const { return effect->programCount; }
    int32_t parameterCount() const { return effect->parameterCount; }

    intptr_t dispatch(int32_t opcode, int32_t index = 0, intptr_t value = 0, void* ptr = nullptr,
                      float option = 0.0f);
    // Asks for a text that the effect writes into a buffer of ours.
    std::string text(int32_t opcode, int32_t index = 0);

    // Tells the effect the rate and block size and switches it on, as a host does before
    // the first program is selected.
    void prepare(float sampleRate, int32_t blockSize);
    float sampleRate() const { return state.sampleRate; }

    void selectProgram(int32_t program);
    int32_t currentProgram();
    std::string programName(int32_t program);

    void setParameter(int32_t index, float normalised);
    float parameter(int32_t index);
    std::string parameterName(int32_t index);
    std::string parameterText(int32_t index);
    std::string parameterUnit(int32_t index);

    std::vector<uint8_t> chunk(ChunkKind kind);
    // Hands the bytes to the effect; throws HostError when it does not take all of them.
    void loadChunk(ChunkKind kind, const std::vector<uint8_t>& bytes);

    // While set, the editor's requests reach `requests`, and the effect hears that this host
    // can size its editor's window; null ends it.
    void answerEditorRequests(EditorRequests* requests) { state.editor = requests; }

    // Processes one block by replacing; left and right may be the same buffers in and out.
    void process(float* left, float* right, int32_t frames);

  private:
    // What the host callback answers from: the effect asks for rate and block size, and an
    // open editor makes its requests.
    struct HostState {
        float sampleRate = 44100.0f;
        int32_t blockSize = 512;
        EditorRequests* editor = nullptr;
    };
    static intptr_t answerEditor(EditorRequests& editor, int32_t code, int32_t index,
                                 intptr_t value, void* ptr, float option);
    static intptr_t answerEffect(EffectRecord* record, int32_t code, int32_t index, intptr_t value,
                                 void* ptr, float option);

    HostState state;
    EffectRecord* effect = nullptr;
};
