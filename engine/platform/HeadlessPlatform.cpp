/*
 * Hands a screenshot request to the attached front end, or fails with a message when there is
 * none.
 */
#include "engine/platform/HeadlessPlatform.h"

#include "engine/platform/FrontEnd.h"

namespace engine {

bool HeadlessPlatform::SaveScreenshot(const std::string& path, std::string& error) {
    if (!front_) {
        error = "the headless run has no drawing front end, so there is no screenshot to save";
        return false;
    }
    return front_->SaveOffscreenPng(path, error);
}

}  // namespace engine
