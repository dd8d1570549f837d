#pragma once
// Registers the widget components with their JSON field readers.
namespace engine {
class ComponentRegistry;
/// Canvas, CanvasScaler, RectTransform, Image, Text, Button, Toggle, Slider, GridLayoutGroup,
/// ContentSizeFitter.
void RegisterUiComponents(ComponentRegistry& registry);
}  // namespace engine
