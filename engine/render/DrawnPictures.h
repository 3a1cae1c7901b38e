#pragma once
// A renderer that draws nothing and notes, for each picture a frame draws, the rows it draws. The
// director visits a scene's first frame with it, so that its pictures can be decoded side by side
// before the frame is drawn (see Renderer::decodesAhead).
#include <vector>

#include "engine/render/Renderer.h"

// The picture rows [top, bottom) that the part `source` of a picture covers (a part stored turned
// runs its width down the picture).
void pictureRowsOf(const Rect& source, bool rotated, int& top, int& bottom);

class DrawnPictures : public Renderer {
public:
    // `drawing` is the renderer that will draw the frame: nodes that line up on its pixels ask it
    // where they lie, as they do when drawn.
    explicit DrawnPictures(const Renderer& drawing) : drawing_(drawing) {}

    void beginFrame(const Color4&) override {}
    void endFrame() override {}
    void fillRect(const Transform&, const Rect&, const Color4&) override {}
    // Notes the rows of a part that is drawn: none for one wholly transparent or of no size, which
    // the drawing renderer skips as well.
    void drawTexture(const Texture& texture, const Rect& source, bool rotated, const Transform& world,
                     const Rect& local, const Color4& tint) override;
    bool pixelGrid(Vec2& origin, float& scale) const override { return drawing_.pixelGrid(origin, scale); }
    void pushClip(const Rect&) override {}
    void popClip() override {}

    struct Rows {
        const Texture* texture;
        int top, bottom;   // from the first row drawn to the last
    };
    // Each picture drawn once, in the order first drawn.
    const std::vector<Rows>& pictures() const { return pictures_; }

private:
    const Renderer& drawing_;
    std::vector<Rows> pictures_;
};
