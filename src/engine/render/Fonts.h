#pragma once

#include "engine/render/Painter.h"

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

struct _TTF_Font;

namespace weekwise::engine::render {

struct FontLibrary;

// Fonts by family name through fontconfig, opened with SDL_ttf at each pixel size in use.
// A family that is not installed falls back to any sans font (one warning); when there is no
// font at all, Available() is false, one error says so, and nothing is measured or drawn.
class Fonts : public TextMetrics {
public:
    // `defaultFamily` serves FontSpec{} (empty: "DejaVu Sans").
    explicit Fonts(std::string defaultFamily = {});
    ~Fonts() override;
    Fonts(const Fonts&) = delete;
    Fonts& operator=(const Fonts&) = delete;

    float Width(const FontSpec& font, float size, std::string_view text) override;
    float LineHeight(const FontSpec& font, float size) override;
    bool Available() const override;

    // The font asked for, at a whole pixel size, or null when no font exists.
    _TTF_Font* Open(const FontSpec& font, int pixelSize);
    // Which file a request resolved to (empty when none).
    std::string FileOf(const FontSpec& font);

private:
    int Resolve(const FontSpec& font);
    _TTF_Font* Measurer(const FontSpec& font, int pixelSize);
    std::string Lookup(const std::string& family, bool bold, std::string* foundFamily) const;

    std::shared_ptr<FontLibrary> library_; // the context's, shared by its fonts
    std::string defaultFamily_;
    struct Face {
        FontSpec wanted;
        std::string file;                         // empty: none found
        std::shared_ptr<const std::string> bytes; // the file, read once
        _TTF_Font* measure = nullptr;             // resized for measuring
        int measureSize = 0;
    };
    std::vector<Face> faces_;
    std::map<std::pair<int, int>, _TTF_Font*> open_; // (face, pixel size)
    std::set<std::string> warnedFamilies_;
    bool reportedMissing_ = false;
};

} // namespace weekwise::engine::render
