// Must not compile: the toolkit reaches its editor only through the interface it declares.
#include "editor/aeff_gui_editor.h"
