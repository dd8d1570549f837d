/*
 * Connects the physics components to their template fields. Each registration names a type and
 * gives a function that copies fields into the component. The three colliders share ReadCollider
 * for their common values and add their own shape fields; layer masks have a reader of their own
 * because they come in two forms.
 */
#include "engine/physics/PhysicsComponents.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/TemplateLoader.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/physics/TilemapCollider2D.h"
#include "engine/render/FieldEnums.h"

namespace engine {
namespace {

void ReadLayerMask(FieldReader& f, LayerMask& out) {
    const Json& raw = f.Raw("layerMask");
    if (raw.is_null()) return;
    if (raw.is_array()) {
        // Gathered apart from `out`, so a bad entry leaves the old mask in place. [8, 10] gives
        // 256 + 1024 = 1280; an empty list gives 0, a collider that meets no layer.
        LayerMask mask = 0;
        for (const Json& layer : raw) {
            if (!layer.is_number_integer() || layer.get<int>() < 0 || layer.get<int>() >= kLayerCount) {
                f.Error("layerMask", "expected layer numbers from 0 to 15");
                return;
            }
            mask |= LayerBit(layer.get<int>());
        }
        out = mask;
        return;
    }
    if (raw.is_number_integer()) {
        // Bits beyond the 16 layers are dropped: -1 becomes 0xFFFF, and 65536 becomes 0.
        out = static_cast<LayerMask>(raw.get<int64_t>()) & kAllLayers;
        return;
    }
    f.Error("layerMask", "expected a bit mask or a list of layer numbers");
}

void ReadCollider(Collider& c, FieldReader& f) {
    f.Read("offset", c.offset);
    f.Read("isTrigger", c.isTrigger);
    ReadLayerMask(f, c.layerMask);
}

}  // namespace

void RegisterPhysicsComponents(ComponentRegistry& reg) {
    reg.Register<Rigidbody2D>("Rigidbody2D", [](Rigidbody2D& rb, FieldReader& f) {
        ReadEnum<BodyType>(f, "bodyType", rb.bodyType,
                           {{"Dynamic", BodyType::Dynamic},
                            {"Kinematic", BodyType::Kinematic},
                            {"Static", BodyType::Static}});
        // The velocity is reached through accessors, so it is read into a copy that starts from
        // the current value and is then handed back.
        Vec2 v = rb.Velocity();
        f.Read("velocity", v);
        rb.SetVelocity(v);
        f.Read("freezeRotation", rb.freezeRotation);
        f.Read("mass", rb.mass);
        f.Read("linearDamping", rb.linearDamping);
    });
    reg.Register<BoxCollider2D>("BoxCollider2D", [](BoxCollider2D& c, FieldReader& f) {
        ReadCollider(c, f);
        f.Read("size", c.size);
    });
    reg.Register<CircleCollider2D>("CircleCollider2D", [](CircleCollider2D& c, FieldReader& f) {
        ReadCollider(c, f);
        f.Read("radius", c.radius);
    });
    // No shape fields here: the boxes and outlines are built from the cells of the object's
    // TileMap.
    reg.Register<TilemapCollider2D>("TilemapCollider2D",
                                    [](TilemapCollider2D& c, FieldReader& f) { ReadCollider(c, f); });
}

}  // namespace engine
