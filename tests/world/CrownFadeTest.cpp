// A tree's crown fades while the player stands behind it, and only then.
#include <gtest/gtest.h>

#include "engine/core/Scene.h"
#include "engine/render/SpriteRenderer.h"
#include "world/CrownFade.h"

TEST(CrownFade, TheCrownFadesOnlyWhileThePlayerIsBehindIt) {
    struct Case {
        const char* where;
        engine::Vec2 feet;
        bool faded;
    };
    // With the pivot at the bottom centre and a size of 1.4 by 2, the sprite covers x -0.7 to 0.7
    // and y 0 to 2 around the tree at the origin. Only the first case has the feet inside; the
    // others miss it below, sideways and above.
    const Case cases[] = {{"north of the trunk, under the crown", {0.1f, 0.6f}, true},
                          {"south of the trunk: in front", {0, -0.3f}, false},
                          {"beside the tree", {2.0f, 0.6f}, false},
                          {"north, above the crown", {0, 2.5f}, false}};
    for (const Case& c : cases) {
        // A new scene for each case, so no fade carries over from the one before.
        engine::Scene scene;
        engine::SceneObject& player = scene.CreateObject("Player");
        engine::SceneObject& tree = scene.CreateObject("Tree");
        auto& sprite = tree.AddComponent<engine::SpriteRenderer>();
        sprite.pivot = {0.5f, 0};
        sprite.size = {1.4f, 2.0f};
        auto& fade = tree.AddComponent<CrownFade>();
        player.transform().SetPosition({c.feet.x, c.feet.y, 0});
        // Half a second of frames, enough for the alpha to settle at its end value before it is
        // compared.
        for (int i = 0; i < 30; ++i) scene.Frame(1 / 60.f);
        EXPECT_EQ(fade.PlayerBehind(), c.faded) << c.where;
        EXPECT_NEAR(sprite.color.a, c.faded ? fade.fadedAlpha : 1.f, 1e-4f) << c.where;
        // Walking away brings the crown back.
        player.transform().SetPosition({5, -5, 0});
        for (int i = 0; i < 30; ++i) scene.Frame(1 / 60.f);
        EXPECT_NEAR(sprite.color.a, 1.f, 1e-4f) << c.where;
    }
}

TEST(CrownFade, APlayerThatComesLaterIsFoundAndTheSearchWaitsForTheTreeToChange) {
    engine::Scene scene;
    engine::SceneObject& tree = scene.CreateObject("Tree");
    auto& sprite = tree.AddComponent<engine::SpriteRenderer>();
    sprite.pivot = {0.5f, 0};
    sprite.size = {1.4f, 2.0f};
    auto& fade = tree.AddComponent<CrownFade>();
    // These frames let the search run and find nobody, so the check further down shows that an
    // early miss is not final.
    for (int i = 0; i < 5; ++i) scene.Frame(1 / 60.f);
    EXPECT_FALSE(fade.PlayerBehind()) << "no player yet";
    // Making an object changes the tree, so the next look finds it.
    scene.CreateObject("Player").transform().SetPosition({0.1f, 0.6f, 0});
    // The player now stands where the first case above put it, inside the sprite's area, so the
    // crown must fade fully.
    for (int i = 0; i < 30; ++i) scene.Frame(1 / 60.f);
    EXPECT_TRUE(fade.PlayerBehind()) << "a player made after the first search";
    EXPECT_NEAR(sprite.color.a, fade.fadedAlpha, 1e-4f);
}
