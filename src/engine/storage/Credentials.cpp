/*
 * Keeps sign-in secrets as string pairs in memory and mirrors them to one JSON file. Open must
 * come first for anything to reach the disk: it checks the folder and the file, then fills
 * values_. Set and Remove change the map and write the whole of it out again through Save. A
 * refused location sets refused_, after which the store works in memory only until the next Open.
 */
#include "engine/storage/Credentials.h"

#include "engine/core/Log.h"
#include "engine/storage/Files.h"
#include "engine/storage/JsonInput.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <nlohmann/json.hpp>
#include <sys/stat.h>
#include <unistd.h>

namespace weekwise::engine {

namespace {

constexpr mode_t OwnerOnlyFolder = 0700;
constexpr mode_t OwnerOnlyFile = 0600;

// Closes a descriptor at the end of a scope.
struct Fd {
    int fd = -1;
    ~Fd() {
        if (fd >= 0)
            ::close(fd);
    }
};

} // namespace

// Nothing here follows a link: the folder and the file are opened with O_NOFOLLOW and their
// modes are tightened through the open descriptors, so a link planted in their place can never
// make us change, read or write what it points to.
bool CredentialStore::Open(const std::filesystem::path& dataFolder) {
    values_.clear();
    refused_ = false;
    const auto folder = dataFolder / "credentials";
    file_ = folder / "tokens.json";
    if (auto made = EnsureFolder(dataFolder); !made) {
        Log::Warning("Credential store unavailable: " + made.error);
        return false;
    }
    // An existing entry of that name is accepted for now; the open and fstat below decide whether
    // it will do.
    if (::mkdir(folder.c_str(), OwnerOnlyFolder) != 0 && errno != EEXIST) {
        Log::Warning("Credential store unavailable: cannot create " + folder.string() + ": " +
                     std::strerror(errno));
        return false;
    }
    Fd dir{::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC)};
    if (dir.fd < 0)
        return Refuse(folder, errno == ELOOP || errno == ENOTDIR ? "is a link or not a folder"
                                                                 : std::strerror(errno));
    struct stat info {};
    if (::fstat(dir.fd, &info) != 0 || info.st_uid != ::geteuid())
        return Refuse(folder, "belongs to another user");
    // The mask 07777 takes in the setuid, setgid and sticky bits as well, so 0755 or 01700 is
    // brought to exactly 0700.
    if ((info.st_mode & 07777) != OwnerOnlyFolder)
        ::fchmod(dir.fd, OwnerOnlyFolder);

    // Opened relative to dir.fd, so the file comes from the very folder that was checked, even if
    // the path is swapped meanwhile. O_NONBLOCK keeps the open from hanging on a FIFO, which the
    // regular-file test then refuses.
    Fd file{::openat(dir.fd, "tokens.json", O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC)};
    if (file.fd < 0) {
        // No file yet is the ordinary first start: an empty store and success.
        if (errno == ENOENT)
            return true;
        if (errno == ELOOP)
            return Refuse(file_, "is a link");
        Log::Warning("Credential store unreadable: " + file_.string() + ": " +
                     std::strerror(errno));
        return false;
    }
    if (::fstat(file.fd, &info) != 0 || !S_ISREG(info.st_mode))
        return Refuse(file_, "is not a regular file");
    if (info.st_uid != ::geteuid())
        return Refuse(file_, "belongs to another user");
    if ((info.st_mode & 07777) != OwnerOnlyFile)
        ::fchmod(file.fd, OwnerOnlyFile);
    ReadResult read = ReadBoundedFile(file.fd, file_, FileCap::Credentials);
    if (!read) {
        Log::Warning("Credential store unreadable: " + read.error + "; starting empty");
        return false;
    }
    auto parsed = ParseJson(read.bytes, "The credential store");
    if (!parsed.is_object()) {
        Log::Warning("Credential store damaged; starting empty");
        return false;
    }
    for (const auto& [key, value] : parsed.items()) {
        // Entries that are not strings are skipped, and the next Save, which writes only values_,
        // leaves them out of the file.
        if (!value.is_string())
            continue;
        Log::Redact(value.get<std::string>());
        values_[key] = value.get<std::string>();
    }
    return true;
}

// Returns false in every case, so that Open can return the refusal directly.
bool CredentialStore::Refuse(const std::filesystem::path& path, const std::string& why) {
    refused_ = true;
    values_.clear();
    Log::Warning("Credential store refused: " + path.string() + " " + why +
                 "; signed out, and sign-in tokens are neither read nor written");
    return false;
}

bool CredentialStore::Has(std::string_view key) const {
    return values_.find(key) != values_.end();
}

std::string CredentialStore::Get(std::string_view key) const {
    auto it = values_.find(key);
    return it == values_.end() ? std::string() : it->second;
}

void CredentialStore::Set(std::string_view key, std::string_view value) {
    Log::Redact(std::string(value));
    auto it = values_.find(key);
    // An unchanged value costs no write to the disk.
    if (it != values_.end() && it->second == value)
        return;
    values_[std::string(key)] = std::string(value);
    Save();
}

void CredentialStore::Remove(std::string_view key) {
    auto it = values_.find(key);
    if (it == values_.end())
        return;
    values_.erase(it);
    Save();
}

void CredentialStore::Save() const {
    if (file_.empty() || refused_)
        return;
    nlohmann::json out = nlohmann::json::object();
    for (const auto& [key, value] : values_)
        out[key] = value;
    // With replace, bytes that are not valid UTF-8 are written as U+FFFD; the default handler
    // would throw out of Set or Remove.
    const auto text = out.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    if (auto written = WriteFileAtomic(file_, text, 0600); !written)
        Log::Warning("Cannot write the credential store: " + written.error);
}

} // namespace weekwise::engine
