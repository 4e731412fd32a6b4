// A picture from the library's resources, drawn whole or in part into a draw context.
#pragma once

#include <cstddef>
#include <cstdint>

#include "toolkit/graphics/draw_context.h"

namespace platform {
struct Image;
}

namespace toolkit {

class CBitmap : public CReferenceCounter {
  public:
    explicit CBitmap(int32_t resourceId);
    ~CBitmap() override;

    // The size of a resource's picture without decoding its pixels (a PNG's header is read);
    // 0 by 0 when there is no such picture.
    static CPoint pictureSize(int32_t resourceId);

    int32_t getWidth() const { return width; }
    int32_t getHeight() const { return height; }
    int32_t getResourceId() const { return resourceId; }
    bool hasAlpha() const { return !noAlpha; }
    // The pixels, rows bottom-up, blue-green-red-alpha premultiplied; null while empty.
    const uint8_t* getBits() const;
    CColor getTransparentColor() const { return transparentColor; }
    void setTransparentColor(CColor color) { transparentColor = color; }

    // Each copies the `rect`-sized part that starts at `offset` of the picture into `rect` of
    // the context (plus the context's offset). Nothing is stretched.
    virtual void draw(CDrawContext* context, const CRect& rect, const CPoint& offset = CPoint());
    virtual void drawTransparent(CDrawContext* context, const CRect& rect,
                                 const CPoint& offset = CPoint());
    virtual void drawAlphaBlend(CDrawContext* context, const CRect& rect,
                                const CPoint& offset = CPoint(), uint8_t alpha = 128);
    virtual void dispose();
    virtual bool loadFromResource(int32_t resourceId);
    virtual bool loadFromFile(const void* platformPath);

  protected:
    int32_t resourceId;
    int32_t width = 0;
    int32_t height = 0;
    CColor transparentColor = colorTransparent;
    bool noAlpha = true;
    platform::Image* platformBitmap = nullptr;

  private:
    bool loadPng(const uint8_t* bytes, size_t size);
    static CPoint pngSize(const uint8_t* bytes, size_t size);
    bool loadPlainBitmap(int32_t resourceId);
};

// The decoder's view of a resource: bytes, read position and size.
struct PngResourceReader {
    const uint8_t* data;
    uint32_t position;
    uint32_t size;

    // Copies `count` bytes and advances; a read past the end copies nothing, leaves the
    // position and answers false.
    bool read(uint8_t* destination, size_t count);
};

} // namespace toolkit
