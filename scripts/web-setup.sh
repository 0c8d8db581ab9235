#!/usr/bin/env bash
# Installs the page's JavaScript libraries (three.js) and the browser tests' playwright-core into
# web/node_modules, exactly as web/package-lock.json pins them, when they are missing or older
# than the lock file. The host program serves them from its own files; nothing is fetched later.
set -euo pipefail
cd "$(dirname "$0")/../web"
if [ ! -f node_modules/.package-lock.json ] || [ package-lock.json -nt node_modules/.package-lock.json ]; then
  npm ci --no-audit --no-fund
fi
