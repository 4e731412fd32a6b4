// Bitmap life cycle and drawing. PNG pictures carry premultiplied alpha and are always blended;
// plain bitmaps have none and are copied opaque or with their key colour left out.
#include "toolkit/graphics/bitmap.h"

#include "platform/platform.h"

namespace toolkit {
namespace {

// Callers check the context for null before this. Each edge is moved by the context's offset, so
// (0, 0, 10, 10) with an offset of (5, 3) becomes (5, 3, 15, 13).
platform::Rect onDevice(const CRect& rect, const CDrawContext* context) {
    return platform::Rect{rect.left + context->offset.h, rect.top + context->offset.v,
                          rect.right + context->offset.h, rect.bottom + context->offset.v};
}

} // namespace

// When neither kind of picture is found, the bitmap stays 0 by 0 with no image, and every draw
// returns without drawing.
CBitmap::CBitmap(int32_t resourceId) : resourceId(resourceId) {
    loadFromResource(resourceId);
    transparentColor = colorTransparent;
}

CBitmap::~CBitmap() {
    if (platformBitmap) platform::destroyImage(platformBitmap);
}

const uint8_t* CBitmap::getBits() const {
    return platform::imageBits(platformBitmap);
}

// Once emptied, draw and drawTransparent take the blend path, which returns at once because there
// is no image.
void CBitmap::dispose() {
    if (platformBitmap) platform::destroyImage(platformBitmap);
    platformBitmap = nullptr;
    noAlpha = false;
    width = height = 0;
}

// Files are not loaded: the bitmap is emptied and the call always answers false.
bool CBitmap::loadFromFile(const void*) {
    dispose();
    return false;
}

// Only the low 16 bits of the id name the resource, and a PNG takes precedence over a plain
// bitmap: id 0x10065 looks for PNG 0x65 first.
bool CBitmap::loadFromResource(int32_t id) {
    dispose();
    platform::ResourceBytes png{};
    if (platform::findResource("PNG", id & 0xFFFF, png)) return loadPng(png.data, png.size);
    return loadPlainBitmap(id);
}

CPoint CBitmap::pictureSize(int32_t id) {
    platform::ResourceBytes png{};
    if (platform::findResource("PNG", id & 0xFFFF, png)) return pngSize(png.data, png.size);
    // The temporary decodes the whole bitmap and frees it at the end of this scope.
    CBitmap plain(id); // a plain bitmap's size comes with its pixels
    return CPoint(plain.getWidth(), plain.getHeight());
}

bool CBitmap::loadPlainBitmap(int32_t id) {
    platformBitmap = platform::loadBitmapResource(id & 0xFFFF);
    if (!platformBitmap) return false;
    width = platform::imageWidth(platformBitmap);
    height = platform::imageHeight(platformBitmap);
    noAlpha = true;
    return true;
}

void CBitmap::drawAlphaBlend(CDrawContext* context, const CRect& rect, const CPoint& offset,
                             uint8_t alpha) {
    if (!platformBitmap || !context) return;
    // The last argument tells the platform whether the pixels carry their own alpha; `alpha` then
    // scales the whole picture.
    platform::blendImage(context->getSystemContext(), onDevice(rect, context), platformBitmap,
                         platform::Point{offset.h, offset.v}, alpha, !noAlpha);
}

void CBitmap::draw(CDrawContext* context, const CRect& rect, const CPoint& offset) {
    // Pictures with alpha are blended at full strength even here, so their clear parts still show
    // what lies behind.
    if (!noAlpha) {
        drawAlphaBlend(context, rect, offset, 255);
    } else if (platformBitmap && context) {
        platform::drawImage(context->getSystemContext(), onDevice(rect, context), platformBitmap,
                            platform::Point{offset.h, offset.v});
    }
}

void CBitmap::drawTransparent(CDrawContext* context, const CRect& rect, const CPoint& offset) {
    // Plain bitmaps leave out the pixels of transparentColor; pictures with alpha draw exactly as
    // in draw.
    if (!noAlpha) {
        drawAlphaBlend(context, rect, offset, 255);
    } else if (platformBitmap && context) {
        platform::drawImageKeyed(context->getSystemContext(), onDevice(rect, context),
                                 platformBitmap, platform::Point{offset.h, offset.v},
                                 transparentColor.platformColour());
    }
}

} // namespace toolkit
