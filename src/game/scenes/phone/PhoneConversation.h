#pragma once

#include "engine/ui/Widget.h"

namespace weekwise::ui {
class PhoneAction;
class PhoneScreen;
} // namespace weekwise::ui

namespace weekwise::scenes::phone {

// The two screens inside the phone's body, built under the phone's root widget.
ui::PhoneAction& BuildConversationScreen(engine::ui::Widget& phone);
ui::PhoneScreen& BuildHomeScreen(engine::ui::Widget& phone);

} // namespace weekwise::scenes::phone
