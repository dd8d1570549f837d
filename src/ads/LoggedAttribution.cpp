/*
 * Start writes a single info line, with the token cut by MaskToken; taking characters from
 * position 0 works even on an empty token.
 */
#include "ads/LoggedAttribution.h"

#include "engine/core/Log.h"

std::string LoggedAttribution::MaskToken(const std::string& appToken) {
    return appToken.substr(0, 3) + "...";
}

void LoggedAttribution::Start(const std::string& appToken, AttributionEnvironment environment) {
    engine::Log::Info(std::string("attribution started: environment ") +
                      AttributionEnvironmentName(environment) + ", app token " + MaskToken(appToken));
}
