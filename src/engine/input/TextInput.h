#pragma once

#include "engine/core/Geometry.h"

#include <string>

namespace weekwise::engine::input {

// The platform's side of text entry: turning text input (and an input method) on while a
// text field has the focus, and the clipboard. On the desktop this is SDL's text input, which
// sends text and composition events; on a phone, Start shows the on-screen keyboard and Stop
// hides it (docs/porting.md).
class TextInputService {
public:
    virtual ~TextInputService() = default;
    // `area` is the field in canvas units: an input method puts its candidates beside it and
    // a phone scrolls it clear of the keyboard. `password`: no suggestions, no learning.
    virtual void Start(const Rect& area, bool password) = 0;
    virtual void Stop() = 0;
    virtual bool Active() const = 0;
    virtual std::string Clipboard() const = 0;
    virtual void SetClipboard(const std::string& text) = 0;
};

// Text input without a platform: for tests and headless runs (a clipboard of its own).
class MemoryTextInput : public TextInputService {
public:
    void Start(const Rect& area, bool password) override {
        active_ = true;
        area_ = area;
        password_ = password;
    }
    void Stop() override { active_ = false; }
    bool Active() const override { return active_; }
    std::string Clipboard() const override { return clipboard_; }
    void SetClipboard(const std::string& text) override { clipboard_ = text; }

    const Rect& Area() const { return area_; }
    bool Password() const { return password_; }

private:
    std::string clipboard_;
    Rect area_;
    bool active_ = false;
    bool password_ = false;
};

} // namespace weekwise::engine::input
