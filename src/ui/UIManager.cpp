/*
 * Prefixes the toast text and writes it to the info log.
 */
#include "ui/UIManager.h"

#include "engine/core/Log.h"

void UIManager::ShowNAG(const std::string& text) { engine::Log::Info("toast: " + text); }
