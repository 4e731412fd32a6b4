// The ten-band stereo equaliser.
#pragma once

#include <atomic>

#include "engine/audio_bands.h"
#include "engine/cascade.h"
#include "engine/effect_base.h"
#include "engine/parameter_converter.h"
#include "engine/tarvic_program.h"
#include "version/tarvic_version.h"

class Editor;

class Tarvic : public EffectBase<TarvicProgram> {
  public:
    explicit Tarvic(HostCallback host);
    ~Tarvic() override;

    void setSampleRate(float rate) override;
    void process(float** inputs, float** outputs, int32_t frames) override;
    void setParameter(int32_t index, float value) override;
    float getParameter(int32_t index) override;
    int32_t getCurrentProgram() override;
    void selectProgram(int32_t index) override;
    void getParameterUnit(int32_t index, char* text) override;
    void getParameterText(int32_t index, char* text) override;
    void getParameterName(int32_t index, char* text) override;
    int32_t setChunk(const void* data, int32_t size, bool singleProgram) override;
    bool getEffectName(char* text) override;
    bool getProductName(char* text) override;
    int32_t getVendorVersion() override { return kTarvicVendorVersion; }
    int32_t getCategory() override { return 1; }

  private:
    // Stores the plain value in the current program and in currentValues and redesigns the
    // band; the caller holds bankLock.
    void applyParameter(int32_t index, float value);
    // Re-applies every setting of the current program and records the normalised values it
    // applied; the caller holds bankLock.
    void reapplyCurrentProgram(float applied[kParameterCount]);
    // For the audio thread holding bankLock: the current program's bands, with the history of
    // the blocks that ran without the bank given back.
    EqBand* rejoinBank();
    // Sets the reported values to the program's settings without designing a band.
    void reportProgramSettings(const TarvicProgram& program);
    void notifyEditor(int32_t index, float value);
    void notifyEditorOfAll(const float applied[kParameterCount]);

    // The plain value of each parameter, by index: written under bankLock with the bank, read
    // without it, so that a host reading parameters (its display, the editor opening) never
    // holds the bank when a block starts and so never delays a change the audio thread made.
    std::atomic<float> currentValues[kParameterCount];
    Editor* ownedEditor = nullptr; // the same object as `editor`
    TarvicConverter converter;
    // Which bands of the current program are usable; kept with every design, under bankLock,
    // so that process need not check the ten bands in every block.
    UsableBands currentUsableBands = kAllBandsUsable;
    // Bands of the current program designed since the audio thread last held bankLock; under
    // bankLock.
    UsableBands designedSinceAudioHeldBank = 0;
    AudioBands audioBands; // the audio thread's own
};
