#include "scorertip/season_lists.h"

// The season's data. A new season changes this file and nothing else: names and codes keep
// their widths (scorer names of at most 13 characters, codes and short names of exactly 3),
// and every tipper's column of the tip rows holds each rank 1 to 20 exactly once.
namespace scorertip::season {

// clang-format off

// Scorers, numbered in this order. The number is their record in the goal file, so the list
// stays in this order for the whole season.
const std::array<std::string_view, scorer_count> scorer_names = {
    "R\x94\xE1ler",
    "Brandtner",
    "Kaltenbrunner",
    "Wiesinger",
    "D\x94rfler",
    "Ostrowski",
    "Lindqvist",
    "Pfeiffer",
    "Nkemelu",
    "Gro\xE1mann",
    "Aydin",
    "Reichardt",
    "Mbaye",
    "Seeger",
    "K\x81"
    "bler",
    "Vogelsang",
    "Hadzic",
    "Thielemann",
    "Ouattara",
    "J\x84"
    "ckel",
    "S\x94rensen",
    "Rombach",
    "Eberle",
    "Coric",
    "Schollmeier",
    "Mahlberg",
    "Ferreira",
    "Wei\xE1"
    "enfels",
    "Baumann",
    "Fuchs",
    "Okafor",
    "van Deelen",
    "Sch\x84"
    "fer",
    "Pawlak",
    "Kreuzer",
    "B\x94hm",
    "L\x81"
    "decke",
    "Harnisch",
    "Oberl\x84nder",
    "Zimmermann",
    "Dietzel",
    "Brandl",
    "Yilmaz",
    "Stra\xE1"
    "er",
    "Ackermann",
};

// The club number of each scorer above, in the same order.
const std::array<std::uint8_t, scorer_count> scorer_clubs = {
    1,   // Rößler
    1,   // Brandtner
    1,   // Kaltenbrunner
    2,   // Wiesinger
    2,   // Dörfler
    2,   // Ostrowski
    3,   // Lindqvist
    3,   // Pfeiffer
    4,   // Nkemelu
    4,   // Großmann
    4,   // Aydin
    5,   // Reichardt
    5,   // Mbaye
    5,   // Seeger
    6,   // Kübler
    6,   // Vogelsang
    6,   // Hadzic
    7,   // Thielemann
    7,   // Ouattara
    8,   // Jäckel
    8,   // Sörensen
    9,   // Rombach
    9,   // Eberle
    10,  // Coric
    10,  // Schollmeier
    11,  // Mahlberg
    11,  // Ferreira
    12,  // Weißenfels
    12,  // Baumann
    13,  // Fuchs
    13,  // Okafor
    14,  // van Deelen
    14,  // Schäfer
    15,  // Pawlak
    15,  // Kreuzer
    16,  // Böhm
    16,  // Lüdecke
    17,  // Harnisch
    17,  // Oberländer
    18,  // Zimmermann
    18,  // Dietzel
    1,   // Brandl
    2,   // Yilmaz
    6,   // Straßer
    3,   // Ackermann
};

const std::array<std::string_view, tipper_count> tipper_short_names = {
    "HK ",
    "RB ",
    "Uwe",
    "GT ",
    "KDR",
    "JP ",
    "MW ",
    "Ste",
    "BG ",
    "AW ",
    "PS ",
};

const std::array<std::string_view, club_count> club_codes = {
    "FCB",
    "BVB",
    "B04",
    "RBL",
    "SGE",
    "VFB",
    "BMG",
    "WOB",
    "SCF",
    "TSG",
    "M05",
    "FCA",
    "SVW",
    "KOE",
    "BOC",
    "FCU",
    "HSV",
    "SC ",
};

const std::array<std::string_view, tipper_count> tipper_names = {
    "Heinz Kowalski",
    "Renate Br\x81gger",
    "Uwe Stahlmann",
    "Gisela Th\x94ne",
    "Klaus-Dieter Raab",
    "J\x81rgen Pohl",
    "Monika Wei\xE1",
    "Stefan Lorenz",
    "Bernd Gro\xE1",
    "Achim Wendt",
    "Petra Sauerland",
};

// One row per scorer, one field per tipper: the rank he gave the scorer, blank if none.
const std::array<std::string_view, scorer_count> tip_rows = {
    // HK RB Uw GT KD JP MW St BG AW PS
    " 5, 1, 7, 8, 2, 2,16, 1, 6, 1,10",  // Rößler
    " 1, 4, 4,12,17,11, 3,  , 5, 7, 5",  // Brandtner
    "12,16,11,  ,15,  ,  ,  ,  ,  ,11",  // Kaltenbrunner
    " 7,12, 9, 4, 4, 6,12,14, 3, 4, 3",  // Wiesinger
    " 8,11, 3, 9, 8,16,  ,  ,  ,16,  ",  // Dörfler
    "  , 5,16,  ,16,  , 8, 5, 8,  ,  ",  // Ostrowski
    " 3, 3, 1, 2, 3,15, 6, 6,17,18, 6",  // Lindqvist
    "16,  ,  ,17, 9,17,  ,17,12, 3,  ",  // Pfeiffer
    " 2, 7, 2, 5,10, 3, 4, 2,14, 2, 2",  // Nkemelu
    "  ,18, 6,  ,  ,  ,  ,  ,  ,13, 9",  // Großmann
    " 6,13,  ,11,18, 9, 2, 7, 2,17,  ",  // Aydin
    "15, 9,18,  ,  ,  ,  , 3,  ,15,19",  // Reichardt
    "  , 6,14, 6, 5, 8,  , 9,  , 9,15",  // Mbaye
    "20,  ,  ,  ,14,  ,20,  ,  ,  ,  ",  // Seeger
    " 9,14,  , 7, 6,  , 1, 4,11, 6, 8",  // Kübler
    "  ,19,17,18,11, 7, 9, 8,  ,14,  ",  // Vogelsang
    "  ,15,12,  ,12,  ,  ,  ,  ,  ,14",  // Hadzic
    "17,17, 8, 1, 7,14,  ,13,18,  , 1",  // Thielemann
    "13,  ,  ,  ,  ,18,  ,  , 4,20,  ",  // Ouattara
    "11,  ,  , 3, 1,  , 7,  ,  ,  ,20",  // Jäckel
    "10,  ,  ,  ,  , 1,14,19,10,  ,17",  // Sörensen
    "  ,10,  ,10,  ,  ,  ,  ,19,  ,  ",  // Rombach
    "  ,  ,10,  ,  ,13,  ,12,  , 8,  ",  // Eberle
    "  , 2,  ,  ,  ,  ,17,20,13,11,13",  // Coric
    "  ,  ,  ,20,  ,  ,18,16,  ,  ,  ",  // Schollmeier
    "  ,  ,  ,13,  ,  ,  ,  , 1,  ,  ",  // Mahlberg
    " 4,  ,  ,  ,  ,  ,  ,  ,  ,  ,  ",  // Ferreira
    "  ,  ,  ,  ,  , 5,10,  ,  ,  ,  ",  // Weißenfels
    "  ,  ,  ,  ,  ,  ,  ,10,  ,  ,  ",  // Baumann
    "18,20,15,14,  ,20,  ,  ,  ,  ,  ",  // Fuchs
    "  ,  , 5,  ,  ,  ,11,  ,  ,  ,  ",  // Okafor
    "  ,  ,  ,16,19, 4,  ,  ,  ,12, 4",  // van Deelen
    "19,  ,20,19,  ,12,  ,  ,  ,  ,12",  // Schäfer
    "  , 8,  ,  ,  ,10, 5,  ,  ,10, 7",  // Pawlak
    "  ,  ,13,  ,  ,  ,  ,18,  ,  ,  ",  // Kreuzer
    "  ,  ,  ,  ,  ,  ,19,  , 7,  ,  ",  // Böhm
    "  ,  ,  ,  ,  ,  ,  ,  ,  ,  ,16",  // Lüdecke
    "14,  ,  ,15,  ,19,  ,  ,16,  ,  ",  // Harnisch
    "  ,  ,  ,  ,20,  ,  ,  ,  ,  ,  ",  // Oberländer
    "  ,  ,  ,  ,  ,  ,13,11,15,  ,  ",  // Zimmermann
    "  ,  ,  ,  ,13,  ,  ,  ,20,  ,  ",  // Dietzel
    "  ,  ,  ,  ,  ,  ,  ,  ,  , 5,  ",  // Brandl
    "  ,  ,  ,  ,  ,  ,15,  , 9,  ,18",  // Yilmaz
    "  ,  ,19,  ,  ,  ,  ,  ,  ,  ,  ",  // Straßer
    "  ,  ,  ,  ,  ,  ,  ,15,  ,19,  ",  // Ackermann
};

// clang-format on

}  // namespace scorertip::season
