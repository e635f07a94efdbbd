/*
 * Builds request and response records, and turns a request into one line of JSON and back so that
 * AWSWrapper can keep it in its cache file. The headers take a detour: ToJson packs them as JSON
 * text inside the outer object, and FromJson parses that text a second time before rebuilding the
 * dictionary. A response is not written out; it works out its status from its headers when asked.
 */
#include "game/platform/AWSRequestModel.h"

#include "engine/storage/JsonInput.h"
#include "game/platform/AWSWrapper.h"

#include <nlohmann/json.hpp>

namespace weekwise::platform {

using nlohmann::json;

AWSRequestModel::AWSRequestModel(std::string url, std::string parameters,
                                 const HeaderDictionary* header, std::string payload,
                                 std::string method, bool cached, std::string overrideUrl)
    : apiUrl(std::move(url)), apiParameters(std::move(parameters)), apiPayload(std::move(payload)),
      apiMethod(std::move(method)), isCached(cached), basicGETOverrideURL(std::move(overrideUrl)) {
    // A null header leaves the dictionary empty; AWSWrapper still adds its own headers before
    // sending.
    if (header)
        apiHeader = SerializableDictionay<std::string, std::string>(*header);
}

std::string AWSRequestModel::ToJson() {
    apiHeader.OnBeforeSerialize();
    apiHeaderShadow = json{{"keys", apiHeader.keys}, {"vals", apiHeader.vals}}.dump(
        -1, ' ', false, json::error_handler_t::replace);
    json out = {{"apiUrl", apiUrl},         {"apiParameters", apiParameters},
                {"apiPayload", apiPayload}, {"apiMethod", apiMethod},
                {"isCached", isCached},     {"apiHeaderShadow", apiHeaderShadow},
                {"shadowHash", shadowHash}, {"basicGETOverrideURL", basicGETOverrideURL}};
    // Invalid UTF-8 is replaced, because the library's default handler would throw here. Line
    // breaks inside a body come out escaped, so the record stays on one line of the cache file.
    return out.dump(-1, ' ', false, json::error_handler_t::replace);
}

std::optional<AWSRequestModel> AWSRequestModel::FromJson(const std::string& line) {
    auto in = engine::ParseJson(line, "A cached request");
    if (!in.is_object())
        return std::nullopt;
    // A missing or non-string member reads as empty text, so a partial record is still accepted.
    auto text = [&](const char* name) {
        auto it = in.find(name);
        return it != in.end() && it->is_string() ? it->get<std::string>() : std::string();
    };
    AWSRequestModel request;
    request.apiUrl = text("apiUrl");
    request.apiParameters = text("apiParameters");
    request.apiPayload = text("apiPayload");
    request.apiMethod = text("apiMethod");
    request.isCached = in.value("isCached", false);
    request.apiHeaderShadow = text("apiHeaderShadow");
    request.shadowHash = text("shadowHash");
    request.basicGETOverrideURL = text("basicGETOverrideURL");
    auto headers = engine::ParseJson(request.apiHeaderShadow, "A cached request's headers");
    if (headers.is_object()) {
        for (const char* list : {"keys", "vals"}) {
            auto it = headers.find(list);
            if (it == headers.end() || !it->is_array())
                continue;
            auto& target = list[0] == 'k' ? request.apiHeader.keys : request.apiHeader.vals;
            for (const auto& item : *it)
                if (item.is_string())
                    target.push_back(item.get<std::string>());
        }
        // Runs after both lists are filled, since sending reads the dictionary and not the lists.
        request.apiHeader.OnAfterDeserialize();
    }
    return request;
}

AWSResponseModel::AWSResponseModel(bool timeout, std::string hash,
                                   std::optional<engine::net::HttpHeaders> headers,
                                   std::string response, bool /*cached: never stored*/)
    : isTimeout(timeout), apiHash(std::move(hash)), apiHeader(std::move(headers)),
      apiResponse(std::move(response)) {}

// Gives -1 for a failed request, which carries no headers.
int AWSResponseModel::GetStatusCode() const {
    return AWSWrapper::GetStatusCode(apiHeader ? &*apiHeader : nullptr);
}

} // namespace weekwise::platform
