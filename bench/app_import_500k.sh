#!/usr/bin/env bash
# The 500 000-entry account (100 000 live, 300 000 movies, 100 000 series) as a new user meets
# it, in the real app under Xvfb: added through the manager's form, then idle on home, then a
# start on the same store, then a refresh from home's button. Prints the times and the memory
# figures (peak, and what the app holds idle afterwards beside a fresh start on the same store).
#
#   bench/app_import_500k.sh [BUILD_DIR]      (default build-release; scripts/bench builds it)
#   taskset -c 0,1 bench/app_import_500k.sh   (as on a two-core machine)
source "$(dirname "$0")/../tests/e2e/lib/lumora.sh"
run_in_xvfb "$@"
e2e_init "${1:-$(dirname "$0")/../build-release}" app-import-500k

rss() {
    awk '/^VmRSS/{r=$2}/^RssAnon/{a=$2}/^RssFile/{f=$2}
         END{printf "%d MB (anonymous %d, file %d)", r/1024, a/1024, f/1024}' "/proc/$E2E_PID/status"
}
peak() { awk '/^VmHWM/{print int($2/1024)}' "/proc/$E2E_PID/status"; }
now_ms() { date +%s%3N; }

start_provider_sim --live 100000 --movies 300000 --series 100000 --prerender
wait_for_provider() {
    local deadline=$(( $(date +%s) + 120 ))
    until grep -q 'catalogue ready' "$E2E_TMP/provider-sim.out"; do
        [ "$(date +%s)" -lt "$deadline" ] || fail "provider-sim did not render its catalogue"
        sleep 0.1
    done
}
wait_for_provider

prepare_store
start_lumora
wait_for_log '\[Router\] go /auth' 10
sleep 1.5
press Down; xdotool type --delay 20 'Big'
press Down; xdotool type --delay 5 "$SIM_URL"
press Down; xdotool type --delay 20 'user'
press Right; xdotool type --delay 20 'pass'
press Down; sleep 0.3
echo "on the form: $(rss)"
t0=$(now_ms)
press Return
wait_for_log '\[Router\] go /$' 120
echo "import to home: $(( $(now_ms) - t0 )) ms, peak $(peak) MB"
sleep 20
echo "idle on home 20 s after the import: $(rss)"

kill "$E2E_PID"; wait "$E2E_PID" 2>/dev/null || true
: >"$E2E_LOG"
start_lumora
wait_for_log '\[Router\] go /$' 60
sleep 20
echo "a fresh start on the same store, idle on home 20 s: $(rss)"

t0=$(now_ms)
press Up Right Right Right Return
wait_for_log '\[Home\] refresh started' 5
wait_for_log '\[Home\] refresh (succeeded|failed)' 120
grep -q '\[Home\] refresh succeeded' "$E2E_LOG" || fail "the refresh failed"
echo "refresh: $(( $(now_ms) - t0 )) ms, peak $(peak) MB"
sleep 20
echo "idle on home 20 s after the refresh: $(rss)"
shot refreshed
