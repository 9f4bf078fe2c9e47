#pragma once

#include <string_view>

namespace tabletip {

// What marost01 --help writes; its first line is the usage.
inline constexpr std::string_view help =
    "Aufruf: marost01 [--help | --version]\n"
    "Das Tabellen-Tippspiel für ein Terminal von 80 × 25 Zeichen: Tabelle eingeben, Spielstand\n"
    "und Tips anzeigen und drucken, HTML-Seiten erzeugen. Ohne Argumente arbeitet es im\n"
    "aktuellen Verzeichnis, mit der Saisondatei marost01.toml (siehe man tippspiel-saison).\n"
    "\n"
    "  --help     diese Hilfe zeigen\n"
    "  --version  die Version zeigen\n"
    "\n"
    "Mit PDF-Drucker und Veröffentlichen startet es \"tippspiel marost01\";\n"
    "mehr in \"man marost01\".\n";

}  // namespace tabletip
