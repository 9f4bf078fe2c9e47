#!/usr/bin/env bash
# Installs the Debian packages that building needs (ninja for start.sh's quick build, the SQLite
# and ICU headers for the season's history and the names, GoogleTest for the tests' build), and
# only those that are missing; with --run only what building and running the programs needs, as
# start.sh builds them (without GoogleTest); with --tests also those the tests need (tmux for the terminal journeys, chromium for the pages, the
# sqlite3 command to read the history files back, clang for the second compiler and the fuzz
# targets with its libFuzzer runtime, the lint tools, poppler to read the PDFs back, a CUPS daemon
# with a PDF printer for the print queue, dpkg-dev and file, with which cpack finds the Debian
# package's dependencies, lintian, which checks the package, man-db, which shows its manual
# pages, locales, whose localedef makes the German UTF-8 locale the pages are shown in, GNU time for the converter's memory benchmark, and node, npm and a Java runtime for the
# phone pages' browser checks in tests/web, whose npm tools scripts/web-tools.sh installs).
# cups-client is lp, which the converter's spooler hands its PDFs to.
set -euo pipefail

packages=(cmake make ninja-build g++ pkg-config libncurses-dev libtomlplusplus-dev libicu-dev
    libsqlite3-dev libcairo2-dev fonts-dejavu-core cups-client)
# the pool tool's league results: HTTPS and a JSON parser bounded in depth and size (the build
# looks for them even where it makes the programs alone)
packages+=(libcurl4-openssl-dev libsimdjson-dev ca-certificates)
if [ "${1:-}" != "--run" ]; then
    packages+=(libgtest-dev)
fi
if [ "${1:-}" = "--tests" ]; then
    packages+=(sqlite3 tmux chromium poppler-utils cups printer-driver-cups-pdf dpkg-dev file
        lintian man-db locales time)
    packages+=(clang libclang-rt-14-dev clang-format clang-tidy cppcheck shellcheck)
    # useradd, for the journeys of other users in a shared pool (setpriv is in util-linux); rsync
    # for the README's publishing example
    packages+=(passwd rsync)
    # a feed parser and a CommonMark renderer, to read the phone pages' feed and chat text back
    packages+=(python3-feedparser python3-markdown-it)
    # a self-signed certificate for the league server the tool must refuse
    packages+=(openssl)
fi
# dpkg asked once for all of them: a line for each package it knows, none for the others.
declare -A installed=()
while read -r package status; do
    [ "$status" = "install ok installed" ] && installed[$package]=1
done < <(dpkg-query -W -f='${Package} ${Status}\n' "${packages[@]}" 2>/dev/null || true)
missing=()
for package in "${packages[@]}"; do
    [ -n "${installed[$package]:-}" ] || missing+=("$package")
done
if [ "${1:-}" = "--tests" ]; then
    command -v python3 >/dev/null 2>&1 || missing+=(python3)
    command -v node >/dev/null 2>&1 || missing+=(nodejs)
    command -v npm >/dev/null 2>&1 || missing+=(npm)
    command -v java >/dev/null 2>&1 || missing+=(default-jre-headless)
fi

if ((${#missing[@]} > 0)); then
    sudo=""
    if [ "$(id -u)" -ne 0 ]; then
        sudo="sudo"
    fi
    echo "Installing: ${missing[*]}"
    $sudo apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "${missing[@]}" >/dev/null
fi
