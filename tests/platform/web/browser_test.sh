#!/usr/bin/env bash
# The browser tests of the web front end (web/tests, Node's test runner with playwright-core and
# Debian's Chromium). Skipped (77) where the browser, Node or the npm packages are missing;
# scripts/setup.sh and scripts/web-setup.sh install them.
set -euo pipefail
web="$1"
export HELIARIS_CAD="$2" HELIARIS_EXAMPLE="$3"
chromium="${HELIARIS_CHROMIUM:-/usr/bin/chromium}"
for need in "$chromium" "$(command -v node || true)" "$web/node_modules/playwright-core/package.json"; do
  if [ -z "$need" ] || [ ! -e "$need" ]; then
    echo "Browser-Tests übersprungen: ${need:-node} fehlt (scripts/setup.sh, scripts/web-setup.sh)."
    exit 77
  fi
done
cd "$web"
exec node --test --test-concurrency=1 tests/
