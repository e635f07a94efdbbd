/*
 * Provides an identifier that stays with one install, and the system's language. InstallIdentifier
 * reads the stored id, checks its form and turns to NewUuid only when that fails. SystemLanguage
 * runs the locale variables through LanguageOf until one of them names a language.
 */
#include "engine/device/Device.h"

#include "engine/core/Log.h"
#include "engine/storage/Files.h"

#include <array>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <random>

namespace weekwise::engine::device {

namespace {

// Checks the form only, with hex digits of either case; the version and variant bits are not
// looked at.
bool LooksLikeUuid(const std::string& text) {
    if (text.size() != 36)
        return false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const bool dash = i == 8 || i == 13 || i == 18 || i == 23;
        if (dash ? text[i] != '-' : !std::isxdigit(static_cast<unsigned char>(text[i])))
            return false;
    }
    return true;
}

// Takes the leading letters: "en_US.UTF-8" gives "en", while "C.UTF-8" gives "c", which is too
// short and so becomes empty.
std::string LanguageOf(const char* locale) {
    if (!locale || !*locale)
        return {};
    std::string code;
    for (const char* c = locale; *c && std::isalpha(static_cast<unsigned char>(*c)); ++c)
        code += static_cast<char>(std::tolower(static_cast<unsigned char>(*c)));
    // "C" and "POSIX" name no language.
    if (code.size() != 2 && code.size() != 3)
        return {};
    return code;
}

} // namespace

std::string NewUuid() {
    std::random_device entropy;
    std::array<std::uint8_t, 16> bytes{};
    for (auto& b : bytes)
        b = static_cast<std::uint8_t>(entropy() & 0xff);
    bytes[6] = static_cast<std::uint8_t>((bytes[6] & 0x0f) | 0x40); // version 4
    bytes[8] = static_cast<std::uint8_t>((bytes[8] & 0x3f) | 0x80); // RFC 4122 variant
    std::string text;
    char hex[3];
    // Dashes before bytes 4, 6, 8 and 10 give groups of 8-4-4-4-12 digits, the 36 characters
    // LooksLikeUuid expects.
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (i == 4 || i == 6 || i == 8 || i == 10)
            text += '-';
        std::snprintf(hex, sizeof hex, "%02x", bytes[i]);
        text += hex;
    }
    return text;
}

std::string InstallIdentifier(const std::filesystem::path& dataFolder) {
    const auto file = dataFolder / "install-id";
    if (auto stored = ReadFile(file, FileCap::InstallId)) {
        std::string id = *stored;
        // The file is written with a newline at its end, which would make 37 characters and fail
        // the check.
        while (!id.empty() && std::isspace(static_cast<unsigned char>(id.back())))
            id.pop_back();
        if (LooksLikeUuid(id))
            return id;
        Log::Warning("Install identifier unreadable; making a new one");
    }
    std::string id = NewUuid();
    // A failed write is not fatal: this run uses the new id, and a later run that finds no file
    // makes another.
    if (auto written = WriteFileAtomic(file, id + "\n", 0600); !written)
        Log::Warning("Cannot keep the install identifier: " + written.error);
    return id;
}

std::string SystemLanguage() {
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(name);
        if (value && *value) {
            // A variable that is set but names no language does not end the search: LC_ALL=C with
            // LANG=es_ES gives "es".
            auto code = LanguageOf(value);
            if (!code.empty())
                return code;
        }
    }
    if (auto code = LanguageOf(std::getenv("LANGUAGE")); !code.empty())
        return code;
    return "en";
}

} // namespace weekwise::engine::device
