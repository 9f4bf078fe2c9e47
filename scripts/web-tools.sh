#!/usr/bin/env bash
# Installs the pinned browser-check tools of tests/web (Lighthouse, axe-core, puppeteer-core, the
# Nu HTML checker) from tests/web/package-lock.json, and only when node_modules is missing or was
# installed from another lock file. No install script runs and no browser is downloaded: the
# checks drive Debian's chromium, and the HTML checker runs on the system's Java.
set -euo pipefail
web="$(cd "$(dirname "$0")/../tests/web" && pwd)"
stamp="$web/node_modules/.installed-from-lock"
want="$(sha256sum "$web/package-lock.json" | cut -d' ' -f1)"
if [ -f "$stamp" ] && [ "$(cat "$stamp")" = "$want" ]; then
    exit 0
fi
for tool in node npm java; do
    if ! command -v "$tool" >/dev/null 2>&1; then
        echo "$tool is missing; scripts/install-deps.sh --tests installs it" >&2
        exit 1
    fi
done
echo "Installing the page checks' npm tools from tests/web/package-lock.json"
(cd "$web" &&
    PUPPETEER_SKIP_DOWNLOAD=1 npm ci --ignore-scripts --no-audit --no-fund --loglevel=error)
echo "$want" >"$stamp"
