// Must not compile: the host binding sees the editor's host-facing interface only, not the
// effect or the rest of the editor.
#include "editor/editor.h"
