#pragma once

#include <filesystem>
#include <string>

namespace weekwise::standin {

// Writes a fresh self-signed certificate for 127.0.0.1 and localhost (P-256 key, valid for
// 30 days) as PEM. The certificate doubles as the client's CA file.
bool GenerateCertificate(const std::filesystem::path& certFile,
                         const std::filesystem::path& keyFile, std::string& error);

} // namespace weekwise::standin
