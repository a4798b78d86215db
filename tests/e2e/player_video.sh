#!/usr/bin/env bash
# A real window with a video view playing generated media under Xvfb: the picture shows moving,
# non-black pixels and the text subtitle appears. Screenshots land in <build>/e2e-shots/.
source "$(dirname "$0")/lib/lumora.sh"
run_in_xvfb "$@"
e2e_init "$1" player_video
export LUMORA_SHOTS_DIR="$E2E_SHOTS" LUMORA_REQUIRE_VIDEO=1 QT_QPA_PLATFORM=xcb
"$E2E_BUILD/bin/ui_tests" --gtest_filter='PlayerWindow.*' || fail "the player window tests failed"
echo "PASS"
