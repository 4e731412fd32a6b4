// The contract between the plug-in and the system it runs on. The toolkit and the editor reach
// windows, drawing, input, time, cursors, resources, the edit box and drag and drop only through
// these declarations; one back end (headless, x11, later win32) defines them, chosen by the build.
//
// Drawing follows the rules the toolkit relies on: a line leaves out its end pixel, a filled
// rectangle covers left..right-1 and top..bottom-1, text is one line centred vertically, colours
// are 24-bit (red | green << 8 | blue << 16) and images hold premultiplied blue-green-red-alpha
// pixels stored bottom-up. Every operation accepts a null device or object and then does nothing.
#pragma once

#include "platform/drawing.h"
#include "platform/system.h"
