#include <gtest/gtest.h>

#include "engine/core/Ref.h"
#include "engine/core/Scene.h"

using namespace engine;

namespace {
struct Probe : Component {
    std::vector<std::string>* log;
    explicit Probe(std::vector<std::string>* l = nullptr) : log(l) {}
    void Created() override { log->push_back("created"); }
    void Activated() override { log->push_back("activated"); }
    void FirstFrame() override { log->push_back("first"); }
    void Tick(float) override { log->push_back("tick"); }
    void Deactivated() override { log->push_back("deactivated"); }
    void Destroyed() override { log->push_back("destroyed"); }
};
}  // namespace

TEST(Scene, HooksRunInLifecycleOrder) {
    Scene scene;
    std::vector<std::string> log;
    auto& o = scene.CreateObject("A");
    o.AddComponent<Probe>(&log);
    scene.Frame(1 / 60.f);
    o.SetActive(false);
    scene.Frame(1 / 60.f);
    o.SetActive(true);
    o.Destroy();
    scene.Frame(1 / 60.f);
    std::vector<std::string> want{"created", "activated", "first", "tick", "deactivated",
                                  "activated", "tick", "deactivated", "destroyed"};
    EXPECT_EQ(log, want);
}

TEST(Scene, RefReadsNoneAfterDestroy) {
    Scene scene;
    std::vector<std::string> log;
    auto& o = scene.CreateObject("A");
    Ref<Probe> ref(&o.AddComponent<Probe>(&log));
    EXPECT_TRUE(ref);
    o.Destroy();
    EXPECT_TRUE(ref) << "destroy is deferred to the end of the frame";
    scene.Frame(1 / 60.f);
    EXPECT_FALSE(ref);
}
