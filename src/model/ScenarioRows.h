// SPDX-License-Identifier: GPL-3.0-or-later
// The 39 scenarios in the game's order: each one's name and the offset of its
// saved games' unit table, as the rows of an initializer of { name, offset }
// pairs. Included inside the braces of an array by the model (C++) and by the
// bench's plain C programs, so that both read one table.
    {"Sidi Barani", 4093},     {"El Agheila", 5757},     {"Crusader", 10177},
    {"Mersa el Brega", 10177}, {"Gazala", 5757},         {"Tripoli", 14272},
    {"El Alamein", 9137},      {"Cairo", 10177},         {"Torch", 8812},
    {"Kasserine", 12842},      {"Mereth Line", 7447},    {"Tunis", 19537},
    {"Sicily", 15273},         {"Anzio", 14857},         {"Jupiter", 25543},
    {"Overlord", 34162},       {"Cobra", 30847},         {"Meuse", 14207},
    {"Moselle", 26531},        {"To The Rhine", 27532},  {"Ruhr", 11230},
    {"Germany", 30093},        {"Finland", 9137},        {"Pskov", 7993},
    {"Leningrad", 17197},      {"Moscow", 24217},        {"Vyazma", 19537},
    {"Kharkov '42", 30249},    {"Stalingrad", 30847},    {"Rostov", 24217},
    {"Kharkov '43", 30249},    {"Dniepr", 30847},        {"Korsun", 41117},
    {"Minsk", 19537},          {"Ploesti", 27532},       {"Zhitomir", 33837},
    {"Debrecen", 17587},       {"Lake Balaton", 28897},  {"Berlin", 41117},
