#pragma once

// Inside the render folder only: the SDL painter, for the window to draw with.

#include "engine/render/Renderer.h"

#include <filesystem>
#include <memory>
#include <string>

struct SDL_Renderer;
struct SDL_Window;

namespace weekwise::engine::render {

// A painter on `renderer`, which draws into `window` (it presents there and, in software,
// fills the window's surface directly). The painter owns the renderer; the window stays the
// caller's.
std::unique_ptr<Renderer> MakeSdlPainter(SDL_Window* window, SDL_Renderer* renderer,
                                         const std::filesystem::path& assetRoot, std::string font);

} // namespace weekwise::engine::render
