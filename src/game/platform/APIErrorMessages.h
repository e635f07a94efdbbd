#pragma once

#include <map>
#include <string>

namespace weekwise::platform {

// The platform's result codes (the "code" member of its answers) as texts.
class APIErrorMessages {
public:
    static void Init();
    static void UnInit();
    static bool Initialized();
    // The code's text, or "Unknown Error Code".
    static std::string GetErrorMessage(int code);
};

struct APIErrorMessagesState {
    std::map<int, std::string> errorCodeDict;
    bool initialized = false;
};

} // namespace weekwise::platform
