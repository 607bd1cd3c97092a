#pragma once
// Builders of made-up game files (equipment catalogue and saved games).
