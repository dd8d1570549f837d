#pragma once
// What kind of target a drone serves.

enum class DroneType { Farm = 0, Pasture = 1 };
