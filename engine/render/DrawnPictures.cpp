/*
 * Lists the textures drawn, one entry for each address, widening its span of rows as further draws
 * arrive and leaving out draws with zero tint alpha or an empty rectangle.
 */
#include "engine/render/DrawnPictures.h"

#include <algorithm>
#include <cmath>

void pictureRowsOf(const Rect& source, bool rotated, int& top, int& bottom) {
    top = int(source.minY());
    // A rotated picture's width runs down the texture. Part rows count whole: minY 10.5 and height
    // 20 give 10 to 31, bottom excluded.
    bottom = int(std::ceil(source.minY() + (rotated ? source.size.width : source.size.height)));
}

void DrawnPictures::drawTexture(const Texture& texture, const Rect& source, bool rotated, const Transform&,
                                const Rect& local, const Color4& tint) {
    if (tint.a == 0 || local.size.width == 0 || local.size.height == 0) return;
    int top = 0, bottom = 0;
    pictureRowsOf(source, rotated, top, bottom);
    // A frame draws a few dozen pictures: a look along the list beats a map.
    for (Rows& seen : pictures_) {
        if (seen.texture != &texture) continue;
        seen.top = std::min(seen.top, top);
        seen.bottom = std::max(seen.bottom, bottom);
        return;
    }
    pictures_.push_back(Rows{&texture, top, bottom});
}
