#pragma once

#include "engine/net/Http.h"
#include "game/platform/SerializableDictionay.h"

#include <map>
#include <optional>
#include <string>

namespace weekwise::platform {

using HeaderDictionary = std::map<std::string, std::string>;

// One request to the platform service; a plain record that can be written as one line of JSON.
struct AWSRequestModel {
    std::string apiUrl;        // the path, such as "/zentrants/login"
    std::string apiParameters; // appended to the path unchanged
    SerializableDictionay<std::string, std::string> apiHeader;
    std::string apiPayload;          // the JSON body
    std::string apiMethod;           // "GET", or anything else for a POST
    bool isCached = false;           // keep in the cache when it fails
    std::string apiHeaderShadow;     // the headers as JSON text, for serialising
    std::string shadowHash;          // the hash it was sent with
    std::string basicGETOverrideURL; // when set, the whole address

    AWSRequestModel() = default;
    // The header dictionary is copied: the caller's is never changed.
    AWSRequestModel(std::string url, std::string parameters, const HeaderDictionary* header,
                    std::string payload, std::string method, bool cached = false,
                    std::string overrideUrl = {});

    // One line of JSON (the headers travel in apiHeaderShadow).
    std::string ToJson();
    static std::optional<AWSRequestModel> FromJson(const std::string& line);
};

// One answer, handed to every subscriber with the hash of the request it answers.
struct AWSResponseModel {
    bool isTimeout = false; // failed: timed out, or no HTTP status
    std::string apiHash;
    std::optional<engine::net::HttpHeaders> apiHeader; // none for a failure
    std::string apiResponse;                           // empty for a failure
    bool isCached = false;                             // always false

    AWSResponseModel() = default;
    AWSResponseModel(bool timeout, std::string hash,
                     std::optional<engine::net::HttpHeaders> headers, std::string response,
                     bool cached);

    int GetStatusCode() const;
};

} // namespace weekwise::platform
