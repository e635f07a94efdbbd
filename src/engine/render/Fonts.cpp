/*
 * Finds installed fonts through fontconfig and opens them with SDL_ttf for drawing and measuring.
 * Resolve turns a wanted font into an index into faces_, looking up and reading the file on the
 * first request and falling back to a sans font when the family is missing. Open keeps a limited
 * set of fonts in open_, keyed by that index and the pixel size. Width and LineHeight go through
 * Measurer, which prefers a font already open at the size and otherwise resizes one measuring font
 * per face. The fonts read from bytes in memory, so those bytes must outlast them.
 */
#include "engine/render/Fonts.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/storage/Files.h"

#include <SDL_ttf.h>
#include <algorithm>
#include <cctype>
#include <cmath>
#include <fontconfig/fontconfig.h>
#include <memory>

namespace weekwise::engine::render {

namespace {

constexpr const char* DefaultFamily = "DejaVu Sans";
// Open sizes kept per face before the least recent are closed (animations pass many sizes).
constexpr std::size_t MaxOpenSizes = 48;


// Takes copies because both names are lowercased in place; "dejavu sans" equals "DejaVu Sans".
bool SameFamily(std::string a, std::string b) {
    auto lower = [](std::string& s) {
        std::transform(s.begin(), s.end(), s.begin(),
                       [](unsigned char c) { return std::tolower(c); });
    };
    lower(a);
    lower(b);
    return a == b;
}

// The whole file, so each size opens from memory instead of re-reading the file.
std::shared_ptr<const std::string> ReadFont(const std::string& file) {
    if (file.empty())
        return nullptr;
    auto bytes = ReadFile(file, FileCap::Font);
    if (!bytes || bytes->empty())
        return nullptr;
    return std::make_shared<const std::string>(std::move(*bytes));
}

TTF_Font* OpenFromMemory(const std::string& bytes, int pixelSize) {
    // SDL does not copy the bytes, so they must stay in place while the font is open. The 1 passed
    // below makes SDL_ttf close the stream along with the font.
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    return rw ? TTF_OpenFontRW(rw, 1, pixelSize) : nullptr;
}

bool Openable(const std::shared_ptr<const std::string>& bytes) {
    if (!bytes)
        return false;
    // Opening once at an arbitrary size shows whether SDL_ttf can read the file, before a face is
    // built on it.
    TTF_Font* f = OpenFromMemory(*bytes, 12);
    if (!f)
        return false;
    TTF_CloseFont(f);
    return true;
}

} // namespace

// fontconfig's state, held by the fonts of one context: the last of them to go releases it,
// so leak checks stay clean. fontconfig loads its state again on the next lookup, so a context
// that lets go while another still has fonts costs that one a reload at most.
struct FontLibrary {
    FontLibrary() { FcInit(); }
    ~FontLibrary() { FcFini(); }
    FontLibrary(const FontLibrary&) = delete;
    FontLibrary& operator=(const FontLibrary&) = delete;
};

Fonts::Fonts(std::string defaultFamily)
    : defaultFamily_(defaultFamily.empty() ? DefaultFamily : std::move(defaultFamily)) {
    // With an engine, its fonts share one FontLibrary; without one, these fonts hold their own.
    Engine* engine = Engine::CurrentOrNull();
    library_ = engine ? engine->Shared<FontLibrary>() : std::make_shared<FontLibrary>();
    TTF_Init(); // counted by SDL_ttf: every Init has its Quit
}

Fonts::~Fonts() {
    // Fonts must be closed before TTF_Quit, and the measuring fonts are not in open_, so both sets
    // are walked.
    for (auto& [key, font] : open_)
        TTF_CloseFont(font);
    for (auto& face : faces_)
        if (face.measure)
            TTF_CloseFont(face.measure);
    TTF_Quit();
}

std::string Fonts::Lookup(const std::string& family, bool bold, std::string* foundFamily) const {
    FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(family.c_str()));
    if (!pattern)
        return {};
    FcPatternAddInteger(pattern, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
    // fontconfig needs both substitutions before a match: the first applies the configured rules
    // and aliases, the second fills in what is still unset.
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    std::string file;
    if (match) {
        FcChar8* path = nullptr;
        FcChar8* name = nullptr;
        if (FcPatternGetString(match, FC_FILE, 0, &path) == FcResultMatch)
            file = reinterpret_cast<const char*>(path);
        if (foundFamily && FcPatternGetString(match, FC_FAMILY, 0, &name) == FcResultMatch)
            *foundFamily = reinterpret_cast<const char*>(name);
        FcPatternDestroy(match);
    }
    FcPatternDestroy(pattern);
    return file;
}

int Fonts::Resolve(const FontSpec& wanted) {
    FontSpec key = wanted;
    // Filled in before the search, so that an empty family and the default one share a face.
    if (key.family.empty())
        key.family = defaultFamily_;
    for (std::size_t i = 0; i < faces_.size(); ++i)
        if (faces_[i].wanted == key)
            return static_cast<int>(i);

    std::string found;
    std::string file = Lookup(key.family, key.bold, &found);
    auto bytes = ReadFont(file);
    // fontconfig returns its closest font even when the family is not installed, so the name found
    // is compared with the one asked for.
    if (!Openable(bytes) || !SameFamily(found, key.family)) {
        std::string fallbackFamily;
        std::string fallback = Lookup("sans-serif", key.bold, &fallbackFamily);
        auto fallbackBytes = ReadFont(fallback);
        if (Openable(fallbackBytes)) {
            if (warnedFamilies_.insert(key.family).second) // once per family, bold or not
                Log::Warning("Font \"" + key.family + "\" is not installed; using " +
                             fallbackFamily + " (" + fallback + ")");
            file = fallback;
            bytes = fallbackBytes;
        } else if (!Openable(bytes)) {
            file.clear();
            bytes.reset();
            if (!reportedMissing_)
                Log::Error("No font found: fontconfig knows no usable sans font. Install one "
                           "(the package fonts-dejavu-core); text cannot be shown without it.");
            reportedMissing_ = true;
        }
    }
    faces_.push_back({key, file, bytes});
    // An index stays valid when faces_ grows, where a pointer might not; open_ uses it as part of
    // its key.
    return static_cast<int>(faces_.size() - 1);
}

std::string Fonts::FileOf(const FontSpec& font) {
    return faces_[Resolve(font)].file;
}

bool Fonts::Available() const {
    // Only faces resolved so far count, so the answer is true before the first request.
    return std::none_of(faces_.begin(), faces_.end(), [](const Face& f) { return f.file.empty(); });
}

// The returned font stays owned here and is good only until a later call closes its size, so
// callers should not keep it.
TTF_Font* Fonts::Open(const FontSpec& wanted, int pixelSize) {
    const int face = Resolve(wanted);
    if (faces_[face].file.empty() || pixelSize < 1)
        return nullptr;
    const auto key = std::make_pair(face, pixelSize);
    if (auto it = open_.find(key); it != open_.end())
        return it->second;
    if (open_.size() >= MaxOpenSizes) {
        // Close the sizes farthest from the one asked for: the common sizes stay.
        auto far = std::max_element(open_.begin(), open_.end(), [&](const auto& a, const auto& b) {
            return std::abs(a.first.second - pixelSize) < std::abs(b.first.second - pixelSize);
        });
        TTF_CloseFont(far->second);
        open_.erase(far);
    }
    TTF_Font* font = OpenFromMemory(*faces_[face].bytes, pixelSize);
    if (!font) {
        Log::Warning(std::string("Cannot open font ") + faces_[face].file + ": " + TTF_GetError());
        // Marks the face as unusable, so later calls return null without trying and warning again.
        faces_[face].file.clear();
        faces_[face].bytes.reset();
        return nullptr;
    }
    open_[key] = font;
    return font;
}

// The result may be the shared measuring font, which the next call can resize, so it has to be
// used at once.
TTF_Font* Fonts::Measurer(const FontSpec& wanted, int pixelSize) {
    const int face = Resolve(wanted);
    if (auto it = open_.find({face, pixelSize}); it != open_.end())
        return it->second;
    // Layout tries many sizes (shrinking labels): one font object per face is resized for
    // measuring instead of opening every size.
    Face& f = faces_[face];
    if (!f.bytes)
        return nullptr;
    if (!f.measure) {
        f.measure = OpenFromMemory(*f.bytes, pixelSize);
        f.measureSize = pixelSize;
    } else if (f.measureSize != pixelSize && TTF_SetFontSize(f.measure, pixelSize) == 0) {
        f.measureSize = pixelSize;
    }
    return f.measureSize == pixelSize ? f.measure : nullptr;
}

float Fonts::Width(const FontSpec& wanted, float size, std::string_view text) {
    if (text.empty() || size <= 0)
        return 0;
    // Fonts open at whole pixels, so the text is measured at the rounded size and scaled back.
    // Size 12.5 gives px 13; a width of 130 becomes 130 * 12.5 / 13 = 125. Sizes below 0.5 round
    // to 0 and are raised to 1.
    const int px = std::max(1, static_cast<int>(std::lround(size)));
    TTF_Font* font = Measurer(wanted, px);
    if (!font)
        return 0;
    int w = 0, h = 0;
    // SDL_ttf needs a terminating zero, which a string_view does not promise.
    const std::string s(text);
    if (TTF_SizeUTF8(font, s.c_str(), &w, &h) != 0)
        return 0;
    return static_cast<float>(w) * size / static_cast<float>(px);
}

float Fonts::LineHeight(const FontSpec& wanted, float size) {
    if (size <= 0)
        return 0;
    const int px = std::max(1, static_cast<int>(std::lround(size)));
    TTF_Font* font = Measurer(wanted, px);
    if (!font)
        return size * 1.2f;
    return static_cast<float>(TTF_FontLineSkip(font)) * size / static_cast<float>(px);
}

} // namespace weekwise::engine::render
