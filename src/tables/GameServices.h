#pragma once
// The game-wide tuning values of "Store_Common" and the time format of countdowns.
#include <string>

#include "framework/ServiceBase.h"
#include "tables/Common.h"

class GameServices : public ServiceBase {
  public:
    TW_CLASS_NAME(GameServices)

    void Init() override;
    void OnStart() override {}

    /// Whole seconds as "MM:SS"; minutes are not capped (6000 -> "100:00").
    static std::string IntToTime_MS(int time);

    /// A copy of the table's first row; zero values until the table has loaded.
    Common commonData;
};
