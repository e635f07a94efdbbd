#pragma once

#include "engine/core/Engine.h"

namespace weekwise::engine::ui {
class Widget;
}

namespace weekwise::scenes {

// The widget gallery: every kind of widget on a still screen (buttons, meters, text at several
// sizes, pictures, tweens, drag and drop, a scroll view, the palette, the sounds and a live
// texture), and on a second page ("SCREEN KIT" in the top bar) the screen kit: a layer with
// an effect, a view, an animator, nine-slice panels, text fields and anchored layout. It is
// the toolkit's living reference.
inline constexpr const char* GalleryScene = "Gallery";

void RegisterGallery(engine::Engine& engine);

// Builds the gallery under a new root object "Gallery".
void BuildGallery(engine::Engine& engine);

// The sound card's content: one button per clip of the sound player, in a scroll view.
void BuildSoundButtons(engine::ui::Widget& card);

} // namespace weekwise::scenes
