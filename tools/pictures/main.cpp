// Draws the editor's five pictures into a resources folder, and optionally a preview of the
// whole editor: tarvic_pictures <resources folder> [preview.png]
#include <cstdio>
#include <initializer_list>
#include <string>

#include "tools/pictures/pictures.h"
#include "tools/pictures/png_writer.h"

namespace {

// Reports a failed write on stderr itself, so callers only combine the results.
bool save(cairo_surface_t* surface, const std::string& path) {
    const bool saved = pictures::writeRgbaPng(surface, path);
    if (!saved) std::fprintf(stderr, "tarvic_pictures: cannot write %s\n", path.c_str());
    return saved;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2 || argc > 3) {
        std::fprintf(stderr, "usage: tarvic_pictures <resources folder> [preview.png]\n");
        return 2;
    }
    const std::string folder = argv[1];
    cairo_surface_t* panel = pictures::drawPanel();
    cairo_surface_t* track = pictures::drawSliderTrack();
    cairo_surface_t* handle = pictures::drawSliderHandle();
    cairo_surface_t* face = pictures::drawKnobFace();
    cairo_surface_t* knobHandle = pictures::drawKnobHandle();

    // The && chain stops at the first picture that cannot be written, and the later ones are not
    // written. The preview is drawn only when all five were saved.
    bool ok =
        save(panel, folder + "/background.png") && save(track, folder + "/slider_track.png") &&
        save(handle, folder + "/slider_handle.png") && save(face, folder + "/knob_face.png") &&
        save(knobHandle, folder + "/knob_handle.png");
    if (ok && argc == 3) {
        cairo_surface_t* preview = pictures::drawPreview(panel, track, handle, face, knobHandle);
        ok = save(preview, argv[2]);
        cairo_surface_destroy(preview);
    }
    // The surfaces are destroyed whatever the result. The exit code is 0 on success, 1 on a failed
    // write and 2 on a wrong argument count.
    for (cairo_surface_t* s : {panel, track, handle, face, knobHandle})
        cairo_surface_destroy(s);
    return ok ? 0 : 1;
}
