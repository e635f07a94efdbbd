#pragma once

namespace weekwise::ui {

// Content shown in a dialog or on the phone that wants to know when it shows and hides.
class IThing {
public:
    virtual ~IThing() = default;
    virtual void Show() = 0;
    virtual void Hide() = 0;
};

} // namespace weekwise::ui
