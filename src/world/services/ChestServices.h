#pragma once
// Random chests: the two chest kinds built from the remote configuration, and the chance of a
// chest that felling, harvesting and collecting give. A chest that appears is published on a
// synchronous stream; the pool manager answers it with the chest in the scene.
#include <set>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/rx/Subject.h"
#include "framework/ServiceBase.h"
#include "tables/BMSConfig.h"
#include "world/records/ChestData.h"

struct GameSettings;
class UserDataServices;
class BMSServices;

/// A chest to place: its kind and where the chance was taken.
struct ChestOut {
    ChestData data;
    engine::Vec2 position;
};

class ChestServices : public ServiceBase {
  public:
    TW_CLASS_NAME(ChestServices)

    /// Draws of a chance fall in [0, kChanceRange).
    static constexpr int kChanceRange = 100;

    /// Nothing to load.
    void Init() override {}
    /// Fetches its services, then builds the two chest kinds.
    void OnStart() override;

    /// The two kinds from `bmsConfig` as it is now: the free kind (type 0), then the advert kind (type 1).
    void InitChestData();
    /// The configuration the chests use: the chance weights and reward ranges the server sent
    /// (`sent` names them) win; those it did not send come from the content settings, whose
    /// values are tuned for this game, instead of the record's built-in ones.
    static BMSConfig ChestConfigInForce(BMSConfig remote, const std::set<std::string>& sent,
                                        const GameSettings& content);
    /// A chest's lifetime: the remote ChestTime when it is above 0, else the built-in lifetime.
    static int ChestLifetime(int remoteChestTime, int builtInLifetime);
    /// The kind a draw `r` in [0, 100) picks: the first whose running sum of weights is at least r;
    /// -1 when none reaches it.
    int RollChestKind(int r) const;
    /// One chance of a chest at `triggerPosition`; never during the tutorial. True when the roll
    /// picked a kind (the chest is published; the pool manager places it).
    bool TriggerRandomChest(engine::Vec2 triggerPosition);

    std::vector<ChestData> chestDatas;
    int chestTotalWeights = 0;  ///< sum of both weights; kept for reference
    /// Seconds a chest lives when the remote configuration sends no ChestTime (content/settings.json).
    int builtInLifetime = 30;

    UserDataServices* userDataServices = nullptr;
    BMSServices* bmsServices = nullptr;
    BMSConfig bmsConfig;  ///< the configuration the kinds were built from

    /// Every chest a roll picked, inside TriggerRandomChest.
    engine::rx::Observable<ChestOut> SubChestOut() const { return chestOut_.AsObservable(); }

  private:
    engine::rx::Subject<ChestOut> chestOut_;
};
