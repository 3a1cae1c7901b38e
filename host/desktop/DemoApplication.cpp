/*
 * Builds one animated scene that shows the engine's parts at work: labels, sprites, actions, a
 * progress bar and particles. launched() places everything by the director's design size, then
 * hands the finished scene to the director. Pictures come from the game's resources where they can
 * be loaded, and ballTexture() draws replacements in memory, kept in the texture cache by name.
 * Going to the background pauses the director and coming back resumes it.
 */
#include "DemoApplication.h"

#include <SDL.h>

#include <cmath>

#include "engine/actions/Actions.h"
#include "engine/base/Director.h"
#include "engine/render/Texture.h"
#include "engine/resources/FileUtil.h"
#include "engine/resources/SpriteFrameCache.h"
#include "engine/resources/TextureCache.h"
#include "engine/scene/Label.h"
#include "engine/scene/Layer.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/ProgressBar.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"

namespace {
// A shaded ball of `radius` pixels in one colour, made in memory.
Texture* ballTexture(const std::string& name, int radius, Uint8 r, Uint8 g, Uint8 b) {
    // The name alone decides: a cached picture is returned even if the radius or colour asked for
    // differs.
    if (TextureCache::instance().has(name)) return TextureCache::instance().get(name);
    int size = radius * 2;
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, size, size, 32, SDL_PIXELFORMAT_RGBA32);
    for (int y = 0; y < size; ++y) {
        // The pitch is in bytes and may exceed the width of the pixels, so rows are stepped as
        // bytes.
        Uint32* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + y * s->pitch);
        for (int x = 0; x < size; ++x) {
            // The half pixel measures from pixel centres, which keeps the ball symmetrical.
            float dx = float(x) + 0.5f - float(radius), dy = float(y) + 0.5f - float(radius);
            float d = std::sqrt(dx * dx + dy * dy) / float(radius);
            // Fades the rim over one pixel: at radius 24, a point 23.5 from the centre gets 0.5,
            // an alpha of 127.
            float edge = std::clamp((1.0f - d) * float(radius), 0.0f, 1.0f);
            // Brightest around a point up and left of the centre; the cap of 1 keeps the colour
            // products within a byte.
            float light = std::clamp(1.25f - std::sqrt((dx + radius * 0.35f) * (dx + radius * 0.35f) +
                                                       (dy + radius * 0.35f) * (dy + radius * 0.35f)) / float(radius),
                                     0.35f, 1.0f);
            row[x] = SDL_MapRGBA(s->format, Uint8(r * light), Uint8(g * light), Uint8(b * light), Uint8(edge * 255));
        }
    }
    return TextureCache::instance().add(name, s);
}
}  // namespace

bool DemoApplication::launched() {
    Director& director = Director::instance();
    Size screen = director.designSize();
    Scene* scene = Scene::create();
    scene->addChild(ColorLayer::create(Color4(18, 24, 48, 255)));
    // The game's own pictures when they are there, pictures made here otherwise.
    bool sheet = SpriteFrameCache::instance().addSheet("res/img/balls.plist");
    if (FileUtil::instance().exists("res/bg/game_bg.jpg")) {
        Sprite* background = Sprite::createWithFile("res/bg/game_bg.jpg");
        if (background) {
            background->setPosition(screen.width / 2, screen.height / 2);
            background->setOpacity(140);
            scene->addChild(background);
        }
    }

    Label* title = Label::create("Orbflick", "DejaVuSans-Bold", 56);
    title->setOutline(Color3(20, 40, 120), 3);
    title->setPosition(screen.width / 2, screen.height - 120);
    scene->addChild(title);
    title->runAction(Forever::create(Sequence::create({ScaleTo::create(0.8f, 1.08f), ScaleTo::create(0.8f, 1.0f)})));

    const Uint8 colours[6][3] = {{230, 60, 60}, {60, 170, 230}, {250, 200, 40}, {90, 200, 90}, {180, 90, 220}, {250, 140, 40}};
    for (int i = 0; i < 18; ++i) {
        const Uint8* c = colours[i % 6];
        // Frame names run from 1.png to 8.png and start over; a missing frame falls back to a
        // drawn ball.
        Sprite* ball = sheet ? Sprite::createWithFrameName(std::to_string(i % 8 + 1) + ".png") : nullptr;
        if (!ball) ball = Sprite::createWithTexture(ballTexture("demo:ball" + std::to_string(i % 6), 24, c[0], c[1], c[2]));
        // Two rows of nine, the second shifted by half a step: ball 10 stands at 48 + 48 + 24 =
        // 120.
        float x = 48 + float(i % 9) * 48 + (i / 9) * 24;
        ball->setPosition(x, screen.height - 220 - float(i / 9) * 42);
        scene->addChild(ball);
        if (i % 3 == 0) ball->runAction(Forever::create(RotateBy::create(2.0f, 360)));
    }

    Sprite* shooter = Sprite::createWithTexture(ballTexture("demo:shooter", 30, 240, 240, 240));
    shooter->setPosition(screen.width / 2, 140);
    scene->addChild(shooter);
    // The moves add up to zero, so the shooter does not drift as they repeat; each leg runs at 100
    // points a second.
    shooter->runAction(Forever::create(Sequence::create(
        {MoveBy::create(1.2f, Vec2(120, 0)), MoveBy::create(2.4f, Vec2(-240, 0)), MoveBy::create(1.2f, Vec2(120, 0))})));

    Sprite* barPicture = Sprite::createWithTexture(ballTexture("demo:bar", 20, 90, 220, 120));
    ProgressBar* bar = ProgressBar::create(barPicture);
    // Stretches the 40 pixel ball into a bar of about 320 by 24.
    bar->setScale(8, 0.6f);
    bar->setPosition(screen.width / 2, 60);
    scene->addChild(bar);
    bar->runAction(Forever::create(Sequence::create({ProgressFromTo::create(2.0f, 0, 100), Delay::create(0.5f)})));

    Label* hint = Label::create("engine demo - Esc quits", "", 20);
    hint->setColor(Color3(200, 210, 230));
    hint->setPosition(screen.width / 2, 24);
    scene->addChild(hint);

    SnowEmitter* snow = SnowEmitter::create(300);
    if (!snow->setTextureFile("res/bg/snow.png")) snow->setTexture(ballTexture("demo:flake", 4, 255, 255, 255));
    snow->setStartSize(12);
    // Just above the top edge, so the flakes come into being out of sight.
    snow->setPosition(screen.width / 2, screen.height + 10);
    snow->setSpeed(60);
    snow->setLife(14);
    // At 20 a second and 14 seconds of life about 280 flakes are alive, within the 300 given to
    // create().
    snow->setEmissionRate(20);
    scene->addChild(snow);

    director.runWithScene(scene);
    return true;
}

void DemoApplication::enteredBackground() { Director::instance().pause(); }

void DemoApplication::enteringForeground() { Director::instance().resume(); }
