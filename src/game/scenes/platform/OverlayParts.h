#pragma once

#include "engine/ui/Widget.h"

namespace weekwise::overlay {
class ZentrioUIManager;
}

// The platform overlay's windows, each group built under the overlay's root and handed to its
// manager. Depths inside the overlay band: the dark layer 10, the button and banner 30, the
// windows 100 and up, the second dark layer 200, the windows over it 210, the web view 300.
namespace weekwise::scenes::overlayparts {

void BuildButtonAndBanner(overlay::ZentrioUIManager& m, engine::ui::Widget& root);
void BuildSignInWindows(overlay::ZentrioUIManager& m, engine::ui::Widget& root);
void BuildMenuWindows(overlay::ZentrioUIManager& m, engine::ui::Widget& root);
void BuildPopupWindows(overlay::ZentrioUIManager& m, engine::ui::Widget& root);
void BuildAdTray(overlay::ZentrioUIManager& m, engine::ui::Widget& root);
void BuildSponsorWindows(overlay::ZentrioUIManager& m, engine::ui::Widget& root);
void BuildWebViewPanel(overlay::ZentrioUIManager& m, engine::ui::Widget& root);

} // namespace weekwise::scenes::overlayparts
