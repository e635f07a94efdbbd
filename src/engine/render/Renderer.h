#pragma once

#include "engine/render/Painter.h"

#include <filesystem>
#include <memory>

namespace weekwise::engine::render {

// A Painter that owns a drawing target: the window, or an offscreen picture for headless
// runs and screenshots. The canvas is fitted into the target with its aspect kept; the bars
// around it are the clear colour.
class Renderer : public Painter {
public:
    // Starts a frame: clears the target and fits the canvas into its current size.
    virtual void BeginFrame(Color clear) = 0;
    // Ends it: a window shows it (and writes a screenshot asked for before showing it).
    virtual void EndFrame() = 0;

    // Writes the last frame as PNG. Offscreen: at once. Window: the next frame drawn is
    // written just before it is shown (the window's pixels at its size).
    virtual bool SaveScreenshot(const std::filesystem::path& file) = 0;
    // The colour of the last frame at a canvas point; for tests (offscreen only, else clear).
    virtual Color ReadPixel(Vec2 canvasPoint) = 0;

    // Target pixels to canvas units, for pointer events.
    virtual Vec2 PixelToCanvas(float x, float y) const = 0;
    // Target size in pixels.
    virtual Vec2 PixelSize() const = 0;
    // Drops cached pictures and text not drawn for a while (called once per frame).
    virtual void Trim() = 0;
    // True while a picture is drawn from a cached raster of another size (it is being
    // animated); the next still frame rasterises it exactly, so the caller should draw one.
    virtual bool WantsRefresh() const = 0;
};

// Offscreen software renderer (no display, no GPU): `width` x `height` pixels, pictures
// from `assetRoot`/pictures, text in the font family `font` (empty: DejaVu Sans).
std::unique_ptr<Renderer> CreateOffscreenRenderer(const std::filesystem::path& assetRoot,
                                                  std::string font = {}, int width = 1920,
                                                  int height = 1080);

} // namespace weekwise::engine::render
