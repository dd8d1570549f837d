#pragma once
// Attribution on a desktop: the start is written to the log. The app token identifies the game to
// the attribution service, so only its first characters appear.
#include <string>

#include "ads/AttributionService.h"

class LoggedAttribution : public AttributionService {
  public:
    void Start(const std::string& appToken, AttributionEnvironment environment) override;

    /// The token as it may appear in the log: its first 3 characters, then "...".
    static std::string MaskToken(const std::string& appToken);
};
