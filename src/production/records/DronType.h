#pragma once
// What kind of target a drone serves.

enum class DronType { Farm = 0, Pasture = 1 };
