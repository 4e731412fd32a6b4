// Designing in the effect's own editor, as in a host: the editor opened into a top-level window
// of the tool's own on the user's display, given its idle calls and answered until the user
// closes the window.
#pragma once

#include "tools/host/design/x_session.h"
#include "tools/host/plugin/effect_instance.h"

// Returns once the user has closed the window (or something else destroyed it), with the
// editor closed again and the effect holding what was set in it. Throws HostError when the
// effect has no editor or does not open it.
void designInEditor(EffectInstance& effect, XSession& session);
