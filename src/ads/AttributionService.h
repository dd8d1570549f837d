#pragma once
// The attribution SDK as the game sees it: started once with the app token.
#include <string>

enum class AttributionEnvironment { Sandbox, Production };

/// "sandbox" or "production".
inline const char* AttributionEnvironmentName(AttributionEnvironment e) {
    return e == AttributionEnvironment::Production ? "production" : "sandbox";
}

class AttributionService {
  public:
    virtual ~AttributionService() = default;
    virtual void Start(const std::string& appToken, AttributionEnvironment environment) = 0;
};
