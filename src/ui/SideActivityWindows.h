#pragma once
// Registration of the side-activity windows (fruit shaking, chest reward, collect-all offer,
// hint) and the advert overlay, kept apart from the shared registration list.
namespace engine {
class ComponentRegistry;
}

void RegisterSideActivityWindows(engine::ComponentRegistry& registry);
