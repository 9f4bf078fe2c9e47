#include "tabletip/season_lists.h"

// The season's data. A new season changes this file and nothing else: names keep their widths
// (club and tipper names exactly 20 characters, short names exactly 3), and every tip row
// predicts each place 1 to 18 exactly once.
namespace tabletip::season {

// clang-format off

// Clubs, numbered in this order. The number is their record in the table file, so the list
// stays in this order for the whole season.
const std::array<std::string_view, club_count> club_names = {
    "FC Lindenau         ",
    "SV M\x81hlheide        ",
    "Eintracht K\x84rnberg  ",
    "TuS Oberwald        ",
    "VfB Rotenfels       ",
    "1. FC Seestadt      ",
    "Borussia Hagenau    ",
    "SC Gr\x81nwiesen       ",
    "Fortuna Altmark     ",
    "VfL Steinbr\x81" "ck      ",
    "Union Heidefeld     ",
    "SpVgg B\x84renthal     ",
    "Arminia Nordhafen   ",
    "Rot-Wei\xE1 Talheim    ",
    "FSV Weidenbrunn     ",
    "Alemannia Wasserau  ",
    "Germania Flu\xE1" "dorf   ",
    "SG \x99hringsfeld      ",
};

const std::array<std::string_view, tipper_count> tipper_short_names = {
    "HA ",
    "UB ",
    "KD ",
    "JE ",
    "MF ",
    "RG ",
    "SH ",
    "Kai",
    "PJ ",
    "DK ",
    "GL ",
    "Ben",
    "WO ",
};

const std::array<std::string_view, tipper_count> tipper_names = {
    "Heinz Albrecht      ",
    "Ute Brinkmann       ",
    "Klaus D\x94rfler       ",
    "J\x81rgen Ehlers       ",
    "Monika Fa\xE1" "bender    ",
    "Rolf Gerlach        ",
    "Sabine H\x94lzer       ",
    "Kai Imhoff          ",
    "Petra Jansen        ",
    "Dieter Kr\x84mer       ",
    "Gisela Lorenz       ",
    "Bernd Niem\x94ller     ",
    "Waltraud Overbeck   ",
};

// Places predicted for clubs 1 to 18, in the order of the club list above.
const std::array<std::string_view, tipper_count> tip_rows = {
    " 1,13,17, 2,11,18, 3, 8,15, 9, 5,14, 7,12, 4,10, 6,16",
    " 5, 2, 6,10, 1,14,16, 4, 9,18,11, 8,15,13,12, 7, 3,17",
    " 9, 1, 8, 2,16, 3,10,18,11,17,12,14, 7, 6,13, 5, 4,15",
    "12, 4,14,16,15,11, 3,17,18,10, 6, 9, 5, 1,13, 8, 2, 7",
    "13, 1, 9, 2, 4,14,18,15,16,17, 3,11,10, 8, 6, 7, 5,12",
    " 9, 5,10,18,17,12,15, 6, 4, 8,13, 1,16,14, 2, 3, 7,11",
    "17,13,12, 1, 8, 6,18, 3,10,15, 5, 2, 4, 7,11,14,16, 9",
    " 2, 3,17, 5,10, 8,11,18,15, 1,12,16, 4,14, 9, 6,13, 7",
    "14,13, 1,16,12, 6,18, 8, 4, 3, 9, 2,10,11,15, 7, 5,17",
    "11,16,14, 8, 7,13,10, 5, 2,17, 6,12,15, 3, 9,18, 1, 4",
    "10,16, 1, 2,13, 9,12,17, 4,11,14, 5, 6, 8, 3,15,18, 7",
    " 5,16,14, 4, 9,18,12,15, 2, 1,11, 8, 6, 3,17, 7,13,10",
    " 4,10, 8,12, 2, 3, 5,11,17,14, 6,18, 1,13, 9,16,15, 7",
};

// clang-format on

}  // namespace tabletip::season
