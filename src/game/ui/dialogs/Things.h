#pragma once

#include "game/content/ActionData.h"

namespace weekwise::ui {

// Content shown in the dialog window or on the phone that wants to know when it comes and goes.
class IThing {
public:
    virtual ~IThing() = default;
    virtual void Show() = 0;
    virtual void Hide() = 0;
};

// Content that supplies the action actually performed (a scene activity builds it from what
// the player did in it); null keeps the queued one.
class ITask {
public:
    virtual ~ITask() = default;
    virtual content::ActionPtr DoTask() = 0;
};

} // namespace weekwise::ui
