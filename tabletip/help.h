#pragma once

#include <string_view>

namespace tabletip {

// What marost01 --help writes; its first line is the usage.
inline constexpr std::string_view help =
    "Aufruf: marost01 [--help | --version]\n"
    "Das Tabellen-Tippspiel für ein Terminal von 80 × 25 Zeichen: Tabelle eingeben, Spielstand\n"
    "und Tips anzeigen und drucken, die HTML-Seiten erzeugen. Ohne Argumente startet es im\n"
    "aktuellen Verzeichnis, dem Verzeichnis des Tippspiels, mit der Saisondatei marost01.toml.\n"
    "\n"
    "  --help     diese Hilfe zeigen\n"
    "  --version  die Version zeigen\n"
    "\n"
    "Mit Drucker und Veröffentlichen startet es \"tippspiel marost01\"; mehr in \"man marost01\".\n";

}  // namespace tabletip
