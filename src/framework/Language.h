#pragma once
// The game-wide text language: picks the Chinese or English column of the language table.

enum class Language { CN = 0, EN = 1 };
