// Carries out one run of the tool: load, configure, look, process, write.
#pragma once

#include "tools/host/effect_instance.h"
#include "tools/host/host_options.h"
#include "tools/host/pending_outputs.h"
#include "tools/host/plugin_library.h"

// Throws HostError on any failure, after removing every output it had begun. Several inputs,
// or a folder, run as a batch (batch_run.h).
void runHost(const HostOptions& options);

// The steps a batch shares with a run on one file.
// Claims the outputs of the settings and the looks: presets, chunks, the plot, the editor.
void claimSettingsOutputs(PendingOutputs& outputs, const HostOptions& options);
// The program, a loaded bank or program, then the parameter settings, into an effect that
// knows its sample rate.
void configureEffect(EffectInstance& effect, const PluginLibrary& library,
                     const HostOptions& options);
// The listing, the saved presets and chunks, the plot and the editor's picture.
void lookAndSave(EffectInstance& effect, PendingOutputs& outputs, const HostOptions& options);
