#!/usr/bin/env bash
# A second launch on the same data folder raises the running window and leaves at once, so two
# processes never hold the same store; a launch on another folder is a separate Lumora. The
# socket lives in the user's runtime folder, and a socket there that another user listens on
# does not keep Lumora from starting.
source "$(dirname "$0")/lib/lumora.sh"
run_in_xvfb "$@"
e2e_init "$1" single_instance
export XDG_RUNTIME_DIR="$E2E_TMP/runtime"
mkdir -m 0700 "$XDG_RUNTIME_DIR"
socket="$XDG_RUNTIME_DIR/lumora-$(printf '%s' "$LUMORA_DATA_DIR" | sha256sum | cut -c1-16)"

start_lumora --windowed
wait_for_log '\[Lumora\] first frame' 15

[ -S "$socket" ] || fail "no single-instance socket at $socket: $(ls -la "$XDG_RUNTIME_DIR")"

second_log="$E2E_TMP/second.log"
QT_QPA_PLATFORM=xcb timeout 20 "$E2E_BUILD/bin/Lumora" --windowed >"$second_log" 2>&1 \
    || fail "the second launch did not exit cleanly: $(cat "$second_log")"
grep -q '\[Lumora\] already running; raised the running window' "$second_log" \
    || fail "the second launch did not hand over: $(cat "$second_log")"
wait_for_log '\[Lumora\] raised by a second launch' 5
grep -q 'first frame' "$second_log" && fail "the second launch opened a window"
kill -0 "$E2E_PID" || fail "the first Lumora is gone"

# Another store is another instance.
other="$E2E_TMP/other"
mkdir -p "$other"
LUMORA_DATA_DIR="$other" QT_QPA_PLATFORM=xcb "$E2E_BUILD/bin/Lumora" --windowed \
    >"$E2E_TMP/other.log" 2>&1 &
other_pid=$!
for _ in $(seq 1 300); do
    grep -q 'first frame' "$E2E_TMP/other.log" && break
    kill -0 "$other_pid" 2>/dev/null || fail "Lumora on another folder exited: $(cat "$E2E_TMP/other.log")"
    sleep 0.05
done
grep -q 'first frame' "$E2E_TMP/other.log" || fail "Lumora on another folder never drew"
kill "$other_pid"; wait "$other_pid" 2>/dev/null || true

# A killed Lumora leaves its socket behind; the next launch must still start.
kill -9 "$E2E_PID"; wait "$E2E_PID" 2>/dev/null || true
start_lumora --windowed
wait_for_log '\[Lumora\] first frame' 15

# Something of another user listening on the socket's address is not a running Lumora.
if [ "$(id -u)" -eq 0 ]; then
    kill "$E2E_PID"; wait "$E2E_PID" 2>/dev/null || true
    rm -f "$socket"
    python3 - "$socket" <<'PY' &
import os, socket, sys
s = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
s.bind(sys.argv[1])
os.setuid(65534)   # the credentials a peer sees are those of the process that listens
s.listen(4)
while True:
    s.accept()[0].recv(64)
PY
    squatter=$!
    for _ in $(seq 1 100); do [ -S "$socket" ] && break; sleep 0.05; done
    start_lumora --windowed
    wait_for_log '\[Lumora\] ignored a single-instance socket of another user' 10
    wait_for_log '\[Lumora\] first frame' 15
    kill "$squatter" 2>/dev/null || true
    grep -q 'already running' "$E2E_LOG" && fail "Lumora handed over to another user's socket"
fi
echo "PASS"
