// The steps a run on one file and a batch share: the outputs of the settings and the looks
// claimed, the effect configured, and the listing, presets, chunks, plot and editor picture made.
#pragma once

#include <string>

#include "tools/host/outputs/pending_outputs.h"
#include "tools/host/plugin/effect_instance.h"
#include "tools/host/plugin/plugin_library.h"
#include "tools/host/run/host_options.h"

// Claims the outputs of the settings and the looks: presets, chunks, the plot, the editor.
void claimSettingsOutputs(PendingOutputs& outputs, const HostOptions& options);
// The program, a loaded bank or program, then the parameter settings, into an effect that
// knows its sample rate.
void configureEffect(EffectInstance& effect, const PluginLibrary& library,
                     const HostOptions& options);
// The listing, the saved presets and chunks, the plot and the editor's picture.
void lookAndSave(EffectInstance& effect, PendingOutputs& outputs, const HostOptions& options);
// The title of the pictures: the effect's name, its program and the sample rate.
std::string pictureTitle(EffectInstance& effect);
