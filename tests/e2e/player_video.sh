#!/usr/bin/env bash
# A real window with a video view playing generated media under Xvfb: the picture shows moving,
# non-black pixels and the text subtitle appears. Screenshots land in <build>/e2e-shots/.
set -euo pipefail
build="$1"
shots="$build/e2e-shots"
mkdir -p "$shots"
data="$(mktemp -d)"
trap 'rm -rf "$data"' EXIT
export LUMORA_DATA_DIR="$data" LUMORA_SHOTS_DIR="$shots" LUMORA_REQUIRE_VIDEO=1 QT_QPA_PLATFORM=xcb
xvfb-run -a -s "-screen 0 1920x1080x24" \
  "$build/bin/ui_tests" --gtest_filter='PlayerWindow.*'
