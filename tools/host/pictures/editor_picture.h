// Draws the effect's editor as a host shows it: opened into a window of ours through the
// dispatcher, given its idle calls, and read back from the X server.
#pragma once

#include "tools/host/outputs/output_file.h"
#include "tools/host/plugin/effect_instance.h"

// Writes the editor's pixels as a PNG to the output; throws HostError when the effect has no
// editor or it cannot be shown.
void writeEditorPicture(EffectInstance& effect, const OutputFile& output);
