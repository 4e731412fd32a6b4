// Pens, brushes and fonts. Fonts are found by name through fontconfig, so "Arial" resolves to
// its metric-compatible stand-in (Liberation Sans on Debian).
#include <cairo-ft.h>
#include <fontconfig/fontconfig.h>

#include <map>
#include <mutex>
#include <tuple>

#include "platform/cairo/cairo_device.h"

namespace platform {

Pen* createPen(int32_t style, int32_t width, Colour colour) {
    return new Pen{style, width < 1 ? 1 : width, colour & 0xFFFFFF, false};
}

Brush* createSolidBrush(Colour colour) {
    return new Brush{colour & 0xFFFFFF};
}

void destroyPen(Pen* pen) {
    if (pen != nullPen()) delete pen;
}
void destroyBrush(Brush* brush) {
    delete brush;
}

namespace {

std::string familyOf(FcPattern* pattern) {
    FcChar8* family = nullptr;
    if (FcPatternGetString(pattern, FC_FAMILY, 0, &family) != FcResultMatch) return {};
    return reinterpret_cast<const char*>(family);
}

struct MatchedFace {
    std::string family;
    cairo_font_face_t* face; // one reference held by the cache
};

MatchedFace matchFace(const FontDescription& description, const char* face) {
    FcPattern* wanted = FcPatternCreate();
    FcPatternAddString(wanted, FC_FAMILY, reinterpret_cast<const FcChar8*>(face));
    FcPatternAddString(
        wanted, FC_FAMILY,
        reinterpret_cast<const FcChar8*>(description.decorative ? "serif" : "sans-serif"));
    FcPatternAddInteger(wanted, FC_WEIGHT, description.bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddInteger(wanted, FC_SLANT, description.italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    FcPatternAddDouble(wanted, FC_PIXEL_SIZE, description.pixelHeight);
    FcConfigSubstitute(nullptr, wanted, FcMatchPattern);
    FcDefaultSubstitute(wanted);
    FcResult result = FcResultNoMatch;
    FcPattern* found = FcFontMatch(nullptr, wanted, &result);
    FcPatternDestroy(wanted);
    if (!found) return {{}, nullptr};
    MatchedFace matched{familyOf(found), cairo_ft_font_face_create_for_pattern(found)};
    FcPatternDestroy(found); // the cairo face keeps its own reference
    return matched;
}

// Matching a font through fontconfig takes longer than drawing a field's text with it, and every
// draw context starts by selecting the same few fonts: each description is matched once per
// process. The faces live as long as the library.
class FaceCache {
  public:
    ~FaceCache() {
        for (auto& entry : faces)
            if (entry.second.face) cairo_font_face_destroy(entry.second.face);
    }
    // A face the caller holds a reference of; null when nothing matches.
    cairo_font_face_t* find(const FontDescription& description, const char* face,
                            std::string& family) {
        const Key key{face, description.pixelHeight, description.bold, description.italic,
                      description.decorative};
        std::lock_guard<std::mutex> lock(mutex);
        auto found = faces.find(key);
        if (found == faces.end()) found = faces.emplace(key, matchFace(description, face)).first;
        if (!found->second.face) return nullptr;
        family = found->second.family;
        return cairo_font_face_reference(found->second.face);
    }

  private:
    using Key = std::tuple<std::string, int32_t, bool, bool, bool>;
    std::mutex mutex;
    std::map<Key, MatchedFace> faces;
};

Font* matchFont(const FontDescription& description) {
    static FaceCache cache;
    const char* face = description.face ? description.face : "";
    std::string family;
    cairo_font_face_t* cairoFace = cache.find(description, face, family);
    if (!cairoFace) return nullptr;
    return new Font{description.pixelHeight, description.underline, face, family, cairoFace};
}

} // namespace

Font* createFont(const FontDescription& description) {
    if (description.pixelHeight <= 0) return nullptr;
    return matchFont(description);
}

void destroyFont(Font* font) {
    if (!font || font == cairo_detail::defaultFont()) return;
    cairo_font_face_destroy(font->cairoFace);
    delete font;
}

namespace cairo_detail {

// The font a fresh device holds before any is selected, like a system's default font.
Font* defaultFont() {
    static Font* font = matchFont(FontDescription{16, true, false, false, false, "DejaVu Sans"});
    return font;
}

const char* resolvedFontFamily(const Font* font) {
    return font ? font->resolvedFamily.c_str() : "";
}

} // namespace cairo_detail
} // namespace platform
